// The bolt page's generator: block name, the entities of the ten kinds in side and top view,
// insertion angle and explode choice; and the page's controls set by name or label.
#include "draw/bolt.h"

#include "base/number.h"
#include "draw/fastener_entities.h"
#include "draw/fastener_geometry.h"
#include "host/host_link.h"

#include <cstddef>

namespace tessaly {
namespace {

using fastener_detail::EntityText;
using fastener_detail::style_hidden;

// The rows one request reads, fetched by the nominal index.
struct BoltRows {
    // The kind is the one resolved from the page, and index is the nominal row used in every
    // table. The hole row gives the countersunk placement, and the washer is copied from the
    // washer table's row.
    FastenerKind kind;
    std::size_t index = 0;
    ThreadDiameters thread;
    ScrewHoleRow hole;
    WasherDimensions washer;
};

// A negative index (nothing selected) or one at or past kNominalCount gives nullopt, so no table
// is indexed out of range.
std::optional<std::size_t> row_index(const BoltPage& page) {
    if (page.nominal_index < 0 || static_cast<std::size_t>(page.nominal_index) >= kNominalCount)
        return std::nullopt;
    return static_cast<std::size_t>(page.nominal_index);
}

// Both countersunk kinds sit in the part, so they draw no washers and add no washer suffix to the
// block name.
bool countersunk(FastenerKind kind) {
    return kind == FastenerKind::countersunk_screw ||
           kind == FastenerKind::raised_countersunk_screw;
}

// True when the kind's own table has the size; the small-screw tables stop at M8.
bool kind_has_size(const FastenerTables& tables, FastenerKind kind, std::size_t i) {
    // Small screws are refused past kSmallScrewRowCount before any table is read. A nut also needs
    // the bolt row, because its top view takes the across-flats width from the hex_bolt table.
    if (is_small_screw(kind) && i >= kSmallScrewRowCount) return false;
    switch (kind) {
        case FastenerKind::hex_socket_bolt:
            return !tables.hex_socket_bolt[i].name.empty();
        case FastenerKind::hex_bolt:
            return !tables.hex_bolt[i].name.empty();
        case FastenerKind::hex_nut:
            return !tables.hex_nut[i].name.empty() && !tables.hex_bolt[i].name.empty();
        case FastenerKind::pan_screw:
            return !tables.pan_screw[i].name.empty();
        case FastenerKind::countersunk_screw:
        case FastenerKind::raised_countersunk_screw:
            return !tables.countersunk_screw[i].name.empty();
        case FastenerKind::truss_screw:
            return !tables.truss_screw[i].name.empty();
        case FastenerKind::binding_screw:
            return !tables.binding_screw[i].name.empty();
        case FastenerKind::round_screw:
            return !tables.round_screw[i].name.empty();
        case FastenerKind::set_screw:
            return !tables.set_screw[i].name.empty();
    }
    return false;
}

// Each kind has its own prefix, so the block names of two kinds with the same other settings never
// collide.
std::string_view name_prefix(FastenerKind kind) {
    switch (kind) {
        case FastenerKind::hex_socket_bolt:
            return "CS_";
        case FastenerKind::hex_bolt:
            return "HB_";
        case FastenerKind::hex_nut:
            return "HN_";
        case FastenerKind::pan_screw:
            return "NABE_";
        case FastenerKind::countersunk_screw:
            return "SARA_";
        case FastenerKind::raised_countersunk_screw:
            return "MARUSARA_";
        case FastenerKind::truss_screw:
            return "TRUSS_";
        case FastenerKind::binding_screw:
            return "BIND_";
        case FastenerKind::round_screw:
            return "MARU_";
        case FastenerKind::set_screw:
            return "SETS_";
    }
    return "";
}

// "３０°" is enabled only for the hexagon bolt and nut, and only then turns anything.
bool turned(FastenerKind kind, const BoltPage& page) {
    return page.thirty_degrees && (kind == FastenerKind::hex_bolt || kind == FastenerKind::hex_nut);
}

// The thread length of a hexagon bolt: the table's b holds up to 125 long; M14 to M24 have a
// longer thread beyond.
double hex_bolt_thread_length(const HexBoltRow& row, double L) {
    // Written as !(L > 125) so that a length of exactly 125, or a NaN, keeps the table value. For
    // example, M16 at L = 150 gives 44, while M12 at L = 150 keeps its table b.
    if (!(L > 125)) return row.thread_length;
    if (row.name == "M14") return 40;
    if (row.name == "M16") return 44;
    if (row.name == "M20") return 52;
    if (row.name == "M24") return 60;
    return row.thread_length;
}

// Draws the view seen from above, centred on the origin. Outlines use the head pen chosen by the
// line style.
std::string top_view(const FastenerTables& tables, const BoltRows& rows, const BoltPage& page,
                     const struct_dxf_layer& layers) {
    const std::string_view style = page.line_style;
    const std::string_view P = head_pen(style);
    const bool sw = page.spring_washer, w = page.washer;
    const WasherDimensions& washer = rows.washer;
    const std::size_t i = rows.index;
    EntityText out(layers);
    // A small screw's head with its cross recess and the washers around it.
    const auto washer_head = [&](const auto& row) {
        out.append(screw_head_top_view(layers, style, washer.w_diameter, washer.sw_diameter,
                                       row.head_diameter, row.cross_recess, sw, w));
    };
    switch (rows.kind) {
        case FastenerKind::hex_socket_bolt: {
            const HexSocketBoltRow& row = tables.hex_socket_bolt[i];
            const double dk = row.head_diameter;
            // The socket hexagon, the head circle, and a chamfer circle 0.1·k inside it. For
            // example, dk = 10 and k = 6 give radii 5 and 4.4.
            out.hexagon(P, row.socket, false);
            out.circle(P, 0, 0, dk / 2);
            out.circle(P, 0, 0, dk / 2 - 0.1 * row.head_height); // the chamfer edge
            // A washer no larger than the head is hidden under it.
            if (sw && dk < washer.sw_diameter) out.circle(P, 0, 0, washer.sw_diameter / 2);
            if (w && dk < washer.w_diameter) out.circle(P, 0, 0, washer.w_diameter / 2);
            break;
        }
        case FastenerKind::hex_bolt:
        case FastenerKind::hex_nut:
            // Both take the hexagon from the bolt table; the widths agree with the nut's.
            out.append(hex_top_view(layers, style, tables.hex_bolt[i].across_flats,
                                    rows.kind == FastenerKind::hex_nut, rows.thread, washer, sw, w,
                                    turned(rows.kind, page)));
            break;
        case FastenerKind::pan_screw:
            washer_head(tables.pan_screw[i]);
            break;
        case FastenerKind::round_screw:
            washer_head(tables.round_screw[i]);
            break;
        case FastenerKind::countersunk_screw:
        case FastenerKind::raised_countersunk_screw: {
            // Sunk in the part: no washers.
            const CountersunkScrewRow& row = tables.countersunk_screw[i];
            // The flat kind uses the flat cross-recess column, and the raised kind uses its own.
            const double m = rows.kind == FastenerKind::countersunk_screw ? row.cross_recess_flat
                                                                          : row.cross_recess_raised;
            // Zero washer diameters are passed so that no washer rings appear, even when SW or W
            // is checked.
            out.append(screw_head_top_view(layers, style, 0, 0, row.head_diameter, m, sw, w));
            break;
        }
        case FastenerKind::truss_screw:
            washer_head(tables.truss_screw[i]);
            break;
        case FastenerKind::binding_screw:
            washer_head(tables.binding_screw[i]);
            break;
        case FastenerKind::set_screw: {
            // The top face is solid with "首下破線"; only the thread circles follow the shank.
            const bool hidden_thread = style.find(style_hidden) != std::string_view::npos;
            out.hexagon(P, tables.set_screw[i].socket, false);
            out.circle(hidden_thread ? pen_hidden : pen_thick, 0, 0, rows.thread.d / 2);
            out.circle(hidden_thread ? pen_hidden : pen_thin, 0, 0, rows.thread.d1 / 2);
            break;
        }
    }
    return out.take();
}

// Draws the view from the side. Heads are drawn upward from y = T, the top of the washer stack,
// and the shank and washers are drawn by the fastener_geometry helpers.
std::string side_view(const FastenerTables& tables, const BoltRows& rows, const BoltPage& page,
                      const struct_dxf_layer& layers) {
    const std::string_view style = page.line_style;
    const std::string_view P = head_pen(style);
    const bool sw = page.spring_washer, w = page.washer;
    const WasherDimensions& washer = rows.washer;
    const std::size_t i = rows.index;
    // Checked before the request; a caller that skipped the checks gets no shank.
    const double L = parse_real(page.length).value_or(0.0);
    // The washer stack's height. For example, an SW of 2.0 plus a W of 1.6 gives T = 3.6, so the
    // head starts 3.6 above the part's surface.
    const double T = (sw ? washer.sw_thickness : 0) + (w ? washer.w_thickness : 0);
    const ShankOptions options{.set_screw = rows.kind == FastenerKind::set_screw,
                               .full_thread = page.full_thread};
    // Every kind with an ordinary shank passes its table's full-thread limit and thread length b;
    // the length, washers and options are shared.
    const auto shank = [&](double full, double b) {
        return shank_side_view(layers, style, rows.thread, L, full, b, T, sw, w, washer, options);
    };
    EntityText out(layers);
    switch (rows.kind) {
        case FastenerKind::hex_socket_bolt: {
            const HexSocketBoltRow& row = tables.hex_socket_bolt[i];
            // A chamfer c of 0.1·k is cut off the head's top corners. For example, k = 6 gives c =
            // 0.6, a rectangle from T to T + 5.4, and slanted lines up to the flat top at T + 6.
            const double k = row.head_height, dk = row.head_diameter, c = 0.1 * k;
            out.line(P, -dk / 2 + c, T + k, dk / 2 - c, T + k);
            out.line(P, -dk / 2, T + k - c, -dk / 2 + c, T + k);
            out.line(P, dk / 2, T + k - c, dk / 2 - c, T + k);
            out.rectangle(P, -dk / 2, T + k - c, dk / 2, T);
            out.append(shank(row.full_thread_limit, row.thread_length));
            break;
        }
        case FastenerKind::hex_bolt: {
            const HexBoltRow& row = tables.hex_bolt[i];
            out.append(hex_head_side_view(layers, style, row.across_flats, row.head_height,
                                          row.straight_height, T, turned(rows.kind, page)));
            // The thread length depends on the entered length; see hex_bolt_thread_length.
            out.append(shank(row.full_thread_limit, hex_bolt_thread_length(row, L)));
            break;
        }
        case FastenerKind::hex_nut: {
            const HexNutRow& row = tables.hex_nut[i];
            out.append(hex_head_side_view(layers, style, row.across_flats, row.height,
                                          row.straight_height, T, turned(rows.kind, page)));
            // No shank: only the washers under the nut.
            out.append(
                shank_side_view(layers, style, rows.thread, 0, 0, 0, T, sw, w, washer, options));
            break;
        }
        case FastenerKind::pan_screw:
        case FastenerKind::round_screw: {
            const DomedScrewRow& row =
                rows.kind == FastenerKind::pan_screw ? tables.pan_screw[i] : tables.round_screw[i];
            out.append(pan_head_side_view(layers, style, row.head_diameter, row.head_height,
                                          row.top_radius, row.edge_radius, T));
            out.append(shank(row.full_thread_limit, row.thread_length));
            break;
        }
        case FastenerKind::countersunk_screw:
        case FastenerKind::raised_countersunk_screw: {
            const CountersunkScrewRow& row = tables.countersunk_screw[i];
            // The placement gives the cone height K and the offset E from the screw-hole row, so
            // the head drawn below matches the countersink hole.
            const CountersunkPlacement at =
                countersunk_placement(row.head_diameter, row.rim_height, rows.hole);
            const double f =
                rows.kind == FastenerKind::raised_countersunk_screw ? row.crown_height : 0;
            out.append(countersunk_head_side_view(layers, style, rows.thread, L, row.head_diameter,
                                                  at.K, row.rim_height, at.E, f));
            // The nominal length includes the head: the shank starts at the cone's bottom.
            out.append(shank_side_view(layers, style, rows.thread, L - at.K,
                                       row.full_thread_limit - at.K, row.thread_length,
                                       -at.K - at.E, false, false, washer, options));
            break;
        }
        case FastenerKind::truss_screw: {
            const TrussScrewRow& row = tables.truss_screw[i];
            out.append(truss_head_side_view(layers, style, row.head_diameter, row.head_height,
                                            row.top_radius, T));
            out.append(shank(row.full_thread_limit, row.thread_length));
            break;
        }
        case FastenerKind::binding_screw: {
            const BindingScrewRow& row = tables.binding_screw[i];
            out.append(binding_head_side_view(layers, style, row.head_diameter, row.body_height,
                                              row.crown_height, T));
            out.append(shank(row.full_thread_limit, row.thread_length));
            break;
        }
        case FastenerKind::set_screw: {
            const SetScrewRow& row = tables.set_screw[i];
            // A set screw has no head: the shank starts at 0, and the washers are never drawn.
            out.append(shank_side_view(layers, style, rows.thread, L, row.full_thread_limit,
                                       row.thread_length, 0, false, false, washer, options));
            break;
        }
    }
    return out.take();
}

// --- Setting controls

// The labels as people type them: half-width digits and slash, full-width letters.
constexpr PageControlName other_spellings[] = {
    {"CheckBox3", "30°"},
    {"ComboBox9", "実線/破線"},
    {"CheckBox4", "ＳＷ"},
    {"CheckBox5", "Ｗ"},
};
// The page's name, its control list and the extra spellings above, shared by the name lookup and
// by value setting.
constexpr PageControls page_controls{"ボルト", bolt_controls, other_spellings};

} // namespace

// Accepts a control's name or any of its labels, including the spellings above.
std::optional<std::string_view> bolt_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_bolt_control(const ScrewHoleTable& nominals, BoltPage& page,
                                            std::string_view name, std::string_view value) {
    ControlValue v;
    // The name or label is resolved first; an unknown control returns its error before any field
    // of the page changes.
    if (auto error = control_value(page_controls, name, value, v)) return error;
    // A radio button is checked by clicking it; it cannot be cleared but by its partner.
    const auto radio_button = [&](bool colour_mode) -> std::optional<std::string> {
        if (value != "1")
            return v.caption + " は 1 だけです (もう一方を 1 に) / " + v.caption +
                   " takes only 1 (set the other radio button to 1): \"" + std::string(value) +
                   "\"";
        page.colour_mode = colour_mode;
        return std::nullopt;
    };

    // The nominal needs the screw-hole table so that both the index and the shown text are set
    // together.
    if (v.control == "ComboBox6") return v.nominal(nominals, page.nominal_index, page.nominal);
    if (v.control == "ComboBox7") return v.one_of(fastener_kind_names, page.kind);
    if (v.control == "ComboBox9") return v.one_of(bolt_line_styles, page.line_style);
    if (v.control == "ComboBox108" || v.control == "ComboBox110") {
        // A colour list may show no item, as after a stored colour outside 1 to 7.
        std::string& slot = v.control == "ComboBox108" ? page.thin_colour : page.hidden_colour;
        // An empty value clears the colour, like a list showing no item; any other value must be
        // one of the pen colours.
        if (value.empty()) {
            slot.clear();
            return std::nullopt;
        }
        return v.one_of(bolt_pen_colours, slot);
    }
    if (v.control == "CheckBox7") return v.check_box(page.side);
    if (v.control == "CheckBox4") return v.check_box(page.spring_washer);
    if (v.control == "CheckBox5") return v.check_box(page.washer);
    if (v.control == "CheckBox3") return v.check_box(page.thirty_degrees);
    if (v.control == "CheckBox6") return v.check_box(page.explode);
    if (v.control == "CheckBox101") return v.check_box(page.full_thread);
    if (v.control == "RadioButton101") return radio_button(true);
    if (v.control == "RadioButton102") return radio_button(false);
    // Only ComboBox8 reaches v.text with a field; a control matched by none of the checks reaches
    // it with null.
    std::string* text = nullptr;
    if (v.control == "ComboBox8") text = &page.length;
    if (v.control == "ComboBox107") return v.layer(&page.thick_layer);
    if (v.control == "ComboBox109") return v.layer(&page.thin_layer);
    if (v.control == "ComboBox111") return v.layer(&page.hidden_layer);
    return v.text(text);
}

std::optional<std::string> bolt_block_name(const FastenerTables& tables, const BoltPage& page,
                                           const struct_dxf_layer& layers) {
    // Gives nullopt when the kind name is not known or the nominal index is out of range.
    const std::optional<FastenerKind> kind = fastener_kind(page.kind);
    const std::optional<std::size_t> i = row_index(page);
    if (!kind || !i) return std::nullopt;
    std::string name(name_prefix(*kind));
    // The socket head bolt's designation names every kind; its M2.6 row is empty.
    name += tables.hex_socket_bolt[*i].name;
    // The side view adds "_L" and the length; a nut adds only "_L", since it has no length.
    if (page.side) {
        name += "_L";
        if (*kind != FastenerKind::hex_nut) name += page.length;
    }
    // Countersunk screws and set screws never get a washer suffix, even with SW or W checked.
    if (!countersunk(*kind) && *kind != FastenerKind::set_screw) {
        if (page.spring_washer) name += "_SW";
        if (page.washer) name += "_W";
    }
    if (turned(*kind, page)) name += "_R30";
    // In colour mode the thin and hidden parts are named by colour numbers, while the thick part
    // is always named by its layer.
    const bool colour = layers.mode == mode_colour;
    // For example, a side-view M10 hexagon bolt, 40 long, with SW gives "HB_M10_L40_SW_" followed
    // by the style, the thick layer, then the thin and hidden names.
    name += "_" + page.line_style;
    name += "_" + layers.thick_layer;
    name += "_" + (colour ? layers.thin_colour : layers.thin_layer);
    name += "_" + (colour ? layers.hidden_colour : layers.hidden_layer);
    return name;
}

BlockPlan draw_bolt(const FastenerTables& tables, const ScrewHoleTable& holes, const BoltPage& page,
                    std::string_view direction, const struct_dxf_layer& layers) {
    BlockPlan plan;
    const std::optional<FastenerKind> kind = fastener_kind(page.kind);
    const std::optional<std::size_t> i = row_index(page);
    // The page checks refuse all of these; a caller that skipped them gets nothing to insert.
    if (!kind || !i || !kind_has_size(tables, *kind, *i)) return plan;

    // The thread diameters and the hole row both come from the same nominal row of the screw-hole
    // table.
    BoltRows rows{*kind, *i, thread_diameters(holes[*i]), holes[*i], {}};
    const WasherRow& washer = tables.washer[*i];
    rows.washer = {washer.spring_diameter, washer.spring_thickness, washer.plain_diameter,
                   washer.plain_thickness};

    // Kind and index were checked above, so the name lookup cannot give nullopt here.
    plan.name = bolt_block_name(tables, page, layers).value_or("");
    // The side checkbox chooses between the two views; only one is ever drawn into a block.
    plan.entities =
        page.side ? side_view(tables, rows, page, layers) : top_view(tables, rows, page, layers);
    plan.angle = angle_of_direction(direction);
    // A nut sits on the far side of the part from the bolt's head: half a turn further.
    if (*kind == FastenerKind::hex_nut && page.side) plan.angle += 180;
    plan.explode = page.explode;
    return plan;
}

} // namespace tessaly
