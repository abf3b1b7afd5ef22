// POSIX file systems have no short names.
#include "platform/short_path.h"

namespace tessaly {

std::optional<std::filesystem::path> short_path(const std::filesystem::path&) {
    return std::nullopt;
}

} // namespace tessaly
