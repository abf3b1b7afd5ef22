// The chamfer label page without its window: the label's measures, the page checks, the
// two-point label typed as host commands and the corner label inserted as a block.
#pragma once

#include "draw/block_plan.h"
#include "draw/draw_request.h"
#include "draw/page_controls.h"
#include "dxf/dxf_writer.h"
#include "host/host_link.h"
#include "settings/palette_settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The page's controls, its settings panel and the label's values from the settings file.
struct ChamferPage {
    std::string text = "C1";       ///< Edit3 テキスト
    std::string text_height = "3"; ///< Edit103 文字高さ
    std::string layer = "現在層";  ///< ComboBox106 画層
    ChamferLabelSettings label;    ///< section 面取寸法 of the settings file
};

/// The page's controls, in the order a person meets them.
inline constexpr std::array<PageControlName, 3> chamfer_controls = {{
    {"Edit3", "テキスト"},
    {"Edit103", "文字高さ"},
    {"ComboBox106", "画層"},
}};

/// The four corner buttons' captions.
inline constexpr std::array<std::string_view, 4> chamfer_corners = {"左上", "右上", "左下", "右下"};

/// The control a name or label stands for; nothing for a name the page lacks.
std::optional<std::string_view> chamfer_control(std::string_view name_or_label);
/// Sets one control as a person would; the error text, leaving the page unchanged.
std::optional<std::string> set_chamfer_control(ChamferPage& page, std::string_view name,
                                               std::string_view value);

/// What both label variants derive from the page.
struct ChamferMeasures {
    double height = 0; ///< h, the text height
    float scale = 1;   ///< h / reference height, held in single precision
    int bytes = 0;     ///< n, the text's length in CP932 bytes
    int leader = 0;    ///< L, the leader length, truncated towards zero
    double arrow = 0;  ///< arrow length x scale
    double offset = 0; ///< base offset x scale
};

/// The measures of the page, or nothing when the height is no number or the leader length does
/// not fit a 32-bit integer.
std::optional<ChamferMeasures> chamfer_measures(const ChamferPage& page);

/// The page checks in order: the two-point label on LT 2014 (direction "↓"), the text, the
/// height (also a height whose leader length does not fit an integer).
std::optional<PageMessage> check_chamfer_page(const ChamferPage& page, std::string_view direction,
                                              std::string_view target_version);

/// What the two-point label types: three lines by send_command, the text command's answers by
/// post_command_text, then the text itself by send_command.
struct ChamferCommands {
    std::vector<std::string> lines;
    std::vector<std::string> text_answers;
    std::string text;
};

/// The commands of the two-point label from P1 (the middle of the chamfer line) towards P2.
ChamferCommands chamfer_by_points_commands(const ChamferPage& page, const ChamferMeasures& m,
                                           std::string_view target_version, double x1, double y1,
                                           double x2, double y2);

/// The two-point label typed into the host. Stops at the first command the host does not take.
void draw_chamfer_by_points(HostLink& link, const ChamferPage& page, double x1, double y1,
                            double x2, double y2);

/// The style name of the last history line beginning "現在の文字" (the text between its first
/// two double quotes); empty when there is none.
std::string text_style_of_history(const std::vector<std::string>& history);

/// The corner label as a block: two arrow strokes, the leader and the text, turned by ±45
/// degrees and placed at the middle of a picked line.
BlockPlan chamfer_corner_block(const ChamferPage& page, const ChamferMeasures& m,
                               std::string_view corner, const struct_dxf_layer& layers);

/// The corner label: the host's text style read, the block inserted, its text given the style.
/// The insertion's refusal is the result.
std::string draw_chamfer_at_corner(HostLink& link, const ChamferPage& page, std::string_view corner,
                                   const struct_dxf_layer& layers);

/// The page's part of a request: checks, layer record, and for "↓" the label layer made current
/// around the two picks and the two-point label, for a corner button the corner label.
PageRequest chamfer_request(const ChamferPage& page);

} // namespace tessaly
