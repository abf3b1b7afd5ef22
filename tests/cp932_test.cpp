// The CP932 codec at the boundaries and the CP932 text helpers: lengths, code order and the
// full-width upper-case mapping the text tools search with.
#include "platform/cp932.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaly::cp932 {
namespace {

// One case: a UTF-8 text and the exact CP932 bytes it must encode to and decode from; name only
// labels failures through SCOPED_TRACE.
struct RoundTripRow {
    const char* name;
    std::string utf8;
    std::string bytes;
};

// The control-character row builds both strings with an explicit length of 7, because a plain
// literal would end at its embedded NUL.
TEST(Cp932Codec, RoundTripsTextCp932Has) {
    const std::vector<RoundTripRow> rows = {
        {"empty", "", ""},
        {"japanese", "日本語のテキスト",
         "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67"},
        {"half-width katakana", "ｶﾞｷﾞ｡ﾟ", "\xB6\xDE\xB7\xDE\xA1\xDF"},
        {"NEC special characters", "①㈱∵", "\x87\x40\x87\x8A\x81\xE6"},
        {"IBM extension", "ⅰ纊", "\xFA\x40\xFA\x5C"},
        {"backslash and tilde stay ASCII", "C:\\a~b", "C:\\a~b"},
        {"full-width tilde", "～", "\x81\x60"},
        {"Microsoft's dash, minus, parallel and not sign", "―－∥￢",
         "\x81\x5C\x81\x7C\x81\x61\x81\xCA"},
        {"control characters, CR LF and NUL", std::string("a\r\n\tb\0c", 7),
         std::string("a\r\n\tb\0c", 7)},
        {"user-defined area", "\uE000\uE757", "\xF0\x40\xF9\xFC"},
        {"last character", "黑", "\xFC\x4B"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CodecError error;
        const auto bytes = from_utf8(row.utf8, &error);
        // ASSERT rather than EXPECT ends the row when encoding fails, so the empty optional is not
        // dereferenced below; error.message then says why.
        ASSERT_TRUE(bytes.has_value()) << error.message;
        EXPECT_EQ(*bytes, row.bytes);
        const auto text = to_utf8(row.bytes, &error);
        ASSERT_TRUE(text.has_value()) << error.message;
        EXPECT_EQ(*text, row.utf8);
    }
}

TEST(Cp932Codec, ReadsDuplicateCodesAsOneCharacter) {
    // The NEC-selected copies of the IBM extension read as the same characters; writing them
    // back uses the IBM codes.
    EXPECT_EQ(to_utf8("\xEE\xEF"), "ⅰ");
    EXPECT_EQ(to_utf8("\xED\x40"), "纊");
    // Two byte pairs read as one character and writing picks one of them, so for such characters
    // decoding then encoding does not give back the input. These calls use the one-argument forms
    // and compare the optional directly, which fails when it is empty.
    EXPECT_EQ(from_utf8("ⅰ纊"), "\xFA\x40\xFA\x5C");
}

// offset is the byte position in the input where the failure is expected; said only has to occur
// somewhere in the message.
struct ErrorRow {
    const char* name;
    std::string input;
    std::size_t offset;
    std::string said; // a part of the message
};

TEST(Cp932Codec, ReportsCharactersCp932LacksWhereTheyAre) {
    // Offsets count bytes of the UTF-8 input, not characters: in "after other text" each kanji
    // takes three bytes, so the error sits at 6. The emoji row points at the first byte of its
    // four-byte sequence. Rows that are not UTF-8 expect "UTF-8" in the message instead of a code
    // point.
    const std::vector<ErrorRow> rows = {
        {"e acute", "caf\u00E9", 3, "U+00E9"},
        {"emoji", "ab\U0001F389c", 2, "U+1F389"},
        {"wave dash is not the full-width tilde", "x\u301C", 1, "U+301C"},
        {"yen sign is not the backslash", "\u00A5100", 0, "U+00A5"},
        {"overline is not the tilde", "a\u203E", 1, "U+203E"},
        {"em dash is not the horizontal bar", "\u2014", 0, "U+2014"},
        {"minus sign is not the full-width hyphen-minus", "1\u2212", 1, "U+2212"},
        {"double vertical line is not the parallel sign", "\u2016", 0, "U+2016"},
        {"katakana VA", "\u30F7", 0, "U+30F7"},
        {"C1 control", "a\u0080", 1, "U+0080"},
        {"after other text", "日本\u00E9", 6, "U+00E9"},
        {"not UTF-8", "a\xFF", 1, "UTF-8"},
        {"encoded surrogate", "\xED\xA0\x80", 0, "UTF-8"},
        {"overlong slash", "\xC0\xAF", 0, "UTF-8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CodecError error;
        EXPECT_FALSE(from_utf8(row.input, &error).has_value());
        EXPECT_EQ(error.offset, row.offset);
        EXPECT_NE(error.message.find(row.said), std::string::npos) << error.message;
    }
}

TEST(Cp932Codec, ReportsTruncatedUtf8AtTheEnd) {
    CodecError error;
    // "あ" is three bytes in UTF-8; keeping two leaves an unfinished sequence, and the error points
    // at its start, offset 2 right after "ab", not at the end of the input.
    EXPECT_FALSE(from_utf8(std::string("ab") + std::string("あ").substr(0, 2), &error));
    EXPECT_EQ(error.offset, 2u);
    EXPECT_FALSE(error.message.empty());
}

TEST(Cp932Codec, ReportsBytesThatAreNotCp932) {
    // Offsets here are positions in the CP932 input; a bad pair is reported at its first byte with
    // both bytes in the message, as "x\x81\x7F" at 1 with "0x81 0x7F".
    const std::vector<ErrorRow> rows = {
        {"0x80", "a\x80", 1, "0x80"},
        {"0xA0", "\xA0", 0, "0xA0"},
        {"0xFD", "ab\xFD", 2, "0xFD"},
        {"0xFF", "\xFF", 0, "0xFF"},
        {"lead byte and a space", "\x82\x20", 0, "0x82 0x20"},
        {"lead byte and DEL", "x\x81\x7F", 1, "0x81 0x7F"},
        {"unassigned double-byte code", "\x85\x40", 0, "0x85 0x40"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CodecError error;
        EXPECT_FALSE(to_utf8(row.input, &error).has_value());
        EXPECT_EQ(error.offset, row.offset);
        EXPECT_NE(error.message.find(row.said), std::string::npos) << error.message;
    }
}

TEST(Cp932Codec, ReportsALeadByteAtTheEnd) {
    CodecError error;
    // A lead byte as the last byte has no partner, so the error points at the lead byte itself and
    // the message says "incomplete" rather than naming a pair.
    EXPECT_FALSE(to_utf8("AB\x81", &error).has_value());
    EXPECT_EQ(error.offset, 2u);
    EXPECT_NE(error.message.find("incomplete"), std::string::npos) << error.message;
}

TEST(Cp932Text, LeadBytes) {
    // Rows sit on both sides of each boundary so an off-by-one shows: true at 0x81, 0x9F, 0xE0 and
    // 0xFC, false at 0x80, 0xA0, 0xDF and 0xFD.
    const struct {
        unsigned char byte;
        bool lead;
    } rows[] = {{0x00, false}, {0x5C, false}, {0x7E, false}, {0x80, false}, {0x81, true},
                {0x9F, true},  {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xE0, true},
                {0xFC, true},  {0xFD, false}, {0xFF, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        EXPECT_EQ(is_lead_byte(row.byte), row.lead);
    }
}

TEST(Cp932Text, ByteLengthCountsDoubleByteCharactersTwice) {
    // byte_length reads UTF-8 and counts CP932 bytes: "M6ﾎﾞﾙﾄ穴" gives 2 + 4 + 2 = 8. A character
    // CP932 lacks counts two whatever its UTF-8 length ("café" gives 3 + 2 = 5), and so does a
    // byte that is not UTF-8 ("a\xFF" gives 1 + 2).
    const struct {
        const char* name;
        std::string text;
        std::size_t length;
    } rows[] = {
        {"empty", "", 0},
        {"ASCII", "M6 x 10", 7},
        {"half-width katakana", "ﾎﾞﾙﾄ", 4},
        {"full-width", "ボルト", 6},
        {"mixed", "M6ﾎﾞﾙﾄ穴", 8},
        {"character CP932 lacks", "caf\u00E9", 5},
        {"emoji", "\U0001F389", 2},
        {"byte that is not UTF-8", "a\xFF", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(byte_length(row.text), row.length);
    }
}

TEST(Cp932Text, ByteLengthAgreesWithTheCodec) {
    for (const std::string text : {"日本語 text ﾃｷｽﾄ", "①㈱∵～＼", "\\~\"'", "ⅰ纊黑\uE000"}) {
        SCOPED_TRACE(text);
        const auto bytes = from_utf8(text);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(byte_length(text), bytes->size());
    }
}

// Each comparison is 0 or 1, so the difference is -1, 0 or 1; the tests pin only compare's sign,
// not its magnitude.
int sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(Cp932Text, CompareOrdersByCp932Bytes) {
    const struct {
        const char* name;
        std::string a;
        std::string b;
        int order;
    } rows[] = {
        {"equal", "M6ﾎﾞﾙﾄ", "M6ﾎﾞﾙﾄ", 0},
        {"both empty", "", "", 0},
        {"prefix is smaller", "A", "AB", -1},
        {"empty is smallest", "", "\x01", -1},
        {"digits compare as bytes", "A10", "A2", -1},
        {"ASCII before double-byte", "~", "ａ", -1},
        {"full-width tilde 0x8160 before hiragana 0x82A0, unlike code points", "～", "あ", -1},
        {"hiragana before katakana", "あ", "ア", -1},
        {"level-1 kanji before half-width katakana", "亜", "ｱ", -1},
        {"half-width katakana before level-2 kanji at 0xE0", "ﾝ", "漾", -1},
        {"double-byte prefix", "あ", "あい", -1},
        {"a character CP932 lacks after the last CP932 character", "黑", "\u00E9", -1},
        {"characters CP932 lacks by code point", "\u00E9", "\U0001F389", -1},
        {"a character CP932 lacks after a longer CP932 text", "a\u00E9", "a黑黑", 1},
        {"bytes that are not UTF-8 after everything", "\U0001F389", "\xFF", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sign(compare(row.a, row.b)), row.order);
        // Each pair is also checked with its arguments swapped, so compare must then give the
        // opposite sign.
        EXPECT_EQ(sign(compare(row.b, row.a)), -row.order);
    }
}

TEST(Cp932Text, CompareSortsAListInCodeOrder) {
    std::vector<std::string> lines = {"B", "ｱ", "A2", "漾", "A10", "あ", "亜", "a"};
    // compare(a, b) < 0 serves as the strict ordering; "A10" comes before "A2" because the byte
    // '1' is below '2', with no numeric reading.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    EXPECT_EQ(lines, (std::vector<std::string>{"A10", "A2", "B", "a", "あ", "亜", "ｱ", "漾"}));
}

// The rows show that a sound mark joins its kana only when that kana opens a piece: at the start,
// after a kanji, after a character CP932 lacks or after a joined pair. After an ASCII letter or a
// plain kana the mark maps alone ("ｱｶﾞ" gives "アカ゛"). Pairs with no combined form, such as ﾜﾞ and
// ｶﾟ, stay two characters.
TEST(Cp932Text, FullwidthUpperMapsPieceByPiece) {
    const struct {
        const char* name;
        std::string text;
        std::string mapped;
    } rows[] = {
        {"empty", "", ""},
        {"letters, space and digit", "m 6", "Ｍ　６"},
        {"no space", "M6", "Ｍ６"},
        {"voiced mark in one piece with its kana", "ｶﾞ", "ガ"},
        {"voiced mark cut off by the piece before", "aｶﾞ", "Ａカ゛"},
        {"kana after a kanji starts a piece", "漢ｶﾞ", "漢ガ"},
        {"kana after a character CP932 lacks starts a piece", "\u00E9ｶﾞ", "\u00E9ガ"},
        {"two voiced kana", "ｶﾞｷﾞ", "ガギ"},
        {"kana then voiced kana", "ｱｶﾞ", "アカ゛"},
        {"VU", "ｳﾞ", "ヴ"},
        {"semi-voiced", "ﾊﾟﾎﾟ", "パポ"},
        {"voiced HO", "ﾎﾞﾙﾄ", "ボルト"},
        {"no VA in CP932", "ﾜﾞ", "ワ゛"},
        {"a kana that takes no mark", "ｱﾞ", "ア゛"},
        {"semi-voiced mark on KA", "ｶﾟ", "カ゜"},
        {"marks alone", "ﾞﾟ", "゛゜"},
        {"punctuation", "｡｢｣､･ｰｦｯ", "。「」、・ーヲッ"},
        {"signs", "\\~\"'-_|`^{}", "＼～＂＇－＿｜｀＾｛｝"},
        {"Greek, Cyrillic and full-width lower case", "αβωбяёａｚ", "ΑΒΩБЯЁＡＺ"},
        {"small Roman numerals", "ⅰⅹ", "ⅠⅩ"},
        {"final sigma, which CP932 lacks, stays", "ς", "ς"},
        {"already full-width upper case", "ＡＢＣ　１２３ガ漢字", "ＡＢＣ　１２３ガ漢字"},
        {"controls and line ends stay", "a\r\nb\t\x7F", "Ａ\r\nＢ\t\x7F"},
        {"characters CP932 lacks stay", "\u00E9\U0001F389", "\u00E9\U0001F389"},
        {"bytes that are not UTF-8 stay", "a\xFFｶﾞ", "Ａ\xFFガ"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(to_fullwidth_upper(row.text), row.mapped);
    }
}

TEST(Cp932Text, FullwidthFormsAreDoubleByteCp932Characters) {
    // Every half-width character maps to one double-byte character the codec can write, so a
    // mapped search key can still reach the host.
    std::vector<std::string> singles;
    for (char c = ' '; c < 0x7F; ++c)
        singles.emplace_back(1, c);
    // Half-width katakana are built as UTF-8 by hand: U+FF61 to U+FF9F encode as EF BD xx below
    // U+FF80 and EF BE xx from it, with the low six bits in the last byte, so U+FF76 gives EF BD
    // B6.
    for (char32_t code = 0xFF61; code <= 0xFF9F; ++code) {
        std::string utf8 = "\xEF";
        utf8 += static_cast<char>(code < 0xFF80 ? 0xBD : 0xBE);
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
        singles.push_back(utf8);
    }
    for (const auto& single : singles) {
        SCOPED_TRACE(single);
        const std::string mapped = to_fullwidth_upper(single);
        const auto bytes = from_utf8(mapped);
        ASSERT_TRUE(bytes.has_value());
        // Checking the size first keeps front() on a non-empty string; two bytes with a lead byte
        // first are one double-byte character, not two single bytes.
        ASSERT_EQ(bytes->size(), 2u);
        EXPECT_TRUE(is_lead_byte(static_cast<unsigned char>(bytes->front())));
    }
}

} // namespace
} // namespace tessaly::cp932
