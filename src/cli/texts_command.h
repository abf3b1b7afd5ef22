// `tessaly-cli texts dxf|listing FILE ...` and `tessaly-cli block-name FILE`: the text tools
// on a DXF file or a copied command history, without a host.
#pragma once

#include "cli/block_command.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The help text of the texts command.
std::string texts_usage();

/// Runs the texts command; `args` are the words after "texts". Prints the memo's text
/// afterwards (what 取得 puts on the clipboard), UTF-8 with CR LF.
CliOutcome run_texts_command(const std::vector<std::string_view>& args);

/// Runs the block-name command; `args` are the words after "block-name". Prints the block
/// name the leader would use, and a line break.
CliOutcome run_block_name_command(const std::vector<std::string_view>& args);

} // namespace tessaly
