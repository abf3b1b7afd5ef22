// What the substitute host's window shows: styles with "by layer" and "by block" resolved,
// line patterns with their standard fallbacks, block references expanded, the extents, and the
// revision counters that tell the window when to look again.
#include "sim_entities.h"
#include "sim_host/shown_entities.h"
#include "sim_host/sim_host.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tessaly::sim {
namespace {

using testing::insert;
using testing::line;

// Tests the substitute host's display side. resolve_style turns an entity's layer, colour and line
// type into concrete values, taking a block reference's style when the entity sits inside a block.
// line_pattern finds dash lengths by case-insensitive name, with fallbacks for HIDDEN and CENTER.
// for_each_shown walks the drawing, expands block references level by level and hands each leaf
// entity and its resolved style to a callback; shown_extents folds the same walk into a bounding
// box. The revision tests check that the drawing's counter moves on every real edit and on no
// other, and that typing moves the console's counter.
Drawing styled_drawing() {
    Drawing d;
    d.add_layer({"外形線", 2, "CONTINUOUS"});
    d.add_layer({"隠れ線", 4, "HIDDEN"});
    d.add_layer({"部品", 6, "CENTER"});
    return d;
}

TEST(SimShownStyle, ByLayerAndByBlockResolveAtTheTopAndInsideBlocks) {
    const Drawing d = styled_drawing();
    // The block reference whose style flows into a block's contents; it is passed only for rows
    // marked in_block. Its colour 5 differs from layer 部品's colour 6, so the rows can tell whether
    // a value came from the reference itself or from its layer.
    const EntityStyle reference{"部品", 5, "HIDDEN"};
    struct Row {
        const char* name;
        Entity entity;
        bool in_block;
        EntityStyle expected;
    };
    // Traces from the rows: colour 256 with "bylayer" takes layer 外形線's colour 2 and CONTINUOUS;
    // colour 300 is treated like 256; colour 0 with BYBLOCK at the top has no reference to copy,
    // so it falls to 7 and CONTINUOUS, as does a layer the table lacks.
    const Row rows[] = {
        {"by layer at the top", line({}, {}, "隠れ線"), false, {"隠れ線", 4, "HIDDEN"}},
        {"own colour and line type",
         line({}, {}, "外形線", 3, "CENTER"),
         false,
         {"外形線", 3, "CENTER"}},
        {"by block at the top is white and continuous",
         line({}, {}, "隠れ線", 0, "BYBLOCK"),
         false,
         {"隠れ線", 7, "CONTINUOUS"}},
        {"line type names ignore case",
         line({}, {}, "外形線", 256, "bylayer"),
         false,
         {"外形線", 2, "CONTINUOUS"}},
        {"a colour out of range is by layer",
         line({}, {}, "外形線", 300),
         false,
         {"外形線", 2, "CONTINUOUS"}},
        {"a layer the drawing lacks is white and continuous",
         line({}, {}, "無い"),
         false,
         {"無い", 7, "CONTINUOUS"}},
        {"layer 0 in a block takes the reference's layer",
         line({}, {}, "0"),
         true,
         {"部品", 6, "CENTER"}},
        {"by block in a block takes the reference's style",
         line({}, {}, "0", 0, "BYBLOCK"),
         true,
         {"部品", 5, "HIDDEN"}},
        {"an own layer in a block keeps its properties",
         line({}, {}, "外形線"),
         true,
         {"外形線", 2, "CONTINUOUS"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A null reference means the entity is at the top of the drawing, and the address of
        // reference means it sits inside a block.
        const EntityStyle got = resolve_style(d, row.entity, row.in_block ? &reference : nullptr);
        EXPECT_EQ(got.layer, row.expected.layer);
        EXPECT_EQ(got.colour, row.expected.colour);
        EXPECT_EQ(got.linetype, row.expected.linetype);
    }
}

TEST(SimShownStyle, LinePatternsComeFromTheTableWithStandardFallbacks) {
    Drawing declared;
    declared.add_linetype({"HIDDEN", "", {3, -1.5}});
    declared.add_linetype({"CENTER", "", {}}); // declared without dashes
    declared.add_linetype({"DASHED", "", {0.5, -0.25}});
    const Drawing bare;
    struct Row {
        const char* name;
        const Drawing& drawing;
        std::string linetype;
        std::vector<double> expected;
    };
    // Both drawings stay alive for the whole loop because each Row holds only a reference to one.
    // CENTER declared with no dashes still gets the standard pattern, so an empty dash list counts
    // as absent, while an undeclared DASHED has no fallback and draws solid.
    const Row rows[] = {
        {"declared HIDDEN", declared, "HIDDEN", {3, -1.5}},
        {"declared in another case", declared, "hidden", {3, -1.5}},
        {"missing HIDDEN", bare, "HIDDEN", {2, -1}},
        {"missing CENTER", bare, "Center", {15, -1, 1, -1}},
        {"CENTER declared without dashes", declared, "CENTER", {15, -1, 1, -1}},
        {"another declared type", declared, "DASHED", {0.5, -0.25}},
        {"another missing type is solid", bare, "DASHED", {}},
        {"CONTINUOUS is solid", bare, "CONTINUOUS", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(line_pattern(row.drawing, row.linetype), row.expected);
    }
}

// Keeps a copy of each entity and style handed to the callback, so the assertions can run after
// the walk has finished.
struct Seen {
    Entity entity;
    EntityStyle style;
};

// Entries are kept in the order the callback is called, which is the walk order the tests index
// by.
std::vector<Seen> shown(const Drawing& d) {
    std::vector<Seen> out;
    for_each_shown(d, [&](const Entity& e, const EntityStyle& s) { out.push_back({e, s}); });
    return out;
}

// Points are compared within 1e-9 because transformed coordinates come from the sine and cosine of
// the rotation.
void expect_point(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(SimShownEntities, NestedReferencesArePlacedAndPassTheirStyleDown) {
    Drawing d = styled_drawing();
    d.define_block({"座金", {line({0, 0}, {1, 0}, "0", 0, "BYBLOCK")}});
    // The inner reference is itself by block, so the outer reference's style reaches the line.
    Entity inner = insert("座金", {10, 0});
    inner.colour = 0;
    inner.linetype = "BYBLOCK";
    d.define_block({"ボルト", {inner, line({0, 0}, {0, 1}, "外形線")}});
    // The reference is scaled by 2, turned 90 degrees, put on layer 隠れ線 with colour 1, and given
    // line type CENTER on the next line.
    Entity outer = insert("ボルト", {100, 100}, 2, 90, "隠れ線", 1);
    outer.linetype = "CENTER";
    d.add_entity(outer);

    const std::vector<Seen> seen = shown(d);
    ASSERT_EQ(seen.size(), 2u);
    // (0,0)-(1,0) moved by (10,0), scaled by 2 and turned a quarter: from (100,120) upwards.
    expect_point(seen[0].entity.p1, {100, 120});
    expect_point(seen[0].entity.p2, {100, 122});
    // Colour 1 and CENTER pass through two by-block levels: first the inner reference, then the
    // line. The layer 隠れ線 comes from the outer reference because the line is on layer 0.
    EXPECT_EQ(seen[0].style.colour, 1);
    EXPECT_EQ(seen[0].style.linetype, "CENTER");
    EXPECT_EQ(seen[0].style.layer, "隠れ線");
    // The block's own line runs from (0,0) to (0,1). Scaled by 2 it ends at (0,2), turned a
    // quarter it ends at (-2,0), and moved to (100,100) it ends at (98,100). It keeps colour 2
    // from its own layer 外形線.
    expect_point(seen[1].entity.p1, {100, 100});
    expect_point(seen[1].entity.p2, {98, 100});
    EXPECT_EQ(seen[1].style.colour, 2);
}

TEST(SimShownEntities, MissingAndSelfContainingBlocksEndSafely) {
    Drawing d;
    d.add_entity(insert("無い", {0, 0}));
    // A reference to a block the drawing does not define shows nothing, so there are also no
    // extents.
    EXPECT_TRUE(shown(d).empty());
    EXPECT_FALSE(shown_extents(d).has_value());

    // The block contains a reference to itself. The walk stops at a fixed depth instead of
    // recursing without end, and each level adds one line.
    d.define_block({"自分", {line({0, 0}, {1, 0}), insert("自分", {1, 0})}});
    d.add_entity(insert("自分", {0, 0}));
    const std::vector<Seen> seen = shown(d);
    EXPECT_EQ(seen.size(), 16u) << "one line per level down to the nesting limit";
}

TEST(SimShownEntities, ExtentsFollowArcsTextsAndSkipNonFiniteValues) {
    struct Row {
        const char* name;
        Entity entity;
        Extents expected;
    };
    // Each arc has its centre at (10,10) and a radius of 2, with angles in degrees measured from
    // the positive x axis.
    const auto arc = [](double start, double end) {
        Entity e;
        e.kind = EntityKind::arc;
        e.p1 = {10, 10};
        e.radius = 2;
        e.start_angle = start;
        e.end_angle = end;
        return e;
    };
    Entity circle;
    circle.kind = EntityKind::circle;
    circle.p1 = {1, 2};
    circle.radius = 3;
    Entity text;
    text.kind = EntityKind::text;
    text.text = "AB"; // two bytes of 0.6 heights each
    text.height = 10;
    text.right_aligned = true;
    text.p2 = {100, 0};
    Entity polyline;
    polyline.kind = EntityKind::polyline;
    polyline.vertices = {{0, 0}, {5, -1}, {std::numeric_limits<double>::infinity(), 0}, {2, 4}};
    const double c10 = std::cos(std::numbers::pi / 18);
    const double s10 = std::sin(std::numbers::pi / 18);
    // Traces from the rows: the arc from 350 to 10 degrees crosses 0 degrees, so its right edge is
    // 10+2=12, while its left edge and both y limits come from the two ends at ±10 degrees. "AB"
    // is 2×0.6×10=12 wide, so when right-aligned at x 100 it spans x 88 to 100 and rises 10. The
    // polyline keeps x values 0, 5 and 2 and y values 0, -1 and 4.
    const Row rows[] = {
        {"a quarter arc", arc(0, 90), {{10, 10}, {12, 12}}},
        {"an arc through 0 degrees",
         arc(350, 10),
         {{10 + 2 * c10, 10 - 2 * s10}, {12, 10 + 2 * s10}}},
        {"a circle", circle, {{-2, -1}, {4, 5}}},
        {"a right-aligned text ends at its point", text, {{88, 0}, {100, 10}}},
        {"a polyline without its infinite vertex", polyline, {{0, -1}, {5, 4}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing d;
        d.add_entity(row.entity);
        const auto extents = shown_extents(d);
        ASSERT_TRUE(extents.has_value());
        expect_point(extents->min, row.expected.min);
        expect_point(extents->max, row.expected.max);
    }
}

// All rows change the same drawing in order, so each depends on what earlier rows left. Adding 外形線
// twice counts only once. Setting 外形線 current works because the layer already exists. Purging 空
// fails while the reference added just before still points at it. After that reference is exploded
// (the empty block adds nothing), the second purge succeeds.
TEST(SimRevision, EveryChangeAndOnlyAChangeMovesTheDrawingsRevision) {
    Drawing d;
    struct Row {
        const char* name;
        std::function<void(Drawing&)> change;
        bool changes;
    };
    const Row rows[] = {
        {"a new layer",
         [](Drawing& x) {
             x.add_layer({"外形線", 7, "CONTINUOUS"});
         },
         true},
        {"a layer it has",
         [](Drawing& x) {
             x.add_layer({"外形線", 2, "HIDDEN"});
         },
         false},
        {"another current layer", [](Drawing& x) { x.set_current_layer("外形線"); }, true},
        {"a missing current layer", [](Drawing& x) { x.set_current_layer("無い"); }, false},
        {"a new line type",
         [](Drawing& x) {
             x.add_linetype({"HIDDEN", "", {2, -1}});
         },
         true},
        {"BYLAYER as a line type",
         [](Drawing& x) {
             x.add_linetype({"BYLAYER", "", {}});
         },
         false},
        {"a block definition",
         [](Drawing& x) {
             x.define_block({"空", {}});
         },
         true},
        {"an entity",
         [](Drawing& x) {
             x.add_entity(insert("空", {1, 1}));
         },
         true},
        {"purging a referenced block", [](Drawing& x) { x.purge_block("空"); }, false},
        {"exploding a reference to an empty block", [](Drawing& x) { x.explode_last(); }, true},
        {"purging the unreferenced block", [](Drawing& x) { x.purge_block("空"); }, true},
        {"clearing the entities", [](Drawing& x) { x.clear_entities(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::uint64_t before = d.revision();
        row.change(d);
        // Only a change of value is checked, not by how much the counter moved.
        EXPECT_EQ(d.revision() != before, row.changes);
    }
}

TEST(SimRevision, TypingAndHistoryMoveTheConsoleRevision) {
    SimDesktop desktop;
    SimHost host(desktop, {});
    std::uint64_t seen = host.console_revision();
    // Typing without a separator still changes what the prompt line shows, so the console revision
    // has to move.
    host.type("i");
    EXPECT_NE(host.console_revision(), seen) << "the typed text shows on the prompt line";
    EXPECT_EQ(host.typed(), "i");
    seen = host.console_revision();
    // Together with the "i" already typed, this makes "id 1,2 ". The first space submits id and
    // the point answers it, so the typed buffer is empty again.
    host.type("d 1,2 ");
    EXPECT_NE(host.console_revision(), seen);
    EXPECT_EQ(host.typed(), "");
}

} // namespace
} // namespace tessaly::sim
