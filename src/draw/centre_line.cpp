// The centre line: one hanging line or a cross, extended by ＋α beyond every end.
#include "draw/centre_line.h"

#include "base/number.h"
#include "draw/page_layers.h"
#include "dxf/format_real.h"

#include <cmath>

namespace tessaly {
namespace {

// An extra label for Edit101, written with an ASCII plus beside the full-width "＋α" that
// centre_line_controls gives it.
constexpr PageControlName other_spellings[] = {{"Edit101", "+α"}};
constexpr PageControls page_controls{"中心線", centre_line_controls, other_spellings};

constexpr std::string_view shape_cross = "十字";

// Text that is not a number counts as 0.
double field_value(const std::string& text) {
    return parse_real(text).value_or(0.0);
}

} // namespace

std::optional<std::string_view> centre_line_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_centre_line_control(CentreLinePage& page, std::string_view name,
                                                   std::string_view value) {
    ControlValue v;
    if (auto error = control_value(page_controls, name, value, v)) return error;
    // Any control not named below falls to the layer chooser, which among the page's five controls
    // is ComboBox104.
    if (v.control == "ComboBox4") return v.one_of(centre_line_shapes, page.shape);
    if (v.control == "CheckBox8") return v.check_box(page.fixed_length);
    if (v.control == "Edit4") return v.text(&page.length);
    if (v.control == "Edit101") return v.text(&page.overhang);
    return v.layer(&page.centre_layer);
}

// A measured line takes its direction from the picks, and the cross has no direction, so only a
// straight line of typed length leaves the direction to the arrows.
bool centre_line_arrow_mode(const CentreLinePage& page) {
    return page.shape != shape_cross && page.fixed_length;
}

std::optional<PageMessage> check_centre_line_page(const CentreLinePage& page) {
    // The length is checked only when typed; otherwise it is measured from two picks.
    if (page.fixed_length && !is_number(page.length, "d"))
        return PageMessage{PageMessage::Kind::confirmation, "長さを入力して下さい。"};
    if (!is_number(page.overhang, "d"))
        return PageMessage{PageMessage::Kind::confirmation,
                           "ねじ穴のタブにある中心線の＋αを入力して下さい。"};
    return std::nullopt;
}

BlockPlan centre_line_block(const CentreLinePage& page, double length, std::string_view direction,
                            const struct_dxf_layer& layers, std::string_view point) {
    // For length 10 and ＋α 2, a straight line runs from y=2 down to y=-12, 14 long, and a cross
    // spans -7 to 7 on both axes.
    const double ext = field_value(page.overhang);
    const bool cross = page.shape == shape_cross;
    BlockPlan plan;
    if (cross) {
        const double reach = length / 2 + ext;
        plan.entities = dxf_line(layers, pen_centre, -reach, 0, reach, 0) +
                        dxf_line(layers, pen_centre, 0, -reach, 0, reach);
    } else {
        plan.entities = dxf_line(layers, pen_centre, 0, ext, 0, -length - ext);
    }
    // The layer, length and ＋α are in the name, so a line of another size or layer gets a block of
    // its own.
    plan.name = std::string(cross ? "cntrcros_" : "cntrline_") + layers.centre_layer + "_" +
                format_real(length) + "_" + format_real(ext);
    plan.angle = angle_of_direction(direction);
    plan.explode = true;
    plan.point = std::string(point);
    return plan;
}

std::optional<std::string> straight_direction(double x1, double y1, double x2, double y2) {
    // Picks (0,0) then (0,10) share x and y2 > y1, so they give "↓"; two equal picks give "↑" and
    // a length of 0.
    if (x1 == x2) return std::string(y2 > y1 ? "↓" : "↑");
    if (y1 == y2) return std::string(x2 > x1 ? "←" : "→");
    return std::nullopt;
}

std::string draw_centre_line(HostLink& link, const CentreLinePage& page, std::string_view direction,
                             const struct_dxf_layer& layers) {
    const bool cross = page.shape == shape_cross;
    std::string turned(direction);
    double length = 0;
    std::string point;
    if (page.fixed_length) {
        length = field_value(page.length);
    } else {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // A cross takes a quadrant snap, then a centre snap, so d is a radius; a cancelled pick
        // returns empty, with no message.
        if (!link.pick_point(cross ? "quad " : "", x1, y1)) return {};
        if (!link.pick_point(cross ? "cen " : "", x2, y2)) return {};
        const double d = std::hypot(x1 - x2, y1 - y2);
        // The host's last point is the second pick: the block goes there.
        point = " @";
        if (cross) {
            // The cross spans the whole circle: a radius of 5 gives length 10, so each arm reaches
            // 5 plus ＋α from the centre.
            length = 2 * d;
        } else {
            const std::optional<std::string> way = straight_direction(x1, y1, x2, y2);
            // An oblique pair draws nothing; its message is the result.
            if (!way) return std::string(oblique_centre_line_message);
            turned = *way;
            length = d;
        }
    }
    const BlockPlan plan = centre_line_block(page, length, turned, layers, point);
    // The insertion's error text is the result, empty when it succeeds.
    return link.insert_dxf_block(plan.name, plan.entities, plan.angle, plan.explode, plan.point)
        .error;
}

PageRequest centre_line_request(const CentreLinePage& page) {
    PageRequest request;
    // Each lambda holds its own copy of the page, so later edits to the page do not change this
    // request.
    request.check = [page] { return check_centre_line_page(page); };
    request.layers = [page](const std::string& current_layer) {
        return centre_line_layers(page.centre_layer, current_layer);
    };
    request.generate = [page](HostLink& link, std::string_view direction,
                              const struct_dxf_layer& layers) {
        return draw_centre_line(link, page, direction, layers);
    };
    return request;
}

} // namespace tessaly
