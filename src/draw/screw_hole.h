// The screw-hole page without its window: page state, page logic, checks and the generator.
#pragma once

#include "draw/block_plan.h"
#include "draw/page_controls.h"
#include "dxf/dxf_writer.h"
#include "tables/screw_hole_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// The page's controls as plain values: what each control shows. The enabled flags are page
/// state that screw_hole_kind_changed keeps in step.
struct ScrewHolePage {
    int nominal_index = 3;               ///< ComboBox1 item index (the table row)
    std::string nominal = "M3";          ///< ComboBox1 text
    std::string kind = "タップ（止）";   ///< ComboBox2
    bool side = false;                   ///< CheckBox2 側面
    std::string depth = "6";             ///< Edit1 深さ
    std::string extra = "3";             ///< Edit2 +下穴
    std::string line_style = "実線";     ///< ComboBox3
    bool centre = false;                 ///< CheckBox1 中心線
    std::string overhang = "2";          ///< Edit101 ＋α
    std::string thick_layer = "現在層";  ///< ComboBox101
    std::string thin_layer = "現在層";   ///< ComboBox102
    std::string hidden_layer = "現在層"; ///< ComboBox103
    std::string centre_layer = "現在層"; ///< ComboBox104

    bool depth_enabled = false; ///< Label3/Edit1
    bool extra_enabled = false; ///< Label4/Edit2
    bool arrow_mode = false;    ///< true: the four arrows, false: 作図 only
};

/// The items of ComboBox2 (種類), in list order.
inline constexpr std::array<std::string_view, 5> screw_hole_kinds = {
    "タップ（止）", "タップ（貫）", "ボルト穴", "座ぐり", "皿座ぐり"};
/// The items of ComboBox3 (実線／破線).
inline constexpr std::array<std::string_view, 2> screw_hole_line_styles = {"実線", "破線"};

/// The page's input controls and those of its settings panel, in the order a person meets them.
inline constexpr std::array<PageControlName, 12> screw_hole_controls = {{
    {"ComboBox1", "呼び"},
    {"ComboBox2", "種類"},
    {"CheckBox2", "側面"},
    {"Edit1", "深さ"},
    {"Edit2", "+下穴"},
    {"ComboBox3", "実線／破線"},
    {"CheckBox1", "中心線"},
    {"Edit101", "＋α"},
    {"ComboBox101", "太線画層"},
    {"ComboBox102", "細線画層"},
    {"ComboBox103", "破線画層"},
    {"ComboBox104", "中心線画層"},
}};

/// The control a control name or a label stands for ("ComboBox1" and "呼び" both give
/// "ComboBox1"; half- and full-width "+" are both accepted); nothing for a name the page lacks.
std::optional<std::string_view> screw_hole_control(std::string_view name_or_label);

/// Sets one control as a person would, by control name or label: a list combo takes only one
/// of its items (ComboBox1 also moves the item index), a check box "0" or "1", an edit or a
/// layer chooser any text CP932 can hold without control characters. Returns the error text
/// when the name or the value is not one the page takes, leaving the page unchanged. Runs no
/// page logic: call screw_hole_kind_changed afterwards.
std::optional<std::string> set_screw_hole_control(const ScrewHoleTable& table, ScrewHolePage& page,
                                                  std::string_view name, std::string_view value);

/// ComboBox1Change: the refusal for the selected kind, if the nominal does not have it.
std::optional<PageMessage> screw_hole_nominal_changed(const ScrewHoleTable& table,
                                                      const ScrewHolePage& page);
/// ComboBox2Change (also the 側面 click and page activation): sets the enabled flags and the
/// arrow mode, and returns the refusal for the selected kind, if any.
std::optional<PageMessage> screw_hole_kind_changed(const ScrewHoleTable& table,
                                                   ScrewHolePage& page);

/// The page checks run before a request talks to the host; the first failure's message.
std::optional<PageMessage> check_screw_hole_page(const ScrewHoleTable& table,
                                                 const ScrewHolePage& page);

/// The layer record of the page; "現在層" and an empty choice stand for `current_layer`.
struct_dxf_layer screw_hole_layers(const ScrewHolePage& page, const std::string& current_layer);

/// The plan-view centre cross of radius `radius`, or "" (no centre lines, or R + a <= 0).
std::string plan_centre_cross(const ScrewHolePage& page, double radius,
                              const struct_dxf_layer& layers);
/// One side-view centre line along the segment lengthened by ＋α at both ends, or "".
std::string side_centre_line(const ScrewHolePage& page, double x1, double y1, double x2, double y2,
                             const struct_dxf_layer& layers);
/// The block name joined from the page's field texts and layer choices.
std::string screw_hole_block_name(const ScrewHolePage& page);

/// The hole as one block: entities, name and the angle of `direction`. Expects the page checks
/// to have passed.
BlockPlan draw_screw_hole(const ScrewHoleTable& table, const ScrewHolePage& page,
                          std::string_view direction, const struct_dxf_layer& layers);

} // namespace tessaly
