// Choosing a key or ring size from a typed diameter, the applicable-diameter labels, the
// reference memos with and without a fit class and per view, the write-back of a hand-picked
// C-type size, and the rules dialog's choices.
#include "tables/nominal_selection.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

std::string key_of(const KeywayPage& page) {
    return selected_key_text(page);
}

// A non-zero value gets its sign without trailing zeros. Zero and negative zero both become " 0"
// with a leading space in place of the sign.
TEST(SignedText, SignsAndZero) {
    EXPECT_EQ(signed_text(0.0125), "+0.0125");
    EXPECT_EQ(signed_text(-0.006), "-0.006");
    EXPECT_EQ(signed_text(0), " 0");
    EXPECT_EQ(signed_text(-0.0), " 0");
    EXPECT_EQ(signed_text(0.2), "+0.2");
}

TEST(MemoAddDeviation, LowerStandsUnderUpper) {
    // Each call adds two lines: prefix, nominal and signed upper deviation, then the lower
    // deviation indented by the length of prefix plus nominal. "b2=8" is 4 characters, giving 4
    // spaces before -0.018. "t2=3.3" is 6, and 6 spaces plus " 0" put the 0 in column 8.
    std::vector<std::string> memo;
    memo_add_deviation(memo, "b2=", 8, 0.018, -0.018);
    memo_add_deviation(memo, "t2=", 3.3, 0.2, 0);
    const std::vector<std::string> wanted = {"b2=8+0.018", "    -0.018", "t2=3.3+0.2", "       0"};
    EXPECT_EQ(memo, wanted);
}

TEST(KeySelection, TheRulesOverTypedDiameters) {
    struct Row {
        const char* rule;
        const char* diameter;
        const char* key; // "" for none
    };
    // Under ＜径≦ a key covers diameters above its lower bound up to and including its upper one, so
    // 8 gives 2×2, 8.01 gives 3×3 and 6 gives nothing. 500 gives 100×50 and 600 nothing. Under ≦径＜
    // the inclusive end swaps, so 6 gives 2×2, 8 gives 3×3 and 500 nothing. An empty or
    // non-numeric diameter, or an unknown rule, selects nothing.
    const Row rows[] = {
        {"＜径≦", "8", "2×2"},      {"＜径≦", "8.01", "3×3"}, {"＜径≦", "6", ""},
        {"＜径≦", "5", ""},         {"＜径≦", "600", ""},     {"＜径≦", "25", "8×7"},
        {"＜径≦", "500", "100×50"}, {"≦径＜", "6", "2×2"},    {"≦径＜", "8", "3×3"},
        {"≦径＜", "500", ""},       {"≦径＜", "abc", ""},     {"≦径＜", "", ""},
        {"どれでもない", "8", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.rule) + " " + row.diameter);
        NominalSelectRules rules;
        rules.key = row.rule;
        KeywayPage page;
        page.key_index = 3; // a previous selection is cleared first
        page.diameter = row.diameter;
        Edit201Change(page, rules);
        EXPECT_EQ(key_of(page), row.key);
        // With no key, the label falls back to 適応径 alone and the memo is emptied.
        if (page.key_index < 0) {
            EXPECT_EQ(page.applicable, "適応径");
            EXPECT_TRUE(page.memo.empty());
        }
    }
}

TEST(KeyMemo, FitClassAndViews) {
    struct Row {
        const char* name;
        const char* view;
        int fit;
        std::vector<std::string> memo;
    };
    // fit is 0, 1 or 2 for 滑動形, 普通形 and 締込み形, and −1 for none. A section shows both hub (b2, t2)
    // and shaft (b1, t1) deviations, 断面（穴） only the hub's, 断面（軸） only the shaft's, and a top view
    // none even with a fit class. A missing deviation leaves an empty line, so every row here has
    // nine lines with a blank fifth.
    const std::vector<Row> rows = {
        {"section, 普通形",
         "断面",
         1,
         {"b2=8+0.018", "    -0.018", "t2=3.3+0.2", "       0", "", "b1=8 0", "    -0.036",
          "t1=4+0.2", "     0"}},
        {"no fit class", "断面", -1, {"b2=8", "", "t2=3.3", "", "", "b1=8", "", "t1=4", ""}},
        {"hub only, 滑動形",
         "断面（穴）",
         0,
         {"b2=8+0.098", "    +0.04", "t2=3.3+0.2", "       0", "", "b1=8", "", "t1=4", ""}},
        {"shaft only, 締込み形",
         "断面（軸）",
         2,
         {"b2=8", "", "t2=3.3", "", "", "b1=8-0.015", "    -0.051", "t1=4+0.2", "     0"}},
        {"top view with a fit class",
         "上面（両丸形）",
         1,
         {"b2=8", "", "t2=3.3", "", "", "b1=8", "", "t1=4", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeywayPage page;
        page.view = row.view;
        page.fit_index = row.fit;
        // Diameter 25 under the default rule selects 8×7 in every row, so only view and fit class
        // change the memo.
        page.diameter = "25";
        Edit201Change(page, NominalSelectRules{});
        EXPECT_EQ(key_of(page), "8×7");
        EXPECT_EQ(page.applicable, "適応径22～30");
        EXPECT_EQ(page.memo, row.memo);
    }
}

TEST(KeyPage, ViewEnablesLengthOrArcAndStartUp) {
    KeywayPage page;
    start_keyway_page(page, NominalSelectRules{});
    EXPECT_EQ(key_of(page), "2×2"); // 8 under "＜径≦"
    EXPECT_EQ(page.applicable, "適応径6～8");
    EXPECT_FALSE(page.length_enabled);
    EXPECT_TRUE(page.arc_enabled);
    // ComboBox201Change reads page.view, so the view is set before each call. Top views enable 長さ
    // and disable 円弧, and sections do the reverse. fit_index_of matches whole names only.
    page.view = "上面（片丸形）";
    ComboBox201Change(page);
    EXPECT_TRUE(page.length_enabled);
    EXPECT_FALSE(page.arc_enabled);
    page.view = "断面（軸）";
    ComboBox201Change(page);
    EXPECT_FALSE(page.length_enabled);
    EXPECT_TRUE(page.arc_enabled);
    EXPECT_EQ(fit_index_of("普通形"), 1);
    EXPECT_EQ(fit_index_of(""), -1);
    EXPECT_EQ(fit_index_of("普通"), -1);
}

TEST(RingSelection, TheRulesOverTypedDiameters) {
    struct Row {
        const char* name;
        const char* kind;
        const char* rule; // for the kind
        bool first_column;
        const char* diameter;
        const char* size; // "" for none
    };
    // 径＝呼び needs an exact size, 径≧呼び takes the largest size not above the diameter, and 径≦呼び the
    // smallest not below it. With first_column set, (2欄) sizes are skipped, so bore 13 finds
    // nothing and shaft 11 rounds up to 12. Ｅ型 ranges exclude their lower bound: 7 fits both 4 and
    // 5, so 最小 and 最大 pick 4 and 5 and 選択せず picks neither. A single candidate, as for 6, is picked
    // even under 選択せず.
    const Row rows[] = {
        {"bore 13 is a 欄 2 size", "Ｃ型（穴）", "径＝呼び", true, "13", ""},
        {"bore 13 without １欄優先", "Ｃ型（穴）", "径＝呼び", false, "13", "13(2欄)"},
        {"bore 10 exactly", "Ｃ型（穴）", "径＝呼び", true, "10", "10"},
        {"bore 10.5 equals none", "Ｃ型（穴）", "径＝呼び", true, "10.5", ""},
        {"shaft at least 13", "Ｃ型（軸）", "径≧呼び", true, "13", "12"},
        {"shaft at most 13", "Ｃ型（軸）", "径≦呼び", true, "13", "14"},
        {"shaft at most 11, 欄 2 allowed", "Ｃ型（軸）", "径≦呼び", false, "11", "11(2欄)"},
        {"shaft at most 11, 欄 1 only", "Ｃ型（軸）", "径≦呼び", true, "11", "12"},
        {"shaft above the table", "Ｃ型（軸）", "径≦呼び", true, "130", ""},
        {"shaft at least, above the table", "Ｃ型（軸）", "径≧呼び", true, "130", "120"},
        {"no diameter", "Ｃ型（軸）", "径≧呼び", true, "", ""},
        {"diameter 0", "Ｃ型（穴）", "径≦呼び", true, "0", ""},
        {"unknown rule", "Ｃ型（穴）", "何か", true, "10", ""},
        {"E 7 smallest", "Ｅ型", "最小", true, "7", "4"},
        {"E 7 largest", "Ｅ型", "最大", true, "7", "5"},
        {"E 7 not chosen", "Ｅ型", "選択せず", true, "7", ""},
        {"E 6 one candidate, 選択せず", "Ｅ型", "選択せず", true, "6", "4"},
        {"E 6 one candidate, 最大", "Ｅ型", "最大", true, "6", "4"},
        {"E 1 is outside (exclusive)", "Ｅ型", "最小", true, "1", ""},
        {"E 38 largest", "Ｅ型", "最大", true, "38", "24"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NominalSelectRules rules;
        // One rule string is given to all three ring groups, so the kind alone decides which group
        // is read.
        rules.c_hole = rules.c_shaft = rules.e_ring = row.rule;
        RingGroovePage page;
        page.kind = row.kind;
        page.first_column = row.first_column;
        page.diameter = row.diameter;
        ComboBox251Change(page, rules);
        EXPECT_EQ(selected_ring_text(page), row.size);
        // The １欄優先 box is enabled for both C kinds and disabled for Ｅ型.
        EXPECT_EQ(page.first_column_enabled, std::string(row.kind) != "Ｅ型");
    }
}

TEST(RingPage, LabelsAndMemos) {
    NominalSelectRules rules;
    RingGroovePage page; // Ｃ型（穴）, 10
    start_ring_groove_page(page, rules);
    EXPECT_EQ(selected_ring_text(page), "10");
    EXPECT_EQ(page.applicable, "適用径10");
    // The bore memo lists the groove's d2, m and n and then the ring's t, with each lower
    // deviation on the line under its value.
    const std::vector<std::string> bore = {"止め輪溝",     "d2=10.4+0.11", "        0",
                                           "m =1.15+0.14", "        0",    "n =1.5",
                                           "止め輪",       "t =1+0.05",    "    -0.05"};
    EXPECT_EQ(page.memo, bore);

    page.kind = "Ｃ型（軸）";
    page.diameter = "20";
    ComboBox251Change(page, rules);
    EXPECT_EQ(page.applicable, "適用径20");
    ASSERT_GE(page.memo.size(), 3u);
    // The lower deviation under a " 0" upper is indented by the five characters of "d2=19".
    EXPECT_EQ(page.memo[1], "d2=19 0");
    EXPECT_EQ(page.memo[2], "     -0.21");

    rules.e_ring = "最小";
    page.kind = "Ｅ型";
    page.diameter = "7";
    ComboBox251Change(page, rules);
    // 最小 picks size 4 for diameter 7, and the label shows that size's range, which excludes its
    // lower bound.
    EXPECT_EQ(page.applicable, "5＜適用径≦7");
    ASSERT_GE(page.memo.size(), 2u);
    EXPECT_EQ(page.memo[1], "d2=4+0.075");

    // A non-numeric diameter clears both label and memo but keeps the Ｅ型 list of 17.
    page.diameter = "abc";
    ComboBox251Change(page, rules);
    EXPECT_EQ(page.applicable, "適用径");
    EXPECT_TRUE(page.memo.empty());
    EXPECT_EQ(page.items.size(), 17u);
}

TEST(RingPage, HandPickedCTypeSizeWritesTheEmptyDiameterWithoutReselecting) {
    NominalSelectRules rules;
    RingGroovePage page;
    start_ring_groove_page(page, rules);
    type_ring_diameter(page, rules, "");
    EXPECT_EQ(page.nominal_index, -1);
    EXPECT_EQ(page.items.size(), 50u);

    // 13(2欄) by hand: with １欄優先 ticked a new selection for 13 would find nothing.
    page.nominal_index = 3;
    // For a C kind with an empty 径, the handler writes the size's number without its (2欄) mark
    // into 径 and keeps the hand-picked index. skip_next_diameter_change is false once the handler
    // returns.
    ComboBox252Change(page, rules);
    EXPECT_EQ(page.diameter, "13");
    EXPECT_EQ(selected_ring_text(page), "13(2欄)");
    EXPECT_FALSE(page.skip_next_diameter_change);
    EXPECT_EQ(page.applicable, "適用径13");

    // The next typing selects again.
    type_ring_diameter(page, rules, "12");
    EXPECT_EQ(selected_ring_text(page), "12");

    // A number already there stays; the E-type never writes.
    page.nominal_index = 0;
    ComboBox252Change(page, rules);
    EXPECT_EQ(page.diameter, "12");
    page.kind = "Ｅ型";
    type_ring_diameter(page, rules, "x");
    page.nominal_index = 2;
    ComboBox252Change(page, rules);
    EXPECT_EQ(page.diameter, "x");
}

TEST(RingPage, FirstColumnClickReselects) {
    NominalSelectRules rules;
    RingGroovePage page;
    page.diameter = "13";
    // Diameter 13 is set before start-up, so with １欄優先 ticked nothing is selected. Unticking it
    // and firing the click handler reselects 13(2欄).
    start_ring_groove_page(page, rules);
    EXPECT_EQ(page.nominal_index, -1);
    page.first_column = false;
    CheckBox252Click(page, rules);
    EXPECT_EQ(selected_ring_text(page), "13(2欄)");
}

TEST(RulesDialog, TicksFrontGroupAndResult) {
    NominalSelectRules rules;
    // The defaults tick ＜径≦, 径＝呼び and 選択せず. A stored value that is not one of its group's choices,
    // such as 壊れた値 for c_hole, shows the first choice.
    EXPECT_EQ(ticked_rule(RuleGroup::key, rules), "＜径≦");
    EXPECT_EQ(ticked_rule(RuleGroup::c_hole, rules), "径＝呼び");
    EXPECT_EQ(ticked_rule(RuleGroup::e_ring, rules), "選択せず");
    rules.key = "≦径＜";
    rules.c_shaft = "径≦呼び";
    rules.c_hole = "壊れた値";
    rules.e_ring = "最大";
    EXPECT_EQ(ticked_rule(RuleGroup::key, rules), "≦径＜");
    EXPECT_EQ(ticked_rule(RuleGroup::c_shaft, rules), "径≦呼び");
    EXPECT_EQ(ticked_rule(RuleGroup::c_hole, rules), "径＝呼び");
    EXPECT_EQ(ticked_rule(RuleGroup::e_ring, rules), "最大");

    // With false the key group is in front whatever the kind. With true the kind picks its ring
    // group.
    EXPECT_EQ(front_rule_group(false, "Ｅ型"), RuleGroup::key);
    EXPECT_EQ(front_rule_group(true, "Ｃ型（穴）"), RuleGroup::c_hole);
    EXPECT_EQ(front_rule_group(true, "Ｃ型（軸）"), RuleGroup::c_shaft);
    EXPECT_EQ(front_rule_group(true, "Ｅ型"), RuleGroup::e_ring);

    // An empty value leaves the rule unchanged. c_shaft offers three choices, and each choice
    // carries a hint text.
    set_rule(rules, RuleGroup::e_ring, "");
    EXPECT_EQ(rules.e_ring, "最大");
    set_rule(rules, RuleGroup::e_ring, "最小");
    EXPECT_EQ(rules.e_ring, "最小");
    EXPECT_EQ(rule_choices(RuleGroup::c_shaft).size(), 3u);
    EXPECT_EQ(rule_choices(RuleGroup::key)[0].hint, "例：径φ８の時２×２（適応径６～８）を選択");
}

} // namespace
} // namespace tessaly
