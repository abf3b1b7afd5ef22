// The text tools on files: the DXF route on an export or any DXF file, the listing route on a
// copied history, and the block leader's name.
#include "cli/texts_command.h"

#include "base/number.h"
#include "host/host_text.h"
#include "host/version_profile.h"
#include "platform/cp932.h"
#include "settings/ini_file.h"
#include "text_tools/dxf_texts.h"
#include "text_tools/text_tool_controls.h"
#include "text_tools/text_tool_settings.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace tessaly {
namespace {

// Shared by the help text and by bad_arguments, so both show the same three forms.
constexpr std::string_view kUsageLine =
    "使い方 / Usage: tessaly-cli texts dxf FILE [--settings FILE] [NAME=VALUE...]\n"
    "                tessaly-cli texts listing FILE [--version V] [--settings FILE] "
    "[NAME=VALUE...]\n"
    "                tessaly-cli block-name FILE [--version V]\n";

// Exit 2 is for argument mistakes: the message, the usage and a pointer to --help.
CliOutcome bad_arguments(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 2;
    outcome.err = "tessaly-cli: " + message + "\n" + std::string(kUsageLine) +
                  "詳しくは / see: tessaly-cli texts --help\n";
    return outcome;
}

// Exit 1 is for a run that is refused after its arguments were accepted, the way the window
// refuses. The message is printed as given, with no prefix and no usage.
CliOutcome refused(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 1;
    outcome.err = message + "\n";
    return outcome;
}

// The argument's bytes are taken as UTF-8 when the path is made, the same as the output file's
// path.
std::filesystem::path to_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Gives nullopt when the file cannot be opened or the read leaves the stream bad. An empty file
// gives an empty string, not nullopt.
std::optional<std::string> read_bytes(std::string_view path) {
    std::ifstream in(to_path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

std::string cannot_open(std::string_view path) {
    return "ファイル \"" + std::string(path) + "\" を開けません。";
}

// The version defaults to "LT 2000"; run_texts_command relies on that default to tell whether
// --version was given for dxf. The controls keep their command-line order.
struct Arguments {
    std::string_view file;
    std::string version = "LT 2000";
    std::optional<std::string_view> settings;
    std::vector<std::pair<std::string_view, std::string_view>> controls;
};

// FILE, the options and the NAME=VALUE words in their order; the error text or nothing.
std::optional<std::string> parse(const std::vector<std::string_view>& args, std::size_t from,
                                 bool takes_controls, Arguments& out) {
    // Only the first word that does not start with "--" becomes FILE; a second such word is an
    // unknown argument. A word such as "-x" is still taken as FILE when no file has been seen yet.
    bool have_file = false;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // --version and --settings each consume the next word as their value, whatever it looks
        // like. When an option is given twice, the later value replaces the earlier one.
        if (arg == "--version" || arg == "--settings") {
            if (i + 1 >= args.size())
                return std::string(arg) + " の値がありません / " + std::string(arg) +
                       " needs a value";
            const std::string_view value = args[++i];
            if (arg == "--version") {
                // The version is looked up as soon as it is parsed, so only a known profile's name
                // is ever stored in out.version.
                if (!find_version_profile(value))
                    return "不明な版です / unknown version: " + std::string(value);
                out.version = std::string(value);
            } else {
                if (!takes_controls)
                    return "--settings はここでは使えません / --settings is not taken here";
                out.settings = value;
            }
        } else if (takes_controls && arg.find('=') != std::string_view::npos) {
            const std::size_t eq = arg.find('=');
            out.controls.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
        } else if (!have_file && !arg.starts_with("--")) {
            out.file = arg;
            have_file = true;
        } else {
            return "不明な引数です / unknown argument: " + std::string(arg);
        }
    }
    if (!have_file) return "FILE がありません / FILE is missing";
    return std::nullopt;
}

} // namespace

std::string texts_usage() {
    return std::string(kUsageLine) +
           "\n"
           "  texts dxf FILE      DXF ファイル (書き出し、または他のプログラムのファイル) "
           "の文字を取得します\n"
           "                      / collects the texts of a DXF file (an export or any other)\n"
           "  texts listing FILE  ホストがコピーしたコマンド履歴 (CP932) "
           "の一覧から文字を取得します\n"
           "                      / collects the texts of a listing in a copied history (CP932)\n"
           "  block-name FILE     履歴の一覧からブロック名を取り出します / prints the listed "
           "block's name\n"
           "\n"
           "  --version V         LT 2000 (既定 / default), LT 2006, LT 2014, 2002, 2006\n"
           "  --settings FILE     置換の行を設定ファイルから読みます / reads the replacement rows\n"
           "\n"
           "文字取得ウィンドウのコントロール / the window's controls (NAME=VALUE, in order):\n" +
           text_tool_control_list() +
           "  チェックボックスは 0/1 / check boxes 0 or 1; ComboBox2: なし, コード順, 選択順, "
           "表形式;\n"
           "  ComboBox1: Tab, Comma; Memo1: 実行前のメモ (CheckBox5=1 のとき追加) / the memo "
           "before\n"
           "  (appended to with CheckBox5=1)\n";
}

CliOutcome run_texts_command(const std::vector<std::string_view>& args) {
    // Here help is recognised only as the first word, unlike in the tables command.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return {0, texts_usage(), ""};
    if (args.empty() || (args[0] != "dxf" && args[0] != "listing"))
        return bad_arguments("dxf か listing を指定してください / give dxf or listing");
    const bool dxf = args[0] == "dxf";
    Arguments a;
    if (auto error = parse(args, 1, true, a)) return bad_arguments(*error);
    // Only a version other than the default is refused, so "--version" with "LT 2000" passes
    // unnoticed for dxf.
    if (dxf && a.version != "LT 2000")
        return bad_arguments("--version は listing と block-name のものです / --version is for "
                             "listing and block-name");

    TextToolForm form;
    // The settings file's replacement rows are loaded before any NAME=VALUE is applied, so a
    // control given on the command line acts on top of them. Only an unreadable file refuses the
    // run; any other status goes on with the document that was loaded.
    if (a.settings) {
        const ProfileLoad load = ProfileDocument::load(to_path(*a.settings));
        if (load.status == ProfileStatus::unreadable)
            return refused("設定ファイルを読み込めません / cannot read the settings file: " +
                           load.error);
        form.options.rows = load_replacement_rows(load.document);
    }
    // The controls are applied in command-line order; the first one that is rejected stops the run
    // with exit 2.
    for (const auto& [name, value] : a.controls)
        if (auto error = set_text_tool_control(form, name, value)) return bad_arguments(*error);
    const TextToolOptions& o = form.options;

    // The window's checks, in its order.
    if (!o.text && !o.leader && !o.dimension) return refused("対象が選択されていません。");
    const auto tolerance_x = parse_real(o.tolerance_x);
    const auto tolerance_y = parse_real(o.tolerance_y);
    // The tolerances must parse only for dxf with the 表形式 sort. In every other case a tolerance
    // that does not parse falls back to 1 below.
    if (dxf && o.sort == "表形式" && (!tolerance_x || !tolerance_y))
        return refused("横ずれ／縦ずれを入力して下さい。");
    const auto bytes = read_bytes(a.file);
    if (!bytes) return refused(cannot_open(a.file));

    std::vector<std::string> lines;
    std::string problems;
    if (dxf) {
        // Each DXF problem is written to the error stream with the tessaly-cli prefix, but none of
        // them stops the output; the exit code stays 0.
        const DxfTexts texts = read_dxf_texts(*bytes);
        for (const std::string& p : texts.problems)
            problems += "tessaly-cli: " + p + "\n";
        // DXF entries are finished with a "," separator, while the listing route below passes an
        // empty one.
        lines = finish_text_list(entry_lines(select_entries(texts.entries, o), o,
                                             tolerance_x.value_or(1), tolerance_y.value_or(1)),
                                 ",", o);
    } else {
        cp932::CodecError error;
        // A copied history is decoded from CP932 into UTF-8 first; a byte sequence that does not
        // decode refuses the run with the codec's message.
        const auto text = cp932::to_utf8(*bytes, &error);
        if (!text)
            return refused("履歴が CP932 ではありません / the history is not CP932: " +
                           error.message);
        const auto found =
            parse_list_output(split_lines(*text), find_version_profile(a.version)->idle_prompt, o);
        // A nullopt from parse_list_output is reported as the window's "too many selected"
        // message.
        if (!found) return refused("選択された数が多すぎて表示できません。");
        lines = finish_text_list(*found, "", o);
    }
    CliOutcome outcome;
    // The memo from Memo1 is kept in front of the lines only when appending is on; otherwise the
    // output is the lines alone.
    outcome.out = memo_with(o.append ? form.memo : std::string(), lines);
    outcome.err = problems;
    return outcome;
}

// Parsed without controls, so --settings is refused here, and --version selects only the prompt
// used to find the listing.
CliOutcome run_block_name_command(const std::vector<std::string_view>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return {0, texts_usage(), ""};
    Arguments a;
    if (auto error = parse(args, 0, false, a)) return bad_arguments(*error);
    const auto bytes = read_bytes(a.file);
    if (!bytes) return refused(cannot_open(a.file));
    cp932::CodecError error;
    const auto text = cp932::to_utf8(*bytes, &error);
    if (!text)
        return refused("履歴が CP932 ではありません / the history is not CP932: " + error.message);
    CliOutcome outcome;
    // The block name is followed by a bare "\n", not the CR LF the texts command prints.
    outcome.out =
        block_name_from_listing(split_lines(*text), find_version_profile(a.version)->idle_prompt) +
        "\n";
    return outcome;
}

} // namespace tessaly
