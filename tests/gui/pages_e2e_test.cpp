// The palette's buttons on the 仕上, 面取寸法, 中心線 and ＸＹ座標 pages against the substitute
// host: each element lands in the drawing where the picks put it, on the panel's layer, with
// nothing left behind.
#include "gui/centre_line_page_widget.h"
#include "gui/chamfer_page_widget.h"
#include "gui/finish_page_widget.h"
#include "gui/settings_panels.h"
#include "gui/xy_page_widget.h"
#include "palette_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <fstream>

namespace tessaly::testing {
namespace {

using sim::EntityKind;

// Each test calls start(), which builds the substitute host and then the palette beside it, so
// picks queued on host_ are there to answer when a button starts a request.
class PagesEndToEnd : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        start();
    }

    /// Clicks the enabled button with that caption (Button1 to Button9).
    void click(const char* caption) {
        // Searches Button1 to Button9 in order and clicks the first button that is shown with that
        // caption; hidden buttons are skipped even when their caption matches. ASSERT_TRUE returns
        // only from this helper, so the test goes on after a disabled button. FAIL marks the test
        // when no shown button has the caption.
        for (int number = 1; number <= 9; ++number) {
            QPushButton* b = button(number);
            if (b->text() != QString::fromUtf8(caption) || b->isHidden()) continue;
            ASSERT_TRUE(b->isEnabled()) << caption;
            b->click();
            return;
        }
        FAIL() << "no button " << caption;
    }

    void add_line(sim::Point a, sim::Point b) {
        sim::Entity e;
        e.kind = EntityKind::line;
        e.p1 = a;
        e.p2 = b;
        host_->drawing().add_entity(e);
    }

    // Copies the entities added after the first `before` ones; `before` must not exceed the entity
    // count. Tests pass 0, or the number of entities they placed themselves, so their own input
    // lines are left out.
    std::vector<sim::Entity> drawn_since(std::size_t before) const {
        const auto& all = host_->drawing().entities();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    // The state a finished request must leave: no blocks in the drawing, the palette's folder
    // empty, the host back at its idle prompt, no request running, and the pages enabled again.
    void expect_clean() {
        EXPECT_TRUE(host_->drawing().blocks().empty());
        EXPECT_TRUE(fs::is_empty(folder_));
        EXPECT_EQ(host_->prompt(), host_->idle_prompt());
        EXPECT_FALSE(palette_->request_running());
        EXPECT_TRUE(palette_->pages()->isEnabled());
    }
};

TEST_F(PagesEndToEnd, FinishMarkWaveAtThePickOnItsLayer) {
    show_page("仕上");
    palette_->finish_page()->wave()->click();
    use_layer(control<QComboBox>("ComboBox105"), "仕上記号");
    // One pick is queued, for the request that the ↑ button starts.
    host_->queue_pick({20, 30});
    click("↑");
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    EXPECT_TRUE(dialogs_.messages.empty());
    const auto drawn = drawn_since(0);
    ASSERT_EQ(drawn.size(), 2u);
    for (const sim::Entity& e : drawn) {
        EXPECT_EQ(e.kind, EntityKind::arc);
        EXPECT_EQ(e.layer, "仕上記号");
    }
    // Turned by 360 degrees: the first arc's centre left of the pick.
    EXPECT_NEAR(drawn[0].p1.x, 20 - 1.5 * std::sqrt(3.0) / 2, 1e-9);
    EXPECT_NEAR(drawn[0].p1.y, 30, 1e-9);
    expect_clean();
}

TEST_F(PagesEndToEnd, ChamferLabelByTwoPointsAndAtACorner) {
    show_page("面取寸法");
    EXPECT_FALSE(button(6)->isHidden());
    // This line is entity 0, so drawn_since(1) skips it. After the four elements of the first
    // request the count is 5, which is where the corner request's check starts.
    add_line({0, 0}, {20, 40});
    palette_->chamfer_page()->text()->setText(QStringLiteral("C2"));
    // The two-point label takes two picks.
    host_->queue_pick({10, 20});
    host_->queue_pick({30, 50});
    click("作図");
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    auto drawn = drawn_since(1);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[3].text, "C2");
    EXPECT_TRUE(drawn[3].right_aligned);
    EXPECT_DOUBLE_EQ(drawn[3].rotation, 45);
    EXPECT_FALSE(button(6)->isHidden()) << "the corner buttons are back on this page";

    // A corner button takes only one pick.
    host_->queue_pick({5, 10});
    click("右下");
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    drawn = drawn_since(5);
    ASSERT_EQ(drawn.size(), 4u);
    // The third element starts at (10, 20), not at the pick (5, 10).
    EXPECT_NEAR(drawn[2].p1.x, 10, 1e-9);
    EXPECT_NEAR(drawn[2].p1.y, 20, 1e-9);
    EXPECT_EQ(drawn[3].kind, EntityKind::text);
    EXPECT_EQ(drawn[3].text, "C2");
    EXPECT_TRUE(dialogs_.messages.empty());
    expect_clean();
}

TEST_F(PagesEndToEnd, CentreLineFromTwoPicksAndRefusedWhenOblique) {
    show_page("中心線");
    use_layer(control<QComboBox>("ComboBox104"), "中心線");
    host_->queue_pick({0, 0});
    host_->queue_pick({0, 50});
    click("作図");
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    auto drawn = drawn_since(0);
    ASSERT_EQ(drawn.size(), 1u);
    // Picks at y 0 and 50 give a line from 52 to -2. It runs 2 beyond each pick and goes from the
    // second pick toward the first.
    EXPECT_NEAR(drawn[0].p1.y, 52, 1e-9);
    EXPECT_NEAR(drawn[0].p2.y, -2, 1e-9);
    EXPECT_EQ(drawn[0].layer, "中心線");
    EXPECT_EQ(drawn[0].linetype, "CENTER");

    host_->queue_pick({0, 0});
    host_->queue_pick({30, 10});
    click("作図");
    // The oblique pair (0,0) to (30,10) draws nothing. Only the message appears, and the entity
    // count stays at the one line from the first request.
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::refused);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::information);
    EXPECT_EQ(dialogs_.messages[0].text, "斜めの中心線は描けません。");
    EXPECT_EQ(host_->drawing().entities().size(), 1u);
    expect_clean();
}

TEST_F(PagesEndToEnd, XyDataFromTheClipboardAndFromAFile) {
    show_page("ＸＹ座標");
    // A header row and three tab-separated rows with CRLF endings.
    desktop_.set_clipboard_text("X\tY\r\n0\t0\r\n10\t0\r\n10\t5\r\n");
    host_->queue_pick({100, 100});
    click("作図");
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    auto drawn = drawn_since(0);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].kind, EntityKind::polyline);
    ASSERT_EQ(drawn[0].vertices.size(), 3u);
    // The third row (10, 5) is placed relative to the pick (100, 100), giving (110, 105).
    EXPECT_NEAR(drawn[0].vertices[2].x, 110, 1e-9);
    EXPECT_NEAR(drawn[0].vertices[2].y, 105, 1e-9);
    // Afterwards the clipboard holds the rows with commas and without the header, and no
    // tessaly.csv is left in the folder.
    EXPECT_EQ(desktop_.clipboard_text().value_or(""), "0,0\r\n10,0\r\n10,5");
    EXPECT_FALSE(fs::exists(folder_ / "tessaly.csv"));

    // A UTF-16 file chosen in OpenDialog1, as points with their coordinates.
    const fs::path data = fs::temp_directory_path() / "tessaly-pages-e2e-xy.txt";
    {
        std::ofstream out(data, std::ios::binary);
        // Adjacent literals join into one buffer. The length 8 (2 + 4 + 2 bytes) is passed
        // explicitly because the bytes contain NULs, which would end a plain C string at the first
        // one.
        const std::string bytes("\xFF\xFE"
                                "1\0,\0"
                                "2\0",
                                8);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // File source, point kind and coordinate labels together produce a point and its text for each
    // row.
    choose(control<QComboBox>("ComboBox10"), "ファイル");
    choose(control<QComboBox>("ComboBox11"), "点");
    palette_->xy_page()->coordinates()->click();
    dialogs_.file_answers.push_back(data);
    host_->queue_pick({0, 0});
    click("作図");
    ASSERT_EQ(palette_->last_outcome(), DrawOutcome::done);
    // One entity, the polyline from the first request, is skipped.
    drawn = drawn_since(1);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, EntityKind::point);
    EXPECT_EQ(drawn[1].text, "(1,2)");
    fs::remove(data);

    // Cancelling the dialog ends the request without a word.
    dialogs_.file_answers.push_back(std::nullopt);
    click("作図");
    EXPECT_EQ(palette_->last_outcome(), DrawOutcome::check_failed);
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(dialogs_.open_dialogs, 2);
    expect_clean();
}

} // namespace
} // namespace tessaly::testing
