// DXF block writer: exact bytes of every entity, pen mapping, the entity list, the CP932 file,
// and an independent reader's audit of a file holding every entity kind.
#include "dxf/dxf_writer.h"
#include "dxf/format_real.h"
#include "ezdxf_audit.h"
#include "platform/cp932.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

// The expected text of a list of lines, each ended by CR LF.
std::string lines(std::initializer_list<std::string_view> items) {
    // Every item, including the last, ends with CR LF, matching the writer's line ends.
    std::string text;
    for (const std::string_view item : items) {
        text += item;
        text += "\r\n";
    }
    return text;
}

// In colour mode the thin, hidden and centre layer names are set to "unused-…". Every pen must
// still land on the thick layer, so these names must never appear in the output.
struct_dxf_layer colour_record() {
    struct_dxf_layer layer;
    layer.thick_layer = "外形線";
    layer.mode = "色";
    layer.thin_colour = "3";
    layer.hidden_colour = "5";
    layer.centre_colour = "1";
    layer.thin_layer = "unused-thin";
    layer.hidden_layer = "unused-hidden";
    layer.centre_layer = "unused-centre";
    return layer;
}

// In layer mode the colours are still set, and none of them may appear in the output.
struct_dxf_layer layer_record() {
    struct_dxf_layer layer;
    layer.thick_layer = "外形線";
    layer.mode = "層";
    layer.thin_colour = "3";
    layer.hidden_colour = "5";
    layer.centre_colour = "1";
    layer.thin_layer = "細線";
    layer.hidden_layer = "隠れ線";
    layer.centre_layer = "中心線";
    return layer;
}

// The (code, value) pairs of a DXF text, for tests where the groups matter, not the bytes.
std::vector<DxfTag> parse_tags(std::string_view text) {
    // The text is split at CR LF, and a final piece with no line end is kept. Lines are then
    // paired as code and value, and an odd last line is dropped. Example: "  0\r\nLINE\r\n" splits
    // into "  0" and "LINE" and gives {0, "LINE"}. std::stoi skips the leading spaces of a code,
    // and it throws if a code line is not a number.
    std::vector<DxfTag> tags;
    std::vector<std::string> split;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            split.emplace_back(text.substr(start));
            break;
        }
        split.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (std::size_t i = 0; i + 1 < split.size(); i += 2)
        tags.push_back({std::stoi(split[i]), split[i + 1]});
    return tags;
}

// ---------------------------------------------------------------------------------------------

TEST(DxfTagWriter, RightAlignsCodesInThreeCharacters) {
    // Codes are right-aligned in three characters: 0 → "  0", 62 → " 62", 999 → "999". An empty
    // value still takes its own line.
    TagWriter writer;
    writer.write_tag(0, "LINE");
    writer.write_tag(8, "");
    writer.write_tag(62, "3");
    writer.write_tag(999, "x");
    EXPECT_EQ(writer.text(), lines({"  0", "LINE", "  8", "", " 62", "3", "999", "x"}));
    // take() returns the text and leaves the writer empty.
    const std::string taken = writer.take();
    EXPECT_EQ(taken.substr(0, 5), "  0\r\n");
    EXPECT_EQ(writer.text(), "");
}

TEST(DxfHeader, IsTheFixedTextUpToTheEntitiesSection) {
    // The header ends just after the ENTITIES section opens. The BLOCKS section is present but
    // empty.
    const std::string expected = lines({
        "  0", "SECTION",  "  2", "HEADER",  "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC",
        "  0", "SECTION",  "  2", "TABLES",  "  0", "TABLE",    "  2", "LTYPE",  "  0", "LTYPE",
        "  2", "HIDDEN",   " 70", "     0",  "  3", "",         " 72", "    65", " 73", "     2",
        " 40", "3.0",      " 49", "2.0",     " 49", "-1.0",     "  0", "LTYPE",  "  2", "CENTER",
        " 70", "     0",   "  3", "",        " 72", "    65",   " 73", "     4", " 40", "18.0",
        " 49", "15.0",     " 49", "-1.0",    " 49", "1.0",      " 49", "-1.0",   "  0", "ENDTAB",
        "  0", "ENDSEC",   "  0", "SECTION", "  2", "BLOCKS",   "  0", "ENDSEC", "  0", "SECTION",
        "  2", "ENTITIES",
    });
    EXPECT_EQ(dxf_header(), expected);
}

TEST(DxfTrailer, EndsWithEofWithoutItsOwnLineEnd) {
    // The trailer has no final CR LF; dxf_file_text adds one.
    EXPECT_EQ(dxf_trailer(), "  0\r\nENDSEC\r\n  0\r\nEOF");
}

// ---------------------------------------------------------------------------------------------

struct PenRow {
    const char* name;
    bool colour_mode;
    std::string_view pen;
    const char* layer;
    const char* line_type;
    const char* colour; // nullptr: no group 62
};

// In layer mode each pen has its own layer and no colour. In colour mode every pen uses the thick
// layer, and each pen except thick gets group 62.
TEST(DxfEntityHead, MapsEachPenInEachMode) {
    const PenRow rows[] = {
        {"thick, layer mode", false, pen_thick, "外形線", "CONTINUOUS", nullptr},
        {"thin, layer mode", false, pen_thin, "細線", "CONTINUOUS", nullptr},
        {"hidden, layer mode", false, pen_hidden, "隠れ線", "HIDDEN", nullptr},
        {"centre, layer mode", false, pen_centre, "中心線", "CENTER", nullptr},
        {"thick, colour mode", true, pen_thick, "外形線", "CONTINUOUS", nullptr},
        {"thin, colour mode", true, pen_thin, "外形線", "CONTINUOUS", "3"},
        {"hidden, colour mode", true, pen_hidden, "外形線", "HIDDEN", "5"},
        {"centre, colour mode", true, pen_centre, "外形線", "CENTER", "1"},
    };
    for (const PenRow& row : rows) {
        SCOPED_TRACE(row.name);
        const struct_dxf_layer layer = row.colour_mode ? colour_record() : layer_record();
        std::string expected = lines({"  0", "CIRCLE", "  8", row.layer, "  6", row.line_type});
        if (row.colour) expected += lines({" 62", row.colour});
        EXPECT_EQ(dxf_entity_head(layer, row.pen, "CIRCLE"), expected);
    }
}

struct ColourRow {
    const char* name;
    const char* colour;
    const char* written; // nullptr: group 62 left out
};

// Only ASCII digits with a value from 1 to 255 are written, with leading zeros dropped ("007" →
// "7"). Spaces, signs, full-width digits and values past 255, even ones that overflow, all leave
// group 62 out.
TEST(DxfEntityHead, WritesOnlyColourNumbersOneTo255) {
    const ColourRow rows[] = {
        {"lowest", "1", "1"},
        {"highest", "255", "255"},
        {"leading zeros", "007", "7"},
        {"empty", "", nullptr},
        {"not a number", "9x", nullptr},
        {"zero", "0", nullptr},
        {"too high", "256", nullptr},
        {"negative", "-1", nullptr},
        {"with space", " 3", nullptr},
        {"many leading zeros", "00001", "1"},
        {"far too high", "99999999999", nullptr},
        {"full-width digit", "３", nullptr},
    };
    for (const ColourRow& row : rows) {
        SCOPED_TRACE(row.name);
        struct_dxf_layer layer = colour_record();
        layer.hidden_colour = row.colour;
        std::string expected = lines({"  0", "LINE", "  8", "外形線", "  6", "HIDDEN"});
        if (row.written) expected += lines({" 62", row.written});
        EXPECT_EQ(dxf_entity_head(layer, pen_hidden, "LINE"), expected);
    }
}

// The thick pen ignores the mode, so an empty mode still gives the thick layer and CONTINUOUS.
TEST(DxfEntityHead, ThickPenNeedsNoMode) {
    struct_dxf_layer layer = layer_record();
    layer.mode = "";
    EXPECT_EQ(dxf_entity_head(layer, pen_thick, "LINE"),
              lines({"  0", "LINE", "  8", "外形線", "  6", "CONTINUOUS"}));
}

struct FallbackRow {
    const char* name;
    std::string_view mode;
    std::string_view pen;
    bool known_pen;
    const char* layer;
};

// A caller's mistake still yields a valid file: the thick layer, CONTINUOUS, no colour.
TEST(ResolvePen, FallsBackToTheThickLayerForUnknownPensAndModes) {
    // An unknown pen, or a pen other than thick under an empty or unknown mode, is flagged as
    // unknown. The thick pen stays known under any mode.
    const FallbackRow rows[] = {
        {"unknown pen, colour mode", "色", "X", false, "外形線"},
        {"empty pen, layer mode", "層", "", false, "外形線"},
        {"thin pen, empty mode", "", pen_thin, false, "外形線"},
        {"centre pen, unknown mode", "線", pen_centre, false, "外形線"},
        {"thick pen, unknown mode", "線", pen_thick, true, "外形線"},
    };
    for (const FallbackRow& row : rows) {
        SCOPED_TRACE(row.name);
        struct_dxf_layer layer = colour_record();
        layer.mode = row.mode;
        const PenStyle style = resolve_pen(layer, row.pen);
        EXPECT_EQ(style.known_pen, row.known_pen);
        EXPECT_TRUE(style.layer_given);
        EXPECT_EQ(style.layer, row.layer);
        EXPECT_EQ(style.line_type, "CONTINUOUS");
        EXPECT_FALSE(style.colour.has_value());
    }
}

// An empty layer value is written as layer "0", and layer_given is cleared.
TEST(ResolvePen, WritesLayerZeroForAnEmptyLayerValue) {
    struct_dxf_layer layer = layer_record();
    layer.hidden_layer = "";
    PenStyle style = resolve_pen(layer, pen_hidden);
    EXPECT_FALSE(style.layer_given);
    EXPECT_TRUE(style.known_pen);
    EXPECT_EQ(style.layer, "0");
    // The line type still follows the pen.
    EXPECT_EQ(style.line_type, "HIDDEN");

    layer = colour_record();
    layer.thick_layer = "";
    style = resolve_pen(layer, pen_centre);
    EXPECT_FALSE(style.layer_given);
    EXPECT_EQ(style.layer, "0");
    // In colour mode the centre pen keeps its colour even when the thick layer is empty.
    EXPECT_EQ(style.colour, "1");
}

#ifdef NDEBUG
// Only where assert is compiled out: the emitters themselves apply the fallbacks.
TEST(DxfReleaseFallback, WritesAValidEntityForACallersMistake) {
    // The unknown pen "X" gives a line on the thick layer with CONTINUOUS and no colour.
    EXPECT_EQ(dxf_line(colour_record(), "X", 1, 2, 3, 4),
              lines({"  0", "LINE", "  8", "外形線", "  6", "CONTINUOUS", " 10", "1", " 20", "2",
                     " 11", "3", " 21", "4"}));
    struct_dxf_layer layer = layer_record();
    layer.thin_layer = "";
    EXPECT_EQ(dxf_entity_head(layer, pen_thin, "LINE"),
              lines({"  0", "LINE", "  8", "0", "  6", "CONTINUOUS"}));
    // A point with an empty layer is also written on layer "0".
    EXPECT_EQ(dxf_point("", 1, 2), lines({"  0", "POINT", "  8", "0", " 10", "1", " 20", "2"}));
}
#endif

// ---------------------------------------------------------------------------------------------

TEST(DxfLine, ThickPenInLayerModeIsSevenGroups) {
    // The seven groups are 0, 8, 6, 10, 20, 11 and 21. Whole numbers are written without a decimal
    // point: -2 → "-2".
    EXPECT_EQ(dxf_line(layer_record(), pen_thick, 1.5, -2, 30, 40.25),
              lines({"  0", "LINE", "  8", "外形線", "  6", "CONTINUOUS", " 10", "1.5", " 20", "-2",
                     " 11", "30", " 21", "40.25"}));
}

TEST(DxfLine, ThinPenGetsItsColourOnlyInColourMode) {
    EXPECT_EQ(dxf_line(colour_record(), pen_thin, 0, 0, 1, 0),
              lines({"  0", "LINE", "  8", "外形線", "  6", "CONTINUOUS", " 62", "3", " 10", "0",
                     " 20", "0", " 11", "1", " 21", "0"}));
    EXPECT_EQ(dxf_line(layer_record(), pen_thin, 0, 0, 1, 0),
              lines({"  0", "LINE", "  8", "細線", "  6", "CONTINUOUS", " 10", "0", " 20", "0",
                     " 11", "1", " 21", "0"}));
}

TEST(DxfLine, WritesCoordinatesThroughFormatReal) {
    // cos(π/2) is not exactly zero in doubles, so it checks how format_real writes a tiny value.
    const double tiny = std::cos(std::numbers::pi / 2); // a point at 90 degrees on radius 1
    const std::vector<DxfTag> tags =
        parse_tags(dxf_line(layer_record(), pen_thick, 10, -5, 1.0 / 3.0, tiny));
    // Indices 0 to 2 are the head groups and 3 to 6 the coordinates.
    ASSERT_EQ(tags.size(), 7u);
    EXPECT_EQ(tags[3], (DxfTag{10, "10"}));
    EXPECT_EQ(tags[4], (DxfTag{20, "-5"}));
    // 1/3 is written with 15 significant digits. The tiny value is written in exponent form with
    // an upper-case E.
    EXPECT_EQ(tags[5], (DxfTag{11, "0.333333333333333"}));
    EXPECT_EQ(tags[6], (DxfTag{21, "6.12323399573677E-17"}));
}

TEST(DxfCircleAndArc, WriteCentreRadiusAndAngles) {
    EXPECT_EQ(dxf_circle(layer_record(), pen_centre, 1, 2, 3.5),
              lines({"  0", "CIRCLE", "  8", "中心線", "  6", "CENTER", " 10", "1", " 20", "2",
                     " 40", "3.5"}));
    // The arc's angles are written as given, 270 to 90, without normalising.
    EXPECT_EQ(dxf_arc(colour_record(), pen_hidden, -1, 0, 2, 270, 90),
              lines({"  0", "ARC", "  8", "外形線", "  6", "HIDDEN", " 62", "5", " 10", "-1", " 20",
                     "0", " 40", "2", " 50", "270", " 51", "90"}));
}

// The end points of the LINEs of a fragment, as written.
std::vector<std::vector<std::string>> line_ends(std::string_view text) {
    // Each LINE starts a new entry, and the 10, 20, 11 and 21 values that follow are collected as
    // strings.
    std::vector<std::vector<std::string>> ends;
    for (const DxfTag& tag : parse_tags(text)) {
        if (tag.code == 0 && tag.value == "LINE")
            ends.emplace_back();
        else if (tag.code == 10 || tag.code == 20 || tag.code == 11 || tag.code == 21)
            ends.back().push_back(tag.value);
    }
    return ends;
}

TEST(DxfRectangle, WritesBottomTopLeftRight) {
    const std::string text = dxf_rectangle(colour_record(), pen_thin, 1, 2, 3, 4);
    using Ends = std::vector<std::vector<std::string>>;
    // For corners (1, 2) and (3, 4) the sides come out bottom, top, left, right.
    EXPECT_EQ(line_ends(text), (Ends{{"1", "2", "3", "2"},
                                     {"1", "4", "3", "4"},
                                     {"1", "2", "1", "4"},
                                     {"3", "2", "3", "4"}}));
    // The rectangle is exactly four dxf_line fragments in that order.
    EXPECT_EQ(text, dxf_line(colour_record(), pen_thin, 1, 2, 3, 2) +
                        dxf_line(colour_record(), pen_thin, 1, 4, 3, 4) +
                        dxf_line(colour_record(), pen_thin, 1, 2, 1, 4) +
                        dxf_line(colour_record(), pen_thin, 3, 2, 3, 4));
}

TEST(DxfHexagon, FirstCornerOnTheXAxisOrTurnedToTheYAxis) {
    // The third argument is the width across flats. For 10 the circumradius is 10/√3 ≈ 5.7735.
    const double r = 10 / std::sqrt(3.0);
    const auto plain = line_ends(dxf_hexagon(layer_record(), pen_thick, 10, false));
    ASSERT_EQ(plain.size(), 6u);
    // Without turning, the first corner is (r, 0).
    EXPECT_EQ(plain[0][0], format_real(r));
    EXPECT_EQ(plain[0][1], "0");
    EXPECT_EQ(plain[1][1], plain[1][3]) << "side from 60 to 120 degrees is a horizontal flat";

    const auto turned = line_ends(dxf_hexagon(layer_record(), pen_thick, 10, true));
    ASSERT_EQ(turned.size(), 6u);
    // Turned by 30 degrees, the first corner is r·(cos 30°, sin 30°) = (5, 5/√3).
    EXPECT_EQ(turned[0][0], "5");
    EXPECT_EQ(turned[0][1], "2.88675134594813"); // 5 / √3
    EXPECT_EQ(turned[2][0], turned[2][2]) << "side from 150 to 210 degrees is a vertical flat";
}

TEST(DxfHexagon, SidesCloseAroundTheOriginAtTheCircumradius) {
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "not turned");
        // Width 17 gives circumradius 17/√3 ≈ 9.815 and flat distance 8.5.
        const auto sides = hexagon_sides(17, turned);
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const DxfSegment& side = sides[i];
            const DxfSegment& next = sides[(i + 1) % sides.size()];
            EXPECT_DOUBLE_EQ(std::hypot(side.x1, side.y1), 17 / std::sqrt(3.0));
            // Each side ends where the next one starts, to within 1e-12, so the six sides close.
            EXPECT_NEAR(side.x2, next.x1, 1E-12);
            EXPECT_NEAR(side.y2, next.y1, 1E-12);
            // Every side is at the flat distance, half the width, from the centre.
            EXPECT_NEAR(std::hypot((side.x1 + side.x2) / 2, (side.y1 + side.y2) / 2), 8.5, 1E-12);
        }
    }
}

// ---------------------------------------------------------------------------------------------

struct PolylineRow {
    const char* name;
    bool closed;
    std::string expected;
};

TEST(DxfPolyline, WithoutVerticesGoesStraightToSeqend) {
    // The one-element array gives valid pointers; with a count of 0 nothing is read from it.
    const double none[] = {0.0};
    const PolylineRow rows[] = {
        {"open", false,
         lines({"  0", "POLYLINE", "  8", "細線", "  6", "CONTINUOUS", " 66", "     1", " 10", "0",
                " 20", "0", "  0", "SEQEND", "  8", "細線", "  6", "CONTINUOUS"})},
        {"closed", true, lines({"  0",    "POLYLINE", "  8", "細線", "  6", "CONTINUOUS", " 66",
                                "     1", " 10",      "0",   " 20",  "0",   " 70",        "    1",
                                "  0",    "SEQEND",   "  8", "細線", "  6", "CONTINUOUS"})},
    };
    for (const PolylineRow& row : rows) {
        SCOPED_TRACE(row.name);
        // With no vertices, the POLYLINE head is followed directly by SEQEND. The closed row adds
        // group 70 once.
        EXPECT_EQ(dxf_polyline(layer_record(), pen_thin, 0, none, none, row.closed), row.expected);
    }
}

TEST(DxfPolyline, ClosedFlagOnceAndNoColourOnVerticesOrSeqend) {
    const double x[] = {0, 10.5};
    const double y[] = {-1, 2};
    // Colour group 62 appears only on the POLYLINE head; VERTEX and SEQEND carry only the layer
    // and line type.
    EXPECT_EQ(dxf_polyline(colour_record(), pen_hidden, 2, x, y, true),
              lines({"  0",    "POLYLINE", "  8",    "外形線", "  6",    "HIDDEN", " 62",
                     "5",      " 66",      "     1", " 10",    "0",      " 20",    "0",
                     " 70",    "    1",    "  0",    "VERTEX", "  8",    "外形線", "  6",
                     "HIDDEN", " 10",      "0",      " 20",    "-1",     "  0",    "VERTEX",
                     "  8",    "外形線",   "  6",    "HIDDEN", " 10",    "10.5",   " 20",
                     "2",      "  0",      "SEQEND", "  8",    "外形線", "  6",    "HIDDEN"}));
}

TEST(DxfPolyline, VertexCountBeyondTheArraysIsCut) {
    const double x[] = {1, 2, 3};
    const double y[] = {4, 5};
    const std::string two = dxf_polyline(layer_record(), pen_thick, 2, x, y, false);
    // The count is cut to the shorter array: 9 behaves like 2, and a negative count like 0.
    EXPECT_EQ(dxf_polyline(layer_record(), pen_thick, 9, x, y, false), two);
    EXPECT_EQ(dxf_polyline(layer_record(), pen_thick, -1, x, y, false),
              dxf_polyline(layer_record(), pen_thick, 0, x, y, false));
    const std::string one = dxf_polyline(layer_record(), pen_thick, 1, x, y, false);
    EXPECT_NE(one, two);
    // The searched text is group 10 with value 2, which is the second vertex's x.
    EXPECT_EQ(one.find("\r\n 10\r\n2\r\n"), std::string::npos) << "only the first vertex";
}

// ---------------------------------------------------------------------------------------------

TEST(DxfText, LeftJustifiedAtItsPosition) {
    // The arguments are layer, alignment, x, y, height text and content. Left-justified text is
    // placed by groups 10 and 20. Group 5 and a zero z are written as fixed values.
    EXPECT_EQ(dxf_text("文字", "左", 1.25, -3, "2.5", "ねじ穴 M6×1"),
              lines({"  0", "TEXT", "  5", "2C", "  8", "文字", " 10", "1.25", " 20", "-3", " 30",
                     "0.0", " 40", "2.5", "  1", "ねじ穴 M6×1"}));
}

TEST(DxfText, RightJustifiedTakesItsPositionFromTheAlignmentPoint) {
    // Right-justified text writes 0, 0 for groups 10 and 20. It adds 72 = 2 and puts the given
    // position in the alignment point 11, 21, 31.
    EXPECT_EQ(dxf_text("文字", "右", 1.25, -3, "3.5", "C0.5"),
              lines({"  0", "TEXT",   "  5", "2C",   "  8", "文字", " 10", "0",
                     " 20", "0",      " 30", "0.0",  " 40", "3.5",  "  1", "C0.5",
                     " 72", "     2", " 11", "1.25", " 21", "-3",   " 31", "0.0"}));
}

TEST(DxfText, AnyOtherAlignmentIsLeftJustified) {
    // Only the exact text "右" right-justifies, so "right" and "右 " fall back to left.
    for (const char* alignment : {"左", "", "中", "right", "右 "}) {
        SCOPED_TRACE(alignment);
        EXPECT_EQ(dxf_text("0", alignment, 4, 5, "1", "x"), dxf_text("0", "左", 4, 5, "1", "x"));
    }
}

TEST(DxfPoint, WritesLayerAndPosition) {
    // A point has no line-type group.
    EXPECT_EQ(dxf_point("点", 12, -0.5),
              lines({"  0", "POINT", "  8", "点", " 10", "12", " 20", "-0.5"}));
}

// ---------------------------------------------------------------------------------------------

// Every entity kind through the list and through the text operations, for one record.
struct Sample {
    DxfBlock block;
    std::string fragments;
};

// The pens rotate differently per mode. In colour mode they are thick, thin, hidden and centre; in
// layer mode thin, centre, thick and hidden. Each entity kind is therefore checked with different
// pens across the two modes.
Sample every_kind(const struct_dxf_layer& layer, bool colour_kinds) {
    Sample s{DxfBlock(layer), {}};
    const double x[] = {0, 10, 10, 0};
    const double y[] = {0, 0, 5.5, 5.5};
    const std::string_view a = colour_kinds ? pen_thick : pen_thin;
    const std::string_view b = colour_kinds ? pen_thin : pen_centre;
    const std::string_view c = colour_kinds ? pen_hidden : pen_thick;
    const std::string_view d = colour_kinds ? pen_centre : pen_hidden;

    s.block.line(a, 0, 0, 20, 1.0 / 3.0);
    s.fragments += dxf_line(layer, a, 0, 0, 20, 1.0 / 3.0);
    s.block.circle(b, 1, 2, 3);
    s.fragments += dxf_circle(layer, b, 1, 2, 3);
    s.block.arc(c, 0, 0, 4, 30, 150);
    s.fragments += dxf_arc(layer, c, 0, 0, 4, 30, 150);
    s.block.rectangle(d, -1, -2, 3, 4);
    s.fragments += dxf_rectangle(layer, d, -1, -2, 3, 4);
    s.block.hexagon(a, 13, false);
    s.fragments += dxf_hexagon(layer, a, 13, false);
    s.block.hexagon(b, 13, true);
    s.fragments += dxf_hexagon(layer, b, 13, true);
    // A span of the first three points, against a count of 3 for the text form.
    s.block.polyline(c, std::span(x, 3), std::span(y, 3), false);
    s.fragments += dxf_polyline(layer, c, 3, x, y, false);
    s.block.polyline(d, x, y, true);
    s.fragments += dxf_polyline(layer, d, 4, x, y, true);
    s.block.text("文字", "左", 1, 2, "2.5", "ねじ穴 M6×1");
    s.fragments += dxf_text("文字", "左", 1, 2, "2.5", "ねじ穴 M6×1");
    s.block.text("文字", "右", -1, -2, "3.5", "面取り C0.5");
    s.fragments += dxf_text("文字", "右", -1, -2, "3.5", "面取り C0.5");
    s.block.point("点", 7, 8);
    s.fragments += dxf_point("点", 7, 8);
    return s;
}

// The block must give the same bytes as the text operations. Feeding a TagCollector must also give
// the same tags that parsing that text gives.
TEST(DxfBlock, SerialisesToTheSameBytesAsTheTextOperations) {
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour mode" : "layer mode");
        const Sample s = every_kind(colour ? colour_record() : layer_record(), colour);
        EXPECT_EQ(dxf_entities_text(s.block), s.fragments);

        TagCollector collector;
        write_entities(collector, s.block);
        EXPECT_EQ(collector.tags(), parse_tags(s.fragments));
    }
}

TEST(DxfBlock, PolylineWithArraysOfDifferentLengthKeepsTheShorter) {
    DxfBlock block(layer_record());
    const double x[] = {1, 2, 3};
    const double y[] = {4, 5};
    block.polyline(pen_thick, x, y, false);
    // The block form also keeps the shorter array, here two vertices.
    EXPECT_EQ(dxf_entities_text(block), dxf_polyline(layer_record(), pen_thick, 2, x, y, false));
}

TEST(DxfFile, IsHeaderEntitiesTrailerAndOneFinalLineEnd) {
    const Sample s = every_kind(colour_record(), true);
    const std::string text = dxf_file_text(s.block);
    EXPECT_EQ(text, dxf_header() + s.fragments + dxf_trailer() + "\r\n");
    // The fragments overload builds the same file text as the block.
    EXPECT_EQ(dxf_file_text(s.fragments), text);
    ASSERT_GE(text.size(), 12u);
    // The last 12 characters are the trailer's end plus the one added CR LF.
    EXPECT_EQ(text.substr(text.size() - 12), "\r\n  0\r\nEOF\r\n");

    const std::string empty = dxf_file_text(DxfBlock(colour_record()));
    // An empty block gives the header followed directly by the trailer.
    EXPECT_EQ(empty, dxf_header() + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

TEST(DxfFile, Cp932BytesHoldTheJapaneseNames) {
    const Sample s = every_kind(layer_record(), false);
    const auto bytes = dxf_file_cp932(s.block);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(bytes->find("\x8a\x4f\x8c\x60\x90\xfc"), std::string::npos) << "外形線 in CP932";
    // Converting the bytes back to UTF-8 gives the file text, so the encoding loses nothing.
    EXPECT_EQ(cp932::to_utf8(*bytes), dxf_file_text(s.block));
    EXPECT_EQ(dxf_file_cp932(s.fragments), bytes);
}

struct UnencodableRow {
    const char* name;
    std::string fragments;
    const char* culprit;
};

TEST(DxfFile, ReportsALayerOrTextThatCp932CannotHold) {
    struct_dxf_layer layer = layer_record();
    layer.hidden_layer = "隠れ線😀";
    // The emoji cannot be held in CP932, in a layer name, in a text or in a point's layer.
    const UnencodableRow rows[] = {
        {"layer name", dxf_line(layer, pen_hidden, 0, 0, 1, 1), "隠れ線😀"},
        {"text", dxf_text("文字", "左", 0, 0, "2.5", "ねじ穴 ①😀"), "ねじ穴 ①😀"},
        {"point layer", dxf_point("点😀", 0, 0), "点😀"},
    };
    for (const UnencodableRow& row : rows) {
        SCOPED_TRACE(row.name);
        cp932::CodecError error;
        // Encoding fails, and the error message names the text that failed and where it is in the
        // DXF.
        EXPECT_FALSE(dxf_file_cp932(row.fragments, &error).has_value());
        EXPECT_NE(error.message.find(row.culprit), std::string::npos) << error.message;
        EXPECT_NE(error.message.find("DXF line "), std::string::npos) << error.message;
        // Without an error sink the call still fails, with no message written anywhere.
        EXPECT_FALSE(dxf_file_cp932(row.fragments).has_value()) << "no error sink";
    }
}

// ---------------------------------------------------------------------------------------------
// An independent reader: ezdxf reads the CP932 file and audits it.

class DxfReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random number in the folder name keeps repeated or parallel runs of one test apart.
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessaly_" + std::string(info->test_suite_name()) + "_" +
                   std::string(info->name()) + "_" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // A failing run leaves its files for a person to look at.
        if (HasFailure())
            std::cout << "files kept in " << folder_ << "\n";
        else
            std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    // The file is opened in binary mode so the CR LF and CP932 bytes are written unchanged.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This ASSERT ends only write_file, not the calling test.
    ASSERT_TRUE(out.good()) << path;
}

using ezdxf_audit::Expected;
using ezdxf_audit::expected_json;

// Appends `row` `times` times. The entities repeat because each rectangle yields 4 lines and each
// hexagon 6.
void add(std::vector<Expected>& list, int times, const Expected& row) {
    for (int i = 0; i < times; ++i)
        list.push_back(row);
}

// The entities `every_kind` writes, as a reader sees them (colour 256 is "by layer").
void expect_every_kind(std::vector<Expected>& list, bool colour_mode) {
    // These are JSON fragments added to a row. halign is 0 for left-justified and 2 for
    // right-justified text.
    const std::string text_rows[] = {
        ", \"text\": \"ねじ穴 M6×1\", \"halign\": 0, \"at\": [1, 2]",
        ", \"text\": \"面取り C0.5\", \"halign\": 2, \"at\": [-1, -2]",
    };
    // The rows follow the order of every_kind: line, circle, arc, rectangle lines, the two
    // hexagons' lines, then the two polylines.
    if (colour_mode) {
        // The thick pen in colour mode has no group 62, so a reader sees colour 256.
        add(list, 1, {"LINE", "外形線", "CONTINUOUS", 256, ""});
        add(list, 1, {"CIRCLE", "外形線", "CONTINUOUS", 3, ""});
        add(list, 1, {"ARC", "外形線", "HIDDEN", 5, ""});
        add(list, 4, {"LINE", "外形線", "CENTER", 1, ""});
        add(list, 6, {"LINE", "外形線", "CONTINUOUS", 256, ""});
        add(list, 6, {"LINE", "外形線", "CONTINUOUS", 3, ""});
        add(list, 1, {"POLYLINE", "外形線", "HIDDEN", 5, ", \"closed\": false, \"vertices\": 3"});
        add(list, 1, {"POLYLINE", "外形線", "CENTER", 1, ", \"closed\": true, \"vertices\": 4"});
    } else {
        add(list, 1, {"LINE", "細線", "CONTINUOUS", 256, ""});
        add(list, 1, {"CIRCLE", "中心線", "CENTER", 256, ""});
        add(list, 1, {"ARC", "外形線", "CONTINUOUS", 256, ""});
        add(list, 4, {"LINE", "隠れ線", "HIDDEN", 256, ""});
        add(list, 6, {"LINE", "細線", "CONTINUOUS", 256, ""});
        add(list, 6, {"LINE", "中心線", "CENTER", 256, ""});
        add(list, 1,
            {"POLYLINE", "外形線", "CONTINUOUS", 256, ", \"closed\": false, \"vertices\": 3"});
        add(list, 1, {"POLYLINE", "隠れ線", "HIDDEN", 256, ", \"closed\": true, \"vertices\": 4"});
    }
    add(list, 1, {"TEXT", "文字", "", 256, text_rows[0]});
    add(list, 1, {"TEXT", "文字", "", 256, text_rows[1]});
    add(list, 1, {"POINT", "点", "", 256, ", \"at\": [7, 8]"});
}

TEST_F(DxfReaderTest, EzdxfReadsAndAuditsEveryEntityKindInBothModes) {
    if (const auto why = ezdxf_audit::unavailable()) GTEST_SKIP() << *why;

    // Both records' entities in one file, so one read covers both modes and both the list
    // and the text operations.
    const Sample colour = every_kind(colour_record(), true);
    const Sample layer = every_kind(layer_record(), false);
    // The colour record goes through the block list and the layer record through the text
    // operations. One read therefore checks both modes and both paths.
    const auto bytes = dxf_file_cp932(dxf_entities_text(colour.block) + layer.fragments);
    ASSERT_TRUE(bytes.has_value());
    // The non-ASCII file name also exercises reading a file from a Japanese path.
    const std::filesystem::path dxf = folder_ / "全種類.dxf";
    write_file(dxf, *bytes);

    std::vector<Expected> entities;
    expect_every_kind(entities, true);
    expect_every_kind(entities, false);
    const std::filesystem::path expected = folder_ / "expected.json";
    // The expected layers and texts are listed so the script can check they decode correctly from
    // CP932.
    write_file(expected,
               expected_json(entities, {"外形線", "細線", "隠れ線", "中心線", "文字", "点"},
                             {"ねじ穴 M6×1", "面取り C0.5"}));

    const ezdxf_audit::ScriptRun audit =
        ezdxf_audit::run_script("dxf_audit.py", {dxf.string(), expected.string()});
    // The script must exit. It may still report its own reason to skip, and otherwise must return
    // 0.
    ASSERT_TRUE(audit.exited) << audit.output;
    if (audit.skip) GTEST_SKIP() << *audit.skip;
    EXPECT_EQ(audit.exit_code, 0) << audit.output;
}

} // namespace
} // namespace tessaly
