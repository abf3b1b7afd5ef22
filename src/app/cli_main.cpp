// tessaly-cli: the palette's generators and text tools without a window, for any CAD.
#include <cstdio>
#include <cstring>

namespace {

const char* const usage = "使い方: tessaly-cli <コマンド> [引数...]\n"
                          "Usage: tessaly-cli <command> [arguments...]\n"
                          "\n"
                          "  --help     この説明を表示します / show this help\n"
                          "  --version  版を表示します / show the version\n";

} // namespace

int main(int argc, char** argv) {
    // No command prints the usage to standard output and exits 1, while --help or -h exit 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(usage, stdout);
        return argc < 2 ? 1 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::puts("Tessaly Ver.3.30β");
        return 0;
    }
    // Every other first argument is reported as unknown on standard error, with exit 1.
    std::fprintf(stderr, "tessaly-cli: 不明なコマンドです / unknown command: %s\n", argv[1]);
    return 1;
}
