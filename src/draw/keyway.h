// The keyway page's controls set by name, its checks and request, and `draw_keyway`: a
// parallel-key keyway in section (shaft and hub, hub, shaft) or from above (both ends or one
// end rounded).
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
inline constexpr std::array<PageControlName, 7> keyway_controls = {{
    {"ComboBox201", "種類"},
    {"CheckBox201", "円弧"},
    {"Edit201", "径"},
    {"Edit202", "長さ"},
    {"ComboBox202", "呼びｂ×ｈ"},
    {"ComboBox204", "実線／破線"},
    {"ComboBox203", "形式"},
}};

/// The control a control name or a label stands for, or nothing.
std::optional<std::string_view> keyway_control(std::string_view name_or_label);

/// Sets one control as a person would, by control name or label, and runs the handler that
/// typing or choosing it fires (Edit201Change, ComboBox201Change, ComboBox202Change,
/// ComboBox203Change). A list takes one of its items (ComboBox203 also "" for none), a check
/// box "0" or "1", an edit any text CP932 can hold. Returns the error text, leaving the page
/// unchanged.
std::optional<std::string> set_keyway_control(KeywayPage& page, const NominalSelectRules& rules,
                                              std::string_view name, std::string_view value);

/// The page checks before a request talks to the host; the first failure's message.
std::optional<PageMessage> check_keyway_page(const KeywayPage& page);

/// The block name: view, diameter, "円弧" when enabled and ticked, key, length when enabled,
/// the thick layer and the line style, joined by "_".
std::string keyway_block_name(const KeywayPage& page, const struct_dxf_layer& layers);

/// The keyway as one block, pointing up from the shaft centre (sections) or from the keyway's
/// end (top views), inserted at the direction's angle plus 180, unreduced. Expects the page
/// checks to have passed; without a key the block is empty.
BlockPlan draw_keyway(const KeywayPage& page, std::string_view direction,
                      const struct_dxf_layer& layers);

/// The page's part of a draw request, from a copy of the page.
PageRequest keyway_page_request(const KeywayPage& page);

} // namespace tessaly
