// The fastener tables: spot values, row alignment with the screw-hole table, the missing sizes,
// the nut's derived column, the length lists of each kind and the size lookups.
#include "base/number.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"
#include "tables/small_screw_tables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Fixture giving each test the built fastener tables and the screw-hole table whose order every
// fastener table follows.
class FastenerTablesTest : public ::testing::Test {
  protected:
    const FastenerTables t = build_fastener_tables();
    const ScrewHoleTable holes = builtin_screw_hole_table();
};

// Values are compared exactly, so any change in how a stored value is written or computed shows up
// here.
TEST_F(FastenerTablesTest, SpotValuesAreTheBuiltInOnes) {
    struct Spot {
        const char* name;
        double actual;
        double expected;
    };
    const Spot spots[] = {
        {"六角穴付ボルト M3 頭径", t.hex_socket_bolt[3].head_diameter, 5.5},
        {"六角穴付ボルト M24 六角", t.hex_socket_bolt[13].socket, 19},
        {"六角穴付ボルト M2.5 full", t.hex_socket_bolt[1].full_thread_limit, 20},
        {"六角穴付ボルト M2.5 b", t.hex_socket_bolt[1].thread_length, 17},
        {"六角ボルト M10 ｋ’", t.hex_bolt[8].straight_height, 5.6841},
        {"六角ボルト M20 高さ", t.hex_bolt[12].head_height, 12.5},
        {"六角ボルト M14 b", t.hex_bolt[10].thread_length, 34},
        {"六角ナット M5 高さ", t.hex_nut[5].height, 4.7},
        {"六角ナット M24 六角", t.hex_nut[13].across_flats, 36},
        {"止めねじ M2 六角", t.set_screw[0].socket, 0.9},
        {"止めねじ M16 full", t.set_screw[11].full_thread_limit, 60},
        {"ＳＷ＆Ｗ M2.6 ＳＷ径", t.washer[2].spring_diameter, 5.5},
        {"ＳＷ＆Ｗ M20 ＳＷ厚", t.washer[12].spring_thickness, 5.1},
        {"ＳＷ＆Ｗ M24 Ｗ径", t.washer[13].plain_diameter, 44},
        {"なべ M5 ｒ１", t.pan_screw[5].top_radius, 12},
        {"なべ M8 十字", t.pan_screw[7].cross_recess, 7.8},
        {"丸 M5 高さ", t.round_screw[5].head_height, 3.4},
        {"丸 M4 ｒ２ (just below 2)", t.round_screw[4].edge_radius, 1.9999999999999998},
        {"皿 M2.5 ｆ", t.countersunk_screw[1].crown_height, 0.55},
        {"皿 M6 十字（丸皿）", t.countersunk_screw[6].cross_recess_raised, 6.9},
        {"皿 M3 rim", t.countersunk_screw[3].rim_height, 0.25},
        {"トラス M2.6 頭径", t.truss_screw[2].head_diameter, 5.9},
        {"トラス M8 ｒ", t.truss_screw[7].top_radius, 11.7},
        {"バインド M2 ｋ", t.binding_screw[0].body_height, 0.85},
        {"バインド M6 ｆ", t.binding_screw[6].crown_height, 1.3},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        EXPECT_EQ(spot.actual, spot.expected);
    }
    // This radius is stored just below 2, and the exact comparison proves it is not 2 itself.
    EXPECT_NE(t.round_screw[4].edge_radius, 2.0);

    struct Text {
        const char* name;
        std::string actual;
        std::string expected;
    };
    // Length lists are compared as whole texts, separators included.
    const Text texts[] = {
        {"六角穴付ボルト M2", t.hex_socket_bolt[0].lengths, "3,4,5,6,8,10,12,16,20"},
        {"六角穴付ボルト M20", t.hex_socket_bolt[12].lengths,
         "30,35,40,45,50,55,60,65,70,80,90,100,110,120,130,140,150,160,180,200"},
        {"六角ボルト M16", t.hex_bolt[11].lengths,
         "30,35,40,45,50,55,60,65,70,80,90,100,110,120,130,140,150"},
        {"止めねじ M4", t.set_screw[4].lengths, "2.5,3,4,5,6,8,10,12,16,20"},
        {"なべ M6", t.pan_screw[6].lengths, "8,10,12,14,16,20,25,30,35,40,45,50,55,60"},
        {"皿 M2", t.countersunk_screw[0].lengths, "5,6,8,10,12,14,16,20"},
        {"皿 M8", t.countersunk_screw[7].lengths, "14,16,20,25,30,35,40,45,50,55,60"},
        {"バインド M3", t.binding_screw[3].lengths, "5,6,8,10,12,14,16,20,25,30,35,40"},
    };
    for (const Text& text : texts) {
        SCOPED_TRACE(text.name);
        EXPECT_EQ(text.actual, text.expected);
    }
}

// Every generator fetches rows by the nominal list's index, so a row must sit at the index of
// its size in the screw-hole table; an empty row marks a size the kind lacks.
TEST_F(FastenerTablesTest, RowsAreParallelToTheScrewHoleTable) {
    struct Column {
        const char* table;
        std::vector<std::string> names;
        std::vector<std::size_t> missing;
    };
    // Generic over the row type, so one lambda collects the names of every table.
    const auto names_of = [](const auto& table) {
        std::vector<std::string> names;
        for (const auto& row : table)
            names.push_back(row.name);
        return names;
    };
    // Indices 2 and 10 are M2.6 and M14 in the screw-hole order: bolts and nut lack M2.6, and the
    // set screw lacks both.
    const Column columns[] = {
        {"hex_socket_bolt", names_of(t.hex_socket_bolt), {2}},
        {"hex_bolt", names_of(t.hex_bolt), {2}},
        {"hex_nut", names_of(t.hex_nut), {2}},
        {"set_screw", names_of(t.set_screw), {2, 10}},
        {"washer", names_of(t.washer), {}},
        {"pan_screw", names_of(t.pan_screw), {}},
        {"round_screw", names_of(t.round_screw), {}},
        {"countersunk_screw", names_of(t.countersunk_screw), {}},
        {"truss_screw", names_of(t.truss_screw), {}},
        {"binding_screw", names_of(t.binding_screw), {}},
    };
    for (const Column& column : columns) {
        SCOPED_TRACE(column.table);
        // Looping over each table's own length means a shorter table, such as a small-screw table
        // ending before M10, is checked only over the rows it has.
        for (std::size_t i = 0; i < column.names.size(); ++i) {
            const bool missing =
                std::find(column.missing.begin(), column.missing.end(), i) != column.missing.end();
            // A missing size must keep its slot with an empty name, so the rows after it stay at
            // their hole-table index.
            EXPECT_EQ(column.names[i], missing ? std::string() : holes[i].name) << "row " << i;
        }
    }
}

TEST_F(FastenerTablesTest, MissingSizesAreZeroWithoutLengths) {
    const HexSocketBoltRow& bolt = t.hex_socket_bolt[2];
    // The sum checks several dimension columns with one expectation.
    EXPECT_EQ(bolt.head_diameter + bolt.head_height + bolt.socket, 0);
    EXPECT_EQ(bolt.lengths, "");
    EXPECT_EQ(t.hex_bolt[2].lengths, "");
    EXPECT_EQ(t.hex_bolt[2].across_flats + t.hex_bolt[2].straight_height, 0);
    EXPECT_EQ(t.hex_nut[2].height + t.hex_nut[2].straight_height, 0);
    // M2.6 and M14, the two rows the set-screw table lacks.
    for (const std::size_t i : {2u, 10u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.set_screw[i].socket, 0);
        EXPECT_EQ(t.set_screw[i].lengths, "");
        EXPECT_EQ(t.set_screw[i].full_thread_limit + t.set_screw[i].thread_length, 0);
    }
}

// The length lists are read field by field and compared as numbers: every field must be a
// number, ascending, with no empty field that would end the list early.
TEST_F(FastenerTablesTest, LengthListsAreAscendingNumbers) {
    // The nut, which has no lengths, and the raised countersunk screw, which shares the
    // countersunk list, are left out.
    for (const FastenerKind kind :
         {FastenerKind::hex_socket_bolt, FastenerKind::hex_bolt, FastenerKind::pan_screw,
          FastenerKind::countersunk_screw, FastenerKind::truss_screw, FastenerKind::binding_screw,
          FastenerKind::round_screw, FastenerKind::set_screw}) {
        // Rows past the end of a table give an empty list, which splits to nothing and rejoins to
        // the same empty text.
        for (std::size_t row = 0; row < kNominalCount; ++row) {
            const std::string lengths(standard_lengths(t, kind, row));
            SCOPED_TRACE(std::string(fastener_kind_name(kind)) + " row " + std::to_string(row) +
                         ": " + lengths);
            const std::vector<std::string> items = length_items(lengths);
            std::string joined;
            // Starting from 0 means the first length must also be positive.
            double last = 0;
            for (const std::string& item : items) {
                const std::optional<double> value = parse_real(item);
                ASSERT_TRUE(value) << item;
                EXPECT_GT(*value, last);
                last = *value;
                joined += (joined.empty() ? "" : ",") + item;
            }
            // Rejoining catches an empty field or a trailing comma, since the split stops at the
            // first empty field and would drop everything after it.
            EXPECT_EQ(joined, lengths);
        }
    }
}

TEST_F(FastenerTablesTest, SmallScrewsAreThreadedToTheirThreadLength) {
    const auto check = [](const char* name, const auto& table) {
        SCOPED_TRACE(name);
        for (const auto& row : table)
            EXPECT_EQ(row.full_thread_limit, row.thread_length);
    };
    check("pan", t.pan_screw);
    check("round", t.round_screw);
    check("countersunk", t.countersunk_screw);
    check("truss", t.truss_screw);
    check("binding", t.binding_screw);
}

// The raw nut table carries no straight height; building the tables fills it in from the hexagon
// bolt at the same index.
TEST_F(FastenerTablesTest, NutStraightHeightIsDerivedFromTheBoltHead) {
    const HexNutTable raw = builtin_hex_nut_table();
    for (const HexNutRow& row : raw)
        EXPECT_EQ(row.straight_height, 0) << row.name;
    for (std::size_t i = 0; i < kNominalCount; ++i) {
        SCOPED_TRACE(holes[i].name);
        const HexNutRow& nut = t.hex_nut[i];
        // A missing nut row keeps 0, since there is no height to derive from.
        if (nut.name.empty()) {
            EXPECT_EQ(nut.straight_height, 0);
            continue;
        }
        // Same chamfer zone as the bolt head, in double precision without rounding.
        EXPECT_EQ(nut.straight_height,
                  nut.height - (t.hex_bolt[i].head_height - t.hex_bolt[i].straight_height));
    }
    EXPECT_EQ(t.hex_nut[8].straight_height, 8.4 - (6.4 - 5.6841));
    EXPECT_NEAR(t.hex_nut[0].straight_height, 1.421, 1e-12);

    // Deriving touches only the nut column.
    HexNutTable nuts = raw;
    // Derived in place on a copy of the raw table, which must leave every height as it was.
    derive_nut_straight_heights(nuts, t.hex_bolt);
    for (std::size_t i = 0; i < kNominalCount; ++i) {
        EXPECT_EQ(nuts[i].height, raw[i].height);
        EXPECT_EQ(nuts[i].straight_height, t.hex_nut[i].straight_height);
    }
}

TEST_F(FastenerTablesTest, CountersunkHeadHeightAddsTheCone) {
    // Worked values with d taken from the hole table: M3 gives 1.75, M2.6 gives 1.5 and M8 gives
    // 4.4.
    EXPECT_DOUBLE_EQ(countersunk_head_height(t.countersunk_screw[3], holes[3].d), 1.75);
    EXPECT_DOUBLE_EQ(countersunk_head_height(t.countersunk_screw[2], holes[2].d), 1.5);
    EXPECT_DOUBLE_EQ(countersunk_head_height(t.countersunk_screw[7], holes[7].d), 4.4);
}

TEST_F(FastenerTablesTest, KindsNameTheirListItems) {
    // The kind name list is in enum order, so each name maps to the kind with its own index and
    // back again.
    for (std::size_t i = 0; i < fastener_kind_names.size(); ++i) {
        const std::string_view name = fastener_kind_names[i];
        SCOPED_TRACE(std::string(name));
        const std::optional<FastenerKind> kind = fastener_kind(name);
        ASSERT_TRUE(kind);
        EXPECT_EQ(static_cast<std::size_t>(*kind), i);
        EXPECT_EQ(fastener_kind_name(*kind), name);
        // Exactly the kinds whose name contains 小ねじ count as small screws.
        EXPECT_EQ(is_small_screw(*kind), name.find("小ねじ") != std::string_view::npos);
    }
    // Lookup is by exact match: an empty text, a near spelling, the bare suffix and a trailing
    // space are all refused.
    for (const char* text : {"", "六角穴付きボルト", "小ねじ", "なべ小ねじ "})
        EXPECT_FALSE(fastener_kind(text)) << text;
}

TEST_F(FastenerTablesTest, EachKindTakesItsOwnLengthList) {
    struct Row {
        FastenerKind kind;
        std::size_t row;
        std::string expected;
    };
    // The nut has no list, the raised countersunk screw takes the countersunk row, and a missing
    // size or any row from kNominalCount on gives an empty text.
    const Row rows[] = {
        {FastenerKind::hex_socket_bolt, 3, "5,6,8,10,12,16,20,25,30"},
        {FastenerKind::hex_bolt, 3, "6,8,10,12,16,20,25,30"},
        {FastenerKind::hex_nut, 3, ""},
        {FastenerKind::pan_screw, 3, "5,6,8,10,12,14,16,20,25,30,35,40"},
        {FastenerKind::countersunk_screw, 3, "6,8,10,12,14,16,20,25,30,35,40"},
        {FastenerKind::raised_countersunk_screw, 3, "6,8,10,12,14,16,20,25,30,35,40"},
        {FastenerKind::truss_screw, 0, "4,5,6,8,10,12,14,16,20"},
        {FastenerKind::binding_screw, 7, "10,12,14,16,20,25,30,35,40,45,50,55,60"},
        {FastenerKind::round_screw, 4, "6,8,10,12,14,16,20,25,30,35,40,45,50"},
        {FastenerKind::set_screw, 3, "2,2.5,3,4,5,6,8,10,12,16"},
        {FastenerKind::set_screw, 10, ""},                  // M14: no set screw
        {FastenerKind::hex_socket_bolt, 2, ""},             // M2.6: no bolt
        {FastenerKind::pan_screw, 8, ""},                   // M10: past the small-screw tables
        {FastenerKind::hex_socket_bolt, kNominalCount, ""}, // past every table
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(fastener_kind_name(row.kind)) + " row " + std::to_string(row.row));
        EXPECT_EQ(standard_lengths(t, row.kind, row.row), row.expected);
    }
}

// A leading comma yields no items at all, while a trailing comma only ends the list after its last
// item.
TEST(LengthItems, StopAtTheFirstEmptyField) {
    struct Row {
        const char* name;
        const char* text;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"list", "5,6,8", {"5", "6", "8"}},
        {"empty", "", {}},
        {"empty field ends it", "5,6,,8", {"5", "6"}},
        {"leading comma", ",5", {}},
        {"trailing comma", "5,", {"5"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(length_items(row.text), row.expected);
    }
}

TEST_F(FastenerTablesTest, SizeLookupsFollowTheirTables) {
    struct Row {
        const char* nominal;
        bool bolt;
        bool small_screw;
        bool set_screw;
    };
    // Names must match exactly, so "m3" and the unknown "M7" are refused; small screws stop before
    // M10 and the set screw lacks M2.6 and M14 but has M24.
    const Row rows[] = {
        {"M2", true, true, true},   {"M2.6", false, true, false}, {"M8", true, true, true},
        {"M10", true, false, true}, {"M14", true, false, false},  {"M24", true, false, true},
        {"", false, false, false},  {"M7", false, false, false},  {"m3", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nominal);
        EXPECT_EQ(bolt_size_available(t, row.nominal), row.bolt);
        EXPECT_EQ(small_screw_size_available(t, row.nominal), row.small_screw);
        EXPECT_EQ(set_screw_size_available(t, row.nominal), row.set_screw);
    }
}

} // namespace
} // namespace tessaly
