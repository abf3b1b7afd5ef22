// The keyway and retaining-ring pages without their windows: choosing a key or ring size from a
// typed diameter by the selection rules, the applicable-diameter labels and the reference memos
// with their tolerances, and the rules dialog's choices.
#pragma once

#include "settings/palette_settings.h"
#include "tables/key_ring_tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The items of ComboBox201 (種類), in list order.
inline constexpr std::array<std::string_view, 5> keyway_views = {
    "断面", "断面（穴）", "断面（軸）", "上面（両丸形）", "上面（片丸形）"};
/// The items of ComboBox251 (種類), in list order.
inline constexpr std::array<std::string_view, 3> ring_kinds = {"Ｃ型（穴）", "Ｃ型（軸）", "Ｅ型"};
/// The items of ComboBox204 and ComboBox253.
inline constexpr std::array<std::string_view, 2> groove_line_styles = {"実線", "破線"};

/// The keyway page and its reference panel as plain values: what each control shows. The
/// handlers below keep the enabled flags, the label and the memo in step.
struct KeywayPage {
    std::string view = "断面";       ///< ComboBox201 種類
    bool arc = false;                ///< CheckBox201 円弧
    bool arc_enabled = true;         ///< CheckBox201
    std::string diameter = "8";      ///< Edit201 径
    std::string length = "10";       ///< Edit202 長さ
    bool length_enabled = false;     ///< Label205 and Edit202
    int key_index = -1;              ///< ComboBox202 呼びｂ×ｈ item index (the key_table row)
    std::string line_style = "実線"; ///< ComboBox204
    int fit_index = -1;              ///< ComboBox203 形式 item index; -1: none chosen
    std::string applicable = "適応径"; ///< Label204
    std::vector<std::string> memo;     ///< Memo201 許容差, one entry per line
};

/// The retaining-ring page and its reference panel as plain values.
struct RingGroovePage {
    std::string kind = "Ｃ型（穴）";   ///< ComboBox251 種類
    std::string diameter = "10";       ///< Edit251 径
    std::vector<std::string> items;    ///< ComboBox252 呼び, refilled per kind
    int nominal_index = -1;            ///< ComboBox252 item index; -1: none
    std::string line_style = "実線";   ///< ComboBox253
    bool offset = true;                ///< CheckBox251 端からｎずらす
    bool first_column = true;          ///< CheckBox252 １欄優先
    bool first_column_enabled = true;  ///< CheckBox252
    std::string applicable = "適用径"; ///< Label254
    std::vector<std::string> memo;     ///< Memo251 許容差
    /// Set just before the page writes the diameter field itself; the change that write
    /// causes consumes it instead of selecting anew.
    bool skip_next_diameter_change = false;
};

/// A deviation as the memos show it: "+0.0125", " 0" (a space and 0), "-0.006".
std::string signed_text(double x);

/// Adds two lines to `memo`: label, value and signed upper deviation; then spaces as wide (in
/// CP932 bytes) as label and value, and the signed lower deviation, under the upper one.
void memo_add_deviation(std::vector<std::string>& memo, std::string_view label, double value,
                        double upper, double lower);

/// The key row of the page's selection, or nothing.
const KeyRow* selected_key(const KeywayPage& page);
/// The text of ComboBox202: the selected key's list text, or "".
std::string selected_key_text(const KeywayPage& page);
/// The text of ComboBox203: the selected fit class, or "".
std::string selected_fit_text(const KeywayPage& page);
/// The fit class item of `text`, or -1 when no item is equal (the settings file's 形式).
int fit_index_of(std::string_view text);

/// The first key row whose applicable diameters hold `d` under `rule` ("＜径≦": lower < d <=
/// upper, "≦径＜": lower <= d < upper); -1 when none does or the rule is neither.
int select_key(double d, std::string_view rule);

/// Edit201Change: clears the key, selects one by the rule when the diameter is a number, then
/// refreshes (ComboBox203Change).
void Edit201Change(KeywayPage& page, const NominalSelectRules& rules);
/// ComboBox201Change: the length for the top views, 円弧 for the sections; then the refresh.
void ComboBox201Change(KeywayPage& page);
/// ComboBox202Change: the refresh.
void ComboBox202Change(KeywayPage& page);
/// ComboBox203Change: Label204 and Memo201 for the key, the fit class and the view.
void ComboBox203Change(KeywayPage& page);

/// The selected ring row's table for the page's kind: its list text, nominal, d2, m, n and
/// deviations, whichever the kind.
struct RingRowView {
    double d2 = 0, d2_upper = 0, d2_lower = 0;
    double m = 0, m_deviation = 0, n = 0, t = 0, t_deviation = 0;
    std::string applicable; ///< Label254's caption for the row
};
/// The selected ring row seen through its kind, or nothing (no selection, unknown kind).
std::optional<RingRowView> selected_ring(const RingGroovePage& page);
/// The text of ComboBox252: the selected item, or "".
std::string selected_ring_text(const RingGroovePage& page);

/// fill_c_ring_list: the table's list texts into the items, and with d other than 0 the size
/// that `rule` picks among the eligible rows ("径＝呼び", "径≧呼び", "径≦呼び"); with
/// １欄優先 ticked only 欄 1 sizes are eligible.
void fill_c_ring_list(RingGroovePage& page, std::span<const CRingRow> table, double d,
                      std::string_view rule);
/// ComboBox251Change: refills the list for the kind and selects by the rule, then the refresh.
void ComboBox251Change(RingGroovePage& page, const NominalSelectRules& rules);
/// Edit251Change: consumes the one-shot skip flag, or runs ComboBox251Change.
void Edit251Change(RingGroovePage& page, const NominalSelectRules& rules);
/// Edit251 typed: sets the text, then Edit251Change as its change event.
void type_ring_diameter(RingGroovePage& page, const NominalSelectRules& rules,
                        std::string_view text);
/// CheckBox252Click: ComboBox251Change.
void CheckBox252Click(RingGroovePage& page, const NominalSelectRules& rules);
/// ComboBox252Change: Label254 and Memo251 for the size; for a C-type size chosen while the
/// diameter is no number, the size is written into the diameter without a new selection.
void ComboBox252Change(RingGroovePage& page, const NominalSelectRules& rules);

/// The start of both pages, after the settings are read: Edit201Change and ComboBox201Change on
/// the keyway page, ComboBox251Change on the ring page.
void start_keyway_page(KeywayPage& page, const NominalSelectRules& rules);
/// The ring page's start: ComboBox251Change.
void start_ring_groove_page(RingGroovePage& page, const NominalSelectRules& rules);

/// The groups of TForm3 (呼び自動選択), as their captions read.
enum class RuleGroup { key, c_hole, c_shaft, e_ring };

/// The captions of a group's radio buttons, top to bottom, with their hints.
struct RuleChoice {
    std::string_view caption;
    std::string_view hint;
};
/// The radio buttons of a group, top to bottom.
std::span<const RuleChoice> rule_choices(RuleGroup group);
/// The caption of a group: "キー", "Ｃ型（穴）", "Ｃ型（軸）", "Ｅ型".
std::string_view rule_group_caption(RuleGroup group);
/// The radio button ticked when the dialog opens: the one named like the current rule, and the
/// group's default for a rule text that is none of them.
std::string_view ticked_rule(RuleGroup group, const NominalSelectRules& rules);
/// The group in front when the dialog opens from Button201 (the key group) or Button251 (the
/// group named like the ring kind; the C-type bore group for an unknown kind).
RuleGroup front_rule_group(bool from_ring_page, std::string_view ring_kind);
/// The rule a group's ticked caption stands for; an empty caption leaves the rule unchanged.
void set_rule(NominalSelectRules& rules, RuleGroup group, std::string_view ticked_caption);

} // namespace tessaly
