// Setting a palette page's controls by control name or label, as the CLI and the tests do: the
// name lookup, the checks every value passes and the error texts, shared by the pages.
#pragma once

#include "tables/screw_hole_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaly {

/// A control of the page with the label a person sees beside it.
struct PageControlName {
    std::string_view control;
    std::string_view label;
};

/// What a page offers to be set by name: its caption for the messages, its controls with their
/// labels, and the labels' other spellings as people type them.
struct PageControls {
    std::string_view page;                            ///< "ねじ穴", "ボルト"
    std::span<const PageControlName> controls;        ///< in the order a person meets them
    std::span<const PageControlName> other_spellings; ///< label: another spelling of it
};

/// True when `text` holds a C0 control character or DEL.
bool has_control_character(std::string_view text);

/// The items joined for an error or help text: "実線, 破線".
template <typename Items> std::string join_items(const Items& items) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += ", ";
        text += item;
    }
    return text;
}

/// The control `name_or_label` stands for: a control name, a label or another spelling of one;
/// nothing for a name the page lacks.
std::optional<std::string_view> find_page_control(const PageControls& page,
                                                  std::string_view name_or_label);

/// A value on its way to one control, its name resolved and its text checked; the setters
/// take it as a person would give it and return the error text when the control refuses it.
struct ControlValue {
    std::string_view page;    ///< the page's caption
    std::string_view control; ///< the control name
    std::string caption;      ///< "ComboBox1 (呼び)", for the messages
    std::string_view value;

    /// The refusal of a value that is none of a list's `items`.
    std::string not_an_item(const std::string& items) const;
    /// A check box: "0" or "1".
    std::optional<std::string> check_box(bool& ticked) const;
    /// A list combo: exactly one of `items`.
    std::optional<std::string> one_of(std::span<const std::string_view> items,
                                      std::string& slot) const;
    /// The nominal combo: one of the rows' names; moves the item index too.
    std::optional<std::string> nominal(const ScrewHoleTable& nominals, int& index,
                                       std::string& name) const;
    /// An edit or a layer chooser: any text; a null `slot` is a control the page cannot set.
    std::optional<std::string> text(std::string* slot) const;
    /// A layer chooser: a name the host takes for a layer (or empty), never one it refuses.
    std::optional<std::string> layer(std::string* slot) const;
};

/// True when the host takes `name` (UTF-8) as a layer name: at most 255 bytes in CP932 and none
/// of the characters its names forbid. Control characters are refused before this.
bool is_valid_layer_name(std::string_view name);

/// Resolves `name` on `page` and checks `value` as every control takes it: no control
/// characters, nothing CP932 cannot hold. Returns the error text, or fills `out`.
std::optional<std::string> control_value(const PageControls& page, std::string_view name,
                                         std::string_view value, ControlValue& out);

} // namespace tessaly
