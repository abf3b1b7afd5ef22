// The bolt page's generator: the block name, the entities of each kind in side and top view,
// the insertion angle and the explode choice; and the page's controls set by name or label.
#pragma once

#include "draw/block_plan.h"
#include "draw/bolt_page.h"
#include "draw/screw_hole.h"
#include "dxf/dxf_writer.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// The page's input controls and those of its settings panel (GroupBox104), in the order a
/// person meets them.
inline constexpr std::array<PageControlName, 17> bolt_controls = {{
    {"ComboBox6", "呼び"},
    {"ComboBox7", "種類"},
    {"CheckBox7", "側面"},
    {"ComboBox8", "長さ"},
    {"CheckBox4", "SW"},
    {"CheckBox5", "W"},
    {"ComboBox9", "実線／破線"},
    {"CheckBox3", "３０°"},
    {"CheckBox6", "分解"},
    {"ComboBox107", "太線画層"},
    {"RadioButton101", "色"},
    {"RadioButton102", "画層"},
    {"ComboBox108", "細線色"},
    {"ComboBox109", "細線画層"},
    {"ComboBox110", "破線色"},
    {"ComboBox111", "破線画層"},
    {"CheckBox101", "全ねじ"},
}};

/// The control a control name or a label stands for ("ComboBox6" and "呼び" both give
/// "ComboBox6"; "30°", "実線/破線", "ＳＷ" and "Ｗ" are accepted too); nothing for a name the
/// page lacks.
std::optional<std::string_view> bolt_control(std::string_view name_or_label);

/// Sets one control as a person would, by control name or label: ComboBox6 takes one of the
/// nominal list's items (and moves the item index), ComboBox7 one of the ten kinds, ComboBox9
/// one of the line styles, a colour list "1" to "7" or "" (no item selected), a check box "0"
/// or "1", a radio button only "1" (it checks that one and clears the other); the length and
/// the layer choosers any text CP932 can hold without control characters. Returns the error
/// text when the name or the value is not one the page takes, leaving the page unchanged. Runs
/// no page logic: call bolt_page_changed and bolt_pen_mode_changed afterwards.
std::optional<std::string> set_bolt_control(const ScrewHoleTable& nominals, BoltPage& page,
                                            std::string_view name, std::string_view value);

/// The text of the error box a request shows when the kind is none of the ten.
inline constexpr std::string_view draw_bolt_error = "Error at draw_bolt";

/// The block name: the kind's prefix, the hexagon socket head bolt's designation of the row
/// (empty for M2.6), "_L" and the length text in side view, "_SW"/"_W", "_R30", the line style
/// and the pens of `layers` (colours in mode "色", layers otherwise), joined by "_". Nothing
/// for a kind outside the ten or a nominal index outside the list.
std::optional<std::string> bolt_block_name(const FastenerTables& tables, const BoltPage& page,
                                           const struct_dxf_layer& layers);

/// The fastener as one block: name, entities in drawing order, the angle of `direction` (the
/// nut in side view turned half a turn further, unreduced, so "←" gives 450) and the explode
/// choice of 分解. Expects the page checks to have passed; a kind outside the ten, a nominal
/// index outside the list or a size the kind lacks gives an empty plan (no name, no
/// entities), which the caller reports as draw_bolt_error and the insertion refuses anyway.
BlockPlan draw_bolt(const FastenerTables& tables, const ScrewHoleTable& holes, const BoltPage& page,
                    std::string_view direction, const struct_dxf_layer& layers);

} // namespace tessaly
