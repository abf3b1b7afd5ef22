// A press of the palette's buttons against the substitute host: busy host, 作図 as ↓, the lock
// during a request and after it, failures, Esc and closing, and holes drawn end to end.
#include "draw/draw_request.h"
#include "gui/palette_texts.h"
#include "gui/screw_hole_page_widget.h"
#include "palette_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <stdexcept>

namespace tessaly::testing {
namespace {

using sim::EntityKind;

// One entity as expected in the drawing: lines by their ends, circles by centre and radius.
struct Expected {
    EntityKind kind;
    std::string layer;
    std::string linetype;
    double x1, y1, x2, y2; // circle: centre, then radius in x2
};

// Compares the drawing with the expected list entity by entity, in drawing order; the size is
// asserted first so the loop never indexes past either vector.
void expect_entities(const std::vector<sim::Entity>& actual,
                     const std::vector<Expected>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        const sim::Entity& a = actual[i];
        const Expected& e = expected[i];
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.layer, e.layer);
        EXPECT_EQ(a.linetype, e.linetype);
        EXPECT_NEAR(a.p1.x, e.x1, 1e-9);
        EXPECT_NEAR(a.p1.y, e.y1, 1e-9);
        // For a circle, the expected x2 holds the radius and y2 is not checked; for a line, both
        // ends are compared within 1e-9.
        if (e.kind == EntityKind::circle) {
            EXPECT_NEAR(a.radius, e.x2, 1e-9);
        } else {
            EXPECT_NEAR(a.p2.x, e.x2, 1e-9);
            EXPECT_NEAR(a.p2.y, e.y2, 1e-9);
        }
    }
}

// Helpers shared by the request tests; each one goes through the palette's own slots, menu actions
// or widgets.
class PaletteRequest : public PaletteTest {
  protected:
    ScrewHolePageWidget& page() const { return *palette_->screw_hole_page(); }
    // Calls the palette's button handler with the caption directly instead of clicking a widget,
    // so a caption can be pressed whether or not a button shows it.
    void press(const char* caption) { palette_->button_pressed(QString::fromUtf8(caption)); }
    // The ASSERT only ends this helper, not the calling test, so a failed capture is reported here
    // and the test goes on.
    void capture_now() {
        palette_->palette_menu()->capture()->trigger();
        ASSERT_TRUE(link_.host_captured());
    }
    // Ticking the side-view box is what enables button 5; the assert checks that the page reacted
    // before any arrow is pressed.
    void tick_side_view() {
        page().side()->click();
        ASSERT_TRUE(button(5)->isEnabled());
    }
    // The resting state of the screw-hole page: buttons 1 to 5 shown, corner buttons 6 to 9
    // hidden, the menu and pages enabled, and no request on the stack.
    bool unlocked_on_screw_holes() const {
        for (int number = 1; number <= 5; ++number)
            if (button(number)->isHidden()) return false;
        for (int number = 6; number <= 9; ++number)
            if (!button(number)->isHidden()) return false;
        return palette_->palette_menu()->menu()->menuAction()->isEnabled() &&
               palette_->pages()->isEnabled() && !palette_->request_running();
    }
};

TEST_F(PaletteRequest, BusyHostGetsTheBusyMessageForEveryButtonAndNothingIsSent) {
    start();
    capture_now();
    // Typing an unfinished command leaves the host mid-command, which every button must treat as
    // busy.
    host_->type("id "); // a command in progress
    // Cleared after capture so that only text sent by the presses would show up in the final
    // check.
    desktop_.clear_messages();
    for (const char* caption : {"作図", "↑", "←", "→", "↓", "左上", "右上", "左下", "右下"}) {
        SCOPED_TRACE(caption);
        // Cleared for each caption so the count of one refers to this press alone.
        dialogs_.messages.clear();
        press(caption);
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::confirmation);
        EXPECT_EQ(dialogs_.messages[0].text, busy_message);
        EXPECT_EQ(palette_->last_outcome(), DrawOutcome::busy);
        EXPECT_TRUE(unlocked_on_screw_holes());
    }
    EXPECT_TRUE(desktop_.messages().empty());
}

TEST_F(PaletteRequest, FailedCaptureEndsTheRequestWithTheCaptureMessageOnly) {
    // open_palette without start() leaves the desktop with no host, so capture fails on the first
    // request.
    open_palette(); // no host on the desktop
    press("作図");
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, capture_failed_message);
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::not_captured);
    EXPECT_TRUE(unlocked_on_screw_holes());
}

TEST_F(PaletteRequest, PageCheckStopsBeforeTheHostIsAsked) {
    start();
    capture_now();
    tick_side_view();
    // An unreadable depth in side view must fail the page check with one dialog before anything
    // reaches the desktop.
    page().depth()->setText(QStringLiteral("abc"));
    desktop_.clear_messages();
    press("↓");
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::check_failed);
    EXPECT_TRUE(desktop_.messages().empty());
}

TEST_F(PaletteRequest, DrawButtonDrawsExactlyAsTheDownArrow) {
    start();
    std::vector<std::vector<std::string>> commands;
    std::vector<std::vector<sim::Entity>> drawings;
    for (const char* caption : {"作図", "↓"}) {
        SCOPED_TRACE(caption);
        // Entities and messages are cleared and the same pick {10, 20} is queued for both
        // captions, so any difference can only come from the caption.
        host_->drawing().clear_entities();
        desktop_.clear_messages();
        host_->queue_pick({10, 20});
        press(caption);
        EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
        commands.push_back(typed());
        drawings.push_back(host_->drawing().entities());
    }
    EXPECT_EQ(commands[0], commands[1]);
    ASSERT_FALSE(drawings[0].empty());
    ASSERT_EQ(drawings[0].size(), drawings[1].size());
    for (std::size_t i = 0; i < drawings[0].size(); ++i) {
        EXPECT_EQ(drawings[0][i].kind, drawings[1][i].kind);
        EXPECT_NEAR(drawings[0][i].p1.x, drawings[1][i].p1.x, 1e-12);
        EXPECT_NEAR(drawings[0][i].radius, drawings[1][i].radius, 1e-12);
    }
}

TEST_F(PaletteRequest, PaletteIsLockedWhileTheUserPicksAndUnlockedAfter) {
    // With cancel_when_script_empty off, the host waits for a point instead of cancelling, and the
    // event pump below acts as the person.
    start({.cancel_when_script_empty = false}); // a person picks
    bool checked_at_pick = false;
    desktop_.set_event_pump([&] {
        // The pump runs repeatedly during the wait; the flag makes the checks run once, at the
        // first moment the host asks for a point.
        if (checked_at_pick || !host_->waiting_for_point()) return;
        checked_at_pick = true;
        EXPECT_TRUE(locked());
        EXPECT_TRUE(palette_->request_running());
        const std::size_t before = typed().size();
        button(1)->click(); // a second request cannot start inside the wait
        palette_->button_pressed(QStringLiteral("↓"));
        // Neither the clicked button nor the direct call may type anything while the first request
        // is still waiting.
        EXPECT_EQ(typed().size(), before);
        // Picking ends the wait so the first request can finish with outcome done.
        host_->pick({0, 0});
    });
    press("作図");
    EXPECT_TRUE(checked_at_pick);
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
    EXPECT_FALSE(host_->drawing().entities().empty());
    EXPECT_TRUE(unlocked_on_screw_holes());
}

TEST_F(PaletteRequest, PaletteIsUsableAgainAfterEveryKindOfFailure) {
    // Each row sets up one failure; message is the expected prefix of a critical message, and
    // typed says whether the host history must be non-empty afterwards.
    const struct {
        const char* name;
        std::function<void()> arrange;
        DrawOutcome outcome;
        std::string message; // "": none
        bool typed;          // anything reached the host
    } rows[] = {
        {"cancelled pick", [this] { host_->queue_cancel(); }, DrawOutcome::done, "", true},
        {"unwritable block folder", [this] { link_.set_block_folders({folder_ / "missing"}); },
         DrawOutcome::refused, "ブロックファイルを書き込めるフォルダがありません", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        capture_now();
        dialogs_.messages.clear();
        row.arrange();
        press("作図");
        EXPECT_EQ(palette_->last_outcome(), row.outcome);
        if (row.message.empty()) {
            EXPECT_TRUE(dialogs_.messages.empty());
        } else {
            ASSERT_EQ(dialogs_.messages.size(), 1u);
            EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::critical);
            EXPECT_TRUE(dialogs_.messages[0].text.starts_with(row.message));
        }
        // A cancelled pick has already sent the insert to the host, while a refused block folder
        // stops before anything is typed.
        EXPECT_EQ(!host_->history().empty(), row.typed);
        EXPECT_TRUE(unlocked_on_screw_holes());
        EXPECT_TRUE(host_->drawing().entities().empty());
        // The palette and host are dropped and the block folders restored so that the next row's
        // start() begins from a fresh state.
        palette_.reset();
        host_.reset();
        link_.set_block_folders({folder_});
    }
}

TEST_F(PaletteRequest, ExceptionInAHandlerIsShownAndThePaletteCarriesOn) {
    start();
    capture_now();
    // Makes the host busy, so the press shows the busy confirmation first.
    host_->type("id ");
    dialogs_.messages.clear();
    bool thrown = false;
    // Throws only on the first message; show_message records it before calling this hook, so that
    // message counts as the first of the two.
    dialogs_.on_message = [&thrown](const ShownMessage&) {
        if (thrown) return;
        thrown = true;
        throw std::runtime_error("表示できません");
    };
    press("作図");
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[1].kind, MessageKind::critical);
    EXPECT_EQ(dialogs_.messages[1].text, "表示できません");
    EXPECT_TRUE(unlocked_on_screw_holes());
}

TEST_F(PaletteRequest, CornerButtonsComeBackOnlyOnTheChamferPage) {
    open_palette();
    for (const char* page : {"ねじ穴", "面取寸法", "仕上"}) {
        SCOPED_TRACE(page);
        show_page(page);
        // Locking and unlocking on each page checks that re-enabling restores the corner buttons
        // only where the page uses them.
        palette_->set_ui_enabled(false);
        EXPECT_TRUE(locked());
        palette_->set_ui_enabled(true);
        const bool chamfer = std::string(page) == "面取寸法";
        for (int number = 6; number <= 9; ++number)
            EXPECT_EQ(!button(number)->isHidden(), chamfer);
        for (int number = 1; number <= 5; ++number)
            EXPECT_FALSE(button(number)->isHidden());
    }
}

TEST_F(PaletteRequest, EscapeStopsTheWaitAndThePaletteIsUsableAgain) {
    start({.cancel_when_script_empty = false});
    palette_->show();
    // Escape is sent to the palette window, so it must be the active window; the assert stops the
    // test if it is not.
    palette_->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), palette_.get());
    bool escaped = false;
    desktop_.set_event_pump([&] {
        if (escaped || !host_->waiting_for_point()) return;
        escaped = true;
        QTest::keyClick(palette_.get(), Qt::Key_Escape);
        EXPECT_TRUE(link_.abort_requested());
        // Ending the pick by hand keeps the request from waiting forever if Escape did not request
        // an abort.
        if (!link_.abort_requested()) host_->cancel_pick(); // never leave the wait hanging
    });
    press("作図");
    EXPECT_TRUE(escaped);
    EXPECT_TRUE(unlocked_on_screw_holes());
    // The host's insertion ended with the request: idle, nothing placed, no definition left,
    // and a click in the drawing now places nothing.
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
    EXPECT_TRUE(host_->drawing().blocks().empty());
    host_->pick({5, 5});
    EXPECT_TRUE(host_->drawing().entities().empty());
    // The next request finds the host idle, not busy.
    desktop_.set_event_pump({});
    dialogs_.messages.clear();
    host_->queue_pick({1, 1});
    press("作図");
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
    EXPECT_TRUE(dialogs_.messages.empty());
    host_->cancel_pick();
}

TEST_F(PaletteRequest, ClosingDuringARequestAbortsItAndClosesAfterIt) {
    start({.cancel_when_script_empty = false});
    palette_->show();
    bool closed = false;
    // Records when the palette emits closed, so the test can tell whether closing is held back
    // during a request.
    QObject::connect(palette_.get(), &PaletteWindow::closed, [&closed] { closed = true; });
    bool asked = false;
    desktop_.set_event_pump([&] {
        if (asked || !host_->waiting_for_point()) return;
        asked = true;
        palette_->close();
        // Closing inside the wait only requests an abort; the close itself happens after the
        // request has left the stack.
        EXPECT_FALSE(closed); // not while the request is on the stack
        EXPECT_TRUE(link_.abort_requested());
    });
    press("作図");
    EXPECT_TRUE(asked);
    // The held-back close is delivered only once the event loop runs again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
    host_->cancel_pick();
}

TEST_F(PaletteRequest, PlanViewHoleIsDrawnAtThePickedPointOnThePanelsLayers) {
    start();
    // The new layer becomes current so that the pen left on 現在層 lands on 作業 and can be told apart.
    host_->drawing().add_layer({"作業"});
    ASSERT_TRUE(host_->drawing().set_current_layer("作業"));
    choose(control<QComboBox>("ComboBox1"), "M6");
    page().centre()->click();
    use_layer(control<QComboBox>("ComboBox101"), "外形");
    use_layer(control<QComboBox>("ComboBox104"), "中心線");
    host_->queue_pick({100, 50});
    press("作図");
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
    // Thread circle on the current layer (現在層), drill circle, centre cross of half length 3 + 2.
    expect_entities(host_->drawing().entities(),
                    {{EntityKind::circle, "作業", "CONTINUOUS", 100, 50, 3, 0},
                     {EntityKind::circle, "外形", "CONTINUOUS", 100, 50, 2.5, 0},
                     {EntityKind::line, "中心線", "CENTER", 95, 50, 105, 50},
                     {EntityKind::line, "中心線", "CENTER", 100, 45, 100, 55}});
    // The inserted block is exploded and its definition removed, and the block file written to
    // folder_ is deleted, so the folder is empty again.
    EXPECT_TRUE(host_->drawing().blocks().empty());
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(PaletteRequest, SideViewHoleFollowsTheArrow) {
    // The depth is left at the page's value, and the expected walls end 6 along x.
    start();
    choose(control<QComboBox>("ComboBox1"), "M6");
    choose(control<QComboBox>("ComboBox2"), "ボルト穴");
    tick_side_view();
    choose(control<QComboBox>("ComboBox3"), "破線");
    page().centre()->click();
    use_layer(control<QComboBox>("ComboBox103"), "隠れ線");
    use_layer(control<QComboBox>("ComboBox104"), "中心線");
    host_->queue_pick({100, 50});
    press("→");
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
    // Walls at x = ±3.3 down to 6, turned to run to the right; the axis 2 beyond both ends.
    expect_entities(host_->drawing().entities(),
                    {{EntityKind::line, "隠れ線", "HIDDEN", 100, 46.7, 106, 46.7},
                     {EntityKind::line, "隠れ線", "HIDDEN", 100, 53.3, 106, 53.3},
                     {EntityKind::line, "中心線", "CENTER", 98, 50, 108, 50}});
}

} // namespace
} // namespace tessaly::testing
