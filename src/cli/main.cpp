// tessaly-cli: the palette's generators and text tools without a window, for any CAD.
#include "cli/block_command.h"
#include "cli/draw_command.h"
#include "cli/keyway_commands.h"
#include "cli/tables_command.h"
#include "cli/texts_command.h"
#include "platform/arguments.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Printed to standard output for --help, and to standard error when no command is given or the
// command is unknown.
const char* const usage =
    "使い方: tessaly-cli <コマンド> [引数...]\n"
    "Usage: tessaly-cli <command> [arguments...]\n"
    "\n"
    "  block ねじ穴 NAME=VALUE... [--direction ↓|↑|←|→] [--current-layer NAME] [-o FILE]\n"
    "        [--name-only]\n"
    "             ねじ穴のページのブロックを DXF ファイルにします (詳しくは block --help) /\n"
    "             writes the ねじ穴 page's block as a DXF file (see block --help)\n"
    "  block ボルト NAME=VALUE... [--direction ↓|↑|←|→] [--current-layer NAME] [-o FILE]\n"
    "        [--name-only]\n"
    "             ボルトのページのブロックを DXF ファイルにします (詳しくは block --help) /\n"
    "             writes the ボルト page's block as a DXF file (see block --help)\n"
    "  block キー溝|止め輪溝 NAME=VALUE... [--direction ↓|↑|←|→] [--current-layer NAME]\n"
    "        [--settings FILE] [-o FILE] [--name-only]\n"
    "             キー溝・止め輪溝のページのブロックを DXF ファイルにします /\n"
    "             writes the キー溝 or 止め輪溝 page's block as a DXF file\n"
    "  reference キー溝|止め輪溝 NAME=VALUE... [--settings FILE]\n"
    "             適応径と許容差の欄を出力します (詳しくは reference --help) /\n"
    "             prints the applicable diameters and tolerances (see reference --help)\n"
    "  draw PAGE NAME=VALUE... [--direction D] [--version V] [--pick X,Y|cancel]...\n"
    "        [--typed] [-o OUT.dxf] ...\n"
    "             ページの作図要求を内蔵の代替ホストで実行します (詳しくは draw --help) /\n"
    "             runs a page's whole draw request against the built-in substitute host\n"
    "  block 仕上|面取寸法|中心線|ＸＹ座標 NAME=VALUE... [--direction D] [--settings FILE]\n"
    "        [--data FILE] [-o FILE] [--name-only]\n"
    "             そのページのブロックを DXF ファイルにします / writes that page's block\n"
    "  tables [NAME]\n"
    "             寸法一覧の表を出力します (詳しくは tables --help) /\n"
    "             prints the dimension list tables (see tables --help)\n"
    "  texts dxf FILE [NAME=VALUE...]\n"
    "  texts listing FILE [--version V] [NAME=VALUE...]\n"
    "             DXF ファイルや履歴の一覧から文字を取得します (詳しくは texts --help) /\n"
    "             collects texts from a DXF file or a listing (see texts --help)\n"
    "  block-name FILE [--version V]\n"
    "             履歴の一覧からブロック名を出力します / prints the listed block's name\n"
    "  --help     この説明を表示します / show this help\n"
    "  --version  版を表示します / show the version\n";

// The stream is flushed even after a short write. The result is true only when every byte was
// written and the flush succeeded.
bool write_all(std::FILE* stream, const std::string& bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    return std::fflush(stream) == 0 && written;
}

// Runs a command on the words after its name and writes what it printed; the exit code.
int run_command(tessaly::CliOutcome (*command)(const std::vector<std::string_view>&), int argc,
                const char* const* argv) {
#if defined(_WIN32)
    // The DXF file's and the lists' CR LF must reach standard output unchanged.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // The program name and the command word are skipped; main has already checked that argc is at
    // least 2.
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    const tessaly::CliOutcome outcome = command(args);
    // A failure to write standard error is ignored. A failure to write standard output turns exit
    // 0 into 1 but keeps any nonzero code.
    const bool written = write_all(stdout, outcome.out);
    write_all(stderr, outcome.err);
    if (!written) {
        std::fputs("tessaly-cli: 標準出力に書けません / cannot write standard output\n", stderr);
        return outcome.exit_code == 0 ? 1 : outcome.exit_code;
    }
    return outcome.exit_code;
}

} // namespace

// The pointers point into arguments, which lives until main returns, so argv stays valid for each
// command.
int main(int argc, char** raw_argv) {
    const std::vector<std::string> arguments = tessaly::program_arguments(argc, raw_argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    argc = static_cast<int>(pointers.size());
    const char* const* argv = pointers.data();
    // --help or -h counts only as the first word. A later one is left to the command.
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // With no command at all, the usage goes to standard error and the exit code is 2.
    if (argc < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::puts("Tessaly Ver.3.30β");
        return 0;
    }
    // Commands are matched as exact, case-sensitive words.
    if (std::strcmp(argv[1], "block") == 0)
        return run_command(tessaly::run_block_command, argc, argv);
    if (std::strcmp(argv[1], "reference") == 0)
        return run_command(tessaly::run_reference_command, argc, argv);
    if (std::strcmp(argv[1], "draw") == 0)
        return run_command(tessaly::run_draw_command, argc, argv);
    if (std::strcmp(argv[1], "tables") == 0)
        return run_command(tessaly::run_tables_command, argc, argv);
    if (std::strcmp(argv[1], "texts") == 0)
        return run_command(tessaly::run_texts_command, argc, argv);
    if (std::strcmp(argv[1], "block-name") == 0)
        return run_command(tessaly::run_block_name_command, argc, argv);
    // An unknown command prints its name and then the usage, and exits 2 like an argument mistake.
    std::fprintf(stderr, "tessaly-cli: 不明なコマンドです / unknown command: %s\n\n%s", argv[1],
                 usage);
    return 2;
}
