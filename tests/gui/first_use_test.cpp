// The palette and the substitute host as a new user meets them: every window whole on the
// screen, Qt's own texts in Japanese, drop-down lists wide enough for their items, the host
// following the chosen version, the drawing offered for saving on close, and the manual shown
// by the palette where no text viewer is.
#include "app/substitute_session.h"
#include "gui/drop_down_width.h"
#include "gui/form_controls.h"
#include "gui/manual_window.h"
#include "gui/palette_texts.h"
#include "gui/qt_dialogs.h"
#include "gui/screen_fit.h"
#include "gui/screw_hole_page_widget.h"
#include "gui/settings_panels.h"
#include "palette_fixture.h"
#include "sim_host/view/sim_host_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <fstream>

namespace tessaly::testing {
namespace {

// The primary screen's available geometry, which is the area windows may use.
QRect work_area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Turns the event loop five times so that show, move and resize events queued by the window system
// are handled before geometry is read.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class FirstUse : public PaletteTest {};

// --- windows whole on the screen

TEST_F(FirstUse, ThePaletteOpensWithItsFrameOnTheWorkAreasRightEdge) {
    open_palette();
    palette_->show();
    settle();
    const QRect area = work_area();
    const QRect frame = palette_->frameGeometry();
    // Without a window frame, frame and client geometry are the same and the placement checks
    // below would prove nothing, so the test stops.
    ASSERT_NE(frame, palette_->geometry()) << "the platform shows no window frame";
    EXPECT_EQ(frame.right(), area.right());
    // The vertical centres may differ by 1 pixel, which allows for an odd height split in half.
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    EXPECT_TRUE(area.contains(frame));
}

TEST_F(FirstUse, APlacePartlyOffTheScreenIsMovedOntoIt) {
    const QRect area = work_area();
    {
        std::ofstream ini(folder_ / "tessaly.ini", std::ios::binary);
        // The saved Left lies 40 pixels before the area's right edge, so the palette would stick
        // out. It must be moved onto the screen while keeping the saved Top.
        ini << "[\x89\xE6\x96\xCA]\r\nLeft=" << area.right() - 40 << "\r\nTop=" << area.top() + 10
            << "\r\n";
    }
    open_palette();
    palette_->show();
    settle();
    EXPECT_TRUE(area.contains(palette_->frameGeometry()));
    EXPECT_EQ(palette_->frameGeometry().top(), area.top() + 10);
}

TEST_F(FirstUse, SettingsModeKeepsThePaletteOnTheScreen) {
    open_palette();
    palette_->show();
    settle();
    palette_->palette_menu()->settings()->trigger();
    settle();
    const QRect area = work_area();
    const QRect frame = palette_->frameGeometry();
    EXPECT_GE(frame.top(), area.top());
    // Taller than a small screen, it hangs from the top; otherwise it is whole.
    if (frame.height() <= area.height())
        EXPECT_TRUE(area.contains(frame));
    else
        EXPECT_EQ(frame.top(), area.top());
}

TEST(ScreenFit, WindowsMoveOntoSmallAndLargeScreens) {
    const QRect small(0, 0, 640, 480);
    const QRect large(0, 0, 2560, 1400);
    const QRect side(1920, 100, 1280, 1024); // a second monitor to the right
    const struct {
        const char* name;
        QRect frame;
        QRect area;
        QRect fitted;
    } rows[] = {
        {"already whole", {100, 100, 117, 470}, large, {100, 100, 117, 470}},
        {"off the right edge", {600, 0, 117, 470}, small, {523, 0, 117, 470}},
        {"off the bottom", {10, 300, 117, 470}, small, {10, 10, 117, 470}},
        {"taller than the screen hangs from its top", {10, 50, 117, 700}, small, {10, 0, 117, 700}},
        {"wider than the screen starts at its left", {-50, 0, 800, 300}, small, {0, 0, 800, 300}},
        {"left of a screen that does not start at 0",
         {1800, 50, 400, 300},
         side,
         {1920, 100, 400, 300}},
        {"a centred half-size window stays", {320, 175, 1280, 700}, large, {320, 175, 1280, 700}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fit_into(row.frame, row.area), row.fitted);
        // Whatever fit_into returns lies inside the area, unless the frame is wider or taller than
        // the area.
        EXPECT_TRUE(row.area.contains(fit_into(row.frame, row.area)) ||
                    row.frame.height() > row.area.height() || row.frame.width() > row.area.width());
    }
}

TEST_F(FirstUse, AWindowOpenedAtThePalettesPlaceIsMovedToShowWhole) {
    open_palette();
    palette_->show();
    settle();
    // As wide as a text tool window, opened at the palette beside the screen's right edge.
    QDialog tool(palette_.get());
    tool.resize(400, 300);
    tool.show();
    // The 400-wide window placed at the palette, which sits on the right edge, would stick out. It
    // must end at the area's right edge while keeping the palette's top.
    move_on_screen(&tool, palette_->pos());
    settle();
    const QRect area = work_area();
    EXPECT_TRUE(area.contains(tool.frameGeometry()));
    EXPECT_EQ(tool.frameGeometry().right(), area.right());
    EXPECT_EQ(tool.frameGeometry().top(), palette_->frameGeometry().top());
}

// --- Qt's texts in Japanese

TEST(QtTexts, StandardButtonsAndDialogsSpeakJapanese) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Save | QMessageBox::Open);
    // Cancel is compared exactly. Save and Open need only contain their word, so extra characters
    // in the button text still pass.
    EXPECT_EQ(form::utf8(box.button(QMessageBox::Cancel)->text()), "キャンセル");
    EXPECT_NE(box.button(QMessageBox::Save)->text().indexOf(QStringLiteral("保存")), -1);
    EXPECT_NE(box.button(QMessageBox::Open)->text().indexOf(QStringLiteral("開く")), -1);

    QInputDialog input;
    // The input dialog is shown and the events settled before its button box is looked up.
    input.show();
    settle();
    const auto* input_buttons = input.findChild<QDialogButtonBox*>();
    ASSERT_NE(input_buttons, nullptr);
    EXPECT_EQ(form::utf8(input_buttons->button(QDialogButtonBox::Cancel)->text()), "キャンセル");
    input.reject();

    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "save" : "open");
        QFileDialog files;
        // Qt's own dialog is forced, because a native file dialog has no QDialogButtonBox child to
        // inspect.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        files.show();
        settle();
        const auto* buttons = files.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // Either the Open or the Save button is read, whichever of the two the box has.
        const QString accept = buttons->button(QDialogButtonBox::Open)
                                   ? buttons->button(QDialogButtonBox::Open)->text()
                                   : buttons->button(QDialogButtonBox::Save)->text();
        EXPECT_NE(accept.indexOf(saving ? QStringLiteral("保存") : QStringLiteral("開く")), -1)
            << accept.toStdString();
        EXPECT_EQ(form::utf8(buttons->button(QDialogButtonBox::Cancel)->text()), "キャンセル");
        files.reject();
    }
}

TEST(QtTexts, MessageBoxesKeepEachLineOfTheirTextWhole) {
    QString text = form::qt(capture_failed_message);
    // The text is split on \n below, so CRLF becomes \n here and no line carries a stray \r.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::Ok);
    fit_message_lines(box);
    box.show();
    settle();
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics(label->font());
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        SCOPED_TRACE(line.toStdString());
        // One line of the text is one line in the box: as high as one line of the font.
        EXPECT_LE(metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, line)
                      .height(),
                  metrics.height() + 1);
    }
    box.close();
}

// --- drop-down lists

TEST_F(FirstUse, DropDownListsShowEveryItemWholeAndTheCombosKeepTheirWidth) {
    open_palette();
    palette_->show();
    // A very long layer name gives one combo an item far wider than its other items.
    use_layer(palette_->panels()->screw_hole().thick_layer,
              "とても長い画層の名前_外形線_太線_第二");
    show_page("ボルト");
    // Every non-empty combo on the palette is checked. Its drop-down must fit its widest item,
    // while the combo itself keeps its width after the popup opens and closes.
    for (QComboBox* combo : palette_->findChildren<QComboBox*>()) {
        if (combo->count() == 0) continue;
        SCOPED_TRACE(combo->objectName().toStdString());
        const int width = combo->width();
        const QFontMetrics metrics(combo->view()->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        EXPECT_GE(drop_down_width(*combo), widest);
        combo->showPopup(); // the list is measured as it opens
        EXPECT_GE(combo->view()->minimumWidth(), widest);
        combo->hidePopup();
        EXPECT_EQ(combo->width(), width);
    }
    // A list shown for real is that wide.
    QComboBox* kinds = control<QComboBox>("ComboBox7");
    ASSERT_NE(kinds, nullptr);
    ASSERT_NE(kinds->findText(QStringLiteral("六角穴付ボルト")), -1);
    kinds->showPopup();
    settle();
    EXPECT_GE(
        kinds->view()->width(),
        QFontMetrics(kinds->view()->font()).horizontalAdvance(QStringLiteral("六角穴付ボルト")));
    kinds->hidePopup();
}

// --- the substitute host follows the version; the drawing is offered for saving

class FirstUseWithHost : public PaletteTest {
  protected:
    void start_joined(const std::string& version = "LT 2000") {
        sim::HostOptions options;
        options.version = version;
        start(options);
        window_ = std::make_unique<sim::SimHostWindow>(*host_, desktop_);
        // The save question is recorded and answered from answers_ in order. A question with no
        // answer queued fails the test and cancels.
        window_->set_save_question([this](QWidget*, const QString& text) {
            questions_.push_back(form::utf8(text));
            if (answers_.empty()) {
                ADD_FAILURE() << "unexpected save question";
                return sim::SimHostWindow::SaveAnswer::cancel;
            }
            const auto answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        });
        // The substitute host window is joined to the palette before both are shown.
        join_substitute_host(*palette_, *host_, *window_);
        palette_->show();
        window_->show();
        settle();
    }
    void TearDown() override {
        window_.reset();
        PaletteTest::TearDown();
    }

    std::unique_ptr<sim::SimHostWindow> window_;
    std::vector<std::string> questions_;
    std::vector<sim::SimHostWindow::SaveAnswer> answers_;
};

TEST_F(FirstUseWithHost, ChoosingAVersionSwitchesTheHostAndTheNextRequestDraws) {
    start_joined("LT 2000");
    host_->type("circle 100,100 20\r");
    dialogs_.version_answers.push_back("LT 2006");
    palette_->palette_menu()->target_version()->trigger();
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;
    EXPECT_EQ(host_->options().version, "LT 2006");
    EXPECT_EQ(host_->idle_prompt(), "コマンド: ");
    EXPECT_TRUE(link_.host_captured());
    // Switching the version keeps the circle typed before it.
    EXPECT_EQ(host_->drawing().entities().size(), 1u); // the drawing stays

    desktop_.clear_messages();
    host_->queue_pick({50, 50});
    for (int number = 1; number <= 5; ++number)
        if (button(number)->text() == QStringLiteral("作図")) button(number)->click();
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_GT(host_->drawing().entities().size(), 1u);
    bool pasted = false;
    for (const SimMessage& m : desktop_.messages())
        pasted = pasted || m.kind == SimMessage::Kind::paste;
    // After the switch, at least one message to the host must be a paste.
    EXPECT_TRUE(pasted) << "LT 2006 takes its commands by paste";
}

TEST_F(FirstUseWithHost, ClosingWithoutObjectsAsksNothingAndEndsBoth) {
    start_joined();
    QSignalSpy palette_closed(palette_.get(), &PaletteWindow::closed);
    EXPECT_TRUE(palette_->close());
    EXPECT_TRUE(questions_.empty());
    // An empty drawing closes at once, with no question, and the palette emits closed exactly
    // once.
    EXPECT_EQ(palette_closed.count(), 1);
}

TEST_F(FirstUseWithHost, ClosingThePaletteWithUnsavedObjectsAsks) {
    start_joined();
    host_->type("circle 10,10 5\r");
    QSignalSpy palette_closed(palette_.get(), &PaletteWindow::closed);

    answers_ = {sim::SimHostWindow::SaveAnswer::cancel};
    // Cancel keeps the palette open, and close() reports false.
    EXPECT_FALSE(palette_->close());
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].find("保存"), std::string::npos);
    EXPECT_EQ(palette_closed.count(), 0);
    EXPECT_TRUE(palette_->isVisible());
    // The settings file is not written while the palette stays open.
    EXPECT_FALSE(fs::exists(folder_ / "tessaly.ini")); // nothing saved while it stays open

    // 保存: the file dialog's answer gets the drawing, then the palette closes.
    const fs::path file = folder_ / "図面.dxf";
    window_->set_path_chooser(
        [&](QWidget*, const QString&) { return QString::fromStdU16String(file.u16string()); });
    // 保存 takes its path from the path chooser. The drawing must be written there before the
    // palette closes, which makes two questions in all.
    answers_ = {sim::SimHostWindow::SaveAnswer::save};
    EXPECT_TRUE(palette_->close());
    EXPECT_EQ(questions_.size(), 2u);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(palette_closed.count(), 1);
}

TEST_F(FirstUseWithHost, ClosingTheHostWindowAsksAndThenEndsThePaletteToo) {
    start_joined();
    host_->type("circle 10,10 5\r");
    QSignalSpy palette_closed(palette_.get(), &PaletteWindow::closed);
    answers_ = {sim::SimHostWindow::SaveAnswer::cancel};
    // Cancel keeps both the host and the palette alive.
    EXPECT_FALSE(window_->close());
    EXPECT_FALSE(host_->closed());
    EXPECT_EQ(palette_closed.count(), 0);

    answers_ = {sim::SimHostWindow::SaveAnswer::discard};
    // Discard closes the host, and the palette closes with it.
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(host_->closed());
    EXPECT_EQ(palette_closed.count(), 1);
    EXPECT_EQ(questions_.size(), 2u); // the palette's close did not ask again
}

TEST_F(FirstUseWithHost, ASavedDrawingClosesWithoutAQuestion) {
    start_joined();
    host_->type("circle 10,10 5\r");
    // Once the drawing is saved, nothing is unsaved, so closing asks nothing.
    EXPECT_TRUE(window_->save_dxf(QString::fromStdU16String((folder_ / "a.dxf").u16string())));
    EXPECT_FALSE(window_->has_unsaved_drawing());
    EXPECT_TRUE(palette_->close());
    EXPECT_TRUE(questions_.empty());
}

// --- help without a text viewer

TEST_F(FirstUse, HelpWithoutATextViewerShowsTheManualInAWindowOfItsOwn) {
    {
        std::ofstream manual(folder_ / "readme.txt", std::ios::binary);
        // The manual is written with a UTF-8 byte order mark and CRLF line ends. The window must
        // show it without the mark and with LF.
        manual << "\xEF\xBB\xBF"
               << "Tessaly 使い方\r\n■ ページ\r\n";
    }
    link_.set_block_folders({folder_});
    // The palette is built directly with a viewer callback that always returns false, so help has
    // to fall back to the palette's own manual window.
    palette_ = std::make_unique<PaletteWindow>(
        PaletteEnvironment{link_, desktop_, dialogs_, table_, folder_ / "tessaly",
                           [](const fs::path&) { return false; }}); // no viewer on this machine
    palette_->palette_menu()->help()->trigger();
    EXPECT_TRUE(dialogs_.messages.empty());
    ManualWindow* window = palette_->manual_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->text_view()->isReadOnly());
    EXPECT_EQ(form::utf8(window->text_view()->toPlainText()), "Tessaly 使い方\n■ ページ\n");
    EXPECT_EQ(form::utf8(window->windowTitle()), "readme.txt");
    EXPECT_TRUE(fully_on_a_screen(window->frameGeometry()));

    // Again: the same window, not a second one.
    palette_->palette_menu()->help()->trigger();
    // A second help keeps the same window rather than making a new one.
    EXPECT_EQ(palette_->manual_window(), window);
}

TEST(ManualText, ReadsUtf8AndCodePage932) {
    const fs::path folder = fs::temp_directory_path() / "tessaly-manual-text";
    fs::create_directories(folder);
    // Each row's bytes must read back as the row's text, with CRLF turned into LF. A missing file
    // gives nullopt.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } rows[] = {
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "画層\r\n",
         "画層\n"},
        {"UTF-8 without", "画層\n", "画層\n"},
        {"code page 932", "\x89\xE6\x91\x77\r\n", "画層\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path file = folder / "readme.txt";
        std::ofstream(file, std::ios::binary) << row.bytes;
        EXPECT_EQ(read_manual_text(file), row.text);
    }
    EXPECT_EQ(read_manual_text(folder / "none.txt"), std::nullopt);
    // The temporary folder is removed after every row has been read.
    fs::remove_all(folder);
}

} // namespace
} // namespace tessaly::testing
