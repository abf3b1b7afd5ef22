// The screw-hole page: table and availability, page state, controls set by name, checks,
// layer record, block name, centre lines, the geometry of every kind and view, golden files.
#include "draw/screw_hole.h"
#include "dxf/dxf_writer.h"
#include "screw_hole_cases.h"
#include "tables/screw_hole_table.h"
#include "test_bytes.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

using screw_hole_cases::page_of;
using screw_hole_cases::Values;

// √3 appears in the side-view depths of the thread run-out and of the drill point.
const double sqrt3 = std::sqrt(3.0);

// ---------------------------------------------------------------------------------------------
// Reading entities back from the fragments.

// A layer record whose layer names tell the pens apart.
struct_dxf_layer test_layers() {
    // Each pen gets its own one-letter layer, which entities_of maps back to 太, 細, 破 and 中; the
    // colour fields stay at their defaults.
    struct_dxf_layer layers;
    layers.thick_layer = "K";
    layers.mode = "層";
    layers.thin_layer = "N";
    layers.hidden_layer = "H";
    layers.centre_layer = "C";
    return layers;
}

// One entity as the file holds it; `pen` is recovered from the test record's layer names.
struct Entity {
    // The group 0 value, such as LINE or CIRCLE.
    std::string type;
    // 太, 細, 破 or 中 for the test layers, otherwise the raw layer name.
    std::string pen;
    // The group 6 value; empty when the entity names no line type.
    std::string line_type;
    std::vector<double> values; // LINE: x1 y1 x2 y2; CIRCLE: cx cy r
};

// Walks the text as group-code and value line pairs. Group 0 closes the previous entity and opens
// a new one, 8 sets its pen from the layer, 6 its line type, and any other code is kept as a
// number until finish copies the coordinates in a fixed order: 10 20 40 for a circle, 10 20 11 21
// otherwise. A repeated code keeps its last value.
std::vector<Entity> entities_of(std::string_view text) {
    const std::vector<std::string> lines = test_bytes::crlf_lines(text);
    const std::map<std::string, std::string> pens = {
        {"K", "太"}, {"N", "細"}, {"H", "破"}, {"C", "中"}};
    std::vector<Entity> entities;
    std::map<int, double> numbers;
    // finish reads only the codes its entity type needs and then empties the number map, so codes
    // from one entity never carry into the next.
    const auto finish = [&] {
        if (entities.empty()) return;
        Entity& entity = entities.back();
        const std::vector<int> codes = entity.type == "CIRCLE" ? std::vector<int>{10, 20, 40}
                                                               : std::vector<int>{10, 20, 11, 21};
        for (const int code : codes) {
            EXPECT_TRUE(numbers.count(code)) << entity.type << " lacks group " << code;
            // A missing code is reported and then read as 0 through operator[], so the count of
            // values still matches and later entities keep their alignment.
            entity.values.push_back(numbers[code]);
        }
        numbers.clear();
    };
    // An odd line count means a group code without its value.
    EXPECT_EQ(lines.size() % 2, 0u);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::stoi(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == 0) {
            finish();
            entities.push_back({value, "", "", {}});
        } else if (code == 8) {
            EXPECT_TRUE(pens.count(value)) << "layer " << value;
            entities.back().pen = pens.count(value) ? pens.at(value) : value;
        } else if (code == 6) {
            entities.back().line_type = value;
        } else {
            numbers[code] = std::stod(value);
        }
    }
    finish();
    return entities;
}

// Expected entities carry an empty line type; expect_entities derives the wanted one from the pen.
Entity line(std::string_view pen, double x1, double y1, double x2, double y2) {
    return {"LINE", std::string(pen), "", {x1, y1, x2, y2}};
}
// Every circle these drawings make is centred on the origin, so only the radius varies.
Entity circle(std::string_view pen, double r) {
    return {"CIRCLE", std::string(pen), "", {0, 0, r}};
}

// Hidden and centre pens must name their line types; every other pen must name CONTINUOUS
// explicitly, since an absent group 6 leaves an empty string that fails the comparison.
std::string line_type_of(std::string_view pen) {
    if (pen == pen_hidden) return "HIDDEN";
    if (pen == pen_centre) return "CENTER";
    return "CONTINUOUS";
}

// Compares in order: entity count first, then per entity type, pen, line type and each coordinate
// within 1e-9, so the same entities written in another order fail.
void expect_entities(std::string_view fragments, const std::vector<Entity>& want) {
    const std::vector<Entity> got = entities_of(fragments);
    ASSERT_EQ(got.size(), want.size()) << fragments;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i + 1));
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].pen, want[i].pen);
        EXPECT_EQ(got[i].line_type, line_type_of(want[i].pen));
        ASSERT_EQ(got[i].values.size(), want[i].values.size());
        for (std::size_t k = 0; k < want[i].values.size(); ++k)
            EXPECT_NEAR(got[i].values[k], want[i].values[k], 1e-9) << "value " << k;
    }
}

// ---------------------------------------------------------------------------------------------
// The table.

TEST(ScrewHoleTable, BuiltInRowsAscendAndHoldTheM6Sizes) {
    // Rows must ascend by thread diameter d in the listed nominal order, with d0 below d, d1 above
    // d, and D above d1 wherever a counterbore exists. The M6 row at index 6 is then checked value
    // by value.
    const ScrewHoleTable table = builtin_screw_hole_table();
    const std::vector<std::string> names = {"M2", "M2.5", "M2.6", "M3",  "M4",  "M5",  "M6",
                                            "M8", "M10",  "M12",  "M14", "M16", "M20", "M24"};
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(table[i].name, names[i]);
        if (i > 0) {
            EXPECT_GT(table[i].d, table[i - 1].d);
        }
        // A tap drill is narrower than the thread, a clearance hole wider.
        EXPECT_LT(table[i].d0, table[i].d);
        EXPECT_GT(table[i].d1, table[i].d);
        if (table[i].D > 0) {
            EXPECT_GT(table[i].D, table[i].d1);
        }
    }
    const ScrewHoleRow& m6 = table[6];
    EXPECT_EQ(m6.d, 6);
    EXPECT_EQ(m6.d0, 5);
    EXPECT_EQ(m6.d1, 6.6);
    EXPECT_EQ(m6.D, 11);
    EXPECT_EQ(m6.H2, 6.5);
    EXPECT_EQ(m6.e, 3.3);
}

// The built-in table has a counterbore for every size but M2.6 and a countersink only for M2
// through M8.
TEST(ScrewHoleTable, CounterboreLacksOnlyM26AndCountersinkM10Up) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    for (const ScrewHoleRow& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(counterbore_available(table, row.name), row.name != "M2.6");
        const bool small = row.name == "M2" || row.name == "M2.5" || row.name == "M2.6" ||
                           row.name == "M3" || row.name == "M4" || row.name == "M5" ||
                           row.name == "M6" || row.name == "M8";
        EXPECT_EQ(countersink_available(table, row.name), small);
    }
}

// Availability reads the table passed in: a positive D added to M2.6 makes a counterbore
// available, e = 0 on M6 removes the countersink, and a negative D on M8 counts as none. Names
// must match exactly, so empty, lower case, a trailing space and an absent size are all
// unavailable.
TEST(ScrewHoleTable, AvailabilityFollowsOverriddenValuesAndExactNames) {
    ScrewHoleTable table = builtin_screw_hole_table();
    table[2].D = 5;  // "D" in section M2.6
    table[6].e = 0;  // "e" in section M6
    table[7].D = -1; // only a positive diameter counts
    EXPECT_TRUE(counterbore_available(table, "M2.6"));
    EXPECT_FALSE(countersink_available(table, "M6"));
    EXPECT_FALSE(counterbore_available(table, "M8"));
    for (const std::string_view name : {"", "m6", "M6 ", "M7"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(counterbore_available(table, name));
        EXPECT_FALSE(countersink_available(table, name));
    }
}

TEST(ScrewHoleTable, RefusalJoinsNominalAndKind) {
    // The nominal and kind are joined by の and は描けません。 with single spaces and no newline; the CLI
    // adds the newline.
    EXPECT_EQ(cannot_draw_message("M2.6", "座ぐり"), "M2.6 の 座ぐり は描けません。");
    EXPECT_EQ(cannot_draw_message("M10", "皿座ぐり"), "M10 の 皿座ぐり は描けません。");
}

// ---------------------------------------------------------------------------------------------
// Page logic.

TEST(ScrewHolePageLogic, KindAndViewSetFieldsAndButtons) {
    // Each row gives the kind, the view and the three flags screw_hole_kind_changed should leave:
    // depth field, extra field and arrow buttons.
    struct Row {
        std::string name;
        std::string kind;
        bool side;
        bool depth, extra, arrows;
    };
    // In plan view all three are off for every kind; in side view depth and arrows are on, and
    // extra only for the tapped blind hole.
    const std::vector<Row> rows = {
        {"plan tapped blind", "タップ（止）", false, false, false, false},
        {"plan tapped through", "タップ（貫）", false, false, false, false},
        {"plan clearance", "ボルト穴", false, false, false, false},
        {"plan counterbore", "座ぐり", false, false, false, false},
        {"plan countersink", "皿座ぐり", false, false, false, false},
        {"side tapped blind: depth and extra", "タップ（止）", true, true, true, true},
        {"side tapped through: depth only", "タップ（貫）", true, true, false, true},
        {"side clearance: depth only", "ボルト穴", true, true, false, true},
        {"side counterbore: depth only", "座ぐり", true, true, false, true},
        {"side countersink: depth only", "皿座ぐり", true, true, false, true},
    };
    const ScrewHoleTable table = builtin_screw_hole_table();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrewHolePage page;
        // Index and name are set together, as set_screw_hole_control does for 呼び; M6 has both a
        // counterbore and a countersink, so no row is refused.
        page.nominal_index = 6;
        page.nominal = "M6";
        page.kind = row.kind;
        page.side = row.side;
        // Start from the opposite state so every flag must be set, not left.
        page.depth_enabled = !row.depth;
        page.extra_enabled = !row.extra;
        page.arrow_mode = !row.arrows;
        // No message is expected for M6 in any kind or view.
        EXPECT_FALSE(screw_hole_kind_changed(table, page));
        EXPECT_EQ(page.depth_enabled, row.depth);
        EXPECT_EQ(page.extra_enabled, row.extra);
        EXPECT_EQ(page.arrow_mode, row.arrows);
    }
}

// Unticking side must clear depth and arrows again, so the flags follow the page each time the
// logic runs rather than only being turned on.
TEST(ScrewHolePageLogic, TickingAndUntickingSideOnAClearanceHole) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    ScrewHolePage page;
    page.kind = "ボルト穴";
    screw_hole_kind_changed(table, page);
    page.side = true;
    screw_hole_kind_changed(table, page);
    EXPECT_TRUE(page.depth_enabled);
    EXPECT_FALSE(page.extra_enabled);
    EXPECT_TRUE(page.arrow_mode);
    page.side = false;
    screw_hole_kind_changed(table, page);
    EXPECT_FALSE(page.depth_enabled);
    EXPECT_FALSE(page.arrow_mode);
}

// For every row, kind and view, both the kind and the nominal handlers must refuse exactly 座ぐり on
// M2.6 and 皿座ぐり at d 10 or more, each with the same information message.
TEST(ScrewHolePageLogic, KindOrNominalChangeRefusesAMissingCounterboreOrCountersink) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (const std::string_view kind : screw_hole_kinds) {
            for (const bool side : {false, true}) {
                const std::string name = table[i].name;
                SCOPED_TRACE(name + " " + std::string(kind) + (side ? " side" : " plan"));
                ScrewHolePage page;
                page.nominal_index = static_cast<int>(i);
                page.nominal = name;
                page.kind = kind;
                page.side = side;
                // d >= 10 picks the sizes that CounterboreLacksOnlyM26AndCountersinkM10Up marks as
                // having no countersink.
                const bool refused = (kind == "座ぐり" && name == "M2.6") ||
                                     (kind == "皿座ぐり" && table[i].d >= 10);
                const auto by_kind = screw_hole_kind_changed(table, page);
                const auto by_nominal = screw_hole_nominal_changed(table, page);
                ASSERT_EQ(by_kind.has_value(), refused);
                ASSERT_EQ(by_nominal.has_value(), refused);
                if (!refused) continue;
                EXPECT_EQ(by_kind->kind, PageMessage::Kind::information);
                EXPECT_EQ(by_kind->text, name + " の " + std::string(kind) + " は描けません。");
                EXPECT_EQ(by_nominal->kind, PageMessage::Kind::information);
                EXPECT_EQ(by_nominal->text, by_kind->text);
                // The refusal does not keep the page from settling its fields.
                EXPECT_EQ(page.depth_enabled, side);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Controls by name or label.

TEST(ScrewHoleControls, NamesAndLabelsReachTheSameField) {
    // Each row names a control by its control name or its label; text points at the string field
    // it should set, or flag at the bool it should set true, and exactly one of them is non-null.
    struct Row {
        std::string name;
        std::string value;
        std::string ScrewHolePage::*text; // the text field it sets, or null for a flag
        bool ScrewHolePage::*flag;
    };
    // Half-width and full-width forms of + and of the slash reach the same field, and these rows
    // expect edit fields to accept any text, even abc, empty or -10, without error.
    const std::vector<Row> rows = {
        {"ComboBox1", "M6", &ScrewHolePage::nominal, nullptr},
        {"呼び", "M24", &ScrewHolePage::nominal, nullptr},
        {"ComboBox2", "皿座ぐり", &ScrewHolePage::kind, nullptr},
        {"種類", "ボルト穴", &ScrewHolePage::kind, nullptr},
        {"CheckBox2", "1", nullptr, &ScrewHolePage::side},
        {"側面", "1", nullptr, &ScrewHolePage::side},
        {"Edit1", "12.5", &ScrewHolePage::depth, nullptr},
        {"深さ", "abc", &ScrewHolePage::depth, nullptr},
        {"Edit2", "", &ScrewHolePage::extra, nullptr},
        {"+下穴", "4", &ScrewHolePage::extra, nullptr},
        {"＋下穴", "5", &ScrewHolePage::extra, nullptr},
        {"ComboBox3", "破線", &ScrewHolePage::line_style, nullptr},
        {"実線／破線", "破線", &ScrewHolePage::line_style, nullptr},
        {"実線/破線", "破線", &ScrewHolePage::line_style, nullptr},
        {"CheckBox1", "1", nullptr, &ScrewHolePage::centre},
        {"中心線", "1", nullptr, &ScrewHolePage::centre},
        {"Edit101", "-10", &ScrewHolePage::overhang, nullptr},
        {"＋α", "3", &ScrewHolePage::overhang, nullptr},
        {"+α", "4", &ScrewHolePage::overhang, nullptr},
        {"ComboBox101", "外形線", &ScrewHolePage::thick_layer, nullptr},
        {"太線画層", "", &ScrewHolePage::thick_layer, nullptr},
        {"ComboBox102", "B", &ScrewHolePage::thin_layer, nullptr},
        {"細線画層", "B", &ScrewHolePage::thin_layer, nullptr},
        {"ComboBox103", "C", &ScrewHolePage::hidden_layer, nullptr},
        {"破線画層", "C", &ScrewHolePage::hidden_layer, nullptr},
        {"ComboBox104", "D", &ScrewHolePage::centre_layer, nullptr},
        {"中心線画層", "D", &ScrewHolePage::centre_layer, nullptr},
    };
    const ScrewHoleTable table = builtin_screw_hole_table();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + "=" + row.value);
        ScrewHolePage page;
        ASSERT_FALSE(set_screw_hole_control(table, page, row.name, row.value));
        if (row.text) {
            EXPECT_EQ(page.*row.text, row.value);
        }
        if (row.flag) {
            EXPECT_TRUE(page.*row.flag);
        }
    }
    // 呼び=M24 also moves nominal_index to 13, M24's place in the table; a later 0 on a check box
    // clears the flag it set.
    ScrewHolePage page;
    ASSERT_FALSE(set_screw_hole_control(table, page, "呼び", "M24"));
    EXPECT_EQ(page.nominal_index, 13);
    ASSERT_FALSE(set_screw_hole_control(table, page, "CheckBox2", "1"));
    ASSERT_FALSE(set_screw_hole_control(table, page, "CheckBox2", "0"));
    EXPECT_FALSE(page.side);
}

// Every refused value returns an error containing the row's phrase, and the page must equal a
// default-constructed one field by field, so a refusal leaves the page unchanged.
TEST(ScrewHoleControls, RefusesWhatThePageCannotShowAndKeepsThePage) {
    struct Row {
        std::string name;
        std::string control;
        std::string value;
        std::string says; // a part of the error text
    };
    // The unknown-control error lists controls with their labels and a list error names the
    // allowed items; control characters, characters outside CP932 and bytes that are not UTF-8 are
    // refused too.
    const std::vector<Row> rows = {
        {"unknown control", "ComboBox5", "1", "ComboBox101 太線画層"},
        {"unknown label", "長さ", "1", "not a control"},
        {"nominal outside the list", "ComboBox1", "M7", "M2, M2.5, M2.6, M3"},
        {"nominal in lower case", "呼び", "m6", "M24"},
        {"kind outside the list", "ComboBox2", "止め穴",
         "タップ（止）, タップ（貫）, ボルト穴, 座ぐり, 皿座ぐり"},
        {"line style outside the list", "実線／破線", "点線", "実線, 破線"},
        {"check box takes 0 or 1", "CheckBox1", "2", "0 or 1"},
        {"check box empty", "側面", "", "0 or 1"},
        {"line end in an edit", "Edit1", "6\r\n", "control characters"},
        {"tab in a layer", "ComboBox101", "A\tB", "control characters"},
        {"not CP932", "ComboBox102", "\xF0\x9F\x98\x80", "CP932"},
        {"not UTF-8", "Edit101", "\xFF", "CP932"},
    };
    const ScrewHoleTable table = builtin_screw_hole_table();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScrewHolePage page;
        const auto error = set_screw_hole_control(table, page, row.control, row.value);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(row.says), std::string::npos) << *error;
        const ScrewHolePage fresh;
        EXPECT_EQ(page.nominal, fresh.nominal);
        EXPECT_EQ(page.nominal_index, fresh.nominal_index);
        EXPECT_EQ(page.kind, fresh.kind);
        EXPECT_EQ(page.depth, fresh.depth);
        EXPECT_EQ(page.overhang, fresh.overhang);
        EXPECT_EQ(page.thick_layer, fresh.thick_layer);
        EXPECT_EQ(page.thin_layer, fresh.thin_layer);
        EXPECT_EQ(page.centre, fresh.centre);
    }
}

// ---------------------------------------------------------------------------------------------
// Checks.

TEST(ScrewHoleChecks, NumbersOfEnabledFieldsFirstThenAvailability) {
    // The exact text of the number check, the same whichever field fails.
    const std::string numbers = "深さ or ＋下穴 or ＋αを入力して下さい。";
    struct Row {
        std::string name;
        Values values;
        std::optional<PageMessage::Kind> kind; // nothing: the checks pass
        std::string text;
    };
    // Only fields the view enables are read: a plan-view depth of abc, a clearance hole's extra
    // and an overhang without centre lines all pass. Number failures are confirmations and come
    // before availability, whose refusal is information.
    const std::vector<Row> rows = {
        {"defaults pass", {}, {}, ""},
        {"disabled depth is not read", {{"Edit1", "abc"}, {"Edit2", ""}}, {}, ""},
        {"side depth not a number",
         {{"側面", "1"}, {"深さ", "abc"}},
         PageMessage::Kind::confirmation,
         numbers},
        {"side depth empty",
         {{"側面", "1"}, {"深さ", ""}},
         PageMessage::Kind::confirmation,
         numbers},
        {"side tapped blind extra empty",
         {{"側面", "1"}, {"+下穴", ""}},
         PageMessage::Kind::confirmation,
         numbers},
        {"side clearance extra disabled",
         {{"側面", "1"}, {"種類", "ボルト穴"}, {"+下穴", "x"}},
         {},
         ""},
        {"centre with overhang not a number",
         {{"中心線", "1"}, {"＋α", "x"}},
         PageMessage::Kind::confirmation,
         numbers},
        {"no centre, overhang unread", {{"＋α", "x"}}, {}, ""},
        {"negative and spaced numbers pass",
         {{"側面", "1"}, {"深さ", " 6 "}, {"+下穴", "-1"}, {"中心線", "1"}, {"＋α", "-10"}},
         {},
         ""},
        {"counterbore M2.6",
         {{"呼び", "M2.6"}, {"種類", "座ぐり"}},
         PageMessage::Kind::information,
         "M2.6 の 座ぐり は描けません。"},
        {"numbers before availability",
         {{"呼び", "M2.6"}, {"種類", "座ぐり"}, {"側面", "1"}, {"深さ", ""}},
         PageMessage::Kind::confirmation,
         numbers},
        {"countersink M10",
         {{"呼び", "M10"}, {"種類", "皿座ぐり"}, {"側面", "1"}},
         PageMessage::Kind::information,
         "M10 の 皿座ぐり は描けません。"},
        {"countersink M8", {{"呼び", "M8"}, {"種類", "皿座ぐり"}}, {}, ""},
        {"counterbore M24", {{"呼び", "M24"}, {"種類", "座ぐり"}}, {}, ""},
    };
    const ScrewHoleTable table = builtin_screw_hole_table();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // page_of runs the page logic first, so the enabled flags the checks rely on are already
        // set.
        const auto message = check_screw_hole_page(table, page_of(row.values));
        ASSERT_EQ(message.has_value(), row.kind.has_value())
            << (message ? message->text : std::string("passed"));
        if (!message) continue;
        EXPECT_EQ(message->kind, *row.kind);
        EXPECT_EQ(message->text, row.text);
    }
}

// ---------------------------------------------------------------------------------------------
// Layer record and block name.

TEST(ScrewHoleLayers, CurrentLayerStandsForItsNameAndForAnEmptyChoice) {
    // Both the word 現在層 and an empty choice become the current layer 作業, other names stand as
    // given, and the mode is 層 with no colours; a default page puts every pen on the current layer
    // "0".
    const ScrewHolePage page = page_of({{"ComboBox101", "外形"},
                                        {"ComboBox102", "現在層"},
                                        {"ComboBox103", ""},
                                        {"ComboBox104", "CENTRE"}});
    const struct_dxf_layer layers = screw_hole_layers(page, "作業");
    EXPECT_EQ(layers.thick_layer, "外形");
    EXPECT_EQ(layers.mode, "層");
    EXPECT_EQ(layers.thin_layer, "作業");
    EXPECT_EQ(layers.hidden_layer, "作業");
    EXPECT_EQ(layers.centre_layer, "CENTRE");
    EXPECT_EQ(layers.thin_colour, "");
    EXPECT_EQ(layers.hidden_colour, "");
    EXPECT_EQ(layers.centre_colour, "");
    const struct_dxf_layer defaults = screw_hole_layers(ScrewHolePage{}, "0");
    EXPECT_EQ(defaults.thick_layer, "0");
    EXPECT_EQ(defaults.centre_layer, "0");
}

// The name joins fields with _: nominal, kind with 側面 appended in side view, depth and extra when
// enabled, line style, 中心線, the three pen layers, then the centre layer and overhang only when
// centre lines are ticked.
TEST(ScrewHoleBlockName, JoinsTheEnabledFieldsAsTyped) {
    struct Row {
        std::string name;
        Values values;
        std::string block;
    };
    // with appends these four layer choices to a row's values.
    const Values abcd = {
        {"ComboBox101", "A"}, {"ComboBox102", "B"}, {"ComboBox103", "C"}, {"ComboBox104", "D"}};
    const auto with = [&](Values values) {
        values.insert(values.end(), abcd.begin(), abcd.end());
        return values;
    };
    // Worked: M6, side and centre lines with default depth 6, extra 3 and overhang 2 give the
    // documented name; texts stay as typed, so 6.0 and a leading space survive, and default layers
    // print as the word 現在層.
    const std::vector<Row> rows = {
        {"the documented example", with({{"呼び", "M6"}, {"側面", "1"}, {"中心線", "1"}}),
         "M6_タップ（止）側面_6_3_実線_中心線_A_B_C_D_2"},
        {"defaults", {}, "M3_タップ（止）_実線_現在層_現在層_現在層"},
        {"plan view leaves depth and extra out", with({{"深さ", "99"}, {"+下穴", "77"}}),
         "M3_タップ（止）_実線_A_B_C"},
        {"side clearance has depth only",
         with({{"種類", "ボルト穴"}, {"側面", "1"}, {"深さ", "10"}}),
         "M3_ボルト穴側面_10_実線_A_B_C"},
        {"texts as typed", with({{"側面", "1"}, {"深さ", "6.0"}, {"+下穴", " 3"}}),
         "M3_タップ（止）側面_6.0_ 3_実線_A_B_C"},
        {"hidden lines with centre",
         with({{"実線／破線", "破線"}, {"中心線", "1"}, {"＋α", "-10"}}),
         "M3_タップ（止）_破線_中心線_A_B_C_D_-10"},
        {"no centre: no centre layer, no overhang", with({{"＋α", "5"}}),
         "M3_タップ（止）_実線_A_B_C"},
        {"empty layer choices stay empty",
         {{"ComboBox101", ""}, {"ComboBox102", ""}, {"ComboBox103", ""}},
         "M3_タップ（止）_実線___"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(screw_hole_block_name(page_of(row.values)), row.block);
    }
}

// ---------------------------------------------------------------------------------------------
// Centre lines.

TEST(ScrewHoleCentreLines, PlanCrossOverhangsTheRadius) {
    // Radius 3 with the default overhang 2 gives half-lengths of 5; overhang 0 gives 3, the bare
    // radius.
    const struct_dxf_layer layers = test_layers();
    expect_entities(plan_centre_cross(page_of({{"中心線", "1"}}), 3, layers),
                    {line("中", -5, 0, 5, 0), line("中", 0, -5, 0, 5)});
    expect_entities(plan_centre_cross(page_of({{"中心線", "1"}, {"＋α", "0"}}), 3, layers),
                    {line("中", -3, 0, 3, 0), line("中", 0, -3, 0, 3)});
    struct Row {
        std::string name;
        Values values;
        double radius;
    };
    // No cross when unticked, when radius plus overhang is zero or less (3 − 10 and 3 − 3), or
    // when the overhang is not a number.
    const std::vector<Row> none = {
        {"not ticked", {{"＋α", "2"}}, 3},
        {"R + a below 0", {{"中心線", "1"}, {"＋α", "-10"}}, 3},
        {"R + a exactly 0", {{"中心線", "1"}, {"＋α", "-3"}}, 3},
        {"overhang not a number", {{"中心線", "1"}, {"＋α", "x"}}, 3},
    };
    for (const Row& row : none) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(plan_centre_cross(page_of(row.values), row.radius, layers), "");
    }
}

// The segment is extended past each end by the overhang along its own axis. Worked: 0,0 to 0,−6
// with −10 moves the start to y −10 and the end to y 4, so the line comes out reversed. Oblique
// and zero-length segments give nothing.
TEST(ScrewHoleCentreLines, SideLineLengthensAnAxisParallelSegment) {
    struct Row {
        std::string name;
        std::string overhang;
        double x1, y1, x2, y2;
        std::vector<Entity> want;
    };
    const std::vector<Row> rows = {
        {"downward", "2", 0, 0, 0, -9, {line("中", 0, 2, 0, -11)}},
        {"upward", "2", 1, -9, 1, 0, {line("中", 1, -11, 1, 2)}},
        {"rightward", "2", -3, 4, 3, 4, {line("中", -5, 4, 5, 4)}},
        {"leftward", "2", 3, 4, -3, 4, {line("中", 5, 4, -5, 4)}},
        {"negative overhang shortens", "-10", 0, 0, 0, -6, {line("中", 0, -10, 0, 4)}},
        {"oblique segment", "2", 0, 0, 1, 1, {}},
        {"a single point", "2", 0, 0, 0, 0, {}},
    };
    const struct_dxf_layer layers = test_layers();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScrewHolePage page = page_of({{"中心線", "1"}, {"＋α", row.overhang}});
        expect_entities(side_centre_line(page, row.x1, row.y1, row.x2, row.y2, layers), row.want);
    }
    EXPECT_EQ(side_centre_line(page_of({}), 0, 0, 0, -9, layers), "") << "not ticked";
}

// ---------------------------------------------------------------------------------------------
// Geometry of every kind and view.

struct GeometryRow {
    std::string name;
    Values values;
    std::vector<Entity> want;
};

// Each row must first pass the checks, then is drawn with ↓ and the one-letter test layers and
// compared in entity order.
void expect_geometry(const std::vector<GeometryRow>& rows) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    for (const GeometryRow& row : rows) {
        SCOPED_TRACE(row.name);
        const ScrewHolePage page = page_of(row.values);
        ASSERT_FALSE(check_screw_hole_page(table, page));
        const BlockPlan plan = draw_screw_hole(table, page, "↓", test_layers());
        expect_entities(plan.entities, row.want);
    }
}

// M6 radii: thread 3, tap drill 2.5, clearance 3.3, counterbore 5.5, countersink 6.6; each cross
// reaches the largest circle's radius plus the default overhang 2, e.g. 3.3 + 2 = 5.3.
TEST(ScrewHoleGeometry, PlanViewCirclesAndCross) {
    const Values m6 = {{"呼び", "M6"}, {"中心線", "1"}};
    const auto with = [&](Values values) {
        values.insert(values.begin(), m6.begin(), m6.end());
        return values;
    };
    // cross(half) is the horizontal then the vertical centre line, the order the drawing writes
    // them.
    const auto cross = [](double half) {
        return std::vector<Entity>{line("中", -half, 0, half, 0), line("中", 0, -half, 0, half)};
    };
    const auto join = [](std::vector<Entity> a, const std::vector<Entity>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // 破線 moves both circles to the hidden pen but leaves the cross on the centre pen; overhang −10
    // removes the cross because 3 − 10 is below zero.
    expect_geometry({
        {"tapped blind M6: thread circle, drill circle, cross", with({}),
         join({circle("細", 3), circle("太", 2.5)}, cross(5))},
        {"tapped through M6 without centre lines",
         {{"呼び", "M6"}, {"種類", "タップ（貫）"}},
         {circle("細", 3), circle("太", 2.5)}},
        {"clearance M6", with({{"種類", "ボルト穴"}}), join({circle("太", 3.3)}, cross(5.3))},
        {"counterbore M6", with({{"種類", "座ぐり"}}),
         join({circle("太", 3.3), circle("太", 5.5)}, cross(7.5))},
        {"countersink M6", with({{"種類", "皿座ぐり"}}),
         join({circle("太", 3.3), circle("太", 6.6)}, cross(8.6))},
        {"hidden lines: outline and thread hidden, cross stays centre",
         with({{"実線／破線", "破線"}}), join({circle("破", 3), circle("破", 2.5)}, cross(5))},
        {"overhang -10 leaves no cross",
         with({{"＋α", "-10"}}),
         {circle("細", 3), circle("太", 2.5)}},
        {"plan ignores a depth typed in the disabled field", with({{"深さ", "abc"}}),
         join({circle("細", 3), circle("太", 2.5)}, cross(5))},
    });
}

TEST(ScrewHoleGeometry, SideViewTappedBlindHole) {
    const double r = sqrt3 * 0.5; // run-out of M6: √3·(6 − 5)/2
    const double tip = -9 - 2.5 / sqrt3;
    const auto hole = [&](std::string_view outline, std::string_view thread) {
        return std::vector<Entity>{
            line(thread, -3, 0, -3, -6),      line(thread, -3, -6, -2.5, -6 - r),
            line(thread, 3, 0, 3, -6),        line(thread, 3, -6, 2.5, -6 - r),
            line(outline, -2.5, 0, -2.5, -9), line(outline, -2.5, -9, 0, tip),
            line(outline, 2.5, 0, 2.5, -9),   line(outline, 2.5, -9, 0, tip),
            line(outline, -3, -6, 3, -6),     line(outline, -2.5, -9, 2.5, -9),
        };
    };
    // The centre line runs from 2 above the face to 2 past the drill point.
    auto centred = hole("太", "細");
    centred.push_back(line("中", 0, 2, 0, tip - 2));
    // M24 with +下穴 1: the run-out √3·1.5 reaches below the drill's end line.
    const double r24 = sqrt3 * 1.5;
    // The drill end −11 is depth 10 plus extra 1; the point sits 10.5/√3 below it, and the run-out
    // reaching −10 − 2.598 ≈ −12.6 is drawn in full.
    const double tip24 = -11 - 10.5 / sqrt3;
    expect_geometry({
        {"M6 depth 6 extra 3 with centre line",
         {{"呼び", "M6"}, {"側面", "1"}, {"中心線", "1"}},
         centred},
        {"M6 hidden lines",
         {{"呼び", "M6"}, {"側面", "1"}, {"実線／破線", "破線"}},
         hole("破", "破")},
        {"M24 run-out not clipped",
         {{"呼び", "M24"}, {"側面", "1"}, {"深さ", "10"}, {"+下穴", "1"}},
         {
             line("細", -12, 0, -12, -10),
             line("細", -12, -10, -10.5, -10 - r24),
             line("細", 12, 0, 12, -10),
             line("細", 12, -10, 10.5, -10 - r24),
             line("太", -10.5, 0, -10.5, -11),
             line("太", -10.5, -11, 0, tip24),
             line("太", 10.5, 0, 10.5, -11),
             line("太", 10.5, -11, 0, tip24),
             line("太", -12, -10, 12, -10),
             line("太", -10.5, -11, 10.5, -11),
         }},
    });
}

// M6 side with centre lines. The counterbore floor is at H2 = 6.5 and the countersink flanks run
// from radius 6.6 at the face to 3.3 at −3.3; the walls below are drawn only when the depth goes
// past that floor, while the centre line follows the entered depth: depth 5 ends it at −7, depth
// 6.5 at −8.5.
TEST(ScrewHoleGeometry, SideViewThroughHoles) {
    const Values m6 = {{"呼び", "M6"}, {"側面", "1"}, {"中心線", "1"}};
    const auto with = [&](Values values) {
        values.insert(values.begin(), m6.begin(), m6.end());
        return values;
    };
    expect_geometry({
        {"tapped through depth 10",
         with({{"種類", "タップ（貫）"}, {"深さ", "10"}}),
         {line("細", -3, 0, -3, -10), line("細", 3, 0, 3, -10), line("太", -2.5, 0, -2.5, -10),
          line("太", 2.5, 0, 2.5, -10), line("中", 0, 2, 0, -12)}},
        {"clearance depth 10 hidden",
         with({{"種類", "ボルト穴"}, {"深さ", "10"}, {"実線／破線", "破線"}}),
         {line("破", -3.3, 0, -3.3, -10), line("破", 3.3, 0, 3.3, -10), line("中", 0, 2, 0, -12)}},
        {"counterbore depth 10",
         with({{"種類", "座ぐり"}, {"深さ", "10"}}),
         {line("太", -5.5, 0, -5.5, -6.5), line("太", 5.5, 0, 5.5, -6.5),
          line("太", -5.5, -6.5, 5.5, -6.5), line("太", -3.3, -6.5, -3.3, -10),
          line("太", 3.3, -6.5, 3.3, -10), line("中", 0, 2, 0, -12)}},
        {"counterbore shallower than its depth: no clearance walls",
         with({{"種類", "座ぐり"}, {"深さ", "5"}}),
         {line("太", -5.5, 0, -5.5, -6.5), line("太", 5.5, 0, 5.5, -6.5),
          line("太", -5.5, -6.5, 5.5, -6.5), line("中", 0, 2, 0, -7)}},
        {"counterbore exactly its depth",
         with({{"種類", "座ぐり"}, {"深さ", "6.5"}}),
         {line("太", -5.5, 0, -5.5, -6.5), line("太", 5.5, 0, 5.5, -6.5),
          line("太", -5.5, -6.5, 5.5, -6.5), line("中", 0, 2, 0, -8.5)}},
        {"countersink depth 10",
         with({{"種類", "皿座ぐり"}, {"深さ", "10"}}),
         {line("太", -6.6, 0, -3.3, -3.3), line("太", 6.6, 0, 3.3, -3.3),
          line("太", -3.3, -3.3, 3.3, -3.3), line("太", -3.3, -3.3, -3.3, -10),
          line("太", 3.3, -3.3, 3.3, -10), line("中", 0, 2, 0, -12)}},
        {"countersink exactly its depth: flanks and cross line only",
         with({{"種類", "皿座ぐり"}, {"深さ", "3.3"}, {"中心線", "0"}}),
         {line("太", -6.6, 0, -3.3, -3.3), line("太", 6.6, 0, 3.3, -3.3),
          line("太", -3.3, -3.3, 3.3, -3.3)}},
        {"overhang -10 shortens the axis at both ends",
         with({{"種類", "ボルト穴"}, {"深さ", "6"}, {"＋α", "-10"}}),
         {line("太", -3.3, 0, -3.3, -6), line("太", 3.3, 0, 3.3, -6), line("中", 0, -10, 0, 4)}},
    });
}

// Each arrow maps to a rotation: ↓ 0, → 90, ↑ 180, ← 270; every plan carries the page's block
// name, explode set, an empty point and some entities.
TEST(ScrewHoleGenerator, PlanCarriesNameAngleAndExplode) {
    struct Row {
        std::string direction;
        int angle;
    };
    const std::vector<Row> rows = {{"↓", 0}, {"→", 90}, {"↑", 180}, {"←", 270}};
    const ScrewHoleTable table = builtin_screw_hole_table();
    const ScrewHolePage page = page_of({{"呼び", "M6"}, {"側面", "1"}, {"中心線", "1"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        const BlockPlan plan = draw_screw_hole(table, page, row.direction, test_layers());
        EXPECT_EQ(plan.name, screw_hole_block_name(page));
        EXPECT_EQ(plan.angle, row.angle);
        EXPECT_TRUE(plan.explode);
        EXPECT_EQ(plan.point, "");
        EXPECT_FALSE(plan.entities.empty());
    }
}

// The drawing reads d and d0 from the table passed in at the page's nominal_index: with M6
// overridden to 7 and 6 the circles become radii 3.5 and 3. An index below 0 or past the rows
// draws nothing, yet the block name is still built.
TEST(ScrewHoleGenerator, ReadsTheRowAtTheItemIndexAndSurvivesABadOne) {
    ScrewHoleTable table = builtin_screw_hole_table();
    table[6].d = 7; // an overridden M6
    table[6].d0 = 6;
    ScrewHolePage page = page_of({{"呼び", "M6"}});
    expect_entities(draw_screw_hole(table, page, "↓", test_layers()).entities,
                    {circle("細", 3.5), circle("太", 3)});
    for (const int index : {-1, 14, 1000}) {
        SCOPED_TRACE(index);
        page.nominal_index = index;
        const BlockPlan plan = draw_screw_hole(table, page, "↓", test_layers());
        EXPECT_EQ(plan.entities, "");
        EXPECT_EQ(plan.name, screw_hole_block_name(page));
    }
}

// ---------------------------------------------------------------------------------------------
// Golden files: the exact bytes of the file the palette writes.

TEST(ScrewHoleGolden, FilesMatchByteForByte) {
    namespace fs = std::filesystem;
    using namespace screw_hole_cases;
    // UPDATE_GOLDEN=1 creates the folder and rewrites each file from the generator; otherwise each
    // file must already exist and match byte for byte.
    const ScrewHoleTable table = builtin_screw_hole_table();
    const fs::path folder = golden_folder();
    if (updating_golden()) fs::create_directories(folder);
    for (const GoldenCase& golden : golden_cases()) {
        SCOPED_TRACE(golden.name);
        const ScrewHolePage page = page_of(golden.values);
        ASSERT_FALSE(check_screw_hole_page(table, page));
        // The plan-view draw button is drawn as ↓, matching what the CLI comparison expects.
        const std::string direction = golden.direction == "作図" ? "↓" : golden.direction;
        const BlockPlan plan =
            draw_screw_hole(table, page, direction, screw_hole_layers(page, golden.current_layer));
        const auto bytes = dxf_file_cp932(plan.entities);
        ASSERT_TRUE(bytes);
        const fs::path path = folder / (golden.name + ".dxf");
        const fs::path actual = folder / (golden.name + ".actual.dxf");
        if (updating_golden()) {
            write_bytes(path, *bytes);
            continue;
        }
        ASSERT_TRUE(fs::exists(path)) << path << " is missing: run with UPDATE_GOLDEN=1";
        // A match also removes any .actual.dxf an earlier failing run left, so only current
        // mismatches leave files beside the golden ones.
        if (read_bytes(path) == *bytes) {
            std::error_code ignored;
            fs::remove(actual, ignored); // left by an earlier failing run
            continue;
        }
        // A mismatch writes the generated bytes beside the golden file and fails without stopping
        // the remaining cases.
        write_bytes(actual, *bytes);
        ADD_FAILURE() << "differs from " << path << "; the actual bytes are in " << actual
                      << " (UPDATE_GOLDEN=1 rewrites the golden files)";
    }
}

} // namespace
} // namespace tessaly
