// TForm6 and TForm7 beside the substitute host: handlers, menu opening, 取得 and 取得＆引出
// through the windows, and the replacement rows in the settings file.
#include "gui/text_tool_windows.h"
#include "palette_fixture.h"
#include "text_tools/text_tool_settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tessaly::testing {
namespace {

// Adds a helper that opens a text tool from the palette's menu with the modal loop replaced, so
// each test can work with the live window before the menu action returns.
class TextToolWindowsTest : public PaletteTest {
  protected:
    // Opens the tool from the palette's menu; the modal run is replaced by `inside`.
    void open(bool leader, const std::function<void(QDialog&)>& inside) {
        // The replacement shows the dialog, runs the test's body while it is visible, hides it and
        // reports 0 as the modal result, so trigger() below returns only after `inside` has
        // finished.
        palette_->set_modal_runner([&](QDialog& dialog) {
            dialog.show();
            inside(dialog);
            dialog.hide();
            return 0;
        });
        (leader ? palette_->palette_menu()->block_leader() : palette_->palette_menu()->text_tool())
            ->trigger();
    }
};

// Builds a text entity at (x, y) with height 2.5 and the given content, for the host's drawing.
sim::Entity text(double x, double y, const char* content) {
    sim::Entity e;
    e.kind = sim::EntityKind::text;
    e.p1 = {x, y};
    e.height = 2.5;
    e.text = content;
    return e;
}

// Checks how the sort choice controls the other inputs: 表形式 enables both tolerances and the
// separator, 選択順 disables them and the dimension check, and なし enables the dimension check again.
TEST_F(TextToolWindowsTest, SortChoiceEnablesTheTableAndDisablesDimensions) {
    start();
    TextAcquisitionWindow& w = *palette_->text_window();
    EXPECT_FALSE(w.tolerance_x_edit()->isEnabled());
    choose(w.sort_combo(), "表形式");
    EXPECT_TRUE(w.tolerance_x_edit()->isEnabled());
    EXPECT_TRUE(w.separator_combo()->isEnabled());
    // The box is ticked before switching to 選択順 so the test shows that the switch clears the tick
    // as well as disabling the box.
    w.dimension_check()->setChecked(true);
    choose(w.sort_combo(), "選択順");
    EXPECT_FALSE(w.tolerance_y_edit()->isEnabled());
    EXPECT_FALSE(w.dimension_check()->isEnabled());
    EXPECT_FALSE(w.dimension_check()->isChecked());
    // Enabled again by なし, the dimension box stays unticked: the tick cleared by 選択順 is not
    // brought back.
    choose(w.sort_combo(), "なし");
    EXPECT_TRUE(w.dimension_check()->isEnabled());
    EXPECT_FALSE(w.dimension_check()->isChecked());
    EXPECT_EQ(w.size(), QSize(113, 588));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("文字取得"));
}

TEST_F(TextToolWindowsTest, AcquiresFromTheMenuAppendsAndClearsOnReopening) {
    start();
    host_->drawing().add_entity(text(0, 0, "A"));
    host_->drawing().add_entity(text(0, 5, "B"));
    // Selections are taken in queue order, so the first click acquires "B" (index 1) and the
    // second "A" (index 0).
    host_->queue_selection({1});
    host_->queue_selection({0});
    bool opened = false;
    open(false, [&](QDialog& dialog) {
        auto& w = static_cast<TextAcquisitionWindow&>(dialog);
        opened = true;
        // The window opens at the palette's own position.
        EXPECT_EQ(w.pos(), palette_->pos());
        w.append_check()->setChecked(true);
        w.acquire_button()->click();
        w.acquire_button()->click();
        // With append on, the second click adds to the memo instead of replacing it, giving
        // "B\nA\n".
        EXPECT_EQ(w.memo()->toPlainText(), QStringLiteral("B\nA\n"));
        EXPECT_FALSE(w.acquire_button()->isHidden());
    });
    EXPECT_TRUE(opened);
    // After the window closes the clipboard holds the same text with CRLF line ends.
    EXPECT_EQ(desktop_.clipboard_text(), "B\r\nA\r\n");
    // Opening the window again starts with an empty memo, though append was on.
    open(false, [&](QDialog& dialog) {
        EXPECT_TRUE(static_cast<TextAcquisitionWindow&>(dialog).memo()->toPlainText().isEmpty());
    });
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(TextToolWindowsTest, NoKindShowsTheMessageAndTypesNothing) {
    start();
    TextAcquisitionWindow& w = *palette_->text_window();
    // The link is captured first, so the empty typed log comes from the missing kind and not from
    // having no host to type into.
    ASSERT_TRUE(link_.capture());
    w.text_check()->setChecked(false);
    w.leader_check()->setChecked(false);
    desktop_.clear_messages();
    w.acquire_button()->click();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "対象が選択されていません。");
    EXPECT_TRUE(typed().empty());
    EXPECT_FALSE(w.acquire_button()->isHidden());
}

// Opens the block leader window against LT 2014 with one block reference to "AB" selected.
TEST_F(TextToolWindowsTest, LeaderWindowFromTheMenu) {
    start({.version = "LT 2014"});
    link_.apply_target_version("LT 2014"); // as the version dialog would have chosen it
    sim::Entity block;
    block.kind = sim::EntityKind::insert;
    block.block = "AB";
    host_->drawing().add_entity(block);
    host_->queue_selection({0});
    bool opened = false;
    open(true, [&](QDialog& dialog) {
        auto& w = static_cast<BlockLeaderWindow&>(dialog);
        opened = true;
        EXPECT_EQ(w.size(), QSize(113, 443));
        // The edit box is enabled only while the leader box is ticked.
        w.leader_check()->setChecked(false);
        EXPECT_FALSE(w.edit_check()->isEnabled());
        w.leader_check()->setChecked(true);
        EXPECT_TRUE(w.edit_check()->isEnabled());
        // With the leader off, running only reads the block: its name appears in the window and on
        // the clipboard, and no entity is added.
        w.leader_check()->setChecked(false);
        w.run_button()->click();
        EXPECT_EQ(w.name_edit()->text(), QStringLiteral("AB"));
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(desktop_.clipboard_text(), "AB");
    EXPECT_EQ(host_->drawing().entities().size(), 1u);
}

// A settings file with one replacement row switched on and one of its texts set.
void write_row(const fs::path& file, const char* row, const char* text_key, const char* text) {
    // Each key is the row text plus a suffix, so row "１" with "元" writes key "１元", and "１有無"
    // switches that row on.
    ProfileDocument document;
    document.write_text("文字取得、置換", std::string(row) + text_key, text);
    document.write_flag("文字取得、置換", std::string(row) + "有無", true);
    ASSERT_TRUE(document.save(file, nullptr));
}

TEST_F(TextToolWindowsTest, ReplacementRowsLoadAndSaveWithTheSettings) {
    write_row(folder_ / "tessaly.ini", "１", "元", "ＡＢ");
    start();
    TextAcquisitionWindow& w = *palette_->text_window();
    // Row "１" from the file is the first row; the second row keeps its default source 改行.
    EXPECT_TRUE(w.rows()[0].on);
    EXPECT_EQ(w.rows()[0].source, "ＡＢ");
    EXPECT_EQ(w.rows()[1].source, "改行");
    auto rows = w.rows();
    // A target changed through set_rows reaches the file on save, and the row read from the file
    // keeps its source.
    rows[2].target = ";";
    w.set_rows(rows);
    ASSERT_TRUE(palette_->save_settings());
    const ProfileLoad load = ProfileDocument::load(folder_ / "tessaly.ini");
    EXPECT_EQ(load_replacement_rows(load.document)[2].target, ";");
    EXPECT_EQ(load_replacement_rows(load.document)[0].source, "ＡＢ");
}

TEST_F(TextToolWindowsTest, ReplacementRowsSurviveASessionThatNeverOpensTheWindow) {
    // Row "２" is index 1; its target comes from the file while its source keeps the default.
    write_row(folder_ / "tessaly.ini", "２", "先", "；");
    start();
    // The window is never opened, yet saving writes the rows back unchanged.
    ASSERT_TRUE(palette_->save_settings());
    const auto rows =
        load_replacement_rows(ProfileDocument::load(folder_ / "tessaly.ini").document);
    EXPECT_TRUE(rows[1].on);
    EXPECT_EQ(rows[1].target, "；");
    EXPECT_EQ(rows[1].source, "改行"); // the default, which the file did not set
}

} // namespace
} // namespace tessaly::testing
