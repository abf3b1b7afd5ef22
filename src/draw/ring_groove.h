// The retaining-ring groove page's controls set by name, its checks and request, and
// `draw_ring_groove`: the groove of a C-type ring in a bore or on a shaft, or of an E-type
// ring, seen from the side.
#pragma once

#include "draw/block_plan.h"
#include "draw/draw_request.h"
#include "draw/page_controls.h"
#include "dxf/dxf_writer.h"
#include "tables/nominal_selection.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// The page's input controls and that of its reference panel, in the order a person meets them.
inline constexpr std::array<PageControlName, 6> ring_groove_controls = {{
    {"ComboBox251", "種類"},
    {"Edit251", "径"},
    {"ComboBox252", "呼び"},
    {"ComboBox253", "実線／破線"},
    {"CheckBox251", "端からｎずらす"},
    {"CheckBox252", "１欄優先"},
}};

/// The control a control name or a label stands for, or nothing.
std::optional<std::string_view> ring_groove_control(std::string_view name_or_label);

/// Sets one control as a person would and runs the handler it fires (ComboBox251Change,
/// Edit251Change, CheckBox252Click, ComboBox252Change). ComboBox252 takes one of the items the
/// list holds for the kind now. Returns the error text, leaving the page unchanged.
std::optional<std::string> set_ring_groove_control(RingGroovePage& page,
                                                   const NominalSelectRules& rules,
                                                   std::string_view name, std::string_view value);

/// The page checks before a request talks to the host; the first failure's message.
std::optional<PageMessage> check_ring_groove_page(const RingGroovePage& page);

/// The block name: kind, diameter and size, "ｎ" when offset, the thick layer and the line
/// style, joined by "_".
std::string ring_groove_block_name(const RingGroovePage& page, const struct_dxf_layer& layers);

/// The groove as one block, from the centre of the end face along +Y, inserted at the
/// direction's angle plus 180, unreduced. Expects the page checks to have passed; without a
/// size the block is empty.
BlockPlan draw_ring_groove(const RingGroovePage& page, std::string_view direction,
                           const struct_dxf_layer& layers);

/// The page's part of a draw request, from a copy of the page.
PageRequest ring_groove_page_request(const RingGroovePage& page);

} // namespace tessaly
