// The dimension list text: padding by CP932 bytes, the documented example lines byte for byte
// in CP932, the rows left out, the column alignment of every section, the page texts and
// `tessaly-cli tables`.
#include "cli_runner.h"
#include "platform/cp932.h"
#include "tables/bolt_tables.h"
#include "tables/dimension_list.h"
#include "tables/screw_hole_table.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// The examples mark each space with "␣" so that trailing ones can be seen.
std::string spaced(std::string_view text) {
    // Works on bytes: "␣" is a multi-byte UTF-8 sequence, so a match skips its whole length and
    // becomes one space, while every other byte, including those of other characters, is copied as
    // is.
    std::string out;
    const std::string_view mark = "␣";
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, mark.size()) == mark) {
            out += ' ';
            i += mark.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string cp932_of(const std::string& utf8) {
    const std::optional<std::string> bytes = cp932::from_utf8(utf8);
    EXPECT_TRUE(bytes) << "not CP932: " << utf8;
    // A failed conversion is recorded by EXPECT and gives an empty string, so the caller's
    // comparison fails too instead of value() throwing.
    return bytes.value_or("");
}

// The lines of a CR LF text; a line end other than CR LF fails the test.
std::vector<std::string> lines_of(const std::string& text) {
    const std::vector<std::string> lines = test_bytes::crlf_lines(text);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF: " << line;
    return lines;
}

// The line of a section that lists `name` (its padded designation and the comma after it).
std::optional<std::string> row_line(const std::vector<std::string>& lines, std::string name) {
    // Designations are padded to four characters as in the rows, so "M2" searches for "M2  ," and
    // does not match the "M2.5," line. rfind at position 0 is a starts-with test, and the first
    // matching line wins.
    while (name.size() < 4)
        name += ' ';
    for (const std::string& line : lines)
        if (line.rfind(name + ",", 0) == 0) return line;
    return std::nullopt;
}

class DimensionListTest : public ::testing::Test {
  protected:
    // The built-in hole table and the fastener tables are built once per test; section() formats
    // one table from them.
    const ScrewHoleTable holes = builtin_screw_hole_table();
    const FastenerTables fasteners = build_fastener_tables();

    std::string section(DimensionTable table) const {
        return dimension_list_section(table, holes, fasteners);
    }
};

// pad_to_width pads with spaces to the CP932 byte length of the model, not its character count.
// "径" is 2 bytes and "呼び径" 6, so four spaces follow. A text as wide as the model or wider is left
// alone, and an empty model adds nothing. "ｋ’   " counts 7 bytes because ’ takes two.
TEST(PadToWidth, CountsCp932Bytes) {
    struct Row {
        const char* name;
        const char* text;
        const char* model;
        const char* expected;
    };
    const Row rows[] = {
        {"short name", "M2", "呼び", "M2  "},
        {"three characters", "M10", "呼び", "M10 "},
        {"exact width", "M2.5", "呼び", "M2.5"},
        {"wider than the model", "12.345", "ｆ", "12.345"},
        {"full-width text", "径", "呼び径", "径    "},
        {"header with trailing spaces", " 1.20", "十字（皿）", " 1.20     "},
        {"empty model", "x", "", "x"},
        {"empty text", "", "ｋ’   ", "       "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pad_to_width(row.text, row.model), row.expected);
    }
}

// The documented lines, compared as the window's CP932 bytes.
TEST_F(DimensionListTest, ExampleLinesAreExactInCp932) {
    struct Row {
        const char* name;
        DimensionTable table;
        const char* designation;
        const char* expected;
    };
    const Row rows[] = {
        {"screw hole M2", DimensionTable::screw_hole, "M2",
         "M2␣␣,␣2.00␣,␣1.60␣,␣2.40␣␣␣␣␣,␣4.60␣␣␣,␣2.20␣␣␣,␣1.20␣␣␣␣␣"},
        {"screw hole M10", DimensionTable::screw_hole, "M10",
         "M10␣,10.00␣,␣8.50␣,11.00␣␣␣␣␣,17.50␣␣␣,10.80␣␣␣,␣0.00␣␣␣␣␣"},
        {"hexagon socket M3", DimensionTable::hex_socket_bolt, "M3",
         "M3␣␣,␣5.50,␣3.00,␣2.50,5,6,8,10,12,16,20,25,30"},
        {"hexagon socket M2.5", DimensionTable::hex_socket_bolt, "M2.5",
         "M2.5,␣4.50,␣2.50,␣2.00,4,5,6,8,10,12,16,20,25"},
        {"hexagon bolt M2", DimensionTable::hex_bolt, "M2",
         "M2␣␣,␣4.00,␣1.40,␣1.2210,4,5,6,8,10,12,16,20"},
        {"hexagon bolt M20", DimensionTable::hex_bolt, "M20",
         "M20␣,30.00,12.50,11.1577,40,45,50,55,60,65,70,80,90,100,110,120,130,140,150"},
        {"nut M2 with the derived ｋ’ (1.6 - (1.4 - 1.221))", DimensionTable::hex_nut, "M2",
         "M2␣␣,␣4.00,␣1.60,␣1.4210"},
        {"nut M24", DimensionTable::hex_nut, "M24", "M24␣,36.00,21.50,19.8892"},
        {"countersunk M2", DimensionTable::countersunk_screw, "M2",
         "M2␣␣,␣4.00,␣1.20,␣0.40,␣2.20␣␣␣␣␣,␣2.40␣␣␣␣␣␣␣,5,6,8,10,12,14,16,20"},
        {"countersunk M3 head height", DimensionTable::countersunk_screw, "M3",
         "M3␣␣,␣6.00,␣1.75,␣0.70,␣3.60␣␣␣␣␣,␣3.80␣␣␣␣␣␣␣,6,8,10,12,14,16,20,25,30,35,40"},
        {"round M4 edge radius", DimensionTable::round_screw, "M4",
         "M4␣␣,␣7.00,␣2.60,␣4.20,␣2.00,␣4.10,6,8,10,12,14,16,20,25,30,35,40,45,50"},
        {"pan M5", DimensionTable::pan_screw, "M5",
         "M5␣␣,␣9.00,␣3.30,12.00,␣1.60,␣4.90,8,10,12,14,16,20,25,30,35,40,45,50"},
        {"truss M8", DimensionTable::truss_screw, "M8",
         "M8␣␣,17.80,␣4.80,11.70,␣7.80,10,12,14,16,20,25,30,35,40,45,50,55,60"},
        {"binding M2", DimensionTable::binding_screw, "M2",
         "M2␣␣,␣4.30,␣0.85,␣0.35,␣2.20,4,5,6,8,10,12,14,16,20"},
        {"set screw M4", DimensionTable::set_screw, "M4", "M4␣␣,␣2.00,2.5,3,4,5,6,8,10,12,16,20"},
        {"washer M2", DimensionTable::washer, "M2", "M2␣␣,␣4.40␣,␣0.50␣,␣5.00,␣0.30"},
        {"washer M2.6", DimensionTable::washer, "M2.6", "M2.6,␣5.50␣,␣0.60␣,␣6.50,␣0.50"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The section is encoded before it is split, so each line is compared as CP932 bytes, the
        // form in which the padding widths are counted. The expected text has its "␣" marks turned
        // into spaces and is encoded the same way.
        const std::vector<std::string> lines = lines_of(cp932_of(section(row.table)));
        const std::optional<std::string> line = row_line(lines, row.designation);
        // ASSERT keeps a missing designation from dereferencing an empty optional below.
        ASSERT_TRUE(line);
        EXPECT_EQ(*line, cp932_of(spaced(row.expected)));
    }
}

TEST_F(DimensionListTest, SectionsOpenWithTitleAndHeader) {
    struct Row {
        DimensionTable table;
        const char* title;
        const char* header;
    };
    const Row rows[] = {
        {DimensionTable::screw_hole, "ねじ穴",
         "呼び,呼び径,下穴径,ボルト穴径,座ぐり径,座ぐり深,皿座ぐり深"},
        {DimensionTable::hex_socket_bolt, "六角穴付きボルト", "呼び,頭径␣,高さ␣,六角␣,長さ"},
        {DimensionTable::hex_bolt, "六角ボルト", "呼び,六角␣,高さ␣,ｋ’␣␣␣,長さ"},
        {DimensionTable::hex_nut, "六角ナット", "呼び,六角␣,高さ␣,ｋ’␣␣␣"},
        {DimensionTable::pan_screw, "なべ小ねじ", "呼び,頭径␣,高さ␣,ｒ１␣,ｒ２␣,十字␣,長さ"},
        {DimensionTable::countersunk_screw, "皿、丸皿小ねじ",
         "呼び,頭径␣,高さ␣,ｆ␣␣␣,十字（皿）,十字（丸皿）,長さ"},
        {DimensionTable::truss_screw, "トラス小ねじ", "呼び,頭径␣,高さ␣,ｒ␣␣␣,十字␣,長さ"},
        {DimensionTable::binding_screw, "バインド小ねじ", "呼び,頭径␣,ｋ␣␣␣,ｆ␣␣␣,十字␣,長さ"},
        {DimensionTable::round_screw, "丸小ねじ", "呼び,頭径␣,高さ␣,ｒ１␣,ｒ２␣,十字␣,長さ"},
        {DimensionTable::set_screw, "止めねじ", "呼び,六角␣,長さ"},
        {DimensionTable::washer, "ＳＷ＆Ｗ", "呼び,ＳＷ径,ＳＷ厚,Ｗ径␣,Ｗ厚␣"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const std::vector<std::string> lines = lines_of(cp932_of(section(row.table)));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], cp932_of(row.title));
        EXPECT_EQ(lines[1], cp932_of(spaced(row.header)));
    }
}

// A size the kind lacks has no line; every other size has one, in table order.
TEST_F(DimensionListTest, MissingSizesAreLeftOut) {
    struct Row {
        DimensionTable table;
        std::vector<std::string> designations;
    };
    // The expected lists are cut from the screw hole table's designations in its order. Pan and
    // countersunk take the first eight, the bolts and nut drop the third entry, and set screws
    // drop one more.
    std::vector<std::string> all;
    for (const ScrewHoleRow& row : holes)
        all.push_back(row.name);
    const std::vector<std::string> small(all.begin(), all.begin() + 8);
    std::vector<std::string> no_m2_6 = all;
    no_m2_6.erase(no_m2_6.begin() + 2);
    std::vector<std::string> set_screws = no_m2_6;
    set_screws.erase(set_screws.begin() + 9); // M14
    const Row rows[] = {
        {DimensionTable::screw_hole, all},       {DimensionTable::hex_socket_bolt, no_m2_6},
        {DimensionTable::hex_bolt, no_m2_6},     {DimensionTable::hex_nut, no_m2_6},
        {DimensionTable::pan_screw, small},      {DimensionTable::countersunk_screw, small},
        {DimensionTable::set_screw, set_screws}, {DimensionTable::washer, all},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(dimension_table_title(row.table)));
        const std::vector<std::string> lines = lines_of(section(row.table));
        std::vector<std::string> listed;
        // The first two lines are the title and header; cutting at the first space or comma strips
        // the padding from names such as "M2  ". UTF-8 is enough here because only designations
        // are read.
        for (std::size_t i = 2; i < lines.size(); ++i)
            listed.push_back(lines[i].substr(0, lines[i].find_first_of(" ,")));
        EXPECT_EQ(listed, row.designations);
    }
}

// Padding by bytes lines every value column up under its header field in a fixed-pitch font:
// the commas of a row sit at the byte offsets of the header's commas.
TEST_F(DimensionListTest, ColumnsLineUpUnderTheHeader) {
    // Only the first count commas are compared, one before each value column; after them come the
    // lengths, whose comma count varies from row to row.
    const auto commas = [](const std::string& bytes, std::size_t count) {
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < bytes.size() && offsets.size() < count; ++i)
            if (bytes[i] == ',') offsets.push_back(i); // never a CP932 trail byte
        return offsets;
    };
    for (const DimensionTable table :
         {DimensionTable::screw_hole, DimensionTable::hex_socket_bolt, DimensionTable::hex_bolt,
          DimensionTable::hex_nut, DimensionTable::pan_screw, DimensionTable::countersunk_screw,
          DimensionTable::truss_screw, DimensionTable::binding_screw, DimensionTable::round_screw,
          DimensionTable::set_screw, DimensionTable::washer}) {
        SCOPED_TRACE(std::string(dimension_table_title(table)));
        const std::size_t n = dimension_table_value_count(table);
        const std::vector<std::string> lines = lines_of(cp932_of(section(table)));
        // At least one data row is needed, or the loop below would compare nothing and pass.
        ASSERT_GE(lines.size(), 3u);
        const std::vector<std::size_t> header = commas(lines[1], n);
        // The header must itself have n commas, or a row that is just as short would match it.
        ASSERT_EQ(header.size(), n);
        for (std::size_t i = 2; i < lines.size(); ++i)
            EXPECT_EQ(commas(lines[i], n), header) << lines[i];
    }
}

// The section takes its height from the hole table it is given, so editing M3's d changes the
// printed height from 1.75 to 2.25 while the fastener table stays as it was.
TEST_F(DimensionListTest, CountersunkHeightFollowsTheScrewHoleTable) {
    ScrewHoleTable changed = holes;
    changed[3].d = 2; // M3 read as 2 from the settings file: k = 0.25 + (6 - 2) / 2
    const std::string text =
        dimension_list_section(DimensionTable::countersunk_screw, changed, fasteners);
    const std::optional<std::string> line = row_line(lines_of(text), "M3");
    ASSERT_TRUE(line);
    // "M3  , 6.00, 2.25," is the 17 bytes through the height's comma: the designation, the head
    // diameter and the height.
    EXPECT_EQ(line->substr(0, 17), "M3  , 6.00, 2.25,");
    // The table itself keeps its rim height.
    EXPECT_EQ(fasteners.countersunk_screw[3].rim_height, 0.25);

    const std::optional<std::string> hole =
        row_line(lines_of(screw_hole_dimension_list(changed)), "M3");
    ASSERT_TRUE(hole);
    // The same changed d appears in the screw hole list's second column as "2.00 ", padded to its
    // header field.
    EXPECT_EQ(hole->substr(0, 12), "M3  , 2.00 ,");
}

TEST_F(DimensionListTest, PageTextsJoinTheirSections) {
    EXPECT_EQ(screw_hole_dimension_list(holes), section(DimensionTable::screw_hole));

    // Each section ends in CR LF, so the extra CR LF between sections makes one empty line between
    // them and none after the last.
    std::string expected;
    for (const DimensionTable table : bolt_page_dimension_tables) {
        if (!expected.empty()) expected += "\r\n";
        expected += section(table);
    }
    const std::string text = bolt_dimension_list(holes, fasteners);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.rfind("六角穴付きボルト\r\n", 0), 0u);
    // There are no two empty lines in a row and no empty line at the end.
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.substr(text.size() - 4), "\r\n\r\n");
    // One empty line before each of the nine later sections.
    std::size_t empty_lines = 0;
    for (const std::string& line : lines_of(text))
        empty_lines += line.empty();
    EXPECT_EQ(empty_lines, bolt_page_dimension_tables.size() - 1);
    // The whole page must be encodable, since the window shows it as CP932 bytes.
    EXPECT_TRUE(cp932::from_utf8(text));
}

TEST(FormatTableSection, FollowsTheHeaderAndTitle) {
    // Values are written with two decimals, right-aligned in five characters: 2.346 gives " 2.35",
    // 0.004 gives " 0.00", and 100 gives the wider "100.00". Designations are padded to four
    // characters. The lengths follow the last value's comma as given, so an empty one leaves a
    // trailing comma.
    const std::vector<DimensionListRow> rows = {
        {"M3", {1, 2.346, 3}, "5,6"},
        {"", {9, 9, 9}, "1"},   // a size the kind lacks
        {"X1", {9, 9, 9}, "1"}, // no "M": left out too
        {"M12", {100, 0.004, 3.14159}, ""},
    };
    EXPECT_EQ(format_table_section("t", "呼び,a,b,c,長さ", 3, rows),
              "t\r\n呼び,a,b,c,長さ\r\n"
              "M3  , 1.00, 2.35, 3.00,5,6\r\n"
              "M12 ,100.00, 0.00, 3.14,\r\n");
    // The four-decimal column belongs to the hexagon bolt and nut titles only.
    EXPECT_EQ(format_table_section("六角ナット", "呼び,a,b,c", 3, {rows[0]}),
              "六角ナット\r\n呼び,a,b,c\r\nM3  , 1.00, 2.35, 3.0000\r\n");
    // Without "長さ" after the values no lengths are listed.
    EXPECT_EQ(format_table_section("t", "呼び,a", 1, {rows[0]}), "t\r\n呼び,a\r\nM3  , 1.00\r\n");
}

// ---------------------------------------------------------------------------------------------
// tessaly-cli tables

using cli_runner::CliRun;

// A skipped SetUp makes no folder, so folder_ stays empty and TearDown returns at once.
class TablesCli : public cli_runner::CliTest<DimensionListTest> {
  protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "runs the CLI with posix_spawn";
#else
        make_folder("tessaly_tables_");
#endif
    }
};

TEST_F(TablesCli, PrintsTheWindowsText) {
    // Standard output is compared byte for byte with the UTF-8 text the library functions return.
    // A bare "tables" gives the screw page and the bolt page joined by one CR LF. A NAME may be a
    // full title, a shorter form or an English word.
    const std::string screw_page = screw_hole_dimension_list(holes);
    const std::string bolt_page = bolt_dimension_list(holes, fasteners);
    struct Row {
        std::vector<std::string> args;
        std::string expected;
    };
    const Row rows[] = {
        {{"tables"}, screw_page + "\r\n" + bolt_page},
        {{"tables", "ねじ穴"}, screw_page},
        {{"tables", "screw-hole"}, screw_page},
        {{"tables", "ボルト"}, bolt_page},
        {{"tables", "六角穴付きボルト"}, section(DimensionTable::hex_socket_bolt)},
        {{"tables", "六角穴付ボルト"}, section(DimensionTable::hex_socket_bolt)},
        {{"tables", "六角ナット"}, section(DimensionTable::hex_nut)},
        {{"tables", "丸皿小ねじ"}, section(DimensionTable::countersunk_screw)},
        {{"tables", "皿、丸皿小ねじ"}, section(DimensionTable::countersunk_screw)},
        {{"tables", "止めねじ"}, section(DimensionTable::set_screw)},
        {{"tables", "washer"}, section(DimensionTable::washer)},
        {{"tables", "ＳＷ＆Ｗ"}, section(DimensionTable::washer)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.size() > 1 ? row.args[1] : "(all)");
        const CliRun result = run(row.args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, row.expected);
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(TablesCli, BadArgumentsExitWithTwo) {
    struct Row {
        std::vector<std::string> args;
        std::string error_part;
    };
    const Row rows[] = {
        {{"tables", "ナット"}, "unknown table: \"ナット\""},
        {{"tables", "ねじ穴", "ボルト"}, "at most one NAME"},
        {{"tables", "--all"}, "unknown option: --all"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error_part);
        const CliRun result = run(row.args);
        // Usage errors exit with 2 and print nothing on standard output; each is matched by a part
        // of its standard error text.
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(row.error_part), std::string::npos) << result.err;
    }
}

// The top-level help must show the command's usage line, and "tables --help" must name each title
// of the bolt page.
TEST_F(TablesCli, HelpNamesTheCommandAndItsTables) {
    const CliRun top = run({"--help"});
    EXPECT_EQ(top.exit_code, 0);
    EXPECT_NE(top.out.find("tables [NAME]"), std::string::npos) << top.out;
    const CliRun help = run({"tables", "--help"});
    EXPECT_EQ(help.exit_code, 0);
    for (const DimensionTable table : bolt_page_dimension_tables)
        EXPECT_NE(help.out.find(std::string(dimension_table_title(table))), std::string::npos)
            << dimension_table_title(table);
}

} // namespace
} // namespace tessaly
