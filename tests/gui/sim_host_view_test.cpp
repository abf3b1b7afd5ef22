// The substitute host's window offscreen: points picked by mouse land on the drawing point
// under the mouse (snaps applied by the host), Esc cancels, the command line types into the
// host key by key, the prompt, history and title follow the host, zoom and pan keep their
// anchors, the drawing saves as DXF, and a screenshot of a styled drawing is left to look at.
#include "../sim_entities.h"
#include "platform/sim_desktop.h"
#include "sim_host/dxf_reader.h"
#include "sim_host/sim_host.h"
#include "sim_host/view/command_line_panel.h"
#include "sim_host/view/drawing_canvas.h"
#include "sim_host/view/sim_host_view.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::sim {
namespace {

namespace fs = std::filesystem;

using testing::arc;
using testing::circle;
using testing::line;
using testing::polyline;

// A closed polyline through the four corners, starting at (x1, y1), on layer "0" unless one is
// given.
Entity rectangle(double x1, double y1, double x2, double y2, std::string layer = "0") {
    return polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, true, std::move(layer));
}

class SimHostWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counter keeps repeated runs of one test in a process from sharing a folder. The next
        // lines replace '/' because parameterised test names contain it and would otherwise make
        // subfolders.
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tessaly_sim_view_") + info->test_suite_name() + "_" +
                           info->name() + "_" + std::to_string(counter++);
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = fs::temp_directory_path() / name;
        // Leftovers from an earlier run with the same name are cleared before the test starts.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The window is built on *host_, so it is destroyed before the host it refers to.
        window_.reset();
        host_.reset();
        // A failing run, or TESSALY_KEEP_TEST_FILES=1, leaves the files for a person.
        if (HasFailure() || std::getenv("TESSALY_KEEP_TEST_FILES"))
            std::cout << "files kept in " << folder_ << "\n";
        else
            fs::remove_all(folder_);
    }

    /// A host waiting for a person, as the interactive program runs it.
    void start(const std::string& version = "LT 2000") {
        HostOptions options;
        options.version = version;
        options.cancel_when_script_empty = false;
        host_ = std::make_unique<SimHost>(desktop_, options);
    }

    /// The window, shown (offscreen) and fitted to the drawing.
    void show_window() {
        window_ = std::make_unique<SimHostWindow>(*host_, desktop_);
        // Error messages are collected for the tests to check instead of being shown.
        window_->set_error_reporter(
            [this](QWidget*, const QString& message) { errors_.push_back(message); });
        // Any file dialog fails the test unless the test installs its own chooser, as the DXF test
        // does.
        window_->set_path_chooser([](QWidget*, const QString&) {
            ADD_FAILURE() << "no file dialog expected";
            return QString();
        });
        // A fixed 800×600 window keeps the pixel offsets the tests click at inside the canvas. The
        // fit runs after show, once the canvas has its size.
        window_->resize(800, 600);
        window_->show();
        window_->zoom_to_fit();
    }

    void type(std::string_view text) {
        // host_->type changes only the host, the way text from another program would arrive.
        // refresh then pulls the new prompt and history into the window.
        host_->type(text);
        window_->refresh();
    }

    DrawingCanvas& canvas() { return window_->canvas(); }
    CommandLinePanel& panel() { return window_->command_panel(); }

    // Needs a whole history line equal to the argument; part of a line does not count.
    bool history_has(std::string_view line) const {
        for (const std::string& l : host_->history())
            if (l == line) return true;
        return false;
    }

    SimDesktop desktop_;
    std::unique_ptr<SimHost> host_;
    std::unique_ptr<SimHostWindow> window_;
    std::vector<QString> errors_;
    fs::path folder_;
};

QPoint pixel(QPointF p) {
    // toPoint rounds to the nearest pixel, so a converted point can be up to half a pixel off.
    return p.toPoint();
}

void expect_near(Point actual, Point expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(SimHostWindowTest, ZoomToFitShowsTheWholeDrawingCentred) {
    start();
    host_->drawing().add_entity(rectangle(0, 0, 100, 50));
    show_window();
    const QRect area = canvas().rect();
    for (const Point corner : {Point{0, 0}, Point{100, 0}, Point{0, 50}, Point{100, 50}}) {
        const QPointF at = canvas().to_widget(corner);
        EXPECT_TRUE(area.contains(pixel(at))) << corner.x << "," << corner.y;
    }
    // The canvas centre must map to the drawing centre (50, 25).
    expect_near(canvas().to_drawing(QPointF(area.width() / 2.0, area.height() / 2.0)), {50, 25},
                1e-9);
    // The drawing fills the canvas in one direction, with a small margin.
    const double shown_width = 100 * canvas().scale();
    const double shown_height = 50 * canvas().scale();
    // The longer side fills more than 80% of the canvas in at least one direction, which leaves
    // only a margin.
    EXPECT_TRUE(shown_width > 0.8 * area.width() || shown_height > 0.8 * area.height());
}

TEST_F(SimHostWindowTest, AClickAtAPointPromptPicksThePointUnderTheMouse) {
    start();
    host_->drawing().add_entity(rectangle(0, 0, 100, 50));
    show_window();
    // The drawing length of one pixel. A click lands on a whole pixel, so one pixel is the
    // tolerance for clicks without a snap.
    const double one_pixel = 1 / canvas().scale();
    const QSize size = canvas().size();
    struct Row {
        const char* name;
        const char* typed;
        QPoint click;
        Point expected;
        double tolerance;
    };
    const Row rows[] = {
        {"the middle of the canvas is the middle of the drawing",
         "id ",
         QPoint(size.width() / 2, size.height() / 2),
         {50, 25},
         one_pixel},
        {"up and to the left is smaller x and larger y",
         "id ",
         QPoint(size.width() / 2 - 40, size.height() / 2 - 20),
         {50 - 40 * one_pixel, 25 + 20 * one_pixel},
         one_pixel},
        {"an end point snap moves a click near a corner onto it",
         "id end ",
         pixel(canvas().to_widget({100, 50})) + QPoint(4, 3),
         {100, 50},
         1e-9},
        {"a centre snap finds no centre on a rectangle: the point is asked again",
         "id cen ",
         QPoint(size.width() / 2, size.height() / 2),
         {-1, -1},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type(row.typed);
        ASSERT_TRUE(host_->waiting_for_point());
        EXPECT_EQ(canvas().cursor().shape(), Qt::CrossCursor);
        // A marker no click can produce, so an unchanged lastpoint shows the click set nothing.
        host_->variables().lastpoint = {-1, -1};
        // The snap marker follows the mouse; painting it must cope with every snap.
        QTest::mouseMove(&canvas(), row.click);
        (void)canvas().grab();

        QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, row.click);
        expect_near(host_->variables().lastpoint, row.expected, row.tolerance);
        // Esc clears the prompt asked again after the failed snap, so the next row starts from the
        // command prompt.
        if (host_->waiting_for_point()) type("\x1b"); // the failed snap asks again
        EXPECT_FALSE(host_->waiting_for_point());
        EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor);
    }

    // Without a point prompt a click types nothing.
    const std::size_t lines = host_->history().size();
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(host_->history().size(), lines);
}

TEST_F(SimHostWindowTest, ClicksSelectObjectsAndEnterEndsTheSelection) {
    start();
    host_->drawing().add_entity(rectangle(0, 0, 100, 50));
    host_->drawing().add_entity(rectangle(200, 0, 300, 50));
    show_window();
    type("select ");
    ASSERT_TRUE(host_->waiting_for_selection());
    // On the second rectangle's edge, then on nothing, then on the first one's.
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier,
                      pixel(canvas().to_widget({300, 25})) + QPoint(2, 0));
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier,
                      pixel(canvas().to_widget({150, 25})));
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier,
                      pixel(canvas().to_widget({50, 0})));
    QTest::keyClick(&canvas(), Qt::Key_Return);
    EXPECT_FALSE(host_->waiting_for_selection());
    EXPECT_TRUE(history_has("選択ｾｯﾄのｵﾌﾞｼﾞｪｸﾄ数: 2")) << host_->history().back();
}

// What a person tries first, typed into the window's command line key by key.
TEST_F(SimHostWindowTest, APersonDrawsACircleRepeatsItUndoesErasesAndAsksForHelp) {
    start();
    show_window();
    CommandLineEdit& line = panel().command_line();
    const auto enter = [&] { QTest::keyClick(&line, Qt::Key_Return); };
    const auto count = [&] { return host_->drawing().entities().size(); };

    QTest::keyClicks(&line, "circle 100,100 20");
    enter();
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(host_->drawing().entities()[0].kind, EntityKind::circle);

    // Enter on an empty line repeats the last command, which shows as the circle's centre prompt.
    enter(); // Enter alone: circle again
    EXPECT_EQ(panel().prompt_label().text(), QStringLiteral("円の中心点を指定: "));
    // A space ends each input just as Enter does, so the centre and radius go in without Enter.
    QTest::keyClicks(&line, "200,100 10 ");
    EXPECT_EQ(count(), 2u);

    // Undo removes the newest circle, which leaves the radius-20 one.
    QTest::keyClicks(&line, "u ");
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(host_->drawing().entities()[0].radius, 20);

    // "l" picks the last object, and Enter ends the selection so the erase runs.
    QTest::keyClicks(&line, "erase l ");
    enter();
    EXPECT_EQ(count(), 0u);

    // The command list printed by ? lands in the history view and must name each command below.
    QTest::keyClicks(&line, "? ");
    const QString shown = panel().history_view().toPlainText();
    for (const char* name : {"circle", "erase", "help", "zoom", "-layer"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
}

TEST_F(SimHostWindowTest, ZoomExtentsOnTheCommandLineShowsTheWholeDrawing) {
    start();
    show_window();
    // \r ends the radius. (1000, 1000) lies outside the area the fit showed, so the check below
    // starts false.
    type("circle 1000,1000 10\r"); // far outside the default sheet
    EXPECT_FALSE(canvas().rect().contains(pixel(canvas().to_widget({1000, 1000}))));
    type("zoom e ");
    EXPECT_TRUE(canvas().rect().contains(pixel(canvas().to_widget({1000, 1000}))));
}

TEST_F(SimHostWindowTest, AClickAtASelectionPromptSelectsTheObjectUnderTheMouse) {
    start();
    host_->drawing().add_entity(rectangle(0, 0, 100, 50));
    host_->drawing().add_entity(circle({200, 25}, 20));
    show_window();
    type("erase ");
    ASSERT_TRUE(host_->waiting_for_selection());
    // Two pixels beside the circle's rightmost point.
    const QPointF at = canvas().to_widget({220, 25}) + QPointF(2, 0);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixel(at));
    EXPECT_TRUE(history_has("1 個を検出"));
    // Enter ends the selection, so only the circle is erased and the rectangle remains.
    type("\r");
    ASSERT_EQ(host_->drawing().entities().size(), 1u);
    EXPECT_EQ(host_->drawing().entities()[0].kind, EntityKind::polyline);
}

TEST_F(SimHostWindowTest, TheHistoryPaneCanBeMadeTallerWithTheSplitter) {
    start();
    show_window();
    auto* splitter = qobject_cast<QSplitter*>(window_->centralWidget());
    ASSERT_NE(splitter, nullptr);
    const int before = panel().height();
    const int total = splitter->sizes()[0] + splitter->sizes()[1];
    // One third of the height goes to the drawing and the rest to the command panel. processEvents
    // lets the layout apply the new sizes.
    splitter->setSizes({total / 3, total - total / 3});
    QCoreApplication::processEvents();
    EXPECT_GT(panel().height(), before + 100);
    EXPECT_GT(panel().history_view().height(), before);
}

TEST_F(SimHostWindowTest, EscInTheDrawingCancelsThePointPrompt) {
    start();
    show_window();
    type("id ");
    ASSERT_TRUE(host_->waiting_for_point());
    QTest::keyClick(&canvas(), Qt::Key_Escape);
    EXPECT_FALSE(host_->waiting_for_point());
    EXPECT_NE(host_->history().back().find("ｷｬﾝｾﾙ"), std::string::npos) << host_->history().back();
    EXPECT_EQ(canvas().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(panel().prompt_label().text(), QString::fromStdString(host_->idle_prompt()));
}

TEST_F(SimHostWindowTest, BroughtToTheFrontTheWindowTakesTheKeyboard) {
    start("LT 2006");
    show_window();
    // A second window takes the activation, so the window under test is inactive before it is
    // brought forward.
    QWidget other; // the palette, say, active meanwhile
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(window_->isActiveWindow());
    // Bringing the host's drawing window forward through the desktop only records it; refresh is
    // what makes the Qt window act on it.
    desktop_.bring_to_foreground(host_->drawing_window());
    window_->refresh();
    QApplication::processEvents();
    EXPECT_TRUE(window_->isActiveWindow());
    EXPECT_TRUE(panel().command_line().hasFocus());
}

TEST_F(SimHostWindowTest, KeysOverTheDrawingGoToTheCommandLine) {
    start();
    show_window();
    // Typed over the canvas, the keys still reach the host, as the id prompt shows.
    QTest::keyClicks(&canvas(), "id ");
    EXPECT_TRUE(host_->waiting_for_point());
    EXPECT_EQ(host_->prompt(), "点を指定: ");
}

TEST_F(SimHostWindowTest, TheCommandLineTypesIntoTheHostKeyByKey) {
    start();
    show_window();
    CommandLineEdit& line = panel().command_line();

    QTest::keyClicks(&line, "-lay");
    // The host's prompt carries the typed text, while the label shows the prompt alone and the
    // edit the text.
    EXPECT_EQ(host_->prompt(), "ｺﾏﾝﾄﾞ: -lay") << "each key reached the host at once";
    EXPECT_EQ(line.text(), QStringLiteral("-lay"));
    EXPECT_EQ(panel().prompt_label().text(), QStringLiteral("ｺﾏﾝﾄﾞ: "));
    QTest::keyClick(&line, Qt::Key_Backspace);
    EXPECT_EQ(host_->typed(), "-la");
    EXPECT_EQ(line.text(), QStringLiteral("-la"));
    // Esc clears both the host's typed text and the edit.
    QTest::keyClick(&line, Qt::Key_Escape);
    EXPECT_EQ(host_->typed(), "");
    EXPECT_EQ(line.text(), QString());

    QTest::keyClicks(&line, "-layer  ");
    EXPECT_TRUE(history_has("ｺﾏﾝﾄﾞ: -layer"));
    EXPECT_TRUE(history_has("現在の画層:  \"0\""));
    const QString shown = panel().history_view().toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("ｺﾏﾝﾄﾞ: -layer"))) << shown.toStdString();
    // The view must end with the host's last history line, which shows it is kept in step.
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(host_->history().back())));
    const QScrollBar* bar = panel().history_view().verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "scrolled to the end";

    // Enter ends an input too: the layer command's option prompt takes "s" and a name.
    QTest::keyClicks(&line, "-layer s");
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(host_->typed(), "");
    EXPECT_NE(host_->prompt(), host_->idle_prompt()) << "the layer name is asked";
    EXPECT_EQ(panel().prompt_label().text(), QString::fromStdString(host_->prompt()));
}

TEST_F(SimHostWindowTest, ThePromptLabelAndHistoryFollowTheHost) {
    start();
    show_window();
    // Text typed by another program (the palette) arrives without the window's help.
    type("-layer ");
    // text typed through the host alone updates the label once the window refreshes.
    EXPECT_EQ(panel().prompt_label().text(),
              QStringLiteral("ｵﾌﾟｼｮﾝを入力 [?/作成(M)/設定(S)/新規作成(N)]: "));
    type("\x1b");
    EXPECT_EQ(panel().prompt_label().text(), QStringLiteral("ｺﾏﾝﾄﾞ: "));
    EXPECT_TRUE(panel().history_view().toPlainText().endsWith(
        QString::fromStdString(host_->history().back())));
}

TEST_F(SimHostWindowTest, TheTitleIsTheHostsDrawingWindowTitle) {
    for (const char* version : {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"}) {
        SCOPED_TRACE(version);
        // start replaces host_, so the old window, which refers to the old host, is dropped first.
        window_.reset();
        start(version);
        show_window();
        const std::string title = desktop_.title(host_->drawing_window());
        EXPECT_NE(title.find("AutoCAD"), std::string::npos) << title;
        EXPECT_EQ(window_->windowTitle(), QString::fromStdString(title));
    }
}

TEST_F(SimHostWindowTest, WheelZoomKeepsThePointUnderTheMouseAndDragsPan) {
    start();
    host_->drawing().add_entity(rectangle(0, 0, 100, 50));
    show_window();
    const QPointF at(200, 150);
    const Point held = canvas().to_drawing(at);
    const double scale = canvas().scale();
    // A wheel step is 120 angle units, so 240 is two steps. The expected factor of 1.44 is 1.2 per
    // step, squared.
    QWheelEvent wheel(at, canvas().mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas(), &wheel);
    EXPECT_NEAR(canvas().scale(), scale * 1.44, 1e-9 * scale);
    // The drawing point under the mouse before the zoom stays under it afterwards.
    expect_near(canvas().to_drawing(at), held, 1e-9);

    // With a point prompt open, a drag that picked would end the prompt. The check after each drag
    // shows it is still waiting.
    type("id "); // a drag with the modifier pans and picks nothing
    struct Row {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    };
    const Row rows[] = {{"middle button", Qt::MiddleButton, Qt::NoModifier},
                        {"shift and left button", Qt::LeftButton, Qt::ShiftModifier}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint from(100, 100);
        const QPoint to(160, 70);
        const Point grabbed = canvas().to_drawing(from);
        QTest::mousePress(&canvas(), row.button, row.modifiers, from);
        QTest::mouseMove(&canvas(), to);
        QTest::mouseRelease(&canvas(), row.button, row.modifiers, to);
        // After dragging from (100, 100) to (160, 70), the drawing point grabbed at the start sits
        // under (160, 70).
        expect_near(canvas().to_drawing(to), grabbed, 1e-9);
        EXPECT_TRUE(host_->waiting_for_point());
    }
}

TEST_F(SimHostWindowTest, ExtremeZoomStillPaints) {
    start();
    Drawing& d = host_->drawing();
    d.add_layer({"隠れ線", 2, "HIDDEN"});
    d.add_entity(line({-1e6, 0}, {1e6, 1}, "隠れ線"));
    d.add_entity(circle({0, 0}, 1e5, "隠れ線"));
    d.add_entity(circle({0, 0}, 1e-3, "隠れ線"));
    show_window();
    // The zooms compound, from very close to very far. Each grab must still produce an image with
    // the dashed lines and huge or tiny circles.
    for (const double factor : {1e12, 1e-24}) {
        canvas().zoom_at(QPointF(100, 100), factor);
        const QImage image = canvas().grab().toImage();
        EXPECT_FALSE(image.isNull());
    }
}

TEST_F(SimHostWindowTest, SavingAsDxfWritesTheChosenFile) {
    start();
    host_->drawing().add_entity(rectangle(0, 0, 100, 50, "外形線"));
    host_->drawing().add_entity(circle({50, 25}, 10, "外形線", 3));
    show_window();
    struct Row {
        const char* name;
        QString chosen;
        fs::path written; // empty: nothing is written
        bool error;
    };
    // Goes through UTF-16, so the Japanese file names reach the QString intact.
    const auto q = [](const fs::path& p) { return QString::fromStdU16String(p.u16string()); };
    const Row rows[] = {
        {"a name without extension gets .dxf", q(folder_ / "図面"), folder_ / "図面.dxf", false},
        {"the user gives up", QString(), fs::path(), false},
        {"a missing folder is reported", q(folder_ / "無い" / "図面.dxf"), fs::path(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errors_.clear();
        QString suggested;
        window_->set_path_chooser([&](QWidget*, const QString& s) {
            suggested = s;
            return row.chosen;
        });
        window_->save_action().trigger();
        // Every row is offered the same suggested name, ending in Drawing1.dxf.
        EXPECT_TRUE(suggested.endsWith(QStringLiteral("Drawing1.dxf"))) << suggested.toStdString();
        EXPECT_EQ(errors_.size(), row.error ? 1u : 0u);
        if (row.error && !errors_.empty()) {
            EXPECT_TRUE(errors_.front().contains(QStringLiteral("保存できませんでした")));
        }
        if (row.written.empty()) continue;
        std::ifstream in(row.written, std::ios::binary);
        // The written file is read back with the DXF reader, and both entities must be in it.
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        const DxfReadResult read = read_dxf(bytes);
        ASSERT_TRUE(read.content.has_value()) << read.error.message;
        EXPECT_EQ(read.content->entities.size(), 2u);
    }
}

TEST(SimHostWindowPlace, TheWindowGoesBesideThePaletteOnTheScreen) {
    struct Row {
        const char* name;
        QRect palette;
        QRect screen;
        QRect expected;
    };
    // Each row's palette and screen rectangles and the window rectangle beside() must return.
    const Row rows[] = {
        {"palette at the right edge: to its left, at its top", QRect(1700, 300, 220, 440),
         QRect(0, 0, 1920, 1040), QRect(800, 300, 900, 640)},
        {"palette at the left edge: to its right", QRect(0, 300, 220, 440), QRect(0, 0, 1920, 1040),
         QRect(220, 300, 900, 640)},
        {"low palette: the window stays on the screen", QRect(1700, 800, 220, 200),
         QRect(0, 0, 1920, 1040), QRect(800, 400, 900, 640)},
        {"small screen: narrower and shorter", QRect(600, 0, 200, 500), QRect(0, 0, 800, 600),
         QRect(0, 0, 600, 600)},
        {"no room either side: over the palette, on the screen", QRect(100, 0, 500, 400),
         QRect(0, 0, 700, 500), QRect(0, 0, 420, 500)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SimHostWindow::beside(row.palette, row.screen), row.expected);
    }
}

// A drawing with every style the window draws, for a person to look at.
void styled_drawing(Drawing& d) {
    d.add_linetype({"HIDDEN", "隠れ線", {2, -1}});
    d.add_linetype({"CENTER", "中心線", {15, -1, 1, -1}});
    d.add_layer({"外形線", 7, "CONTINUOUS"});
    d.add_layer({"隠れ線", 2, "HIDDEN"});
    d.add_layer({"中心線", 1, "CENTER"});
    d.add_layer({"文字", 3, "CONTINUOUS"});
    d.add_entity(rectangle(0, 0, 130, 90, "外形線"));
    d.add_entity(line({10, 20}, {120, 20}, "隠れ線"));
    d.add_entity(line({-5, 40}, {135, 40}, "中心線"));
    for (int colour = 1; colour <= 6; ++colour)
        d.add_entity(circle({10.0 + 16 * colour, 60}, 6, "外形線", colour));
    d.add_entity(arc({65, 40}, 30, 200, 340, "隠れ線"));
    Entity title;
    title.kind = EntityKind::text;
    title.layer = "文字";
    title.text = "ねじ穴 M6×1";
    title.height = 5;
    title.p1 = title.p2 = {5, 80};
    d.add_entity(title);
    Entity right = title;
    right.text = "右寄せ 30°";
    right.right_aligned = true;
    right.rotation = 30;
    right.p2 = {125, 70};
    d.add_entity(right);
    Entity node;
    node.kind = EntityKind::point;
    node.p1 = {65, 10};
    d.add_entity(node);

    // A hole block: its centre lines take the reference's colour (by block).
    d.define_block(
        {"穴",
         {circle({0, 0}, 4, "外形線"), circle({0, 0}, 5, "隠れ線"),
          line({-7, 0}, {7, 0}, "0", 0, "CENTER"), line({0, -7}, {0, 7}, "0", 0, "CENTER")}});
    Entity hole;
    hole.kind = EntityKind::insert;
    hole.block = "穴";
    hole.p1 = {25, 30};
    // The second reference below differs in position, colour, scale and rotation, so both ways of
    // drawing the block show.
    hole.colour = 4;
    d.add_entity(hole);
    hole.p1 = {105, 30};
    hole.scale = 1.5;
    hole.rotation = 45;
    hole.colour = 6;
    d.add_entity(hole);
}

TEST_F(SimHostWindowTest, TypedLinesAndTextsShowAtTheirHeightAndRotation) {
    start();
    host_->type("line 0,0 @100<0  ");
    host_->type("line 0,0 @60<90  ");
    // Upright at x 50: it reaches from y 10 upwards and to the left of x 50 by its height.
    host_->type("text 50,10 8 90 ABCDE\r\r");
    ASSERT_EQ(host_->drawing().entities().size(), 3u);
    show_window();
    const QImage image = canvas().grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The pixel at (2, 2) is taken as the background, which needs that corner of the canvas to be
    // empty.
    const QRgb background = image.pixel(2, 2);
    // The painted pixels in a box of the drawing.
    const auto painted = [&](Point low, Point high) {
        const QPoint a = pixel(canvas().to_widget(low));
        const QPoint b = pixel(canvas().to_widget(high));
        int count = 0;
        for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y)
            for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x)
                count += image.valid(x, y) && image.pixel(x, y) != background;
        return count;
    };
    // The box spans x 43 to 49, within the text height of 8 to the left of x 50, and y 12 to 35
    // along the turned text.
    EXPECT_GT(painted({43, 12}, {49, 35}), 20) << "the text, turned upright";
    EXPECT_EQ(painted({55, 12}, {90, 35}), 0) << "nothing where the unturned text would run";
}

TEST_F(SimHostWindowTest, AScreenshotOfAStyledDrawingIsSavedForAPerson) {
    start();
    styled_drawing(host_->drawing());
    show_window();
    const QImage image = canvas().grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QRgb background = image.pixel(2, 2);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != background;
    // More than 1% of the pixels must differ from the background.
    EXPECT_GT(drawn, image.width() * image.height() / 100) << "the drawing shows";

    const fs::path canvas_file = folder_ / "drawing.png";
    const fs::path window_file = folder_ / "window.png";
    // TearDown removes the folder after a passing run unless TESSALY_KEEP_TEST_FILES is set. The
    // screenshots therefore stay only then or after a failure.
    EXPECT_TRUE(image.save(QString::fromStdU16String(canvas_file.u16string())));
    EXPECT_TRUE(window_->grab().save(QString::fromStdU16String(window_file.u16string())));
    std::cout << "screenshots: " << canvas_file << " " << window_file << "\n";
}

} // namespace
} // namespace tessaly::sim
