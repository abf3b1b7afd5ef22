// `tessaly-cli block PAGE NAME=VALUE...`: options common to every page, and the ねじ穴 page.
#include "app/cli_block.h"

#include "draw/screw_hole.h"
#include "dxf/dxf_writer.h"
#include "platform/cp932.h"
#include "tables/screw_hole_table.h"

#include <array>
#include <fstream>
#include <optional>

namespace tessaly {
namespace {

// Shared by bad_arguments, which appends it to every argument error, and by block_usage, which
// opens the help with it.
constexpr std::string_view usage_line =
    "使い方 / Usage: tessaly-cli block ねじ穴 NAME=VALUE... [--direction ↓|↑|←|→]\n"
    "                [--current-layer NAME] [-o FILE] [--name-only]\n";

// What every page takes besides its controls.
struct BlockOptions {
    // Each option stays empty until given. take_value uses that to refuse a second use.
    std::optional<std::string> direction;
    std::optional<std::string> current_layer;
    std::optional<std::string> output;
    bool name_only = false;
};

// Both views point into the caller's args and are valid only while those arguments live.
struct Assignment {
    std::string_view name;
    std::string_view value;
};

// Exit code 2 with the usage appended marks a mistake in the command line itself.
CliOutcome bad_arguments(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 2;
    outcome.err = "tessaly-cli: " + message + "\n" + std::string(usage_line) +
                  "詳しくは / see: tessaly-cli block --help\n";
    return outcome;
}

// Exit code 1, without usage, is used for page check messages and for CP932 or file failures.
CliOutcome refused(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 1;
    outcome.err = message + "\n";
    return outcome;
}

// The byte is compared unsigned, so bytes of 0x80 and above pass. This lets UTF-8 Japanese layer
// names through, while control bytes and DEL are caught.
bool has_control_character(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// The page's output: the block name or the DXF file, to the file of -o or standard output.
CliOutcome deliver(const BlockOptions& options, const std::string& name,
                   const std::string& entities) {
    std::string bytes;
    // With --name-only the block name is printed as it is (UTF-8), and no CP932 conversion or DXF
    // is made.
    if (options.name_only) {
        bytes = name + "\n";
    } else {
        cp932::CodecError error;
        const std::optional<std::string> file = dxf_file_cp932(entities, &error);
        if (!file)
            return refused("tessaly-cli: CP932 で書けない文字があります / a text CP932 lacks: " +
                           error.message);
        bytes = *file;
    }
    CliOutcome outcome;
    // Without -o the bytes go back in outcome.out for the caller to print.
    if (!options.output) {
        outcome.out = std::move(bytes);
        return outcome;
    }
    // A failed open, write or flush each refuse with exit 1.
    std::ofstream out(*options.output, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush())
        return refused("tessaly-cli: ファイルを書き込めません / cannot write the file: " +
                       *options.output);
    return outcome;
}

// The ねじ穴 page: the values set as a person would, the page logic, the checks, the generator.
CliOutcome run_screw_hole(const BlockOptions& options, const std::vector<Assignment>& values) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    ScrewHolePage page;
    // Duplicates are found by resolved control name, so a control given once by its name and once
    // by its label counts as twice. Names screw_hole_control cannot resolve skip this check and
    // are left to set_screw_hole_control.
    std::vector<std::string_view> seen;
    for (const Assignment& assignment : values) {
        const std::optional<std::string_view> control = screw_hole_control(assignment.name);
        if (control) {
            for (const std::string_view earlier : seen)
                if (earlier == *control)
                    return bad_arguments(std::string(*control) +
                                         " が二度指定されています / is given twice");
            seen.push_back(*control);
        }
        // Values are applied in the order given, and the first error stops with exit 2.
        if (auto error = set_screw_hole_control(table, page, assignment.name, assignment.value))
            return bad_arguments(*error);
    }
    // The refusal of the page logic is the same as the availability check's, shown below.
    screw_hole_kind_changed(table, page);

    // Only what the palette's enabled buttons offer: 作図 in plan view, the arrows in side view.
    std::string direction = options.direction.value_or("↓");
    if (page.arrow_mode) {
        if (direction != "↓" && direction != "↑" && direction != "←" && direction != "→")
            return bad_arguments("側面では --direction に ↓ ↑ ← → のどれかを指定して下さい / "
                                 "a side view takes --direction ↓, ↑, ← or →: \"" +
                                 direction + "\"");
    } else if (direction != "作図" && direction != "↓") {
        return bad_arguments("平面図では --direction は 作図 (↓) だけです / "
                             "a plan view takes only --direction 作図 or ↓: \"" +
                             direction + "\"");
    }
    if (direction == "作図") direction = "↓";

    // The current layer defaults to "0". An empty name, a control character, or text CP932 cannot
    // encode is refused with exit 2 before any check.
    const std::string current_layer = options.current_layer.value_or("0");
    if (current_layer.empty() || has_control_character(current_layer) ||
        !cp932::from_utf8(current_layer))
        return bad_arguments("--current-layer には CP932 で書ける画層名を指定して下さい / "
                             "--current-layer needs a layer name CP932 can hold");

    // The page checks run before generating, and their message ends the command with exit 1.
    if (const std::optional<PageMessage> message = check_screw_hole_page(table, page))
        return refused(message->text);

    const BlockPlan plan =
        draw_screw_hole(table, page, direction, screw_hole_layers(page, current_layer));
    return deliver(options, plan.name, plan.entities);
}

// The pages the command knows; later pages slot in here.
struct BlockPage {
    std::string_view name;
    CliOutcome (*run)(const BlockOptions&, const std::vector<Assignment>&);
};
// run_block_command looks pages up here by exact name.
constexpr std::array<BlockPage, 1> block_pages = {{{"ねじ穴", run_screw_hole}}};

// The defaults and items of one control, for the help text.
std::string control_help(std::string_view control) {
    const ScrewHolePage page;
    const auto items = [](const auto& list) {
        std::string text;
        for (const auto& item : list) {
            if (!text.empty()) text += ", ";
            text += item;
        }
        return text;
    };
    if (control == "ComboBox1") {
        std::vector<std::string> names;
        for (const ScrewHoleRow& row : builtin_screw_hole_table())
            names.push_back(row.name);
        return items(names) + " (" + page.nominal + ")";
    }
    if (control == "ComboBox2") return items(screw_hole_kinds) + " (" + page.kind + ")";
    if (control == "ComboBox3") return items(screw_hole_line_styles) + " (" + page.line_style + ")";
    if (control == "CheckBox2") return page.side ? "0, 1 (1)" : "0, 1 (0)";
    if (control == "CheckBox1") return page.centre ? "0, 1 (1)" : "0, 1 (0)";
    if (control == "Edit1") return "数値 / number (" + page.depth + ")";
    if (control == "Edit2") return "数値 / number (" + page.extra + ")";
    if (control == "Edit101") return "数値 / number (" + page.overhang + ")";
    return "画層名 / layer name (" + page.thick_layer + ")";
}

} // namespace

std::string block_usage() {
    std::string text(usage_line);
    text += "\n"
            "ねじ穴のページを画面なしで作図し、パレットが書く DXF ファイル (CP932, CR LF) を"
            "出力します。\n"
            "Draws the ねじ穴 (screw hole) page without a window and writes the DXF block file\n"
            "the palette would write (CP932, CR LF).\n"
            "\n"
            "NAME はコントロール名かラベル、VALUE はコントロールに見える値 (括弧内は既定値) /\n"
            "NAME is a control name or its label, VALUE what the control shows (default in "
            "brackets):\n";
    for (const PageControlName& entry : screw_hole_controls) {
        std::string line = "  " + std::string(entry.control);
        // The control name is padded, or cut, to 15 columns.
        line.resize(15, ' ');
        line += entry.label;
        // Full-width labels take two columns each, as CP932 counts them.
        for (std::size_t width = cp932::byte_length(entry.label); width < 12; ++width)
            line += ' ';
        text += line + control_help(entry.control) + "\n";
    }
    text += "  ラベルは ＋下穴、+α、実線/破線 とも書けます / also: ＋下穴, +α, 実線/破線.\n"
            "  画層名の \"現在層\" と空欄は --current-layer の画層 /\n"
            "  \"現在層\" and an empty layer name stand for --current-layer.\n"
            "  ページの状態 (有効な欄) は種類と側面に従い、無効な欄は使われません /\n"
            "  the enabled fields follow 種類 and 側面; a disabled field is not used.\n"
            "\n"
            "  --direction D        平面図は 作図 (= ↓) だけ、側面は ↓ ↑ ← → (既定 ↓) /\n"
            "                       plan view: 作図 or ↓ only; side view: ↓ ↑ ← → (default ↓)\n"
            "  --current-layer NAME ホストの現在層 (既定 0) / the host's current layer (default "
            "0)\n"
            "  -o FILE              標準出力ではなくファイルへ / write to FILE instead of "
            "standard output\n"
            "  --name-only          ブロック名だけを出力 (UTF-8) / print only the block name "
            "(UTF-8)\n"
            "\n"
            "終了コード / exit codes:\n"
            "  0 成功 / done\n"
            "  1 入力チェックのメッセージ (標準エラー) / a page check's message on standard error\n"
            "  2 引数の誤り / bad arguments\n";
    return text;
}

CliOutcome run_block_command(const std::vector<std::string_view>& args) {
    // --help or -h anywhere wins, even as the value of an option or after a bad argument, because
    // the arguments are scanned for it first.
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            CliOutcome outcome;
            outcome.out = block_usage();
            return outcome;
        }
    }
    if (args.empty()) return bad_arguments("ページ名がありません / no page given");

    const BlockPage* page = nullptr;
    // Page names are compared exactly. If more than one matched, the last would win.
    for (const BlockPage& candidate : block_pages)
        if (candidate.name == args[0]) page = &candidate;
    if (page == nullptr) {
        std::string names;
        for (const BlockPage& candidate : block_pages)
            names += (names.empty() ? "" : ", ") + std::string(candidate.name);
        return bad_arguments("不明なページです / unknown page: \"" + std::string(args[0]) +
                             "\"; ページ / pages: " + names);
    }

    BlockOptions options;
    std::vector<Assignment> values;
    // An option's value: "--name VALUE" or "--name=VALUE"; a second use is a mistake.
    const auto take_value = [&](std::size_t& i, std::string_view option,
                                std::optional<std::string>& slot) -> std::optional<std::string> {
        const std::string_view arg = args[i];
        std::string_view value;
        if (arg.size() > option.size() && arg[option.size()] == '=') {
            value = arg.substr(option.size() + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return std::string(option) + " に値がありません / needs a value";
        }
        if (slot) return std::string(option) + " が二度指定されています / is given twice";
        slot = std::string(value);
        return std::nullopt;
    };
    // The option must match exactly or be followed by '=', so "--directionX" or "-ofile" fall
    // through to unknown option.
    const auto is_option = [](std::string_view arg, std::string_view option) {
        return arg == option ||
               (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=');
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::optional<std::string> error;
        if (is_option(arg, "--direction")) {
            error = take_value(i, "--direction", options.direction);
        } else if (is_option(arg, "--current-layer")) {
            error = take_value(i, "--current-layer", options.current_layer);
        } else if (is_option(arg, "--output")) {
            error = take_value(i, "--output", options.output);
        } else if (is_option(arg, "-o")) {
            error = take_value(i, "-o", options.output);
        } else if (arg == "--name-only") {
            options.name_only = true;
        } else if (arg.starts_with("-")) {
            error = "不明なオプションです / unknown option: " + std::string(arg);
        } else if (const std::size_t equals = arg.find('=');
                   equals != std::string_view::npos && equals > 0) {
            values.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
        } else {
            error = "NAME=VALUE の形で指定して下さい / expected NAME=VALUE: \"" + std::string(arg) +
                    "\"";
        }
        if (error) return bad_arguments(*error);
    }
    // Catches an empty file name from "-o=" or an empty following argument.
    if (options.output && options.output->empty())
        return bad_arguments("-o のファイル名が空です / -o needs a file name");
    return page->run(options, values);
}

} // namespace tessaly
