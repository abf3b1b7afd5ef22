// The 8.3 short form of a path, which has no spaces even where the long form does.
#pragma once

#include <filesystem>
#include <optional>

namespace tessaly {

/// The short (8.3) form of an existing path on Windows; nothing elsewhere or when the volume
/// keeps no short names.
std::optional<std::filesystem::path> short_path(const std::filesystem::path& path);

} // namespace tessaly
