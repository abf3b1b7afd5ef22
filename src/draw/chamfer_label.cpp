// The chamfer label: a diagonal leader with a two-stroke arrowhead and the text at its far end,
// typed as host commands (two points) or inserted as a block (corner buttons).
#include "draw/chamfer_label.h"

#include "base/number.h"
#include "draw/page_layers.h"
#include "dxf/format_real.h"
#include "host/host_text.h"
#include "platform/cp932.h"

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace tessaly {
namespace {

constexpr PageControls page_controls{"面取寸法", chamfer_controls, {}};

constexpr std::string_view height_message = "文字高さを入力して下さい。";

double radians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

// The versions whose "text" is the in-place editor; they take the one-line "-text" instead.
bool types_dash_text(std::string_view version) {
    return version == "LT 2006" || version == "2006";
}

// Restores the user's layer when the two-point label leaves, however it leaves.
class LayerRestore {
  public:
    LayerRestore(HostLink& link, std::string layer) : link_(link), layer_(std::move(layer)) {}
    ~LayerRestore() {
        if (!changed) return;
        try {
            link_.set_current_layer(layer_);
        } catch (...) {
            // The request is ending anyway; the layer stays as it is.
        }
    }
    LayerRestore(const LayerRestore&) = delete;
    LayerRestore& operator=(const LayerRestore&) = delete;
    bool changed = false;

  private:
    HostLink& link_;
    std::string layer_;
};

} // namespace

std::optional<std::string_view> chamfer_control(std::string_view name_or_label) {
    return find_page_control(page_controls, name_or_label);
}

std::optional<std::string> set_chamfer_control(ChamferPage& page, std::string_view name,
                                               std::string_view value) {
    ControlValue v;
    if (auto error = control_value(page_controls, name, value, v)) return error;
    if (v.control == "Edit3") return v.text(&page.text);
    if (v.control == "Edit103") return v.text(&page.text_height);
    return v.layer(&page.layer);
}

std::optional<ChamferMeasures> chamfer_measures(const ChamferPage& page) {
    const std::optional<double> h = parse_real(page.text_height);
    if (!h) return std::nullopt;
    const ChamferLabelSettings& label = page.label;
    // A reference the settings never let through; a caller's own values get the same guard.
    const double reference = std::isfinite(label.reference_height) && label.reference_height > 0
                                 ? label.reference_height
                                 : 3.0;
    ChamferMeasures m;
    m.height = *h;
    m.scale = static_cast<float>(*h / reference);
    m.bytes = static_cast<int>(cp932::byte_length(page.text));
    m.arrow = label.arrow_length * static_cast<double>(m.scale);
    m.offset = label.base_offset * static_cast<double>(m.scale);
    const double leader = std::trunc(*h * m.bytes + m.arrow);
    if (!std::isfinite(leader) || leader > std::numeric_limits<int>::max() ||
        leader < std::numeric_limits<int>::min())
        return std::nullopt;
    m.leader = static_cast<int>(leader);
    return m;
}

std::optional<PageMessage> check_chamfer_page(const ChamferPage& page, std::string_view direction,
                                              std::string_view target_version) {
    if (target_version == "LT 2014" && direction == "↓")
        return PageMessage{PageMessage::Kind::information,
                           "対象バージョンが " + std::string(target_version) +
                               " では左上、右上、左下、右下ボタンを押して下さい。"};
    if (page.text.empty())
        return PageMessage{PageMessage::Kind::confirmation, "テキストを入力して下さい。"};
    // The label is typed into the host and written into a block file: a line break would end
    // the input early, and a character outside CP932 cannot be sent at all.
    if (!is_safe_host_text(page.text) || !cp932::from_utf8(page.text))
        return PageMessage{PageMessage::Kind::confirmation,
                           "テキストに使えない文字が含まれています。"};
    if (!is_number(page.text_height, "d") || !chamfer_measures(page))
        return PageMessage{PageMessage::Kind::confirmation, std::string(height_message)};
    return std::nullopt;
}

ChamferCommands chamfer_by_points_commands(const ChamferPage& page, const ChamferMeasures& m,
                                           std::string_view target_version, double x1, double y1,
                                           double x2, double y2) {
    // Whole degrees: the leader's angle, the text's offset from it and the text's rotation.
    int a, b, t;
    const bool left = x1 > x2;
    if (left) {
        a = y1 > y2 ? 225 : 135;
        b = a - 90;
        t = a - 180;
    } else {
        a = y1 > y2 ? 315 : 45;
        b = a + 90;
        t = a;
    }
    const std::string start = "line " + format_real(x1) + "," + format_real(y1) + " @";
    const double half = page.label.arrow_angle * 0.5;
    ChamferCommands commands;
    commands.lines = {
        start + std::to_string(m.leader) + "<" + std::to_string(a) + "  ",
        start + format_real(m.arrow) + "<" + format_real(a + half) + "  ",
        start + format_real(m.arrow) + "<" + format_real(a - half) + "  ",
    };
    const bool dash = types_dash_text(target_version);
    commands.text_answers.push_back(std::string(dash ? "-" : "") + (left ? "text " : "text j r "));
    const double px = x1 + m.leader * std::cos(radians(a)) + m.offset * std::cos(radians(b));
    const double py = y1 + m.leader * std::sin(radians(a)) + m.offset * std::sin(radians(b));
    commands.text_answers.push_back(format_real(px) + "," + format_real(py) + " ");
    commands.text_answers.push_back(format_real(m.height) + " ");
    commands.text_answers.push_back(std::to_string(t) + " ");
    commands.text = page.text + (dash ? "\r" : "\r\r");
    return commands;
}

void draw_chamfer_by_points(HostLink& link, const ChamferPage& page, double x1, double y1,
                            double x2, double y2) {
    const std::optional<ChamferMeasures> m = chamfer_measures(page);
    if (!m) return;
    const ChamferCommands commands =
        chamfer_by_points_commands(page, *m, link.target_version(), x1, y1, x2, y2);
    for (const std::string& line : commands.lines)
        if (!link.send_command(line)) return;
    for (const std::string& answer : commands.text_answers)
        if (!link.post_command_text(answer)) return;
    link.send_command(commands.text);
}

std::string text_style_of_history(const std::vector<std::string>& history) {
    for (auto line = history.rbegin(); line != history.rend(); ++line) {
        if (!line->starts_with("現在の文字")) continue;
        const std::size_t open = line->find('"');
        if (open == std::string::npos) return {};
        const std::string rest = line->substr(open + 1);
        return rest.substr(0, rest.find('"'));
    }
    return {};
}

BlockPlan chamfer_corner_block(const ChamferPage& page, const ChamferMeasures& m,
                               std::string_view corner, const struct_dxf_layer& layers) {
    const bool right = corner == "右上" || corner == "右下";
    const int side = right ? 1 : -1;
    const std::string_view alignment = right ? align_right : std::string_view("左");
    const double half = radians(page.label.arrow_angle * 0.5);
    const double ax = m.arrow * std::cos(half);
    const double ay = m.arrow * std::sin(half);
    BlockPlan plan;
    plan.entities = dxf_line(layers, pen_thick, 0, 0, side * ax, ay) +
                    dxf_line(layers, pen_thick, 0, 0, side * ax, -ay) +
                    dxf_line(layers, pen_thick, 0, 0, side * m.leader, 0) +
                    dxf_text(layers.thick_layer, alignment, side * m.leader, m.offset,
                             page.text_height, page.text);
    plan.name = "面取_" + std::string(alignment) + "_" + layers.thick_layer + "_" + page.text;
    plan.angle = corner == "右上" || corner == "左下" ? 45 : -45;
    plan.explode = true;
    // The host's midpoint snap: the arrow tip lands on the middle of the picked line.
    plan.point = " mid";
    return plan;
}

std::string draw_chamfer_at_corner(HostLink& link, const ChamferPage& page, std::string_view corner,
                                   const struct_dxf_layer& layers) {
    const std::optional<ChamferMeasures> m = chamfer_measures(page);
    if (!m) return std::string(height_message);
    // The text command names the current style as it starts; Esc ends it at once.
    link.send_command("text \x1b");
    const std::string style =
        text_style_of_history(link.read_command_history().value_or(std::vector<std::string>{}));
    const BlockPlan plan = chamfer_corner_block(page, *m, corner, layers);
    const InsertResult result =
        link.insert_dxf_block(plan.name, plan.entities, plan.angle, plan.explode, plan.point);
    if (!result.error.empty() || !result.inserted) return result.error;
    // A style name the command line cannot carry would answer the wrong prompts.
    if (!is_safe_host_text(style)) return {};
    // The block's text keeps the style it was written with; the last object, the exploded
    // text, takes the current one.
    if (!link.command_was_cancelled("-insert"))
        link.post_command_text("change l\r\r\r\r" + style + "\r\r\r\r");
    return {};
}

PageRequest chamfer_request(const ChamferPage& page) {
    // The current layer as this request read it, for putting it back after the label.
    auto current = std::make_shared<std::string>();
    PageRequest request;
    request.directed_check = [page](std::string_view direction, std::string_view version) {
        return check_chamfer_page(page, direction, version);
    };
    request.layers = [page, current](const std::string& current_layer) {
        *current = current_layer;
        return chamfer_layers(page.layer, current_layer);
    };
    // The corner block is checked before the host is asked anything.
    request.refusal = [page](HostLink& link, std::string_view direction,
                             const struct_dxf_layer& layers) -> std::string {
        if (direction == "↓") return {};
        const std::optional<ChamferMeasures> m = chamfer_measures(page);
        if (!m) return std::string(height_message);
        const BlockPlan plan = chamfer_corner_block(page, *m, direction, layers);
        return link.check_block(plan.name, plan.entities, plan.point);
    };
    request.generate = [page, current](HostLink& link, std::string_view direction,
                                       const struct_dxf_layer& layers) -> std::string {
        if (direction != "↓") return draw_chamfer_at_corner(link, page, direction, layers);
        LayerRestore restore(link, *current);
        if (layers.thick_layer != *current)
            restore.changed = link.set_current_layer(layers.thick_layer);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (link.pick_point("mid ", x1, y1) && link.pick_point("", x2, y2))
            draw_chamfer_by_points(link, page, x1, y1, x2, y2);
        return {};
    };
    return request;
}

} // namespace tessaly
