// The keyway and retaining-ring pages in the palette: their buttons against the substitute host
// for every keyway view and ring kind in all four directions (the drawing holds exactly the
// generator's block, exploded, turned by the arrow plus half a turn, on the host's current
// layer); the selection, label and memo as the controls show them; and the rules dialog from
// both "!" buttons, with Ok and with ｷｬﾝｾﾙ.
#include "draw/keyway.h"
#include "draw/page_layers.h"
#include "draw/ring_groove.h"
#include "dxf/dxf_writer.h"
#include "gui/form_controls.h"
#include "gui/keyway_page_widget.h"
#include "gui/nominal_rules_dialog.h"
#include "gui/ring_groove_page_widget.h"
#include "gui/settings_panels.h"
#include "host/host_link.h"
#include "palette_fixture.h"
#include "platform/cp932.h"
#include "settings/ini_file.h"
#include "sim_host/dxf_reader.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <fstream>
#include <ostream>

namespace tessaly::testing {
namespace {

using sim::EntityKind;

// The test adds this layer and makes it current before drawing, and every drawn entity must end up
// on it, whatever layer the generator's entity carries.
constexpr const char* current_layer = "作業";

// One parameter per page kind and arrow; `name` is also the generated test name, so each must be
// unique and made of identifier characters only.
struct Case {
    std::string name;
    bool ring;         // the 止め輪溝 page, else キー溝
    const char* kind;  // ComboBox201 or ComboBox251
    const char* arrow; // the pressed button's caption
    // The point queued as the host's pick; `all_cases` gives each case its own, so a stray offset
    // in one case cannot match by chance.
    sim::Point pick;
};

// GoogleTest calls this to print the parameter in failure output, so a failing case shows only its
// name rather than a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Builds 5 keyway views × 4 arrows and then 3 ring kinds × 4 arrows, 32 cases in that order; the
// pick walks with the running index, e.g. case 0 at (-150, 80.25), case 5 at (-102.5, 47.75), case
// 31 at (144.5, -121.25).
std::vector<Case> all_cases() {
    // Each pair holds the ASCII part of the test name and the text chosen in the page's kind
    // combo.
    const std::pair<const char*, const char*> keyway[] = {
        {"Section", "断面"},
        {"HubSection", "断面（穴）"},
        {"ShaftSection", "断面（軸）"},
        {"TopBothRounded", "上面（両丸形）"},
        {"TopOneRounded", "上面（片丸形）"},
    };
    const std::pair<const char*, const char*> rings[] = {
        {"CRingBore", "Ｃ型（穴）"}, {"CRingShaft", "Ｃ型（軸）"}, {"ERing", "Ｅ型"}};
    // The arrow's name suffix for the test name, and the caption of the request button that
    // `click` looks for.
    const std::pair<const char*, const char*> arrows[] = {
        {"Up", "↑"}, {"Left", "←"}, {"Down", "↓"}, {"Right", "→"}};
    std::vector<Case> cases;
    // Captures `cases` by reference, so `cases.size()` is a running index across keyway and ring
    // kinds alike, not a per-kind count.
    const auto add = [&](bool ring, const char* name, const char* kind) {
        for (const auto& [arrow_name, arrow] : arrows) {
            // Read before `push_back`, so the first case gets index 0.
            const double i = static_cast<double>(cases.size());
            cases.push_back({std::string(name) + arrow_name,
                             ring,
                             kind,
                             arrow,
                             {-150 + 9.5 * i, 80.25 - 6.5 * i}});
        }
    };
    for (const auto& [name, kind] : keyway)
        add(false, name, kind);
    for (const auto& [name, kind] : rings)
        add(true, name, kind);
    return cases;
}

class KeywayRingGrooveEndToEnd : public PaletteTest, public ::testing::WithParamInterface<Case> {
  protected:
    /// Clicks the enabled request button with that caption.
    void click(const char* caption) {
        // Looks among request buttons 1 to 5 for the caption; a matching but disabled button fails
        // the test instead of being clicked, and FAIL is reached only when no caption matches.
        for (int number = 1; number <= 5; ++number) {
            QPushButton* b = button(number);
            if (b->text() != QString::fromUtf8(caption)) continue;
            ASSERT_TRUE(b->isEnabled()) << caption;
            b->click();
            return;
        }
        FAIL() << "no button " << caption;
    }
};

// The expected block comes from calling the generator directly with the same page state, before
// the click; the click must then reproduce it, exploded and placed at the pick.
TEST_P(KeywayRingGrooveEndToEnd, DrawsExactlyTheGeneratorsBlockTurnedByTheArrowPlusHalfATurn) {
    const Case& c = GetParam();
    start();
    // The layer must exist in the drawing before `set_current_layer` can succeed on it.
    host_->drawing().add_layer({current_layer});
    ASSERT_TRUE(host_->drawing().set_current_layer(current_layer));

    // Filled from the generator for the page's current state; its entities and angle are the
    // reference for everything the host draws.
    BlockPlan plan;
    const std::string direction = c.arrow;
    if (!c.ring) {
        show_page("キー溝");
        KeywayPageWidget& page = *palette_->keyway_page();
        choose(page.kind(), c.kind);
        page.diameter()->setText(QStringLiteral("25")); // selects 8×7
        page.length()->setText(QStringLiteral("30"));
        page.arc()->setChecked(true);
        // The line style alternates with the parity of the name's length, so both styles are drawn
        // across the cases: "SectionUp" (9 characters) gets 破線 and "SectionRight" (12) gets 実線.
        choose(page.line_style(), c.name.size() % 2 ? "破線" : "実線");
        plan = draw_keyway(page.page(), direction, keyway_layers(current_layer));
        // Checks that diameter 25 really selected 8×7 on the page, so the plan is the one for that
        // key.
        EXPECT_EQ(selected_key_text(page.page()), "8×7");
    } else {
        show_page("止め輪溝");
        RingGroovePageWidget& page = *palette_->ring_groove_page();
        choose(page.kind(), c.kind);
        page.diameter()->setText(QStringLiteral("20")); // E-type: 15 (16 < 20 ≤ 24)
        choose(page.line_style(), c.name.size() % 2 ? "破線" : "実線");
        plan = draw_ring_groove(page.page(), direction, ring_groove_layers(current_layer));
        // Only non-empty is checked, because the selected nominal differs between the three ring
        // kinds.
        EXPECT_FALSE(selected_ring_text(page.page()).empty());
    }
    // Without entities the per-entity comparison below would pass with nothing to compare.
    ASSERT_FALSE(plan.entities.empty());

    // The queued pick is what the host answers when the click asks it for a point.
    host_->queue_pick(c.pick);
    click(c.arrow);
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    EXPECT_TRUE(dialogs_.messages.empty());

    // The expected entities go through the DXF writer and the simulator's reader, so the
    // comparison is against what the reader gets back from the written file rather than the plan
    // held in memory.
    const auto file = dxf_file_cp932(plan.entities);
    ASSERT_TRUE(file.has_value());
    const sim::DxfReadResult read = sim::read_dxf(*file);
    ASSERT_TRUE(read.content.has_value()) << read.error.message;
    // Placement at the pick, scale 1, rotated by the plan's angle; `sim::placed` applies it to
    // each read entity.
    const sim::Placement placement{c.pick, 1, static_cast<double>(plan.angle)};
    // The plan's angle is the arrow's angle plus 180, the half turn the test name refers to.
    EXPECT_EQ(plan.angle, angle_of_direction(direction) + 180);
    const std::vector<sim::Entity>& drawn = host_->drawing().entities();
    // Equal counts against the block's own contents mean the block was drawn exploded, entity for
    // entity, in the same order.
    ASSERT_EQ(drawn.size(), read.content->entities.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        const sim::Entity expected = sim::placed(read.content->entities[i], placement);
        const sim::Entity& actual = drawn[i];
        ASSERT_EQ(actual.kind, expected.kind);
        // Checked against the current layer, not `expected.layer`: the host puts everything on its
        // current layer.
        EXPECT_EQ(actual.layer, current_layer);
        EXPECT_EQ(actual.linetype, expected.linetype);
        EXPECT_NEAR(actual.p1.x, expected.p1.x, 1e-9);
        EXPECT_NEAR(actual.p1.y, expected.p1.y, 1e-9);
        // The first point is compared for every kind; arcs then compare radius and both angles,
        // while all other kinds compare the second point.
        if (actual.kind == EntityKind::arc) {
            EXPECT_NEAR(actual.radius, expected.radius, 1e-9);
            EXPECT_NEAR(actual.start_angle, expected.start_angle, 1e-9);
            EXPECT_NEAR(actual.end_angle, expected.end_angle, 1e-9);
        } else {
            EXPECT_NEAR(actual.p2.x, expected.p2.x, 1e-9);
            EXPECT_NEAR(actual.p2.y, expected.p2.y, 1e-9);
        }
    }

    // The arrow says where the element goes from the pick: "↓" puts it below, so the block's
    // +Y (built pointing up) is turned to the arrow's way.
    double dx = 0, dy = 0;
    // A unit vector for the arrow; a direction matching none of the four captions leaves it at
    // zero and `deepest` cannot pass.
    if (direction == "↓") dy = -1;
    if (direction == "↑") dy = 1;
    if (direction == "←") dx = -1;
    if (direction == "→") dx = 1;
    // Largest projection of an entity's first point, measured from the pick, onto the arrow's way;
    // starting from 0 means at least one point must lie strictly beyond the pick, e.g. for ↓ at
    // pick y 80.25 a point at y 75 gives 5.25.
    double deepest = 0;
    for (const sim::Entity& e : drawn)
        deepest = std::max(deepest, (e.p1.x - c.pick.x) * dx + (e.p1.y - c.pick.y) * dy);
    EXPECT_GT(deepest, 0);

    // No block definition is left in the drawing, only the exploded entities.
    EXPECT_TRUE(host_->drawing().blocks().empty());
    // Nothing is left behind in the fixture's folder after drawing.
    EXPECT_TRUE(fs::is_empty(folder_));
    // After the draw the host is back at its idle prompt and the palette's pages are enabled
    // again.
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
    EXPECT_TRUE(palette_->pages()->isEnabled());
}

// Each case runs under its own `name`, e.g.
// KeywayRingGrooveEndToEnd/EveryViewKindAndArrow/ERingLeft.
INSTANTIATE_TEST_SUITE_P(EveryViewKindAndArrow, KeywayRingGrooveEndToEnd,
                         ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

class KeywayRingGroovePages : public PaletteTest {
  protected:
    // Memo and label texts are compared as UTF-8 `std::string`, matching the literals in the
    // tests.
    std::string memo_text(QPlainTextEdit* memo) const { return form::utf8(memo->toPlainText()); }
    QPlainTextEdit* key_memo() const { return palette_->panels()->keyway().tolerances; }
    QPlainTextEdit* ring_memo() const { return palette_->panels()->ring_groove().tolerances; }
    std::string text_of(QLabel* label) const { return form::utf8(label->text()); }
    std::string text_of(QComboBox* combo) const { return form::utf8(combo->currentText()); }
};

// Drives the keyway and ring pages with no host and reads back what the combos, labels and memos
// show after each edit.
TEST_F(KeywayRingGroovePages, TheControlsShowTheSelectionLabelAndMemo) {
    open_palette();
    KeywayPageWidget& key = *palette_->keyway_page();
    // At the start: 8 selects 2×2, no fit class, the section view.
    EXPECT_EQ(key.key_size()->count(), 26);
    EXPECT_EQ(text_of(key.key_size()), "2×2");
    EXPECT_EQ(text_of(key.applicable_label()), "適応径6～8");
    // With no fit class the memo holds only the nominal values, with blank lines where tolerances
    // go.
    EXPECT_EQ(memo_text(key_memo()), "b2=2\n\nt2=1\n\n\nb1=2\n\nt1=1.2\n");
    // In the section view length and its label are disabled and the arc checkbox is enabled; the
    // top view below reverses both.
    EXPECT_FALSE(key.length()->isEnabled());
    EXPECT_FALSE(key.length_label()->isEnabled());
    EXPECT_TRUE(key.arc()->isEnabled());

    key.diameter()->setText(QStringLiteral("25"));
    EXPECT_EQ(text_of(key.key_size()), "8×7");
    // Choosing the fit class 普通形 adds each value's tolerance lines to the memo for the selected
    // 8×7.
    choose(palette_->panels()->keyway().fit, "普通形");
    EXPECT_EQ(
        memo_text(key_memo()),
        "b2=8+0.018\n    -0.018\nt2=3.3+0.2\n       0\n\nb1=8 0\n    -0.036\nt1=4+0.2\n     0");
    choose(key.key_size(), "10×8"); // by hand
    // The label follows a size chosen by hand, not the typed diameter 25.
    EXPECT_EQ(text_of(key.applicable_label()), "適応径30～38");
    // The label is at least as wide as its text needs, so the longer range text is not cut off.
    EXPECT_GE(key.applicable_label()->width(), key.applicable_label()->sizeHint().width());
    choose(key.kind(), "上面（片丸形）");
    EXPECT_TRUE(key.length()->isEnabled());
    EXPECT_FALSE(key.arc()->isEnabled());
    // After the switch to the top view the memo shows the 10×8 values without tolerance lines,
    // although the fit is still 普通形.
    EXPECT_EQ(memo_text(key_memo()), "b2=10\n\nt2=3.3\n\n\nb1=10\n\nt1=5\n");
    // A diameter that is not a number clears the selection, leaves the label with its prefix only
    // and empties the memo.
    key.diameter()->setText(QStringLiteral("abc"));
    EXPECT_EQ(key.key_size()->currentIndex(), -1);
    EXPECT_EQ(text_of(key.applicable_label()), "適応径");
    EXPECT_EQ(memo_text(key_memo()), "");

    RingGroovePageWidget& ring = *palette_->ring_groove_page();
    // 50 nominals for the page's starting kind, with 10 selected.
    EXPECT_EQ(ring.nominal()->count(), 50);
    EXPECT_EQ(text_of(ring.nominal()), "10");
    EXPECT_EQ(text_of(ring.applicable_label()), "適用径10");
    // A hand-picked 欄 2 size into an empty diameter: written back, no new selection.
    ring.diameter()->setText(QString());
    // Emptying the diameter also clears the nominal selection.
    EXPECT_EQ(ring.nominal()->currentIndex(), -1);
    choose(ring.nominal(), "13(2欄)");
    // Choosing 13(2欄) writes its number back into the empty diameter field while the combo keeps
    // the 欄 2 entry.
    EXPECT_EQ(form::utf8(ring.diameter()->text()), "13");
    EXPECT_EQ(text_of(ring.nominal()), "13(2欄)");
    EXPECT_EQ(text_of(ring.applicable_label()), "適用径13");
    // 25 bytes in UTF-8: "止め輪溝" takes 12, the newline 1, "d2=13.6+0.11" 12.
    EXPECT_EQ(memo_text(ring_memo()).substr(0, 25), "止め輪溝\nd2=13.6+0.11");
    // The next typing selects again; １欄優先 cleared lets 13 find its 欄 2 size.
    ring.diameter()->setText(QStringLiteral("14"));
    ring.diameter()->setText(QStringLiteral("13"));
    // With 1欄優先 still set, the typed 13 selects nothing.
    EXPECT_EQ(ring.nominal()->currentIndex(), -1);
    palette_->panels()->ring_groove().first_column->click();
    EXPECT_EQ(text_of(ring.nominal()), "13(2欄)");
    choose(ring.kind(), "Ｅ型");
    // The E type has its own list of 17 nominals, and 1欄優先 is disabled for it.
    EXPECT_EQ(ring.nominal()->count(), 17);
    EXPECT_FALSE(palette_->panels()->ring_groove().first_column->isEnabled());
    // 13 lies in the rows 9 (10 < 13 ≤ 14) and 10 (11 < 13 ≤ 15): 選択せず picks neither.
    EXPECT_EQ(ring.nominal()->currentIndex(), -1);
    // A hand-picked 12 changes the label to its range but leaves the typed 13 in the diameter,
    // unlike the C-type pick above.
    choose(ring.nominal(), "12");
    EXPECT_EQ(text_of(ring.applicable_label()), "13＜適用径≦18");
    EXPECT_GE(ring.applicable_label()->width(), ring.applicable_label()->sizeHint().width());
    EXPECT_EQ(form::utf8(ring.diameter()->text()), "13");
}

// Opens the rules dialog twice through the modal runner: first from the ring page and cancelled,
// then from the key page and accepted.
TEST_F(KeywayRingGroovePages, RulesDialogOkAppliesReselectsAndSavesCancelChangesNothing) {
    open_palette();
    KeywayPageWidget& key = *palette_->keyway_page();
    RingGroovePageWidget& ring = *palette_->ring_groove_page();
    // Diameter 7 gives two E-type candidates, so the rule 選択せず leaves the nominal unselected.
    ring.diameter()->setText(QStringLiteral("7"));
    choose(ring.kind(), "Ｅ型");
    EXPECT_EQ(ring.nominal()->currentIndex(), -1); // two candidates, 選択せず

    // ｷｬﾝｾﾙ from the ring page: the Ｅ型 group in front, the current rules ticked.
    bool opened = false;
    // The runner stands in for running the dialog modally: the lambda inspects and edits the
    // dialog and returns its result code.
    palette_->set_modal_runner([&](QDialog& dialog) {
        opened = true;
        auto& rules = static_cast<NominalRulesDialog&>(dialog);
        EXPECT_EQ(form::utf8(rules.windowTitle()), "呼び自動選択");
        EXPECT_EQ(rules.width(), 113);
        // Only the group belonging to the page whose "!" button opened the dialog is visible.
        EXPECT_TRUE(rules.group(RuleGroup::e_ring)->isVisibleTo(&rules));
        EXPECT_FALSE(rules.group(RuleGroup::key)->isVisibleTo(&rules));
        EXPECT_TRUE(rules.button(RuleGroup::e_ring, "選択せず")->isChecked());
        EXPECT_TRUE(rules.button(RuleGroup::key, "＜径≦")->isChecked());
        EXPECT_EQ(form::utf8(rules.button(RuleGroup::key, "≦径＜")->toolTip()),
                  "例：径φ８の時３×３（適応径８～１０）を選択");
        // 最大 is ticked but the dialog is rejected, so the checks below show the rule and the
        // selection unchanged.
        rules.button(RuleGroup::e_ring, "最大")->setChecked(true);
        return static_cast<int>(QDialog::Rejected);
    });
    ring.select_button()->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(palette_->nominal_rules().e_ring, "選択せず");
    EXPECT_EQ(ring.nominal()->currentIndex(), -1);
    // A cancelled dialog writes no settings file.
    EXPECT_FALSE(fs::exists(folder_ / "tessaly.ini"));

    // Ok from the key page: the key group in front; both pages select anew; the file is saved.
    palette_->set_modal_runner([&](QDialog& dialog) {
        auto& rules = static_cast<NominalRulesDialog&>(dialog);
        EXPECT_TRUE(rules.group(RuleGroup::key)->isVisibleTo(&rules));
        EXPECT_FALSE(rules.group(RuleGroup::e_ring)->isVisibleTo(&rules));
        // The 最大 ticked in the cancelled dialog is gone: the dialog starts again from the current
        // rules.
        EXPECT_TRUE(rules.button(RuleGroup::e_ring, "選択せず")->isChecked());
        rules.button(RuleGroup::key, "≦径＜")->setChecked(true);
        rules.button(RuleGroup::e_ring, "最大")->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    });
    // Accepting applies both ticks and makes both pages select again: key diameter 8 under ≦径＜
    // gives 3×3, E-type diameter 7 under 最大 gives 5.
    key.select_button()->click();
    EXPECT_EQ(palette_->nominal_rules().key, "≦径＜");
    EXPECT_EQ(palette_->nominal_rules().e_ring, "最大");
    // A group left alone keeps its default rule 径＝呼び.
    EXPECT_EQ(palette_->nominal_rules().c_hole, "径＝呼び");
    EXPECT_EQ(text_of(key.key_size()), "3×3"); // 8 under "≦径＜"
    EXPECT_EQ(text_of(ring.nominal()), "5");
    // The accepted rules are saved under the section 呼び自動選択, with one key per group.
    const ProfileLoad saved = ProfileDocument::load(folder_ / "tessaly.ini");
    ASSERT_EQ(saved.status, ProfileStatus::ok);
    EXPECT_EQ(saved.document.value("呼び自動選択", "キー"), "≦径＜");
    EXPECT_EQ(saved.document.value("呼び自動選択", "Ｅ型"), "最大");
}

// Writes a settings file before the palette opens and checks that the fit class and rules from it
// are applied to the first selections.
TEST_F(KeywayRingGroovePages, TheSettingsRulesAndFitClassApplyAtTheStart) {
    // Converted to CP932 with CRLF line ends; `value_or("")` writes an empty file if the
    // conversion fails.
    const std::string ini =
        cp932::from_utf8("[キー溝]\r\n形式=締込み形\r\n[呼び自動選択]\r\nキー=≦径＜\r\n"
                         "Ｃ型（穴）=径≦呼び\r\n")
            .value_or("");
    {
        // Binary mode keeps the CRLF bytes as they are; the inner scope closes the stream before
        // `open_palette` reads the file.
        std::ofstream out(folder_ / "tessaly.ini", std::ios::binary);
        out << ini;
    }
    open_palette();
    // Starting diameter 8 under the saved key rule ≦径＜ selects 3×3, not the default 2×2.
    EXPECT_EQ(text_of(palette_->keyway_page()->key_size()), "3×3");
    EXPECT_EQ(text_of(palette_->panels()->keyway().fit), "締込み形");
    // 16 bytes: "b2=3-0.006" takes 10, the newline 1, four spaces and "-" 5; the 締込み形 tolerance
    // starts the memo.
    EXPECT_EQ(memo_text(key_memo()).substr(0, 16), "b2=3-0.006\n    -");
    // The saved Ｃ型（穴） rule 径≦呼び still gives 10 for the starting diameter.
    EXPECT_EQ(text_of(palette_->ring_groove_page()->nominal()), "10");
}

// Each page's checks refuse with a message before anything reaches the host; the drawing stays
// empty after both refusals.
TEST_F(KeywayRingGroovePages, ChecksRefuseBeforeTheHostIsTold) {
    start();
    show_page("キー溝");
    KeywayPageWidget& key = *palette_->keyway_page();
    // Diameter 4 with the larger key 4×4 chosen by hand fails the key size check.
    key.diameter()->setText(QStringLiteral("4"));
    choose(key.key_size(), "4×4");
    button(2)->click(); // ↑
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::check_failed);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages.back().text, "キーが大き過ぎます。");

    show_page("止め輪溝");
    RingGroovePageWidget& ring = *palette_->ring_groove_page();
    choose(ring.kind(), "Ｃ型（軸）");
    // An empty diameter on the ring page is refused with the request to enter one.
    ring.diameter()->setText(QString());
    button(2)->click();
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::check_failed);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages.back().text, "径を入力して下さい。");
    EXPECT_TRUE(host_->drawing().entities().empty());
}

} // namespace
} // namespace tessaly::testing
