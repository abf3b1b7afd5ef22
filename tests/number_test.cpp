// Number syntax of the palette fields (parse_real, parse_int, is_number) and comma_field.
#include "base/number.h"
#include "base/text_fields.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// One row of the parse_real tables. The name labels the case in the SCOPED_TRACE output, text is
// the input, and value is the expected result, where nullopt means the text must be refused.
struct RealRow {
    const char* name;
    std::string text;
    std::optional<double> value;
};

// Every accepted form must also pass is_number with kind "d", so the two functions are held to one
// syntax. "1e-400" shows that underflow is accepted as 0.0, not refused. The many-digit row must
// come out exactly equal to the double 3.141592653589793.
TEST(ParseReal, AcceptsSignDigitsFractionAndExponent) {
    const std::vector<RealRow> rows = {
        {"integer", "10", 10.0},
        {"fraction", "2.5", 2.5},
        {"no integer part", ".5", 0.5},
        {"no fraction digits", "5.", 5.0},
        {"plus sign", "+3", 3.0},
        {"minus sign", "-0.75", -0.75},
        {"minus without integer part", "-.5", -0.5},
        {"exponent", "1e3", 1000.0},
        {"upper-case exponent with sign", "2.5E-2", 0.025},
        {"exponent with plus", "1e+2", 100.0},
        {"fraction point then exponent", "5.e1", 50.0},
        {"surrounding spaces", "  12.5  ", 12.5},
        {"leading zeros", "007", 7.0},
        {"largest double", "1.7976931348623157e308", 1.7976931348623157e308},
        {"too small for a double is zero", "1e-400", 0.0},
        {"many digits", "3.14159265358979323846264338327950288", 3.141592653589793},
    };
    // All rows share one test body, so SCOPED_TRACE adds the row name to any failure inside this
    // iteration.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Comparing the optionals checks presence and value at once. An empty result against an
        // expected 10.0 fails, and so does a wrong number.
        EXPECT_EQ(parse_real(row.text), row.value);
        EXPECT_TRUE(is_number(row.text, "d"));
    }
}

TEST(ParseReal, RejectsEverythingElse) {
    // "1" followed by 400 zeros and then "e-1" is 10^399, so overflow must be judged on the whole
    // value and not on the written exponent alone. "1.8e308" is just past the largest double,
    // about 1.7977e308. The NUL row is built with an explicit length so the NUL stays inside the
    // string.
    const std::vector<RealRow> rows = {
        {"empty", "", std::nullopt},
        {"spaces only", "   ", std::nullopt},
        {"point only", ".", std::nullopt},
        {"plus only", "+", std::nullopt},
        {"minus only", "-", std::nullopt},
        {"exponent without digits", "1e", std::nullopt},
        {"exponent sign without digits", "1e+", std::nullopt},
        {"exponent without mantissa", "e5", std::nullopt},
        {"point and exponent only", ".e5", std::nullopt},
        {"inf", "inf", std::nullopt},
        {"nan", "nan", std::nullopt},
        {"infinity", "infinity", std::nullopt},
        {"signed infinity", "-Infinity", std::nullopt},
        {"hex", "0x10", std::nullopt},
        {"hex float", "0x1p3", std::nullopt},
        {"dollar hex", "$10", std::nullopt},
        {"thousands separator", "1,000", std::nullopt},
        {"decimal comma", "1,5", std::nullopt},
        {"full-width digits", "１２", std::nullopt},
        {"full-width point", "1．5", std::nullopt},
        {"space inside", "1 2", std::nullopt},
        {"space after sign", "- 5", std::nullopt},
        {"leading tab", "\t5", std::nullopt},
        {"trailing tab", "5\t", std::nullopt},
        {"line end", "5\r\n", std::nullopt},
        {"full-width space", "\u30005", std::nullopt},
        {"plus minus", "+-5", std::nullopt},
        {"double minus", "--5", std::nullopt},
        {"two points", "1.2.3", std::nullopt},
        {"two exponents", "1e2e3", std::nullopt},
        {"trailing letter", "5mm", std::nullopt},
        {"overflow", "1e400", std::nullopt},
        {"negative overflow", "-1e400", std::nullopt},
        {"just above the largest double", "1.8e308", std::nullopt},
        {"overflow written with a negative exponent", "1" + std::string(400, '0') + "e-1",
         std::nullopt},
        {"huge exponent", "1e99999999999999999999", std::nullopt},
        {"NUL inside", std::string("1\0", 2), std::nullopt},
    };
    // Each refused text must give nullopt from parse_real and false from is_number with "d", so
    // neither function can accept what the other refuses.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parse_real(row.text), std::nullopt);
        EXPECT_FALSE(is_number(row.text, "d"));
    }
}

// The three texts are 1e-99999999999999999999, 0. followed by 400 zeros and a 1 (which is 1e-401),
// and -1e-800 written with 400 leading zeros. Each must parse to a zero value. EXPECT_EQ treats
// -0.0 as equal to 0.0, so the sign of the zero is not checked.
TEST(ParseReal, UnderflowIsZeroWhateverTheDigits) {
    for (const std::string& text :
         {std::string("1e-99999999999999999999"), "0." + std::string(400, '0') + "1",
          "-" + std::string(400, '0') + "1e-800"}) {
        SCOPED_TRACE(text);
        const auto value = parse_real(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, 0.0);
    }
}

// Like RealRow, but the expected value is an int and nullopt means the text is refused.
struct IntRow {
    const char* name;
    std::string text;
    std::optional<int> value;
};

// The accepted range is exactly INT_MIN to INT_MAX. "-0" gives 0, and spaces around the digits are
// allowed, as they are for parse_real.
TEST(ParseInt, AcceptsSignedDecimal32BitIntegers) {
    const std::vector<IntRow> rows = {
        {"zero", "0", 0},
        {"positive", "42", 42},
        {"plus sign", "+7", 7},
        {"negative", "-15", -15},
        {"negative zero", "-0", 0},
        {"leading zeros", "0010", 10},
        {"surrounding spaces", "  3 ", 3},
        {"largest", "2147483647", INT_MAX},
        {"smallest", "-2147483648", INT_MIN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parse_int(row.text), row.value);
        EXPECT_TRUE(is_number(row.text, "i"));
    }
}

// "1." and ".5" are refused here although parse_real accepts them, so an integer is digits only.
// 2147483648 and -2147483649 are one step past either end of the int range.
TEST(ParseInt, RejectsEverythingElse) {
    const std::vector<std::string> rows = {
        "",
        "  ",
        "+",
        "-",
        "+-5",
        "--5",
        "++5",
        "- 5",
        "+ 5",
        "1 2",
        "\t5",
        "5\t",
        "1.0",
        "1.",
        ".5",
        "1e3",
        "0x10",
        "$10",
        "1,000",
        "１２",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "inf",
        "nan",
        "5a",
        "\u30005",
    };
    for (const auto& text : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_int(text), std::nullopt);
        // is_number with kind "i" must refuse exactly what parse_int refuses.
        EXPECT_FALSE(is_number(text, "i"));
    }
}

// Only the kinds "i" and "d" are checked. Any other kind, including "", "s" and the upper-case
// "I", reports true for any text, even an empty one.
TEST(IsNumber, ChecksOnlyTheTwoKinds) {
    const struct {
        const char* name;
        const char* text;
        const char* kind;
        bool number;
    } rows[] = {
        {"integer kind takes an integer", "12", "i", true},
        {"integer kind refuses a fraction", "1.5", "i", false},
        {"integer kind refuses an exponent", "1e2", "i", false},
        {"real kind takes a fraction", "1.5", "d", true},
        {"real kind takes an integer", "12", "d", true},
        {"empty text fails", "", "d", false},
        {"other kind has nothing to check", "abc", "s", true},
        {"empty kind has nothing to check", "", "", true},
        {"kinds are case-sensitive", "abc", "I", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_number(row.text, row.kind), row.number);
    }
}

// comma_field splits on every comma, with no trimming and no quoting, and counts fields from zero.
// "a,,b" has the three fields "a", "" and "b". Any index outside the fields, including -1, INT_MIN
// and INT_MAX, gives "".
TEST(CommaField, CountsFieldsFromZero) {
    const struct {
        const char* name;
        std::string text;
        int n;
        std::string field;
    } rows[] = {
        {"first of three", "a,,b", 0, "a"},
        {"empty middle field", "a,,b", 1, ""},
        {"last field", "a,,b", 2, "b"},
        {"past the last field", "a,,b", 3, ""},
        {"negative index", "a,,b", -1, ""},
        {"lowest index", "a,b", INT_MIN, ""},
        {"highest index", "a,b", INT_MAX, ""},
        {"no comma, field 0", "abc", 0, "abc"},
        {"no comma, field 1", "abc", 1, ""},
        {"empty text", "", 0, ""},
        {"leading comma", ",a", 0, ""},
        {"trailing comma", "a,", 1, ""},
        {"no trimming", " a , b ", 1, " b "},
        {"no quoting", "\"a,b\",c", 1, "b\""},
        {"Japanese fields", "太,細,破,中", 2, "破"},
    };
    // In the quoting row "\"a,b\",c" splits into "a (with its quote), b" (with its quote) and c,
    // so field 1 keeps the trailing quote. The Japanese row shows that commas between multi-byte
    // characters still split cleanly.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(comma_field(row.text, row.n), row.field);
    }
}

} // namespace
} // namespace tessaly
