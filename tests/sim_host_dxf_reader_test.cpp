// The substitute host's DXF reader: what the palette's writer produces reads back whole; what
// other writers add is skipped with a note; a broken file is refused with its line, never a
// crash, whatever its bytes.
#include "dxf/dxf_writer.h"
#include "platform/cp932.h"
#include "sim_host/dxf_reader.h"
#include "sim_host_test_support.h"

#include <gtest/gtest.h>
#include <random>

namespace tessaly::sim {
namespace {

using testing::colour_layer;

// DXF text from (code, value) lines, each ended by CR LF.
std::string groups(std::initializer_list<std::pair<int, std::string_view>> items) {
    // Building test input with the writer's own tag output keeps hand-made files in the layout the
    // reader sees from real files.
    TagWriter writer;
    for (const auto& [code, value] : items)
        writer.write_tag(code, value);
    return writer.take();
}

// Wraps entity groups in an ENTITIES section and closes the file with EOF.
std::string in_entities(const std::string& entities) {
    return groups({{0, "SECTION"}, {2, "ENTITIES"}}) + entities +
           groups({{0, "ENDSEC"}, {0, "EOF"}});
}

TEST(SimDxfReader, ReadsEveryEntityTheWriterWrites) {
    // colour_layer maps the palette's layer names onto drawing layers, colours and linetypes. The
    // checks below show, for example, "太" arriving on 外形線 with colour 256 and CONTINUOUS, and "破"
    // with HIDDEN and colour 5.
    DxfBlock block(colour_layer());
    block.line("太", 0, 0, 10, 0);
    block.circle("細", 5, 5, 2.5);
    block.arc("破", 0, 0, 3, 90, 180);
    const std::vector<double> xs = {0, 10, 10};
    const std::vector<double> ys = {0, 0, 5};
    block.polyline("中", xs, ys, true);
    // For this right-aligned text the point (20, 3) is read back as p2, while the left-aligned
    // text below keeps its point in p1.
    block.text("文字", "右", 20, 3, "2.5", "M10×1.5");
    block.text("文字", "左", 1, 2, "3", "左寄せ");
    block.point("点", 7, 8);
    const auto bytes = dxf_file_cp932(block);
    ASSERT_TRUE(bytes.has_value());

    const DxfReadResult result = read_dxf(*bytes);
    ASSERT_TRUE(result.content.has_value()) << result.error.line << ": " << result.error.message;
    EXPECT_TRUE(result.skipped.empty());
    const DxfContent& c = *result.content;

    // The writer declares exactly these two linetypes, in this order; CONTINUOUS is not among
    // them.
    ASSERT_EQ(c.linetypes.size(), 2u);
    EXPECT_EQ(c.linetypes[0].name, "HIDDEN");
    EXPECT_EQ(c.linetypes[0].pattern, (std::vector<double>{2, -1}));
    EXPECT_EQ(c.linetypes[1].name, "CENTER");
    EXPECT_EQ(c.linetypes[1].pattern, (std::vector<double>{15, -1, 1, -1}));

    ASSERT_EQ(c.entities.size(), 7u);
    const Entity& line = c.entities[0];
    EXPECT_EQ(line.kind, EntityKind::line);
    EXPECT_EQ(line.layer, "外形線");
    EXPECT_EQ(line.linetype, "CONTINUOUS");
    // 256 is DXF's by-layer colour.
    EXPECT_EQ(line.colour, 256);
    EXPECT_EQ(line.p2.x, 10);

    const Entity& circle = c.entities[1];
    EXPECT_EQ(circle.kind, EntityKind::circle);
    EXPECT_EQ(circle.colour, 3);
    EXPECT_EQ(circle.radius, 2.5);

    const Entity& arc = c.entities[2];
    EXPECT_EQ(arc.kind, EntityKind::arc);
    EXPECT_EQ(arc.linetype, "HIDDEN");
    EXPECT_EQ(arc.colour, 5);
    EXPECT_EQ(arc.start_angle, 90);
    EXPECT_EQ(arc.end_angle, 180);

    const Entity& polyline = c.entities[3];
    EXPECT_EQ(polyline.kind, EntityKind::polyline);
    EXPECT_EQ(polyline.linetype, "CENTER");
    EXPECT_TRUE(polyline.closed);
    ASSERT_EQ(polyline.vertices.size(), 3u);
    EXPECT_EQ(polyline.vertices[2].y, 5);

    const Entity& right = c.entities[4];
    EXPECT_EQ(right.kind, EntityKind::text);
    EXPECT_TRUE(right.right_aligned);
    EXPECT_EQ(right.p2.x, 20);
    EXPECT_EQ(right.p2.y, 3);
    EXPECT_EQ(right.height, 2.5);
    EXPECT_EQ(right.text, "M10×1.5");
    EXPECT_EQ(right.layer, "文字");

    const Entity& left = c.entities[5];
    EXPECT_FALSE(left.right_aligned);
    EXPECT_EQ(left.p1.x, 1);
    EXPECT_EQ(left.text, "左寄せ");

    EXPECT_EQ(c.entities[6].kind, EntityKind::point);
    EXPECT_EQ(c.entities[6].p1.y, 8);
}

TEST(SimDxfReader, ToleratesWhatItDoesNotUse) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t entities;
        std::size_t notes;
    };
    // A minimal valid LINE follows the tolerated groups in most rows, showing that reading carries
    // on afterwards.
    const std::string line =
        groups({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    // Each row gives the expected entities and notes. An unknown entity, a stray VERTEX, a circle
    // without its radius and a missing EOF each add one note. Unknown groups and text after EOF
    // are dropped silently. An INSERT's ATTRIB run up to SEQEND is consumed with the insert, so
    // that row yields the insert and the line.
    const std::vector<Row> rows = {
        {"unknown entity skipped", in_entities(groups({{0, "3DFACE"}, {8, "0"}, {10, "0"}}) + line),
         1, 1},
        {"unknown groups ignored",
         in_entities(groups({{0, "LINE"},
                             {5, "2A"},
                             {8, "0"},
                             {999, "comment"},
                             {39, "1.5"},
                             {10, "0"},
                             {20, "0"},
                             {11, "1"},
                             {21, "1"}})),
         1, 0},
        {"blank lines after EOF and text after it", in_entities(line) + "\r\n\r\n  junk", 1, 0},
        {"LF line ends and padded codes",
         "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n1\n 20\n2\n  0\nENDSEC\n  0\nEOF\n", 1, 0},
        {"missing EOF", groups({{0, "SECTION"}, {2, "ENTITIES"}}) + line + groups({{0, "ENDSEC"}}),
         1, 1},
        {"no sections at all", groups({{0, "EOF"}}), 0, 0},
        {"other sections skipped",
         groups({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {0, "ENDSEC"}}) +
             in_entities(line),
         1, 0},
        {"stray VERTEX skipped", in_entities(groups({{0, "VERTEX"}, {10, "0"}, {20, "0"}}) + line),
         1, 1},
        {"circle without radius skipped",
         in_entities(groups({{0, "CIRCLE"}, {10, "0"}, {20, "0"}}) + line), 1, 1},
        {"insert with attributes",
         in_entities(groups({{0, "INSERT"},
                             {66, "1"},
                             {2, "B"},
                             {10, "0"},
                             {20, "0"},
                             {0, "ATTRIB"},
                             {1, "v"},
                             {0, "SEQEND"}}) +
                     line),
         2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DxfReadResult result = read_dxf(row.text);
        // Every row must still read; only the counts differ.
        ASSERT_TRUE(result.content.has_value())
            << result.error.line << ": " << result.error.message;
        EXPECT_EQ(result.content->entities.size(), row.entities);
        EXPECT_EQ(result.skipped.size(), row.notes);
    }
}

TEST(SimDxfReader, BaseLayersAndBlocks) {
    // The file holds $INSBASE (5, -5), a layer with colour -1, and a block INNER based at (1, 1)
    // with a point at (2, 3). It also holds an anonymous block *D1, then one top-level point at
    // the $INSBASE position.
    const std::string text =
        groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$INSBASE"},
                {10, "5"},      {20, "-5"},    {30, "0"},       {0, "ENDSEC"}, {0, "SECTION"},
                {2, "TABLES"},  {0, "TABLE"},  {2, "LAYER"},    {0, "LAYER"},  {2, "中心線"},
                {62, "-1"},     {6, "CENTER"}, {0, "ENDTAB"},   {0, "ENDSEC"}, {0, "SECTION"},
                {2, "BLOCKS"},  {0, "BLOCK"},  {2, "INNER"},    {10, "1"},     {20, "1"},
                {0, "POINT"},   {10, "2"},     {20, "3"},       {0, "ENDBLK"}, {0, "BLOCK"},
                {2, "*D1"},     {0, "ENDBLK"}, {0, "ENDSEC"}}) +
        in_entities(groups({{0, "POINT"}, {10, "5"}, {20, "-5"}}));
    // The reader takes CP932 bytes, so the UTF-8 literal is converted first.
    const DxfReadResult result = read_dxf(*cp932::from_utf8(text));
    ASSERT_TRUE(result.content.has_value()) << result.error.message;
    const DxfContent& c = *result.content;
    ASSERT_EQ(c.layers.size(), 1u);
    EXPECT_EQ(c.layers[0].name, "中心線");
    // A negative layer colour is read as its absolute value.
    EXPECT_EQ(c.layers[0].colour, 1);
    EXPECT_EQ(c.layers[0].linetype, "CENTER");
    ASSERT_EQ(c.blocks.size(), 1u) << "the anonymous block is left out";
    EXPECT_EQ(c.blocks[0].name, "INNER");
    EXPECT_EQ(c.blocks[0].entities[0].p1.x, 1); // relative to the block's base (1, 1)
    EXPECT_EQ(c.blocks[0].entities[0].p1.y, 2);
    // The header base is kept in base and is also subtracted from top-level entities, so (5, -5)
    // reads as (0, 0).
    EXPECT_EQ(c.base.x, 5);
    EXPECT_EQ(c.entities[0].p1.x, 0); // $INSBASE is the origin of what is inserted
    EXPECT_EQ(c.entities[0].p1.y, 0);
}

// line is the number the error must give, 0 for the empty and blank-only files; says is a fragment
// the message must contain.
struct BrokenRow {
    const char* name;
    std::string bytes;
    std::size_t line;
    const char* says;
};

// Broken files, each with the line the reader must name and a word of its message.
std::vector<BrokenRow> broken_files() {
    const std::string line = groups({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    const std::string head = groups({{0, "SECTION"}, {2, "ENTITIES"}});
    return {
        {"empty", "", 0, "空"},
        {"only blank lines", "\r\n \r\n", 0, "空"},
        {"odd number of lines", head + "  0\r\nLINE\r\n  8", 7, "値の行がありません"},
        {"code not a number", head + "abc\r\nLINE\r\n", 5, "整数ではありません"},
        {"empty code line", head + "\r\nLINE\r\n" + groups({{0, "ENDSEC"}}), 5,
         "整数ではありません"},
        {"code with a fraction", head + "  0.5\r\nLINE\r\n", 5, "整数ではありません"},
        {"bad real", head + groups({{0, "LINE"}, {10, "1,5"}}), 8, "数値ではありません"},
        {"bad integer", head + groups({{0, "CIRCLE"}, {62, "red"}}), 8, "数値ではありません"},
        {"overflowing real", head + groups({{0, "LINE"}, {10, "1e999"}}), 8, "数値ではありません"},
        {"not CP932", head + "  0\r\nTEXT\r\n  1\r\n\x82\x20\r\n", 8, "CP932"},
        {"lone lead byte at the end", head + "  0\r\nTEXT\r\n  1\r\n\x82", 8, "CP932"},
        {"section never ends", head + line, 1, "ENDSEC"},
        {"section ends at EOF", head + line + groups({{0, "EOF"}}), 1, "ENDSEC"},
        {"section inside a section", head + groups({{0, "SECTION"}, {2, "BLOCKS"}}), 1, "ENDSEC"},
        {"section without a name", groups({{0, "SECTION"}, {0, "ENDSEC"}}), 1, "名前"},
        {"entity outside a section", line, 1, "セクションの外"},
        {"groups before any 0 group", groups({{8, "0"}, {0, "EOF"}}), 1, "0 グループ"},
        {"polyline never ends",
         head + groups({{0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}}) + line +
             groups({{0, "ENDSEC"}, {0, "EOF"}}),
         5, "SEQEND"},
        {"polyline cut by ENDSEC",
         head + groups({{0, "POLYLINE"}, {66, "1"}, {0, "ENDSEC"}, {0, "EOF"}}), 5, "SEQEND"},
        {"table never ends",
         groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "ENDSEC"}}), 5,
         "ENDTAB"},
        {"block never ends",
         groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {0, "ENDSEC"}}), 5,
         "ENDBLK"},
    };
}

TEST(SimDxfReader, RefusesBrokenFilesNamingTheLine) {
    // Each broken file must yield no content, the exact line number and the message fragment.
    for (const BrokenRow& row : broken_files()) {
        SCOPED_TRACE(row.name);
        const DxfReadResult result = read_dxf(row.bytes);
        EXPECT_FALSE(result.content.has_value());
        EXPECT_EQ(result.error.line, row.line);
        EXPECT_NE(result.error.message.find(row.says), std::string::npos) << result.error.message;
    }
}

// Every prefix of a good file, and a good file with random bytes changed, reads or is refused:
// never a crash or a hang.
TEST(SimDxfReader, SurvivesCutAndGarbledFiles) {
    // A small real file from the palette's writer, holding a line, a polyline and Japanese text,
    // is the seed for cutting and garbling.
    DxfBlock block(colour_layer());
    block.line("太", 0, 0, 10, 0);
    const std::vector<double> xs = {0, 10};
    const std::vector<double> ys = {0, 0};
    block.polyline("中", xs, ys, false);
    block.text("文字", "右", 20, 3, "2.5", "寸法");
    const std::string good = *dxf_file_cp932(block);
    // Prefixes run from empty to whole; n == good.size() reads the intact file.
    for (std::size_t n = 0; n <= good.size(); ++n) {
        const DxfReadResult result = read_dxf(std::string_view(good).substr(0, n));
        // Each prefix must give either content or an error with a message; an empty message fails.
        EXPECT_TRUE(result.content.has_value() || !result.error.message.empty()) << n;
    }
    // A fixed seed makes the garbled files the same on every run.
    std::mt19937 random(20240601);
    for (int round = 0; round < 300; ++round) {
        std::string garbled = good;
        for (int k = 0; k < 4; ++k)
            garbled[random() % garbled.size()] = static_cast<char>(random() % 256);
        const DxfReadResult result = read_dxf(garbled);
        EXPECT_TRUE(result.content.has_value() || !result.error.message.empty()) << round;
    }
}

} // namespace
} // namespace tessaly::sim
