// The commands a person tries first on the substitute host: Enter repeats, u undoes a
// command's objects, erase, circle, zoom and help; a click selects an object; and the host
// becomes another version on the same drawing.
#include "sim_host/commands.h"
#include "sim_host_test_support.h"

#include <algorithm>

namespace tessaly::sim {
namespace {

using testing::HostBench;

/// A host that waits at a point prompt for a person, as the interactive program runs it.
HostBench person_bench(const std::string& version) {
    // Turning cancel_when_script_empty off leaves a half-typed command waiting at its prompt once
    // the scripted input runs out, instead of cancelled; the tests below rely on this, as when
    // run("erase ") still waits for a selection.
    HostOptions options;
    options.cancel_when_script_empty = false;
    return HostBench(version, options);
}

/// Types the text one key at a time, as a person does at the keyboard.
void keys(HostBench& bench, std::string_view text) {
    // Each character goes to type() as its own one-byte view, and the bench is pumped only once at
    // the end, so the host handles the whole run of keys before the test looks at its state.
    for (const char c : text)
        bench.host->type(std::string_view(&c, 1));
    bench.pump();
}

// Only circle entities are counted, so a circle command's result, or undo's, shows up whatever
// other kinds the drawing holds.
std::size_t circles(const SimHost& host) {
    const auto& e = host.drawing().entities();
    return static_cast<std::size_t>(std::count_if(
        e.begin(), e.end(), [](const Entity& x) { return x.kind == EntityKind::circle; }));
}

TEST(SimHostBasics, EnterAloneRepeatsTheLastCommandButNotInsideAScript) {
    HostBench bench = person_bench("LT 2006");
    bench.run("circle 10,10 5\r");
    ASSERT_EQ(circles(*bench.host), 1u);
    // Clears the output collected so far, so that front() below is the first line the repeated
    // command writes.
    bench.new_lines();

    keys(bench, "\r"); // a person's Enter
    EXPECT_EQ(bench.host->prompt(), "円の中心点を指定: ");
    keys(bench, "20,20 3\r");
    EXPECT_EQ(circles(*bench.host), 2u);
    EXPECT_EQ(bench.host->drawing().entities().back().radius, 3);
    // The repeat is echoed as if the command name had been typed, with only the centre point on
    // this first line.
    EXPECT_EQ(bench.new_lines().front(), "コマンド: circle 円の中心点を指定: 20,20");

    // The Enters after a script's first input end prompts; they never start a command.
    bench.run("id 1,1 \r\r");
    EXPECT_EQ(bench.host->prompt(), "コマンド: ");
    EXPECT_EQ(circles(*bench.host), 2u);

    // What the palette sends never repeats, even an Enter alone.
    const std::size_t before = bench.host->history().size();
    bench.desktop.set_clipboard_text("\r");
    bench.desktop.paste(bench.host->command_edit());
    EXPECT_EQ(bench.host->prompt(), "コマンド: ");
    // An unchanged history size shows the pasted Enter wrote no new line at all, so it neither
    // repeated circle nor echoed an empty command.
    EXPECT_EQ(bench.host->history().size(), before);

    // An unknown command is not what Enter repeats.
    keys(bench, "xyz\r\r");
    EXPECT_EQ(bench.host->prompt(), "点を指定: "); // id again
    // Escape cancels the repeated id, so the test ends with the host back at its idle prompt.
    keys(bench, "\x1b");
}

TEST(SimHostBasics, CopyDataNeverRepeatsACommand) {
    HostBench bench = person_bench("LT 2000");
    bench.run("circle 1,1 1\r");
    // The explicit length of two keeps the terminating NUL in the payload; building the string
    // from the literal alone would stop before it.
    const std::string enter("\r\0", 2);
    bench.desktop.copy_data(bench.host->drawing_window(), 1, enter);
    bench.pump();
    // The half-width prompt is LT 2000's; the LT 2006 tests expect the full-width one.
    EXPECT_EQ(bench.host->prompt(), "ｺﾏﾝﾄﾞ: ");
    EXPECT_EQ(circles(*bench.host), 1u);
}

TEST(SimHostBasics, UndoTakesBackOneCommandsObjectsAtATime) {
    HostBench bench = person_bench("LT 2000");
    bench.run("circle 0,0 1\r");
    bench.run("circle 5,5 2\r");
    bench.run("-layer m 外形\r\r"); // changes no object: not a step of its own
    ASSERT_EQ(circles(*bench.host), 2u);
    // The revision is read before undoing so the test can show that undo moves it forward, not
    // just that the object count drops.
    const std::uint64_t revision = bench.host->drawing().revision();

    bench.run("u\r");
    ASSERT_EQ(circles(*bench.host), 1u);
    EXPECT_EQ(bench.host->drawing().entities()[0].radius, 1);
    EXPECT_GT(bench.host->drawing().revision(), revision); // the view draws again
    bench.run("u\r");
    EXPECT_EQ(circles(*bench.host), 0u);
    bench.new_lines();
    // With both circles gone, a third u finds no step left and only says so.
    bench.run("u\r");
    EXPECT_EQ(bench.new_lines(),
              (std::vector<std::string>{"ｺﾏﾝﾄﾞ: u", "元に戻す操作はありません。"}));
}

TEST(SimHostBasics, EraseTakesTheLastOrAPickedObject) {
    HostBench bench = person_bench("LT 2006");
    bench.run("circle 0,0 10\r");
    bench.run("circle 100,0 10\r");
    bench.run("circle 200,0 10\r");

    bench.run("erase l \r");
    ASSERT_EQ(circles(*bench.host), 2u);
    // erase l removed the last circle added (x = 200), so the middle one at x = 100 is now last.
    EXPECT_EQ(bench.host->drawing().entities().back().p1.x, 100);

    bench.run("erase ");
    ASSERT_TRUE(bench.host->waiting_for_selection());
    bench.new_lines();
    bench.host->pick_object({50, 50}, 2); // beside everything
    EXPECT_EQ(bench.new_lines(), (std::vector<std::string>{"コマンド: erase オブジェクトを選択: ",
                                                           "オブジェクトが見つかりません。"}));
    bench.host->pick_object({10.5, 0}, 2); // on the first circle's edge
    EXPECT_EQ(bench.new_lines(), (std::vector<std::string>{"オブジェクトを選択: ", "1 個を検出"}));
    // Enter ends the selection; only the first circle was picked, so the one at x = 100 is the
    // single entity left.
    bench.run("\r");
    ASSERT_EQ(bench.host->drawing().entities().size(), 1u);
    EXPECT_EQ(bench.host->drawing().entities()[0].p1.x, 100);

    bench.run("u\r"); // the erase is undone too
    EXPECT_EQ(circles(*bench.host), 2u);
}

TEST(SimHostBasics, CircleTakesARadiusTypedOrAsAPointAndRefusesAZeroOne) {
    HostBench bench = person_bench("LT 2000");
    bench.run("-layer m 中心\r\r");
    // The @ makes 3,4 relative to the centre, so the radius is the length from (1,2) to (4,6):
    // sqrt(3² + 4²) = 5.
    bench.run("circle 1,2 @3,4\r");
    ASSERT_EQ(circles(*bench.host), 1u);
    const Entity& c = bench.host->drawing().entities()[0];
    EXPECT_EQ(c.p1, (Point{1, 2}));
    EXPECT_DOUBLE_EQ(c.radius, 5);
    EXPECT_EQ(c.layer, "中心");

    bench.new_lines();
    // A zero radius, a negative one and a non-number are each refused, so the command stays at the
    // radius prompt and adds no circle.
    bench.run("circle 0,0 0 -1 abc ");
    EXPECT_EQ(bench.host->prompt(), "円の半径を指定: ");
    EXPECT_EQ(circles(*bench.host), 1u);
    bench.run("\x1b");
    EXPECT_EQ(bench.host->prompt(), "ｺﾏﾝﾄﾞ: ");
}

TEST(SimHostBasics, ZoomExtentsAsksTheViewAndOtherOptionsSaySo) {
    HostBench bench = person_bench("LT 2006");
    const auto requests = [&] { return bench.host->variables().zoom_extents_requests; };
    // Lower-case e, an upper-case option with an underscore prefix, and a bare Enter each count as
    // exactly one extents request and return to the idle prompt.
    for (const char* typed : {"zoom e ", "ZOOM _A ", "zoom \r"}) {
        SCOPED_TRACE(typed);
        const auto before = requests();
        bench.run(typed);
        EXPECT_EQ(requests(), before + 1);
        EXPECT_EQ(bench.host->prompt(), "コマンド: ");
    }
    bench.new_lines();
    bench.run("zoom w ");
    EXPECT_EQ(bench.new_lines().back(), "このホストで使えるのは 範囲(E) と 全体(A) だけです。");
}

TEST(SimHostBasics, HelpAndQuestionMarkListTheCommands) {
    for (const char* typed : {"help ", "? "}) {
        SCOPED_TRACE(typed);
        // A fresh bench per spelling keeps the first run's listing out of the second's lines.
        HostBench bench = person_bench("LT 2006");
        bench.new_lines();
        bench.run(typed);
        std::string all;
        for (const std::string& line : bench.new_lines())
            all += line + "\n";
        // Each name carries a leading space, so it must start a word in the joined listing rather
        // than sit inside one.
        for (const char* name : {" circle", " erase", " u", " zoom", " help", " -layer", " id",
                                 " copyhist", " -insert"})
            EXPECT_NE(all.find(name), std::string::npos) << name << "\n" << all;
        EXPECT_EQ(bench.host->prompt(), "コマンド: ");
    }
}

TEST(SimHostBasics, NearestEntityFindsWhatAClickIsOn) {
    Drawing drawing;
    Entity l;
    l.p1 = {0, 0};
    l.p2 = {10, 0};
    drawing.add_entity(l);
    Entity arc;
    arc.kind = EntityKind::arc;
    arc.p1 = {50, 0};
    arc.radius = 5;
    arc.start_angle = 0;
    arc.end_angle = 90;
    drawing.add_entity(arc);
    Entity box;
    box.kind = EntityKind::polyline;
    box.vertices = {{100, 0}, {110, 0}, {110, 10}, {100, 10}};
    box.closed = true;
    drawing.add_entity(box);
    const struct {
        const char* name;
        Point at;
        std::optional<std::size_t> found;
    } rows[] = {
        {"on the line", {5, 0.5}, 0},
        {"past the line's end", {12, 0}, std::nullopt},
        {"on the arc", {50, 5.5}, 1},
        {"where the arc is not", {45, 0}, std::nullopt},
        {"the closing side of a polyline", {100.5, 5}, 2},
        {"inside the polyline", {105, 5}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // With distance 1 and entity indices in insertion order: (5, 0.5) is 0.5 off the line;
        // (12, 0) is 2 past its end; (50, 5.5) is 0.5 outside radius 5 at 90°, inside the 0–90
        // sweep; (45, 0) is on radius 5 but at 180°, outside the sweep; (100.5, 5) is 0.5 from the
        // closing side (100,10)–(100,0); (105, 5) is 5 from every side.
        EXPECT_EQ(nearest_entity(drawing, row.at, 1), row.found);
    }
}

TEST(SimHostVersionSwitch, TheHostBecomesTheOtherVersionOnTheSameDrawing) {
    HostBench bench = person_bench("LT 2000");
    bench.run("circle 0,0 5\r");
    // Leaves id waiting for a point, so the switch has a running command to cancel.
    bench.run("id ");
    const WindowId old_drawing = bench.host->drawing_window();
    const std::size_t history = bench.host->history().size();

    // The switch replaces the drawing window, keeps the drawing's entities and writes to the
    // history, as the checks below show.
    bench.host->switch_version("LT 2006");
    EXPECT_EQ(bench.host->options().version, "LT 2006");
    EXPECT_EQ(bench.host->idle_prompt(), "コマンド: ");
    EXPECT_EQ(bench.host->prompt(), "コマンド: "); // the running id was cancelled
    EXPECT_FALSE(bench.desktop.exists(old_drawing));
    EXPECT_NE(bench.desktop.title(bench.host->drawing_window()).find("AutoCAD LT 2006"),
              std::string::npos);
    EXPECT_NE(bench.host->command_edit(), 0u);
    EXPECT_EQ(bench.desktop.get_text(bench.host->prompt_window(), 255), "コマンド: ");
    EXPECT_EQ(circles(*bench.host), 1u);
    EXPECT_GT(bench.host->history().size(), history);

    // Its transport is the new version's: a paste into the command edit.
    bench.desktop.set_clipboard_text("circle 9,9 1\r");
    bench.desktop.paste(bench.host->command_edit());
    bench.pump();
    EXPECT_EQ(circles(*bench.host), 2u);

    bench.host->switch_version("LT 2014");
    EXPECT_EQ(bench.desktop.get_text(bench.host->prompt_window(), 255), "コマンド: ");
    // Switching again, to 2002, brings back the half-width prompt while the two circles remain.
    bench.host->switch_version("2002");
    EXPECT_EQ(bench.host->prompt(), "ｺﾏﾝﾄﾞ: ");
    EXPECT_EQ(circles(*bench.host), 2u);
}

} // namespace
} // namespace tessaly::sim
