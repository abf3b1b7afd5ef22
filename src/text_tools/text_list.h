// The text acquisition window's options and the text list rules: the listing parser, the
// finishing of a list (codes, replacements, paragraph split, search, order) and the history
// tests of the host dialogue. No toolkit: the window copies its controls into the options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// One replacement row of 置換: on/off, source and target fields as typed.
struct ReplacementRow {
    bool on = false;
    std::string source;
    std::string target;
};

/// The controls of the text acquisition window, as their texts and checks.
struct TextToolOptions {
    bool text = true;          ///< CheckBox1 テキスト
    bool leader = true;        ///< CheckBox2 引出線etc
    bool dimension = false;    ///< CheckBox3 寸法
    bool exact = false;        ///< CheckBox4 完全一致
    bool append = false;       ///< CheckBox5 追加
    std::string search;        ///< Edit1
    std::string sort = "なし"; ///< ComboBox2: "なし", "コード順", "選択順", "表形式"
    std::string tolerance_x = "1.0"; ///< Edit2 横ずれ
    std::string tolerance_y = "1.0"; ///< Edit3 縦ずれ
    std::string separator = "Tab";   ///< ComboBox1: "Tab" or "Comma"
    /// CheckBox6/Edit4/Edit5, CheckBox7/Edit6/Edit7, CheckBox8/Edit8/Edit9.
    std::array<ReplacementRow, 3> rows{
        {{false, "", ""}, {false, "改行", ","}, {false, ",", "Tab"}}};
};

/// The host's paragraph break inside multiline text.
inline constexpr std::string_view paragraph_break = "\\P";

/// "改行" gives the paragraph break "\P", "Tab" a tab character, any other field itself.
std::string replacement_token(std::string_view field);

/// Replaces `source` in `text` as the host's texts are treated: repeatedly put the target
/// before the first occurrence and remove the first occurrence, until none is left ("abb"
/// with ab→a gives "a"). A target that contains the source is one replace-all from the left;
/// a repetition that would never end falls back to one replace-all of the original text.
/// An empty source changes nothing.
std::string replace_until_gone(std::string text, std::string_view source, std::string_view target);

/// The common end of both routes, without the output: alignment code, the fixed code
/// conversions, the checked replacement rows, the paragraph split (with `separator` as the
/// prefix mark, "" for none), the search and the code order.
std::vector<std::string> finish_text_list(std::vector<std::string> lines,
                                          std::string_view separator,
                                          const TextToolOptions& options);

/// The memo after an output: its text followed by every line and CR LF.
std::string memo_with(std::string memo, const std::vector<std::string>& lines);

/// The texts of a listing copied from the host's history, in picking order: the content of
/// the "文字 " lines (when テキスト is on) and of the "内容:" lines (when 引出線etc is on)
/// after the last line that begins with the idle prompt and "list". Nothing when there is no
/// such line (the listing scrolled out of the history).
std::optional<std::vector<std::string>> parse_list_output(const std::vector<std::string>& lines,
                                                          std::string_view idle_prompt,
                                                          const TextToolOptions& options);

/// The block name of a listing: the text between the first two double quotes of the last
/// quoted line after the last "list" echo (everything after the quote when it has only one).
/// Empty when there is no echo or no quoted line.
std::string block_name_from_listing(const std::vector<std::string>& lines,
                                    std::string_view idle_prompt);

/// True when the history's last selection found something: walking back from the last line,
/// the first line ending in a number (read whole) comes before the "select" echo and is not 0.
bool selection_was_made(const std::vector<std::string>& history);

/// True when a cancel line ("ｷｬﾝｾﾙ" or "キャンセル") comes after the last line that begins with
/// the idle prompt.
bool history_shows_cancel(const std::vector<std::string>& history, std::string_view idle_prompt);

/// Trims spaces and control characters at both ends.
std::string_view trim_blank(std::string_view text);

} // namespace tessaly
