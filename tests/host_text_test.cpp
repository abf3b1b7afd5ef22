// The text rules of the host dialogues: history lines, answers in prompts, safe input.
#include "host/block_file.h"
#include "host/host_text.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Each row pairs a text with the lines split_lines must return. A lone CR and a lone LF each end a
// line, as CRLF does. A trailing CRLF adds no empty last line. "\n\r" counts as two breaks, so an
// empty line falls between them.
TEST(SplitLines, EveryLineBreakKind) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> lines;
    } rows[] = {
        {"empty", "", {}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"cr and lf mixed", "a\rb\nc", {"a", "b", "c"}},
        {"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"lf cr is two breaks", "a\n\rb", {"a", "", "b"}},
    };
    for (const auto& row : rows) {
        // SCOPED_TRACE puts the row's name in any failure, since every row fails at the same
        // EXPECT_EQ.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(split_lines(row.text), row.lines);
    }
}

TEST(QuotedText, TakesWhatIsBetweenTheFirstTwoQuotes) {
    // Only the text inside the first pair of quotes counts, so a second quoted text is ignored. An
    // empty pair, an unclosed quote and a missing quote all give the empty string.
    EXPECT_EQ(quoted_text("現在の画層:  \"外形\""), "外形");
    EXPECT_EQ(quoted_text("現在の画層: \"A\" \"B\""), "A");
    EXPECT_EQ(quoted_text("現在の画層: \"\""), "");
    EXPECT_EQ(quoted_text("現在の画層: \"開いたまま"), "");
    EXPECT_EQ(quoted_text("現在の画層: 0"), "");
}

// The expected pair holds the first two comma-separated texts inside the angle brackets. A third
// number is dropped and a missing second comes back empty. No complete pair of brackets gives
// nullopt. The last row shows that a '>' before the '<' does not end the search.
TEST(PointTextsOfPrompt, ReadsXAndYBetweenTheBrackets) {
    using Texts = std::optional<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        const char* prompt;
        Texts texts;
    } rows[] = {
        {"three numbers", "LASTPOINT の新しい値を入力 <12.5,-3,0>: ", Texts{{"12.5", "-3"}}},
        {"two numbers", "LASTPOINT <12.5,-3>: ", Texts{{"12.5", "-3"}}},
        {"one number", "LASTPOINT <7>: ", Texts{{"7", ""}}},
        {"no brackets", "LASTPOINT: ", std::nullopt},
        {"no closing bracket", "LASTPOINT <1,2", std::nullopt},
        {"closing before opening", "a > LASTPOINT <1,2,3>", Texts{{"1", "2"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(point_texts_of_prompt(row.prompt), row.texts);
    }
}

TEST(SafeHostText, ControlCharactersAndLineBreaksAreNotTyped) {
    // Spaces and Japanese pass is_safe_host_text, but CR, LF, Esc and Tab each fail it.
    // is_safe_host_word also refuses the space that the text check allows.
    EXPECT_TRUE(is_safe_host_text("外形 線"));
    EXPECT_FALSE(is_safe_host_text("a\rb"));
    EXPECT_FALSE(is_safe_host_text("a\nb"));
    EXPECT_FALSE(is_safe_host_text("a\x1b"));
    EXPECT_FALSE(is_safe_host_text("a\tb"));
    EXPECT_TRUE(is_safe_host_word("外形"));
    EXPECT_FALSE(is_safe_host_word("外 形"));
}

// The byte limit is counted in CP932. In "aあ", a takes one byte and あ two, so a limit of 2 keeps
// only "a" and a limit of 3 keeps both. Half-width katakana take one byte each, so a limit of 3
// keeps three of them.
TEST(Cp932CutToBytes, NeverSplitsACharacter) {
    EXPECT_EQ(cp932::cut_to_bytes("abc", 2), "ab");
    EXPECT_EQ(cp932::cut_to_bytes("aあ", 2), "a");
    EXPECT_EQ(cp932::cut_to_bytes("aあ", 3), "aあ");
    EXPECT_EQ(cp932::cut_to_bytes("ｺﾏﾝﾄﾞ", 3), "ｺﾏﾝ");
}

TEST(SafeBlockName, SameSafeNameEveryTime) {
    const struct {
        const char* name;
        const char* in;
        const char* out;
    } rows[] = {
        {"plain", "screw_M6_6", "screw_M6_6"},
        {"forbidden characters", "a b<c>d/e\\f\"g:h;i?j*k|l,m=n`o",
         "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o"},
        {"control characters go", "a\rb\nc\x1b", "abc"},
        {"trailing dots go", "M2.5..", "M2.5"},
        {"japanese kept", "ねじ穴_M6", "ねじ穴_M6"},
    };
    // The result is fed back in a second time to show that safe_block_name leaves an already-safe
    // name as it is. The rows cover forbidden characters turning into '_', control characters
    // being removed, trailing dots dropped, and Japanese kept.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(safe_block_name(row.in), row.out);
        EXPECT_EQ(safe_block_name(safe_block_name(row.in)), row.out);
    }
}

} // namespace
} // namespace tessaly
