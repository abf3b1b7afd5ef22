// Setting a palette page's controls by control name or label.
#include "draw/page_controls.h"

#include "platform/cp932.h"

namespace tessaly {
namespace {

// Resolves a control name or label against a page's tables and checks the value text, then hands
// out a ControlValue whose setters store it into a page slot or return an error in both Japanese
// and English. control_value runs first: it finds the control, refuses control characters and text
// CP932 cannot hold, and builds the caption. The page files then call check_box, one_of, nominal,
// text or layer on the result. Each error names the control by its caption and quotes the value.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// This gives, for example, "ComboBox5 (個数)". A control missing from controls is shown by its bare
// name.
std::string control_caption(const PageControls& page, std::string_view control) {
    for (const PageControlName& entry : page.controls)
        if (entry.control == control)
            return std::string(entry.control) + " (" + std::string(entry.label) + ")";
    return std::string(control);
}

} // namespace

// The unsigned cast keeps UTF-8 lead and trail bytes (0x80 and up) from counting. Tab and newline
// are refused.
bool has_control_character(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

std::optional<std::string_view> find_page_control(const PageControls& page,
                                                  std::string_view name_or_label) {
    // Control names and labels are tried first, and other spellings match by label only. The first
    // match wins.
    for (const PageControlName& entry : page.controls)
        if (name_or_label == entry.control || name_or_label == entry.label) return entry.control;
    for (const PageControlName& entry : page.other_spellings)
        if (name_or_label == entry.label) return entry.control;
    return std::nullopt;
}

std::string ControlValue::not_an_item(const std::string& items) const {
    return caption + " に " + quoted(value) + " はありません / not an item of " + caption + ": " +
           quoted(value) + "; 項目 / items: " + items;
}

std::optional<std::string> ControlValue::check_box(bool& ticked) const {
    if (value != "0" && value != "1")
        return caption + " は 0 か 1 です / " + caption + " takes 0 or 1: " + quoted(value);
    ticked = value == "1";
    return std::nullopt;
}

std::optional<std::string> ControlValue::one_of(std::span<const std::string_view> items,
                                                std::string& slot) const {
    // The match is exact, byte for byte, with no trimming or case folding.
    for (const std::string_view item : items) {
        if (item == value) {
            slot = std::string(item);
            return std::nullopt;
        }
    }
    return not_an_item(join_items(items));
}

std::optional<std::string> ControlValue::nominal(const ScrewHoleTable& nominals, int& index,
                                                 std::string& name) const {
    // The first row whose name matches sets both the index and the name. When no row matches,
    // neither is touched.
    for (std::size_t i = 0; i < nominals.size(); ++i) {
        if (nominals[i].name == value) {
            index = static_cast<int>(i);
            name = nominals[i].name;
            return std::nullopt;
        }
    }
    std::string names;
    for (const ScrewHoleRow& row : nominals) {
        if (!names.empty()) names += ", ";
        names += row.name;
    }
    return not_an_item(names);
}

std::optional<std::string> ControlValue::text(std::string* slot) const {
    // A null slot refuses the value and names the page's caption.
    if (slot == nullptr)
        return std::string(page) + "のページの " + caption + " は設定できません / cannot set " +
               caption;
    *slot = value;
    return std::nullopt;
}

bool is_valid_layer_name(std::string_view name) {
    constexpr std::size_t kMaxNameBytes = 255;
    // The 255-byte limit is measured with cp932::byte_length, not name.size().
    return !name.empty() && !has_control_character(name) &&
           name.find_first_of("<>/\\\":;?*|=`") == std::string_view::npos &&
           cp932::byte_length(name) <= kMaxNameBytes;
}

std::optional<std::string> ControlValue::layer(std::string* slot) const {
    // A name the host refuses would stop the insertion halfway, and would spoil the block file.
    if (!value.empty() && !is_valid_layer_name(value))
        return caption + " に画層名として使えない文字があるか長すぎます / " + caption +
               " is not a usable layer name: " + quoted(value);
    return text(slot);
}

std::optional<std::string> control_value(const PageControls& page, std::string_view name,
                                         std::string_view value, ControlValue& out) {
    const std::optional<std::string_view> control = find_page_control(page, name);
    if (!control) {
        // The help text lists each control with its label. Other spellings are left out of the
        // list.
        std::string names;
        for (const PageControlName& entry : page.controls) {
            if (!names.empty()) names += ", ";
            names += std::string(entry.control) + " " + std::string(entry.label);
        }
        return std::string(page.page) + "のページにない名前です / not a control of the " +
               std::string(page.page) + " page: " + quoted(name) + "; 使える名前 / names: " + names;
    }
    const std::string caption = control_caption(page, *control);
    // Control characters are tested before the CP932 conversion, so text with both faults gets
    // this message.
    if (has_control_character(value))
        return caption + " の値に制御文字は使えません / control characters are not allowed in " +
               caption;
    if (!cp932::from_utf8(value))
        return caption + " の値に CP932 で書けない文字があります / " + caption +
               " holds a character CP932 lacks: " + quoted(value);
    // page, control and value are views, so the caller's value text must outlive out. caption is
    // an owned copy.
    out = ControlValue{page.page, *control, caption, value};
    return std::nullopt;
}

} // namespace tessaly
