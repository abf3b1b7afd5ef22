// Code page 932 at the boundaries: settings file, DXF files, CSV and the Win32 transport.
// Inside the program all text is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::cp932 {

/// Why a conversion failed: the byte offset in the input and a readable reason.
struct CodecError {
    std::size_t offset = 0;
    std::string message;
};

/// UTF-8 to CP932 bytes. A character CP932 lacks, or input that is not UTF-8, gives nothing
/// and fills `error`; nothing is dropped or replaced silently.
std::optional<std::string> from_utf8(std::string_view utf8, CodecError* error = nullptr);

/// CP932 bytes to UTF-8. Bytes that are not CP932 give nothing and fill `error`.
std::optional<std::string> to_utf8(std::string_view bytes, CodecError* error = nullptr);

/// True for a byte that opens a double-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
bool is_lead_byte(unsigned char byte);

/// The CP932 byte length of UTF-8 text: 1 for ASCII and half-width katakana, 2 for every
/// other character (also for one CP932 lacks, which can only reach the host as 2 bytes).
std::size_t byte_length(std::string_view utf8);

/// The longest prefix of whole characters of UTF-8 text whose CP932 form takes at most
/// `max_bytes` bytes (as a window text buffer of that size holds it).
std::string cut_to_bytes(std::string_view utf8, std::size_t max_bytes);

/// Compares two UTF-8 texts in CP932 code order: as unsigned byte strings, a prefix being
/// smaller. A character CP932 lacks sorts after every CP932 character, by code point.
/// Returns <0, 0 or >0.
int compare(std::string_view a, std::string_view b);

/// Maps half-width ASCII, the space and half-width katakana to their full-width forms and
/// letters (Latin, Greek, Cyrillic, full-width too) to upper case. A half-width voiced or
/// semi-voiced mark joins the kana before it only when both fall in one 2-byte piece of the
/// CP932 text cut from the front, as the locale mapping the host users know behaves.
std::string to_fullwidth_upper(std::string_view utf8);

} // namespace tessaly::cp932
