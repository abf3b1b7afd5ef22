// Host dialogue text rules.
#include "host/host_text.h"

#include <algorithm>

namespace tessaly {

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // A lone CR or LF ends a line, and CRLF counts as one break: "a\r\nb\n\nc" gives "a", "b",
        // "", "c". A trailing break adds no empty last line, because the loop stops once start
        // reaches the end.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string quoted_text(std::string_view line) {
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos) return {};
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    // Only the first pair of double quotes counts: for the line `x "0" "1"` the result is "0". A
    // missing closing quote gives empty text.
    return std::string(line.substr(open + 1, close - open - 1));
}

std::optional<std::pair<std::string, std::string>> point_texts_of_prompt(std::string_view prompt) {
    const std::size_t open = prompt.find('<');
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view value = prompt.substr(open + 1);
    const std::size_t close = value.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the first '>' is ignored. For "<10.5,20,0>" the result is "10.5" and "20". With
    // no comma, the second text is empty.
    value = value.substr(0, close);
    const std::size_t first = value.find(',');
    if (first == std::string_view::npos) return std::pair{std::string(value), std::string()};
    const std::string_view rest = value.substr(first + 1);
    return std::pair{std::string(value.substr(0, first)),
                     std::string(rest.substr(0, rest.find(',')))};
}

bool is_safe_host_text(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool is_safe_host_word(std::string_view text) {
    // Same control-byte rule as above, and a space is refused as well.
    return is_safe_host_text(text) && text.find(' ') == std::string_view::npos;
}

} // namespace tessaly
