// format_real: the fixed and scientific forms, their limits, and a round trip against %.15G.
#include "dxf/format_real.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <string_view>

namespace tessaly {
namespace {

struct FormatRow {
    const char* name;
    double value;
    const char* expected;
};

TEST(FormatReal, WritesEachFormAndItsLimits) {
    // The rows test each limit from both sides: 0.0001 is the smallest value written in fixed form
    // and 999999999999999 the largest, so 0.000099999 and 1E15 switch to scientific. A value that
    // rounds across a limit at fifteen significant digits takes the form of the rounded result, as
    // 999999999999999.9 becomes 1E15. Negative zero is written without a sign.
    const FormatRow rows[] = {
        {"integral positive", 10.0, "10"},
        {"integral negative", -5.0, "-5"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"half", 2.5, "2.5"},
        {"negative fraction", -0.75, "-0.75"},
        {"one third has fifteen digits", 1.0 / 3.0, "0.333333333333333"},
        {"binary noise rounds away", 0.1 + 0.2, "0.3"},
        {"cosine of a right angle stays non-zero", std::cos(std::numbers::pi / 2),
         "6.12323399573677E-17"},
        {"small", 1E-5, "1E-5"},
        {"negative small", -1.5E-7, "-1.5E-7"},
        {"smallest fixed", 0.0001, "0.0001"},
        {"just below smallest fixed", 0.000099999, "9.9999E-5"},
        {"rounds up to smallest fixed", 0.00009999999999999999, "0.0001"},
        {"largest fixed", 999999999999999.0, "999999999999999"},
        {"smallest scientific large", 1E15, "1E15"},
        {"rounds up to scientific", 999999999999999.9, "1E15"},
        {"large with digits", 123456789012345678.0, "1.23456789012346E17"},
        {"negative large", -2.5E20, "-2.5E20"},
        {"largest double", std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(format_real(row.value), row.expected);
    }
}

// printf's %.15G, in the host-facing exponent form: no "+" and no leading zeros.
std::string printf_reference(double value) {
    // The longest %.15G text, such as -1.79769313486232E+308, is 22 characters, so 64 bytes never
    // truncate.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    const auto e = text.find('E');
    if (e == std::string::npos) return text;
    std::size_t digits = e + 1;
    std::string sign;
    // Worked example: "1.5E-07" has e at 3; the '-' is kept as sign, the zero is skipped, giving
    // "1.5E-7", while "1E+15" loses its '+' to become "1E15".
    if (text[digits] == '+' || text[digits] == '-') {
        if (text[digits] == '-') sign = "-";
        ++digits;
    }
    // The digits + 1 bound leaves at least one exponent digit even when every digit is a zero.
    while (digits + 1 < text.size() && text[digits] == '0')
        ++digits;
    return text.substr(0, e + 1) + sign + text.substr(digits);
}

double parse(std::string_view text) {
    // Starting from NaN means a failed parse returns a value that equals nothing, so the caller's
    // comparison fails too, not only the expectations here.
    double value = std::numeric_limits<double>::quiet_NaN();
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    // The whole text must be consumed, so trailing characters such as a stray sign fail.
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

TEST(FormatReal, RoundTripsRandomValuesToFifteenDigits) {
    std::mt19937_64 random(20240531); // fixed: a failure must be reproducible
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < 4000; ++i) {
        // Mantissas in [1, 10) times 10^-30 to 10^30 cover both forms and both limits. Any
        // inexactness of pow is harmless, since both sides format the same value.
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        if (negative(random)) value = -value;
        const std::string text = format_real(value);
        const std::string reference = printf_reference(value);
        SCOPED_TRACE(reference);
        EXPECT_EQ(text, reference);
        // Reading the text back gives the value rounded to 15 significant digits.
        EXPECT_EQ(parse(text), parse(reference));
        // No '+' sign, lowercase exponent or comma may appear in the text.
        EXPECT_EQ(text.find_first_of("+e,"), std::string::npos);
    }
}

} // namespace
} // namespace tessaly
