// The text acquisition window's replacement rows in the settings file (section 文字取得、置換).
#pragma once

#include "settings/ini_file.h"
#include "text_tools/text_list.h"

#include <array>
#include <string>
#include <vector>

namespace tessaly {

/// The section of the three replacement rows.
inline constexpr std::string_view text_tool_section = "文字取得、置換";

/// Reads the rows in key order １有無, １元, １先, ２有無, ... ３先; a missing key or a flag that
/// is no integer gives the default (row 2 "改行" → ",", row 3 "," → "Tab", all off).
std::array<ReplacementRow, 3> load_replacement_rows(const ProfileDocument& document);

/// Writes the nine keys in the same order. A value the file cannot hold keeps what the file
/// had; its key is returned as "[section] key".
std::vector<std::string> save_replacement_rows(ProfileDocument& document,
                                               const std::array<ReplacementRow, 3>& rows);

} // namespace tessaly
