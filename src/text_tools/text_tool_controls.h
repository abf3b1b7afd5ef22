// The text acquisition window's controls by name or label, as the command line sets them:
// each value applies as choosing or typing it in the window would, handlers included.
#pragma once

#include "text_tools/text_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// The window's options and its memo's text, as the command line builds them up.
struct TextToolForm {
    TextToolOptions options;
    std::string memo; ///< Memo1 before the run
};

/// ComboBox2Change: 寸法 is unchecked when the sort is "選択順".
void apply_sort_choice(TextToolOptions& options);

/// Sets one control (CheckBox1 to CheckBox8, Edit1 to Edit9, ComboBox1, ComboBox2, Memo1, or
/// its label). The error text for an unknown control, a value the control does not take, or a
/// control the window shows disabled at that moment.
std::optional<std::string> set_text_tool_control(TextToolForm& form, std::string_view name,
                                                 std::string_view value);

/// The controls with their labels, for the help text.
std::string text_tool_control_list();

} // namespace tessaly
