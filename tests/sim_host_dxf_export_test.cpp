// The substitute host's drawing saved as a DXF R12 file: it reads back through the host's own
// reader unchanged, an independent reader (ezdxf) audits it clean, and what would break the
// file is mended or refused with a clear error.
#include "ezdxf_audit.h"
#include "platform/cp932.h"
#include "sim_entities.h"
#include "sim_host/dxf_export.h"
#include "sim_host/dxf_reader.h"
#include "sim_host_test_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::sim {
namespace {

using testing::arc;
using testing::circle;
using testing::insert;
using testing::line;
using testing::point;
using testing::polyline;
using testing::TempFolder;
using testing::text;

/// A drawing holding every entity kind, at the top and in blocks, nested references included.
Drawing every_kind() {
    // Linetype patterns follow DXF: a positive length is a dash and a negative one a gap, so {3,
    // -1.5} is a 3-unit dash then a 1.5-unit gap. The Japanese descriptions check that CP932 text
    // survives in table entries.
    Drawing d;
    d.add_linetype({"HIDDEN", "隠れ線 __ __ __", {3, -1.5}});
    d.add_linetype({"CENTER", "中心線 ____ _ ____", {15, -1, 1, -1}});
    // Layer names are Japanese, so the round trip exercises CP932 encoding of table names as well
    // as of entity text.
    d.add_layer({"外形線", 7, "CONTINUOUS"});
    d.add_layer({"隠れ線", 2, "HIDDEN"});
    d.add_layer({"中心線", 1, "CENTER"});
    d.add_layer({"文字", 3, "CONTINUOUS"});
    d.set_current_layer("外形線");

    // These entities sit on layer "0" with colour 0, which DXF treats as taking the inserting
    // reference's layer and colour. The values must come back exactly as given, not replaced.
    d.define_block({"座金", {circle({0, 0}, 3.3, "0", 0), point({0, 0}, "0")}});
    // This block holds one entity of each other kind and a nested reference to 座金, so block
    // definitions must carry inserts too.
    d.define_block(
        {"ねじ穴 M6",
         {line({-5, 0}, {5, 0}, "中心線"), circle({0, 0}, 2.5, "外形線"),
          arc({0, 0}, 3, 0, 270, "隠れ線"), polyline({{-1, -1}, {1, -1}, {1, 1}}, true, "外形線"),
          text({4, 4}, 2.5, 0, "M6", false, "文字"), point({0, 0}, "外形線"),
          insert("座金", {0, 0}, 1, 0, "0", 0)}});

    d.add_entity(line({0, 0}, {100, 0}, "外形線"));
    d.add_entity(line({0, 10}, {100, 10}, "外形線", 5, "HIDDEN"));
    d.add_entity(circle({50, 50}, 12.5, "外形線", 3));
    // The arc runs from 350 to 10 degrees, across zero, so its angles must be written as given,
    // neither swapped nor normalised.
    d.add_entity(arc({50, 50}, 20, 350, 10, "中心線", "CENTER"));
    d.add_entity(polyline({{0, 0}, {10, 0}, {10, 10}}, false, "隠れ線"));
    d.add_entity(polyline({{20, 0}, {30, 0}, {30, 10}, {20, 10}}, true, "外形線"));
    d.add_entity(text({1, 2}, 3.5, 30, "ねじ穴 M6×1", false, "文字"));
    d.add_entity(text({-1, -2}, 2.5, 0, "面取り C0.5", true, "文字"));
    d.add_entity(point({7, 8}, "外形線"));
    // This reference has scale 2 and is turned 90 degrees. The next has scale -1, a mirrored
    // insert, and colour 6, so negative scales and explicit colours must round-trip.
    d.add_entity(insert("ねじ穴 M6", {60, 20}, 2, 90, "外形線"));
    d.add_entity(insert("座金", {80, 20}, -1, 0, "中心線", 6));
    return d;
}

void expect_near(double actual, double expected, const char* what) {
    // The tolerance is relative above magnitude 1: expecting 100 allows 1e-10, and expecting 0.5
    // allows 1e-12. Numbers written to the file must therefore keep nearly full double precision.
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::abs(expected))) << what;
}

void expect_same(const Entity& a, const Entity& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.linetype, b.linetype);
    EXPECT_EQ(a.colour, b.colour);
    expect_near(a.p1.x, b.p1.x, "p1.x");
    expect_near(a.p1.y, b.p1.y, "p1.y");
    // The second point is compared only for lines and texts; for other kinds it is not part of the
    // comparison.
    if (a.kind == EntityKind::line || a.kind == EntityKind::text) {
        expect_near(a.p2.x, b.p2.x, "p2.x");
        expect_near(a.p2.y, b.p2.y, "p2.y");
    }
    expect_near(a.radius, b.radius, "radius");
    expect_near(a.start_angle, b.start_angle, "start angle");
    expect_near(a.end_angle, b.end_angle, "end angle");
    // On a size mismatch ASSERT_EQ returns from this helper, which keeps the vertex loop from
    // indexing past the shorter list.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        expect_near(a.vertices[i].x, b.vertices[i].x, "vertex x");
        expect_near(a.vertices[i].y, b.vertices[i].y, "vertex y");
    }
    EXPECT_EQ(a.closed, b.closed);
    expect_near(a.height, b.height, "height");
    expect_near(a.rotation, b.rotation, "rotation");
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.right_aligned, b.right_aligned);
    EXPECT_EQ(a.block, b.block);
    expect_near(a.scale, b.scale, "scale");
}

void expect_same_entities(const std::vector<Entity>& got, const std::vector<Entity>& wanted) {
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Names the entity index in any failure reported below.
        SCOPED_TRACE("entity " + std::to_string(i));
        expect_same(got[i], wanted[i]);
    }
}

TEST(SimDxfExport, TheHostsReaderReadsTheWholeDrawingBack) {
    const Drawing d = every_kind();
    const auto bytes = drawing_dxf_cp932(d);
    ASSERT_TRUE(bytes.has_value());
    const DxfReadResult read = read_dxf(*bytes);
    ASSERT_TRUE(read.content.has_value()) << read.error.line << ": " << read.error.message;
    // Any skipped note fails the test: the writer's output must hold nothing the reader has to
    // pass over.
    for (const DxfNote& note : read.skipped)
        ADD_FAILURE() << "skipped at line " << note.line << ": " << note.message;
    const DxfContent& c = *read.content;

    // Linetypes and layers are compared by position, so the file must keep the order in which they
    // were added.
    ASSERT_EQ(c.linetypes.size(), d.linetypes().size());
    for (std::size_t i = 0; i < c.linetypes.size(); ++i) {
        SCOPED_TRACE(d.linetypes()[i].name);
        EXPECT_EQ(c.linetypes[i].name, d.linetypes()[i].name);
        EXPECT_EQ(c.linetypes[i].description, d.linetypes()[i].description);
        EXPECT_EQ(c.linetypes[i].pattern, d.linetypes()[i].pattern);
    }
    ASSERT_EQ(c.layers.size(), d.layers().size());
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        SCOPED_TRACE(d.layers()[i].name);
        EXPECT_EQ(c.layers[i].name, d.layers()[i].name);
        EXPECT_EQ(c.layers[i].colour, d.layers()[i].colour);
        EXPECT_EQ(c.layers[i].linetype, d.layers()[i].linetype);
    }
    // Blocks are looked up by name, so their order in the file may differ from the drawing's
    // order.
    ASSERT_EQ(c.blocks.size(), d.blocks().size());
    for (const Block& block : c.blocks) {
        SCOPED_TRACE(block.name);
        const Block* original = d.find_block(block.name);
        ASSERT_NE(original, nullptr);
        expect_same_entities(block.entities, original->entities);
    }
    expect_same_entities(c.entities, d.entities());
}

TEST(SimDxfExport, TheFileIsCp932WithCrLfAndAnR12Header) {
    const auto bytes = drawing_dxf_cp932(every_kind());
    ASSERT_TRUE(bytes.has_value());
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        if ((*bytes)[i] == '\n') {
            // The i > 0 check keeps a line feed at the very first byte from reading before the
            // buffer. Every line feed must follow a carriage return.
            ASSERT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "at " << i;
        }
    }
    // Group codes are right-aligned in three columns, so code 9 appears as two spaces and then 9.
    EXPECT_NE(bytes->find("  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"), std::string::npos);
    EXPECT_NE(bytes->find("$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n"), std::string::npos);
    // The layer name is converted to CP932 before searching, because the bytes are CP932 and the
    // UTF-8 form would not match.
    EXPECT_NE(bytes->find(*cp932::from_utf8("  8\r\n外形線\r\n")), std::string::npos);
    EXPECT_TRUE(bytes->ends_with("  0\r\nEOF\r\n"));
}

std::vector<DxfTag> tags_of(const Drawing& d) {
    // Collecting tags instead of bytes lets tests match group sequences without dealing with line
    // padding or encoding.
    TagCollector collector;
    write_drawing_dxf(collector, d);
    return collector.tags();
}

bool has_sequence(const std::vector<DxfTag>& tags, const std::vector<DxfTag>& wanted) {
    // std::search needs the wanted tags to be adjacent and in order, not merely present somewhere.
    return std::search(tags.begin(), tags.end(), wanted.begin(), wanted.end()) != tags.end();
}

TEST(SimDxfExport, WhatWouldBreakTheFileIsMended) {
    Drawing d;
    d.add_layer({"破線", 2, "HIDDEN"});                     // HIDDEN is not declared
    d.add_entity(line({0, 0}, {1, 0}, "0", 256, "DASHED")); // nor is DASHED
    d.add_entity(insert("無い", {0, 0}, 1, 0, "0"));        // no such block
    d.add_entity(text({0, 0}, 1, 0, "一行目\n二行目", false, "0"));

    const std::vector<DxfTag> tags = tags_of(d);
    // Group 73 counts the pattern elements, group 40 is their total absolute length and each 49 is
    // one element: |2| + |-1| = 3 over two elements.
    EXPECT_TRUE(has_sequence(tags, {{0, "LTYPE"},
                                    {2, "HIDDEN"},
                                    {70, "0"},
                                    {3, ""},
                                    {72, "65"},
                                    {73, "2"},
                                    {40, "3"},
                                    {49, "2"},
                                    {49, "-1"}}))
        << "an undeclared HIDDEN gets the standard pattern";
    EXPECT_TRUE(has_sequence(
        tags, {{0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0"}}))
        << "another undeclared type is written solid";
    // The empty definition is written on layer 0 under the missing block's name.
    EXPECT_TRUE(has_sequence(tags, {{0, "BLOCK"}, {8, "0"}, {2, "無い"}}))
        << "a referenced block that is not defined gets an empty definition";
    EXPECT_TRUE(has_sequence(tags, {{1, "一行目^J二行目"}})) << "a line feed in caret form";

    const auto bytes = drawing_dxf_cp932(d);
    ASSERT_TRUE(bytes.has_value());
    const DxfReadResult read = read_dxf(*bytes);
    ASSERT_TRUE(read.content.has_value()) << read.error.message;
    // The mended block 無い is the only block. The three top-level entities are the line, the
    // reference and the text; the layer adds none.
    EXPECT_EQ(read.content->blocks.size(), 1u);
    EXPECT_EQ(read.content->entities.size(), 3u);
}

TEST(SimDxfExport, TextCp932CannotHoldIsRefusedAndTheOldFileKept) {
    Drawing d;
    // The emoji has no CP932 form, so the whole export is refused.
    d.add_entity(text({0, 0}, 1, 0, "寸法 😀", false, "0"));
    cp932::CodecError error;
    EXPECT_FALSE(drawing_dxf_cp932(d, &error).has_value());
    // The message must quote the offending text and name the encoding.
    EXPECT_NE(error.message.find("寸法 😀"), std::string::npos) << error.message;
    EXPECT_NE(error.message.find("CP932"), std::string::npos) << error.message;

    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "図面.dxf";
    // An existing file with known bytes shows that a failed save leaves it untouched.
    folder.write("図面.dxf", "old");
    std::string message;
    EXPECT_FALSE(save_drawing_dxf(d, file, &message));
    EXPECT_FALSE(message.empty());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // No sibling with a .tmp suffix may be left behind after the failed save.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "図面.dxf.tmp"));
}

TEST(SimDxfExport, SavingWritesTheFileAndReportsAnUnwritableFolder) {
    const TempFolder folder;
    const Drawing d = every_kind();
    const std::filesystem::path file = folder.path() / "図面.dxf";
    std::string message;
    ASSERT_TRUE(save_drawing_dxf(d, file, &message)) << message;
    std::ifstream in(file, std::ios::binary);
    // The saved file must equal the in-memory export byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *drawing_dxf_cp932(d));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "図面.dxf.tmp"));

    // The parent folder 無い does not exist, and the message must name it.
    EXPECT_FALSE(save_drawing_dxf(d, folder.path() / "無い" / "図面.dxf", &message));
    EXPECT_NE(message.find("無い"), std::string::npos) << message;
}

// ---------------------------------------------------------------------------------------------
// An independent reader: ezdxf reads the CP932 file and audits it.

using ezdxf_audit::Expected;
using ezdxf_audit::expected_json;

TEST(SimDxfExport, EzdxfReadsAndAuditsTheDrawingWithoutErrors) {
    // When ezdxf cannot be run, unavailable() yields a reason, and the test is skipped with that
    // reason instead of failing.
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;

    // Every kind, plus what the writer has to mend.
    Drawing d = every_kind();
    // These two need mending: DASHED is an undeclared linetype, and 無い is a block the drawing
    // never defines.
    d.add_entity(line({0, 0}, {1, 1}, "外形線", 256, "DASHED"));
    d.add_entity(insert("無い", {5, 5}, 1, 0, "外形線"));

    const TempFolder folder;
    std::string message;
    const std::filesystem::path dxf = folder.path() / "図面.dxf";
    ASSERT_TRUE(save_drawing_dxf(d, dxf, &message)) << message;
    // There is one row per top-level entity, in drawing order. Each gives type, layer, linetype
    // ("" when none was set), colour (256 for by-layer) and a JSON fragment of kind-specific
    // checks. halign 2 is DXF's right alignment, used for the second text.
    const std::vector<Expected> entities = {
        {"LINE", "外形線", "", 256, ""},
        {"LINE", "外形線", "HIDDEN", 5, ""},
        {"CIRCLE", "外形線", "", 3, ""},
        {"ARC", "中心線", "CENTER", 256, ""},
        {"POLYLINE", "隠れ線", "", 256, ", \"closed\": false, \"vertices\": 3"},
        {"POLYLINE", "外形線", "", 256, ", \"closed\": true, \"vertices\": 4"},
        {"TEXT", "文字", "", 256, ", \"text\": \"ねじ穴 M6×1\", \"halign\": 0, \"at\": [1, 2]"},
        {"TEXT", "文字", "", 256, ", \"text\": \"面取り C0.5\", \"halign\": 2, \"at\": [-1, -2]"},
        {"POINT", "外形線", "", 256, ", \"at\": [7, 8]"},
        {"INSERT", "外形線", "", 256, ""},
        {"INSERT", "中心線", "", 6, ""},
        {"LINE", "外形線", "DASHED", 256, ""},
        {"INSERT", "外形線", "", 256, ""},
    };
    // write returns the file's path. Alongside the expected entities, the layer names and the text
    // strings go into the JSON.
    const std::string expected = folder.write(
        "expected.json", expected_json(entities, {"外形線", "隠れ線", "中心線", "文字"},
                                       {"ねじ穴 M6×1", "面取り C0.5"}));

    // The path's UTF-8 bytes are copied unchanged into a std::string for the script's arguments.
    const std::u8string dxf_text = dxf.u8string();
    const ezdxf_audit::ScriptRun audit = ezdxf_audit::run_script(
        "dxf_audit.py", {std::string(dxf_text.begin(), dxf_text.end()), expected});
    // The script must have run to an exit. Its request to skip is honoured before its exit code is
    // judged.
    ASSERT_TRUE(audit.exited) << audit.output;
    if (audit.skip) GTEST_SKIP() << *audit.skip;
    EXPECT_EQ(audit.exit_code, 0) << audit.output;
    // ezdxf's audit summary must report zero errors.
    EXPECT_NE(audit.output.find(" 0 errors"), std::string::npos) << audit.output;
}

} // namespace
} // namespace tessaly::sim
