// The bolt page without its window: page logic, size checks, page checks and layer record.
#include "draw/bolt_page.h"

#include "base/number.h"
#include "draw/page_layers.h"

namespace tessaly {
namespace {

constexpr std::string_view small_screw_mark = "小ねじ";
constexpr std::string_view style_no_shank = "首下無し";

PageMessage refusal(std::string_view first, std::string_view second) {
    return PageMessage{PageMessage::Kind::information, cannot_draw_message(first, second)};
}

std::optional<PageMessage> size_refusal(bool available, const BoltPage& page) {
    if (available) return std::nullopt;
    return refusal(page.nominal, page.kind);
}

// The item to select after a rebuild: the last whose value is at most `previous`, else item 0.
std::size_t length_selection(const std::vector<std::string>& items, double previous) {
    for (std::size_t i = items.size(); i-- > 0;) {
        const std::optional<double> value = parse_real(items[i]);
        if (value && *value <= previous) return i;
    }
    return 0;
}

} // namespace

std::optional<PageMessage> check_bolt_size_available(const FastenerTables& tables,
                                                     const BoltPage& page) {
    const std::optional<FastenerKind> kind = fastener_kind(page.kind);
    if (!kind) return refusal(page.nominal, page.kind);
    // The bolt table has M14, the set screw table does not: a set screw is held to its own.
    if (*kind == FastenerKind::set_screw)
        return size_refusal(set_screw_size_available(tables, page.nominal), page);
    return size_refusal(bolt_size_available(tables, page.nominal), page);
}

std::optional<PageMessage> check_small_screw_size_available(const FastenerTables& tables,
                                                            const BoltPage& page) {
    if (!fastener_kind(page.kind)) return refusal(page.nominal, page.kind);
    return size_refusal(small_screw_size_available(tables, page.nominal), page);
}

std::optional<PageMessage> check_fastener_size_available(const FastenerTables& tables,
                                                         const BoltPage& page) {
    if (page.kind.find(small_screw_mark) != std::string::npos)
        return check_small_screw_size_available(tables, page);
    return check_bolt_size_available(tables, page);
}

std::optional<PageMessage> bolt_page_changed(const FastenerTables& tables, BoltPage& page) {
    const std::optional<FastenerKind> kind = fastener_kind(page.kind);
    page.thirty_degrees_enabled = kind == FastenerKind::hex_bolt || kind == FastenerKind::hex_nut;
    const bool countersunk =
        kind == FastenerKind::countersunk_screw || kind == FastenerKind::raised_countersunk_screw;
    // Disabling keeps the ticks: they come back with the next kind that has washers.
    page.spring_washer_enabled = !countersunk;
    page.washer_enabled = !countersunk;

    std::optional<PageMessage> refused = check_fastener_size_available(tables, page);
    page.arrow_mode = page.side;
    page.length_enabled = page.side && kind != FastenerKind::hex_nut;
    if (!page.length_enabled || refused || !kind) return refused;

    // A length that is no number (typed by hand) counts as 0, so the first item is chosen.
    const double previous = parse_real(page.length).value_or(0.0);
    const std::size_t row =
        page.nominal_index < 0 ? kNominalCount : static_cast<std::size_t>(page.nominal_index);
    page.length_items = length_items(standard_lengths(tables, *kind, row));
    // On an empty list nothing is selected and the text stays; every size that passes the
    // size check has lengths, so this is only a guard.
    if (!page.length_items.empty())
        page.length = page.length_items[length_selection(page.length_items, previous)];
    return std::nullopt;
}

void bolt_pen_mode_changed(BoltPage& page) {
    page.colours_enabled = page.colour_mode;
    page.layers_enabled = !page.colour_mode;
}

std::optional<PageMessage> check_bolt_page(const FastenerTables& tables, const BoltPage& page) {
    if (page.length_enabled && !is_number(page.length, "d"))
        return PageMessage{PageMessage::Kind::confirmation, "長さを入力して下さい。"};
    if (std::optional<PageMessage> message = check_fastener_size_available(tables, page))
        return message;
    const std::optional<FastenerKind> kind = fastener_kind(page.kind);
    const bool countersunk =
        kind == FastenerKind::countersunk_screw || kind == FastenerKind::raised_countersunk_screw;
    if (page.line_style == style_no_shank &&
        ((countersunk && page.side) || kind == FastenerKind::set_screw))
        return refusal(page.kind, page.line_style);
    return std::nullopt;
}

struct_dxf_layer bolt_page_layers(const BoltPage& page, const std::string& current_layer) {
    BoltLayerChoices choices;
    choices.thick_layer = page.thick_layer;
    choices.colour_mode = page.colour_mode;
    choices.thin_colour = page.thin_colour;
    choices.thin_layer = page.thin_layer;
    choices.hidden_colour = page.hidden_colour;
    choices.hidden_layer = page.hidden_layer;
    return bolt_layers(choices, current_layer);
}

} // namespace tessaly
