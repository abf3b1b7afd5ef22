// The palette's sections of the settings file: first start, restart, values of the wrong kind,
// the screw-hole overrides, a file the Windows profile functions wrote, and a save killed
// half-way.
#include "platform/cp932.h"
#include "settings/ini_file.h"
#include "settings/palette_settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Sizes are odd on purpose, so each halving in the default position truncates.
constexpr WorkArea kArea{0, 0, 1920, 1040};
constexpr int kWidth = 121;
constexpr int kHeight = 471;

// Every load in this file uses the same work area and palette size. Only the screw-hole table that
// supplies the defaults can be changed.
PaletteSettings load(const ProfileDocument& document,
                     const ScrewHoleTable& table = builtin_screw_hole_table()) {
    return load_palette_settings(document, kArea, kWidth, kHeight, table);
}

// Converts UTF-8 test text to CP932 bytes and parses them. The dereference requires every
// character to exist in code page 932.
ProfileDocument document_of(std::string_view utf8_text) {
    ProfileLoad loaded = ProfileDocument::from_bytes(*cp932::from_utf8(utf8_text));
    EXPECT_EQ(loaded.status, ProfileStatus::ok);
    return std::move(loaded.document);
}

// Compares only the first expected.size() entries, as exact doubles, so `actual` must be at least
// as long.
void expect_same_table(const ScrewHoleTable& actual, const ScrewHoleTable& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].d, expected[i].d);
        EXPECT_EQ(actual[i].d0, expected[i].d0);
        EXPECT_EQ(actual[i].d1, expected[i].d1);
        EXPECT_EQ(actual[i].D, expected[i].D);
        EXPECT_EQ(actual[i].H2, expected[i].H2);
        EXPECT_EQ(actual[i].e, expected[i].e);
    }
}

// Compares field by field, so a failure names the field that differs.
void expect_same(const PaletteSettings& a, const PaletteSettings& b) {
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.target_version, b.target_version);
    EXPECT_EQ(a.lt2014_command_delay_ms, b.lt2014_command_delay_ms);
    EXPECT_EQ(a.lt2014_confirm_delay_ms, b.lt2014_confirm_delay_ms);
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.extra_drill, b.extra_drill);
    EXPECT_EQ(a.screw_thick_layer, b.screw_thick_layer);
    EXPECT_EQ(a.screw_thin_layer, b.screw_thin_layer);
    EXPECT_EQ(a.screw_hidden_layer, b.screw_hidden_layer);
    EXPECT_EQ(a.screw_centre_layer, b.screw_centre_layer);
    EXPECT_EQ(a.centre_overhang, b.centre_overhang);
    EXPECT_EQ(a.finish_layer, b.finish_layer);
    EXPECT_EQ(a.finish_size, b.finish_size);
    EXPECT_EQ(a.chamfer_text, b.chamfer_text);
    EXPECT_EQ(a.chamfer_label.base_offset, b.chamfer_label.base_offset);
    EXPECT_EQ(a.chamfer_label.arrow_length, b.chamfer_label.arrow_length);
    EXPECT_EQ(a.chamfer_label.arrow_angle, b.chamfer_label.arrow_angle);
    EXPECT_EQ(a.chamfer_label.reference_height, b.chamfer_label.reference_height);
    EXPECT_EQ(a.chamfer_layer, b.chamfer_layer);
    EXPECT_EQ(a.chamfer_text_height, b.chamfer_text_height);
    EXPECT_EQ(a.bolt_explode, b.bolt_explode);
    EXPECT_EQ(a.bolt_thick_layer, b.bolt_thick_layer);
    EXPECT_EQ(a.bolt_layer_mode, b.bolt_layer_mode);
    EXPECT_EQ(a.bolt_thin_colour, b.bolt_thin_colour);
    EXPECT_EQ(a.bolt_thin_layer, b.bolt_thin_layer);
    EXPECT_EQ(a.bolt_hidden_colour, b.bolt_hidden_colour);
    EXPECT_EQ(a.bolt_hidden_layer, b.bolt_hidden_layer);
    EXPECT_EQ(a.keyway_fit, b.keyway_fit);
    EXPECT_EQ(a.nominal_rules.key, b.nominal_rules.key);
    EXPECT_EQ(a.nominal_rules.c_hole, b.nominal_rules.c_hole);
    EXPECT_EQ(a.nominal_rules.c_shaft, b.nominal_rules.c_shaft);
    EXPECT_EQ(a.nominal_rules.e_ring, b.nominal_rules.e_ring);
    expect_same_table(a.screw_holes, b.screw_holes);
}

// A settings struct with every value changed from its default.
PaletteSettings changed_settings() {
    // Every value differs from its default, so a save-and-load that silently fell back to a
    // default would show.
    PaletteSettings s;
    s.left = 10;
    s.top = -20;
    s.target_version = "LT 2014";
    s.lt2014_command_delay_ms = 0;
    s.lt2014_confirm_delay_ms = 5000;
    // The blank-padded name checks that a saved list keeps leading and trailing blanks.
    s.layers = {"外形", "現在層", " 空白 "};
    // Not a number: after a reload this comes back as the default "6", not "abc".
    s.depth = "abc";
    s.extra_drill = "4.5";
    s.screw_thick_layer = "外形";
    // An empty layer name must survive a save and reload.
    s.screw_thin_layer = "";
    s.screw_hidden_layer = " 空白 ";
    s.screw_centre_layer = "中心線";
    // The exponent form comes back unchanged after a round trip, per the comparison below.
    s.centre_overhang = "1E-5";
    s.finish_layer = "仕上";
    s.finish_size = "5";
    s.chamfer_text = "C0.5 (2箇所)";
    s.chamfer_label = {0.25, 4, 45, 2.5};
    s.chamfer_layer = "寸法";
    // An empty text height reloads as the default "3".
    s.chamfer_text_height = "";
    s.bolt_explode = true;
    s.bolt_thick_layer = "ボルト";
    s.bolt_layer_mode = true;
    s.bolt_thin_colour = "2";
    s.bolt_thin_layer = "細線";
    s.bolt_hidden_colour = "7";
    s.bolt_hidden_layer = "破線";
    s.keyway_fit = "締込み形";
    s.nominal_rules = {"径≦", "径＜呼び", "呼び＜径", "径＝呼び"};
    // Overrides in three screw-hole rows, including the first entry, so the table's per-row
    // sections are exercised.
    s.screw_holes[2].D = 5;
    s.screw_holes[2].H2 = 2.8;
    s.screw_holes[13].e = 0.1;
    s.screw_holes[0].d0 = 1.65;
    return s;
}

// Sections in file order, each with its keys in order.
std::vector<std::pair<std::string, std::vector<std::string>>>
sections_of(const ProfileDocument& document) {
    // Section names are taken between '[' and the first ']', and keys up to the first '='. Blank
    // lines are skipped, and lines before the first section are ignored. Any other line counts as
    // a key of the last section.
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    for (const std::string& line : document.lines()) {
        if (line.empty()) continue;
        if (line.front() == '[') {
            sections.push_back({line.substr(1, line.find(']') - 1), {}});
        } else if (!sections.empty()) {
            sections.back().second.push_back(line.substr(0, line.find('=')));
        }
    }
    return sections;
}

// With no file at all, every field takes its default.
TEST(PaletteSettings, FirstStartWithoutAFileGivesEveryDefault) {
    const PaletteSettings s = load(ProfileDocument());
    // Right edge: 1920 - 121 = 1799.
    EXPECT_EQ(s.left, 1920 - 121);
    // 1040 / 2 = 520 and 471 / 2 = 235, so the top is 285.
    EXPECT_EQ(s.top, 520 - 235); // each half truncated
    EXPECT_EQ(s.target_version, "LT 2000");
    EXPECT_EQ(s.lt2014_command_delay_ms, 50);
    EXPECT_EQ(s.lt2014_confirm_delay_ms, 250);
    EXPECT_EQ(s.layers, std::vector<std::string>{"現在層"});
    EXPECT_EQ(s.depth, "6");
    EXPECT_EQ(s.extra_drill, "3");
    // All nine layer fields default to "現在層".
    for (const std::string* layer :
         {&s.screw_thick_layer, &s.screw_thin_layer, &s.screw_hidden_layer, &s.screw_centre_layer,
          &s.finish_layer, &s.chamfer_layer, &s.bolt_thick_layer, &s.bolt_thin_layer,
          &s.bolt_hidden_layer})
        EXPECT_EQ(*layer, "現在層");
    EXPECT_EQ(s.centre_overhang, "2");
    EXPECT_EQ(s.finish_size, "3");
    EXPECT_EQ(s.chamfer_text, "C1");
    EXPECT_EQ(s.chamfer_label.base_offset, 1);
    EXPECT_EQ(s.chamfer_label.arrow_length, 3);
    EXPECT_EQ(s.chamfer_label.arrow_angle, 30);
    EXPECT_EQ(s.chamfer_label.reference_height, 3);
    EXPECT_EQ(s.chamfer_text_height, "3");
    EXPECT_FALSE(s.bolt_explode);
    EXPECT_FALSE(s.bolt_layer_mode);
    EXPECT_EQ(s.bolt_thin_colour, "4");
    EXPECT_EQ(s.bolt_hidden_colour, "4");
    EXPECT_EQ(s.keyway_fit, "");
    EXPECT_EQ(s.nominal_rules.key, "＜径≦");
    EXPECT_EQ(s.nominal_rules.c_hole, "径＝呼び");
    EXPECT_EQ(s.nominal_rules.c_shaft, "径＝呼び");
    EXPECT_EQ(s.nominal_rules.e_ring, "選択せず");
    expect_same_table(s.screw_holes, builtin_screw_hole_table());
}

// The rows read WorkArea as left, top, width, height. Beside the task bar, left = 60 + 1860 - 120
// = 1800 and top = 30 + 525 - 235. In the last row the top goes negative, to 150 - 235 = -85, and
// is not clamped. With odd sizes, left = 1025 - 121 = 904 and top = 769 / 2 - 471 / 2 = 384 - 235.
TEST(PaletteSettings, DefaultPlaceIsTheRightEdgeOfTheWorkAreaVerticallyCentred) {
    const struct {
        const char* name;
        WorkArea area;
        int width, height;
        int left, top;
    } rows[] = {
        {"even sizes", {0, 0, 1920, 1040}, 120, 470, 1800, 285},
        {"odd sizes truncate each half", {0, 0, 1025, 769}, 121, 471, 904, 384 - 235},
        {"work area beside a task bar", {60, 30, 1860, 1050}, 120, 470, 1800, 30 + 525 - 235},
        {"palette taller than the screen", {0, 0, 800, 300}, 120, 470, 680, 150 - 235},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int left = 0;
        int top = 0;
        // Writes both results through the reference parameters.
        default_palette_position(row.area, row.width, row.height, left, top);
        EXPECT_EQ(left, row.left);
        EXPECT_EQ(top, row.top);
    }
}

TEST(PaletteSettings, RestartKeepsEveryValue) {
    const PaletteSettings saved = changed_settings();
    ProfileDocument document;
    // An empty list means every key could be written.
    EXPECT_TRUE(save_palette_settings(document, saved).empty());
    std::string error;
    // Encodes the document as bytes; on failure the reason is left in `error`.
    const auto bytes = document.to_bytes(&error);
    ASSERT_TRUE(bytes) << error;
    const ProfileLoad reread = ProfileDocument::from_bytes(*bytes);
    ASSERT_EQ(reread.status, ProfileStatus::ok);
    PaletteSettings expected = saved;
    // A field text that is not a number comes back as its default.
    expected.depth = "6";
    expected.chamfer_text_height = "3";
    expect_same(load(reread.document), expected);

    // A second round changes nothing more, byte for byte.
    ProfileDocument again = reread.document;
    save_palette_settings(again, load(reread.document));
    const auto bytes_again = again.to_bytes(&error);
    ASSERT_TRUE(bytes_again);
    ProfileDocument third = again;
    save_palette_settings(third, load(again));
    EXPECT_EQ(third.to_bytes(&error), bytes_again);
}

// A new file gets every section and key, in a fixed order, with the fourteen screw-hole sections
// last.
TEST(PaletteSettings, NewFileListsTheSectionsAndKeysInTheSavingOrder) {
    ProfileDocument document;
    save_palette_settings(document, load(ProfileDocument()));
    std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"画面", {"Left", "Top", "AutoCAD", "2014cmnd", "2014text"}},
        {"画層", {"一覧"}},
        {"ねじ穴",
         {"深さ", "＋下穴", "太線画層", "細線画層", "破線画層", "中心線画層", "中心線+α"}},
        {"仕上", {"サイズ", "画層"}},
        {"面取寸法",
         {"テキスト", "文字高さ", "文字高さ（基準）", "基点ずれ", "矢の長さ", "矢の角度", "画層"}},
        {"ボルト", {"太線画層", "色or層", "細線色", "細線画層", "破線色", "破線画層", "分解"}},
        {"キー溝", {"形式"}},
        {"呼び自動選択", {"キー", "Ｃ型（穴）", "Ｃ型（軸）", "Ｅ型"}},
    };
    // Each nominal size has its own section. The table's d is saved under the key "M".
    for (const char* nominal : {"M2", "M2.5", "M2.6", "M3", "M4", "M5", "M6", "M8", "M10", "M12",
                                "M14", "M16", "M20", "M24"})
        expected.push_back({nominal, {"M", "d0", "d1", "D", "H2", "e"}});
    EXPECT_EQ(sections_of(document), expected);
    EXPECT_EQ(document.value("画面", "Left"), "1799");
    EXPECT_EQ(document.value("画層", "一覧"), "現在層");
    // False for the colour-or-layer choice is written as the text "色".
    EXPECT_EQ(document.value("ボルト", "色or層"), "色");
    // A boolean is written as "0" or "1"-style integers; false here gives "0".
    EXPECT_EQ(document.value("ボルト", "分解"), "0");
    EXPECT_EQ(document.value("キー溝", "形式"), "");
    EXPECT_EQ(document.value("M2.5", "d0"), "2.1");
    // A zero dimension is written out as "0".
    EXPECT_EQ(document.value("M2.6", "D"), "0");
}

TEST(PaletteSettings, ValuesOfTheWrongKindGiveTheirDefaults) {
    // Each file is UTF-8 text turned into CP932 and holds only the keys named. "007.50" becomes
    // the shortest text "7.5", and full-width digits are not numbers. Version names must match
    // exactly, case included. A reference height must be positive and finite. The last row shows
    // that section and key names match regardless of letter case, so "d" under "[m2.6]" sets D.
    const struct {
        const char* name;
        const char* file;
        std::function<void(const PaletteSettings&)> check;
    } rows[] = {
        {"深さ=abc", "[ねじ穴]\n深さ=abc", [](auto& s) { EXPECT_EQ(s.depth, "6"); }},
        {"深さ empty", "[ねじ穴]\n深さ=", [](auto& s) { EXPECT_EQ(s.depth, "6"); }},
        {"深さ shortest text", "[ねじ穴]\n深さ=007.50", [](auto& s) { EXPECT_EQ(s.depth, "7.5"); }},
        {"サイズ full-width digits", "[仕上]\nサイズ=５",
         [](auto& s) { EXPECT_EQ(s.finish_size, "3"); }},
        {"Left not an integer", "[画面]\nLeft=12.5", [](auto& s) { EXPECT_EQ(s.left, 1799); }},
        {"Top negative", "[画面]\nTop=-40", [](auto& s) { EXPECT_EQ(s.top, -40); }},
        {"unknown version", "[画面]\nAutoCAD=LT 2099",
         [](auto& s) { EXPECT_EQ(s.target_version, "LT 2000"); }},
        {"version in another case", "[画面]\nAutoCAD=lt 2006",
         [](auto& s) { EXPECT_EQ(s.target_version, "LT 2000"); }},
        {"known version", "[画面]\nAutoCAD=2006",
         [](auto& s) { EXPECT_EQ(s.target_version, "2006"); }},
        {"delays out of range take the defaults", "[画面]\n2014cmnd=-5\n2014text=99999",
         [](auto& s) {
             // -5 lies below the accepted range and 99999 above it, so each falls back. The next
             // row shows 0 and 5000 are both inside.
             EXPECT_EQ(s.lt2014_command_delay_ms, 50);
             EXPECT_EQ(s.lt2014_confirm_delay_ms, 250);
         }},
        {"delays at the limits are kept", "[画面]\n2014cmnd=0\n2014text=5000",
         [](auto& s) {
             EXPECT_EQ(s.lt2014_command_delay_ms, 0);
             EXPECT_EQ(s.lt2014_confirm_delay_ms, 5000);
         }},
        {"delay not a number", "[画面]\n2014cmnd=fast",
         [](auto& s) { EXPECT_EQ(s.lt2014_command_delay_ms, 50); }},
        {"delay not an integer", "[画面]\n2014text=fast",
         [](auto& s) { EXPECT_EQ(s.lt2014_confirm_delay_ms, 250); }},
        {"reference height 0", "[面取寸法]\n文字高さ（基準）=0",
         [](auto& s) { EXPECT_EQ(s.chamfer_label.reference_height, 3); }},
        {"reference height negative", "[面取寸法]\n文字高さ（基準）=-2",
         [](auto& s) { EXPECT_EQ(s.chamfer_label.reference_height, 3); }},
        {"reference height infinite", "[面取寸法]\n文字高さ（基準）=1E999",
         [](auto& s) { EXPECT_EQ(s.chamfer_label.reference_height, 3); }},
        {"reference height positive", "[面取寸法]\n文字高さ（基準）=2.5",
         [](auto& s) { EXPECT_EQ(s.chamfer_label.reference_height, 2.5); }},
        {"arrow angle not a number", "[面取寸法]\n矢の角度=斜め",
         [](auto& s) { EXPECT_EQ(s.chamfer_label.arrow_angle, 30); }},
        {"細線色=9 is kept for the combo to match", "[ボルト]\n細線色=9",
         [](auto& s) { EXPECT_EQ(s.bolt_thin_colour, "9"); }},
        {"細線色 empty", "[ボルト]\n細線色=", [](auto& s) { EXPECT_EQ(s.bolt_thin_colour, "4"); }},
        {"破線色 not a number", "[ボルト]\n破線色=赤",
         [](auto& s) { EXPECT_EQ(s.bolt_hidden_colour, "4"); }},
        {"色or層=層", "[ボルト]\n色or層=層", [](auto& s) { EXPECT_TRUE(s.bolt_layer_mode); }},
        {"色or層 anything else", "[ボルト]\n色or層=線",
         [](auto& s) { EXPECT_FALSE(s.bolt_layer_mode); }},
        {"分解 any non-zero integer", "[ボルト]\n分解=2",
         [](auto& s) { EXPECT_TRUE(s.bolt_explode); }},
        {"分解 not an integer", "[ボルト]\n分解=on", [](auto& s) { EXPECT_FALSE(s.bolt_explode); }},
        {"text key taken unchanged", "[キー溝]\n形式=自由形",
         [](auto& s) { EXPECT_EQ(s.keyway_fit, "自由形"); }},
        {"section and key without regard to letter case", "[m2.6]\nd=5",
         [](auto& s) { EXPECT_EQ(s.screw_holes[2].D, 5); }},
    };
    // Every row loads against the built-in table and checks only its own field.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.check(load(document_of(row.file)));
    }
}

// Parsing stops at the first empty field, so "A,,B" keeps only A and ",A" gives nothing. A missing
// key gives the default list, while an empty value gives an empty list. A fully quoted value is
// unquoted, and the blanks inside each name are kept.
TEST(PaletteSettings, LayerListEndsAtTheFirstEmptyField) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> layers;
    } rows[] = {
        {"no key", "", {"現在層"}},
        {"three names", "[画層]\n一覧=0,外形,中心線", {"0", "外形", "中心線"}},
        {"empty field ends it", "[画層]\n一覧=A,,B", {"A"}},
        {"empty value", "[画層]\n一覧=", {}},
        {"leading comma", "[画層]\n一覧=,A", {}},
        {"quoted", "[画層]\n一覧=\" 現在層,外形 \"", {" 現在層", "外形 "}},
    };
    // Loads each row's file and compares only the layer list.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(load(document_of(row.file)).layers, row.layers);
    }
    // Joins with commas, without quoting; an empty list gives an empty text.
    EXPECT_EQ(join_layer_list({"現在層", "外形"}), "現在層,外形");
    EXPECT_EQ(join_layer_list({}), "");
}

TEST(PaletteSettings, NominalSectionOverridesTheTableAndIsWrittenBack) {
    // Index 3 is M3 in the table's order M2, M2.5, M2.6, M3, and so on. A key the file lacks takes
    // its value from this passed-in table.
    ScrewHoleTable current = builtin_screw_hole_table();
    current[3].d0 = 2.4; // an earlier value stays the default of a missing key
    const PaletteSettings s =
        load(document_of("[M2.6]\nD=5\nH2=2.8\n[M6]\ne=0\n[M8]\nd1=wide\n"), current);
    ScrewHoleTable expected = current;
    expected[2].D = 5;
    expected[2].H2 = 2.8;
    expected[6].e = 0;
    expect_same_table(s.screw_holes, expected);
    // Setting D on M2.6 makes a counterbore available.
    EXPECT_TRUE(counterbore_available(s.screw_holes, "M2.6"));
    // Setting e to 0 on M6 makes a countersink unavailable.
    EXPECT_FALSE(countersink_available(s.screw_holes, "M6"));

    // The same text is loaded again as a document, to be saved over.
    ProfileDocument document = document_of("[M2.6]\nD=5\nH2=2.8\n[M6]\ne=0\n[M8]\nd1=wide\n");
    // Every screw-hole section is written, not only the ones the file had.
    save_palette_settings(document, s);
    EXPECT_EQ(document.value("M2.6", "D"), "5");
    EXPECT_EQ(document.value("M2.6", "H2"), "2.8");
    // The bad "wide" is overwritten with the table's value.
    EXPECT_EQ(document.value("M8", "d1"), "9");
    EXPECT_EQ(document.value("M3", "d0"), "2.4");
    // M24 was not in the file, yet its section is written with the table's values.
    EXPECT_EQ(document.value("M24", "H2"), "25.5");
}

TEST(PaletteSettings, FileOfTheWindowsProfileFunctionsIsReadAndKeepsWhatItDoesNotKnow) {
    // As the profile functions write it: CP932, CR LF, a comment, keys in another letter case
    // with blanks around "=", quoted values, keys and sections this program does not know.
    const std::string bytes =
        "; Tessaly \x82\xCC\x90\xDD\x92\xE8\r\n"
        "[\x89\xE6\x96\xCA]\r\n"
        "Left=1200\r\n"
        "top = 300\r\n"
        "AutoCAD=\"LT 2006\"\r\n"
        "2014cmnd=80\r\n"
        "Width=999\r\n"
        "\r\n"
        "[\x89\xE6\x91w]\r\n"
        "\x88\xEA\x97\x97=\"\x8C\xBB\x8D\xDD\x91w,\x8AO\x8C`,\x92\x86\x90S\x90\xFC\"\r\n"
        "\r\n"
        "[\x82\xCB\x82\xB6\x8C\x8A]\r\n"
        "\x90[\x82\xB3=12.50\r\n"
        "\x91\xBE\x90\xFC\x89\xE6\x91w=\x8AO\x8C`\r\n"
        "\x8D\xD7\x90\xFC\x89\xE6\x91w=\x8C\x87\x94\xD4\r\n"
        "\r\n"
        "[\x83{\x83\x8B\x83g]\r\n"
        "\x90"
        "For\x91w=\x91w\r\n"
        "\x8D\xD7\x90\xFC\x90"
        "F=9\r\n"
        "\r\n"
        "[M2.6]\r\n"
        "D=5\r\n"
        "H2=2.5\r\n"
        "\r\n"
        "[\x93\xC6\x8E\xA9\x82\xCC\x90\xDF]\r\n"
        "\x83\x81\x83\x82=\" \x91O\x8C\xE3\x82\xC9\x8B\xF3\x94\x92 \"\r\n"
        "\r\n"
        "[\x95\xB6\x8E\x9A\x8E\xE6\x93\xBE\x81"
        "A\x92u\x8A\xB7]\r\n"
        "\x82Q\x8C\xB3=\x89\xFC\x8Ds\r\n"
        "\x82Q\x90\xE6=\",\"\r\n";
    // The raw bytes are parsed directly, without any conversion from UTF-8.
    ProfileLoad file = ProfileDocument::from_bytes(bytes);
    ASSERT_EQ(file.status, ProfileStatus::ok);
    const PaletteSettings s = load(file.document);
    // The key "top = 300" is read despite its lowercase spelling and the blanks around '='.
    EXPECT_EQ(s.left, 1200);
    EXPECT_EQ(s.top, 300);
    // The surrounding quotes are removed from the version value.
    EXPECT_EQ(s.target_version, "LT 2006");
    EXPECT_EQ(s.lt2014_command_delay_ms, 80);
    // The file has no 2014text, so it takes its default.
    EXPECT_EQ(s.lt2014_confirm_delay_ms, 250);
    EXPECT_EQ(s.layers, (std::vector<std::string>{"現在層", "外形", "中心線"}));
    // The depth "12.50" is read back as the shortest text "12.5".
    EXPECT_EQ(s.depth, "12.5");
    EXPECT_EQ(s.screw_thick_layer, "外形");
    EXPECT_EQ(s.screw_thin_layer, "欠番");
    EXPECT_TRUE(s.bolt_layer_mode);
    EXPECT_EQ(s.bolt_thin_colour, "9");
    EXPECT_EQ(s.screw_holes[2].D, 5);
    EXPECT_EQ(s.screw_holes[2].H2, 2.5);

    // Empties the thin-line colour before saving, so an empty value must be written and reloaded.
    PaletteSettings closing = s;
    closing.bolt_thin_colour = ""; // the colour combo had no item 9
    // Saves into the loaded document itself, so the lines it did not recognise are still there to
    // keep.
    EXPECT_TRUE(save_palette_settings(file.document, closing).empty());
    std::string error;
    const auto saved = file.document.to_bytes(&error);
    ASSERT_TRUE(saved) << error;
    // Unknown lines stay byte for byte and in their places; known ones keep their spelling.
    for (const char* kept : {
             "; Tessaly \x82\xCC\x90\xDD\x92\xE8\r\n[\x89\xE6\x96\xCA]\r\nLeft=1200\r\n"
             "top = 300\r\nAutoCAD=\"LT 2006\"\r\n2014cmnd=80\r\nWidth=999\r\n2014text=250\r\n",
             "[\x93\xC6\x8E\xA9\x82\xCC\x90\xDF]\r\n"
             "\x83\x81\x83\x82=\" \x91O\x8C\xE3\x82\xC9\x8B\xF3\x94\x92 \"\r\n",
             "[\x95\xB6\x8E\x9A\x8E\xE6\x93\xBE\x81"
             "A\x92u\x8A\xB7]\r\n\x82Q\x8C\xB3=\x89\xFC\x8Ds\r\n\x82Q\x90\xE6=\",\"\r\n",
             "\x90[\x82\xB3=12.5\r\n",
             "\x8D\xD7\x90\xFC\x90"
             "F=\r\n",
         }) {
        // Each kept block must appear verbatim. A missing key such as 2014text is appended at the
        // end of its section, after the unknown Width line. A known depth value is rewritten as
        // 12.5, and the emptied colour is written with nothing after '='.
        SCOPED_TRACE(kept);
        EXPECT_NE(saved->find(kept), std::string::npos);
    }
    // Reads the saved bytes back. The unknown sections' values, the blanks and the quoted comma
    // included, come back as they were.
    const ProfileLoad reread = ProfileDocument::from_bytes(*saved);
    EXPECT_EQ(reread.document.value("独自の節", "メモ"), " 前後に空白 ");
    EXPECT_EQ(reread.document.value("文字取得、置換", "２先"), ",");
    EXPECT_EQ(reread.document.value("ボルト", "細線色"), "");
    // The empty colour loads back as the default "4".
    EXPECT_EQ(load(reread.document).bolt_thin_colour, "4");
}

// Neither value can be encoded, so both are reported as kept. The file's old depth "8" stays, and
// the text key, absent before, stays absent. A third value that can be written is still saved, and
// the document stays encodable.
TEST(PaletteSettings, ValueTheFileCannotHoldKeepsWhatTheFileHad) {
    ProfileDocument document = document_of("[ねじ穴]\n深さ=8\n");
    PaletteSettings s = load(document);
    s.depth = "8😀";              // no such character in code page 932
    s.chamfer_text = "C1\r\nC2"; // a line break would split the key
    s.extra_drill = "4";
    // Returns each key it could not write, in the form "[section] key".
    const auto kept = save_palette_settings(document, s);
    EXPECT_EQ(kept, (std::vector<std::string>{"[ねじ穴] 深さ", "[面取寸法] テキスト"}));
    EXPECT_EQ(document.value("ねじ穴", "深さ"), "8");
    EXPECT_FALSE(document.value("面取寸法", "テキスト"));
    EXPECT_EQ(document.value("ねじ穴", "＋下穴"), "4");
    std::string error;
    EXPECT_TRUE(document.to_bytes(&error)) << error;
}

#ifndef _WIN32
// A save killed at its worst moment: the new file is complete on disk but not yet renamed.
TEST(PaletteSettings, KilledDuringASaveLeavesTheOldFileWhole) {
    // A random suffix gives each run its own folder.
    std::random_device random;
    const fs::path folder =
        fs::temp_directory_path() / ("tessaly_settings_kill_" + std::to_string(random()));
    fs::create_directories(folder);
    const fs::path path = folder / "tessaly.ini";
    // Reads a whole file as raw bytes. A missing file gives an empty text.
    const auto read_all = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Runs only in the child. It loads whatever file exists, then saves changed settings with a
    // hook that kills the process when the hook is called.
    const auto save_and_die = [&path] {
        ProfileLoad file = ProfileDocument::load(path);
        save_palette_settings(file.document, changed_settings());
        file.document.save(path, nullptr, [](const fs::path&) {
            std::raise(SIGKILL);
            return true;
        });
        _exit(0); // not reached: the hook killed us
    };
    // Forks and waits, then asserts the child died of SIGKILL rather than exiting normally.
    const auto run_child = [&] {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never comes back from save_and_die; the hook kills it.
        if (child == 0) save_and_die();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    };

    // First save of all: no file afterwards, rather than an empty or partial one.
    run_child();
    // A killed first save leaves no file at all.
    EXPECT_FALSE(fs::exists(path));

    // Writes a real file without a hook, so the second killed save has an old file to protect.
    ProfileDocument first;
    save_palette_settings(first, load(ProfileDocument()));
    ASSERT_TRUE(first.save(path, nullptr));
    const std::string before = read_all(path);
    ASSERT_FALSE(before.empty());
    run_child();
    // The killed save must leave the old bytes untouched.
    EXPECT_EQ(read_all(path), before);
    const ProfileLoad reread = ProfileDocument::load(path);
    EXPECT_EQ(reread.status, ProfileStatus::ok);
    // The surviving file still loads as the settings it was saved with.
    expect_same(load(reread.document), load(first));
    // Removes the folder together with whatever else the killed saves may have left in it.
    fs::remove_all(folder);
}
#endif

} // namespace
} // namespace tessaly
