// The substitute host's drawing database and its small helpers: names, blocks, purging,
// placing and exploding block references, typed points, snap keywords and wording.
#include "sim_entities.h"
#include "sim_host/commands.h"
#include "sim_host/drawing.h"
#include "sim_host/object_snap.h"
#include "sim_host/wording.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace tessaly::sim {
namespace {

using testing::insert;
using testing::line;

// Placement rotates through sines and cosines, so the points are compared within 1e-9.
void expect_point(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(SimDrawing, LayersCompareWithoutCaseAndLayerZeroAlwaysExists) {
    Drawing d;
    ASSERT_EQ(d.layers().size(), 1u);
    EXPECT_EQ(d.layers()[0].name, "0");
    EXPECT_EQ(d.current_layer(), "0");
    d.add_layer({"Center", 1, "CENTER"});
    d.add_layer({"CENTER", 2, "CONTINUOUS"}); // same name: ignored
    d.add_layer({"", 3, ""});                 // no name: ignored
    ASSERT_EQ(d.layers().size(), 2u);
    // find_layer matches without case and returns the first definition, with colour 1, since the
    // later "CENTER" was ignored.
    EXPECT_EQ(d.find_layer("center")->colour, 1);
    EXPECT_TRUE(d.set_current_layer("cEnTeR"));
    // set_current_layer matches without case but stores the spelling the layer was defined with.
    EXPECT_EQ(d.current_layer(), "Center");
    EXPECT_FALSE(d.set_current_layer("missing"));
    EXPECT_EQ(d.current_layer(), "Center");

    // An entity on a layer the drawing lacks brings the layer.
    d.add_entity(line({0, 0}, {1, 1}, "外形線"));
    EXPECT_NE(d.find_layer("外形線"), nullptr);
    Entity no_layer = line({0, 0}, {1, 1}, "");
    d.add_entity(no_layer);
    EXPECT_EQ(d.entities().back().layer, "0");
}

TEST(SimDrawing, LinetypesKeepContinuousAndSkipByLayer) {
    Drawing d;
    ASSERT_NE(d.find_linetype("continuous"), nullptr);
    d.add_linetype({"HIDDEN", "", {2, -1}});
    d.add_linetype({"hidden", "", {}});
    d.add_linetype({"BYLAYER", "", {}});
    // CONTINUOUS exists from the start. "hidden" repeats "HIDDEN" without case and is ignored,
    // keeping the first pattern, and BYLAYER is not added, so the count is 2.
    EXPECT_EQ(d.linetypes().size(), 2u);
    EXPECT_EQ(d.find_linetype("Hidden")->pattern, (std::vector<double>{2, -1}));
}

TEST(SimDrawing, BlocksAreRedefinedAndPurgedOnlyWhenUnreferenced) {
    Drawing d;
    d.define_block({"Bolt", {line({0, 0}, {1, 0})}});
    // Redefining a block under a name that differs only in case replaces its entities and takes
    // the new spelling.
    d.define_block({"BOLT", {line({0, 0}, {2, 0}), line({0, 0}, {0, 2})}});
    ASSERT_EQ(d.blocks().size(), 1u);
    EXPECT_EQ(d.find_block("bolt")->entities.size(), 2u);
    EXPECT_EQ(d.find_block("bolt")->name, "BOLT");

    d.define_block({"Outer", {insert("bolt", {0, 0})}});
    EXPECT_FALSE(d.purge_block("BOLT")) << "used by another block";
    d.add_entity(insert("Outer", {5, 5}));
    EXPECT_FALSE(d.purge_block("outer")) << "used by the drawing";
    EXPECT_FALSE(d.purge_block("missing"));
    // Once the drawing's entities are cleared, "outer" is purged first: while it exists, its
    // entity still refers to "bolt", which would keep "bolt" from being purged.
    d.clear_entities();
    EXPECT_TRUE(d.purge_block("outer"));
    EXPECT_TRUE(d.purge_block("bolt"));
    EXPECT_TRUE(d.blocks().empty());
}

TEST(SimDrawing, LayersAndLinetypesArePurgedOnlyWhenUnused) {
    Drawing d;
    d.add_linetype({"HIDDEN", "", {}});
    d.add_linetype({"CENTER", "", {}});
    d.add_layer({"Used", 7, "HIDDEN"});
    d.add_layer({"Free", 7, "CONTINUOUS"});
    d.add_layer({"InBlock", 7, "CONTINUOUS"});
    d.add_layer({"Current", 7, "CONTINUOUS"});
    d.set_current_layer("Current");
    d.add_entity(line({0, 0}, {1, 0}, "Used"));
    d.define_block({"B", {line({0, 0}, {1, 0}, "InBlock")}});

    // Layer "0", the current layer, a layer used by an entity and a layer used only inside a block
    // definition are all refused. Only the unused "Free" goes.
    EXPECT_FALSE(d.purge_layer("0"));
    EXPECT_FALSE(d.purge_layer("current"));
    EXPECT_FALSE(d.purge_layer("used"));
    EXPECT_FALSE(d.purge_layer("inblock"));
    EXPECT_TRUE(d.purge_layer("free"));
    EXPECT_EQ(d.find_layer("Free"), nullptr);

    // CONTINUOUS is never purged here, and HIDDEN stays because layer "Used" names it.
    EXPECT_FALSE(d.purge_linetype("CONTINUOUS"));
    EXPECT_FALSE(d.purge_linetype("hidden")) << "layer Used takes it";
    EXPECT_TRUE(d.purge_linetype("center"));
}

// --- placing and exploding

TEST(SimDrawing, PlacedTurnsScalesAndMoves) {
    Entity arc;
    arc.kind = EntityKind::arc;
    arc.p1 = {10, 0};
    arc.radius = 2;
    arc.start_angle = 350;
    arc.end_angle = 20;
    Entity text;
    text.kind = EntityKind::text;
    text.p1 = {1, 0};
    text.p2 = {3, 0};
    text.height = 2.5;
    text.rotation = 10;
    Entity polyline;
    polyline.kind = EntityKind::polyline;
    polyline.vertices = {{1, 0}, {1, 1}};
    Entity nested = insert("N", {1, 0}, -2, 30);

    struct Row {
        const char* name;
        Entity entity;
        Placement placement;
        std::function<void(const Entity&)> check;
    };
    const std::vector<Row> rows = {
        {"line a quarter turn exactly",
         line({0, 0}, {10, 0}),
         {{100, 50}, 1, 90},
         [](const Entity& e) {
             // Exact equality is expected: a 90 degree turn must give exact sine and cosine, not
             // 6e-17 or similar.
             EXPECT_EQ(e.p1.x, 100);
             EXPECT_EQ(e.p1.y, 50);
             EXPECT_EQ(e.p2.x, 100);
             EXPECT_EQ(e.p2.y, 60);
         }},
        {"arc angles turn and wrap",
         arc,
         {{0, 0}, 1, 20},
         [](const Entity& e) {
             // Both angles turn by 20: 350 + 20 = 370 wraps to 10, and 20 + 20 = 40. The centre
             // (10,0) turns about the origin as well.
             EXPECT_DOUBLE_EQ(e.start_angle, 10);
             EXPECT_DOUBLE_EQ(e.end_angle, 40);
             expect_point(e.p1, {10 * std::cos(20 / 180.0 * std::numbers::pi),
                                 10 * std::sin(20 / 180.0 * std::numbers::pi)});
         }},
        {"arc scaled",
         arc,
         {{0, 0}, 3, 0},
         [](const Entity& e) {
             EXPECT_DOUBLE_EQ(e.radius, 6);
             expect_point(e.p1, {30, 0});
         }},
        {"negative scale is a half turn",
         arc,
         {{0, 0}, -1, 0},
         [](const Entity& e) {
             // Scale -1 acts as a half turn. The radius stays positive at 2, 350 + 180 = 530 wraps
             // to 170, 20 + 180 = 200, and the centre goes to (-10,0).
             EXPECT_DOUBLE_EQ(e.radius, 2);
             EXPECT_DOUBLE_EQ(e.start_angle, 170);
             EXPECT_DOUBLE_EQ(e.end_angle, 200);
             expect_point(e.p1, {-10, 0});
         }},
        {"text rotation, height and both points",
         text,
         {{5, 5}, 2, 180},
         [](const Entity& e) {
             // The rotation is 10 + 180. The height is 2.5 × 2. For p1, (1,0) scaled by 2 and
             // turned 180 is (-2,0), plus the origin (5,5) gives (3,5); likewise p2 (3,0) gives
             // (-1,5).
             EXPECT_DOUBLE_EQ(e.rotation, 190);
             EXPECT_DOUBLE_EQ(e.height, 5);
             expect_point(e.p1, {3, 5});
             expect_point(e.p2, {-1, 5});
         }},
        {"polyline vertices",
         polyline,
         {{0, 0}, 1, 270},
         [](const Entity& e) {
             // A 270 degree turn maps (x,y) to (y,-x): (1,0) becomes (0,-1) and (1,1) becomes
             // (1,-1).
             expect_point(e.vertices[0], {0, -1});
             expect_point(e.vertices[1], {1, -1});
         }},
        {"nested reference composes scale and rotation",
         nested,
         {{0, 0}, -1, 90},
         [](const Entity& e) {
             // Scales multiply: -2 × -1 = 2, so the two half turns cancel. Rotations add: 30 + 90
             // = 120. The insert point (1,0) negated and turned 90 is (0,-1).
             EXPECT_DOUBLE_EQ(e.scale, 2);
             EXPECT_DOUBLE_EQ(e.rotation, 120);
             expect_point(e.p1, {0, -1});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // placed() returns the transformed entity, and the row's check inspects it.
        row.check(placed(row.entity, row.placement));
    }
}

TEST(SimDrawing, ExplodeReplacesTheReferenceByItsPlacedEntities) {
    Drawing d;
    d.define_block({"B", {line({0, 0}, {10, 0}, "外形線"), line({0, 0}, {0, 5}, "0")}});
    d.add_entity(line({-1, -1}, {-2, -2}));
    d.add_entity(insert("B", {100, 50}, 1, 90));
    // The insert at index 1 is replaced in place by the block's two lines, each placed.
    // (0,0)-(10,0) turned 90 at (100,50) becomes (100,50)-(100,60), and (0,5) goes to (95,50).
    // Each keeps its own layer.
    ASSERT_TRUE(d.explode_last());
    ASSERT_EQ(d.entities().size(), 3u);
    EXPECT_EQ(d.entities()[1].layer, "外形線");
    expect_point(d.entities()[1].p1, {100, 50});
    expect_point(d.entities()[1].p2, {100, 60});
    expect_point(d.entities()[2].p2, {95, 50});
    EXPECT_TRUE(std::none_of(d.entities().begin(), d.entities().end(),
                             [](const Entity& e) { return e.kind == EntityKind::insert; }));
    EXPECT_NE(d.find_block("B"), nullptr) << "the definition stays until purged";

    // explode_last fails when the last entity is not a reference or refers to an undefined block,
    // and so does explode with an index past the end or a drawing with no entities.
    EXPECT_FALSE(d.explode_last()) << "the last entity is a line";
    d.add_entity(insert("Undefined", {0, 0}));
    EXPECT_FALSE(d.explode_last());
    EXPECT_FALSE(d.explode(99));
    Drawing empty;
    EXPECT_FALSE(empty.explode_last());
}

// --- helpers

TEST(SimHelpers, TypedPoints) {
    struct Row {
        const char* text;
        std::optional<Point> expected;
    };
    const Point last{10, 20};
    // "@" alone is LASTPOINT itself, and "2<180" measured from (10,20) gives (8,20). Spaces,
    // full-width digits, a fourth coordinate, an empty string and a missing distance before "<"
    // are all refused.
    const std::vector<Row> rows = {
        {"1,2", Point{1, 2}},    {"-1.5,2e1,3", Point{-1.5, 20}},
        {"@1,2", Point{11, 22}}, {"@", last},
        {"2<90", Point{0, 2}},   {"@2<180", Point{8, 20}},
        {"1", std::nullopt},     {"1,", std::nullopt},
        {",2", std::nullopt},    {"1,2,x", std::nullopt},
        {"a,b", std::nullopt},   {"1,2,3,4", std::nullopt},
        {"1 ,2", std::nullopt},  {"", std::nullopt},
        {"１,２", std::nullopt}, {"<5", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto p = parse_point(row.text, last);
        ASSERT_EQ(p.has_value(), row.expected.has_value());
        if (p) expect_point(*p, *row.expected);
    }
}

TEST(SimHelpers, SnapKeywords) {
    // Keywords match without case and allow one leading underscore, but a shorter abbreviation
    // such as "mi", a double underscore or an empty string gives nullopt.
    EXPECT_EQ(snap_from_keyword("mid"), SnapKind::midpoint);
    EXPECT_EQ(snap_from_keyword("_MID"), SnapKind::midpoint);
    EXPECT_EQ(snap_from_keyword("Quad"), SnapKind::quadrant);
    EXPECT_EQ(snap_from_keyword("cen"), SnapKind::centre);
    EXPECT_EQ(snap_from_keyword("end"), SnapKind::endpoint);
    EXPECT_EQ(snap_from_keyword("ins"), SnapKind::insertion);
    EXPECT_EQ(snap_from_keyword("nea"), SnapKind::nearest);
    EXPECT_EQ(snap_from_keyword("mi"), std::nullopt);
    EXPECT_EQ(snap_from_keyword("__mid"), std::nullopt);
    EXPECT_EQ(snap_from_keyword(""), std::nullopt);
}

TEST(SimHelpers, Wildcards) {
    struct Row {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const std::vector<Row> rows = {
        {"cntrline_A", "*", true},
        {"cntrline_A", "CNTR*", true},
        {"cntrline_A", "cntrline_?", true},
        {"cntrline_AB", "cntrline_?", false},
        {"外形線", "外*線", true},
        {"外形線", "??線", true},
        {"abc", "a*b*c*", true},
        {"abc", "a*d", false},
        {"", "*", true},
        {"a", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " ~ " + row.pattern);
        EXPECT_EQ(matches_wildcard(row.name, row.pattern), row.matches);
    }
}

TEST(SimHelpers, WordingAndNumbers) {
    // Only katakana change width. A voiced kana becomes a base kana plus a separate voicing mark,
    // "・" becomes "･", and kanji, spaces and quotes stay as they are.
    EXPECT_EQ(to_halfwidth_katakana("コマンド: "), "ｺﾏﾝﾄﾞ: ");
    EXPECT_EQ(to_halfwidth_katakana("*キャンセル*"), "*ｷｬﾝｾﾙ*");
    EXPECT_EQ(to_halfwidth_katakana("オプションを入力"), "ｵﾌﾟｼｮﾝを入力");
    EXPECT_EQ(to_halfwidth_katakana("テキスト ウィンドウ・ヴァ"), "ﾃｷｽﾄ ｳｨﾝﾄﾞｳ･ｳﾞｧ");
    EXPECT_EQ(to_halfwidth_katakana("画層 \"外形線\""), "画層 \"外形線\"");

    // Wording(true) makes the template half-width but leaves filled-in arguments as given, so
    // "センター" stays full-width. fill replaces each "{}" in order and leaves any "{}" without an
    // argument.
    const Wording old_version(true);
    EXPECT_EQ(old_version.fill("ブロック \"{}\" を{}", {"センター", "削除"}),
              "ﾌﾞﾛｯｸ \"センター\" を削除");
    EXPECT_EQ(Wording(false).fill("{} と {}", {"a"}), "a と {}");

    EXPECT_EQ(fixed_decimals(12.5, 4), "12.5000");
    EXPECT_EQ(fixed_decimals(-3, 4), "-3.0000");
    // Rounding to four decimals gives no negative zero. 1e300 is printed in full: 301 digits, a
    // point and 4 decimals make 306 characters.
    EXPECT_EQ(fixed_decimals(-0.00001, 4), "0.0000");
    EXPECT_EQ(fixed_decimals(1.23456, 4), "1.2346");
    EXPECT_EQ(fixed_decimals(1e300, 4).size(), 306u);
}

TEST(SimHelpers, NamesTheHostAccepts) {
    EXPECT_TRUE(is_valid_name("外形線"));
    EXPECT_TRUE(is_valid_name("cntrline_0_10 x"));
    EXPECT_FALSE(is_valid_name(""));
    // Each of these characters makes a name invalid, while a space does not (see "cntrline_0_10
    // x").
    for (const char* bad : {"a<b", "a>b", "a/b", "a\\b", "a\"b", "a:b", "a;b", "a?b", "a*b", "a|b",
                            "a,b", "a=b", "a`b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(is_valid_name(bad));
    }
    EXPECT_TRUE(is_valid_name(std::string(255, 'x')));
    // 255 characters are accepted and 256 are refused.
    EXPECT_FALSE(is_valid_name(std::string(256, 'x')));
}

} // namespace
} // namespace tessaly::sim
