// The DXF text reader and the table arrangement, on small hand-made files and on files other
// programs wrote (tests/tools/make_text_fixtures.py).
#include "platform/cp932.h"
#include "text_tools/dxf_texts.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tessaly {
namespace {

using Entries = std::vector<DxfTextEntry>;
using Lines = std::vector<std::string>;

// DXF groups as the host writes them: code right-aligned in three columns, CR LF.
std::string dxf(std::initializer_list<std::pair<int, std::string>> groups) {
    // Each group is two CR LF lines, code then value; the code is left-padded to three columns, so
    // 1 becomes "  1", 10 becomes " 10" and 330 stays "330". Codes longer than three digits get no
    // padding.
    std::string out;
    for (const auto& [code, value] : groups) {
        std::string c = std::to_string(code);
        out += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\r\n" + value + "\r\n";
    }
    return out;
}

// The text must convert to CP932, since the optional from from_utf8 is dereferenced.
std::string cp932_of(const std::string& utf8) {
    return *cp932::from_utf8(utf8);
}

// Reads the fixture in binary so CR LF survives; a file that cannot be opened gives an empty
// string, which OtherProgramsFiles checks for.
std::string read_file(const std::string& name) {
    std::ifstream in(std::string(TESSALY_TEST_DATA_DIR) + "/text_tools/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plain decimals are truncated, not rounded, to four fraction digits (-0.99999 gives -0.9999).
// Surrounding spaces go; exponent forms become plain decimals first (1.2345678e+02 gives 123.4567,
// -1.00009e-1 gives -0.1). ".5" stays as written, and non-numbers or empty text give nullopt.
TEST(CutCoordinate, PlainDecimalsAreCutOthersTruncated) {
    const struct {
        const char* value;
        std::optional<std::string> cut;
    } rows[] = {
        {"12.345678", "12.3456"},
        {"12.5", "12.5"},
        {"-0.99999", "-0.9999"},
        {"  7.25 ", "7.25"},
        {"12345", "12345"},
        {"-20", "-20"},
        {"1.2345678e+02", "123.4567"},
        {"1E3", "1000"},
        {"-1.00009e-1", "-0.1"},
        {".5", ".5"},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(cut_coordinate(row.value), row.cut);
    }
}

// A TEXT on a layer named TEXT still counts, and its x is cut to 1.1234. MTEXT becomes 引出 (owner
// 2, with 11/21), 寸法 (owner 1F) or stays MTEXT (no 330). Group 3 chunks come before group 1
// (AB+CD+EF). A LINE with group 1 gives nothing. A TEXT whose position follows its text still gets
// the position, and the value "  0" is kept as text, not read as a code.
TEST(ReadDxfTexts, KindsPositionsAndContents) {
    const std::string file = dxf({
        {0, "SECTION"},
        {2, "ENTITIES"},
        {0, "TEXT"},
        {8, "TEXT"},
        {10, "1.123456"},
        {20, "2"},
        {1, cp932_of("ねじ")},
        {0, "MTEXT"},
        {330, "2"},
        {10, "5"},
        {20, "6"},
        {11, "1.0"},
        {21, "0.0"},
        {3, "AB"},
        {3, "CD"},
        {1, "EF"},
        {0, "MTEXT"},
        {330, "1F"},
        {1, "25"},
        {0, "MTEXT"},
        {1, "loose"},
        {0, "LINE"},
        {8, "MTEXT"},
        {1, "no"},
        {0, "TEXT"},
        {1, "  0"},
        {10, "3"},
        {20, "4"},
        {0, "ENDSEC"},
        {0, "EOF"},
    });
    const DxfTexts texts = read_dxf_texts(file);
    EXPECT_EQ(texts.entries, (Entries{
                                 {"TEXT", "1.1234", "2", "ねじ"},
                                 {"引出", "5", "6", "ABCDEF"},
                                 {"寸法", "", "", "25"},
                                 {"MTEXT", "", "", "loose"},
                                 {"TEXT", "3", "4", "  0"},
                             }));
    EXPECT_TRUE(texts.problems.empty());
}

TEST(ReadDxfTexts, UnreadableTextIsReportedNotGuessed) {
    std::string file = dxf({{0, "TEXT"}, {1, "ok"}, {0, "TEXT"}, {1, "\x81"}, {0, "EOF"}});
    const DxfTexts texts = read_dxf_texts(file);
    EXPECT_EQ(texts.entries, (Entries{{"TEXT", "", "", "ok"}}));
    ASSERT_EQ(texts.problems.size(), 1u);
    EXPECT_NE(texts.problems[0].find("行 8"), std::string::npos);
}

// Empty input, a code without a value, an entity with no groups, a value without a final line
// break, and a stray line with an empty value: only the absence of a crash is checked.
TEST(ReadDxfTexts, BrokenFilesEndWithoutACrash) {
    for (const std::string& file : {std::string(), std::string("0"), std::string("  0\r\nTEXT"),
                                    std::string("  0\r\nTEXT\r\n  1\r\nA"),
                                    std::string("x\r\n  0\r\nTEXT\r\n 10\r\n\r\n  1\r\nB\r\n")}) {
        SCOPED_TRACE(file);
        (void)read_dxf_texts(file);
    }
    // A last value without CR LF still counts as a whole text.
    EXPECT_EQ(read_dxf_texts("  0\r\nTEXT\r\n  1\r\nA").entries, (Entries{{"TEXT", "", "", "A"}}));
}

TEST(ReadDxfTexts, OtherProgramsFiles) {
    const std::string r2000 = read_file("other_program_r2000.dxf");
    ASSERT_FALSE(r2000.empty());
    const DxfTexts texts = read_dxf_texts(r2000);
    EXPECT_TRUE(texts.problems.empty());
    // Every text once, layers and styles named TEXT and texts like group codes make none.
    std::vector<std::string> kinds_and_texts;
    // Texts of 40 bytes or more are left out here so the long multiline text is checked on its own
    // below.
    for (const DxfTextEntry& e : texts.entries)
        if (e.text.size() < 40) kinds_and_texts.push_back(e.kind + ":" + e.text);
    const Lines expected = {"寸法:25,4",        "TEXT:ねじ M6", "TEXT:  0",  "TEXT:330",
                            "引出:上段\\P下段", "TEXT:R0C0",    "TEXT:R0C1", "TEXT:R0C2",
                            "TEXT:R1C0",        "TEXT:R1C1",    "TEXT:R1C2"};
    EXPECT_EQ(kinds_and_texts, expected);
    // The long multiline text keeps its chunks in order.
    const auto long_text = std::find_if(texts.entries.begin(), texts.entries.end(),
                                        [](const DxfTextEntry& e) { return e.text.size() > 40; });
    ASSERT_NE(long_text, texts.entries.end());
    EXPECT_EQ(long_text->kind, "引出");
    EXPECT_TRUE(long_text->text.starts_with("行000 長い複数行文字\\P行001"));
    EXPECT_TRUE(long_text->text.ends_with("\\P行039 長い複数行文字"));
    // Coordinates keep the file's own spelling, "70.0", rather than a reformatted number.
    EXPECT_EQ(long_text->x, "70.0");

    // LF only reads like CR LF; the UTF-8 file of a later version gives the same texts.
    EXPECT_EQ(read_dxf_texts(read_file("other_program_r2000_lf.dxf")).entries, texts.entries);
    // Only the texts are compared for the UTF-8 file; kinds and positions are not.
    const DxfTexts r2018 = read_dxf_texts(read_file("other_program_r2018.dxf"));
    ASSERT_EQ(r2018.entries.size(), texts.entries.size());
    for (std::size_t i = 0; i < texts.entries.size(); ++i)
        EXPECT_EQ(r2018.entries[i].text, texts.entries[i].text);
}

TEST(ReadDxfTexts, EveryCutOfARealFileReadsWithoutACrash) {
    // A file cut anywhere (a copy that stopped, a disk that filled) and a file with a line
    // dropped anywhere: the reader ends and keeps to the texts it could read whole.
    const std::string file = read_file("other_program_r2000.dxf");
    const std::size_t all = read_dxf_texts(file).entries.size();
    // Cuts in steps of 97 bytes. The dropped copy also erases from the cut to the end of its line,
    // newline included, which puts later codes and values out of step; for those only the absence
    // of a crash is checked.
    for (std::size_t cut = 0; cut < file.size(); cut += 97) {
        const DxfTexts texts = read_dxf_texts(std::string_view(file).substr(0, cut));
        EXPECT_LE(texts.entries.size(), all + 1) << cut;
        std::string dropped = file;
        const std::size_t line = dropped.find('\n', cut);
        if (line != std::string::npos) dropped.erase(cut, line - cut + 1);
        (void)read_dxf_texts(dropped);
    }
}

TEST(ReadDxfTexts, OtherProgramsTableArranges) {
    // Table layout with commas, leaders excluded; only the R-texts are kept afterwards, so the 1.0
    // tolerances must give two rows of three cells.
    TextToolOptions table;
    table.sort = "表形式";
    table.separator = "Comma";
    table.leader = false;
    Entries entries =
        select_entries(read_dxf_texts(read_file("other_program_r2000.dxf")).entries, table);
    std::erase_if(entries, [](const DxfTextEntry& e) { return !e.text.starts_with("R"); });
    EXPECT_EQ(entry_lines(entries, table, 1.0, 1.0), (Lines{"R0C0,R0C1,R0C2", "R1C0,R1C1,R1C2"}));
}

// With dimensions on, the three identical 寸法 entries come out as two, while the two identical TEXT
// entries both stay. MTEXT comes out even with text, leader and dimension all off.
TEST(SelectEntries, DimensionTwinsAndKinds) {
    const Entries entries = {
        {"寸法", "1", "2", "10"}, {"寸法", "1", "2", "10"}, {"寸法", "1", "2", "10"},
        {"TEXT", "0", "0", "A"},  {"TEXT", "0", "0", "A"},  {"引出", "0", "0", "L"},
        {"MTEXT", "", "", "M"},
    };
    TextToolOptions all;
    all.dimension = true;
    EXPECT_EQ(select_entries(entries, all), (Entries{{"寸法", "1", "2", "10"},
                                                     {"寸法", "1", "2", "10"},
                                                     {"TEXT", "0", "0", "A"},
                                                     {"TEXT", "0", "0", "A"},
                                                     {"引出", "0", "0", "L"},
                                                     {"MTEXT", "", "", "M"}}));
    TextToolOptions none;
    none.text = none.leader = none.dimension = false;
    EXPECT_EQ(select_entries(entries, none), (Entries{{"MTEXT", "", "", "M"}}));
}

TEST(ClusterValues, ChainsCollapseOntoTheirLowestValue) {
    // All y values are 0, so the results only make sense as x clusters, which is what true selects
    // here.
    const auto at_x = [](std::initializer_list<const char*> xs) {
        Entries e;
        for (const char* x : xs)
            e.push_back({"TEXT", x, "0", ""});
        return e;
    };
    // 0, 0.8 and 1.6 chain within tolerance 1 into one cluster at 0, although 0 and 1.6 are 1.6
    // apart. Input order does not matter, an empty x is skipped, and tolerance 0 still returns the
    // distinct values sorted.
    EXPECT_EQ(cluster_values(at_x({"0", "0.8", "1.6"}), true, 1), (std::vector<double>{0}));
    EXPECT_EQ(cluster_values(at_x({"20.5", "0", "20", "0"}), true, 1),
              (std::vector<double>{0, 20}));
    EXPECT_EQ(cluster_values(at_x({"3", "", "1"}), true, 0), (std::vector<double>{1, 3}));
    EXPECT_EQ(cluster_values({}, true, 1), (std::vector<double>{}));
}

// Field n is replaced; a short line is padded with commas (",", 3 gives ",,,D"); a negative n
// leaves the line unchanged; an empty line is one field.
TEST(SetCommaField, ReplacesOrPads) {
    const struct {
        const char* line;
        int n;
        const char* value;
        const char* result;
    } rows[] = {
        {",", 0, "A", "A,"},   {",", 1, "B", ",B"},     {"A,B,C", 1, "x", "A,x,C"},
        {",", 3, "D", ",,,D"}, {"A,B", -1, "x", "A,B"}, {"", 0, "x", "x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(set_comma_field(row.line, row.n, row.value), row.result);
    }
}

TEST(BuildTextTable, RowsFromTheTopColumnsFromTheLeft) {
    // x clusters {0, 20} (20.5 joins 20) and y clusters {10, 0} top first (10.5 joins 10): A is
    // row 0 col 0, B row 0 col 1, C row 1 col 1, giving "A,B" and ",C".
    const Entries abc = {
        {"TEXT", "0", "10", "A"}, {"TEXT", "20", "10.5", "B"}, {"TEXT", "20.5", "0", "C"}};
    EXPECT_EQ(build_text_table(abc, 1, 1, ","), (Lines{"A,B", ",C"}));
    EXPECT_EQ(build_text_table(abc, 1, 1, "\t"), (Lines{"A\tB", "\tC"}));
    // One column still gives two cells per line.
    EXPECT_EQ(build_text_table({{"TEXT", "0", "1", "A"}, {"TEXT", "0", "0", "B"}}, 1, 0.5, "\t"),
              (Lines{"A\t", "B\t"}));
    // A later entry in the same cell wins; a cell keeps its commas; no position, no cell.
    EXPECT_EQ(build_text_table({{"TEXT", "0", "0", "A"},
                                {"TEXT", "0.5", "0", "B,C"},
                                {"MTEXT", "", "", "D"},
                                {"TEXT", "5", "", "E"}},
                               1, 1, "\t"),
              (Lines{"B,C\t"}));
    EXPECT_EQ(build_text_table({}, 1, 1, ","), Lines{});
    // Far from every cluster (a huge tolerance merged a long chain): the nearest still.
    Entries chain;
    // x at 0, 1000, …, 29000 with tolerance 1000 chain into one column at 0, so every entry lands
    // in the same cell and "29", the last, wins.
    for (int i = 0; i < 30; ++i)
        chain.push_back({"TEXT", std::to_string(i * 1000), "0", std::to_string(i)});
    EXPECT_EQ(build_text_table(chain, 1000, 1, ","), (Lines{"29,"}));
    // Equal distance from two columns (2 joined 0 through 1): the larger value.
    EXPECT_EQ(build_text_table({{"TEXT", "0", "0", "A"},
                                {"TEXT", "1", "0", "X"},
                                {"TEXT", "4", "0", "B"},
                                {"TEXT", "2", "3", "C"}},
                               1, 1, ","),
              (Lines{",C", "X,B"}));
}

TEST(EntryLines, TextsOrTableThenFinishing) {
    // Without table mode the finish with "," splits A,B\PC into "A,B" and "A,C", each with the
    // prefix up to the last comma. In table mode the raw text lands in one tab-separated cell.
    const Entries abc = {{"TEXT", "0", "10", "A,B\\PC"}};
    TextToolOptions plain;
    EXPECT_EQ(finish_text_list(entry_lines(abc, plain, 1, 1), ",", plain), (Lines{"A,B", "A,C"}));
    TextToolOptions table;
    table.sort = "表形式";
    EXPECT_EQ(entry_lines(abc, table, 1, 1), (Lines{"A,B\\PC\t"}));
}

} // namespace
} // namespace tessaly
