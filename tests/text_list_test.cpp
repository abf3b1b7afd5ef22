// The text list rules: replacements, finishing, the listing parser and the history tests.
#include "text_tools/text_list.h"
#include "text_tools/text_tool_settings.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

using Lines = std::vector<std::string>;

// Replacement repeats until the source is gone: "abb" goes to "ab", then "a". When the target
// contains the source there is one pass. For "aab" with ab→ba the expected result is "aba", a
// single replace-all of the original, not the "baa" a second pass would make.
TEST(ReplaceUntilGone, EndsWithTheRepeatedResultOrAReplaceAll) {
    const struct {
        const char* name;
        const char* text;
        const char* source;
        const char* target;
        const char* result;
    } rows[] = {
        {"every occurrence", "a,b,c", ",", "\t", "a\tb\tc"},
        {"a new occurrence formed before is removed", "abb", "ab", "a", "a"},
        {"empty source", "abc", "", "x", "abc"},
        {"no occurrence", "abc", "x", "y", "abc"},
        {"target contains the source: one pass", "aXa", "a", "aa", "aaXaa"},
        {"never ending: replace-all of the original", "aab", "ab", "ba", "aba"},
        {"longer target", "x\\Py\\Pz", "\\P", "<br>", "x<br>y<br>z"},
        {"removal to nothing", "%%c%%c", "%%c", "", ""},
        {"multibyte", "φ10×φ20", "φ", "直径", "直径10×直径20"},
        {"overlapping", "aaaa", "aa", "a", "a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(replace_until_gone(row.text, row.source, row.target), row.result);
    }
}

TEST(ReplaceUntilGone, LongTextStaysFast) {
    std::string text;
    // Each "A\PB," loses exactly one byte when the two-byte \P becomes a comma, so the size drops
    // by 200000 only if every occurrence is replaced.
    for (int i = 0; i < 200000; ++i)
        text += "A\\PB,";
    const std::string out = replace_until_gone(text, "\\P", ",");
    EXPECT_EQ(out.size(), text.size() - 200000);
    EXPECT_EQ(out.substr(0, 8), "A,B,A,B,");
}

TEST(ReplacementToken, NamesForBreakAndTab) {
    // Only the exact names 改行 and Tab map to a token; case and a trailing space leave the name as
    // it is.
    EXPECT_EQ(replacement_token("改行"), "\\P");
    EXPECT_EQ(replacement_token("Tab"), "\t");
    EXPECT_EQ(replacement_token("tab"), "tab");
    EXPECT_EQ(replacement_token("改行 "), "改行 ");
}

// Switches on rows 2 and 3 only and relies on their default sources and targets: row 2 turns a
// paragraph break into a comma, and row 3 turns a comma into a tab, as the rows below show.
TextToolOptions rows_on(bool row2, bool row3) {
    TextToolOptions o;
    o.rows[1].on = row2;
    o.rows[2].on = row3;
    return o;
}

TEST(FinishTextList, CodesReplacementsSplitSearchAndOrder) {
    TextToolOptions plain;
    TextToolOptions code_order;
    code_order.sort = "コード順";
    TextToolOptions search_m6;
    search_m6.search = "m 6";
    TextToolOptions search_m6_exact = search_m6;
    search_m6_exact.exact = true;
    TextToolOptions search_fullwidth;
    search_fullwidth.search = "Ｍ　６";
    TextToolOptions search_spaces;
    search_spaces.search = "   ";
    TextToolOptions search_spaces_exact = search_spaces;
    search_spaces_exact.exact = true;

    const struct {
        const char* name;
        Lines in;
        const char* separator;
        TextToolOptions options;
        Lines out;
    } rows[] = {
        {"codes",
         {"\\A1;A", "%%c10", "%%p0.1", "30%%d", "\\U+2205", "%%C%%D%%P"},
         "",
         plain,
         {"A", "φ10", "±0.1", "30°", "φ", "φ°±"}},
        {"paragraph split", {"A\\PB\\PC"}, "", plain, {"A", "B", "C"}},
        {"split keeps the prefix up to the separator", {"1,A\\PB"}, ",", plain, {"1,A", "1,B"}},
        {"split without the separator in the line", {"A\\PB"}, ",", plain, {"A", "B"}},
        {"row 2 joins paragraphs", {"A\\PB"}, "", rows_on(true, false), {"A,B"}},
        {"row 3 also acts on what row 2 made",
         {"A\\PB", "C,D"},
         "",
         rows_on(true, true),
         {"A\tB", "C\tD"}},
        {"search folds width and case",
         {"M 6", "m 6", "Ｍ　６", "M6"},
         "",
         search_m6,
         {"M 6", "m 6", "Ｍ　６"}},
        {"exact search", {"M 6", "m 6", "Ｍ　６", "M6"}, "", search_m6_exact, {"m 6"}},
        {"full-width key", {"M6", "Ｍ６", "M 6"}, "", search_fullwidth, {"M6", "Ｍ６"}},
        {"key of spaces matches nothing", {"A", " "}, "", search_spaces, {}},
        {"exact key of spaces", {"A", "a b"}, "", search_spaces_exact, {}},
        {"code order", {"B", "A2", "A10", "あ"}, "", code_order, {"A10", "A2", "B", "あ"}},
        {"code order stable for equal", {"b", "a", "b"}, "", code_order, {"a", "b", "b"}},
        {"empty list", {}, "", plain, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(finish_text_list(row.in, row.separator, row.options), row.out);
    }
}

// A checked row with an empty source and an unchecked row both do nothing. An empty target removes
// the source, and an entry emptied that way stays in the list as "".
TEST(FinishTextList, ReplacementRowNeedsItsCheckAndSource) {
    TextToolOptions o;
    o.rows[0] = {true, "", "x"};
    o.rows[1] = {false, "A", "B"};
    EXPECT_EQ(finish_text_list({"A"}, "", o), Lines{"A"});
    o.rows[0] = {true, "A", ""};
    EXPECT_EQ(finish_text_list({"A", "AB"}, "", o), (Lines{"", "B"}));
}

TEST(MemoWith, AppendsEveryLineWithABreak) {
    // Every line gets CR LF, appended after the memo as it stands; no lines leave the memo
    // unchanged.
    EXPECT_EQ(memo_with("", {"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(memo_with("x\r\n", {"a"}), "x\r\na\r\n");
    EXPECT_EQ(memo_with("x\r\n", {}), "x\r\n");
}

// Two list echoes with half-width prompts: the parser must start after the second. Only 文字 (TEXT)
// and 内容: (MTEXT) content lines count, so the LINE gives nothing.
const Lines listing = {
    "ｺﾏﾝﾄﾞ: list ｵﾌﾞｼﾞｪｸﾄを選択: 1 個を検出",
    "ｺﾏﾝﾄﾞ: list ｵﾌﾞｼﾞｪｸﾄを選択: 2 個を検出",
    "ｵﾌﾞｼﾞｪｸﾄを選択: ",
    "                  TEXT      画層: \"0\"",
    "                文字 φ10",
    "                  MTEXT     画層: \"0\"",
    "                内容:    A\\PB",
    "                  LINE      画層: \"外形\"",
    "ｺﾏﾝﾄﾞ: qaflags",
};

TEST(ParseListOutput, TakesContentLinesAfterTheLastListEcho) {
    TextToolOptions both;
    TextToolOptions no_text;
    no_text.text = false;
    TextToolOptions no_leader;
    no_leader.leader = false;
    // nullopt, not an empty list, when no echo with this prompt is found: the echoes scrolled out
    // of the history, or the prompt is written in full-width letters.
    EXPECT_EQ(parse_list_output(listing, "ｺﾏﾝﾄﾞ: ", both), (Lines{"φ10", "A\\PB"}));
    EXPECT_EQ(parse_list_output(listing, "ｺﾏﾝﾄﾞ: ", no_text), (Lines{"A\\PB"}));
    EXPECT_EQ(parse_list_output(listing, "ｺﾏﾝﾄﾞ: ", no_leader), (Lines{"φ10"}));
    EXPECT_EQ(finish_text_list(*parse_list_output(listing, "ｺﾏﾝﾄﾞ: ", both), "", both),
              (Lines{"φ10", "A", "B"}));
    // The echo scrolled out of the history, or another version's prompt.
    EXPECT_FALSE(parse_list_output(Lines(listing.begin() + 2, listing.end()), "ｺﾏﾝﾄﾞ: ", both));
    EXPECT_FALSE(parse_list_output(listing, "コマンド: ", both));
}

TEST(BlockNameFromListing, LastQuotedLineOfTheListing) {
    const struct {
        const char* name;
        Lines lines;
        // The name is taken from the last quoted line after the echo, with trailing spaces
        // dropped, even when the closing quote is missing. With no echo, or quotes only before it,
        // the result is empty.
        const char* result;
    } rows[] = {
        {"block reference",
         {"コマンド: list オブジェクトを選択: ", "  ブロック参照  画層: \"0\"",
          "        ブロック名: \"AB\"   ", "コマンド: qaflags"},
         "AB"},
        {"single quote", {"コマンド: list", "  名前: \"AB  "}, "AB"},
        {"no quoted line", {"コマンド: list", "  名前: AB"}, ""},
        {"no echo", {"  ブロック名: \"AB\""}, ""},
        {"quotes before the echo do not count",
         {"  ブロック名: \"X\"", "コマンド: list", "nothing"},
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(block_name_from_listing(row.lines, "コマンド: "), row.result);
    }
}

TEST(SelectionWasMade, ReadsTheLastCountAfterTheEcho) {
    const struct {
        const char* name;
        Lines history;
        // The last "選択:" count after the echo decides: 1, 10 or 100 with trailing spaces means a
        // selection, while 0 or 00 does not. A count only before the echo, or no count at all,
        // gives false.
        bool made;
    } rows[] = {
        {"one", {"ｺﾏﾝﾄﾞ: select ｵﾌﾞｼﾞｪｸﾄを選択: 1 個を検出", "選択: 1", "ｺﾏﾝﾄﾞ: copyhist"}, true},
        {"ten", {"ｺﾏﾝﾄﾞ: select", "選択: 10"}, true},
        {"hundred", {"ｺﾏﾝﾄﾞ: select", "選択: 100  ", "  "}, true},
        {"zero", {"ｺﾏﾝﾄﾞ: select", "選択: 0"}, false},
        {"zeros", {"ｺﾏﾝﾄﾞ: select", "選択: 00"}, false},
        {"only the echo", {"ｺﾏﾝﾄﾞ: select", "ｺﾏﾝﾄﾞ: copyhist"}, false},
        {"count before the echo", {"選択: 3", "ｺﾏﾝﾄﾞ: select"}, false},
        {"empty", {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(selection_was_made(row.history), row.made);
    }
}

TEST(HistoryShowsCancel, CancelAfterTheLastCommandLine) {
    // The cancel mark counts only after the last line starting with the given prompt, in either
    // width as long as the prompt matches.
    EXPECT_TRUE(history_shows_cancel({"ｺﾏﾝﾄﾞ: list", "*ｷｬﾝｾﾙ*"}, "ｺﾏﾝﾄﾞ: "));
    EXPECT_TRUE(history_shows_cancel({"コマンド: list", "*キャンセル*"}, "コマンド: "));
    EXPECT_FALSE(history_shows_cancel({"*ｷｬﾝｾﾙ*", "ｺﾏﾝﾄﾞ: list", "x"}, "ｺﾏﾝﾄﾞ: "));
    EXPECT_FALSE(history_shows_cancel({}, "ｺﾏﾝﾄﾞ: "));
}

TEST(ReplacementRowsSettings, DefaultsAndRoundTrip) {
    const auto defaults = load_replacement_rows(ProfileDocument());
    EXPECT_FALSE(defaults[0].on || defaults[1].on || defaults[2].on);
    EXPECT_EQ(defaults[1].source, "改行");
    EXPECT_EQ(defaults[1].target, ",");
    EXPECT_EQ(defaults[2].source, ",");
    EXPECT_EQ(defaults[2].target, "Tab");

    ProfileDocument document;
    std::array<ReplacementRow, 3> rows = {
        {{true, "ＡＢ", " x "}, {false, "", ""}, {true, "Tab", "😀"}}};
    // The single key returned is ３先, the one whose value is the emoji; it is the only key left out
    // of the document, so rereading gives row 3 its default target, Tab. The keys that are written
    // follow row order: check, source, target.
    const auto kept = save_replacement_rows(document, rows);
    EXPECT_EQ(kept, (std::vector<std::string>{"[文字取得、置換] ３先"}));
    const auto reread = load_replacement_rows(document);
    EXPECT_TRUE(reread[0].on);
    EXPECT_EQ(reread[0].source, "ＡＢ");
    EXPECT_EQ(reread[0].target, " x ");
    EXPECT_EQ(reread[1].source, "");
    EXPECT_EQ(reread[2].target, "Tab"); // the file kept what it had: nothing, so the default
    std::vector<std::string> keys;
    for (const std::string& line : document.lines())
        keys.push_back(line.substr(0, line.find('=')));
    EXPECT_EQ(keys, (std::vector<std::string>{"[文字取得、置換]", "１有無", "１元", "１先",
                                              "２有無", "２元", "２先", "３有無", "３元"}));
}

} // namespace
} // namespace tessaly
