// The keyway and retaining-ring pages on the command line: their start with the selection rules
// of a settings file, their values applied in order, and `tessaly-cli reference PAGE`, which
// prints the page's applicable-diameter label and reference memo.
#pragma once

#include "cli/block_command.h"
#include "tables/nominal_selection.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly {

/// One NAME=VALUE word of the command line.
using PageValue = std::pair<std::string_view, std::string_view>;

/// What the palette reads at start for these pages: the selection rules (呼び自動選択) and the
/// fit class (キー溝 形式). Without a file, the first-start values.
struct SelectionSettings {
    NominalSelectRules rules;
    std::string fit;
};

/// Reads `path` as the palette reads its settings file; the error text for a file that is
/// missing or cannot be read.
std::optional<std::string> read_selection_settings(const std::string& path,
                                                   SelectionSettings& settings);

/// The keyway page as the palette starts it, then each value set in order with the handlers it
/// fires. The error text for an unknown name, a bad value or a control given twice.
std::optional<std::string> keyway_page_of(const SelectionSettings& settings,
                                          const std::vector<PageValue>& values, KeywayPage& page);
/// The same for the retaining-ring page.
std::optional<std::string> ring_groove_page_of(const SelectionSettings& settings,
                                               const std::vector<PageValue>& values,
                                               RingGroovePage& page);

/// The help text of one control of the keyway or ring page: its items and default.
std::string keyway_control_help(std::string_view control);
/// The same for the retaining-ring page.
std::string ring_groove_control_help(std::string_view control);

/// The help text of the reference command.
std::string reference_usage();

/// Runs `tessaly-cli reference キー溝|止め輪溝 NAME=VALUE... [--settings FILE]`: the label on
/// the first line, then the memo's lines, UTF-8 with LF.
CliOutcome run_reference_command(const std::vector<std::string_view>& args);

} // namespace tessaly
