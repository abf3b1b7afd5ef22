// The bolt page without its window: the enabling by kind and view, the length list rebuilt and
// re-selected, the size refusals, the pen-mode radio buttons, the page checks and the layer
// record.
#include "draw/bolt_page.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Fixture shared by every page test: each test gets freshly built fastener tables and the built-in
// screw-hole table, and the helpers below only set page fields, leaving the handlers for the test
// to run.
class BoltPageTest : public ::testing::Test {
  protected:
    const FastenerTables tables = build_fastener_tables();
    // The screw-hole table fixes the order of the nominal list, so a position in it is what
    // page.nominal_index means, and the fastener rows are fetched by that same position.
    const ScrewHoleTable holes = builtin_screw_hole_table();

    // Picks a nominal in ComboBox6 as a person would: item index and text together.
    void select_nominal(BoltPage& page, const std::string& nominal) const {
        // Linear search by exact name; index and text are set together so the page never holds an
        // index that disagrees with its nominal text.
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (holes[i].name == nominal) {
                page.nominal_index = static_cast<int>(i);
                page.nominal = nominal;
                return;
            }
        }
        // An unknown name fails the test but leaves the page untouched, so later expectations run
        // against the previous nominal.
        ADD_FAILURE() << "no nominal " << nominal;
    }

    // Starts from the default page and overrides nominal, kind and view only; bolt_page_changed is
    // not run, so the enable flags and the length list keep their defaults until the test calls
    // it.
    BoltPage page_with(const std::string& nominal, const std::string& kind, bool side) const {
        BoltPage page;
        select_nominal(page, nominal);
        page.kind = kind;
        page.side = side;
        return page;
    }
};

// Splits a comma list the same way the page does, stopping at the first empty field, so expected
// lists can be written as one text.
std::vector<std::string> items_of(std::string_view lengths) {
    return length_items(lengths);
}

// The default page is M3 at index 3 with the length field disabled; its list starts with an extra
// "0" item.
TEST_F(BoltPageTest, StartsAsTheFormDefinesIt) {
    const BoltPage page;
    EXPECT_EQ(page.nominal_index, 3);
    EXPECT_EQ(page.nominal, "M3");
    EXPECT_EQ(page.kind, "六角穴付ボルト");
    EXPECT_EQ(page.length, "5");
    // Expected default list: "0" followed by every length of the hexagon socket bolt's M3 row,
    // which is row 3.
    std::vector<std::string> items = {"0"};
    for (const std::string& item : items_of(tables.hex_socket_bolt[3].lengths))
        items.push_back(item);
    EXPECT_EQ(page.length_items, items);
    EXPECT_FALSE(page.length_enabled);
    EXPECT_FALSE(page.thirty_degrees_enabled);
    EXPECT_EQ(page.line_style, "実線");
    EXPECT_TRUE(page.colour_mode);
    EXPECT_TRUE(page.colours_enabled);
    EXPECT_FALSE(page.layers_enabled);
}

// ３０° only for the hexagon bolt and nut; SW and W off for the two countersunk heads, in both
// views; a disabled box keeps its tick.
TEST_F(BoltPageTest, OptionsFollowTheKind) {
    struct Row {
        const char* kind;
        bool thirty;
        bool washers;
    };
    const Row rows[] = {
        {"六角穴付ボルト", false, true}, {"六角ボルト", true, true},
        {"六角ナット", true, true},      {"なべ小ねじ", false, true},
        {"皿小ねじ", false, false},      {"丸皿小ねじ", false, false},
        {"トラス小ねじ", false, true},   {"バインド小ねじ", false, true},
        {"丸小ねじ", false, true},       {"止めねじ", false, true},
    };
    // Every kind is tried in both views at M4, a size no kind lacks, so the handler must return no
    // message.
    for (const Row& row : rows) {
        for (const bool side : {false, true}) {
            SCOPED_TRACE(std::string(row.kind) + (side ? " side" : " top"));
            BoltPage page = page_with("M4", row.kind, side);
            // The ticks are set before the handler runs to show that disabling a box does not
            // clear it.
            page.spring_washer = true;
            page.washer = true;
            page.thirty_degrees = true;
            EXPECT_FALSE(bolt_page_changed(tables, page));
            EXPECT_EQ(page.thirty_degrees_enabled, row.thirty);
            EXPECT_EQ(page.spring_washer_enabled, row.washers);
            EXPECT_EQ(page.washer_enabled, row.washers);
            EXPECT_TRUE(page.spring_washer);
            EXPECT_TRUE(page.washer);
            EXPECT_TRUE(page.thirty_degrees);
        }
    }
}

// The length field is enabled only in side view and never for the nut, while the arrow buttons
// follow the view alone.
TEST_F(BoltPageTest, ViewChoosesLengthFieldAndButtons) {
    struct Row {
        const char* name;
        const char* kind;
        bool side;
        bool length_enabled;
        bool arrows;
    };
    const Row rows[] = {
        {"top view, bolt", "六角穴付ボルト", false, false, false},
        {"top view, nut", "六角ナット", false, false, false},
        {"top view, screw", "なべ小ねじ", false, false, false},
        {"side view, nut", "六角ナット", true, false, true},
        {"side view, bolt", "六角ボルト", true, true, true},
        {"side view, set screw", "止めねじ", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoltPage page = page_with("M3", row.kind, row.side);
        // Captured so that a disabled length field can be shown to leave the list as it was.
        const std::vector<std::string> before = page.length_items;
        EXPECT_FALSE(bolt_page_changed(tables, page));
        EXPECT_EQ(page.length_enabled, row.length_enabled);
        EXPECT_EQ(page.arrow_mode, row.arrows);
        // When the field is enabled the list is rebuilt, which the sequence test covers, so only
        // the disabled case is compared here.
        if (!row.length_enabled) {
            EXPECT_EQ(page.length_items, before);
        }
    }
}

// Each step changes one control and runs the handler, as the change events do.
struct Step {
    const char* nominal; // "" keeps it
    const char* kind;    // "" keeps it
    const char* typed;   // "" keeps the length text; otherwise typed into ComboBox8
    // The length text the handler is expected to leave selected after rebuilding the list.
    const char* expected_length;
    const char* expected_list; // the list it was rebuilt from
};

// One page runs through all the steps, so each step starts from the nominal, kind and length the
// previous one left.
struct Sequence {
    const char* name;
    std::string start_length;
    std::vector<Step> steps;
};

TEST_F(BoltPageTest, LengthListIsRebuiltAndReselected) {
    // Re-selection keeps the length if the new list has it, else takes the longest not above it,
    // else the first; for example 30 on M2, whose list ends at 20, becomes 20, and 20 then
    // survives the return to M3.
    const Sequence sequences[] = {
        {"30 to M2 keeps the longest not above, and back to M3 keeps 20",
         "30",
         {{"M3", "", "", "30", "5,6,8,10,12,16,20,25,30"},
          {"M2", "", "", "20", "3,4,5,6,8,10,12,16,20"},
          {"M3", "", "", "20", "5,6,8,10,12,16,20,25,30"}}},
        {"a typed 7 falls back to 6 for the hexagon bolt",
         "5",
         {{"", "", "7", "6", "5,6,8,10,12,16,20,25,30"},
          {"", "六角ボルト", "", "6", "6,8,10,12,16,20,25,30"}}},
        {"shorter than every length selects the first",
         "2",
         {{"M10", "", "", "16", "16,20,25,30,35,40,45,50,55,60,65,70,80,90,100"}}},
        {"a length that is no number counts as 0",
         "5",
         {{"", "", "abc", "5", "5,6,8,10,12,16,20,25,30"},
          {"", "", "", "5", "5,6,8,10,12,16,20,25,30"}}},
        {"a blank length counts as 0",
         "5",
         {{"M8", "", " ", "12", "12,16,20,25,30,35,40,45,50,55,60,65,70,80"}}},
        {"set screw lengths with a fraction",
         "2.7",
         {{"M3", "止めねじ", "", "2.5", "2,2.5,3,4,5,6,8,10,12,16"},
          {"M4", "", "", "2.5", "2.5,3,4,5,6,8,10,12,16,20"}}},
        {"countersunk screws share their list",
         "14",
         {{"M4", "皿小ねじ", "", "14", "8,10,12,14,16,20,25,30,35,40,45,50"},
          {"", "丸皿小ねじ", "", "14", "8,10,12,14,16,20,25,30,35,40,45,50"},
          {"", "トラス小ねじ", "", "14", "6,8,10,12,14,16,20,25,30,35,40,45,50"}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Side view with the socket bolt so the length field is enabled and every step rebuilds
        // the list.
        BoltPage page = page_with("M3", "六角穴付ボルト", true);
        page.length = sequence.start_length;
        for (const Step& step : sequence.steps) {
            // An empty text has '\0' as its first character, so only the fields a step fills are
            // changed.
            if (*step.nominal) select_nominal(page, step.nominal);
            if (*step.kind) page.kind = step.kind;
            if (*step.typed) page.length = step.typed;
            // Traced before the handler runs, so a failure shows the state the handler started
            // from.
            SCOPED_TRACE(page.nominal + " " + page.kind + " from " + page.length);
            // A text that is no number shows no message: the list is simply rebuilt.
            EXPECT_FALSE(bolt_page_changed(tables, page));
            EXPECT_EQ(page.length, step.expected_length);
            EXPECT_EQ(page.length_items, items_of(step.expected_list));
        }
    }
}

// The first side-view run replaces the default list, which starts with "0", by the plain M3 list,
// and "5" stays selected because that list has it.
TEST_F(BoltPageTest, FirstSideViewRunDropsTheLeadingZero) {
    BoltPage page;
    page.side = true;
    EXPECT_FALSE(bolt_page_changed(tables, page));
    EXPECT_EQ(page.length_items, items_of("5,6,8,10,12,16,20,25,30"));
    EXPECT_EQ(page.length, "5");
}

// The same refusal must come from the change handler and from the page check, in both views; a
// kind text that is not in the kind list, even one differing by a single character, is refused
// with that text in the message.
TEST_F(BoltPageTest, UnavailableSizesAreRefused) {
    struct Row {
        const char* nominal;
        const char* kind;
        const char* message; // "" when the size is drawn
    };
    const Row rows[] = {
        {"M2.6", "六角穴付ボルト", "M2.6 の 六角穴付ボルト は描けません。"},
        {"M2.6", "六角ボルト", "M2.6 の 六角ボルト は描けません。"},
        {"M2.6", "六角ナット", "M2.6 の 六角ナット は描けません。"},
        {"M2.6", "止めねじ", "M2.6 の 止めねじ は描けません。"},
        {"M14", "止めねじ", "M14 の 止めねじ は描けません。"},
        {"M14", "六角穴付ボルト", ""},
        {"M12", "止めねじ", ""},
        {"M2.6", "なべ小ねじ", ""},
        {"M2.6", "皿小ねじ", ""},
        {"M2.6", "丸小ねじ", ""},
        {"M8", "バインド小ねじ", ""},
        {"M10", "なべ小ねじ", "M10 の なべ小ねじ は描けません。"},
        {"M12", "皿小ねじ", "M12 の 皿小ねじ は描けません。"},
        {"M16", "丸皿小ねじ", "M16 の 丸皿小ねじ は描けません。"},
        {"M20", "トラス小ねじ", "M20 の トラス小ねじ は描けません。"},
        {"M24", "バインド小ねじ", "M24 の バインド小ねじ は描けません。"},
        {"M14", "丸小ねじ", "M14 の 丸小ねじ は描けません。"},
        {"M3", "六角穴付きボルト", "M3 の 六角穴付きボルト は描けません。"},
        {"M3", "小ねじ", "M3 の 小ねじ は描けません。"},
        {"M3", "", "M3 の  は描けません。"},
    };
    for (const Row& row : rows) {
        for (const bool side : {false, true}) {
            SCOPED_TRACE(std::string(row.nominal) + " " + row.kind + (side ? " side" : " top"));
            BoltPage page = page_with(row.nominal, row.kind, side);
            const std::optional<PageMessage> changed = bolt_page_changed(tables, page);
            const std::optional<PageMessage> checked = check_bolt_page(tables, page);
            // An empty expected message marks a size that is drawn, so neither call may return
            // anything.
            if (*row.message == '\0') {
                EXPECT_FALSE(changed);
                EXPECT_FALSE(checked);
                continue;
            }
            // ASSERT stops the row before a missing message would be dereferenced.
            ASSERT_TRUE(changed);
            EXPECT_EQ(changed->kind, PageMessage::Kind::information);
            EXPECT_EQ(changed->text, row.message);
            ASSERT_TRUE(checked);
            EXPECT_EQ(checked->kind, PageMessage::Kind::information);
            EXPECT_EQ(checked->text, row.message);
        }
    }
}

TEST_F(BoltPageTest, EachCheckSearchesItsOwnTable) {
    // Called directly, the bolt check does not know the small-screw sizes' limit and the
    // small-screw check does not know the bolt's missing M2.6.
    BoltPage page = page_with("M10", "なべ小ねじ", false);
    // The bolt check finds M10 in the bolt table and returns nothing, while the small-screw check
    // refuses it.
    EXPECT_FALSE(check_bolt_size_available(tables, page));
    EXPECT_TRUE(check_small_screw_size_available(tables, page));
    page = page_with("M2.6", "六角ボルト", false);
    // The reverse case: M2.6 is missing from the bolt table but present in the small-screw table.
    EXPECT_TRUE(check_bolt_size_available(tables, page));
    EXPECT_FALSE(check_small_screw_size_available(tables, page));
    page = page_with("M14", "止めねじ", false);
    // The bolt check also covers the set screw's own missing M14, while the nut at M14 passes.
    EXPECT_TRUE(check_bolt_size_available(tables, page));
    page.kind = "六角ナット";
    EXPECT_FALSE(check_bolt_size_available(tables, page));
}

// In side view a refused size still enables the length field and the arrows, but the list
// keeps its items and its text.
TEST_F(BoltPageTest, RefusedSizeKeepsTheOldList) {
    // The handler first runs normally at M3 to build the list that the refused size must then
    // leave alone.
    BoltPage page = page_with("M3", "六角穴付ボルト", true);
    page.length = "25";
    ASSERT_FALSE(bolt_page_changed(tables, page));
    const std::vector<std::string> items = page.length_items;
    select_nominal(page, "M2.6");
    // Moving to M2.6 returns a message; the enable flags still follow the side view, but the
    // length items and the text "25" are not touched.
    EXPECT_TRUE(bolt_page_changed(tables, page));
    EXPECT_EQ(page.length_items, items);
    EXPECT_EQ(page.length, "25");
    EXPECT_TRUE(page.length_enabled);
    EXPECT_TRUE(page.arrow_mode);

    // The same holds for the set screw's missing M14, starting from its own M3 list.
    page = page_with("M3", "止めねじ", true);
    page.length = "8";
    ASSERT_FALSE(bolt_page_changed(tables, page));
    const std::vector<std::string> set_items = page.length_items;
    select_nominal(page, "M14");
    EXPECT_TRUE(bolt_page_changed(tables, page));
    EXPECT_EQ(page.length_items, set_items);
    EXPECT_EQ(page.length, "8");
}

// The two enables are exclusive: colour mode enables the colour boxes, layer mode the layer boxes.
TEST_F(BoltPageTest, PenModeEnablesColoursOrLayers) {
    BoltPage page;
    page.colour_mode = false;
    bolt_pen_mode_changed(page);
    EXPECT_FALSE(page.colours_enabled);
    EXPECT_TRUE(page.layers_enabled);
    page.colour_mode = true;
    bolt_pen_mode_changed(page);
    EXPECT_TRUE(page.colours_enabled);
    EXPECT_FALSE(page.layers_enabled);
}

// The checks run length first, only where the field is enabled, then size, then the line style for
// countersunk heads in side view and set screws in either view; the first failure is the only
// message returned.
TEST_F(BoltPageTest, PageChecksRunInOrder) {
    struct Row {
        const char* name;
        const char* nominal;
        const char* kind;
        bool side;
        const char* length;
        const char* line_style;
        std::optional<PageMessage::Kind> kind_of_message;
        const char* message;
    };
    using K = PageMessage::Kind;
    // "1O" ends in a letter, not a digit, so it is no number; "length before size" shows a bad
    // length on M2.6 reported ahead of the missing size.
    const Row rows[] = {
        {"passes", "M3", "六角穴付ボルト", true, "10", "実線", std::nullopt, ""},
        {"length no number", "M3", "六角穴付ボルト", true, "1O", "実線", K::confirmation,
         "長さを入力して下さい。"},
        {"length empty", "M3", "六角ボルト", true, "", "実線", K::confirmation,
         "長さを入力して下さい。"},
        {"length disabled in top view", "M3", "六角穴付ボルト", false, "x", "実線", std::nullopt,
         ""},
        {"length disabled for the nut", "M3", "六角ナット", true, "x", "実線", std::nullopt, ""},
        {"length before size", "M2.6", "六角ボルト", true, "x", "実線", K::confirmation,
         "長さを入力して下さい。"},
        {"size", "M2.6", "六角ボルト", true, "10", "実線", K::information,
         "M2.6 の 六角ボルト は描けません。"},
        {"countersunk side without shank", "M4", "皿小ねじ", true, "10", "首下無し", K::information,
         "皿小ねじ の 首下無し は描けません。"},
        {"raised countersunk side without shank", "M4", "丸皿小ねじ", true, "10", "首下無し",
         K::information, "丸皿小ねじ の 首下無し は描けません。"},
        {"countersunk top without shank", "M4", "皿小ねじ", false, "10", "首下無し", std::nullopt,
         ""},
        {"countersunk side hidden shank", "M4", "皿小ねじ", true, "10", "首下破線", std::nullopt,
         ""},
        {"size before line style", "M10", "丸皿小ねじ", true, "10", "首下無し", K::information,
         "M10 の 丸皿小ねじ は描けません。"},
        {"set screw without shank, top", "M4", "止めねじ", false, "10", "首下無し", K::information,
         "止めねじ の 首下無し は描けません。"},
        {"set screw without shank, side", "M4", "止めねじ", true, "10", "首下無し", K::information,
         "止めねじ の 首下無し は描けません。"},
        {"set screw dashed", "M4", "止めねじ", true, "10", "破線", std::nullopt, ""},
        {"bolt without shank", "M4", "六角穴付ボルト", true, "10", "首下無し", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoltPage page = page_with(row.nominal, row.kind, row.side);
        // Run only to set the enable flags; its message, such as the refusal for M2.6, is ignored
        // here.
        bolt_page_changed(tables, page);
        page.length = row.length; // typed after the page logic ran
        page.line_style = row.line_style;
        const std::optional<PageMessage> message = check_bolt_page(tables, page);
        if (!row.kind_of_message) {
            // The text is streamed only when the expectation fails, that is when a message exists.
            EXPECT_FALSE(message) << message->text;
            continue;
        }
        ASSERT_TRUE(message);
        EXPECT_EQ(message->kind, *row.kind_of_message);
        EXPECT_EQ(message->text, row.message);
    }
}

// The page passes in the name of the layer to use where a layer stands for the current one.
TEST_F(BoltPageTest, LayerRecordFollowsThePenMode) {
    BoltPage page;
    page.thick_layer = "外形";
    page.thin_colour = "3";
    page.thin_layer = "現在層";
    page.hidden_colour = "2";
    page.hidden_layer = "";

    // In colour mode the thin and hidden layers come out as the passed name, here from 現在層 and
    // from an empty text, while the thick layer keeps its own name and the centre fields stay
    // empty.
    struct_dxf_layer colour = bolt_page_layers(page, "0");
    EXPECT_EQ(colour.thick_layer, "外形");
    EXPECT_EQ(colour.mode, "色");
    EXPECT_EQ(colour.thin_colour, "3");
    EXPECT_EQ(colour.thin_layer, "0");
    EXPECT_EQ(colour.hidden_colour, "2");
    EXPECT_EQ(colour.hidden_layer, "0");
    EXPECT_EQ(colour.centre_colour, "");
    EXPECT_EQ(colour.centre_layer, "");

    page.colour_mode = false;
    page.thick_layer = "現在層";
    page.thin_layer = "細線";
    page.hidden_layer = "かくれ線";
    // In layer mode a thick layer of 現在層 becomes the passed name and named layers are kept as they
    // are.
    const struct_dxf_layer layers = bolt_page_layers(page, "作業");
    EXPECT_EQ(layers.thick_layer, "作業");
    EXPECT_EQ(layers.mode, "層");
    EXPECT_EQ(layers.thin_layer, "細線");
    EXPECT_EQ(layers.hidden_layer, "かくれ線");
}

} // namespace
} // namespace tessaly
