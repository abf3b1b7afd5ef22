// `tessaly-cli tables [NAME]`: the dimension list text without a window.
#pragma once

#include "cli/block_command.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The help text of the tables command.
std::string tables_usage();

/// Runs the tables command; `args` are the words after "tables". The text goes to standard
/// output as UTF-8 with the window's CR LF line ends.
CliOutcome run_tables_command(const std::vector<std::string_view>& args);

} // namespace tessaly
