// Block file names and folders.
#include "host/block_file.h"

#include "platform/cp932.h"
#include "platform/short_path.h"

#include <fstream>
#include <system_error>

namespace tessaly {

std::string safe_block_name(std::string_view name) {
    static constexpr std::string_view kReplaced = " <>/\\\":;?*|,=`";
    std::string result;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and DEL are dropped rather than replaced; bytes 0x80 and up pass through,
        // so multibyte UTF-8 characters stay whole.
        if (byte < 0x20 || byte == 0x7F) continue;
        result.push_back(kReplaced.find(c) != std::string_view::npos ? '_' : c);
    }
    // Dots are stripped only after the replacement, so "a b.." becomes "a_b"; a name made only of
    // dots or control bytes comes back empty.
    while (!result.empty() && result.back() == '.')
        result.pop_back();
    return result;
}

std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path path_of_text(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool is_usable_block_folder(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
    const std::string text = path_text(folder);
    // A folder whose path has no CP932 form is refused here, before anything is written into it.
    if (text.find(' ') != std::string::npos || !cp932::from_utf8(text)) return false;
    // Writable is only known by writing.
    const std::filesystem::path probe = folder / ".tessaly-probe";
    {
        std::ofstream out(probe, std::ios::binary);
        // Any failure to open, write or flush the probe refuses the folder.
        if (!out || !(out << "probe") || !out.flush()) return false;
    }
    // A removal error is ignored: the folder has already been shown to be writable.
    std::filesystem::remove(probe, error);
    return true;
}

std::vector<std::filesystem::path> block_folder_candidates(const std::filesystem::path& program,
                                                           const std::filesystem::path& per_user) {
    std::vector<std::filesystem::path> folders;
    for (const auto& folder : {program, per_user}) {
        if (folder.empty()) continue;
        folders.push_back(folder);
        // The short form comes right after its long path, so the long path is tried first.
        if (auto shorter = short_path(folder)) folders.push_back(*shorter);
    }
    return folders;
}

std::optional<std::filesystem::path>
choose_block_folder(const std::vector<std::filesystem::path>& candidates) {
    // Candidates are probed in order, so each one checked before a match has a probe file written
    // into it.
    for (const auto& folder : candidates)
        if (is_usable_block_folder(folder)) return folder;
    return std::nullopt;
}

} // namespace tessaly
