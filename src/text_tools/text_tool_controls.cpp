// TForm6's controls by name.
#include "text_tools/text_tool_controls.h"

#include "draw/page_controls.h"

#include <array>

namespace tessaly {
namespace {

// Each entry pairs a control name with its label. set_text_tool_control resolves names through
// kPage, and the help text lists the entries in this order. Memo1 is handled before that lookup.
constexpr PageControlName kControls[] = {
    {"CheckBox1", "テキスト"}, {"CheckBox2", "引出線etc"}, {"CheckBox3", "寸法"},
    {"CheckBox4", "完全一致"}, {"Edit1", "検索"},          {"ComboBox2", "ソート"},
    {"Edit2", "横ずれ"},       {"Edit3", "縦ずれ"},        {"ComboBox1", "区切り"},
    {"CheckBox6", "置換1"},    {"Edit4", "置換1元"},       {"Edit5", "置換1先"},
    {"CheckBox7", "置換2"},    {"Edit6", "置換2元"},       {"Edit7", "置換2先"},
    {"CheckBox8", "置換3"},    {"Edit8", "置換3元"},       {"Edit9", "置換3先"},
    {"CheckBox5", "追加"},     {"Memo1", "メモ"},
};
// The only values ComboBox2 accepts, checked by one_of at the ComboBox2 branch.
constexpr std::string_view kSorts[] = {"なし", "コード順", "選択順", "表形式"};
constexpr std::string_view kSeparators[] = {"Tab", "Comma"};

const PageControls kPage{"文字取得", kControls, {}};

// The refusal for a control the window shows disabled, in Japanese and English, both built from
// the control's caption.
std::string disabled(const ControlValue& value) {
    return value.caption + " は今は無効です / " + value.caption + " is disabled now";
}

} // namespace

// Runs only after ComboBox2 accepts a value. Choosing "選択順" clears 寸法, and from then on CheckBox3
// is refused.
void apply_sort_choice(TextToolOptions& options) {
    if (options.sort == "選択順") options.dimension = false;
}

std::optional<std::string> set_text_tool_control(TextToolForm& form, std::string_view name,
                                                 std::string_view value) {
    TextToolOptions& o = form.options;
    // The memo takes several lines, which no other control does.
    if (name == "Memo1" || name == "メモ") {
        form.memo = std::string(value);
        return std::nullopt;
    }
    ControlValue v;
    if (auto error = control_value(kPage, name, value, v)) return error;
    // The current sort decides what Edit2, Edit3 and ComboBox1 accept, so the order of settings
    // matters: ComboBox2=表形式 has to come before Edit2=0.5, otherwise Edit2 gets the disabled
    // message.
    const bool table = o.sort == "表形式";
    const std::string_view c = v.control;
    if (c == "CheckBox1") return v.check_box(o.text);
    if (c == "CheckBox2") return v.check_box(o.leader);
    // A refused check leaves o.dimension unchanged.
    if (c == "CheckBox3") return o.sort == "選択順" ? disabled(v) : v.check_box(o.dimension);
    if (c == "CheckBox4") return v.check_box(o.exact);
    if (c == "CheckBox5") return v.check_box(o.append);
    if (c == "Edit1") return v.text(&o.search);
    if (c == "ComboBox2") {
        auto error = v.one_of(kSorts, o.sort);
        if (!error) apply_sort_choice(o);
        return error;
    }
    if (c == "Edit2") return table ? v.text(&o.tolerance_x) : disabled(v);
    if (c == "Edit3") return table ? v.text(&o.tolerance_y) : disabled(v);
    if (c == "ComboBox1") return table ? v.one_of(kSeparators, o.separator) : disabled(v);
    // Row i is set by CheckBox(6+i), Edit(4+2i) and Edit(5+2i). For example, Edit6 and Edit7 set
    // the source and target of rows[1].
    constexpr std::array<std::string_view, 3> checks = {"CheckBox6", "CheckBox7", "CheckBox8"};
    constexpr std::array<std::string_view, 3> sources = {"Edit4", "Edit6", "Edit8"};
    constexpr std::array<std::string_view, 3> targets = {"Edit5", "Edit7", "Edit9"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (c == checks[i]) return v.check_box(o.rows[i].on);
        if (c == sources[i]) return v.text(&o.rows[i].source);
        if (c == targets[i]) return v.text(&o.rows[i].target);
    }
    return v.text(nullptr);
}

// One line per table entry with four spaces of indent, for example "    CheckBox1 (テキスト)".
std::string text_tool_control_list() {
    std::string text;
    for (const PageControlName& entry : kControls)
        text += "    " + std::string(entry.control) + " (" + std::string(entry.label) + ")\n";
    return text;
}

} // namespace tessaly
