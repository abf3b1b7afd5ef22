// The screw-hole page without its window: page logic, checks, layer record, block name and the
// hole geometry in plan and side view.
#include "draw/screw_hole.h"

#include "base/number.h"
#include "draw/page_layers.h"
#include "host/host_link.h"

#include <cmath>

namespace tessaly {
namespace {

// The five kinds, spelt as in screw_hole_kinds; page.kind is compared with them by exact text.
constexpr std::string_view kind_tapped_blind = "タップ（止）";
constexpr std::string_view kind_tapped_through = "タップ（貫）";
constexpr std::string_view kind_clearance = "ボルト穴";
constexpr std::string_view kind_counterbore = "座ぐり";
constexpr std::string_view kind_countersink = "皿座ぐり";

// The refusal for a counterbore or countersink that the selected nominal lacks.
std::optional<PageMessage> availability_refusal(const ScrewHoleTable& table,
                                                const ScrewHolePage& page) {
    // Only the two seat kinds can be refused; a tapped or clearance hole always passes. The
    // message is information, not the confirmation used for missing input.
    const bool refused =
        (page.kind == kind_counterbore && !counterbore_available(table, page.nominal)) ||
        (page.kind == kind_countersink && !countersink_available(table, page.nominal));
    if (!refused) return std::nullopt;
    return PageMessage{PageMessage::Kind::information,
                       cannot_draw_message(page.nominal, page.kind)};
}

// A field the checks have passed; a text that is no number (a caller that skipped the checks)
// counts as 0 rather than stopping the drawing.
double field_value(const std::string& text) {
    return parse_real(text).value_or(0.0);
}

// The labels as people type them: full-width "＋下穴", half-width "+α", a half-width slash.
constexpr PageControlName other_spellings[] = {
    {"Edit2", "＋下穴"},
    {"Edit101", "+α"},
    {"ComboBox3", "実線/破線"},
};
// One table for the page "ねじ穴", used by both the lookup and set_screw_hole_control.
constexpr PageControls page_controls{"ねじ穴", screw_hole_controls, other_spellings};

} // namespace

std::optional<std::string_view> screw_hole_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_screw_hole_control(const ScrewHoleTable& table, ScrewHolePage& page,
                                                  std::string_view name, std::string_view value) {
    ControlValue v;
    // An error from control_value returns at once, before any field is written.
    if (auto error = control_value(page_controls, name, value, v)) return error;
    // ComboBox1 stores both the item index, which picks the table row for drawing, and its text,
    // which goes into the refusal and the block name.
    if (v.control == "ComboBox1") return v.nominal(table, page.nominal_index, page.nominal);
    if (v.control == "ComboBox2") return v.one_of(screw_hole_kinds, page.kind);
    if (v.control == "ComboBox3") return v.one_of(screw_hole_line_styles, page.line_style);
    if (v.control == "CheckBox2") return v.check_box(page.side);
    if (v.control == "CheckBox1") return v.check_box(page.centre);
    // Only the three edits set a target; the layer choosers return before it is used.
    std::string* text = nullptr;
    if (v.control == "Edit1") text = &page.depth;
    if (v.control == "Edit2") text = &page.extra;
    if (v.control == "Edit101") text = &page.overhang;
    if (v.control == "ComboBox101") return v.layer(&page.thick_layer);
    if (v.control == "ComboBox102") return v.layer(&page.thin_layer);
    if (v.control == "ComboBox103") return v.layer(&page.hidden_layer);
    if (v.control == "ComboBox104") return v.layer(&page.centre_layer);
    return v.text(text);
}

std::optional<PageMessage> screw_hole_nominal_changed(const ScrewHoleTable& table,
                                                      const ScrewHolePage& page) {
    // The enabled flags hang on side and kind only, so a new nominal just repeats the availability
    // check.
    return availability_refusal(table, page);
}

std::optional<PageMessage> screw_hole_kind_changed(const ScrewHoleTable& table,
                                                   ScrewHolePage& page) {
    // E.g. side ticked with kind タップ（貫） turns depth on, ＋下穴 off and the arrows on; side unticked
    // turns all three off.
    page.depth_enabled = page.side;
    page.extra_enabled = page.side && page.kind == kind_tapped_blind;
    page.arrow_mode = page.side;
    return availability_refusal(table, page);
}

std::optional<PageMessage> check_screw_hole_page(const ScrewHoleTable& table,
                                                 const ScrewHolePage& page) {
    // A disabled field is not checked, but ＋α is checked whenever centre lines are on, plan view
    // included. All three failures share one message, and availability is checked only after them.
    if ((page.depth_enabled && !is_number(page.depth, "d")) ||
        (page.extra_enabled && !is_number(page.extra, "d")) ||
        (page.centre && !is_number(page.overhang, "d")))
        return PageMessage{PageMessage::Kind::confirmation,
                           "深さ or ＋下穴 or ＋αを入力して下さい。"};
    return availability_refusal(table, page);
}

struct_dxf_layer screw_hole_layers(const ScrewHolePage& page, const std::string& current_layer) {
    struct_dxf_layer layers;
    layers.thick_layer = resolve_layer(page.thick_layer, current_layer);
    // mode is always mode_layer; each of the four layer choices goes through resolve_layer with
    // the current layer.
    layers.mode = mode_layer;
    layers.thin_layer = resolve_layer(page.thin_layer, current_layer);
    layers.hidden_layer = resolve_layer(page.hidden_layer, current_layer);
    layers.centre_layer = resolve_layer(page.centre_layer, current_layer);
    return layers;
}

std::string plan_centre_cross(const ScrewHolePage& page, double radius,
                              const struct_dxf_layer& layers) {
    if (!page.centre) return {};
    const std::optional<double> a = parse_real(page.overhang);
    if (!a) return {}; // the page check refuses this before any drawing
    // The cross spans the circle plus a on each side: radius 1.5 with ＋α "2" gives lines from −3.5
    // to 3.5 on both axes.
    const double half = radius + *a;
    // Written as !(half > 0), so a NaN half draws nothing, just as a zero or negative one does.
    if (!(half > 0)) return {};
    return dxf_line(layers, pen_centre, -half, 0, half, 0) +
           dxf_line(layers, pen_centre, 0, -half, 0, half);
}

std::string side_centre_line(const ScrewHolePage& page, double x1, double y1, double x2, double y2,
                             const struct_dxf_layer& layers) {
    if (!page.centre) return {};
    const std::optional<double> parsed = parse_real(page.overhang);
    if (!parsed) return {}; // the page check refuses this before any drawing
    const double a = *parsed;
    // The segment lengthened by a beyond each end; a negative a shortens it, unchecked.
    if (x1 == x2 && y1 != y2) {
        if (y1 > y2) return dxf_line(layers, pen_centre, x1, y1 + a, x2, y2 - a);
        return dxf_line(layers, pen_centre, x1, y1 - a, x2, y2 + a);
    }
    if (y1 == y2 && x1 != x2) {
        if (x1 < x2) return dxf_line(layers, pen_centre, x1 - a, y1, x2 + a, y2);
        return dxf_line(layers, pen_centre, x1 + a, y1, x2 - a, y2);
    }
    return {};
}

std::string screw_hole_block_name(const ScrewHolePage& page) {
    // E.g. side ticked, kind タップ（止） and the default fields give "M3_タップ（止）側面_6_3_実線_現在層_現在層_現在層".
    // Disabled fields drop out, so their text does not split block names.
    std::string name = page.nominal + "_" + page.kind;
    if (page.side) name += "側面";
    if (page.depth_enabled) name += "_" + page.depth;
    if (page.extra_enabled) name += "_" + page.extra;
    name += "_" + page.line_style;
    if (page.centre) name += "_中心線";
    // Layer choices go in as chosen, "現在層" included, not as resolved.
    name += "_" + page.thick_layer + "_" + page.thin_layer + "_" + page.hidden_layer;
    if (page.centre) name += "_" + page.centre_layer + "_" + page.overhang;
    return name;
}

BlockPlan draw_screw_hole(const ScrewHoleTable& table, const ScrewHolePage& page,
                          std::string_view direction, const struct_dxf_layer& layers) {
    BlockPlan plan;
    plan.name = screw_hole_block_name(page);
    // Unlike the ring groove, the angle is the direction's own, with no half turn added.
    plan.angle = angle_of_direction(direction);
    plan.explode = true;
    // An index outside the list (no caller makes one) draws nothing rather than read past it.
    if (page.nominal_index < 0 || static_cast<std::size_t>(page.nominal_index) >= table.size())
        return plan;
    const ScrewHoleRow row = table[static_cast<std::size_t>(page.nominal_index)];
    const double d = row.d, d0 = row.d0, d1 = row.d1, D = row.D, H2 = row.H2, e = row.e;
    // Depth L is 0 when its field is disabled; only the side view reads it.
    const double L = page.depth_enabled ? field_value(page.depth) : 0.0;

    // "破線" dashes both the outline and the thread; any other style draws the outline thick and the
    // thread thin.
    const bool hidden = page.line_style == "破線";
    const std::string_view outline = hidden ? pen_hidden : pen_thick;
    const std::string_view thread = hidden ? pen_hidden : pen_thin;
    const auto line = [&](std::string_view pen, double x1, double y1, double x2, double y2) {
        plan.entities += dxf_line(layers, pen, x1, y1, x2, y2);
    };
    const auto circle = [&](std::string_view pen, double r) {
        plan.entities += dxf_circle(layers, pen, 0, 0, r);
    };
    // The axis from the mouth to the deepest point y_end.
    const auto axis = [&](double y_end) {
        plan.entities += side_centre_line(page, 0, 0, 0, y_end, layers);
    };

    if (!page.side) {
        // The plan view draws circles about the origin, and the centre cross sizes itself from the
        // outermost circle drawn. A kind outside the five draws nothing.
        if (page.kind == kind_tapped_blind || page.kind == kind_tapped_through) {
            circle(thread, d / 2);
            circle(outline, d0 / 2);
            plan.entities += plan_centre_cross(page, d / 2, layers);
        } else if (page.kind == kind_clearance) {
            circle(outline, d1 / 2);
            plan.entities += plan_centre_cross(page, d1 / 2, layers);
        } else if (page.kind == kind_counterbore) {
            circle(outline, d1 / 2);
            circle(outline, D / 2);
            plan.entities += plan_centre_cross(page, D / 2, layers);
        } else if (page.kind == kind_countersink) {
            circle(outline, d1 / 2);
            // The outer circle is e wider in radius than the hole, matching the 45° cone drawn in
            // side view.
            circle(outline, d1 / 2 + e);
            plan.entities += plan_centre_cross(page, d1 / 2 + e, layers);
        }
        return plan;
    }

    if (page.kind == kind_tapped_blind) {
        // Worked: d 3, d0 2.5, L 6 and k 3 give H 9, r ≈ 0.433 and t ≈ 0.722. The thread ends at
        // −6, its run-out at −6.433, and the drill ends at −9 with its point at −9.722.
        const double k = field_value(page.extra);
        const double sqrt3 = std::sqrt(3.0);
        const double H = L + k;                // depth of the full drill diameter
        const double r = sqrt3 * (d - d0) / 2; // thread run-out at 30° to the axis
        const double t = (d0 / 2) / sqrt3;     // the 120° drill point
        line(thread, -d / 2, 0, -d / 2, -L);
        // The run-out goes from d at −L inward to d0 at −L − r.
        line(thread, -d / 2, -L, -d0 / 2, -L - r);
        line(thread, d / 2, 0, d / 2, -L);
        line(thread, d / 2, -L, d0 / 2, -L - r);
        line(outline, -d0 / 2, 0, -d0 / 2, -H);
        line(outline, -d0 / 2, -H, 0, -H - t);
        line(outline, d0 / 2, 0, d0 / 2, -H);
        line(outline, d0 / 2, -H, 0, -H - t);
        // Lines across at the thread end −L and at the drill end −H.
        line(outline, -d / 2, -L, d / 2, -L);
        line(outline, -d0 / 2, -H, d0 / 2, -H);
        // The axis runs to the drill point, below the drill end.
        axis(-H - t);
    } else if (page.kind == kind_tapped_through) {
        // A through hole has no point or run-out: the thread and drill lines both run the full
        // depth L.
        line(thread, -d / 2, 0, -d / 2, -L);
        line(thread, d / 2, 0, d / 2, -L);
        line(outline, -d0 / 2, 0, -d0 / 2, -L);
        line(outline, d0 / 2, 0, d0 / 2, -L);
        axis(-L);
    } else if (page.kind == kind_clearance) {
        line(outline, -d1 / 2, 0, -d1 / 2, -L);
        line(outline, d1 / 2, 0, d1 / 2, -L);
        axis(-L);
    } else if (page.kind == kind_counterbore) {
        line(outline, -D / 2, 0, -D / 2, -H2);
        line(outline, D / 2, 0, D / 2, -H2);
        line(outline, -D / 2, -H2, D / 2, -H2);
        // L ≤ H2 draws only the counterbore; e.g. H2 3.3 and L 10 add the clearance hole from −3.3
        // to −10. The axis still runs to −L.
        if (L - H2 > 0) {
            line(outline, -d1 / 2, -H2, -d1 / 2, -L);
            line(outline, d1 / 2, -H2, d1 / 2, -L);
        }
        axis(-L);
    } else if (page.kind == kind_countersink) {
        // The cone closes in by e over a depth of e. Its floor line sits at −e, and the straight
        // hole is added only when L reaches below it.
        line(outline, -d1 / 2 - e, 0, -d1 / 2, -e);
        line(outline, d1 / 2 + e, 0, d1 / 2, -e);
        line(outline, -d1 / 2, -e, d1 / 2, -e);
        if (L - e > 0) {
            line(outline, -d1 / 2, -e, -d1 / 2, -L);
            line(outline, d1 / 2, -e, d1 / 2, -L);
        }
        axis(-L);
    }
    return plan;
}

} // namespace tessaly
