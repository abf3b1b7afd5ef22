// The finish mark, chamfer label, centre line and XY import generators on their own: entities,
// block names, angles, command texts and the page checks.
#include "draw/centre_line.h"
#include "draw/chamfer_label.h"
#include "draw/finish_mark.h"
#include "draw/page_layers.h"
#include "draw/xy_data.h"
#include "dxf/dxf_writer.h"
#include "dxf/format_real.h"
#include "sim_host/dxf_reader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using sim::EntityKind;

// Wraps the fragments in a CP932 DXF file and reads it back with sim::read_dxf. No entity may be
// skipped. On failure it returns an empty list, so a caller's ASSERT_EQ on the size fails instead
// of indexing out of range.
std::vector<sim::Entity> entities_of(const std::string& fragments) {
    const auto file = dxf_file_cp932(fragments);
    EXPECT_TRUE(file.has_value());
    if (!file) return {};
    const sim::DxfReadResult read = sim::read_dxf(*file);
    EXPECT_TRUE(read.content.has_value()) << read.error.message;
    EXPECT_TRUE(read.skipped.empty());
    return read.content ? read.content->entities : std::vector<sim::Entity>{};
}

// The 1e-9 tolerance absorbs rounding from the trigonometry in the generators.
void expect_point(const sim::Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// The finish mark layers with the given layer and "0" as the second argument, shortened for the
// tests.
struct_dxf_layer thick_on(const std::string& layer) {
    return finish_mark_layers(layer, "0");
}

// --- 仕上

TEST(FinishMark, WaveIsTwoArcsMeetingWithACommonTangent) {
    // The arcs have radius 1.5 and centres (-c, 0) and (c, 1.5), with c = 1.5·√3/2 ≈ 1.299. The
    // first ends at 30°, at (-c + 1.5cos30, 1.5sin30) = (0, 0.75). The second starts at 210°, at
    // (c - c, 1.5 - 0.75) = (0, 0.75). The radii at 30° and 210° are opposite, so the arcs share a
    // tangent there.
    FinishMarkPage page;
    page.wave = true;
    const BlockPlan plan = draw_finish_mark(page, "↓", thick_on("外形"));
    EXPECT_EQ(plan.name, "～");
    const auto e = entities_of(plan.entities);
    ASSERT_EQ(e.size(), 2u);
    const double c = 1.5 * std::sqrt(3.0) / 2;
    EXPECT_EQ(e[0].kind, EntityKind::arc);
    expect_point(e[0].p1, -c, 0);
    EXPECT_DOUBLE_EQ(e[0].radius, 1.5);
    EXPECT_DOUBLE_EQ(e[0].start_angle, 30);
    EXPECT_DOUBLE_EQ(e[0].end_angle, 180);
    expect_point(e[1].p1, c, 1.5);
    EXPECT_DOUBLE_EQ(e[1].start_angle, 210);
    EXPECT_DOUBLE_EQ(e[1].end_angle, 0);
    EXPECT_EQ(e[0].layer, "外形");
}

TEST(FinishMark, TrianglesShareOneTopEdgeCentredOnTheOrigin) {
    // h is the height of an equilateral triangle with side 3. With one triangle the point is at
    // the origin and the top edge runs from x = 1.5 to -1.5. With three, the zigzag runs along the
    // points, and one top edge from 4.5 back to -4.5 closes a single polyline.
    const double h = 3 * std::sqrt(3.0) / 2;
    struct Row {
        const char* count;
        std::vector<sim::Point> vertices;
    };
    const Row rows[] = {
        {"1", {{0, 0}, {1.5, h}, {-1.5, h}}},
        {"3", {{-3, 0}, {-1.5, h}, {0, 0}, {1.5, h}, {3, 0}, {4.5, h}, {-4.5, h}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        FinishMarkPage page;
        page.count = row.count;
        const BlockPlan plan = draw_finish_mark(page, "↓", thick_on("0"));
        EXPECT_EQ(plan.name, std::string("三角") + row.count);
        const auto e = entities_of(plan.entities);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_TRUE(e[0].closed);
        ASSERT_EQ(e[0].vertices.size(), row.vertices.size());
        for (std::size_t i = 0; i < row.vertices.size(); ++i)
            expect_point(e[0].vertices[i], row.vertices[i].x, row.vertices[i].y);
    }
}

TEST(FinishMark, ArrowsTurnByHalfATurnMoreUnreduced) {
    // Each angle is 180 more than 0, 180, 90 and 270 for ↓, ↑, → and ←, and it is kept as is, not
    // reduced modulo 360 (so ← gives 450, not 90).
    const std::pair<const char*, int> rows[] = {{"↓", 180}, {"↑", 360}, {"→", 270}, {"←", 450}};
    for (const auto& [arrow, angle] : rows)
        EXPECT_EQ(draw_finish_mark({}, arrow, thick_on("0")).angle, angle) << arrow;
}

TEST(FinishMark, ChecksTheSizeAndTakesControlsByLabel) {
    // A default page passes the check. An unreadable サイズ makes the check report its message. ～ and
    // ▽ switch the same wave flag on and off. The setter returns false for サイズ, ～ and ▽, and true
    // for 個数 and 色.
    FinishMarkPage page;
    EXPECT_FALSE(check_finish_mark_page(page));
    ASSERT_FALSE(set_finish_mark_control(page, "サイズ", "x"));
    const auto message = check_finish_mark_page(page);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "サイズを入力して下さい。");
    EXPECT_FALSE(set_finish_mark_control(page, "～", "1"));
    EXPECT_TRUE(page.wave);
    EXPECT_FALSE(set_finish_mark_control(page, "▽", "1"));
    EXPECT_FALSE(page.wave);
    EXPECT_TRUE(set_finish_mark_control(page, "個数", "5"));
    EXPECT_TRUE(set_finish_mark_control(page, "色", "1"));
}

// --- 面取寸法

TEST(ChamferLabel, MeasuresCountCp932BytesAndRoundTheScaleToSinglePrecision) {
    // bytes counts CP932 bytes, so the half-width C1 is 2 and the full-width Ｃ１ is 4. The leader
    // grows from 9 to 15 with them. With height 2.5, the scale 2.5/3 is rounded to float and
    // multiplied by 3. That lands just under 2.5, so format_real does not print "2.5".
    ChamferPage page;
    auto m = chamfer_measures(page);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->bytes, 2);
    EXPECT_EQ(m->leader, 9);
    EXPECT_DOUBLE_EQ(m->arrow, 3);

    page.text = "Ｃ１";
    m = chamfer_measures(page);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->bytes, 4);
    EXPECT_EQ(m->leader, 15);

    page.text = "C1";
    page.text_height = "2.5";
    m = chamfer_measures(page);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->arrow, 3.0 * static_cast<double>(static_cast<float>(2.5 / 3.0)));
    EXPECT_LT(m->arrow, 2.5);
    EXPECT_NE(format_real(m->arrow), "2.5");
}

// The LT 2014 two-point message comes first, as information, even with an empty text and a bad
// height. The empty-text message comes before the height one. "1e300" parses, but the leader it
// gives is beyond an integer, so it is refused as a height.
TEST(ChamferLabel, PageChecksInOrder) {
    struct Row {
        const char* name;
        const char* text;
        const char* height;
        const char* direction;
        const char* version;
        const char* message; // "" passes
        bool information;
    };
    const Row rows[] = {
        {"Passes", "C1", "3", "↓", "LT 2000", "", false},
        {"TwoPointOnLt2014", "", "x", "↓", "LT 2014",
         "対象バージョンが LT 2014 では左上、右上、左下、右下ボタンを押して下さい。", true},
        {"CornerOnLt2014", "C1", "3", "左上", "LT 2014", "", false},
        {"NoText", "", "x", "↓", "LT 2000", "テキストを入力して下さい。", false},
        {"HeightNoNumber", "C1", "高さ", "右下", "2006", "文字高さを入力して下さい。", false},
        {"LeaderBeyondAnInteger", "C1", "1e300", "↓", "LT 2000", "文字高さを入力して下さい。",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChamferPage page;
        page.text = row.text;
        page.text_height = row.height;
        const auto message = check_chamfer_page(page, row.direction, row.version);
        if (std::string(row.message).empty()) {
            EXPECT_FALSE(message);
            continue;
        }
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text, row.message);
        EXPECT_EQ(message->kind == PageMessage::Kind::information, row.information);
    }
}

// P1 is (10, 20), and P2's quadrant picks the leader angle a. Level and straight-down points go
// right. The arrow lines are at a ± 15. For UpRight, a = 45 and b = 135, so the text starts at (10
// + 9cos45 + cos135, 20 + 9sin45 + sin135) = (15.657, 27.071), right-justified at angle 45.
// Left-side text turns by a - 180.
TEST(ChamferLabel, TwoPointCommandsForEveryQuadrant) {
    struct Row {
        const char* name;
        double x2, y2;
        int a;
        bool left;
    };
    // P1 is (10, 20).
    const Row rows[] = {
        {"UpLeft", 0, 30, 135, true},      {"DownLeft", 0, 10, 225, true},
        {"UpRight", 20, 30, 45, false},    {"DownRight", 20, 10, 315, false},
        {"LevelRight", 20, 20, 45, false}, {"StraightBelow", 10, 0, 315, false},
    };
    const double pi = std::acos(-1.0);
    for (const char* version : {"LT 2000", "LT 2006", "2002", "2006"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(version) + " " + row.name);
            const ChamferPage page;
            const auto m = chamfer_measures(page);
            ASSERT_TRUE(m);
            const ChamferCommands c =
                chamfer_by_points_commands(page, *m, version, 10, 20, row.x2, row.y2);
            const std::string a = std::to_string(row.a);
            ASSERT_EQ(c.lines.size(), 3u);
            EXPECT_EQ(c.lines[0], "line 10,20 @9<" + a + "  ");
            EXPECT_EQ(c.lines[1], "line 10,20 @3<" + format_real(row.a + 15.0) + "  ");
            EXPECT_EQ(c.lines[2], "line 10,20 @3<" + format_real(row.a - 15.0) + "  ");
            const bool dash = std::string(version).ends_with("2006");
            const int b = row.left ? row.a - 90 : row.a + 90;
            const int t = row.left ? row.a - 180 : row.a;
            const double ar = row.a / 180.0 * pi, br = b / 180.0 * pi;
            ASSERT_EQ(c.text_answers.size(), 4u);
            EXPECT_EQ(c.text_answers[0],
                      std::string(dash ? "-" : "") + (row.left ? "text " : "text j r "));
            EXPECT_EQ(c.text_answers[1], format_real(10 + 9 * std::cos(ar) + std::cos(br)) + "," +
                                             format_real(20 + 9 * std::sin(ar) + std::sin(br)) +
                                             " ");
            EXPECT_EQ(c.text_answers[2], "3 ");
            EXPECT_EQ(c.text_answers[3], std::to_string(t) + " ");
            EXPECT_EQ(c.text, dash ? "C1\r" : "C1\r\r");
        }
    }
}

// The style name is taken from the last line carrying a quoted name, whichever katakana width it
// is written in. No history, or no quoted name, gives "".
TEST(ChamferLabel, StyleNameFromTheLastStyleLine) {
    const std::vector<std::string> with = {
        "現在の文字スタイル: \"Old\"  文字高さ: 2.5000",
        "ｺﾏﾝﾄﾞ: text",
        "現在の文字ｽﾀｲﾙ: \"図面 文字\"  文字高さ: 3.0000",
        "文字列の始点を指定: *キャンセル*",
    };
    EXPECT_EQ(text_style_of_history(with), "図面 文字");
    EXPECT_EQ(text_style_of_history({"ｺﾏﾝﾄﾞ: text", "*キャンセル*"}), "");
    EXPECT_EQ(text_style_of_history({}), "");
    EXPECT_EQ(text_style_of_history({"現在の文字スタイル: 引用符なし"}), "");
}

// ax and ay are the ends of the arrow lines, length 3 at ±15°. side mirrors the block for 左
// corners. The text sits at (side·9, 1). Right-aligned text is placed by its alignment point p2,
// and other text by p1.
TEST(ChamferLabel, CornerBlockPointsAwayFromTheCorner) {
    const double pi = std::acos(-1.0);
    const double ax = 3 * std::cos(15 / 180.0 * pi), ay = 3 * std::sin(15 / 180.0 * pi);
    struct Row {
        const char* corner;
        int side;
        int angle;
        const char* alignment;
    };
    const Row rows[] = {{"左上", -1, -45, "左"},
                        {"右上", 1, 45, "右"},
                        {"左下", -1, 45, "左"},
                        {"右下", 1, -45, "右"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.corner);
        const ChamferPage page;
        const BlockPlan plan = chamfer_corner_block(page, *chamfer_measures(page), row.corner,
                                                    chamfer_layers("寸法", "0"));
        EXPECT_EQ(plan.name, std::string("面取_") + row.alignment + "_寸法_C1");
        EXPECT_EQ(plan.angle, row.angle);
        EXPECT_EQ(plan.point, " mid");
        EXPECT_TRUE(plan.explode);
        const auto e = entities_of(plan.entities);
        ASSERT_EQ(e.size(), 4u);
        expect_point(e[0].p2, row.side * ax, ay);
        expect_point(e[1].p2, row.side * ax, -ay);
        expect_point(e[2].p2, row.side * 9, 0);
        ASSERT_EQ(e[3].kind, EntityKind::text);
        EXPECT_EQ(e[3].right_aligned, row.side > 0);
        expect_point(e[3].right_aligned ? e[3].p2 : e[3].p1, row.side * 9, 1);
        EXPECT_EQ(e[3].text, "C1");
        EXPECT_EQ(e[3].layer, "寸法");
        EXPECT_DOUBLE_EQ(e[3].height, 3);
    }
}

// --- 中心線

TEST(CentreLine, DirectionOfTwoPicks) {
    // Two picks stacked vertically or side by side give an arrow pointing from the second pick
    // back to the first. A repeated point counts as ↑. Any other pair gives nullopt.
    struct Row {
        const char* name;
        double x1, y1, x2, y2;
        const char* direction; // "" oblique
    };
    const Row rows[] = {
        {"SecondAbove", 0, 0, 0, 50, "↓"}, {"SecondBelow", 0, 50, 0, 0, "↑"},
        {"SecondRight", 0, 0, 30, 0, "←"}, {"SecondLeft", 30, 0, 0, 0, "→"},
        {"SamePoint", 5, 5, 5, 5, "↑"},    {"Oblique", 0, 0, 30, 10, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto way = straight_direction(row.x1, row.y1, row.x2, row.y2);
        EXPECT_EQ(way.value_or(""), row.direction);
    }
}

// The straight line hangs from the origin: 40 long plus an overhang of 2 at each end, from (0, 2)
// to (0, -42). Its name is cntrline_<layer>_<length>_<overhang>. The cross has arms of half-length
// 10/2 + 2 = 7 and passes the insertion text " @" through unchanged.
TEST(CentreLine, BlocksHangOrCrossAndNameTheirMeasures) {
    CentreLinePage page;
    struct_dxf_layer layers = centre_line_layers("CENTER-L", "0");
    BlockPlan plan = centre_line_block(page, 40, "↓", layers, "");
    EXPECT_EQ(plan.name, "cntrline_CENTER-L_40_2");
    auto e = entities_of(plan.entities);
    ASSERT_EQ(e.size(), 1u);
    expect_point(e[0].p1, 0, 2);
    expect_point(e[0].p2, 0, -42);
    EXPECT_EQ(e[0].linetype, "CENTER");
    EXPECT_EQ(e[0].layer, "CENTER-L");

    page.shape = "十字";
    plan = centre_line_block(page, 10, "↓", layers, " @");
    EXPECT_EQ(plan.name, "cntrcros_CENTER-L_10_2");
    EXPECT_EQ(plan.point, " @");
    EXPECT_EQ(plan.angle, 0);
    e = entities_of(plan.entities);
    ASSERT_EQ(e.size(), 2u);
    expect_point(e[0].p1, -7, 0);
    expect_point(e[0].p2, 7, 0);
    expect_point(e[1].p1, 0, -7);
    expect_point(e[1].p2, 0, 7);
}

// An empty length only fails once fixed_length is set. A bad overhang reports the message pointing
// to the ねじ穴 tab. The arrow mode is on for the straight line and off for the cross.
TEST(CentreLine, PageChecksAndArrowMode) {
    CentreLinePage page;
    page.length = "";
    EXPECT_FALSE(check_centre_line_page(page)) << "the length is only needed when typed";
    page.fixed_length = true;
    EXPECT_EQ(check_centre_line_page(page)->text, "長さを入力して下さい。");
    page.length = "10";
    page.overhang = "a";
    EXPECT_EQ(check_centre_line_page(page)->text,
              "ねじ穴のタブにある中心線の＋αを入力して下さい。");
    EXPECT_TRUE(centre_line_arrow_mode(page));
    page.shape = "十字";
    EXPECT_FALSE(centre_line_arrow_mode(page));
}

// --- ＸＹ座標

TEST(XyData, CheckKeepsTheFirstRunOfPairs) {
    // check_xy_data edits the lines in place. It drops lines before the first line with a
    // separator, keeps the first unbroken run of two-number lines rewritten as "x,y", and stops at
    // the first line that is not one. Fields are trimmed of spaces and CR. The message is "" when
    // data remains.
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> kept;
        const char* message;
    };
    const char* no_separator = "データに区切り（タブorカンマorスペース）がありません。";
    const Row rows[] = {
        {"HeadingAndEmptyLast", {"X\tY", "1\t2", "3\t4", ""}, {"1,2", "3,4"}, ""},
        {"BreakEndsTheData", {"10,20", "abc", "30,40"}, {"10,20"}, ""},
        {"Spaces", {"1 2", "3  4"}, {"1,2", "3,4"}, ""},
        {"TrimmedFields", {"  1 ,  2 \r"}, {"1,2"}, ""},
        {"TabBeforeComma", {" 1 ,\t2"}, {}, "データがありません。"},
        {"NoText", {}, {}, no_separator},
        {"NoSeparatorAnywhere", {"abc", "12"}, {}, no_separator},
        {"LinesBeforeTheSeparatorGo", {"title", "5,6"}, {"5,6"}, ""},
        {"ThirdColumnBreaks", {"1,2", "3,4,5"}, {"1,2"}, ""},
        {"OnlyHeadings", {"x,y", "a,b"}, {}, "データがありません。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy is needed because the check rewrites the lines it is given.
        std::vector<std::string> lines = row.lines;
        EXPECT_EQ(check_xy_data(lines), row.message);
        if (std::string(row.message).empty()) {
            EXPECT_EQ(lines, row.kept);
        }
    }
}

// The accepted encodings are UTF-8 with a byte-order mark, UTF-16 in either byte order with its
// mark, and CP932. An odd-length UTF-16 text or bytes that are not valid after a UTF-8 mark give
// no result. The explicit lengths keep the embedded NULs, and the split literals end the hex
// escapes.
TEST(XyData, SourceEncodings) {
    EXPECT_EQ(decode_coordinate_text("\xEF\xBB\xBFX,Y\r\n1,2"),
              (std::vector<std::string>{"X,Y", "1,2"}));
    EXPECT_EQ(decode_coordinate_text(std::string("\xFF\xFE"
                                                 "1\0,\0"
                                                 "2\0",
                                                 8)),
              (std::vector<std::string>{"1,2"}));
    EXPECT_EQ(decode_coordinate_text(std::string("\xFE\xFF\0"
                                                 "1\0,\0"
                                                 "2",
                                                 8)),
              (std::vector<std::string>{"1,2"}));
    EXPECT_EQ(decode_coordinate_text("\x82\x77,\x82\x78\n1,2"), // ＸＹ in CP932
              (std::vector<std::string>{"Ｘ,Ｙ", "1,2"}));
    EXPECT_FALSE(decode_coordinate_text(std::string("\xFF\xFE"
                                                    "1",
                                                    3)));
    EXPECT_FALSE(decode_coordinate_text("\xEF\xBB\xBF\xFF"));
}

// The last argument is appended to "ＸＹ座標" to make the block name. Closed segments add a third line
// from the last point (0, 5) back to (0, 0). Points with coordinates add a text "(x,y)" of height
// 3 at each point, on the given layer.
TEST(XyData, BlockOfEachKind) {
    const std::vector<std::string> lines = {"0,0", "10,0", "0,5"};
    const struct_dxf_layer layers = xy_data_layers("現在");
    XyPage page;
    page.kind = "線分";
    page.closed = true;
    BlockPlan plan = xy_data_block(page, lines, "↓", layers, "20260101120000");
    EXPECT_EQ(plan.name, "ＸＹ座標20260101120000");
    auto e = entities_of(plan.entities);
    ASSERT_EQ(e.size(), 3u);
    expect_point(e[2].p1, 0, 5);
    expect_point(e[2].p2, 0, 0);

    page.kind = "ポリライン";
    e = entities_of(xy_data_block(page, lines, "↓", layers, "1").entities);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_TRUE(e[0].closed);
    EXPECT_EQ(e[0].vertices.size(), 3u);

    page.kind = "点";
    page.coordinates = true;
    e = entities_of(xy_data_block(page, {"1.5,-2"}, "↓", layers, "1").entities);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, EntityKind::point);
    EXPECT_EQ(e[0].layer, "現在");
    ASSERT_EQ(e[1].kind, EntityKind::text);
    EXPECT_EQ(e[1].text, "(1.5,-2)");
    EXPECT_DOUBLE_EQ(e[1].height, 3);
    expect_point(e[1].p1, 1.5, -2);
}

} // namespace
} // namespace tessaly
