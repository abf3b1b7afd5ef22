// The file a CLI command writes its output to.
#include "cli/output_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tessaly {

std::optional<std::string> write_output_file(const std::string& path, std::string_view bytes) {
    // The path is built from the bytes taken as UTF-8 (through u8string), so a non-ASCII name is
    // not read in the platform's narrow encoding.
    const std::filesystem::path file(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
    // Cleared first, so a zero after a failed open means no system reason was recorded, and the
    // fixed text below is used.
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const int open_error = errno;
    if (!out) {
        std::error_code ec;
        // A path that names a directory gets that reason rather than whatever errno the failed
        // open left.
        if (std::filesystem::is_directory(file, ec))
            return std::make_error_code(std::errc::is_a_directory).message();
        return open_error ? std::generic_category().message(open_error)
                          : std::string("cannot open the file");
    }
    errno = 0;
    // The flush happens here so a buffered write error shows up while errno still holds its
    // reason; close below only adds its own fixed text.
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        const int write_error = errno;
        return write_error ? std::generic_category().message(write_error)
                           : std::string("cannot write the file");
    }
    out.close();
    if (!out) return std::string("cannot close the file");
    return std::nullopt;
}

std::string output_file_error(const std::string& path, const std::string& reason) {
    return "tessaly-cli: 出力ファイルに書き込めません / cannot write the output file: \"" + path +
           "\": " + reason + "\n";
}

} // namespace tessaly
