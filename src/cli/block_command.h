// `tessaly-cli block PAGE NAME=VALUE...`: a palette page's generator without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// What a command produced: bytes for standard output, text for standard error, the exit code
/// (0 done, 1 a page check refused, 2 bad arguments or an output file that cannot be
/// written).
struct CliOutcome {
    int exit_code = 0;
    std::string out;
    std::string err;
};

/// The help text of the block command: every page's, or only that of `page` when it names one.
std::string block_usage(std::string_view page = {});

/// Runs the block command; `args` are the words after "block". With -o the file is written
/// here and nothing goes to standard output.
CliOutcome run_block_command(const std::vector<std::string_view>& args);

} // namespace tessaly
