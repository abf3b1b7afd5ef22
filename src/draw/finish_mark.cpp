// The surface finish page: the wave sign or a row of triangles around the block origin.
#include "draw/finish_mark.h"

#include "base/number.h"
#include "draw/page_layers.h"
#include "host/host_link.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessaly {
namespace {

// Turns the surface finish page into controls set by name, a size check, a block plan for the mark
// and a page request built from these. set_finish_mark_control resolves a name through
// page_controls and writes into FinishMarkPage. draw_finish_mark reads that page and draws either
// two thick arcs or one closed thick polyline. finish_mark_request captures the page by value in
// each closure, so later edits to the caller's page do not reach a request already built.
constexpr PageControls page_controls{"仕上", finish_mark_controls, {}};

// Worked number: 30 gives pi/6, the form std::cos expects.
double radians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

} // namespace

std::optional<std::string_view> finish_mark_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_finish_mark_control(FinishMarkPage& page, std::string_view name,
                                                   std::string_view value) {
    ControlValue v;
    if (auto error = control_value(page_controls, name, value, v)) return error;
    // A "0" on either button changes nothing. A "1" on RadioButton1 sets wave, and a "1" on
    // RadioButton2 clears it.
    if (v.control == "RadioButton1" || v.control == "RadioButton2") {
        bool ticked = false;
        if (auto error = v.check_box(ticked)) return error;
        if (ticked) page.wave = v.control == "RadioButton1";
        return std::nullopt;
    }
    if (v.control == "ComboBox5") return v.one_of(finish_mark_counts, page.count);
    if (v.control == "Edit102") return v.text(&page.size);
    // ComboBox105 is the only control left here, because control_value accepts only names from
    // finish_mark_controls.
    return v.layer(&page.layer);
}

std::optional<PageMessage> check_finish_mark_page(const FinishMarkPage& page) {
    if (!is_number(page.size, "d"))
        return PageMessage{PageMessage::Kind::confirmation, "サイズを入力して下さい。"};
    return std::nullopt;
}

BlockPlan draw_finish_mark(const FinishMarkPage& page, std::string_view direction,
                           const struct_dxf_layer& layers) {
    // Text that does not parse gives 0, which draws a mark of zero size.
    const double s = parse_real(page.size).value_or(0.0);
    BlockPlan plan;
    // Unreduced: "←" is typed as 450, as the host takes any angle.
    plan.angle = angle_of_direction(direction) + 180;
    if (page.wave) {
        // Two arcs meeting at (0, r/2) with a common tangent: a sideways S.
        const double r = s * 0.5;
        // Both arcs pass through (0, r/2): -c + r·cos30 = 0 and c - r·cos30 = 0. With s = 3 (r =
        // 1.5, c ≈ 1.299), the left arc runs over the top to (-2.799, 0), and the right arc dips
        // to (1.299, -0.5) and ends at (2.799, 1.5).
        const double c = r * std::cos(radians(30));
        plan.entities = dxf_arc(layers, pen_thick, -c, 0, r, 30, 180) +
                        dxf_arc(layers, pen_thick, c, r, r, 210, 0);
        plan.name = "～";
        return plan;
    }
    // The count is one of the list's items; anything else draws one triangle.
    const int n = std::clamp(parse_int(page.count).value_or(1), 1, 4);
    const double h = std::sqrt(3.0) * s * 0.5;
    // The tips are centred on the origin. For n = 2 and s = 3 the points are (-1.5,0), (0,h),
    // (1.5,0), (3,h), then (-3,h).
    const double x0 = -(n - 1) * 0.5 * s;
    std::vector<double> x = {x0, x0 + s / 2};
    std::vector<double> y = {0, h};
    // Each further triangle adds a lower tip s/2 right of the last top corner, then a top corner
    // s/2 further on.
    for (int k = 2; k <= n; ++k) {
        const double apex = x.back() + s / 2;
        x.insert(x.end(), {apex, apex + s / 2});
        y.insert(y.end(), {0, h});
    }
    // The top-left corner closes the straight top edge, giving 2n+1 vertices in all.
    x.push_back(x0 - s / 2);
    y.push_back(h);
    plan.entities =
        dxf_polyline(layers, pen_thick, static_cast<int>(x.size()), x, y, /*closed=*/true);
    // The name uses the count text, while the drawing uses the clamped n.
    plan.name = "三角" + page.count;
    return plan;
}

PageRequest finish_mark_request(const FinishMarkPage& page) {
    PageRequest request;
    request.check = [page] { return check_finish_mark_page(page); };
    request.layers = [page](const std::string& current_layer) {
        return finish_mark_layers(page.layer, current_layer);
    };
    const BlockBuilder build = [page](std::string_view direction, const struct_dxf_layer& layers) {
        return draw_finish_mark(page, direction, layers);
    };
    request.generate = block_generator(build);
    request.refusal = block_refusal_check(build);
    return request;
}

} // namespace tessaly
