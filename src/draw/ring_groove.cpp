// The retaining-ring groove page's controls, checks and request, and the groove generator.
#include "draw/ring_groove.h"

#include "base/number.h"
#include "draw/page_layers.h"
#include "host/host_link.h"

namespace tessaly {
namespace {

// Half-width spellings of three labels that ring_groove_controls writes in full width ("／", "ｎ",
// "１"), given to the page's control table beside the main list.
constexpr PageControlName other_spellings[] = {
    {"ComboBox253", "実線/破線"},
    {"CheckBox251", "端からnずらす"},
    {"CheckBox252", "1欄優先"},
};
constexpr PageControls page_controls{"止め輪溝", ring_groove_controls, other_spellings};

// The one kind that needs no diameter on the page and whose groove walls stop at the groove
// diameter; it is compared by exact text.
constexpr std::string_view kind_c_hole = "Ｃ型（穴）";

} // namespace

std::optional<std::string_view> ring_groove_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_ring_groove_control(RingGroovePage& page,
                                                   const NominalSelectRules& rules,
                                                   std::string_view name, std::string_view value) {
    ControlValue v;
    // An error from control_value returns at once, with no field of the page written.
    if (auto error = control_value(page_controls, name, value, v)) return error;
    if (v.control == "ComboBox251") {
        // ComboBox251Change runs only after one_of has stored a listed kind, so a refused value
        // fires no handler.
        if (auto error = v.one_of(ring_kinds, page.kind)) return error;
        ComboBox251Change(page, rules);
        return std::nullopt;
    }
    if (v.control == "Edit251") {
        type_ring_diameter(page, rules, value);
        return std::nullopt;
    }
    if (v.control == "ComboBox252") {
        // The text is matched against the items the list holds now, which follow the kind. The
        // first match gives the index, and a text missing from them is refused with the current
        // items.
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            if (page.items[i] == value) {
                page.nominal_index = static_cast<int>(i);
                ComboBox252Change(page, rules);
                return std::nullopt;
            }
        }
        return v.not_an_item(join_items(page.items));
    }
    // Line style and offset have no handler: they reach only the drawing and the block name.
    if (v.control == "ComboBox253") return v.one_of(groove_line_styles, page.line_style);
    if (v.control == "CheckBox251") return v.check_box(page.offset);
    if (v.control == "CheckBox252") {
        // The tick is parsed into a copy, so a value that fails leaves first_column as it was.
        bool ticked = page.first_column;
        if (auto error = v.check_box(ticked)) return error;
        // A click on a disabled box does nothing; a box already so needs no click.
        if (!page.first_column_enabled || ticked == page.first_column) return std::nullopt;
        page.first_column = ticked;
        CheckBox252Click(page, rules);
        return std::nullopt;
    }
    return v.text(nullptr);
}

// The diameter is checked before the size, so a page missing both asks for the diameter first.
std::optional<PageMessage> check_ring_groove_page(const RingGroovePage& page) {
    if (page.kind != kind_c_hole && !is_number(page.diameter, "d"))
        return PageMessage{PageMessage::Kind::confirmation, "径を入力して下さい。"};
    if (selected_ring_text(page).empty())
        return PageMessage{PageMessage::Kind::confirmation, "呼びを選択して下さい。"};
    return std::nullopt;
}

std::string ring_groove_block_name(const RingGroovePage& page, const struct_dxf_layer& layers) {
    std::string name = page.kind + "_" + page.diameter + "_" + selected_ring_text(page);
    if (page.offset) name += "_ｎ";
    name += "_" + layers.thick_layer + "_" + page.line_style;
    return name;
}

BlockPlan draw_ring_groove(const RingGroovePage& page, std::string_view direction,
                           const struct_dxf_layer& layers) {
    BlockPlan plan;
    plan.name = ring_groove_block_name(page, layers);
    // Built pointing up; the arrow's angle turns it half round more, sent as the sum.
    plan.angle = angle_of_direction(direction) + 180;
    plan.explode = true;
    const std::optional<RingRowView> row = selected_ring(page);
    // With no selected size the plan keeps its name and angle but holds no entities.
    if (!row) return plan;

    const std::string_view pen = page.line_style == "破線" ? pen_hidden : pen_thick;
    const double half = row->d2 / 2, m = row->m;
    // With offset ticked the whole groove starts n from the end face: n 1.5 and m 1.2 put its
    // walls at y 1.5 and 2.7.
    const double s = page.offset ? row->n : 0;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        plan.entities += dxf_line(layers, pen, x1, y1, x2, y2);
    };
    line(-half, s, -half, s + m);
    line(half, s, half, s + m);
    // The bore's groove reaches beyond the bore, a shaft's beyond the groove: the flanks span
    // the larger of the two.
    const double flank =
        page.kind == kind_c_hole ? half : parse_real(page.diameter).value_or(0.0) / 2;
    // E.g. a shaft of diameter "20" with d2 19 gives bottom lines at x ±9.5 and walls from −10 to
    // 10. A diameter that fails to parse gives walls of no length.
    line(-flank, s, flank, s);
    line(-flank, s + m, flank, s + m);
    return plan;
}

PageRequest ring_groove_page_request(const RingGroovePage& page) {
    PageRequest request;
    // Each lambda holds its own copy of page, so edits made after the request do not reach it.
    request.check = [page] { return check_ring_groove_page(page); };
    request.layers = [](const std::string& current_layer) {
        return ring_groove_layers(current_layer);
    };
    // One builder feeds both the generator and the refusal check, so both work from the same plan.
    const BlockBuilder build = [page](std::string_view direction, const struct_dxf_layer& layers) {
        return draw_ring_groove(page, direction, layers);
    };
    request.generate = block_generator(build);
    request.refusal = block_refusal_check(build);
    return request;
}

} // namespace tessaly
