// Where a block file goes and what it may be called: the host names the block after the file
// and takes the path as typed text, so both must survive the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The block name made safe as a file and block name, the same way every time: space and
/// < > / \ " : ; ? * | , = ` become "_", control characters go, trailing dots go.
std::string safe_block_name(std::string_view name);

/// True when the folder can take block files: it exists, a file can be created in it, and its
/// path has no space (the host would end the path there) and is all CP932.
bool is_usable_block_folder(const std::filesystem::path& folder);

/// The first usable folder of the candidates.
std::optional<std::filesystem::path>
choose_block_folder(const std::vector<std::filesystem::path>& candidates);

/// Where block files may go, best first: the program's folder, then the per-user folder, each
/// followed by its short form where the system has one (a short path has no spaces).
std::vector<std::filesystem::path> block_folder_candidates(const std::filesystem::path& program,
                                                           const std::filesystem::path& per_user);

/// The path as the host receives it: UTF-8 text of the native path.
std::string path_text(const std::filesystem::path& path);

/// A path from UTF-8 text. A plain std::string would be read in the ANSI code page on Windows
/// and turn Japanese names into other characters.
std::filesystem::path path_of_text(std::string_view utf8);

} // namespace tessaly
