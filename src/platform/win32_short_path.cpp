// GetShortPathNameW: the 8.3 form the host can take as one typed word.
#include "platform/short_path.h"

#include <string>
#include <windows.h>

namespace tessaly {

std::optional<std::filesystem::path> short_path(const std::filesystem::path& path) {
    const std::wstring long_form = path.wstring();
    // With no buffer the call returns the size needed, counting the terminating zero; 0 means the
    // path could not be resolved.
    const DWORD needed = GetShortPathNameW(long_form.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring buffer(needed, L'\0');
    const DWORD written = GetShortPathNameW(long_form.c_str(), buffer.data(), needed);
    if (written == 0 || written >= needed) return std::nullopt;
    buffer.resize(written);
    // A short form equal to the long one gives the caller nothing new, so it counts as none.
    if (buffer == long_form) return std::nullopt;
    return std::filesystem::path(buffer);
}

} // namespace tessaly
