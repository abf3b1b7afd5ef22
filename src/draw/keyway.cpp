// The keyway page's controls, checks and request, and the keyway generator.
#include "draw/keyway.h"

#include "base/number.h"
#include "draw/page_layers.h"
#include "host/host_link.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly {
namespace {

// Sets the keyway page's controls by name, checks the page, and names and draws the keyway block,
// then bundles these into a page request. set_keyway_control stores a value into KeywayPage and
// runs the change handler for that control. check_keyway_page is meant to pass before draw_keyway,
// whose field reads fall back to 0. draw_keyway chooses a section or a top view by searching the
// view text, then appends lines and arcs drawn with one pen to a plan named by keyway_block_name.
// These entries let half-width label spellings find their controls.
constexpr PageControlName other_spellings[] = {
    {"ComboBox202", "呼び"},
    {"ComboBox202", "呼びb×h"},
    {"ComboBox204", "実線/破線"},
};
constexpr PageControls page_controls{"キー溝", keyway_controls, other_spellings};

// Matches every view whose text contains "断面", such as "断面（穴）".
bool is_section(std::string_view view) {
    return view.find("断面") != std::string_view::npos;
}

// A field the checks have passed; no number (a caller that skipped them) counts as 0.
double field_value(const std::string& text) {
    return parse_real(text).value_or(0.0);
}

} // namespace

std::optional<std::string_view> keyway_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_keyway_control(KeywayPage& page, const NominalSelectRules& rules,
                                              std::string_view name, std::string_view value) {
    ControlValue v;
    if (auto error = control_value(page_controls, name, value, v)) return error;
    // The item is stored before ComboBox201Change runs, so the handler sees the new view. A
    // refused item leaves the page and handler untouched.
    if (v.control == "ComboBox201") {
        if (auto error = v.one_of(keyway_views, page.view)) return error;
        ComboBox201Change(page);
        return std::nullopt;
    }
    if (v.control == "CheckBox201") return v.check_box(page.arc);
    // The diameter takes any text that control_value passed. Edit201Change then runs with the
    // nominal rules.
    if (v.control == "Edit201") {
        page.diameter = std::string(value);
        Edit201Change(page, rules);
        return std::nullopt;
    }
    if (v.control == "Edit202") return v.text(&page.length);
    // The list text is matched against key_list_texts, but only its position is stored, as
    // key_index.
    if (v.control == "ComboBox202") {
        const std::vector<std::string> keys = key_list_texts();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == value) {
                page.key_index = static_cast<int>(i);
                ComboBox202Change(page);
                return std::nullopt;
            }
        }
        return v.not_an_item(join_items(keys));
    }
    if (v.control == "ComboBox203") {
        // An empty value is accepted and stores whatever index fit_index_of gives for it. Any
        // other unknown text is refused.
        const int fit = fit_index_of(value);
        if (fit < 0 && !value.empty()) return v.not_an_item(join_items(key_fit_classes) + ", \"\"");
        page.fit_index = fit;
        ComboBox203Change(page);
        return std::nullopt;
    }
    if (v.control == "ComboBox204") return v.one_of(groove_line_styles, page.line_style);
    return v.text(nullptr);
}

std::optional<PageMessage> check_keyway_page(const KeywayPage& page) {
    const auto confirm = [](const char* text) {
        return PageMessage{PageMessage::Kind::confirmation, text};
    };
    const bool section = is_section(page.view);
    // The diameter is checked only for section views, and the length only while its edit is
    // enabled.
    if (section && !is_number(page.diameter, "d")) return confirm("径を入力して下さい。");
    if (page.length_enabled && !is_number(page.length, "d"))
        return confirm("長さを入力して下さい。");
    const KeyRow* key = selected_key(page);
    if (key == nullptr) return confirm("呼びを選択して下さい。");
    if (section) {
        // The keyway's corner at half the key width and depth t1 must lie inside the shaft.
        const double r = field_value(page.diameter) * 0.5;
        const double half_b = key->b * 0.5, t1 = key->t1;
        // This requires the groove corner (b/2, r - t1) to lie inside the shaft circle, that is r²
        // > (b/2)² + (r - t1)². Worked number: d = 20, b = 6, t1 = 3.5 gives 9 + 42.25 = 51.25,
        // which is below 100, so the check passes. The negated form also fails on NaN.
        if (!(r * r > half_b * half_b + (r * r - 2 * r * t1 + t1 * t1)))
            return confirm("キーが大き過ぎます。");
    }
    return std::nullopt;
}

std::string keyway_block_name(const KeywayPage& page, const struct_dxf_layer& layers) {
    std::string name = page.view + "_" + page.diameter;
    if (page.arc_enabled && page.arc) name += "_円弧";
    name += "_" + selected_key_text(page);
    if (page.length_enabled) name += "_" + page.length;
    name += "_" + layers.thick_layer + "_" + page.line_style;
    return name;
}

BlockPlan draw_keyway(const KeywayPage& page, std::string_view direction,
                      const struct_dxf_layer& layers) {
    BlockPlan plan;
    plan.name = keyway_block_name(page, layers);
    // Built pointing up; the arrow's angle turns it half round more, sent as the sum.
    plan.angle = angle_of_direction(direction) + 180;
    plan.explode = true;
    const KeyRow* key = selected_key(page);
    // Without a key, the plan keeps its name and angle but holds no entities.
    if (key == nullptr) return plan;

    const std::string_view pen = page.line_style == "破線" ? pen_hidden : pen_thick;
    const double b = key->b, t1 = key->t1, t2 = key->t2;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        plan.entities += dxf_line(layers, pen, x1, y1, x2, y2);
    };

    if (is_section(page.view)) {
        const double d = field_value(page.diameter);
        const double r = d / 2;
        // The page check keeps b below d; the clamp only guards a caller that skipped it.
        const double theta = std::asin(std::clamp(b / d, -1.0, 1.0));
        const double y0 = r * std::cos(theta);
        const double theta_deg = theta * 180 / std::numbers::pi;
        if (page.arc_enabled && page.arc)
            plan.entities += dxf_arc(layers, pen, 0, 0, r, 90 + theta_deg, 90 - theta_deg);
        if (page.view == "断面") {
            // The shaft-and-hub view spans from depth t1 below the circle to t2 above it.
            plan.entities += dxf_rectangle(layers, pen, -b / 2, r + t2, b / 2, r - t1);
        } else if (page.view == "断面（穴）") {
            // In the hub view, the sides rise from the circle to r + t2 and are closed across the
            // top.
            line(-b / 2, y0, -b / 2, r + t2);
            line(b / 2, y0, b / 2, r + t2);
            line(-b / 2, r + t2, b / 2, r + t2);
        } else if (page.view == "断面（軸）") {
            // In the shaft view, the sides drop from the circle to r - t1 and are closed across
            // the bottom.
            line(-b / 2, y0, -b / 2, r - t1);
            line(b / 2, y0, b / 2, r - t1);
            line(-b / 2, r - t1, b / 2, r - t1);
        }
        return plan;
    }
    if (page.view.find("上面") != std::string::npos) {
        const double L = field_value(page.length);
        const double w = b / 2;
        // The one-end-rounded view has no lower arc, so its sides start at the origin. For L = 30
        // and b = 8, the sides run from y = 4 to 26, and the upper arc is centred at (0, 26) and
        // reaches 30.
        const double v = page.view == "上面（片丸形）" ? 0 : b / 2;
        if (v > 0) plan.entities += dxf_arc(layers, pen, 0, v, v, 180, 360);
        line(-w, v, -w, L - w);
        line(w, v, w, L - w);
        plan.entities += dxf_arc(layers, pen, 0, L - w, w, 0, 180);
    }
    // A view that is neither a section nor a top view returns the plan with no entities.
    return plan;
}

PageRequest keyway_page_request(const KeywayPage& page) {
    PageRequest request;
    request.check = [page] { return check_keyway_page(page); };
    // The layers do not depend on the page; both pens go on the host's current layer.
    request.layers = [](const std::string& current_layer) { return keyway_layers(current_layer); };
    const BlockBuilder build = [page](std::string_view direction, const struct_dxf_layer& layers) {
        return draw_keyway(page, direction, layers);
    };
    request.generate = block_generator(build);
    request.refusal = block_refusal_check(build);
    return request;
}

} // namespace tessaly
