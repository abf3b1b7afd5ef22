// The chamfer label, centre line, finish mark and XY import requests run whole against the
// substitute host: what the palette types, in which order, and what the drawing holds after.
#include "draw/centre_line.h"
#include "draw/chamfer_label.h"
#include "draw/draw_request.h"
#include "draw/finish_mark.h"
#include "draw/xy_data.h"
#include "host/host_link.h"
#include "platform/recording_desktop.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using sim::EntityKind;

// A substitute host of one version, the link on a recording desktop, and a dispatcher whose
// messages are kept.
struct Bench {
    // Builds a fresh folder per test from the suite and test names, so tests never share block
    // files. A '/' in either name would otherwise open a subfolder. Whatever an earlier run left
    // there is removed before the folder is created, so the later fs::is_empty checks start from
    // nothing. The link is told the same version as the host, so both sides agree on the command
    // forms.
    explicit Bench(std::string version = "LT 2000") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("tessaly-pages-") + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::temp_directory_path() / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        sim::HostOptions options;
        options.version = version;
        // The host is built on the plain desktop, while the link types through `recording`, which
        // is constructed over that desktop. The tests expect both the recorded texts and their
        // effect on the host drawing.
        host = std::make_unique<sim::SimHost>(desktop, options);
        link.apply_target_version(version);
        // The bench folder is the only block folder. The corner chamfer tests check that it is
        // empty after a run, so a block file written there must also be removed.
        link.set_block_folders({folder});
    }
    ~Bench() { fs::remove_all(folder); }
    // A copy would hold the same folder path, and the first destructor would remove the folder
    // under the other copy.
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Makes a new dispatcher for each call. Page messages are appended to `messages` and never
    // cleared, so a test that runs several requests on one bench sees them accumulate. The last
    // callback hands the dispatcher whatever `link.capture()` returns.
    DrawOutcome run(std::string_view caption, const PageRequest& page) {
        DrawDispatcher dispatcher(link, recording,
                                  {{},
                                   [this](const PageMessage& m) { messages.push_back(m); },
                                   [this] { return link.capture(); }});
        return dispatcher.run(caption, page);
    }

    /// The texts delivered from the first one that starts with `first` on.
    std::vector<std::string> typed_from(std::string_view first) const {
        // If no delivered text starts with `first`, `it` is the end and the result is empty. Tests
        // use that empty result to assert that something was never typed.
        const auto& all = recording.delivered();
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const std::string& t) { return t.starts_with(first); });
        return {it, all.end()};
    }
    // Matches a whole delivered text exactly, not a prefix, so "id " does not match "id mid ".
    bool typed(std::string_view text) const {
        const auto& all = recording.delivered();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Returns the entities added after the first `before` ones. `before` must not exceed the
    // entity count. Tests pass the number of entities they put in themselves, usually 0 or 1.
    std::vector<sim::Entity> drawn_since(std::size_t before) const {
        const auto& all = host->drawing().entities();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    // Members are initialised in declaration order. `recording` needs `desktop` and `link` needs
    // `recording`, so this order must stay. `host` is only created in the constructor body, after
    // all of them.
    SimDesktop desktop;
    RecordingDesktop recording{desktop};
    std::unique_ptr<sim::SimHost> host;
    HostLink link{recording};
    fs::path folder;
    std::vector<PageMessage> messages;
};

// Sets only the kind and the two end points. The layer and every other field keep their defaults,
// so the host decides them.
sim::Entity line(sim::Point a, sim::Point b) {
    sim::Entity e;
    e.kind = EntityKind::line;
    e.p1 = a;
    e.p2 = b;
    return e;
}

// Uses an absolute tolerance of 1e-9 on each coordinate, which is enough for the trigonometric
// positions below.
void expect_point(const sim::Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// --- 面取寸法, two points

struct Quadrant {
    // Label for SCOPED_TRACE, so a failure names the quadrant.
    const char* name;
    // The second pick, which sets the direction of the leader.
    sim::Point second;
    // The leader's angle in degrees from the middle (10, 20) to `second`. For example, (0, 30)
    // gives the vector (-10, 10), which is 135.
    int a;
    // True for the two quadrants whose second pick lies left of x = 10. There the text is placed
    // without right justification and turned by a-180.
    bool left;
};
// The chamfer line's middle is (10, 20).
constexpr Quadrant quadrants[] = {
    {"UpLeft", {0, 30}, 135, true},
    {"DownLeft", {0, 10}, 225, true},
    {"UpRight", {20, 30}, 45, false},
    {"DownRight", {20, 10}, 315, false},
};

// Runs 4 versions × 4 quadrants, which is 16 independent benches.
TEST(ChamferTwoPoints, TypesTheLabelOnItsLayerAndGivesTheUsersLayerBack) {
    for (const char* version : {"LT 2000", "LT 2006", "2002", "2006"}) {
        for (const Quadrant& q : quadrants) {
            SCOPED_TRACE(std::string(version) + " " + q.name);
            Bench b(version);
            // The label layer differs from the current layer "0", so the request has to switch
            // layers and switch back.
            b.host->drawing().add_layer({"寸法"});
            // A line from (0, 0) to (20, 40), whose midpoint is (10, 20).
            b.host->drawing().add_entity(line({0, 0}, {20, 40}));
            b.host->queue_pick({9, 18}); // near the middle: the snap puts it there
            b.host->queue_pick(q.second);
            ChamferPage page;
            page.layer = "寸法";
            // Any page message would be a failure here; messages are checked to be empty next.
            ASSERT_EQ(b.run("作図", chamfer_request(page)), DrawOutcome::done);
            EXPECT_TRUE(b.messages.empty());

            // True for "LT 2006" and "2006". Those versions get "-text" and a single CR after the
            // label text.
            const bool dash = std::string(version).ends_with("2006");
            const std::string a = std::to_string(q.a);
            // The leader is 9 units long at angle a, and the two arrow strokes are 3 units long at
            // a+15 and a-15. For UpRight (a = 45) the strokes are "@3<60" and "@3<30".
            const std::vector<std::string> expected_lines = {
                "line 10,20 @9<" + a + "  ",
                "line 10,20 @3<" + std::to_string(q.a + 15) + "  ",
                "line 10,20 @3<" + std::to_string(q.a - 15) + "  ",
            };
            // Takes every delivered text from the switch to the label layer onward. An empty
            // result means the switch never happened.
            const std::vector<std::string> typed = b.typed_from("-layer s 寸法");
            ASSERT_GE(typed.size(), 1u);
            // Returns the index of the first exact match, or typed.size() if absent. Each
            // EXPECT_LT then also fails if its earlier text is missing. The final check that
            // "-layer s 0\r" lies before the end closes the chain, so every text in it must be
            // present.
            const auto at = [&](std::string_view text) {
                return std::find(typed.begin(), typed.end(), text) - typed.begin();
            };
            // The midpoint-snapped first pick is asked before the plain second pick.
            EXPECT_LT(at("id mid "), at("id "));
            EXPECT_LT(at("id "), at(expected_lines[0]));
            EXPECT_LT(at(expected_lines[0]), at(expected_lines[1]));
            EXPECT_LT(at(expected_lines[1]), at(expected_lines[2]));
            // The text form depends on the version and side. Right-side quadrants add "j r" for
            // right justification, and the 2006 versions prefix a dash.
            const std::string text_command =
                std::string(dash ? "-" : "") + (q.left ? "text " : "text j r ");
            EXPECT_LT(at(expected_lines[2]), at(text_command));
            EXPECT_LT(at(text_command), at("3 "));
            // The label text ends with one CR on the dash versions and two otherwise.
            EXPECT_LT(at("3 "), at(dash ? "C1\r" : "C1\r\r"));
            EXPECT_LT(at(dash ? "C1\r" : "C1\r\r"), at("-layer s 0\r"));
            EXPECT_LT(at("-layer s 0\r"), static_cast<std::ptrdiff_t>(typed.size()));

            // Exactly the label's texts, one after the other, none between.
            const ChamferCommands c = chamfer_by_points_commands(
                page, *chamfer_measures(page), version, 10, 20, q.second.x, q.second.y);
            // The expected sequence is the lines, then the text answers, then the label text
            // itself.
            std::vector<std::string> label = c.lines;
            label.insert(label.end(), c.text_answers.begin(), c.text_answers.end());
            label.push_back(c.text);
            const std::vector<std::string> sent = b.typed_from("line ");
            ASSERT_GE(sent.size(), label.size());
            // Comparing a contiguous prefix from the first "line " proves no other text was typed
            // between the label's parts.
            EXPECT_EQ(std::vector<std::string>(
                          sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(label.size())),
                      label);
            // With three lines, index 3 is the first text answer, which must be the version- and
            // side-specific text command.
            EXPECT_EQ(label[3], text_command);

            // Skips the line the test added. The four entities are the leader, two arrow strokes
            // and the text.
            const auto drawn = b.drawn_since(1);
            ASSERT_EQ(drawn.size(), 4u);
            // Converts degrees to radians; acos(-1) is pi.
            const double ar = q.a / 180.0 * std::acos(-1.0);
            expect_point(drawn[0].p1, 10, 20);
            // For a = 45 the leader ends near (16.364, 26.364).
            expect_point(drawn[0].p2, 10 + 9 * std::cos(ar), 20 + 9 * std::sin(ar));
            for (const sim::Entity& e : drawn)
                EXPECT_EQ(e.layer, "寸法");
            const sim::Entity& text = drawn[3];
            ASSERT_EQ(text.kind, EntityKind::text);
            EXPECT_EQ(text.text, "C1");
            EXPECT_EQ(text.right_aligned, !q.left);
            EXPECT_DOUBLE_EQ(text.height, 3);
            // Left labels are turned by a-180, so 135 gives -45 and 225 gives 45. Right labels
            // keep a.
            EXPECT_DOUBLE_EQ(text.rotation, q.left ? q.a - 180 : q.a);
            EXPECT_EQ(b.host->drawing().current_layer(), "0");
            // An idle prompt shows that no command was left waiting for input.
            EXPECT_EQ(b.host->prompt(), b.host->idle_prompt());
        }
    }
}

// The first block uses a default page and expects no layer switch. The second cancels the first
// pick and still expects the layer to be restored.
TEST(ChamferTwoPoints, LayerIsLeftAloneWhenItIsCurrentAndComesBackAfterACancelledPick) {
    {
        Bench b;
        b.host->drawing().add_entity(line({0, 0}, {20, 40}));
        b.host->queue_pick({10, 20});
        b.host->queue_pick({30, 40});
        ASSERT_EQ(b.run("作図", chamfer_request({})), DrawOutcome::done);
        // The default page's label layer is taken as the current one, so nothing like "-layer s"
        // may be typed.
        EXPECT_TRUE(b.typed_from("-layer s").empty()) << "the label layer is the current one";
        EXPECT_EQ(b.drawn_since(1).size(), 4u);
    }
    {
        Bench b;
        b.host->drawing().add_layer({"寸法"});
        // Cancels the first pick, so nothing is ever drawn.
        b.host->queue_cancel();
        ChamferPage page;
        page.layer = "寸法";
        // A cancelled pick still counts as done, not refused.
        ASSERT_EQ(b.run("作図", chamfer_request(page)), DrawOutcome::done);
        // The layer reset is typed even though the pick was cancelled.
        EXPECT_TRUE(b.typed("-layer s 0\r"));
        EXPECT_EQ(b.host->drawing().current_layer(), "0");
        EXPECT_TRUE(b.host->drawing().entities().empty());
    }
}

// On LT 2014 the two-point label is rejected by the check. It gives exactly one information
// message and the recording stays empty.
TEST(ChamferTwoPoints, RefusedOnLt2014BeforeAnythingIsTyped) {
    Bench b("LT 2014");
    ASSERT_EQ(b.run("作図", chamfer_request({})), DrawOutcome::check_failed);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_EQ(b.messages[0].kind, PageMessage::Kind::information);
    EXPECT_TRUE(b.recording.delivered().empty());
}

// --- 面取寸法, corners

// A text command that names no style (a host whose history lacks the style line).
class SilentText final : public sim::Command {
  public:
    // Asks for one point and finishes on the answer, so no style question is ever shown during the
    // text command.
    void start(sim::CommandContext& ctx) override {
        ctx.ask_point("文字列の始点を指定: ", [&ctx](const sim::PointAnswer&) { ctx.finish(); });
    }
};

TEST(ChamferCorner, TextTakesTheHostsCurrentStyle) {
    struct Row {
        const char* name;
        bool style_line;
        const char* change;
        const char* style_after;
    };
    // The rows differ only in the fifth answer of the change command. With the style line it is
    // the style name; without it, it is a bare return and the text ends as Standard.
    const Row rows[] = {
        {"WithStyleLine", true, "change l\r\r\r\r図面\r\r\r\r", "図面"},
        {"WithoutStyleLine", false, "change l\r\r\r\r\r\r\r\r", "Standard"},
    };
    // LT 2014 is included here: the corner form is not refused as the two-point form is.
    for (const char* version : {"LT 2000", "LT 2006", "LT 2014"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(version) + " " + row.name);
            Bench b(version);
            // Sets the host's current text style, which the request must carry over to the label.
            b.host->variables().textstyle = "図面";
            if (!row.style_line)
                b.host->add_command("text", [] { return std::make_unique<SilentText>(); });
            b.host->drawing().add_entity(line({0, 0}, {20, 0}));
            // A pick just above the line (0, 0)–(20, 0), near its middle (10, 0), where the arrow
            // tip is expected.
            b.host->queue_pick({9, 0.5});
            ASSERT_EQ(b.run("左下", chamfer_request({})), DrawOutcome::done);
            EXPECT_TRUE(b.messages.empty());
            // The text command is started and then cancelled with an escape before the label is
            // placed.
            EXPECT_TRUE(b.typed("text \x1b"));
            // The change command is the last text typed, after the insertion.
            EXPECT_EQ(b.recording.delivered().back(), row.change);
            const auto drawn = b.drawn_since(1);
            ASSERT_EQ(drawn.size(), 4u);
            // None of the four entities is a block insert, so the inserted label did not stay as a
            // block.
            for (const sim::Entity& e : drawn)
                EXPECT_NE(e.kind, EntityKind::insert);
            // The arrow tip on the middle of the line, the leader rising to the lower left
            // turned by 45 degrees.
            expect_point(drawn[2].p1, 10, 0);
            // The leader is 9 long at 225 degrees, so each coordinate drops by 9/√2 ≈ 6.364.
            const double r = 9 / std::sqrt(2.0);
            expect_point(drawn[2].p2, 10 - r, -r);
            EXPECT_EQ(drawn[3].kind, EntityKind::text);
            EXPECT_EQ(drawn[3].style, row.style_after);
            // No block definition stays in the drawing, and the block folder is left empty.
            EXPECT_TRUE(b.host->drawing().blocks().empty());
            EXPECT_TRUE(fs::is_empty(b.folder));
            EXPECT_EQ(b.host->prompt(), b.host->idle_prompt());
        }
    }
}

// The layer "寸法:A" and text "C1/2*" hold ':', '/' and '*'. Each is replaced by '_' in the block
// file name, while the drawn text and layer keep them.
TEST(ChamferCorner, TextAndLayerAFileNameCannotHoldStayOutOfThePath) {
    Bench b;
    b.host->drawing().add_layer({"寸法:A"});
    b.host->drawing().add_entity(line({0, 0}, {20, 0}));
    b.host->queue_pick({10, 0});
    ChamferPage page;
    page.text = "C1/2*";
    page.layer = "寸法:A";
    ASSERT_EQ(b.run("右上", chamfer_request(page)), DrawOutcome::done);
    const std::vector<std::string> inserts = b.typed_from("-insert ");
    ASSERT_FALSE(inserts.empty());
    const std::string& insert = inserts.front();
    EXPECT_NE(insert.find("面取_右_寸法_A_C1_2_.dxf"), std::string::npos) << insert;
    const auto drawn = b.drawn_since(1);
    ASSERT_EQ(drawn.size(), 4u);
    // The replacement applies only to the file name; the drawing gets the text as the user wrote
    // it.
    EXPECT_EQ(drawn[3].text, "C1/2*");
    EXPECT_EQ(drawn[3].layer, "寸法:A");
    EXPECT_TRUE(fs::is_empty(b.folder));
}

// With the insertion cancelled, no change command follows and nothing is left in the drawing or
// its blocks.
TEST(ChamferCorner, CancelledInsertionTypesNoChange) {
    Bench b;
    b.host->queue_cancel();
    ASSERT_EQ(b.run("右上", chamfer_request({})), DrawOutcome::done);
    EXPECT_TRUE(b.typed_from("change").empty());
    EXPECT_TRUE(b.host->drawing().entities().empty());
    EXPECT_TRUE(b.host->drawing().blocks().empty());
}

// --- 中心線

TEST(CentreLineFromPicks, StraightLinesRunFromTheSecondPickThroughTheFirst) {
    // `from` and `to` are the expected ends of the single drawn line.
    struct Row {
        const char* name;
        sim::Point first, second;
        sim::Point from, to; // the drawn line
    };
    // The line runs from 2 past the second pick, back through the first, to 2 past it. For
    // example, (0, 0) and (0, 50) give (0, 52) to (0, -2). Two equal picks give a vertical line
    // from 2 below to 2 above.
    const Row rows[] = {
        {"Vertical", {0, 0}, {0, 50}, {0, 52}, {0, -2}},
        {"Horizontal", {0, 0}, {30, 0}, {32, 0}, {-2, 0}},
        {"SamePointTwice", {5, 5}, {5, 5}, {5, 3}, {5, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench b;
        b.host->queue_pick(row.first);
        b.host->queue_pick(row.second);
        CentreLinePage page;
        // The centre line is drawn on this layer in the CENTER linetype.
        page.centre_layer = "中心";
        ASSERT_EQ(b.run("作図", centre_line_request(page)), DrawOutcome::done);
        EXPECT_TRUE(b.messages.empty());
        // The drawing starts empty, so every entity counts.
        const auto drawn = b.drawn_since(0);
        ASSERT_EQ(drawn.size(), 1u);
        expect_point(drawn[0].p1, row.from.x, row.from.y);
        expect_point(drawn[0].p2, row.to.x, row.to.y);
        EXPECT_EQ(drawn[0].layer, "中心");
        EXPECT_EQ(drawn[0].linetype, "CENTER");
    }
}

// (0, 0) and (30, 10) are neither horizontal nor vertical. The request is refused with the oblique
// message, and nothing is drawn or inserted.
TEST(CentreLineFromPicks, ObliquePairIsRefusedWithTheInformationMessage) {
    Bench b;
    b.host->queue_pick({0, 0});
    b.host->queue_pick({30, 10});
    EXPECT_EQ(b.run("作図", centre_line_request({})), DrawOutcome::refused);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_EQ(b.messages[0].text, oblique_centre_line_message);
    EXPECT_EQ(b.messages[0].kind, PageMessage::Kind::information);
    EXPECT_TRUE(b.host->drawing().entities().empty());
    EXPECT_TRUE(b.typed_from("-insert").empty());
}

// Both picks snap onto the circle: the first to a quadrant point, the second to the centre. Each
// arm reaches radius 10 plus 2 either side of the centre, so it spans 88 to 112.
TEST(CentreLineFromPicks, CrossFromAQuadrantAndTheCentre) {
    Bench b;
    sim::Entity circle;
    circle.kind = EntityKind::circle;
    circle.p1 = {100, 100};
    circle.radius = 10;
    b.host->drawing().add_entity(circle);
    b.host->queue_pick({110.5, 100.2}); // the snaps move both picks onto the circle's points
    b.host->queue_pick({101, 101});
    CentreLinePage page;
    page.shape = "十字";
    ASSERT_EQ(b.run("作図", centre_line_request(page)), DrawOutcome::done);
    EXPECT_TRUE(b.typed("id quad "));
    EXPECT_TRUE(b.typed("id cen "));
    // Skips the circle the test added; the cross is two lines.
    const auto drawn = b.drawn_since(1);
    ASSERT_EQ(drawn.size(), 2u);
    expect_point(drawn[0].p1, 88, 100);
    expect_point(drawn[0].p2, 112, 100);
    expect_point(drawn[1].p1, 100, 88);
    expect_point(drawn[1].p2, 100, 112);
}

// Cancelling the second pick ends the request as done, with no message and no insertion.
TEST(CentreLineFromPicks, CancelledPickEndsQuietly) {
    Bench b;
    b.host->queue_pick({0, 0});
    b.host->queue_cancel();
    EXPECT_EQ(b.run("作図", centre_line_request({})), DrawOutcome::done);
    EXPECT_TRUE(b.messages.empty());
    EXPECT_TRUE(b.typed_from("-insert").empty());
}

// --- 仕上 and ＸＹ座標

TEST(FinishMarkRequest, PlacedAtThePickTurnedByTheArrow) {
    // The drawing starts empty, so the mark is the only entity.
    Bench b;
    b.host->queue_pick({50, 60});
    FinishMarkPage page;
    // The caption "→" selects the mark's direction.
    ASSERT_EQ(b.run("→", finish_mark_request(page)), DrawOutcome::done);
    const auto drawn = b.drawn_since(0);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].kind, EntityKind::polyline);
    // Turned by 270 degrees: the apex at the pick, the top edge to its right.
    expect_point(drawn[0].vertices[0], 50, 60);
    // The second vertex lies right of the pick.
    EXPECT_GT(drawn[0].vertices[1].x, 50);
}

// One bench runs four requests in turn: a good one, an empty source, a path that cannot be
// written, and a cancelled dialog. Messages accumulate across the runs.
TEST(XyRequest, ChecksWritesDrawsAndHandsTheCleanedLinesOn) {
    Bench b;
    const fs::path file = b.folder / "tessaly.csv";
    std::string handed;
    XyEnvironment env;
    // A header row, three tab-separated rows and a trailing empty line. The header and empty line
    // must be dropped.
    env.read_source = [](std::string&) {
        return std::optional<std::vector<std::string>>({"X\tY", "0\t0", "10\t0", "10\t5", ""});
    };
    env.coordinate_file = file;
    // Captures the cleaned text the request hands on.
    env.put_text = [&](const std::string& text) { handed = text; };
    env.time_stamp = [] { return std::string("1"); };
    XyPage page;
    page.closed = true;
    // The pick (0, 0) leaves the vertices at the data's own coordinates, so the third vertex is
    // (10, 5).
    b.host->queue_pick({0, 0});
    ASSERT_EQ(b.run("作図", xy_request(page, env)), DrawOutcome::done);
    // The cleaned rows are comma-separated and joined by CR LF, with no trailing break.
    EXPECT_EQ(handed, "0,0\r\n10,0\r\n10,5");
    // The coordinate file is removed again after drawing.
    EXPECT_FALSE(fs::exists(file));
    const auto drawn = b.drawn_since(0);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0].closed);
    ASSERT_EQ(drawn[0].vertices.size(), 3u);
    expect_point(drawn[0].vertices[2], 10, 5);

    // No data: the check's message, nothing typed after the busy check, no file.
    env.read_source = [](std::string&) {
        // An empty list is read, as opposed to a cancelled one. It fails the check with the
        // delimiter message.
        return std::optional<std::vector<std::string>>(std::vector<std::string>{});
    };
    // Clears the earlier texts, so the next check sees only what this run types.
    b.recording.clear_delivered();
    EXPECT_EQ(b.run("作図", xy_request(page, env)), DrawOutcome::check_failed);
    EXPECT_EQ(b.messages.back().text, "データに区切り（タブorカンマorスペース）がありません。");
    EXPECT_TRUE(b.recording.delivered().empty());
    EXPECT_FALSE(fs::exists(file));

    // A coordinate file that cannot be written stops the request before the host.
    env.read_source = [](std::string&) { return std::optional<std::vector<std::string>>({"1,2"}); };
    // The folder does not exist, so writing the coordinate file fails before anything reaches the
    // host.
    env.coordinate_file = b.folder / "no such folder" / "tessaly.csv";
    EXPECT_EQ(b.run("作図", xy_request(page, env)), DrawOutcome::check_failed);
    EXPECT_TRUE(b.recording.delivered().empty());

    // A cancelled file dialog ends silently.
    const std::size_t shown = b.messages.size();
    // An empty optional stands for a cancelled dialog. The request still ends as check_failed, but
    // silently.
    env.read_source = [](std::string&) { return std::optional<std::vector<std::string>>(); };
    EXPECT_EQ(b.run("作図", xy_request(page, env)), DrawOutcome::check_failed);
    EXPECT_EQ(b.messages.size(), shown);
}

} // namespace
} // namespace tessaly
