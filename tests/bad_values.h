// The bad values typed into every field, by the palette's bad-input test and the CLI's.
#pragma once

#include <string>
#include <vector>

namespace tessaly::bad_input {

struct BadValue {
    const char* name;
    std::string text;
};

/// Empty, letters, overflow, nan, minus zero, full-width digits, surrounding spaces, a path
/// part, a line break, a long text and a character CP932 lacks.
inline const std::vector<BadValue>& bad_values() {
    static const std::vector<BadValue> values = {
        {"empty", ""},
        {"letters", "abc"},
        {"overflow", "1e999"},
        {"nan", "nan"},
        {"minus_zero", "-0"},
        {"full_width_digits", "１２"},
        {"surrounding_spaces", " 12 "},
        {"dots_backslash", "..\\x"},
        {"line_break", "1\r\n2"},
        {"long", std::string(400, '9')},
        {"not_in_cp932", "1\xF0\x9F\x98\x80"}, // U+1F600
    };
    return values;
}

} // namespace tessaly::bad_input
