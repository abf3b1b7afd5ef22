// The palette and its settings file: the first start, a restart, the values that select items
// or fall back, the screw-hole override and the colour without an item drawn end to end, and
// when and how the file is written or left alone.
#include "gui/bolt_page_widget.h"
#include "gui/chamfer_page_widget.h"
#include "gui/form_controls.h"
#include "gui/screw_hole_page_widget.h"
#include "gui/settings_panels.h"
#include "palette_fixture.h"
#include "platform/cp932.h"
#include "settings/ini_file.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>

namespace tessaly::testing {
namespace {

using sim::EntityKind;

// The nine layer combos. Every one of them is filled from the same saved layer list, so the layer
// tests expect identical items in all nine. ComboBox108 and ComboBox110 are left out because they
// hold the fixed numbers 1 to 7.
const char* const kLayerCombos[] = {"ComboBox101", "ComboBox102", "ComboBox103",
                                    "ComboBox104", "ComboBox105", "ComboBox106",
                                    "ComboBox107", "ComboBox109", "ComboBox111"};

// Helpers that write, read and parse the settings file in the fixture's folder and read the
// palette's controls by object name. Every file helper goes through ini(), so all of them touch
// the same file that the palette loads and saves.
class SettingsFile : public PaletteTest {
  protected:
    fs::path ini() const { return folder_ / "tessaly.ini"; }

    /// Writes the settings file as the profile functions do: CP932 with CR LF.
    void write_ini(std::string_view utf8) const {
        // Each '\n' becomes CR LF before the CP932 conversion, so a test string written with plain
        // LF gets the same line ends as a file the palette saved. For example "a\nb" becomes
        // "a\r\nb".
        std::string text;
        for (const char c : utf8)
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        // The conversion result is dereferenced without a check, so every string a test passes
        // here must be representable in CP932.
        write_bytes(*cp932::from_utf8(text));
    }
    void write_bytes(std::string_view bytes) const {
        // Binary mode writes the bytes exactly as given, with no newline translation, and the
        // default open mode truncates any earlier file.
        std::ofstream out(ini(), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read_bytes() const {
        std::ifstream in(ini(), std::ios::binary);
        // Reads the whole file byte for byte. A missing file gives an empty string because the
        // stream fails at once.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::optional<std::string> saved(std::string_view section, std::string_view key) const {
        // Parses the file afresh on each call, so it reports what is on disk, not what the palette
        // holds. The comparisons with "" elsewhere only pass when the key was written with an
        // empty value.
        return ProfileDocument::load(ini()).document.value(section, key);
    }

    /// Closes the palette as the user does, which saves.
    void close_palette() {
        palette_->show();
        // close() returning true means the close was accepted and the save ran. Resetting
        // afterwards means the next open_palette builds a new window from the file.
        ASSERT_TRUE(palette_->close());
        palette_.reset();
    }
    /// A new run of the program (closing the palette first if it is open): the process's
    /// values start afresh, the file stays.
    void restart() {
        // A palette still open is closed first, so its save lands in the file before the restart
        // reads it.
        if (palette_) close_palette();
        // Version, delays and screw-hole table go back to the values the first-start test expects
        // with no file (LT 2000, 50, 250, built-in table). Anything different after a restart must
        // therefore have come from the file.
        link_.apply_target_version("LT 2000");
        link_.set_lt2014_delays(50, 250);
        table_ = builtin_screw_hole_table();
        open_palette();
    }

    std::string text(const char* name) const {
        QWidget* widget = control(name);
        // Combos report their current text and line edits their text. A combo with no selection
        // gives "", not its first item.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) return form::utf8(combo->currentText());
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return form::utf8(edit->text());
        // Any other kind of control fails the test and yields an empty string, so the comparison
        // after it fails too.
        ADD_FAILURE() << name << " shows no text";
        return {};
    }
    std::vector<std::string> items(const char* name) const {
        std::vector<std::string> texts;
        const auto* combo = control<QComboBox>(name);
        // The null check turns a missing control into an empty list instead of a crash.
        for (int i = 0; combo && i < combo->count(); ++i)
            texts.push_back(form::utf8(combo->itemText(i)));
        return texts;
    }
    bool checked(const char* name) const { return control<QAbstractButton>(name)->isChecked(); }
    // isEnabledTo checks the control and its parents up to the palette, so a control disabled
    // through its parent panel counts as disabled even while the palette is hidden.
    bool enabled(const char* name) const { return control(name)->isEnabledTo(palette_.get()); }
};

TEST_F(SettingsFile, FirstStartWithoutAFileShowsEveryDefault) {
    open_palette();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = palette_->frameGeometry().size();
    // The default place is flush with the right edge of the available area and centred vertically.
    // With an area of 0,0 1920×1040 and a frame of 220×440 that is (1700, 300).
    EXPECT_EQ(palette_->pos(), QPoint(area.left() + area.width() - size.width(),
                                      area.top() + area.height() / 2 - size.height() / 2));
    for (const char* combo : kLayerCombos) {
        SCOPED_TRACE(combo);
        EXPECT_EQ(items(combo), std::vector<std::string>{"現在層"});
        EXPECT_EQ(text(combo), "現在層");
    }
    const std::pair<const char*, const char*> fields[] = {
        {"Edit1", "6"},       {"Edit2", "3"},       {"Edit101", "2"},
        {"Edit102", "3"},     {"Edit103", "3"},     {"Edit3", "C1"},
        {"ComboBox108", "4"}, {"ComboBox110", "4"}, {"ComboBox203", ""},
    };
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        EXPECT_EQ(text(name), value);
    }
    // ComboBox203 shows "" because nothing is selected (index -1), not because it holds an empty
    // item.
    EXPECT_EQ(control<QComboBox>("ComboBox203")->currentIndex(), -1);
    EXPECT_TRUE(checked("RadioButton101"));
    EXPECT_FALSE(checked("RadioButton102"));
    EXPECT_FALSE(checked("CheckBox6"));
    EXPECT_EQ(link_.target_version(), "LT 2000");
    EXPECT_EQ(link_.lt2014_command_delay_ms(), 50u);
    EXPECT_EQ(link_.lt2014_confirm_delay_ms(), 250u);
    EXPECT_EQ(palette_->chamfer_label().reference_height, 3);
    EXPECT_EQ(palette_->nominal_rules().key, "＜径≦");
    EXPECT_EQ(palette_->settings_status(), ProfileStatus::missing);
    EXPECT_TRUE(dialogs_.messages.empty());
    // Opening the palette reads but never writes, so the status stays missing until a save
    // happens.
    EXPECT_FALSE(fs::exists(ini())); // created by the first save
}

TEST_F(SettingsFile, RestartKeepsEveryValueAndWhatTheFileHeldBeside) {
    // One section the palette never writes, one key it does not use, and a quoted value with a
    // trailing space. All three must survive the save, and the quotes must be stripped on reading.
    write_ini("[独自]\nメモ=\"そのまま \"\n[画面]\nWidth=300\n");
    open_palette();
    palette_->move(40, 30);
    link_.apply_target_version("LT 2006");
    link_.set_lt2014_delays(120, 800);
    for (const char* combo : kLayerCombos) {
        // The expectations after the restart show each list ends up as 現在層, 中心線, 外形, with the last
        // layer added left selected.
        use_layer(control<QComboBox>(combo), "中心線");
        use_layer(control<QComboBox>(combo), "外形");
    }
    control<QComboBox>("ComboBox104")->setCurrentIndex(1); // 中心線
    control<QLineEdit>("Edit1")->setText(QStringLiteral("12"));
    control<QLineEdit>("Edit2")->setText(QStringLiteral("2.5"));
    control<QLineEdit>("Edit101")->setText(QStringLiteral("1"));
    control<QLineEdit>("Edit102")->setText(QStringLiteral("4"));
    control<QLineEdit>("Edit103")->setText(QStringLiteral("2.5"));
    control<QLineEdit>("Edit3")->setText(QStringLiteral("C0.5"));
    control<QCheckBox>("CheckBox6")->setChecked(true);
    control<QRadioButton>("RadioButton102")->setChecked(true);
    // The bolt combos hold "1" to "7" (see the layer-keys test), so index 1 comes back as "2" and
    // index 6 as "7".
    control<QComboBox>("ComboBox108")->setCurrentIndex(1);
    control<QComboBox>("ComboBox110")->setCurrentIndex(6);
    control<QComboBox>("ComboBox203")->setCurrentIndex(2);
    palette_->chamfer_label().arrow_angle = 45;
    palette_->nominal_rules().e_ring = "径≦";
    // Entry 2 of the table is M2.6 (see the counterbore test), so this D change must reach the
    // [M2.6] section.
    table_[2].D = 5;

    close_palette();
    // The bytes of the first save, kept to compare with the save after the restart.
    const std::string first = read_bytes();
    restart();

    EXPECT_EQ(palette_->pos(), QPoint(40, 30));
    EXPECT_EQ(link_.target_version(), "LT 2006");
    EXPECT_EQ(link_.lt2014_command_delay_ms(), 120u);
    EXPECT_EQ(link_.lt2014_confirm_delay_ms(), 800u);
    for (const char* combo : kLayerCombos) {
        SCOPED_TRACE(combo);
        EXPECT_EQ(items(combo), (std::vector<std::string>{"現在層", "中心線", "外形"}));
        EXPECT_EQ(text(combo), std::string(combo) == "ComboBox104" ? "中心線" : "外形");
    }
    const std::pair<const char*, const char*> fields[] = {
        {"Edit1", "12"},      {"Edit2", "2.5"},     {"Edit101", "1"},
        {"Edit102", "4"},     {"Edit103", "2.5"},   {"Edit3", "C0.5"},
        {"ComboBox108", "2"}, {"ComboBox110", "7"}, {"ComboBox203", "締込み形"},
    };
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        EXPECT_EQ(text(name), value);
    }
    EXPECT_TRUE(checked("CheckBox6"));
    EXPECT_TRUE(checked("RadioButton102"));
    EXPECT_EQ(palette_->chamfer_label().arrow_angle, 45);
    EXPECT_EQ(palette_->nominal_rules().e_ring, "径≦");
    EXPECT_EQ(table_[2].D, 5);

    // Closing again without changes writes the same file, what it held beside included.
    close_palette();
    // Byte-for-byte equality means the second save writes the same content in the same order, the
    // foreign section and key included.
    EXPECT_EQ(read_bytes(), first);
    EXPECT_EQ(saved("独自", "メモ"), "そのまま ");
    EXPECT_EQ(saved("画面", "Width"), "300");
    for (const char* section : {"画面", "画層", "ねじ穴", "仕上", "面取寸法", "ボルト", "キー溝",
                                "呼び自動選択", "M2", "M24"}) {
        SCOPED_TRACE(section);
        // Every section header must be in CP932 and end with CR LF. The screw-hole sizes get
        // sections of their own, M2 and M24 among them.
        EXPECT_NE(first.find("[" + *cp932::from_utf8(section) + "]\r\n"), std::string::npos);
    }
}

TEST_F(SettingsFile, DepthTypedAsAbcIsWrittenAsTypedAndComesBackAs6) {
    open_palette();
    control<QLineEdit>("Edit1")->setText(QStringLiteral("abc"));
    restart();
    // The typed text is saved unchanged. On reading, a value that is not a number falls back to
    // the default 6.
    EXPECT_EQ(saved("ねじ穴", "深さ"), "abc");
    EXPECT_EQ(text("Edit1"), "6");
}

TEST_F(SettingsFile, LayerKeysSelectTheirItemOrTheCurrentLayerOrNothing) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> items;
        const char* thick; // ComboBox101
        // Row "missing name with 現在層": 欠番 is not in the list but 現在層 is, so ComboBox101 falls back
        // to it. Row "list ends at an empty field": A,,B keeps only A, so B is never found and,
        // with no 現在層, nothing is selected.
        const char* thin;  // ComboBox102, whose key is missing: "現在層"
    } rows[] = {
        {"named item",
         "[画層]\n一覧=0,外形,中心線\n[ねじ穴]\n太線画層=外形",
         {"0", "外形", "中心線"},
         "外形",
         ""},
        {"missing name without 現在層",
         "[画層]\n一覧=0,外形,中心線\n[ねじ穴]\n太線画層=欠番",
         {"0", "外形", "中心線"},
         "",
         ""},
        {"missing name with 現在層",
         "[画層]\n一覧=外形,現在層\n[ねじ穴]\n太線画層=欠番",
         {"外形", "現在層"},
         "現在層",
         "現在層"},
        {"exact case", "[画層]\n一覧=a,A\n[ねじ穴]\n太線画層=A", {"a", "A"}, "A", ""},
        {"list ends at an empty field", "[画層]\n一覧=A,,B\n[ねじ穴]\n太線画層=B", {"A"}, "", ""},
        {"empty list", "[画層]\n一覧=", {}, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        write_ini(row.file);
        open_palette();
        for (const char* combo : kLayerCombos)
            EXPECT_EQ(items(combo), row.items) << combo;
        EXPECT_EQ(text("ComboBox101"), row.thick);
        EXPECT_EQ(text("ComboBox102"), row.thin);
        // ComboBox108 keeps its seven fixed numbers whatever the layer list holds.
        EXPECT_EQ(items("ComboBox108"),
                  (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
        // The palette is reset without closing, so nothing is saved between rows and each row's
        // write_ini fully decides the next read.
        palette_.reset();
    }
}

TEST_F(SettingsFile, LayerModeChecksTheLayerButtonAndEnablesTheBoltLayers) {
    const struct {
        const char* value;
        bool layer_mode;
    } rows[] = {{"層", true}, {"色", false}, {"", false}, {"画層", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        write_ini(std::string("[ボルト]\n色or層=") + row.value);
        open_palette();
        EXPECT_EQ(checked("RadioButton102"), row.layer_mode);
        EXPECT_EQ(checked("RadioButton101"), !row.layer_mode);
        for (const char* name : {"ComboBox109", "ComboBox111", "Label112", "Label114"})
            EXPECT_EQ(enabled(name), row.layer_mode) << name;
        for (const char* name : {"ComboBox108", "ComboBox110", "Label111", "Label113"})
            EXPECT_EQ(enabled(name), !row.layer_mode) << name;
        // ComboBox107 stays enabled in both modes, unlike the two pairs above.
        EXPECT_TRUE(enabled("ComboBox107"));
        close_palette();
        // The save writes only 層 or 色, so "" and 画層 come back as 色.
        EXPECT_EQ(saved("ボルト", "色or層"), row.layer_mode ? "層" : "色");
    }
}

TEST_F(SettingsFile, ScreenSectionPlacesThePaletteAndSetsTheHostLink) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        std::string file;
        bool default_place;
        QPoint place;
        const char* version;
        // Each row's file and the placement, version and delays expected after opening with it.
        unsigned command_delay, confirm_delay;
    } rows[] = {
        {"saved place and version",
         "[画面]\nLeft=10\nTop=20\nAutoCAD=LT 2014\n2014cmnd=0",
         false,
         {10, 20},
         "LT 2014",
         0,
         250},
        {"place on no screen", "[画面]\nLeft=100000\nTop=20", true, {}, "LT 2000", 50, 250},
        {"unknown version and delays out of range",
         "[画面]\nAutoCAD=LT 2099\n2014cmnd=-1\n2014text=6000",
         true,
         {},
         "LT 2000",
         50,
         250},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        write_ini(row.file);
        // Set to a non-default value first: the LT 2000 expected for files without a valid version
        // shows that opening resets the link to the default rather than keeping what came before.
        link_.apply_target_version("2006"); // whatever came before is replaced
        open_palette();
        const QSize size = palette_->frameGeometry().size();
        // In the first row, 2014cmnd=0 is accepted while the key left out keeps 250. In the third
        // row, -1 and 6000 both fall back to 50 and 250. In the second row, Left=100000 lies on no
        // screen, so the default place is used.
        const QPoint place = row.default_place
                                 ? QPoint(area.left() + area.width() - size.width(),
                                          area.top() + area.height() / 2 - size.height() / 2)
                                 : row.place;
        EXPECT_EQ(palette_->pos(), place);
        EXPECT_EQ(link_.target_version(), row.version);
        EXPECT_EQ(link_.lt2014_command_delay_ms(), row.command_delay);
        EXPECT_EQ(link_.lt2014_confirm_delay_ms(), row.confirm_delay);
        palette_.reset();
    }
}

TEST_F(SettingsFile, KeywayFitSelectsTheEqualItemOrNone) {
    // 普通形 is item 1. A value that is not an item, or an empty one, leaves no selection.
    const std::pair<const char*, int> rows[] = {{"普通形", 1}, {"自由形", -1}, {"", -1}};
    for (const auto& [value, index] : rows) {
        SCOPED_TRACE(value);
        write_ini(std::string("[キー溝]\n形式=") + value);
        open_palette();
        EXPECT_EQ(control<QComboBox>("ComboBox203")->currentIndex(), index);
        close_palette();
        // With no selection the save writes an empty value, so 自由形 is not carried through to the
        // file.
        EXPECT_EQ(saved("キー溝", "形式"), index < 0 ? "" : value);
    }
}

// 細線色=9 has no item, and the bolt panel's layer names are not in the list without 現在層:
// the combos stay without a selection, and the drawing still gets no empty layer or colour.
TEST_F(SettingsFile, ComboWithoutASelectionNeverGivesAnEmptyLayerOrColour) {
    // Each call writes a file whose only layer is 外形 and whose 太線画層 names a layer not in the list,
    // then starts a fresh host and palette and draws one bolt at (100, 50).
    const auto draw_bolt = [this](const char* thin_colour) {
        write_ini(std::string("[画層]\n一覧=外形\n[ボルト]\n分解=1\n太線画層=欠番\n細線色=") +
                  thin_colour + "\n破線色=3");
        start();
        palette_->palette_menu()->capture()->trigger();
        show_page("ボルト");
        choose(control<QComboBox>("ComboBox7"), "六角ナット"); // its thread circle is thin
        host_->queue_pick({100, 50});
        palette_->button_pressed(QStringLiteral("作図"));
        EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
        std::vector<sim::Entity> drawn = host_->drawing().entities();
        EXPECT_FALSE(drawn.empty());
        return drawn;
    };
    const auto count = [](const std::vector<sim::Entity>& entities, int colour) {
        return std::count_if(entities.begin(), entities.end(),
                             [colour](const sim::Entity& e) { return e.colour == colour; });
    };

    const std::vector<sim::Entity> coloured = draw_bolt("2");
    // The first run, with thin colour 2, is the control: it shows which entities carry the thin
    // colour.
    ASSERT_GT(count(coloured, 2), 0) << "the top view has a thin line";
    close_palette();
    // Dropping the host makes the second run start from an empty drawing, so the two entity lists
    // can be compared one to one.
    host_.reset();

    const std::vector<sim::Entity> drawn = draw_bolt("9");
    // 9 is not among the items "1" to "7", so ComboBox108 selects nothing. 欠番 is not in a list
    // without 現在層, so ComboBox107 selects nothing too.
    EXPECT_EQ(control<QComboBox>("ComboBox108")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>("ComboBox107")->currentIndex(), -1);
    EXPECT_TRUE(dialogs_.messages.empty());
    ASSERT_EQ(drawn.size(), coloured.size());
    for (const sim::Entity& e : drawn) {
        // With no layer selected, every entity goes to the drawing's current layer.
        EXPECT_EQ(e.layer, host_->drawing().current_layer());
        EXPECT_TRUE(e.colour == 256 || e.colour == 3) << e.colour;
    }
    // Every entity that had colour 2 in the first run now has colour 256, and the others keep
    // theirs. For example, 10 at 256 and 4 at 2 before must give 14 at 256 now.
    EXPECT_EQ(count(drawn, 256), count(coloured, 256) + count(coloured, 2));
    close_palette();
    // A combo without a selection saves an empty value, so the unmatched 9 and 欠番 are not written
    // back.
    EXPECT_EQ(saved("ボルト", "細線色"), "");
    EXPECT_EQ(saved("ボルト", "太線画層"), "");
}

TEST_F(SettingsFile, CounterboreOverrideOfM2_6IsDrawnAndWrittenBack) {
    write_ini("[M2.6]\nD=5\nH2=1.5");
    start();
    EXPECT_EQ(table_[2].D, 5);
    EXPECT_EQ(table_[2].H2, 1.5);
    choose(control<QComboBox>("ComboBox1"), "M2.6");
    choose(control<QComboBox>("ComboBox2"), "座ぐり");
    EXPECT_TRUE(dialogs_.messages.empty()); // no "M2.6 の 座ぐり は描けません。"
    host_->queue_pick({10, 20});
    palette_->button_pressed(QStringLiteral("作図"));
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
    std::vector<double> radii;
    for (const sim::Entity& e : host_->drawing().entities())
        if (e.kind == EntityKind::circle) radii.push_back(e.radius);
    // Exactly two circles are drawn, and their radii are half the diameters: 3 / 2 = 1.5 and 5 / 2
    // = 2.5.
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_DOUBLE_EQ(radii[0], 1.5); // the clearance hole, d1 = 3
    EXPECT_DOUBLE_EQ(radii[1], 2.5); // the counterbore from the file
    close_palette();
    EXPECT_EQ(saved("M2.6", "D"), "5");
    EXPECT_EQ(saved("M2.6", "H2"), "1.5");
    // d1 is not in the file but is written from the table, and M3's untouched row is written with
    // its table value.
    EXPECT_EQ(saved("M2.6", "d1"), "3");
    EXPECT_EQ(saved("M3", "D"), "6.5");
}

TEST_F(SettingsFile, SavedAfterOkInTheVersionDialogButNotAfterCancel) {
    start({.version = "LT 2006"});
    // A nullopt answer stands for Cancel, and the file stays absent after it.
    dialogs_.version_answers.push_back(std::nullopt);
    palette_->palette_menu()->target_version()->trigger();
    EXPECT_FALSE(fs::exists(ini()));
    // OK saves even when the chosen version equals the current one.
    dialogs_.version_answers.push_back("LT 2006");
    palette_->palette_menu()->target_version()->trigger();
    EXPECT_EQ(saved("画面", "AutoCAD"), "LT 2006");
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(SettingsFile, SavedWhenTheApplicationQuitsWithoutTheCloseOfThePalette) {
    open_palette();
    control<QLineEdit>("Edit102")->setText(QStringLiteral("7"));
    bool closed = false;
    QObject::connect(palette_.get(), &PaletteWindow::closed, [&closed] { closed = true; });
    // The session ending quits the event loop; the palette's close never comes.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // exec returns only after the queued quit, so the save checked below comes from the
    // application quitting, not from the palette's close.
    QCoreApplication::exec();
    EXPECT_FALSE(closed);
    EXPECT_EQ(saved("仕上", "サイズ"), "7");
}

TEST_F(SettingsFile, FileThatAlreadyHoldsTheSettingsIsLeftAsItIs) {
    open_palette();
    close_palette(); // writes every setting
    // The same settings with LF line ends and a comment: rewriting would change both.
    std::string bytes = read_bytes();
    // Turns every CR LF back into LF. Each replacement shortens the string, so the search restarts
    // from the beginning until none is left.
    for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;)
        bytes.replace(at, 2, "\n");
    bytes = "; kept\n" + bytes;
    write_bytes(bytes);
    restart();
    close_palette();
    // Settings that already match leave the file untouched, LF ends and comment included.
    EXPECT_EQ(read_bytes(), bytes);

    restart(); // a changed value writes the file as ever
    control<QLineEdit>("Edit102")->setText(QStringLiteral("7"));
    close_palette();
    EXPECT_EQ(saved("仕上", "サイズ"), "7");
    // Once a value changes the whole file is rewritten with CR LF, yet the comment line is carried
    // over.
    EXPECT_NE(read_bytes().find("; kept\r\n"), std::string::npos);
}

TEST_F(SettingsFile, FailedSaveIsToldOnceUntilASaveSucceeds) {
    // The settings file beside a program in a folder that does not exist cannot be written.
    palette_ = std::make_unique<PaletteWindow>(PaletteEnvironment{
        link_, desktop_, dialogs_, table_, folder_ / "gone" / "tessaly", nullptr});
    // Two failures in a row produce only one message.
    EXPECT_FALSE(palette_->save_settings());
    EXPECT_FALSE(palette_->save_settings());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::confirmation);
    EXPECT_TRUE(dialogs_.messages[0].text.starts_with("設定を保存できませんでした。"));

    fs::create_directories(folder_ / "gone");
    // Creating the folder makes the save succeed, and a success re-arms the message for the next
    // failure.
    EXPECT_TRUE(palette_->save_settings());
    EXPECT_TRUE(fs::exists(folder_ / "gone" / "tessaly.ini"));
    fs::remove_all(folder_ / "gone");
    EXPECT_FALSE(palette_->save_settings());
    EXPECT_EQ(dialogs_.messages.size(), 2u); // a new failure after a success is told again
}

TEST_F(SettingsFile, FileThatCouldNotBeReadIsNeverOverwritten) {
    const std::string bytes = "[\x89\xE6\x96\xCA]\r\nLeft=\x81\r\n"; // a lead byte alone
    write_bytes(bytes);
    open_palette();
    // A file that cannot be decoded opens with the defaults and without a message.
    EXPECT_EQ(palette_->settings_status(), ProfileStatus::unreadable);
    EXPECT_EQ(text("Edit1"), "6"); // the defaults
    EXPECT_TRUE(dialogs_.messages.empty());
    // Saving refuses to replace the unreadable file and says so once. The close below tries again
    // but adds no second message.
    EXPECT_FALSE(palette_->save_settings());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_TRUE(dialogs_.messages[0].text.starts_with("設定ファイルを読み込めなかったので"));
    close_palette();
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(read_bytes(), bytes);
    // Only tessaly.ini may remain in the folder: the refused saves leave no other file beside it.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename(), "tessaly.ini") << "left behind";
}

} // namespace
} // namespace tessaly::testing
