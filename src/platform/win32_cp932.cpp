// The CP932 codec on Windows: code page 932 through MultiByteToWideChar and WideCharToMultiByte,
// refusing what the POSIX backend refuses, so a file reads the same on both.
#include "platform/cp932.h"
#include "platform/cp932_utf8.h"

#include <climits>
#include <string>
#include <windows.h>

namespace tessaly::cp932 {
namespace {

constexpr UINT kCodePage = 932;

std::string win32_failure(const char* call) {
    return std::string(call) + " failed (Windows error " + std::to_string(GetLastError()) + ")";
}

// Windows writes U+0080 and U+F8F0-U+F8F3 as the single bytes 0x80, 0xA0 and 0xFD-0xFF; those
// bytes are no CP932 characters for this program on any platform.
bool is_windows_only(char32_t code) {
    return code == 0x80 || (code >= 0xF8F0 && code <= 0xF8F3);
}

void append_utf16(std::wstring& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<wchar_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    }
}

// Given UTF-16 text, we return its CP932 bytes, or nothing when a character has no exact CP932
// form (`lacking` set) or the call fails.
std::optional<std::string> narrow(std::wstring_view wide, bool& lacking) {
    lacking = false;
    if (wide.empty()) return std::string();
    const int wide_size = static_cast<int>(wide.size());
    // Without WC_NO_BEST_FIT_CHARS Windows writes U+301C as 0x8160 and U+00A5 as 0x5C, which
    // read back as other characters.
    BOOL used_default = FALSE;
    const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size,
                                         nullptr, 0, nullptr, &used_default);
    if (size <= 0 || used_default) {
        lacking = used_default != FALSE;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    used_default = FALSE;
    if (WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size, bytes.data(),
                            size, nullptr, &used_default) != size ||
        used_default) {
        lacking = used_default != FALSE;
        return std::nullopt;
    }
    return bytes;
}

// Given well-formed CP932 bytes, we return them as UTF-16, or nothing when a double-byte code has
// no character or the call fails.
std::optional<std::wstring> widen(std::string_view bytes) {
    if (bytes.empty()) return std::wstring();
    const int bytes_size = static_cast<int>(bytes.size());
    const int size =
        MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), bytes_size, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), bytes_size, wide.data(),
                            size) != size)
        return std::nullopt;
    return wide;
}

void fail(CodecError* error, std::size_t offset, std::string message) {
    if (error) *error = {offset, std::move(message)};
}

std::string at_byte(std::size_t offset) {
    return " at byte " + std::to_string(offset);
}

} // namespace

std::optional<std::string> from_utf8(std::string_view utf8, CodecError* error) {
    if (utf8.size() > INT_MAX / 2) {
        fail(error, 0, "the text is too long to convert");
        return std::nullopt;
    }
    std::wstring wide;
    wide.reserve(utf8.size());
    for (std::size_t offset = 0; offset < utf8.size();) {
        const std::string_view rest = utf8.substr(offset);
        const detail::Utf8Char c = detail::decode_utf8(rest);
        if (!c.valid) {
            if (detail::is_truncated_utf8(rest))
                fail(error, offset, "incomplete character at the end of the text");
            else
                fail(error, offset,
                     "not UTF-8" + at_byte(offset) + " (" + detail::hex_bytes(rest.substr(0, 1)) +
                         ")");
            return std::nullopt;
        }
        if (is_windows_only(c.code)) {
            fail(error, offset,
                 detail::code_point_name(c.code) + " has no CP932 form" + at_byte(offset));
            return std::nullopt;
        }
        append_utf16(wide, c.code);
        offset += c.length;
    }
    bool lacking = false;
    if (auto bytes = narrow(wide, lacking)) return bytes;
    if (!lacking) {
        fail(error, 0, win32_failure("WideCharToMultiByte"));
        return std::nullopt;
    }
    // Find the character: one call per character, on this failure path only.
    for (std::size_t offset = 0; offset < utf8.size();) {
        const detail::Utf8Char c = detail::decode_utf8(utf8.substr(offset));
        std::wstring one;
        append_utf16(one, c.code);
        if (!narrow(one, lacking) && lacking) {
            fail(error, offset,
                 detail::code_point_name(c.code) + " has no CP932 form" + at_byte(offset));
            return std::nullopt;
        }
        offset += c.length;
    }
    fail(error, 0, "the text has no CP932 form as a whole");
    return std::nullopt;
}

std::optional<std::string> to_utf8(std::string_view bytes, CodecError* error) {
    if (bytes.size() > INT_MAX / 2) {
        fail(error, 0, "the text is too long to convert");
        return std::nullopt;
    }
    // Check the byte structure first: MultiByteToWideChar says that, not where, it failed.
    for (std::size_t offset = 0; offset < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[offset]);
        if (detail::is_cp932_single(lead)) {
            ++offset;
            continue;
        }
        if (!detail::is_cp932_lead(lead)) {
            fail(error, offset,
                 "not a CP932 character" + at_byte(offset) + " (" +
                     detail::hex_bytes(bytes.substr(offset, 1)) + ")");
            return std::nullopt;
        }
        if (offset + 1 == bytes.size()) {
            fail(error, offset, "incomplete character at the end of the text");
            return std::nullopt;
        }
        if (!detail::is_cp932_trail(static_cast<unsigned char>(bytes[offset + 1]))) {
            fail(error, offset,
                 "not a CP932 character" + at_byte(offset) + " (" +
                     detail::hex_bytes(bytes.substr(offset, 2)) + ")");
            return std::nullopt;
        }
        offset += 2;
    }
    std::optional<std::wstring> wide = widen(bytes);
    if (!wide) {
        const std::string failure = win32_failure("MultiByteToWideChar");
        // A double-byte code without a character: find it, one call per character.
        for (std::size_t offset = 0; offset < bytes.size();) {
            const std::size_t length =
                detail::is_cp932_lead(static_cast<unsigned char>(bytes[offset])) ? 2 : 1;
            if (!widen(bytes.substr(offset, length))) {
                fail(error, offset,
                     "not a CP932 character" + at_byte(offset) + " (" +
                         detail::hex_bytes(bytes.substr(offset, length)) + ")");
                return std::nullopt;
            }
            offset += length;
        }
        fail(error, 0, failure);
        return std::nullopt;
    }
    std::string utf8;
    utf8.reserve(wide->size() * 3);
    for (std::size_t i = 0; i < wide->size(); ++i) {
        char32_t code = static_cast<char16_t>((*wide)[i]);
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide->size()) {
            const char32_t low = static_cast<char16_t>((*wide)[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        detail::append_utf8(utf8, code);
    }
    return utf8;
}

} // namespace tessaly::cp932
