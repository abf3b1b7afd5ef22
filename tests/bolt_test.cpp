// The bolt page's generator: block names, which drawing each kind and view is made of and with
// which dimensions, the worked values of the hexagon socket head, countersunk placement and
// long hexagon bolts, pens per line style and pen mode, the nut's angle, the explode choice,
// and the controls set by name or label.
#include "bolt_cases.h"
#include "draw/bolt.h"
#include "draw/bolt_page.h"
#include "draw/fastener_geometry.h"
#include "dxf/dxf_writer.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

using namespace bolt_cases;

// Tests that turn page settings into fastener blocks. BoltTest builds the fastener tables and the
// screw-hole table as fixture fields. Each test passes its settings through page_of into a
// BoltPage, and through bolt_page_layers into pens. Those go to draw_bolt, whose BlockPlan carries
// a name, an entity string, an angle and an explode flag. Tests compare these against names, group
// codes, extents and counts worked out by hand. The last two tests check bolt_control and
// set_bolt_control, which resolve page controls by name or label before any drawing happens.
// Coordinates are compared within tol, so sums such as 1.2 + 3 meet their literal values.
constexpr double tol = 1e-9;

// How many lines run straight across the axis at height y, from x = −half to half.
int lines_across(const std::vector<Entity>& entities, double y, double half) {
    // Every match is counted rather than stopping at the first, so a duplicated line fails an
    // EXPECT_EQ(…, 1).
    int found = 0;
    // Only LINE entities qualify. Group codes 10/20 are the start and 11/21 the end, so the line
    // must run from x = −half to x = +half with both ends at height y. A line drawn right to left
    // is not counted.
    for (const Entity& e : entities)
        if (e.type == "LINE" && std::abs(e.g.at(20) - y) < tol && std::abs(e.g.at(21) - y) < tol &&
            std::abs(e.g.at(10) + half) < tol && std::abs(e.g.at(11) - half) < tol)
            ++found;
    return found;
}

// One fixture instance per test, so the tables are rebuilt for every TEST_F and no test can see
// another's changes.
class BoltTest : public ::testing::Test {
  protected:
    // Settings left out of values keep page_of's defaults. The tests rely on these defaults: an M3
    // socket head bolt in the top view, colour mode, thick layer 0 and pens 4/4.
    BoltPage page(const Values& values) const { return page_of(tables_, values); }
    // The defaults "↓" and layer "0" are the ones most tests use. The pens always come from the
    // same page p that is drawn, so the pen settings and the drawing cannot disagree.
    BlockPlan draw(const Values& values, std::string_view direction = "↓",
                   const std::string& current_layer = "0") const {
        const BoltPage p = page(values);
        return draw_bolt(tables_, holes_, p, direction, bolt_page_layers(p, current_layer));
    }
    // Parses the plan's entity text so that tests can read group codes, layers and counts, not
    // just compare raw strings.
    std::vector<Entity> entities(const Values& values) const {
        return entities_of(draw(values).entities);
    }

    // Indices into these tables line up with holes_ indices; the kind test uses one index i for
    // both.
    const FastenerTables tables_ = build_fastener_tables();
    // Holds the thread diameters by nominal index. The refuse test shows index 14 lies past its
    // end, and M20 sits at index 12.
    const ScrewHoleTable holes_ = builtin_screw_hole_table();
};

// ---------------------------------------------------------------------------------------------
// Block names

TEST_F(BoltTest, BlockNamesJoinKindSizeLengthWashersTurnStyleAndPens) {
    // name labels the SCOPED_TRACE; current_layer feeds bolt_page_layers; block is the name
    // expected from both bolt_block_name and draw_bolt.
    struct Row {
        std::string name;
        Values values;
        std::string current_layer;
        std::string block;
    };
    // The expected names read as kind code, _M size, _L length in the side view only, _SW, _W,
    // _R30, the line style, then the thick, thin and hidden pens. Two rows show the order:
    // "HN_M10_SW_R30_実線_0_4_4" for a turned nut with a spring washer, and "NABE__L10_破線_A_B_C" for
    // pan M2.6 in layer mode, with an empty size.
    const std::vector<Row> rows = {
        {"side socket head with both washers, colour mode",
         {{"呼び", "M6"},
          {"側面", "1"},
          {"長さ", "20"},
          {"SW", "1"},
          {"W", "1"},
          {"太線画層", "0"},
          {"細線色", "3"},
          {"破線色", "2"}},
         "作業",
         "CS_M6_L20_SW_W_実線_0_3_2"},
        {"top nut turned with a spring washer: no _L",
         {{"呼び", "M10"}, {"種類", "六角ナット"}, {"３０°", "1"}, {"SW", "1"}},
         "0",
         "HN_M10_SW_R30_実線_0_4_4"},
        {"side nut: _L without a length",
         {{"呼び", "M10"}, {"種類", "六角ナット"}, {"側面", "1"}, {"長さ", "40"}},
         "0",
         "HN_M10_L_実線_0_4_4"},
        {"pan head M2.6 has no size in the name, layer mode",
         {{"呼び", "M2.6"},
          {"種類", "なべ小ねじ"},
          {"側面", "1"},
          {"長さ", "10"},
          {"実線／破線", "破線"},
          {"画層", "1"},
          {"太線画層", "A"},
          {"細線画層", "B"},
          {"破線画層", "C"}},
         "0",
         "NABE__L10_破線_A_B_C"},
        {"flat countersunk ignores the washer ticks",
         {{"呼び", "M3"},
          {"種類", "皿小ねじ"},
          {"側面", "1"},
          {"長さ", "10"},
          {"SW", "1"},
          {"W", "1"}},
         "0",
         "SARA_M3_L10_実線_0_4_4"},
        {"raised countersunk ignores them too",
         {{"呼び", "M4"}, {"種類", "丸皿小ねじ"}, {"SW", "1"}},
         "0",
         "MARUSARA_M4_実線_0_4_4"},
        {"set screw ignores them too",
         {{"呼び", "M3"}, {"種類", "止めねじ"}, {"SW", "1"}, {"W", "1"}},
         "0",
         "SETS_M3_実線_0_4_4"},
        {"hexagon bolt turned, side, hidden neck",
         {{"呼び", "M8"},
          {"種類", "六角ボルト"},
          {"側面", "1"},
          {"長さ", "30"},
          {"W", "1"},
          {"30°", "1"},
          {"実線/破線", "首下破線"},
          {"太線画層", "外形"},
          {"細線色", "1"},
          {"破線色", "7"}},
         "0",
         "HB_M8_L30_W_R30_首下破線_外形_1_7"},
        {"３０° is disabled for the socket head bolt and leaves no _R30",
         {{"３０°", "1"}},
         "0",
         "CS_M3_実線_0_4_4"},
        {"truss", {{"種類", "トラス小ねじ"}, {"ＳＷ", "1"}}, "0", "TRUSS_M3_SW_実線_0_4_4"},
        {"binding", {{"種類", "バインド小ねじ"}, {"Ｗ", "1"}}, "0", "BIND_M3_W_実線_0_4_4"},
        {"round", {{"種類", "丸小ねじ"}, {"呼び", "M5"}}, "0", "MARU_M5_実線_0_4_4"},
        {"the length text unchanged",
         {{"側面", "1"}, {"長さ", "012.50"}},
         "0",
         "CS_M3_L012.50_実線_0_4_4"},
        {"the page's own length after a size change",
         {{"側面", "1"}, {"呼び", "M10"}},
         "0",
         "CS_M10_L16_実線_0_4_4"},
        {"現在層 stands for the current layer",
         {{"RadioButton102", "1"}},
         "作業",
         "CS_M3_実線_作業_作業_作業"},
        {"a colour list showing no item", {{"細線色", ""}}, "0", "CS_M3_実線_0__4"},
        {"colour mode names colours even with layers chosen",
         {{"細線画層", "B"}, {"破線画層", "C"}, {"破線色", "5"}},
         "0",
         "CS_M3_実線_0_4_5"},
    };
    // Each row starts from fresh defaults, so a setting from one row never leaks into the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BoltPage p = page(row.values);
        // Built once and shared by both calls below, so a name mismatch can only come from the
        // naming code, not from different pens.
        const struct_dxf_layer layers = bolt_page_layers(p, row.current_layer);
        EXPECT_EQ(bolt_block_name(tables_, p, layers), row.block);
        // Picks the direction from the page's arrow mode so that the plan is drawn the way the
        // page would ask for it. The name is expected to be the same whatever the direction.
        const std::string_view direction = p.arrow_mode ? "→" : "↓";
        // The plan must carry the same name bolt_block_name gives. Otherwise a block could be
        // stored under a name the naming code would never look up.
        EXPECT_EQ(draw_bolt(tables_, holes_, p, direction, layers).name, row.block);
    }
}

// Names must be deterministic, and must separate requests whose pens differ, so one block name
// never covers two different drawings.
TEST_F(BoltTest, SameRequestSameNameAndAnyPenChangeANewName) {
    const Values base = {{"呼び", "M5"}, {"側面", "1"}, {"長さ", "16"}};
    // Two separate page builds from equal Values must name alike; nothing such as a counter may
    // enter the name.
    EXPECT_EQ(draw(base).name, draw(base).name);
    Values other = base;
    // Thin colour "6" differs from the default 4 that appears as "_4" in the block-name rows.
    other.push_back({"細線色", "6"});
    EXPECT_NE(draw(base).name, draw(other).name);
}

// ---------------------------------------------------------------------------------------------
// What each kind and view is made of

// The drawing operations each kind is specified to be built from, given the page; compared
// with draw_bolt's entities byte for byte, so every dimension reaching an operation is checked.
TEST_F(BoltTest, EveryKindAndViewIsBuiltFromItsOperations) {
    // Each row holds the expected side and top drawings for one kind, rebuilt from the same
    // drawing helpers draw_bolt is expected to call.
    struct Row {
        std::string kind;
        // i indexes both holes_ and every table; s is the line style text; L is the parsed length;
        // T is the washer stack height the head rests on. full is the full-thread tick, passed on
        // as the second flag of shank_side_view.
        std::function<std::string(std::size_t i, const struct_dxf_layer& l, std::string_view s,
                                  double L, double T, bool sw, bool w, const WasherDimensions& wd,
                                  bool full_thread)>
            side;
        // The top view takes no length or T, because nothing in it depends on height.
        std::function<std::string(std::size_t i, const struct_dxf_layer& l, std::string_view s,
                                  bool sw, bool w, const WasherDimensions& wd)>
            top;
    };
    const FastenerTables& t = tables_;
    // Thread diameters come from the screw-hole row at the same index as the table row, which is
    // why i must index both.
    const auto thread = [&](std::size_t i) { return thread_diameters(holes_[i]); };
    // Wraps head_pen so the lambdas read short; every head outline below uses this style-dependent
    // pen.
    const auto P = [](std::string_view style) { return head_pen(style); };
    const std::vector<Row> rows = {
        {"六角穴付ボルト",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double T,
             bool sw, bool w, const WasherDimensions& wd, bool full) {
             const HexSocketBoltRow& r = t.hex_socket_bolt[i];
             // The chamfer c is a tenth of the head height. For M3, k = 3 gives c = 0.3, which
             // SocketHeadSideViewOnBothWashers checks.
             const double k = r.head_height, dk = r.head_diameter, c = 0.1 * k;
             // Order matters because the comparison is exact text: top edge, then left and right
             // chamfers, then the rectangle from T + k − c down to the bearing face at T, then the
             // shank.
             return dxf_line(l, P(s), -dk / 2 + c, T + k, dk / 2 - c, T + k) +
                    dxf_line(l, P(s), -dk / 2, T + k - c, -dk / 2 + c, T + k) +
                    dxf_line(l, P(s), dk / 2, T + k - c, dk / 2 - c, T + k) +
                    dxf_rectangle(l, P(s), -dk / 2, T + k - c, dk / 2, T) +
                    shank_side_view(l, s, thread(i), L, r.full_thread_limit, r.thread_length, T, sw,
                                    w, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions& wd) {
             const HexSocketBoltRow& r = t.hex_socket_bolt[i];
             const double dk = r.head_diameter;
             // Socket hexagon, head circle, and chamfer circle at dk/2 − 0.1k, in that order.
             std::string text = dxf_hexagon(l, P(s), r.socket, false) +
                                dxf_circle(l, P(s), 0, 0, dk / 2) +
                                dxf_circle(l, P(s), 0, 0, dk / 2 - 0.1 * r.head_height);
             // A washer circle is added only when the washer is wider than the head, since a
             // narrower one lies hidden under it. For M4 in TopViewEntityCountsPerKind, SW 7.6 and
             // W 9 both exceed the head's 7.
             if (sw && dk < wd.sw_diameter) text += dxf_circle(l, P(s), 0, 0, wd.sw_diameter / 2);
             if (w && dk < wd.w_diameter) text += dxf_circle(l, P(s), 0, 0, wd.w_diameter / 2);
             return text;
         }},
        {"六角ボルト",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double T,
             bool sw, bool w, const WasherDimensions& wd, bool full) {
             const HexBoltRow& r = t.hex_bolt[i];
             // The head's y range comes from head_height and straight_height, resting on T like
             // the socket head.
             return hex_head_side_view(l, s, r.across_flats, r.head_height, r.straight_height, T,
                                       true) +
                    shank_side_view(l, s, thread(i), L, r.full_thread_limit, r.thread_length, T, sw,
                                    w, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions& wd) {
             // The fourth argument false here and true for the nut is the only place the bolt and
             // nut top views differ. The nut also reads hex_bolt's across_flats.
             return hex_top_view(l, s, t.hex_bolt[i].across_flats, false, thread(i), wd, sw, w,
                                 true);
         }},
        {"六角ナット",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double, double T,
             bool sw, bool w, const WasherDimensions& wd, bool full) {
             // A nut has no shank length, so shank_side_view gets L, thread limit and thread
             // length all 0. The side lambda accordingly ignores its L parameter.
             const HexNutRow& r = t.hex_nut[i];
             return hex_head_side_view(l, s, r.across_flats, r.height, r.straight_height, T, true) +
                    shank_side_view(l, s, thread(i), 0, 0, 0, T, sw, w, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions& wd) {
             return hex_top_view(l, s, t.hex_bolt[i].across_flats, true, thread(i), wd, sw, w,
                                 true);
         }},
        {"なべ小ねじ",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double T,
             bool sw, bool w, const WasherDimensions& wd, bool full) {
             const PanScrewRow& r = t.pan_screw[i];
             return pan_head_side_view(l, s, r.head_diameter, r.head_height, r.top_radius,
                                       r.edge_radius, T) +
                    shank_side_view(l, s, thread(i), L, r.full_thread_limit, r.thread_length, T, sw,
                                    w, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions& wd) {
             const PanScrewRow& r = t.pan_screw[i];
             // Screw heads pass both washer diameters to screw_head_top_view, which decides which
             // washers show beside r.head_diameter.
             return screw_head_top_view(l, s, wd.w_diameter, wd.sw_diameter, r.head_diameter,
                                        r.cross_recess, sw, w);
         }},
        {"丸小ねじ",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double T,
             bool sw, bool w, const WasherDimensions& wd, bool full) {
             const RoundScrewRow& r = t.round_screw[i];
             return pan_head_side_view(l, s, r.head_diameter, r.head_height, r.top_radius,
                                       r.edge_radius, T) +
                    shank_side_view(l, s, thread(i), L, r.full_thread_limit, r.thread_length, T, sw,
                                    w, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions& wd) {
             const RoundScrewRow& r = t.round_screw[i];
             return screw_head_top_view(l, s, wd.w_diameter, wd.sw_diameter, r.head_diameter,
                                        r.cross_recess, sw, w);
         }},
        {"皿小ねじ",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double, bool,
             bool, const WasherDimensions& wd, bool full) {
             const CountersunkScrewRow& r = t.countersunk_screw[i];
             // Placement K and E come from the head diameter, the rim height and the hole row. The
             // head is then drawn from y = 0, not from T.
             const CountersunkPlacement at =
                 countersunk_placement(r.head_diameter, r.rim_height, holes_[i]);
             // The countersunk shank starts at −K − E, the cone bottom, and is L − K long, so the
             // screw's overall length from its bearing line stays L. Washers are forced off even
             // though the page ticks them.
             return countersunk_head_side_view(l, s, thread(i), L, r.head_diameter, at.K,
                                               r.rim_height, at.E, 0) +
                    shank_side_view(l, s, thread(i), L - at.K, r.full_thread_limit - at.K,
                                    r.thread_length, -at.K - at.E, false, false, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions&) {
             const CountersunkScrewRow& r = t.countersunk_screw[i];
             // Washer diameters 0 stand in for "no washer circle". sw and w are still passed, but
             // the counts test expects a single circle for both countersunk kinds.
             return screw_head_top_view(l, s, 0, 0, r.head_diameter, r.cross_recess_flat, sw, w);
         }},
        {"丸皿小ねじ",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double, bool,
             bool, const WasherDimensions& wd, bool full) {
             const CountersunkScrewRow& r = t.countersunk_screw[i];
             const CountersunkPlacement at =
                 countersunk_placement(r.head_diameter, r.rim_height, holes_[i]);
             return countersunk_head_side_view(l, s, thread(i), L, r.head_diameter, at.K,
                                               r.rim_height, at.E, r.crown_height) +
                    shank_side_view(l, s, thread(i), L - at.K, r.full_thread_limit - at.K,
                                    r.thread_length, -at.K - at.E, false, false, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions&) {
             const CountersunkScrewRow& r = t.countersunk_screw[i];
             return screw_head_top_view(l, s, 0, 0, r.head_diameter, r.cross_recess_raised, sw, w);
         }},
        {"トラス小ねじ",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double T,
             bool sw, bool w, const WasherDimensions& wd, bool full) {
             const TrussScrewRow& r = t.truss_screw[i];
             return truss_head_side_view(l, s, r.head_diameter, r.head_height, r.top_radius, T) +
                    shank_side_view(l, s, thread(i), L, r.full_thread_limit, r.thread_length, T, sw,
                                    w, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions& wd) {
             const TrussScrewRow& r = t.truss_screw[i];
             return screw_head_top_view(l, s, wd.w_diameter, wd.sw_diameter, r.head_diameter,
                                        r.cross_recess, sw, w);
         }},
        {"バインド小ねじ",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double T,
             bool sw, bool w, const WasherDimensions& wd, bool full) {
             const BindingScrewRow& r = t.binding_screw[i];
             return binding_head_side_view(l, s, r.head_diameter, r.body_height, r.crown_height,
                                           T) +
                    shank_side_view(l, s, thread(i), L, r.full_thread_limit, r.thread_length, T, sw,
                                    w, wd, {false, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool sw, bool w,
             const WasherDimensions& wd) {
             const BindingScrewRow& r = t.binding_screw[i];
             return screw_head_top_view(l, s, wd.w_diameter, wd.sw_diameter, r.head_diameter,
                                        r.cross_recess, sw, w);
         }},
        {"止めねじ",
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, double L, double, bool,
             bool, const WasherDimensions& wd, bool full) {
             const SetScrewRow& r = t.set_screw[i];
             // A set screw is all shank: it starts at y = 0 with no washers, and the first flag is
             // true only here.
             return shank_side_view(l, s, thread(i), L, r.full_thread_limit, r.thread_length, 0,
                                    false, false, wd, {true, full});
         },
         [&](std::size_t i, const struct_dxf_layer& l, std::string_view s, bool, bool,
             const WasherDimensions&) {
             // A substring test: 破線 and 首下破線 both contain 破線 and select hidden pens for the thread
             // circles, while 実線 and 首下無し do not. SetScrewTopViewPensPerLineStyle checks the
             // result layer by layer.
             const bool hidden = std::string_view(s).find("破線") != std::string_view::npos;
             return dxf_hexagon(l, P(s), t.set_screw[i].socket, false) +
                    dxf_circle(l, hidden ? pen_hidden : pen_thick, 0, 0, thread(i).d / 2) +
                    dxf_circle(l, hidden ? pen_hidden : pen_thin, 0, 0, thread(i).d1 / 2);
         }},
    };
    // One row per kind in fastener_kind_names. A new kind without a row fails here instead of
    // going untested.
    ASSERT_EQ(rows.size(), fastener_kind_names.size());

    // Sizes where the washers are larger and smaller than the heads, both thread regimes.
    const std::vector<std::pair<std::string, std::string>> sizes = {
        {"M2", "20"}, {"M5", "25"}, {"M8", "40"}};
    // All four line styles, so each pen path of head_pen and the shank is compared exactly.
    const std::vector<std::string> styles = {"実線", "首下無し", "首下破線", "破線"};
    for (const Row& row : rows) {
        for (const auto& [nominal, length] : sizes) {
            for (const std::string& style : styles) {
                // Every kind × size × style × full-thread combination, 240 cases. Each is checked
                // in both views.
                for (const bool full : {false, true}) {
                    const std::string trace =
                        row.kind + " " + nominal + " " + style + (full ? " 全ねじ" : "");
                    SCOPED_TRACE(trace);
                    // SW, W and ３０° are ticked for every kind, including those that ignore them.
                    // Layer mode with distinct layers K, N and H makes any wrong pen change the
                    // entity text.
                    const Values values = {{"呼び", nominal},
                                           {"種類", row.kind},
                                           {"長さ", length},
                                           {"SW", "1"},
                                           {"W", "1"},
                                           {"３０°", "1"},
                                           {"実線／破線", style},
                                           {"全ねじ", full ? "1" : "0"},
                                           {"RadioButton102", "1"},
                                           {"太線画層", "K"},
                                           {"細線画層", "N"},
                                           {"破線画層", "H"}};
                    // Maps M2, M5 and M8 to their holes_ indices, assuming they sit at 0, 5 and 7;
                    // any other name falls through to 7. The same index then selects the washer
                    // row.
                    const std::size_t i = holes_[0].name == nominal   ? 0
                                          : holes_[5].name == nominal ? 5
                                                                      : 7;
                    const WasherRow& washer = tables_.washer[i];
                    // Field order is spring diameter, spring thickness, plain diameter, plain
                    // thickness, matching how the lambdas read wd.
                    const WasherDimensions wd{washer.spring_diameter, washer.spring_thickness,
                                              washer.plain_diameter, washer.plain_thickness};
                    // Both washers are ticked, so the head rests on the sum of their thicknesses.
                    // For M3 this is 0.7 + 0.5 = 1.2.
                    const double T = wd.sw_thickness + wd.w_thickness;
                    const double L = std::stod(length);

                    // Copied so that the top view below is drawn from the settings without 側面.
                    Values side = values;
                    side.push_back({"側面", "1"});
                    const BoltPage side_page = page(side);
                    // The side page's layers are reused for the top view. This is sound only
                    // because both pages carry the same pen settings.
                    const struct_dxf_layer layers = bolt_page_layers(side_page, "0");
                    EXPECT_EQ(draw_bolt(tables_, holes_, side_page, "↓", layers).entities,
                              row.side(i, layers, style, L, T, true, true, wd, full))
                        << "side view";

                    // Built without 側面, so this page gives the top view.
                    const BoltPage top_page = page(values);
                    EXPECT_EQ(draw_bolt(tables_, holes_, top_page, "↓", layers).entities,
                              row.top(i, layers, style, true, true, wd))
                        << "top view";
                }
            }
        }
    }
}

// Top views of M4 with both washers: which washers show beside which heads.
TEST_F(BoltTest, TopViewEntityCountsPerKind) {
    // Counts of each entity type in one top view, plus the extent expected on x and y.
    struct Row {
        std::string kind;
        std::size_t lines, circles, arcs;
        double radius; // the outermost circle or corner
    };
    // Every row is M4 with both washers, so the W radius 4.5 is the outer edge unless the head is
    // wider. Truss 9.4 gives 4.7; countersunk heads stop at 4; the set screw stops at its thread
    // radius 2.
    const std::vector<Row> rows = {
        {"六角穴付ボルト", 6, 4, 0, 4.5}, // socket, head, chamfer edge, SW 7.6, W 9 > 7
        {"六角ボルト", 6, 2, 6, 4.5},     // SW 7.6 between the flats and the corners: six arcs
        {"六角ナット", 6, 4, 6, 4.5},     // plus the thread circles
        {"なべ小ねじ", 20, 3, 0, 4.5},    // head 7: both washers show
        {"丸小ねじ", 20, 3, 0, 4.5},       {"トラス小ねじ", 20, 1, 0, 4.7}, // head 9.4 hides both
        {"バインド小ねじ", 20, 2, 0, 4.5}, // head 8.3 hides the spring washer only
        {"皿小ねじ", 20, 1, 0, 4},         // never washers
        {"丸皿小ねじ", 20, 1, 0, 4},       {"止めねじ", 6, 2, 0, 2},
    };
    // Only x0, x1 and y1 are checked below, so a view that is asymmetric in y below the axis would
    // pass.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const std::vector<Entity> got =
            entities({{"呼び", "M4"}, {"種類", row.kind}, {"SW", "1"}, {"W", "1"}});
        EXPECT_EQ(count_of(got, "LINE"), row.lines);
        EXPECT_EQ(count_of(got, "CIRCLE"), row.circles);
        EXPECT_EQ(count_of(got, "ARC"), row.arcs);
        const Box box = extents(got);
        EXPECT_NEAR(box.x1, row.radius, tol);
        EXPECT_NEAR(box.y1, row.radius, tol);
        EXPECT_NEAR(box.x0, -row.radius, tol);
    }
}

// The worked M3 case: head diameter 5.5, head height 3, washers 0.7 and 0.5, length 20.
TEST_F(BoltTest, SocketHeadSideViewOnBothWashers) {
    // M3, length 20, T = 0.7 + 0.5: bearing face 1.2, head top 4.2, chamfer 0.3, end −18.8.
    const std::vector<Entity> got =
        entities({{"呼び", "M3"}, {"側面", "1"}, {"長さ", "20"}, {"SW", "1"}, {"W", "1"}});
    // The test reads entities 0 through 6: three chamfer-top lines, then the rectangle's four
    // sides.
    ASSERT_GE(got.size(), 7u);
    const Entity& top = got[0];
    // Top edge runs from −dk/2 + c to dk/2 − c. With dk = 5.5 and c = 0.3 that is −2.45 to 2.45,
    // at y = T + k = 4.2.
    EXPECT_NEAR(top.g.at(10), -2.75 + 0.3, tol);
    EXPECT_NEAR(top.g.at(11), 2.75 - 0.3, tol);
    EXPECT_NEAR(top.g.at(20), 4.2, tol);
    EXPECT_NEAR(got[1].g.at(20), 4.2 - 0.3, tol); // left chamfer from the side
    // Exactly one of the rectangle's four sides must be the 5.5-wide bearing face at y = 1.2, so
    // the head sits on the washers, not on y = 0.
    int bearing_faces = 0;                        // the head's full width at y = 1.2
    for (std::size_t i = 3; i < 7; ++i)
        if (std::abs(got[i].g.at(20) - 1.2) < tol && std::abs(got[i].g.at(21) - 1.2) < tol &&
            std::abs(std::abs(got[i].g.at(10) - got[i].g.at(11)) - 5.5) < tol)
            ++bearing_faces;
    EXPECT_EQ(bearing_faces, 1);
    // The shank end lies at T − L = 1.2 − 20 = −18.8; the head top bounds from above.
    const Box box = extents(got);
    EXPECT_NEAR(box.y1, 4.2, tol);
    EXPECT_NEAR(box.y0, -18.8, tol);
    EXPECT_NEAR(box.x1, 3.5, tol); // the plain washer, 7 across
}

// The countersunk screw sits in its countersink; SW and W may not move it.
TEST_F(BoltTest, CountersunkScrewSitsInItsCountersink) {
    // M3 flat: K = 1.75, E = 0.25; head top at −0.25, cone bottom at −2.0, shank 8.25 long.
    for (const char* washers : {"0", "1"}) {
        SCOPED_TRACE(washers);
        const std::vector<Entity> got = entities({{"呼び", "M3"},
                                                  {"種類", "皿小ねじ"},
                                                  {"側面", "1"},
                                                  {"長さ", "10"},
                                                  {"SW", washers},
                                                  {"W", washers}});
        // The same extents with and without washers prove that the washer ticks are ignored for
        // this kind.
        const Box box = extents(got);
        EXPECT_NEAR(box.y1, -0.25, tol);
        // Bottom is −K − E − (L − K) = −2.0 − 8.25 = −10.25.
        EXPECT_NEAR(box.y0, -10.25, tol);
        EXPECT_NEAR(box.x1, 3, tol); // the head; no washer
        ASSERT_GE(got.size(), 3u);
        // Entity 2 must start at the cone bottom, −(1.75 + 0.25).
        EXPECT_NEAR(got[2].g.at(20), -2.0, tol); // the cone bottom
    }
    // The raised head's crown rises ｆ = 0.7 above the head top.
    const Box raised =
        extents(entities({{"呼び", "M3"}, {"種類", "丸皿小ねじ"}, {"側面", "1"}, {"長さ", "10"}}));
    // The crown adds 0.7 on top of the flat head's top at −0.25, giving 0.45.
    EXPECT_NEAR(raised.y1, 0.7 - 0.25, tol);
}

// Long hexagon bolts from M14 up get a longer thread than their table's b.
TEST_F(BoltTest, LongHexagonBoltsOfM14UpGetTheLongerThread) {
    // The thread limit line lies at y = −(L − b) with no washers.
    struct Row {
        std::string nominal;
        std::string length;
        double b;
    };
    const std::vector<Row> rows = {
        {"M16", "130", 44}, {"M16", "125", 38},   {"M14", "130", 40},
        {"M20", "140", 52}, {"M24", "125.5", 60}, {"M12", "130", 30}, // M12 keeps its table b
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nominal + " L" + row.length);
        const std::vector<Entity> got = entities(
            {{"呼び", row.nominal}, {"種類", "六角ボルト"}, {"側面", "1"}, {"長さ", row.length}});
        // With no washers T = 0, so the limit is simply −(L − b). For M16 at 130 with b 44 that
        // gives −86.
        const double limit = -(std::stod(row.length) - row.b);
        // Half the thread diameter d is the reach of the limit line, taken from holes_ at the
        // index page_of gives the nominal.
        const double d =
            holes_[static_cast<std::size_t>(page({{"呼び", row.nominal}}).nominal_index)].d;
        EXPECT_EQ(lines_across(got, limit, d / 2), 1) << "thread limit at " << limit;
    }
    // Other kinds keep their table's b: a socket head bolt M20 150 long has b = 52.
    const std::vector<Entity> socket = entities({{"呼び", "M20"}, {"側面", "1"}, {"長さ", "150"}});
    // Half-width 10 is M20's d/2, and −(150 − 52) = −98.
    EXPECT_EQ(lines_across(socket, -(150 - 52), 10), 1);
}

// Ticking 全ねじ moves the thread limit to the run-out.
TEST_F(BoltTest, FullThreadMovesTheThreadLimitToTheRunOut) {
    // M6 socket head, 50 long (full 30, b 24): the limit at −26, or at −R with 全ねじ.
    const double R = std::sqrt(3.0) * (6 - 5) / 2.0;
    for (const auto& [full, limit] : {std::pair{"0", -26.0}, std::pair{"1", -R}}) {
        SCOPED_TRACE(full);
        const std::vector<Entity> got =
            entities({{"呼び", "M6"}, {"側面", "1"}, {"長さ", "50"}, {"全ねじ", full}});
        // 50 exceeds the full-thread limit 30, so without 全ねじ the limit sits at −(50 − 24) = −26.
        EXPECT_EQ(lines_across(got, limit, 3), 1);
    }
}

// A turned M10 nut with a spring washer, seen from the top.
TEST_F(BoltTest, TurnedNutTopViewWithSpringWasher) {
    // M10, ３０°, SW, 実線: turned hexagon, six washer arcs, thread circles r 5 thin, 4.25 thick.
    const std::vector<Entity> got = entities({{"呼び", "M10"},
                                              {"種類", "六角ナット"},
                                              {"３０°", "1"},
                                              {"SW", "1"},
                                              {"RadioButton102", "1"},
                                              {"太線画層", "K"},
                                              {"細線画層", "N"}});
    // Six hexagon lines, one circle, six washer arcs and two thread circles, 15 in all and in that
    // order.
    ASSERT_EQ(got.size(), 6u + 1 + 6 + 2);
    // Across flats 16 puts each corner at 16/√3 ≈ 9.238. A corner at x = 0 on the y axis proves
    // the 30° turn.
    const double corner = 16 / std::sqrt(3.0);
    bool corner_on_y = false;
    for (std::size_t i = 0; i < 6; ++i)
        if (std::abs(got[i].g.at(10)) < tol && std::abs(std::abs(got[i].g.at(20)) - corner) < tol)
            corner_on_y = true;
    EXPECT_TRUE(corner_on_y) << "a turned hexagon has its corners on the y axis";
    // Group 40 is the radius. 8 is half the across-flats, so this circle touches the flats.
    EXPECT_NEAR(got[6].g.at(40), 8, tol);
    // The spring washer radius 9.2 lies between the flats at 8 and the corners at 9.238. It is
    // therefore drawn as six arcs between the corners instead of a full circle.
    for (std::size_t i = 7; i < 13; ++i) {
        EXPECT_EQ(got[i].type, "ARC");
        EXPECT_NEAR(got[i].g.at(40), 9.2, tol);
    }
    // In layer mode, the outer thread circle goes on thin layer N and the inner one on thick layer
    // K.
    EXPECT_NEAR(got[13].g.at(40), 5, tol);
    EXPECT_EQ(got[13].layer, "N");
    EXPECT_NEAR(got[14].g.at(40), 4.25, tol);
    EXPECT_EQ(got[14].layer, "K");
}

// ---------------------------------------------------------------------------------------------
// Pens

TEST_F(BoltTest, SetScrewTopViewPensPerLineStyle) {
    // Which layer each part of a set screw's top view lands on, per line style.
    struct Row {
        std::string style;
        std::string hexagon, major, minor; // layers: K thick, N thin, H hidden
    };
    const std::vector<Row> rows = {
        {"実線", "K", "K", "N"},
        {"首下破線", "K", "H", "H"}, // the top face solid, the thread circles hidden
        {"破線", "H", "H", "H"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        const std::vector<Entity> got = entities({{"呼び", "M6"},
                                                  {"種類", "止めねじ"},
                                                  {"実線／破線", row.style},
                                                  {"画層", "1"},
                                                  {"太線画層", "K"},
                                                  {"細線画層", "N"},
                                                  {"破線画層", "H"}});
        // Six hexagon lines followed by two circles.
        ASSERT_EQ(got.size(), 8u);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(got[i].layer, row.hexagon);
        // For M6, the outer circle has radius 3 (d/2) and the inner 2.5 (d1/2).
        EXPECT_NEAR(got[6].g.at(40), 3, tol);
        EXPECT_EQ(got[6].layer, row.major);
        EXPECT_NEAR(got[7].g.at(40), 2.5, tol);
        EXPECT_EQ(got[7].layer, row.minor);
    }
}

// The pens land on colours or on layers, depending on the pen mode.
TEST_F(BoltTest, PenModesPutPensOnColoursOrLayers) {
    // Side view 首下破線 of a socket head bolt: head thick, shank hidden; 実線: shank thin too.
    struct Row {
        std::string name;
        std::string style;
        bool colour_mode;
    };
    const std::vector<Row> rows = {{"colour, solid", "実線", true},
                                   {"colour, hidden neck", "首下破線", true},
                                   {"layer, solid", "実線", false},
                                   {"layer, hidden neck", "首下破線", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Entity> got =
            entities({{"呼び", "M8"},
                      {"側面", "1"},
                      {"長さ", "50"},
                      {"実線／破線", row.style},
                      {row.colour_mode ? "RadioButton101" : "RadioButton102", "1"},
                      {"太線画層", "外形"},
                      {"細線色", "3"},
                      {"細線画層", "細線"},
                      {"破線色", "2"},
                      {"破線画層", "隠れ線"}});
        // Keys combine layer, linetype and colour, so one map compares every pen in one EXPECT_EQ.
        std::map<std::string, int> pens; // what each entity says, as "layer/linetype/colour"
        for (const Entity& e : got)
            ++pens[e.layer + "/" + e.line_type + "/" + std::to_string(e.colour)];
        // Colour 256 is DXF's BYLAYER, so thick lines take the layer's colour in both modes.
        const std::string thick = "外形/CONTINUOUS/256";
        const std::string thin = row.colour_mode ? "外形/CONTINUOUS/3" : "細線/CONTINUOUS/256";
        const std::string hidden = row.colour_mode ? "外形/HIDDEN/2" : "隠れ線/HIDDEN/256";
        // M8, 50 long: the head's 7 lines; the shank's 7 thick lines (thread limit, chamfer
        // start, end face, outline, chamfer) and 4 thin ones (minor diameter, run-out).
        const bool solid = row.style == "実線";
        // With 実線 the shank's 7 thick lines join the head's 7 for 14, plus 4 thin. With 首下破線 the
        // head keeps its 7 thick, and all 11 shank lines turn hidden.
        std::map<std::string, int> want = {{thick, solid ? 14 : 7}};
        if (solid)
            want[thin] = 4;
        else
            want[hidden] = 11;
        EXPECT_EQ(pens, want);
    }
}

// ---------------------------------------------------------------------------------------------
// Angle and explode

TEST_F(BoltTest, NutInSideViewTurnsHalfATurnFurtherUnreduced) {
    // The block's insertion angle in degrees, per kind, view and direction.
    struct Row {
        std::string kind;
        bool side;
        std::string direction;
        int angle;
    };
    // Bolts read ↓ 0, → 90, ↑ 180, ← 270. A nut in side view adds 180 without wrapping, so ← gives
    // 450; a nut in top view stays at 0.
    const std::vector<Row> rows = {
        {"六角ナット", true, "↓", 180}, {"六角ナット", true, "↑", 360},
        {"六角ナット", true, "→", 270}, {"六角ナット", true, "←", 450},
        {"六角ナット", false, "↓", 0},  {"六角ボルト", true, "↓", 0},
        {"六角ボルト", true, "←", 270}, {"六角穴付ボルト", true, "→", 90},
        {"止めねじ", true, "↑", 180},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind + " " + row.direction + (row.side ? " side" : " top"));
        const BoltPage p =
            page({{"呼び", "M10"}, {"種類", row.kind}, {"側面", row.side ? "1" : "0"}});
        // Only .angle is read; the names and entities of these plans are covered elsewhere.
        EXPECT_EQ(draw_bolt(tables_, holes_, p, row.direction, bolt_page_layers(p, "0")).angle,
                  row.angle);
    }
}

// The explode flag follows 分解; the insertion point is left empty.
TEST_F(BoltTest, ExplodeFollowsTheTickOfBunkai) {
    EXPECT_TRUE(draw({{"分解", "1"}}).explode);
    EXPECT_FALSE(draw({{"分解", "0"}}).explode);
    EXPECT_FALSE(draw({}).explode) << "the palette starts with 分解 clear";
    // An empty point leaves the insertion point to the user.
    EXPECT_EQ(draw({}).point, "") << "the user places the block";
}

// ---------------------------------------------------------------------------------------------
// What never reaches the generator

TEST_F(BoltTest, RequestsThePageChecksRefuseGiveAnEmptyPlan) {
    // The page's checks would refuse these requests; if one reaches draw_bolt anyway, it yields an
    // empty plan.
    struct Row {
        std::string name;
        std::string kind;
        int index; // nominal item index
    };
    const std::vector<Row> rows = {
        {"a kind outside the ten", "六角穴ボルト", 3},
        {"an index below the list", "六角ボルト", -1},
        {"an index past the list", "六角ボルト", 14},
        {"a small screw past M8", "なべ小ねじ", 8},
        {"a hexagon bolt M2.6", "六角ボルト", 2},
        {"a nut M2.6", "六角ナット", 2},
        {"a socket head bolt M2.6", "六角穴付ボルト", 2},
        {"a set screw M14", "止めねじ", 10},
        {"a set screw M2.6", "止めねじ", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool side : {false, true}) {
            // Built by hand, not through page(), to reach states the page controls would refuse,
            // such as index −1 or 14.
            BoltPage p;
            p.kind = row.kind;
            p.nominal_index = row.index;
            p.side = side;
            p.length = "20";
            // Both views must come back with an empty name and empty entities, so no half-drawn
            // block escapes.
            const BlockPlan plan = draw_bolt(tables_, holes_, p, "↓", bolt_page_layers(p, "0"));
            EXPECT_EQ(plan.name, "");
            EXPECT_EQ(plan.entities, "");
        }
    }
    // An unknown kind gets no name at all, not an empty one.
    BoltPage unknown;
    unknown.kind = "ボルト";
    EXPECT_FALSE(bolt_block_name(tables_, unknown, bolt_page_layers(unknown, "0")).has_value());
    // A small screw M2.6 exists, with an empty size in its name.
    BoltPage pan;
    pan.kind = "なべ小ねじ";
    pan.nominal_index = 2;
    // The converse of the pan row in the refused list: index 2 refuses the hexagon kinds and set
    // screws, but a pan screw at index 2 must draw.
    EXPECT_NE(draw_bolt(tables_, holes_, pan, "↓", bolt_page_layers(pan, "0")).entities, "");
}

// A length that is no number draws the head and washers but no shank.
TEST_F(BoltTest, LengthThatIsNoNumberDrawsNoShank) {
    // The page check refuses it first; the generator still draws the head and washers only.
    BoltPage p = page({{"呼び", "M6"}, {"側面", "1"}, {"W", "1"}});
    p.length = "abc";
    const Box box =
        extents(entities_of(draw_bolt(tables_, holes_, p, "↓", bolt_page_layers(p, "0")).entities));
    // Nothing reaches below y = 0, where the washer's underside lies; a shank would extend below
    // it.
    EXPECT_NEAR(box.y0, 0, tol);
}

// ---------------------------------------------------------------------------------------------
// Controls by name or label

TEST_F(BoltTest, EveryControlIsFoundByNameAndLabel) {
    // Each entry must resolve from its own control name and from its label to the same control.
    for (const PageControlName& entry : bolt_controls) {
        SCOPED_TRACE(std::string(entry.control));
        EXPECT_EQ(bolt_control(entry.control), entry.control);
        EXPECT_EQ(bolt_control(entry.label), entry.control);
    }
    // Half-width spellings of labels such as ３０°, 実線／破線, ＳＷ and Ｗ resolve to the same controls.
    EXPECT_EQ(bolt_control("30°"), "CheckBox3");
    EXPECT_EQ(bolt_control("実線/破線"), "ComboBox9");
    EXPECT_EQ(bolt_control("ＳＷ"), "CheckBox4");
    EXPECT_EQ(bolt_control("Ｗ"), "CheckBox5");
    // A control of another page, and the empty string, give no control at all.
    EXPECT_FALSE(bolt_control("ComboBox1").has_value()) << "the screw-hole page's";
    EXPECT_FALSE(bolt_control("").has_value());
}

// set_bolt_control takes only the values each control offers.
TEST_F(BoltTest, SetBoltControlTakesWhatTheControlOffers) {
    struct Row {
        std::string name;
        std::string control;
        std::string value;
        std::string error; // a part of the error text, or "" when taken
        std::function<bool(const BoltPage&)> took;
    };
    // Errors are matched as substrings. When a value is refused, the message lists what the
    // control offers, such as the nominals or 1 to 7.
    const std::vector<Row> rows = {
        {"nominal moves the index", "呼び", "M20", "",
         [](const BoltPage& p) { return p.nominal == "M20" && p.nominal_index == 12; }},
        {"nominal not in the list", "ComboBox6", "M7", "M2, M2.5, M2.6", nullptr},
        {"kind", "種類", "丸皿小ねじ", "",
         [](const BoltPage& p) { return p.kind == "丸皿小ねじ"; }},
        {"kind not in the list", "ComboBox7", "ボルト", "止めねじ", nullptr},
        {"style", "ComboBox9", "首下無し", "",
         [](const BoltPage& p) { return p.line_style == "首下無し"; }},
        {"style not in the list", "実線／破線", "一点鎖線", "首下破線", nullptr},
        {"length typed freely", "長さ", "17.5", "",
         [](const BoltPage& p) { return p.length == "17.5"; }},
        {"length not a number is still typed", "ComboBox8", "abc", "",
         [](const BoltPage& p) { return p.length == "abc"; }},
        {"check box", "全ねじ", "1", "", [](const BoltPage& p) { return p.full_thread; }},
        {"check box takes 0 or 1", "CheckBox6", "yes", "0 or 1", nullptr},
        {"radio button 画層", "画層", "1", "", [](const BoltPage& p) { return !p.colour_mode; }},
        {"radio button cannot be cleared", "RadioButton101", "0", "takes only 1", nullptr},
        {"colour item", "細線色", "7", "", [](const BoltPage& p) { return p.thin_colour == "7"; }},
        {"colour with no item", "ComboBox110", "", "",
         [](const BoltPage& p) { return p.hidden_colour.empty(); }},
        {"colour outside 1 to 7", "細線色", "9", "1, 2, 3, 4, 5, 6, 7", nullptr},
        {"layer name", "破線画層", "隠れ線", "",
         [](const BoltPage& p) { return p.hidden_layer == "隠れ線"; }},
        {"control character", "太線画層", "a\tb", "control characters", nullptr},
        {"not CP932", "ComboBox109", "\xF0\x9F\x98\x80", "CP932", nullptr},
        {"unknown control", "ComboBox1", "M6", "not a control of the ボルト page", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoltPage p;
        const BoltPage before = p;
        const std::optional<std::string> error =
            set_bolt_control(holes_, p, row.control, row.value);
        // An empty error means the value must be taken, and took checks the field it should have
        // set.
        if (row.error.empty()) {
            EXPECT_FALSE(error.has_value()) << error.value_or("");
            EXPECT_TRUE(row.took(p));
        } else {
            // On refusal, a sample of fields must keep their defaults, so a refused value leaves
            // the page as it was.
            ASSERT_TRUE(error.has_value());
            EXPECT_NE(error->find(row.error), std::string::npos) << *error;
            EXPECT_EQ(p.nominal, before.nominal);
            EXPECT_EQ(p.kind, before.kind);
            EXPECT_EQ(p.colour_mode, before.colour_mode);
            EXPECT_EQ(p.thin_colour, before.thin_colour);
            EXPECT_EQ(p.thick_layer, before.thick_layer);
            EXPECT_EQ(p.explode, before.explode);
        }
    }
    // The radio buttons take turns.
    BoltPage p;
    ASSERT_FALSE(set_bolt_control(holes_, p, "RadioButton102", "1"));
    ASSERT_FALSE(set_bolt_control(holes_, p, "色", "1"));
    // Setting 色 after 画層 switches colour mode back on. The two radio buttons clear each other,
    // since neither accepts "0".
    EXPECT_TRUE(p.colour_mode);
}

} // namespace
} // namespace tessaly
