// The centre line page without its window: a straight line or a cross in the centre pen, of a
// typed length or measured from two picked points.
#pragma once

#include "draw/block_plan.h"
#include "draw/draw_request.h"
#include "draw/page_controls.h"
#include "dxf/dxf_writer.h"
#include "host/host_link.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// The page's controls and the screw-hole panel's values it uses.
struct CentreLinePage {
    std::string shape = "直線";          ///< ComboBox4: "直線" or "十字"
    bool fixed_length = false;           ///< CheckBox8 長さ指定
    std::string length = "10";           ///< Edit4
    std::string overhang = "2";          ///< Edit101 ＋α (screw-hole panel)
    std::string centre_layer = "現在層"; ///< ComboBox104 中心線画層 (screw-hole panel)
};

/// The items of ComboBox4.
inline constexpr std::array<std::string_view, 2> centre_line_shapes = {"直線", "十字"};

/// The page's controls, in the order a person meets them.
inline constexpr std::array<PageControlName, 5> centre_line_controls = {{
    {"ComboBox4", "種類"},
    {"CheckBox8", "長さ指定"},
    {"Edit4", "長さ"},
    {"Edit101", "＋α"},
    {"ComboBox104", "中心線画層"},
}};

/// The message of a straight line between two picks that are neither level nor plumb.
inline constexpr std::string_view oblique_centre_line_message = "斜めの中心線は描けません。";

/// The control a name or label stands for; nothing for a name the page lacks.
std::optional<std::string_view> centre_line_control(std::string_view name_or_label);
/// Sets one control as a person would; the error text, leaving the page unchanged.
std::optional<std::string> set_centre_line_control(CentreLinePage& page, std::string_view name,
                                                   std::string_view value);

/// True when the arrows are usable: a straight line of typed length.
bool centre_line_arrow_mode(const CentreLinePage& page);

/// The page checks in order: the length (when typed), then ＋α.
std::optional<PageMessage> check_centre_line_page(const CentreLinePage& page);

/// The line or cross of length `length` as a block, extended by ＋α at every end, turned by
/// `direction` and placed at `point` (empty: the user places it).
BlockPlan centre_line_block(const CentreLinePage& page, double length, std::string_view direction,
                            const struct_dxf_layer& layers, std::string_view point);

/// Where a picked pair puts the straight line: the direction that turns the hanging line from
/// the second pick through the first, or nothing for an oblique pair.
std::optional<std::string> straight_direction(double x1, double y1, double x2, double y2);

/// The generator: the length typed or measured from two picks, then the block. The oblique
/// message is the result; a cancelled pick ends quietly.
std::string draw_centre_line(HostLink& link, const CentreLinePage& page, std::string_view direction,
                             const struct_dxf_layer& layers);

/// The page's part of a request.
PageRequest centre_line_request(const CentreLinePage& page);

} // namespace tessaly
