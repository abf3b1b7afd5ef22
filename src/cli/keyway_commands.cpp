// The keyway and retaining-ring pages on the command line, and the reference command.
#include "cli/keyway_commands.h"

#include "cli/cli_pages.h"
#include "draw/keyway.h"
#include "draw/page_controls.h"
#include "draw/ring_groove.h"
#include "settings/ini_file.h"
#include "settings/palette_settings.h"
#include "tables/screw_hole_table.h"

#include <filesystem>

namespace tessaly {
namespace {

// The same usage line heads both the error text and the help text.
constexpr std::string_view reference_usage_text =
    "使い方 / Usage: tessaly-cli reference キー溝|止め輪溝 NAME=VALUE... [--settings FILE]\n";

// Sets the values in order; a control given twice (by name or label) is a mistake.
template <typename Page, typename Find, typename Set>
std::optional<std::string> apply_values(Page& page, const std::vector<PageValue>& values, Find find,
                                        Set set) {
    // seen holds the controls met so far, as find resolves each name or label. A repeat is caught
    // before that value is set, and the loop stops at the first error with the earlier values
    // already applied to the page.
    std::vector<std::string_view> seen;
    for (const auto& [name, value] : values) {
        if (auto error = repeated_control(seen, find(name))) return error;
        if (auto error = set(page, name, value)) return error;
    }
    return std::nullopt;
}

// Every mistake of the reference command exits with code 2, prints the usage line, and leaves
// standard output empty.
CliOutcome bad_reference_arguments(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 2;
    outcome.err = "tessaly-cli: " + message + "\n" + std::string(reference_usage_text) +
                  "詳しくは / see: tessaly-cli reference --help\n";
    return outcome;
}

// The value in parentheses is the box's default, as the help lines show it.
std::string check_box_help(bool ticked) {
    return ticked ? "0, 1 (1)" : "0, 1 (0)";
}

// The label comes first, then each memo line, each ending in LF. An empty memo prints only the
// label.
std::string lines_of(const std::string& label, const std::vector<std::string>& memo) {
    std::string text = label + "\n";
    for (const std::string& line : memo)
        text += line + "\n";
    return text;
}

} // namespace

// Only a missing or unreadable file is an error; any other load status goes on to reading. The
// full palette settings are read, but only the selection rules and the keyway fit are kept.
std::optional<std::string> read_selection_settings(const std::string& path,
                                                   SelectionSettings& settings) {
    // The arguments are UTF-8 on every system; a narrow path would be read in the ANSI code
    // page on Windows.
    const ProfileLoad load =
        ProfileDocument::load(std::filesystem::path(std::u8string(path.begin(), path.end())));
    if (load.status == ProfileStatus::missing)
        return "設定ファイルがありません / no settings file: " + path;
    if (load.status == ProfileStatus::unreadable)
        return "設定ファイルを読めません / cannot read the settings file: " + path + ": " +
               load.error;
    const PaletteSettings read =
        load_palette_settings(load.document, WorkArea{}, 0, 0, builtin_screw_hole_table());
    settings.rules = read.nominal_rules;
    settings.fit = read.keyway_fit;
    return std::nullopt;
}

// The page is reset first, so a page passed in carries nothing over from before. Each setter also
// gets the rules, so values fire the same handlers the palette does.
std::optional<std::string> keyway_page_of(const SelectionSettings& settings,
                                          const std::vector<PageValue>& values, KeywayPage& page) {
    page = KeywayPage{};
    // The fit class is read with the settings, before the start handlers run.
    page.fit_index = fit_index_of(settings.fit);
    start_keyway_page(page, settings.rules);
    return apply_values(page, values, keyway_control,
                        [&](KeywayPage& p, std::string_view name, std::string_view value) {
                            return set_keyway_control(p, settings.rules, name, value);
                        });
}

// The same order as keyway_page_of, except that this page has no fit class to set before start.
std::optional<std::string> ring_groove_page_of(const SelectionSettings& settings,
                                               const std::vector<PageValue>& values,
                                               RingGroovePage& page) {
    page = RingGroovePage{};
    start_ring_groove_page(page, settings.rules);
    return apply_values(page, values, ring_groove_control,
                        [&](RingGroovePage& p, std::string_view name, std::string_view value) {
                            return set_ring_groove_control(p, settings.rules, name, value);
                        });
}

// Defaults are read from a page built fresh, so the help follows KeywayPage's initial values. The
// last return answers every name not matched above, the line-style control among them.
std::string keyway_control_help(std::string_view control) {
    const KeywayPage page;
    if (control == "ComboBox201") return join_items(keyway_views) + " (" + page.view + ")";
    if (control == "CheckBox201") return check_box_help(page.arc);
    if (control == "Edit201") return "数値 / number (" + page.diameter + ")";
    if (control == "Edit202") return "数値 / number (" + page.length + ")";
    if (control == "ComboBox202")
        return join_items(key_list_texts()) + " (径から選ぶ / chosen from 径)";
    if (control == "ComboBox203")
        return join_items(key_fit_classes) + ", \"\" (設定ファイル / the settings file)";
    return join_items(groove_line_styles) + " (" + page.line_style + ")";
}

// As with the keyway help, the last return serves every name not matched above.
std::string ring_groove_control_help(std::string_view control) {
    const RingGroovePage page;
    if (control == "ComboBox251") return join_items(ring_kinds) + " (" + page.kind + ")";
    if (control == "Edit251") return "数値 / number (" + page.diameter + ")";
    if (control == "ComboBox252")
        return "種類の呼び / a size of the kind, e.g. 10, 13(2欄), 0.8 (径から選ぶ / chosen from "
               "径)";
    if (control == "CheckBox251") return check_box_help(page.offset);
    if (control == "CheckBox252") return check_box_help(page.first_column);
    return join_items(groove_line_styles) + " (" + page.line_style + ")";
}

// Builds the help text: the intro, then one line for each control of the two pages, then the
// option, an example and the exit codes.
std::string reference_usage() {
    std::string text(reference_usage_text);
    text += "\n"
            "キー溝・止め輪溝のページの適応径（適用径）と許容差の欄を出力します。\n"
            "Prints the キー溝 or 止め輪溝 page's applicable-diameter label (Label204 or\n"
            "Label254) on the first line, then the tolerance memo (Memo201 or Memo251) as the\n"
            "palette shows it.\n"
            "\n"
            "NAME はコントロール名かラベル、VALUE はコントロールに見える値。値は順に、パレットで\n"
            "入力・選択したときと同じく処理されます /\n"
            "NAME is a control name or its label, VALUE what the control shows; values apply in\n"
            "order, as typing or choosing them in the palette would:\n";
    // Each control column is padded or cut to 15 bytes. For example, "  ComboBox201" is 13 bytes
    // and gets two spaces before its label.
    const auto list = [&text](std::string_view page, const auto& controls, auto help) {
        text += "\n" + std::string(page) + ":\n";
        for (const PageControlName& entry : controls) {
            std::string line = "  " + std::string(entry.control);
            line.resize(15, ' ');
            text += line + std::string(entry.label) + ": " + help(entry.control) + "\n";
        }
    };
    list("キー溝", keyway_controls, keyway_control_help);
    list("止め輪溝", ring_groove_controls, ring_groove_control_help);
    text += "\n"
            "  --settings FILE  呼び自動選択と形式を設定ファイルから読みます /\n"
            "                   reads the selection rules and the fit class from FILE\n"
            "\n"
            "例 / example: tessaly-cli reference キー溝 径=25 形式=普通形\n"
            "\n"
            "終了コード / exit codes: 0 成功 / done, 2 引数の誤り / bad arguments\n";
    return text;
}

// --help anywhere wins over every other check.
CliOutcome run_reference_command(const std::vector<std::string_view>& args) {
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            CliOutcome outcome;
            outcome.out = reference_usage();
            return outcome;
        }
    }
    if (args.empty()) return bad_reference_arguments("ページ名がありません / no page given");
    const std::string_view page_name = args[0];
    if (page_name != "キー溝" && page_name != "止め輪溝")
        return bad_reference_arguments("不明なページです / unknown page: \"" +
                                       std::string(page_name) +
                                       "\"; ページ / pages: キー溝, 止め輪溝");

    std::optional<std::string> settings_path;
    std::vector<PageValue> values;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Both "--settings FILE" and "--settings=FILE" are accepted, and a second --settings is
        // refused. The offset 11 is the length of "--settings=".
        if (arg == "--settings" || arg.starts_with("--settings=")) {
            if (settings_path)
                return bad_reference_arguments(
                    "--settings が二度指定されています / is given twice");
            if (arg.starts_with("--settings=")) {
                settings_path = std::string(arg.substr(11));
            } else if (i + 1 < args.size()) {
                settings_path = std::string(args[++i]);
            } else {
                return bad_reference_arguments("--settings に値がありません / needs a value");
            }
            if (settings_path->empty())
                return bad_reference_arguments(
                    "--settings のファイル名が空です / --settings needs a file name");
        } else if (arg.starts_with("-")) {
            return bad_reference_arguments("不明なオプションです / unknown option: " +
                                           std::string(arg));
        } else if (const std::size_t equals = arg.find('=');
                   equals != std::string_view::npos && equals > 0) {
            // The name and value are views into the argument words, so they live only as long as
            // args.
            values.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
        } else {
            return bad_reference_arguments(
                "NAME=VALUE の形で指定して下さい / expected NAME=VALUE: \"" + std::string(arg) +
                "\"");
        }
    }

    // The settings file is read only after every word has been checked, so a bad word is reported
    // before a file problem. Without a file, the default SelectionSettings is used.
    SelectionSettings settings;
    if (settings_path)
        if (auto error = read_selection_settings(*settings_path, settings))
            return bad_reference_arguments(*error);

    // On success the label and memo go to standard output with exit code 0.
    CliOutcome outcome;
    if (page_name == "キー溝") {
        KeywayPage page;
        if (auto error = keyway_page_of(settings, values, page))
            return bad_reference_arguments(*error);
        outcome.out = lines_of(page.applicable, page.memo);
    } else {
        RingGroovePage page;
        if (auto error = ring_groove_page_of(settings, values, page))
            return bad_reference_arguments(*error);
        outcome.out = lines_of(page.applicable, page.memo);
    }
    return outcome;
}

} // namespace tessaly
