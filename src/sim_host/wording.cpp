// Half-width katakana for the older versions and fixed-decimal numbers.
#include "sim_host/wording.h"

#include "platform/cp932_utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tessaly::sim {
namespace {

// Half-width forms of U+30A1 (ァ) to U+30F6 (ヶ), in code point order.
constexpr std::array<std::string_view, 86> halfwidth_kana = {
    "ｧ",  "ｱ",  "ｨ",  "ｲ",  "ｩ",  "ｳ",  "ｪ",  "ｴ", "ｫ",  "ｵ",  "ｶ",  "ｶﾞ", "ｷ",  "ｷﾞ", "ｸ",
    "ｸﾞ", "ｹ",  "ｹﾞ", "ｺ",  "ｺﾞ", "ｻ",  "ｻﾞ", "ｼ", "ｼﾞ", "ｽ",  "ｽﾞ", "ｾ",  "ｾﾞ", "ｿ",  "ｿﾞ",
    "ﾀ",  "ﾀﾞ", "ﾁ",  "ﾁﾞ", "ｯ",  "ﾂ",  "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ",  "ﾄﾞ", "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ",
    "ﾉ",  "ﾊ",  "ﾊﾞ", "ﾊﾟ", "ﾋ",  "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ",  "ﾍﾞ", "ﾍﾟ", "ﾎ",  "ﾎﾞ",
    "ﾎﾟ", "ﾏ",  "ﾐ",  "ﾑ",  "ﾒ",  "ﾓ",  "ｬ",  "ﾔ", "ｭ",  "ﾕ",  "ｮ",  "ﾖ",  "ﾗ",  "ﾘ",  "ﾙ",
    "ﾚ",  "ﾛ",  "ﾜ",  "ﾜ",  "ｲ",  "ｴ",  "ｦ",  "ﾝ", "ｳﾞ", "ｶ",  "ｹ",
};

} // namespace

// Walks the text one UTF-8 sequence at a time; invalid bytes and every character outside the
// handled code points are copied unchanged. The output can outgrow the reserve, because a voiced
// kana becomes two half-width characters.
std::string to_halfwidth_katakana(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto c = cp932::detail::decode_utf8(utf8);
        const std::string_view piece = utf8.substr(0, c.length);
        utf8.remove_prefix(c.length);
        if (!c.valid) {
            out += piece;
        } else if (c.code >= 0x30A1 && c.code <= 0x30F6) {
            // The range holds 86 code points, one per array entry: ド (U+30C9) is index 0x28 and
            // gives "ﾄﾞ".
            out += halfwidth_kana[c.code - 0x30A1];
        } else if (c.code == 0x30FC) {
            out += "ｰ";
        } else if (c.code == 0x30FB) {
            out += "･";
        } else {
            out += piece;
        }
    }
    return out;
}

// Infinity, NaN and a to_chars failure all give "0"; decimals outside 0..20 are clamped first.
std::string fixed_decimals(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    decimals = std::clamp(decimals, 0, 20);
    char buffer[400]; // the largest double has 309 digits before the point
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    // Drops the sign when only zeros remain: -0.001 with 2 decimals gives "-0.00", then "0.00".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string Wording::operator()(std::string_view text) const {
    return halfwidth_ ? to_halfwidth_katakana(text) : std::string(text);
}

// The template is converted before substitution, so arguments are never converted. Slots beyond
// the arguments stay as a literal "{}" and surplus arguments are dropped: fill("{} to {}", {"A"})
// gives "A to {}".
std::string Wording::fill(std::string_view text,
                          std::initializer_list<std::string_view> args) const {
    const std::string worded = (*this)(text);
    std::string out;
    auto arg = args.begin();
    std::size_t pos = 0;
    while (pos < worded.size()) {
        const std::size_t slot = worded.find("{}", pos);
        if (slot == std::string::npos || arg == args.end()) {
            out.append(worded, pos);
            break;
        }
        out.append(worded, pos, slot - pos);
        out += *arg++;
        pos = slot + 2;
    }
    return out;
}

} // namespace tessaly::sim
