// The file a CLI command writes its output to (-o): written whole, or the reason it was not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// Writes `bytes` to the file at `path` (UTF-8), replacing it. Nothing when written; else the
/// reason, as the system words it ("No such file or directory", ...).
std::optional<std::string> write_output_file(const std::string& path, std::string_view bytes);

/// The bilingual line for an output file that could not be written: the path and the reason.
std::string output_file_error(const std::string& path, const std::string& reason);

} // namespace tessaly
