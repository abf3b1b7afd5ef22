// The palette as it opens and as its pages, settings mode and menu change it.
#include "gui/settings_panels.h"
#include "palette_fixture.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <fstream>
#include <set>

namespace tessaly::testing {
namespace {

// This fixture has no host and calls only open_palette(), so these tests look at the window as it
// opens and as clicks in it change it.
class PaletteLayout : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        open_palette();
    }

    // What a control shows: the text of edits and combos, "on"/"off" for check and radio buttons.
    std::string shown(const char* name) const {
        // Checks combo first, then line edit, then any button. Check and radio buttons are
        // checkable and report on/off, while push buttons report their caption. Any other widget
        // gives "?".
        QWidget* widget = control(name);
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->currentText().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->isCheckable() ? (button->isChecked() ? "on" : "off")
                                         : button->text().toStdString();
        return "?";
    }
    std::vector<std::string> items(const char* name) const {
        std::vector<std::string> texts;
        auto* combo = control<QComboBox>(name);
        // The null check keeps a missing combo from crashing; control() has already recorded that
        // failure.
        for (int i = 0; combo && i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdString());
        return texts;
    }
    // isEnabledTo the palette: a control counts as disabled when it, or any parent up to the
    // palette, is disabled, whatever the palette's own state.
    bool enabled(const char* name) const { return control(name)->isEnabledTo(palette_.get()); }
};

TEST_F(PaletteLayout, OpensOnTheScrewHolePageWithThePagesInOrder) {
    const std::vector<std::string> order{"ねじ穴", "ボルト",   "面取寸法", "仕上",
                                         "キー溝", "止め輪溝", "中心線",   "ＸＹ座標"};
    // Tab order does not follow sheet numbering: TabSheet4 is the second tab and TabSheet2 the
    // fourth.
    const std::vector<std::string> sheets{"TabSheet1", "TabSheet4", "TabSheet3", "TabSheet2",
                                          "TabSheet5", "TabSheet6", "TabSheet7", "TabSheet8"};
    PageControl* pages = palette_->pages();
    ASSERT_EQ(pages->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pages->caption(i).toStdString(), order[static_cast<std::size_t>(i)]);
        EXPECT_EQ(pages->page(i)->objectName().toStdString(), sheets[static_cast<std::size_t>(i)]);
    }
    // The first tab, ねじ穴, is current when the palette opens.
    EXPECT_EQ(pages->current_index(), 0);
    EXPECT_EQ(palette_->windowTitle().toStdString(), "Tessaly Ver.3.30β");
    EXPECT_EQ(palette_->objectName(), QStringLiteral("TForm1"));
}

TEST_F(PaletteLayout, ControlsStartWithTheFormsDefaults) {
    // Each row gives a control's name, what shown() reports for it, and whether it is enabled
    // relative to the palette.
    const struct {
        const char* name;
        std::string value;
        bool enabled;
    } rows[] = {
        {"ComboBox1", "M3", true},
        {"ComboBox2", "タップ（止）", true},
        {"CheckBox2", "off", true},
        {"Edit1", "6", false},
        {"Edit2", "3", false},
        {"ComboBox3", "実線", true},
        {"CheckBox1", "off", true},
        {"ComboBox6", "M3", true},
        {"ComboBox7", "六角穴付ボルト", true},
        {"CheckBox7", "off", true},
        {"ComboBox8", "5", false},
        {"CheckBox4", "off", true},
        {"CheckBox5", "off", true},
        {"ComboBox9", "実線", true},
        {"CheckBox3", "off", false},
        {"CheckBox6", "off", true},
        {"Edit3", "C1", true},
        {"RadioButton1", "off", true},
        {"RadioButton2", "on", true},
        {"ComboBox5", "1", true},
        {"ComboBox201", "断面", true},
        {"CheckBox201", "off", true},
        {"Edit201", "8", true},
        {"Edit202", "10", false},     // the section view needs no length
        {"ComboBox202", "2×2", true}, // chosen for 8 at the start
        {"ComboBox204", "実線", true},
        {"ComboBox251", "Ｃ型（穴）", true},
        {"Edit251", "10", true},
        {"ComboBox253", "実線", true},
        {"ComboBox252", "10", true}, // chosen for 10 at the start
        {"CheckBox251", "on", true},
        {"ComboBox4", "直線", true},
        {"CheckBox8", "off", true},
        {"Edit4", "10", false},
        {"ComboBox10", "クリップボード", true},
        {"CheckBox10", "off", true},
        {"ComboBox11", "ポリライン", true},
        {"CheckBox9", "off", true},
        {"ComboBox101", "現在層", true},
        {"Edit101", "2", true},
        {"Edit102", "3", true},
        {"RadioButton101", "on", true},
        {"RadioButton102", "off", true},
        {"ComboBox108", "4", true}, // the settings file's default
        {"ComboBox109", "現在層", false},
        {"ComboBox110", "4", true}, // the settings file's default
        {"ComboBox111", "現在層", false},
        {"CheckBox101", "off", true},
        {"ComboBox203", "", true},
        {"CheckBox252", "on", true},
        {"Button1", "作図", true},
        {"Button2", "↑", false},
        {"Button3", "←", false},
        {"Button4", "↓", false},
        {"Button5", "→", false},
        {"Button6", "左上", true},
        {"Button7", "右上", true},
        {"Button8", "左下", true},
        {"Button9", "右下", true},
    };
    for (const auto& row : rows) {
        // SCOPED_TRACE tags each failure with the control's name, since all rows share one loop.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shown(row.name), row.value);
        EXPECT_EQ(enabled(row.name), row.enabled);
    }
    EXPECT_EQ(items("ComboBox1"),
              (std::vector<std::string>{"M2", "M2.5", "M2.6", "M3", "M4", "M5", "M6", "M8", "M10",
                                        "M12", "M14", "M16", "M20", "M24"}));
    // ComboBox6 has the same fourteen sizes as ComboBox1.
    EXPECT_EQ(items("ComboBox6"), items("ComboBox1"));
    EXPECT_EQ(items("ComboBox8"),
              (std::vector<std::string>{"0", "5", "6", "8", "10", "12", "16", "20", "25", "30"}));
    EXPECT_EQ(items("ComboBox108"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(items("ComboBox9"),
              (std::vector<std::string>{"実線", "首下無し", "首下破線", "破線"}));
    EXPECT_EQ(palette_->panels()->layer_combos().size(), 9u);
}

TEST_F(PaletteLayout, TabsFollowAFontChangeOfThePageControl) {
    PageControl* pages = palette_->pages();
    QFont font = pages->font();
    font.setPixelSize(24);
    pages->setFont(font);
    // Captions were measured when added; a new font measures them again.
    const QFontMetrics metrics(font);
    // With a 24-pixel font, each tab must be at least as wide as its caption.
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_GE(pages->tab(i)->width(), metrics.horizontalAdvance(pages->caption(i)))
            << pages->caption(i).toStdString();
}

TEST_F(PaletteLayout, ButtonClusterStandsWhereTheFormPutsIt) {
    // The arrows form a cross around Button1 at (40, 352). ↑ and ↓ sit 32 above and below it, and
    // ← and → sit 32 to the left and right, so the 33-pixel buttons overlap by one pixel. The
    // 25-pixel corner buttons sit at x 8 or 80 and y 320 or 392.
    const struct {
        int number;
        QRect geometry;
    } rows[] = {
        {1, {40, 352, 33, 33}}, {2, {40, 320, 33, 33}}, {3, {8, 352, 33, 33}},
        {4, {40, 384, 33, 33}}, {5, {72, 352, 33, 33}}, {6, {8, 320, 25, 25}},
        {7, {80, 320, 25, 25}}, {8, {8, 392, 25, 25}},  {9, {80, 392, 25, 25}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(button(row.number)->geometry(), row.geometry);
        // Only corner buttons 6 to 9 start hidden.
        EXPECT_EQ(button(row.number)->isHidden(), row.number >= 6);
    }
    EXPECT_EQ(button(6)->font().pixelSize(), 11);
    EXPECT_EQ(palette_->pages()->geometry(), QRect(0, 0, 113, 313));
    // The grid takes the pages' place, 113 by 313, and starts hidden with two columns.
    EXPECT_EQ(palette_->grid()->geometry(), palette_->pages()->geometry());
    EXPECT_TRUE(palette_->grid()->isHidden());
    EXPECT_EQ(palette_->grid()->columnCount(), 2);
}

TEST_F(PaletteLayout, EveryControlFitsOnItsPageAndPanel) {
    palette_->show();
    // Captions take their size when they first show: every page and panel is shown.
    palette_->palette_menu()->settings()->trigger();
    // Collects the distinct group boxes found visible on any page.
    std::set<QString> panels_seen;
    const auto expect_inside = [](QWidget* area) {
        SCOPED_TRACE(area->objectName().toStdString());
        // Direct children only, so each page and group box is checked against its own rectangle
        // and not its children's.
        for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(child->objectName().toStdString() + " " +
                         child->property("text").toString().toStdString());
            EXPECT_TRUE(area->rect().contains(child->geometry()));
        }
    };
    PageControl* pages = palette_->pages();
    for (int i = 0; i < pages->count(); ++i) {
        pages->tab(i)->click(); // a page gets its size when it shows
        // Each page must stay shorter than the 313-pixel page control that holds it.
        EXPECT_LT(pages->page(i)->height(), 313);
        expect_inside(pages->page(i));
        for (QGroupBox* box : palette_->client()->findChildren<QGroupBox*>()) {
            if (!box->isVisible()) continue;
            expect_inside(box);
            panels_seen.insert(box->objectName());
        }
    }
    // Six group boxes, GroupBox101 to GroupBox106, each visible on some page in settings mode.
    EXPECT_EQ(panels_seen.size(), 6u);
}

TEST_F(PaletteLayout, ToleranceMemosShowInTheFixedPitchFace) {
    palette_->show();
    // Settings mode is turned on so the panels and their memos can be visible.
    palette_->palette_menu()->settings()->trigger();
    // Their lower deviations stand under the upper ones only in a fixed-pitch face, given to
    // them when they first show.
    for (const auto& [page, memo] :
         {std::pair{"キー溝", palette_->panels()->keyway().tolerances},
          std::pair{"止め輪溝", palette_->panels()->ring_groove().tolerances}}) {
        SCOPED_TRACE(page);
        show_page(page);
        ASSERT_TRUE(memo->isVisible());
        // QFontInfo reports the face actually resolved, not the one requested.
        const QString face = QFontInfo(memo->font()).family();
        // Either face passes, depending on which fonts the system has.
        EXPECT_TRUE(face == QStringLiteral("ＭＳ ゴシック") || face == QStringLiteral("IPAGothic"))
            << face.toStdString();
    }
}

TEST_F(PaletteLayout, WindowIsTopmostFixedAndDrawnInTheFormsFont) {
    EXPECT_TRUE(palette_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(palette_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    palette_->show();
    palette_->layout()->activate();
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(palette_->minimumSize(), palette_->maximumSize());
    // The client is 113 wide, like the pages. Its 424-pixel height leaves room below the 313-high
    // pages for the buttons, the lowest of which end at 417.
    EXPECT_EQ(palette_->client()->size(), QSize(113, 424));
    // The form's face, or where it is missing the one that stands in for it.
    const QString face = QFontInfo(palette_->font()).family();
    EXPECT_TRUE(face == QStringLiteral("ＭＳ Ｐゴシック") || face == QStringLiteral("IPAPGothic"))
        << face.toStdString();
    EXPECT_EQ(palette_->font().pixelSize(), 12);
}

TEST_F(PaletteLayout, EachPageChoosesItsButtonsPanelAndDimensionList) {
    // arrows: Button2 to Button5 enabled and Button1 disabled. corners: Button6 to Button9 shown.
    // panel: the one group box not hidden. dimension_list: whether the 寸法一覧 item is enabled.
    const struct {
        const char* page;
        bool arrows;
        bool corners;
        const char* panel; // "": none
        bool dimension_list;
    } rows[] = {
        {"仕上", true, false, "GroupBox102", false},
        {"キー溝", true, false, "GroupBox105", false},
        {"止め輪溝", true, false, "GroupBox106", false},
        {"面取寸法", false, true, "GroupBox103", false},
        {"ＸＹ座標", false, false, "", false},
        {"中心線", false, false, "", false},
        {"ボルト", false, false, "GroupBox104", true},
        {"ねじ穴", false, false, "GroupBox101", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        show_page(row.page);
        // Button1 is enabled exactly when the arrows are not.
        EXPECT_EQ(button(1)->isEnabled(), !row.arrows);
        for (int number = 2; number <= 5; ++number)
            EXPECT_EQ(button(number)->isEnabled(), row.arrows);
        for (int number = 6; number <= 9; ++number)
            EXPECT_EQ(!button(number)->isHidden(), row.corners);
        for (const char* panel : {"GroupBox101", "GroupBox102", "GroupBox103", "GroupBox104",
                                  "GroupBox105", "GroupBox106"})
            EXPECT_EQ(!control(panel)->isHidden(), std::string(panel) == row.panel) << panel;
        EXPECT_EQ(palette_->palette_menu()->dimension_list()->isEnabled(), row.dimension_list);
    }
}

TEST_F(PaletteLayout, CentreLineLengthChoosesTheArrows) {
    show_page("中心線");
    auto* length = control<QCheckBox>("CheckBox8");
    // With the length on, Edit4 becomes enabled and the arrows replace Button1 for 直線.
    length->click();
    EXPECT_TRUE(enabled("Edit4"));
    EXPECT_TRUE(button(2)->isEnabled());
    EXPECT_FALSE(button(1)->isEnabled());
    // 十字 switches back to Button1 even though the length stays on.
    choose(control<QComboBox>("ComboBox4"), "十字");
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_TRUE(enabled("Edit4")); // the field follows the check box only
    length->click();
    EXPECT_FALSE(enabled("Edit4"));
}

TEST_F(PaletteLayout, SideViewOfTheScrewHoleChoosesFieldsAndArrows) {
    // ボルト穴 with the side view on enables Edit1 but not Edit2 and uses the arrows instead of
    // Button1. Turning the side view off brings Button1 back and disables Edit1.
    choose(control<QComboBox>("ComboBox2"), "ボルト穴");
    control<QCheckBox>("CheckBox2")->click();
    EXPECT_TRUE(enabled("Edit1"));
    EXPECT_FALSE(enabled("Edit2"));
    EXPECT_FALSE(button(1)->isEnabled());
    EXPECT_TRUE(button(5)->isEnabled());
    control<QCheckBox>("CheckBox2")->click();
    EXPECT_FALSE(enabled("Edit1"));
    EXPECT_TRUE(button(1)->isEnabled());
    EXPECT_FALSE(button(5)->isEnabled());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PaletteLayout, UnavailableCounterboreIsRefusedWhicheverIsChosenFirst) {
    // M2.6 under the default タップ（止） gives no message. Choosing 座ぐり while M2.6 is set gives the
    // first message, and choosing M2.6 again with 座ぐり set gives the second, so the check runs from
    // either combo.
    choose(control<QComboBox>("ComboBox1"), "M2.6");
    choose(control<QComboBox>("ComboBox2"), "座ぐり");
    choose(control<QComboBox>("ComboBox1"), "M2.6");
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    for (const ShownMessage& message : dialogs_.messages) {
        EXPECT_EQ(message.kind, MessageKind::information);
        EXPECT_EQ(message.text, "M2.6 の 座ぐり は描けません。");
    }
}

TEST_F(PaletteLayout, BoltPenModeEnablesColoursOrLayers) {
    show_page("ボルト");
    // RadioButton102 enables ComboBox109 and ComboBox111 with their labels and disables
    // ComboBox108 and ComboBox110 with theirs; RadioButton101 reverses this. ComboBox107 stays
    // enabled in both modes.
    control<QRadioButton>("RadioButton102")->click();
    for (const char* name : {"ComboBox109", "ComboBox111", "Label112", "Label114"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : {"ComboBox108", "ComboBox110", "Label111", "Label113"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("ComboBox107"));
    control<QRadioButton>("RadioButton101")->click();
    EXPECT_TRUE(enabled("ComboBox108"));
    EXPECT_FALSE(enabled("ComboBox109"));
}

TEST_F(PaletteLayout, SettingsModeAddsThePanelAreaAndTheLayerItem) {
    palette_->show();
    palette_->layout()->activate();
    // Height in normal mode, compared again after settings mode is turned off.
    const int normal = palette_->height();
    QAction* settings = palette_->palette_menu()->settings();
    QAction* layers = palette_->palette_menu()->layers();
    // The 画層 item is enabled only in settings mode.
    EXPECT_FALSE(layers->isEnabled());
    // 中心線 has no panel, so every group box should stay hidden even in settings mode.
    show_page("中心線");
    settings->trigger();
    palette_->layout()->activate();
    // The client grows from 424 to 641, which is 217 pixels, and the window grows by the same
    // amount.
    EXPECT_EQ(palette_->client()->height(), 641);
    EXPECT_EQ(palette_->height() - normal, 217);
    EXPECT_TRUE(layers->isEnabled());
    for (QGroupBox* box : palette_->client()->findChildren<QGroupBox*>())
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString(); // nothing on 中心線
    // A second trigger returns the window to its normal size.
    settings->trigger();
    palette_->layout()->activate();
    EXPECT_EQ(palette_->client()->height(), 424);
    EXPECT_EQ(palette_->height(), normal);
    EXPECT_FALSE(layers->isEnabled());
}

TEST_F(PaletteLayout, MenuListsItsItemsInOrder) {
    // Fifteen actions in menu order, with separators recorded as empty text.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"menu_help_help", "ヘルプ(&H)"},
        {"menu_help_dmy1", ""},
        {"menu_help_sett", "設定(&S)"},
        {"menu_help_gaso", "画層(&G)"},
        {"menu_help_dmy3", ""},
        {"menu_help_catc", "捕捉(&C)"},
        {"menu_help_info", "捕捉情報(&I)"},
        {"menu_help_trgt", "対象バージョン(&T)"},
        {"menu_help_dmy4", ""},
        {"menu_help_jis", "寸法一覧(&J)"},
        {"menu_help_dmy5", ""},
        {"menu_help_moji", "文字取得(&M)"},
        {"menu_help_blck", "ブロック引出線(&B)"},
        {"menu_help_dmy6", ""},
        {"menu_help_vers", "バージョン情報(&A)"},
    };
    QMenu* menu = palette_->palette_menu()->menu();
    EXPECT_EQ(menu->title().toStdString(), "ヘルプ(&H)");
    // The menu bar holds only this one menu.
    EXPECT_EQ(palette_->menuBar()->actions().size(), 1);
    std::vector<std::pair<std::string, std::string>> items;
    for (QAction* action : menu->actions())
        items.emplace_back(action->objectName().toStdString(),
                           action->isSeparator() ? "" : action->text().toStdString());
    EXPECT_EQ(items, expected);
}

TEST_F(PaletteLayout, HelpOpensTheManualOrSaysThereIsNone) {
    // folder_ has no readme.txt yet, so the help item shows the message and opens nothing.
    palette_->palette_menu()->help()->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::information);
    EXPECT_EQ(dialogs_.messages[0].text, "マニュアルはありません。あしからず。\r\n\r\nm(_ _)m");
    EXPECT_TRUE(opened_.empty());

    // Once readme.txt is in the palette's folder, help hands it to the opener that records into
    // opened_, and no second message appears.
    std::ofstream(folder_ / "readme.txt") << "manual";
    palette_->palette_menu()->help()->trigger();
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], folder_ / "readme.txt");
}

TEST_F(PaletteLayout, VersionBoxNamesTheProgramFile) {
    palette_->palette_menu()->version()->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::information);
    EXPECT_EQ(dialogs_.messages[0].text, "バージョン情報\r\n\r\nTessaly tessaly\r\n\r\nVer.3.30β");
}

TEST_F(PaletteLayout, TextToolItemsOpenNothingWithoutAHost) {
    // 寸法一覧 opens its window: dimension_list_window_test.cpp; the text tools with a host:
    // text_tool_windows_test.cpp.
    int shown = 0;
    // Counts each modal dialog instead of running it; the comma expression returns 0 after
    // counting.
    palette_->set_modal_runner([&shown](QDialog&) { return ++shown, 0; });
    for (QAction* action :
         {palette_->palette_menu()->text_tool(), palette_->palette_menu()->block_leader()})
        action->trigger();
    // Without a host, neither item opens a dialog or sends any message on the desktop.
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(desktop_.messages().empty());
}

} // namespace
} // namespace tessaly::testing
