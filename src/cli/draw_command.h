// `tessaly-cli draw PAGE NAME=VALUE...`: a page's whole draw request against the built-in
// substitute host.
#pragma once

#include "cli/block_command.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The help text of the draw command.
std::string draw_usage();

/// Runs the draw command; `args` are the words after "draw".
CliOutcome run_draw_command(const std::vector<std::string_view>& args);

/// The texts as --typed prints them: "\r" for CR, "\n" for LF, "\e" for Esc, "\\" for a
/// backslash, one text a line.
std::string typed_listing(const std::vector<std::string>& texts);

} // namespace tessaly
