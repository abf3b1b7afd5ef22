// The CP932 codec on POSIX systems: glibc's iconv "CP932" (Microsoft's table, not Shift_JIS).
#include "platform/cp932.h"
#include "platform/cp932_utf8.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace tessaly::cp932 {
namespace {

// Why `input` could not be read at `offset` (errno from iconv: EILSEQ or EINVAL).
std::string reason(bool from_utf8, std::string_view input, std::size_t offset, int error_number) {
    if (error_number == EINVAL) return "incomplete character at the end of the text";
    const std::string at = " at byte " + std::to_string(offset);
    const std::string_view rest = input.substr(offset);
    if (!from_utf8) {
        const auto lead = static_cast<unsigned char>(rest.front());
        const std::size_t shown = detail::is_cp932_lead(lead) && rest.size() > 1 ? 2 : 1;
        return "not a CP932 character" + at + " (" + detail::hex_bytes(rest.substr(0, shown)) + ")";
    }
    const detail::Utf8Char c = detail::decode_utf8(rest);
    if (!c.valid) return "not UTF-8" + at + " (" + detail::hex_bytes(rest.substr(0, 1)) + ")";
    return detail::code_point_name(c.code) + " has no CP932 form" + at;
}

// One conversion descriptor per direction and thread, opened on first use: opening one loads
// and sets up the character set tables, which costs more than converting a line, and the
// settings file converts a few hundred lines each time it is read or written.
class Descriptor {
  public:
    Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Descriptor() {
        if (valid()) iconv_close(cd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    /// The descriptor in its initial state.
    iconv_t reset() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

  private:
    iconv_t cd_;
};

std::optional<std::string> convert(bool from_utf8, std::string_view input, CodecError* error) {
    const char* to = from_utf8 ? "CP932" : "UTF-8";
    const char* from = from_utf8 ? "UTF-8" : "CP932";
    thread_local Descriptor to_cp932("CP932", "UTF-8");
    thread_local Descriptor to_utf8("UTF-8", "CP932");
    Descriptor& descriptor = from_utf8 ? to_cp932 : to_utf8;
    if (!descriptor.valid()) {
        if (error) *error = {0, std::string("iconv cannot convert from ") + from + " to " + to};
        return std::nullopt;
    }
    iconv_t cd = descriptor.reset();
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
            *error = {offset, reason(from_utf8, input, offset, errno)};
        }
        break;
    }
    return result;
}

} // namespace

std::optional<std::string> from_utf8(std::string_view utf8, CodecError* error) {
    std::optional<std::string> bytes = convert(true, utf8, error);
    if (!bytes) return std::nullopt;
    // glibc also takes JIS-style code points (U+301C WAVE DASH, U+00A5 YEN SIGN, U+2016 ...)
    // and writes the CP932 character they resemble, which reads back as another character.
    // Windows with WC_NO_BEST_FIT_CHARS refuses them; so do we, by reading the result back.
    const std::optional<std::string> back = convert(false, *bytes, nullptr);
    if (back && *back == utf8) return bytes;
    std::size_t offset = 0;
    if (back) {
        while (offset < utf8.size() && offset < back->size() && utf8[offset] == (*back)[offset])
            ++offset;
        // The texts agree up to here, so the character that differs starts at the same place.
        while (offset > 0 && (static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80)
            --offset;
    }
    if (error) {
        const std::string at = " at byte " + std::to_string(offset);
        *error = {offset,
                  offset < utf8.size()
                      ? detail::code_point_name(detail::decode_utf8(utf8.substr(offset)).code) +
                            " has no CP932 form" + at
                      : "the CP932 text does not read back as the original" + at};
    }
    return std::nullopt;
}

std::optional<std::string> to_utf8(std::string_view bytes, CodecError* error) {
    return convert(false, bytes, error);
}

} // namespace tessaly::cp932
