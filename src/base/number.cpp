// Strict, locale-free number syntax; std::from_chars does the conversion once the syntax is known.
#include "base/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tessaly {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::size_t skip_digits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_digit(text[pos]))
        ++pos;
    return pos;
}

// Given text without spaces, we return whether it is sign, mantissa and optional exponent.
bool is_real_syntax(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t int_begin = pos;
    pos = skip_digits(text, pos);
    std::size_t digits = pos - int_begin;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t frac_begin = ++pos;
        pos = skip_digits(text, pos);
        digits += pos - frac_begin;
    }
    if (digits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t exp_begin = pos;
        pos = skip_digits(text, pos);
        if (pos == exp_begin) return false;
    }
    return pos == text.size();
}

// Given unsigned text of real syntax, we return whether its value is below 1 in magnitude: the
// power of ten of its first non-zero digit plus its exponent is negative. This tells underflow
// from overflow, however the digits and the exponent share the magnitude ("1000e-1").
bool is_below_one(std::string_view text) {
    const std::size_t exp_at = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exp_at);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    long long magnitude = first < point ? static_cast<long long>(point - first) - 1
                                        : -static_cast<long long>(first - point);
    if (exp_at != std::string_view::npos) {
        std::string_view exponent = text.substr(exp_at + 1);
        const bool negative = exponent.front() == '-';
        if (exponent.front() == '+' || exponent.front() == '-') exponent.remove_prefix(1);
        long long value = 0;
        // Saturate: an exponent this large decides the magnitude alone.
        for (const char c : exponent)
            value = std::min(value * 10 + (c - '0'), 1'000'000'000'000LL);
        magnitude += negative ? -value : value;
    }
    return magnitude < 0;
}

} // namespace

std::optional<double> parse_real(std::string_view text) {
    text = trim_spaces(text);
    if (!is_real_syntax(text)) return std::nullopt;
    const bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // A value too small for a double is zero to any drawing; one too large is not a number.
        if (!is_below_one(text)) return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> parse_int(std::string_view text) {
    text = trim_spaces(text);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // from_chars takes a "-" itself but never a "+", and never a sign after ours.
    if (text.empty() || (plus && !is_digit(text.front()))) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool is_number(std::string_view text, std::string_view kind) {
    if (kind == "i") return parse_int(text).has_value();
    if (kind == "d") return parse_real(text).has_value();
    return true;
}

} // namespace tessaly
