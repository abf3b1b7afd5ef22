// The CP932 codec on POSIX systems: glibc's iconv "CP932" (Microsoft's table, not Shift_JIS).
#include "platform/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace tessaly::cp932 {
namespace {

std::optional<std::string> convert(const char* to, const char* from, std::string_view input,
                                   CodecError* error) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (error)
            *error = {0, std::string("iconv cannot convert from ") + from + " to " + to};
        return std::nullopt;
    }
    std::string output;
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::size_t produced = 0;
    std::optional<std::string> result;
    for (;;) {
        char* out = output.data() + produced;
        std::size_t out_left = output.size() - produced;
        const std::size_t rc = iconv(cd, &in, &in_left, &out, &out_left);
        produced = output.size() - out_left;
        if (rc != static_cast<std::size_t>(-1)) {
            output.resize(produced);
            result = std::move(output);
            break;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        if (error) {
            const std::size_t offset = input.size() - in_left;
            *error = {offset, errno == EINVAL ? "incomplete character at the end of the text"
                                              : "character not convertible at byte " +
                                                    std::to_string(offset)};
        }
        break;
    }
    iconv_close(cd);
    return result;
}

} // namespace

std::optional<std::string> from_utf8(std::string_view utf8, CodecError* error) {
    return convert("CP932", "UTF-8", utf8, error);
}

std::optional<std::string> to_utf8(std::string_view bytes, CodecError* error) {
    return convert("UTF-8", "CP932", bytes, error);
}

} // namespace tessaly::cp932
