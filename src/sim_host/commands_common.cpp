// Helpers the command groups share: keywords, name patterns and shown numbers.
#include "platform/cp932_utf8.h"
#include "sim_host/commands.h"
#include "sim_host/wording.h"

#include <vector>

namespace tessaly::sim {
namespace {

char32_t fold(char32_t c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    while (!text.empty()) {
        const auto c = cp932::detail::decode_utf8(text);
        out.push_back(c.valid ? fold(c.code) : 0xFFFD);
        text.remove_prefix(c.length);
    }
    return out;
}

} // namespace

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool is_keyword(std::string_view word, std::initializer_list<std::string_view> keywords) {
    for (const std::string_view k : keywords)
        if (same_name(word, k)) return true;
    return false;
}

// Given a name and a pattern, we return whether the pattern matches, by the usual greedy walk
// that remembers the last "*" and retries from it: linear-times-pattern, never exponential.
bool matches_wildcard(std::string_view name, std::string_view pattern) {
    const std::vector<char32_t> n = code_points(name);
    const std::vector<char32_t> p = code_points(pattern);
    std::size_t i = 0, j = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == '*') {
            star = j++;
            resume = i;
        } else if (star != std::string_view::npos) {
            j = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == '*')
        ++j;
    return j == p.size();
}

bool is_valid_name(std::string_view name) {
    if (name.empty() || code_points(name).size() > 255) return false;
    return name.find_first_of("<>/\\\":;?*|,=`") == std::string_view::npos;
}

std::string shown(double value) {
    return fixed_decimals(value, 4);
}

} // namespace tessaly::sim
