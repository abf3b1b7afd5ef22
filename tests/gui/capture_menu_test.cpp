// The menu entries 捕捉, 捕捉情報 and 対象バージョン, and the version dialog itself.
#include "gui/capture_commands.h"
#include "gui/palette_texts.h"
#include "gui/target_version_dialog.h"
#include "palette_fixture.h"

#include <QTableWidget>

namespace tessaly::testing {
namespace {

// Fixture for the capture menu tests, with helpers that read the palette's menu, grid and page
// area.
class CaptureMenu : public PaletteTest {
  protected:
    PaletteMenu& menu() const { return *palette_->palette_menu(); }
    // isHidden is true only for an explicitly hidden widget, so these work whether or not the
    // palette window itself is shown.
    bool grid_shown() const { return !palette_->grid()->isHidden(); }
    bool pages_shown() const { return !palette_->pages()->isHidden(); }
    std::vector<std::string> grid_column(int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < palette_->grid()->rowCount(); ++row) {
            const QTableWidgetItem* item = palette_->grid()->item(row, column);
            // Rows without an item in the column are skipped. So the line-414 check that titles
            // are one fewer than rows means exactly one row has no title.
            if (item) texts.push_back(item->text().toStdString());
        }
        return texts;
    }
};

TEST_F(CaptureMenu, CaptureListsTheVisibleWindowsSilently) {
    start();
    menu().capture()->trigger();
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(link_.host_captured());
    const auto titles = grid_column(1);
    // The host's idle prompt window must be among the captured titles.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "ｺﾏﾝﾄﾞ: "), titles.end());
    EXPECT_EQ(palette_->grid()->rowCount(), static_cast<int>(titles.size()) + 1);
}

TEST_F(CaptureMenu, ListBuiltBeforeACaptureIsFilledByIt) {
    start();
    // One row already exists right after start, before any capture.
    ASSERT_EQ(palette_->grid()->rowCount(), 1); // built now, nothing captured yet
    menu().capture()->trigger();
    const auto titles = grid_column(1);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "ｺﾏﾝﾄﾞ: "), titles.end());
}

TEST_F(CaptureMenu, FailedCaptureSaysWhatToCheck) {
    const struct {
        const char* name;
        std::function<void()> arrange;
    } rows[] = {
        {"no host", [this] { open_palette(); }},
        {"host busy",
         [this] {
             start();
             // Typing a command leaves the host mid-command, which makes the capture fail.
             host_->type("id ");
         }},
        {"LT 2006 host without its command edit",
         [this] {
             // An LT 2006 host without a command edit, with the link switched to LT 2006 as well,
             // so the failure cannot come from a version mismatch.
             start({.version = "LT 2006", .command_edit = false});
             link_.apply_target_version("LT 2006");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialogs_.messages.clear();
        row.arrange();
        menu().capture()->trigger();
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::confirmation);
        // All three failures give the same confirmation text.
        EXPECT_EQ(dialogs_.messages[0].text, capture_failed_message);
        palette_.reset();
        host_.reset();
    }
}

TEST_F(CaptureMenu, ListOpensOnlyWithTheAccessPhrase) {
    start();
    const struct {
        const char* name;
        std::optional<std::string> answer;
    } refused[] = {{"wrong phrase", "検出窓"}, {"cancelled", std::nullopt}, {"empty", ""}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // Answers are queued one per trigger. nullopt stands for a cancelled input box.
        dialogs_.text_answers.push_back(row.answer);
        menu().capture_info()->trigger();
        // After a refused phrase, nothing changes: the entry stays unticked, the pages stay shown
        // and button 1 stays visible.
        EXPECT_FALSE(menu().capture_info()->isChecked());
        EXPECT_FALSE(grid_shown());
        EXPECT_TRUE(pages_shown());
        EXPECT_FALSE(button(1)->isHidden());
    }
    dialogs_.questions.clear();
    dialogs_.text_answers.push_back("検出窓一覧表");
    menu().capture_info()->trigger();
    // Only the correct answer's run is asked here, because the questions were cleared just before
    // it.
    EXPECT_EQ(dialogs_.questions, (std::vector<std::string>{"捕捉情報|開示？"}));
    EXPECT_TRUE(menu().capture_info()->isChecked());
    EXPECT_TRUE(grid_shown());
    EXPECT_FALSE(pages_shown());
    for (int number = 1; number <= 5; ++number)
        EXPECT_TRUE(button(number)->isHidden());

    menu().capture_info()->trigger(); // closing needs no phrase
    // Closing asks nothing, so the question count stays at 1.
    EXPECT_EQ(dialogs_.questions.size(), 1u);
    EXPECT_FALSE(menu().capture_info()->isChecked());
    EXPECT_FALSE(grid_shown());
    EXPECT_TRUE(pages_shown());
    for (int number = 1; number <= 5; ++number)
        EXPECT_FALSE(button(number)->isHidden());
}

TEST_F(CaptureMenu, ListHidesTheCornerButtonsAndARequestsEndShowsNoButtonOverIt) {
    start();
    show_page("面取寸法");
    for (int number = 1; number <= 9; ++number)
        EXPECT_FALSE(button(number)->isHidden()) << number;
    dialogs_.text_answers.push_back("検出窓一覧表");
    menu().capture_info()->trigger();
    ASSERT_TRUE(grid_shown());
    for (int number = 1; number <= 9; ++number)
        EXPECT_TRUE(button(number)->isHidden()) << number;
    // A request ending re-enables the UI. The corner buttons must still stay hidden while the grid
    // is open.
    palette_->set_ui_enabled(false);
    palette_->set_ui_enabled(true); // as a request ends
    for (int number = 1; number <= 9; ++number)
        EXPECT_TRUE(button(number)->isHidden()) << number;

    menu().capture_info()->trigger();
    for (int number = 1; number <= 9; ++number)
        EXPECT_FALSE(button(number)->isHidden()) << number;
}

TEST_F(CaptureMenu, CancelledVersionDialogChangesNothingAndDoesNotCapture) {
    start({.version = "LT 2006"});
    dialogs_.version_answers.push_back(std::nullopt);
    menu().target_version()->trigger();
    // The dialog opened with the link's current target preselected, even though the host was
    // started as LT 2006.
    EXPECT_EQ(dialogs_.version_dialogs, (std::vector<std::string>{"LT 2000"}));
    EXPECT_EQ(link_.target_version(), "LT 2000");
    EXPECT_FALSE(link_.host_captured());
    EXPECT_TRUE(dialogs_.messages.empty());
    // The grid is left with only the single row it is built with.
    EXPECT_EQ(palette_->grid()->rowCount(), 1);
}

TEST_F(CaptureMenu, ChosenVersionIsAppliedAndCaptured) {
    start({.version = "LT 2006"});
    dialogs_.version_answers.push_back("LT 2006");
    menu().target_version()->trigger();
    EXPECT_EQ(link_.target_version(), "LT 2006");
    EXPECT_EQ(link_.idle_prompt(), "コマンド: ");
    EXPECT_TRUE(link_.host_captured());
    EXPECT_TRUE(link_.command_edit_found());
    EXPECT_TRUE(dialogs_.messages.empty());

    // The chosen version is applied even though it does not match the host. The capture that
    // follows fails with the usual message.
    dialogs_.version_answers.push_back("2002"); // the wrong version: the capture says so
    menu().target_version()->trigger();
    // The dialog preselects the previous target, LT 2006.
    EXPECT_EQ(dialogs_.version_dialogs.back(), "LT 2006");
    EXPECT_EQ(link_.target_version(), "2002");
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, capture_failed_message);
}

TEST(TargetVersionDialog, ListsTheFiveVersionsWithOkAndCancel) {
    TargetVersionDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TForm5"));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "対象バージョン");
    std::vector<std::string> items;
    for (int i = 0; i < dialog.combo()->count(); ++i)
        items.push_back(dialog.combo()->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"LT 2000", "LT 2006", "LT 2014", "2002", "2006"}));
    EXPECT_FALSE(dialog.combo()->isEditable());
    EXPECT_EQ(dialog.combo()->objectName(), QStringLiteral("ComboBox1"));
    EXPECT_EQ(dialog.ok_button()->text().toStdString(), "Ok");
    EXPECT_EQ(dialog.cancel_button()->text().toStdString(), "ｷｬﾝｾﾙ");

    dialog.select("LT 2014");
    EXPECT_EQ(dialog.chosen(), "LT 2014");
    // select() ignores a text with no matching item, so the earlier choice stays chosen.
    dialog.select("LT 2099"); // no such item: the selection stays
    EXPECT_EQ(dialog.chosen(), "LT 2014");

    // open() shows the dialog without blocking, so a button click can set the result that is read
    // next.
    dialog.open();
    dialog.cancel_button()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.open();
    dialog.ok_button()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace tessaly::testing
