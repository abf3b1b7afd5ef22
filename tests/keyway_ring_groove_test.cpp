// draw_keyway and draw_ring_groove on worked values, their block names and angles, the page
// checks, and setting the pages' controls by name with the handlers they fire.
#include "draw/keyway.h"
#include "draw/ring_groove.h"
#include "dxf/dxf_writer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace tessaly {
namespace {

struct_dxf_layer layers_on(const std::string& layer) {
    struct_dxf_layer layers;
    layers.thick_layer = layer;
    layers.mode = std::string(mode_layer);
    layers.hidden_layer = layer;
    return layers;
}

// The page after setting the controls in order, as a person would.
KeywayPage keyway_page(const std::vector<std::pair<std::string, std::string>>& values,
                       const NominalSelectRules& rules = {}) {
    KeywayPage page;
    // start_keyway_page runs before any value is set, so each row starts from the page's start-up
    // selection under the given rules.
    start_keyway_page(page, rules);
    // Controls are set one at a time in the listed order, so a later entry sees what an earlier
    // one did. A refused value is reported as a non-fatal failure, and the remaining values are
    // still applied.
    for (const auto& [name, value] : values)
        if (const auto error = set_keyway_control(page, rules, name, value))
            ADD_FAILURE() << *error;
    return page;
}

RingGroovePage ring_page(const std::vector<std::pair<std::string, std::string>>& values,
                         const NominalSelectRules& rules = {}) {
    RingGroovePage page;
    // This works like keyway_page: the start-up selection comes first, then each value in turn,
    // and a refused value fails the test without stopping it.
    start_ring_groove_page(page, rules);
    for (const auto& [name, value] : values)
        if (const auto error = set_ring_groove_control(page, rules, name, value))
            ADD_FAILURE() << *error;
    return page;
}

TEST(DrawKeyway, WorkedValuesPerView) {
    const struct_dxf_layer L = layers_on("A");
    // With diameter 20 the radius is 10, and the 6×6 key in the block name puts the groove sides
    // at x = ±3, so sin θ = 3/10 = 0.3. y0 = 10·cos θ ≈ 9.54 is where those sides meet the circle,
    // and deg ≈ 17.46 is the same angle in degrees.
    const double theta = std::asin(0.3);
    const double y0 = 10 * std::cos(theta);
    // The shaft circle runs counterclockwise from 90+deg ≈ 107.46 to 90−deg ≈ 72.54, the long way
    // round, leaving open the gap that the groove sides close.
    const double deg = theta * 180 / std::numbers::pi;
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        std::string entities;
        std::string block;
    };
    // At diameter 25 the key is 8×7, so the top-view arcs have radius 4, and a slot of length 30
    // has arc centres at 4 and 30 − 4 = 26. With 長さ 5 the upper centre falls at 5 − 4 = 1, below
    // the lower one at 4, and the expected sides run from 4 down to 1 without being clamped. Rows
    // may name a control by its label (径) or its control name (Edit201). 破線 draws every entity
    // with pen_hidden.
    const std::vector<Row> rows = {
        {"shaft section with the circle",
         {{"種類", "断面（軸）"}, {"径", "20"}, {"円弧", "1"}},
         dxf_arc(L, pen_thick, 0, 0, 10, 90 + deg, 90 - deg) +
             dxf_line(L, pen_thick, -3, y0, -3, 6.5) + dxf_line(L, pen_thick, 3, y0, 3, 6.5) +
             dxf_line(L, pen_thick, -3, 6.5, 3, 6.5),
         "断面（軸）_20_円弧_6×6_A_実線"},
        {"shaft and hub section",
         {{"径", "20"}},
         dxf_rectangle(L, pen_thick, -3, 12.8, 3, 6.5),
         "断面_20_6×6_A_実線"},
        {"hub section, hidden",
         {{"ComboBox201", "断面（穴）"}, {"Edit201", "20"}, {"ComboBox204", "破線"}},
         dxf_line(L, pen_hidden, -3, y0, -3, 12.8) + dxf_line(L, pen_hidden, 3, y0, 3, 12.8) +
             dxf_line(L, pen_hidden, -3, 12.8, 3, 12.8),
         "断面（穴）_20_6×6_A_破線"},
        {"top view, both ends rounded",
         {{"種類", "上面（両丸形）"}, {"径", "25"}, {"長さ", "30"}},
         dxf_arc(L, pen_thick, 0, 4, 4, 180, 360) + dxf_line(L, pen_thick, -4, 4, -4, 26) +
             dxf_line(L, pen_thick, 4, 4, 4, 26) + dxf_arc(L, pen_thick, 0, 26, 4, 0, 180),
         "上面（両丸形）_25_8×7_30_A_実線"},
        {"top view, one end rounded; 円弧 is not used there",
         {{"円弧", "1"}, {"種類", "上面（片丸形）"}, {"径", "25"}, {"長さ", "30"}},
         dxf_line(L, pen_thick, -4, 0, -4, 26) + dxf_line(L, pen_thick, 4, 0, 4, 26) +
             dxf_arc(L, pen_thick, 0, 26, 4, 0, 180),
         "上面（片丸形）_25_8×7_30_A_実線"},
        {"top view shorter than the key",
         {{"種類", "上面（両丸形）"}, {"径", "25"}, {"長さ", "5"}},
         dxf_arc(L, pen_thick, 0, 4, 4, 180, 360) + dxf_line(L, pen_thick, -4, 4, -4, 1) +
             dxf_line(L, pen_thick, 4, 4, 4, 1) + dxf_arc(L, pen_thick, 0, 1, 4, 0, 180),
         "上面（両丸形）_25_8×7_5_A_実線"},
    };
    // Each row must pass the page checks before it is drawn pointing ↓. Every keyway block is
    // expected to be exploded and to carry an empty point string.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KeywayPage page = keyway_page(row.values);
        EXPECT_FALSE(check_keyway_page(page).has_value());
        const BlockPlan plan = draw_keyway(page, "↓", L);
        EXPECT_EQ(plan.entities, row.entities);
        EXPECT_EQ(plan.name, row.block);
        EXPECT_TRUE(plan.explode);
        EXPECT_EQ(plan.point, "");
    }
}

TEST(DrawKeywayAndRingGroove, AnglesAreTheArrowsPlusHalfATurnUnreduced) {
    // The angles step by 90 from 180 for ↓, →, ↑ and ←, and the sum is not reduced modulo 360, so
    // ↑ gives 360 rather than 0 and ← gives 450 rather than 90.
    const std::pair<const char*, int> rows[] = {{"↓", 180}, {"→", 270}, {"↑", 360}, {"←", 450}};
    // Both pages stay at their start-up defaults, so in these rows only the arrow changes between
    // calls.
    const KeywayPage key = keyway_page({});
    const RingGroovePage ring = ring_page({});
    for (const auto& [direction, angle] : rows) {
        SCOPED_TRACE(direction);
        EXPECT_EQ(draw_keyway(key, direction, layers_on("0")).angle, angle);
        EXPECT_EQ(draw_ring_groove(ring, direction, layers_on("0")).angle, angle);
    }
}

TEST(DrawRingGroove, WorkedValuesPerKind) {
    const struct_dxf_layer L = layers_on("A");
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        std::string entities;
        std::string block;
    };
    // A groove is drawn as four lines: walls at x = ±half from y = s to s + m, and edges at y = s
    // and y = s + m running from −flank to flank.
    const auto four = [&](std::string_view pen, double half, double flank, double s, double m) {
        return dxf_line(L, pen, -half, s, -half, s + m) + dxf_line(L, pen, half, s, half, s + m) +
               dxf_line(L, pen, -flank, s, flank, s) +
               dxf_line(L, pen, -flank, s + m, flank, s + m);
    };
    // Bore 10 has d2 = 10.4, so half = flank = 5.2, with m = 1.15 and n = 1.5 as s. 端からｎずらす 0
    // moves the groove to s = 0 and drops _ｎ from the name. Picking 呼び while 径 is empty writes the
    // size's number into 径, so those names still begin _10_10 and _13_13(2欄). Shaft 20 has walls
    // at 19/2 = 9.5 but edges out to 20/2 = 10; E 4 on a shaft of 6 has walls at 2 and edges out
    // to 3.
    const std::vector<Row> rows = {
        {"bore 10 from n", {}, four(pen_thick, 5.2, 5.2, 1.5, 1.15), "Ｃ型（穴）_10_10_ｎ_A_実線"},
        {"bore 10 at the end, no diameter read",
         {{"端からｎずらす", "0"}, {"径", ""}, {"呼び", "10"}},
         four(pen_thick, 5.2, 5.2, 0, 1.15),
         "Ｃ型（穴）_10_10_A_実線"},
        {"bore 13(2欄) by hand",
         {{"径", ""}, {"ComboBox252", "13(2欄)"}},
         four(pen_thick, 6.8, 6.8, 1.5, 1.15),
         "Ｃ型（穴）_13_13(2欄)_ｎ_A_実線"},
        {"shaft 20",
         {{"種類", "Ｃ型（軸）"}, {"径", "20"}},
         four(pen_thick, 9.5, 10, 1.5, 1.35),
         "Ｃ型（軸）_20_20_ｎ_A_実線"},
        {"E 4 on a shaft of 6, hidden",
         {{"種類", "Ｅ型"}, {"径", "6"}, {"実線／破線", "破線"}},
         four(pen_hidden, 2, 3, 1.2, 0.7),
         "Ｅ型_6_4_ｎ_A_破線"},
    };
    // As with the keyway rows, each page must pass its checks before it is drawn pointing ↓.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RingGroovePage page = ring_page(row.values);
        EXPECT_FALSE(check_ring_groove_page(page).has_value());
        const BlockPlan plan = draw_ring_groove(page, "↓", L);
        EXPECT_EQ(plan.entities, row.entities);
        EXPECT_EQ(plan.name, row.block);
    }
}

TEST(KeywayChecks, InOrder) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        const char* message; // "" when the checks pass
    };
    // A missing 径 is refused only for section views, and a missing or non-numeric 長さ only for top
    // views. After those come a diameter with no key, then a key too large for the diameter. A
    // negative diameter fails that last check.
    const std::vector<Row> rows = {
        {"defaults", {}, ""},
        {"section without a diameter", {{"径", ""}}, "径を入力して下さい。"},
        {"top view without a diameter",
         {{"種類", "上面（両丸形）"}, {"径", ""}, {"呼び", "4×4"}},
         ""},
        {"top view without a length",
         {{"種類", "上面（両丸形）"}, {"長さ", "x"}},
         "長さを入力して下さい。"},
        {"section ignores the length", {{"長さ", ""}}, ""},
        {"no key for the diameter", {{"径", "600"}}, "呼びを選択して下さい。"},
        {"4×4 fits 10", {{"径", "10"}, {"呼び", "4×4"}}, ""},
        {"4×4 is too big for 4", {{"径", "4"}, {"呼び", "4×4"}}, "キーが大き過ぎます。"},
        {"a negative diameter never fits",
         {{"径", "-10"}, {"呼び", "4×4"}},
         "キーが大き過ぎます。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<PageMessage> message = check_keyway_page(keyway_page(row.values));
        EXPECT_EQ(message ? message->text : "", row.message);
        // Every refusal on the keyway page is expected to be a confirmation.
        if (message) {
            EXPECT_EQ(message->kind, PageMessage::Kind::confirmation);
        }
    }
}

TEST(RingGrooveChecks, InOrder) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        const char* message;
    };
    // A bore needs no 径 once a 呼び is picked, while Ｃ型（軸） and Ｅ型 refuse an empty or non-numeric
    // one. 径 13 under the default rules selects nothing, so the 呼び message follows.
    const std::vector<Row> rows = {
        {"defaults", {}, ""},
        {"bore needs no diameter", {{"径", ""}, {"呼び", "12"}}, ""},
        {"shaft needs one", {{"種類", "Ｃ型（軸）"}, {"径", ""}}, "径を入力して下さい。"},
        {"E needs one", {{"種類", "Ｅ型"}, {"径", "y"}}, "径を入力して下さい。"},
        {"nothing selected", {{"径", "13"}}, "呼びを選択して下さい。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<PageMessage> message = check_ring_groove_page(ring_page(row.values));
        EXPECT_EQ(message ? message->text : "", row.message);
    }
}

TEST(KeywayControls, ValuesFireTheHandlersInOrder) {
    NominalSelectRules rules;
    // Diameter 25 under the default rule selects 8×7. Picking 10×8 by hand then moves the label to
    // that key's own range, 30～38.
    KeywayPage page = keyway_page({{"Edit201", "25"}});
    EXPECT_EQ(selected_key_text(page), "8×7");
    ASSERT_FALSE(set_keyway_control(page, rules, "ComboBox202", "10×8"));
    EXPECT_EQ(selected_key_text(page), "10×8");
    EXPECT_EQ(page.applicable, "適応径30～38");
    // 普通形 adds its deviation to b2, and an empty 形式 removes it again.
    ASSERT_FALSE(set_keyway_control(page, rules, "形式", "普通形"));
    EXPECT_EQ(page.memo.front(), "b2=10+0.018");
    ASSERT_FALSE(set_keyway_control(page, rules, "形式", ""));
    EXPECT_EQ(page.memo.front(), "b2=10");
    // Typing the diameter again selects by the rule, over the hand-picked key.
    ASSERT_FALSE(set_keyway_control(page, rules, "径", "8"));
    EXPECT_EQ(selected_key_text(page), "2×2");

    // Every value below must be refused with a message. Afterwards diameter, key index and view
    // must still equal the copy taken first, so a refused value leaves those fields unchanged.
    const KeywayPage before = page;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"ComboBox999", "1"},
                                                          {"種類", "側面"},
                                                          {"呼び", "7×7"},
                                                          {"円弧", "2"},
                                                          {"形式", "ゆるい"},
                                                          {"径", "1\n2"}}) {
        SCOPED_TRACE(name + "=" + value);
        EXPECT_TRUE(set_keyway_control(page, rules, name, value).has_value());
    }
    EXPECT_EQ(page.diameter, before.diameter);
    EXPECT_EQ(page.key_index, before.key_index);
    EXPECT_EQ(page.view, before.view);
}

TEST(RingGrooveControls, TheListFollowsTheKind) {
    NominalSelectRules rules;
    // The Ｅ型 list has 17 sizes and the １欄優先 box is disabled for it. 13(2欄) is not in that list and
    // is refused, while 0.8 is accepted with its own range label.
    RingGroovePage page = ring_page({{"種類", "Ｅ型"}});
    EXPECT_EQ(page.items.size(), 17u);
    EXPECT_FALSE(page.first_column_enabled);
    EXPECT_TRUE(set_ring_groove_control(page, rules, "呼び", "13(2欄)").has_value());
    ASSERT_FALSE(set_ring_groove_control(page, rules, "呼び", "0.8"));
    EXPECT_EQ(page.applicable, "1＜適用径≦1.4");
    // Switching to Ｃ型（軸） refills the list with 50 sizes. 径 13 then finds nothing while １欄優先 is
    // ticked, and unticking it reselects 13(2欄) at once. 端からｎずらす refuses "yes".
    ASSERT_FALSE(set_ring_groove_control(page, rules, "種類", "Ｃ型（穴）"));
    EXPECT_EQ(page.items.size(), 50u);
    ASSERT_FALSE(set_ring_groove_control(page, rules, "径", "13"));
    EXPECT_EQ(page.nominal_index, -1);
    ASSERT_FALSE(set_ring_groove_control(page, rules, "１欄優先", "0"));
    EXPECT_EQ(selected_ring_text(page), "13(2欄)");
    EXPECT_TRUE(set_ring_groove_control(page, rules, "端からｎずらす", "yes").has_value());
}

} // namespace
} // namespace tessaly
