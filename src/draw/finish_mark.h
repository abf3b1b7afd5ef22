// The surface finish page without its window: its controls as values, the check and the mark.
#pragma once

#include "draw/block_plan.h"
#include "draw/draw_request.h"
#include "draw/page_controls.h"
#include "dxf/dxf_writer.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// The page's controls and its settings panel as plain values.
struct FinishMarkPage {
    bool wave = false;            ///< RadioButton1 ～ ticked; else RadioButton2 ▽
    std::string count = "1";      ///< ComboBox5 個数
    std::string size = "3";       ///< Edit102 サイズ
    std::string layer = "現在層"; ///< ComboBox105 画層
};

/// The items of ComboBox5.
inline constexpr std::array<std::string_view, 4> finish_mark_counts = {"1", "2", "3", "4"};

/// The page's controls, in the order a person meets them.
inline constexpr std::array<PageControlName, 5> finish_mark_controls = {{
    {"RadioButton1", "～"},
    {"RadioButton2", "▽"},
    {"ComboBox5", "個数"},
    {"Edit102", "サイズ"},
    {"ComboBox105", "画層"},
}};

/// The control a name or label stands for; nothing for a name the page lacks.
std::optional<std::string_view> finish_mark_control(std::string_view name_or_label);

/// Sets one control as a person would ("1" ticks a radio button; "0" leaves it as it is, as a
/// click cannot untick one). Returns the error text, leaving the page unchanged.
std::optional<std::string> set_finish_mark_control(FinishMarkPage& page, std::string_view name,
                                                   std::string_view value);

/// The page check: the size must be a number.
std::optional<PageMessage> check_finish_mark_page(const FinishMarkPage& page);

/// The mark as one block around the origin, on the thick pen, turned by the arrow and half a
/// turn (the block points up, the arrows name where it points to).
BlockPlan draw_finish_mark(const FinishMarkPage& page, std::string_view direction,
                           const struct_dxf_layer& layers);

/// The page's part of a request.
PageRequest finish_mark_request(const FinishMarkPage& page);

} // namespace tessaly
