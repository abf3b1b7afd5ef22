// The bolt page through its real widgets: options and buttons per kind and view, the length
// list rebuilt and re-selected, size refusals as information boxes, the page checks of a press,
// and one bolt per view drawn into the substitute host.
#include "../bolt_cases.h"
#include "draw/bolt.h"
#include "draw/bolt_page.h"
#include "gui/bolt_page_widget.h"
#include "gui/form_controls.h"
#include "palette_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <functional>
#include <optional>

namespace tessaly::testing {
namespace {

using sim::EntityKind;

// Fixture for the bolt page tests. Every helper reaches the page through palette_, so a test must
// call open_palette() or start() first, or page() dereferences nothing.
class BoltPageWidgetTest : public PaletteTest {
  protected:
    BoltPageWidget& page() const { return *palette_->bolt_page(); }

    /// Opens the palette beside a captured host, on the bolt page.
    void start_on_bolt_page() {
        // start() alone leaves no host captured; triggering 捕捉 captures it, so a later press can
        // reach the host. The ASSERT only returns from this helper, so the calling test goes on
        // after a failed capture.
        start();
        palette_->palette_menu()->capture()->trigger();
        ASSERT_TRUE(link_.host_captured());
        show_page("ボルト");
        // Clearing here means a test counts only the boxes its own steps raise, not any shown
        // while capturing or switching pages.
        dialogs_.messages.clear();
    }
    void set_side(bool side) {
        // Clicks only when the box differs, so repeated calls cost nothing. It uses click() rather
        // than setChecked(), so the page's handlers run as they do for a person.
        if (page().side()->isChecked() != side) page().side()->click();
    }
    /// Types into the length field as a person does (no handler runs).
    void type_length(const char* text) { page().length()->setEditText(QString::fromUtf8(text)); }
    std::vector<std::string> length_items() const {
        std::vector<std::string> items;
        // Collects every item in list order as UTF-8, so a whole list can be compared with one
        // expected vector.
        for (int i = 0; i < page().length()->count(); ++i)
            items.push_back(form::utf8(page().length()->itemText(i)));
        return items;
    }
    std::string length_text() const { return form::utf8(page().length()->currentText()); }
    // isEnabledTo(palette) ignores whether the palette itself is enabled or shown. It answers only
    // whether the page has disabled the widget or one of its parents.
    bool enabled(QWidget* widget) const { return widget->isEnabledTo(palette_.get()); }
    /// True with the four arrows, false with 作図; never both.
    bool arrow_mode() const {
        const bool arrows = button(2)->isEnabled() && button(3)->isEnabled() &&
                            button(4)->isEnabled() && button(5)->isEnabled();
        // This expectation also fails when neither 作図 nor the four arrows are enabled, so each
        // call checks that the buttons are in exactly one mode.
        EXPECT_NE(arrows, button(1)->isEnabled()) << "作図 and the arrows at once";
        return arrows;
    }
    // Calls the palette's handler with the caption directly, without clicking a button, so the
    // caption alone chooses the action.
    void press(const char* caption) { palette_->button_pressed(QString::fromUtf8(caption)); }
};

// ３０°, SW and W follow the kind; the length field and the buttons the view. Disabling SW and
// W keeps their ticks.
TEST_F(BoltPageWidgetTest, OptionsFollowTheKindAndTheView) {
    // One row per kind: whether ３０° and the two washer boxes (SW, W) are enabled for it. The
    // length field and arrows are derived from the view instead.
    const struct {
        const char* kind;
        bool thirty_degrees;
        bool washers;
    } rows[] = {
        {"六角穴付ボルト", false, true}, {"六角ボルト", true, true},
        {"六角ナット", true, true},      {"なべ小ねじ", false, true},
        {"皿小ねじ", false, false},      {"丸皿小ねじ", false, false},
        {"トラス小ねじ", false, true},   {"バインド小ねじ", false, true},
        {"丸小ねじ", false, true},       {"止めねじ", false, true},
    };
    open_palette();
    show_page("ボルト");
    // SW and W are ticked once, before any kind is chosen. Later kinds with false washers (皿小ねじ,
    // 丸皿小ねじ) must disable them and still leave both ticked.
    page().spring_washer()->click();
    page().washer()->click();
    // The whole kind list runs first in top view, then in side view. In the second pass only the
    // first row's set_side actually clicks; after that, each kind change happens with 側面 already
    // on.
    for (const bool side : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.kind) + (side ? " side" : " top"));
            choose(page().kind(), row.kind);
            set_side(side);
            EXPECT_EQ(enabled(page().thirty_degrees()), row.thirty_degrees);
            EXPECT_EQ(enabled(page().spring_washer()), row.washers);
            EXPECT_EQ(enabled(page().washer()), row.washers);
            EXPECT_TRUE(page().spring_washer()->isChecked());
            EXPECT_TRUE(page().washer()->isChecked());
            // The length field and its label are enabled only in side view, and never for the nut.
            // For example, 六角ナット in side view gives false.
            const bool length = side && std::string(row.kind) != "六角ナット";
            EXPECT_EQ(enabled(page().length()), length);
            EXPECT_EQ(enabled(page().length_label()), length);
            EXPECT_EQ(arrow_mode(), side);
        }
    }
    // gtest streams the message only when the expectation fails, so front() is read only when the
    // list is non-empty.
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;
}

// Side view: each change selects the longest standard length not above the previous one.
TEST_F(BoltPageWidgetTest, LengthIsReselectedFromThePreviousLength) {
    using Items = std::vector<std::string>;
    // The two standard length lists the socket head bolt offers for M2 and M3 in side view. The
    // steps below run in order on one page, each starting from the state the previous step left.
    const Items socket_m2 = {"3", "4", "5", "6", "8", "10", "12", "16", "20"};
    const Items socket_m3 = {"5", "6", "8", "10", "12", "16", "20", "25", "30"};
    // items is nullopt where only the selected length is checked, not the whole list.
    const struct {
        const char* name;
        std::function<void()> act;
        std::string selected;
        std::optional<Items> items;
    } steps[] = {
        {"side view drops the form's leading 0", [this] { set_side(true); }, "5", socket_m3},
        {"30 chosen", [this] { choose(page().length(), "30"); }, "30", socket_m3},
        {"M2 offers up to 20", [this] { choose(page().nominal(), "M2"); }, "20", socket_m2},
        {"back to M3 keeps 20", [this] { choose(page().nominal(), "M3"); }, "20", socket_m3},
        {"typed 7, hexagon bolt M3 gives 6",
         [this] {
             // Setting the edit text runs no handler, so the typed 7 becomes the previous length
             // that the following kind change reads. The longest hexagon bolt M3 length not above
             // 7 is 6.
             type_length("7");
             choose(page().kind(), "六角ボルト");
         },
         "6", Items{"6", "8", "10", "12", "16", "20", "25", "30"}},
        {"2 is below every M10 length: the first",
         [this] {
             // No M10 length is at or below 2, so the page falls back to the list's first item,
             // which the step expects to be 20.
             type_length("2");
             choose(page().nominal(), "M10");
         },
         "20", std::nullopt},
        {"a length that is no number counts as 0",
         [this] {
             // abc is read as 0, which lies below every M4 length, so the first item, 8, is
             // selected.
             type_length("abc");
             choose(page().nominal(), "M4");
         },
         "8", std::nullopt},
        {"top view leaves the list alone",
         [this] {
             // 25 is chosen while still in side view. After switching to top view, the M2 change
             // must leave both the list and the 25 as they were.
             choose(page().length(), "25");
             set_side(false);
             choose(page().nominal(), "M2");
         },
         "25", Items{"8", "10", "12", "16", "20", "25", "30", "35", "40"}},
    };
    // No host is captured here, because no step presses a drawing button.
    open_palette();
    show_page("ボルト");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(length_text(), step.selected);
        if (step.items) {
            EXPECT_EQ(length_items(), *step.items);
        }
    }
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;
}

// A size the kind lacks is refused with an information box on the change that lands on it; in
// side view the length list stays as it was.
TEST_F(BoltPageWidgetTest, UnavailableSizesAreRefusedAsInformation) {
    // message is the exact information text expected for a refused pair. nullptr rows check that
    // the pair is accepted silently.
    const struct {
        const char* kind;
        const char* nominal;
        bool side;
        const char* message; // nullptr: accepted
    } rows[] = {
        {"六角穴付ボルト", "M2.6", false, "M2.6 の 六角穴付ボルト は描けません。"},
        {"六角ボルト", "M2.6", true, "M2.6 の 六角ボルト は描けません。"},
        {"六角ナット", "M2.6", false, "M2.6 の 六角ナット は描けません。"},
        {"止めねじ", "M2.6", true, "M2.6 の 止めねじ は描けません。"},
        {"止めねじ", "M14", true, "M14 の 止めねじ は描けません。"},
        {"なべ小ねじ", "M2.6", true, nullptr},
        {"皿小ねじ", "M2.6", false, nullptr},
        {"なべ小ねじ", "M10", false, "M10 の なべ小ねじ は描けません。"},
        {"トラス小ねじ", "M12", true, "M12 の トラス小ねじ は描けません。"},
        {"丸小ねじ", "M24", true, "M24 の 丸小ねじ は描けません。"},
        {"バインド小ねじ", "M8", true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.nominal) + " " + row.kind);
        // The palette is opened anew for every row, so one row's kind and nominal choices do not
        // carry into the next.
        open_palette();
        show_page("ボルト");
        choose(page().kind(), row.kind);
        set_side(row.side);
        // The list is taken after the kind and view are set but before the nominal change, so it
        // is what the refusing change found.
        const std::vector<std::string> before = length_items();
        // Clearing here means a box raised by the kind or view change cannot be mistaken for the
        // nominal change's refusal.
        dialogs_.messages.clear();
        choose(page().nominal(), row.nominal);
        if (!row.message) {
            EXPECT_TRUE(dialogs_.messages.empty());
            continue;
        }
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::information);
        EXPECT_EQ(dialogs_.messages[0].text, row.message);
        // The refused nominal stays selected in the combo; it is not put back.
        EXPECT_EQ(page().nominal()->currentText().toStdString(), row.nominal) << "kept";
        // Only in side view does a length list exist. It must be unchanged, the field still
        // enabled and the arrows still offered.
        if (row.side) {
            EXPECT_EQ(length_items(), before);
            EXPECT_TRUE(enabled(page().length()));
            EXPECT_TRUE(arrow_mode());
        }
    }
}

// The refusal comes with every change event on the combination: nominal, kind and 側面.
TEST_F(BoltPageWidgetTest, RefusalComesWithEveryChangeOnTheCombination) {
    // Trace of the boxes below. M2.6 is accepted for なべ小ねじ. Then 六角ボルト refuses (1), turning 側面 on
    // refuses again (2), and returning to the bolt page refuses (3). Finally 六角ナット gives the
    // fourth box with the nut's name.
    open_palette();
    show_page("ボルト");
    choose(page().kind(), "なべ小ねじ");
    choose(page().nominal(), "M2.6"); // a small screw has M2.6
    ASSERT_TRUE(dialogs_.messages.empty());
    choose(page().kind(), "六角ボルト");
    page().side()->click();
    show_page("ねじ穴");
    show_page("ボルト"); // the page becoming active runs the handler too
    choose(page().kind(), "六角ナット");
    const std::vector<std::string> want = {
        "M2.6 の 六角ボルト は描けません。", "M2.6 の 六角ボルト は描けません。",
        "M2.6 の 六角ボルト は描けません。", "M2.6 の 六角ナット は描けません。"};
    std::vector<std::string> shown;
    for (const ShownMessage& message : dialogs_.messages) {
        EXPECT_EQ(message.kind, MessageKind::information);
        shown.push_back(message.text);
    }
    EXPECT_EQ(shown, want);
}

// A press runs the page checks: the first failure's box, and nothing reaches the host.
TEST_F(BoltPageWidgetTest, PageChecksStopAPressBeforeTheHost) {
    // Each row arranges one failing state and presses a caption that fits the view: an arrow in
    // side view, 作図 in top view.
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* caption;
        MessageKind kind;
        const char* message;
    } rows[] = {
        {"length no number",
         [this] {
             set_side(true);
             type_length("abc");
         },
         "↓", MessageKind::confirmation, "長さを入力して下さい。"},
        {"empty length",
         [this] {
             set_side(true);
             type_length("");
         },
         "→", MessageKind::confirmation, "長さを入力して下さい。"},
        {"bolt size missing", [this] { choose(page().nominal(), "M2.6"); }, "作図",
         MessageKind::information, "M2.6 の 六角穴付ボルト は描けません。"},
        {"small screw too large",
         [this] {
             choose(page().kind(), "丸小ねじ");
             choose(page().nominal(), "M16");
         },
         "作図", MessageKind::information, "M16 の 丸小ねじ は描けません。"},
        {"countersunk side view without shank",
         [this] {
             choose(page().kind(), "皿小ねじ");
             set_side(true);
             choose(page().line_style(), "首下無し");
         },
         "↑", MessageKind::information, "皿小ねじ の 首下無し は描けません。"},
        {"raised countersunk side view without shank",
         [this] {
             choose(page().kind(), "丸皿小ねじ");
             set_side(true);
             choose(page().line_style(), "首下無し");
         },
         "←", MessageKind::information, "丸皿小ねじ の 首下無し は描けません。"},
        {"set screw without shank",
         [this] {
             choose(page().kind(), "止めねじ");
             choose(page().line_style(), "首下無し");
         },
         "作図", MessageKind::information, "止めねじ の 首下無し は描けません。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with a freshly captured host, so no earlier row's drawing can make the
        // empty-entities check pass or fail.
        start_on_bolt_page();
        row.arrange();
        // Both message lists are cleared after arranging, so only the press's effects are counted.
        dialogs_.messages.clear();
        desktop_.clear_messages();
        press(row.caption);
        EXPECT_EQ(palette_->last_outcome(), DrawOutcome::check_failed);
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].kind, row.kind);
        EXPECT_EQ(dialogs_.messages[0].text, row.message);
        // desktop_ records what the palette sent to the host, so an empty list means the press was
        // stopped before any command left.
        EXPECT_TRUE(desktop_.messages().empty());
        EXPECT_TRUE(host_->drawing().entities().empty());
        // Both are dropped so the next row's start_on_bolt_page builds a new palette and host.
        palette_.reset();
        host_.reset();
    }
}

// The box of an entity as the host holds it.
bolt_cases::Box box_of(const sim::Entity& e) {
    bolt_cases::Box box;
    // A line's box is spanned by its two endpoints.
    if (e.kind == EntityKind::line) {
        box.add(e.p1.x, e.p1.y);
        box.add(e.p2.x, e.p2.y);
    } else if (e.kind == EntityKind::circle) {
        // A circle's box is its centre plus or minus the radius. For example, the M4 plain washer,
        // 9 wide, gives -4.5 to 4.5 around the pick.
        box.add(e.p1.x - e.radius, e.p1.y - e.radius);
        box.add(e.p1.x + e.radius, e.p1.y + e.radius);
    } else if (e.kind == EntityKind::arc) {
        // An arc's box comes from arc_box, given the centre, the radius and both angles.
        box.add(bolt_cases::arc_box(e.p1.x, e.p1.y, e.radius, e.start_angle, e.end_angle));
    } else {
        // Any other entity kind fails the test, and its box stays as constructed.
        ADD_FAILURE() << "an entity the bolt page never draws";
    }
    return box;
}

// One press per view draws the page's fastener at the picked point: M4 with SW and W (T = 1.8),
// the top view kept as one block reference, the side view exploded.
TEST_F(BoltPageWidgetTest, PressDrawsTheFastenerIntoTheHostInEachView) {
    // Every expected extent in the rows is an offset from this point.
    const sim::Point pick{100, 50};
    const struct {
        const char* name;
        const char* kind;
        bool side;
        const char* caption;
        bool explode;
        // A count of 0 skips the fixed check, and the drawing is compared only with the plan's
        // entity count.
        std::size_t count;     // 0: as planned
        double x0, y0, x1, y1; // extents around the pick
    } rows[] = {
        // Top view: the plain washer (9 wide) is the outermost circle.
        {"hexagon bolt, top view", "六角ボルト", false, "作図", false, 14, -4.5, -4.5, 4.5, 4.5},
        // Side view, 20 long: head 4 high on the washers, the shank down to 1.8 − 20.
        {"socket head bolt, side view", "六角穴付ボルト", true, "↓", true, 0, -4.5, -18.2, 4.5,
         5.8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start_on_bolt_page();
        choose(page().kind(), row.kind);
        choose(page().nominal(), "M4");
        set_side(row.side);
        // The length is chosen only in side view, since in top view the field is disabled.
        if (row.side) choose(page().length(), "20");
        page().spring_washer()->click();
        page().washer()->click();
        // Explode is clicked only when its state differs from the row.
        if (page().explode()->isChecked() != row.explode) page().explode()->click();
        ASSERT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;

        // The expected plan is built from the same page state and layers the press will use. Both
        // rows pass the caption ↓ here, and the plan supplies the block name and entity count the
        // host's result is checked against.
        const BoltPage state = page().page();
        const struct_dxf_layer layers = bolt_page_layers(state, host_->drawing().current_layer());
        const BlockPlan plan = draw_bolt(palette_->fastener_tables(), table_, state, "↓", layers);
        // The pick is queued before the press, so the press's point request receives it.
        host_->queue_pick(pick);
        press(row.caption);
        EXPECT_EQ(palette_->last_outcome(), DrawOutcome::done);
        EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front().text;

        std::vector<sim::Entity> drawn;
        const std::vector<sim::Entity>& entities = host_->drawing().entities();
        // With explode on, the entities lie directly in the drawing, and the block definition must
        // be gone.
        if (row.explode) {
            drawn = entities;
            EXPECT_EQ(host_->drawing().find_block(plan.name), nullptr) << "purged";
        } else {
            // Without explode, the drawing holds exactly one insert of the planned block at the
            // pick.
            ASSERT_EQ(entities.size(), 1u);
            ASSERT_EQ(entities[0].kind, EntityKind::insert);
            EXPECT_EQ(entities[0].block, plan.name);
            EXPECT_NEAR(entities[0].p1.x, pick.x, 1e-9);
            EXPECT_NEAR(entities[0].p1.y, pick.y, 1e-9);
            const sim::Block* block = host_->drawing().find_block(plan.name);
            ASSERT_NE(block, nullptr);
            // The block's entities are moved by the insert's point, scale and rotation, so both
            // views are compared in drawing coordinates.
            for (const sim::Entity& e : block->entities)
                drawn.push_back(
                    sim::placed(e, {entities[0].p1, entities[0].scale, entities[0].rotation}));
        }
        EXPECT_EQ(drawn.size(), bolt_cases::entities_of(plan.entities).size());
        if (row.count) {
            EXPECT_EQ(drawn.size(), row.count);
        }
        bolt_cases::Box got;
        for (const sim::Entity& e : drawn) {
            got.add(box_of(e));
            // Every drawn entity must use the CONTINUOUS linetype.
            EXPECT_EQ(e.linetype, "CONTINUOUS"); // 実線
        }
        // The extents of everything drawn must match the row's offsets around the pick, to within
        // 1e-6.
        EXPECT_NEAR(got.x0, pick.x + row.x0, 1e-6);
        EXPECT_NEAR(got.y0, pick.y + row.y0, 1e-6);
        EXPECT_NEAR(got.x1, pick.x + row.x1, 1e-6);
        EXPECT_NEAR(got.y1, pick.y + row.y1, 1e-6);
        palette_.reset();
        host_.reset();
    }
}

} // namespace
} // namespace tessaly::testing
