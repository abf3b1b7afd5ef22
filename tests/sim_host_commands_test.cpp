// The substitute host's command line: history echo, escape, -layer, id with object snaps,
// lastpoint, the system variables, copyhist and the input rules.
#include "sim_host_test_support.h"

namespace tessaly::sim {
namespace {

using testing::HostBench;

// Wraps a braced list of strings in a vector so that expected history lines can be written inline
// and compared with EXPECT_EQ against new_lines() or history().
std::vector<std::string> lines(std::initializer_list<std::string> items) {
    return items;
}

// --- echo and history

TEST(SimHostHistory, EchoJoinsTheCommandWithItsFirstPromptAndAnswer) {
    // Under "LT 2000" the host writes its katakana half-width, so every expected line in this test
    // uses the half-width command prompt.
    HostBench bench("LT 2000");
    // The trailing space works as Enter. "id" answers the command prompt and "12.5,-3" answers the
    // point prompt, so the echo joins both on one line; the coordinates come back with four
    // decimals and Z as 0.
    bench.run("id 12.5,-3 ");
    // new_lines() returns only the lines added since the last call, so the check after "-layer"
    // sees nothing left over from "id".
    EXPECT_EQ(bench.new_lines(),
              lines({"ｺﾏﾝﾄﾞ: id 点を指定: 12.5,-3", "X = 12.5000     Y = -3.0000     Z = 0.0000"}));
    EXPECT_EQ(bench.host->prompt(), "ｺﾏﾝﾄﾞ: ");

    // A command that prints before it asks: the echo stands alone, the prompt gets its line.
    bench.run("-layer  ");
    EXPECT_EQ(bench.new_lines(), lines({"ｺﾏﾝﾄﾞ: -layer", "現在の画層:  \"0\"",
                                        "ｵﾌﾟｼｮﾝを入力 [?/作成(M)/設定(S)/新規作成(N)]: "}));
}

TEST(SimHostHistory, CopyhistPutsEveryLineOnTheClipboardItsOwnEchoIncluded) {
    HostBench bench("LT 2006");
    bench.run("id 1,2 ");
    bench.run("copyhist ");
    // h refers to the host's history after copyhist has run, so it already holds copyhist's own
    // echo as its last line.
    const auto& h = bench.host->history();
    ASSERT_EQ(h.back(), "コマンド: copyhist");
    // The expected clipboard text joins every history line with CR LF and adds no separator at the
    // end. For example, lines "a" and "b" give "a\r\nb".
    std::string expected;
    for (const std::string& line : h)
        expected += (expected.empty() ? "" : "\r\n") + line;
    EXPECT_EQ(bench.desktop.clipboard_text(), expected);
}

TEST(SimHostHistory, CopyhistWithALockedClipboardSaysSo) {
    HostBench bench("LT 2006");
    bench.desktop.set_clipboard_locked(true);
    bench.run("copyhist ");
    // Two lines: the copyhist echo and the one line that reports the locked clipboard. The command
    // still ends at the idle prompt instead of waiting.
    EXPECT_EQ(bench.host->history().size(), 2u);
    EXPECT_EQ(bench.host->prompt(), "コマンド: ");
}

TEST(SimHostHistory, InputRulesAtTheIdlePrompt) {
    struct Row {
        const char* name;
        std::string typed;
        std::vector<std::string> expected;
    };
    // Each row gets a fresh bench below, so no row sees history or a layer state left by an
    // earlier one.
    const std::vector<Row> rows = {
        {"empty inputs do nothing", "  \r\r\n", {}},
        {"unknown command", "xyz ", {"コマンド: xyz", "\"xyz\" は不明なコマンドです。"}},
        {"command names ignore case and take _ and .",
         "_.ID 1,2 ",
         {"コマンド: _.ID 点を指定: 1,2", "X = 1.0000     Y = 2.0000     Z = 0.0000"}},
        {"control characters type nothing",
         "i\td\x01 1,2\r",
         {"コマンド: id 点を指定: 1,2", "X = 1.0000     Y = 2.0000     Z = 0.0000"}},
        {"CR LF is one Enter",
         "-layer s 0\r\n\r",
         {"コマンド: -layer", "現在の画層:  \"0\"",
          "オプションを入力 [?/作成(M)/設定(S)/新規作成(N)]: s",
          "現在の画層にする画層名を入力 または <オブジェクトを選択>: 0",
          "オプションを入力 [?/作成(M)/設定(S)/新規作成(N)]: "}},
    };
    // Comparing the whole history means the empty expected list in the first row asserts that
    // spaces, CR and CR LF at an idle prompt echo nothing.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostBench bench("LT 2006");
        bench.run(row.typed);
        // In the control-character row, tab and \x01 are dropped, so "i\td\x01" types "id", and
        // the final CR acts as Enter. The "_.ID" row echoes the name exactly as typed.
        EXPECT_EQ(bench.host->history(), row.expected);
        EXPECT_EQ(bench.host->prompt(), "コマンド: ");
    }
}

// --- escape

TEST(SimHostEscape, CancelsWhereverTheCommandLineIs) {
    struct Row {
        const char* name;
        std::string version;
        std::string typed;
        std::string cancel_line;
    };
    // The version string picks the wording, which is half-width for "LT 2000" and "2002" here and
    // full-width for the others. The cancel mark is added to whatever prompt text is showing. A
    // half-typed "-lay" is not echoed at all.
    const std::vector<Row> rows = {
        {"idle, half-width", "LT 2000", "\x1b", "ｺﾏﾝﾄﾞ: *ｷｬﾝｾﾙ*"},
        {"idle, full-width", "2006", "\x1b", "コマンド: *キャンセル*"},
        {"half-typed command is dropped", "LT 2014", "-lay\x1b", "コマンド: *キャンセル*"},
        {"at the first prompt", "2002", "id \x1b", "ｺﾏﾝﾄﾞ: id 点を指定: *ｷｬﾝｾﾙ*"},
        {"at a later prompt", "LT 2006", "-layer s \x1b",
         "現在の画層にする画層名を入力 または <オブジェクトを選択>: *キャンセル*"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostOptions options;
        // With cancel_when_script_empty off, an empty script does not cancel a waiting point
        // prompt, so the cancel line checked below can only come from the escape character.
        options.cancel_when_script_empty = false;
        HostBench bench(row.version, options);
        bench.host->type(row.typed);
        EXPECT_EQ(bench.host->history().back(), row.cancel_line);
        EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
        // After an escape the host must be fully idle: the idle prompt is back and no point prompt
        // is left waiting.
        EXPECT_FALSE(bench.host->waiting_for_point());
    }
}

TEST(SimHostEscape, TextAfterTheEscapeIsTypedAsUsual) {
    HostBench bench("LT 2006");
    // The first escape cancels "-layer" at its name prompt, and the second arrives at the idle
    // prompt. "id 3,4 " must then run normally, so a cancel swallows nothing that follows it.
    bench.run("-layer s \x1b\x1bid 3,4 ");
    EXPECT_EQ(bench.host->history().back(), "X = 3.0000     Y = 4.0000     Z = 0.0000");
}

// --- -layer

struct LayerBench : HostBench {
    // Adds two layers besides layer 0, one with a Japanese name and one in mixed case, each with a
    // colour and a linetype. "Hidden" lets the tests check that the stored spelling is kept.
    explicit LayerBench(std::string version) : HostBench(std::move(version)) {
        host->drawing().add_layer({"外形線", 7, "CONTINUOUS"});
        host->drawing().add_layer({"Hidden", 5, "HIDDEN"});
    }
};

TEST(SimHostLayer, SetTakesOnlyLayersOfTheDrawing) {
    struct Row {
        const char* name;
        std::string typed;
        bool accepted;
        std::string current;
    };
    const std::vector<Row> rows = {
        {"japanese name", "外形線", true, "外形線"},
        {"ASCII case ignored, the drawing's spelling kept", "hIDDEN", true, "Hidden"},
        {"layer 0", "0", true, "0"},
        {"unknown name", "中心線", false, "0"},
    };
    // Every row runs under both half-width ("LT 2000") and full-width ("2006") wording, with a
    // fresh LayerBench each time.
    for (const std::string version : {"LT 2000", "2006"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(version + " " + row.name);
            LayerBench bench(version);
            const bool half = version == "LT 2000";
            // CR ends the name answer. An accepted name goes back to the option prompt, while an
            // unknown name prints an error and asks for a name again.
            bench.run("-layer s " + row.typed + "\r");
            const std::string prompt = bench.host->prompt();
            if (row.accepted) {
                // The option prompt is matched as a substring because its full text goes on with
                // the bracketed option list.
                EXPECT_NE(prompt.find(half ? "ｵﾌﾟｼｮﾝを入力" : "オプションを入力"),
                          std::string::npos);
                // An empty answer at the option prompt ends "-layer".
                bench.run("\r");
                EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
            } else {
                // The name prompt has no katakana, so one substring fits both wordings. The
                // command stays at this prompt until the escape below leaves it.
                EXPECT_NE(prompt.find("画層名を入力"), std::string::npos);
                EXPECT_TRUE(bench.history_has("画層 \"" + row.typed + "\" が見つかりません。"));
                bench.run("\x1b");
                EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
            }
            // "hIDDEN" must leave "Hidden", the drawing's spelling, as the current layer. An
            // unknown name must leave layer "0" current.
            EXPECT_EQ(bench.host->drawing().current_layer(), row.current);

            // The next "-layer" reports the current layer between double quotes.
            bench.run("-layer  ");
            EXPECT_TRUE(bench.history_has("現在の画層:  \"" + row.current + "\""));
        }
    }
}

TEST(SimHostLayer, MakeAndNewCreateLayers) {
    LayerBench bench("LT 2006");
    // "m 寸法線" makes the layer and sets it current. "n" takes a comma list: "bad*name" is refused
    // with a message, and "A" adds nothing because names compare without case. The space and CR
    // then end the list and the command.
    bench.run("-layer m 寸法線 n a,b,bad*name,A \r");
    const Drawing& d = bench.host->drawing();
    EXPECT_EQ(d.current_layer(), "寸法線");
    EXPECT_NE(d.find_layer("a"), nullptr);
    EXPECT_NE(d.find_layer("b"), nullptr);
    EXPECT_EQ(d.find_layer("bad*name"), nullptr);
    EXPECT_TRUE(bench.history_has("\"bad*name\" は無効な画層名です。"));
    EXPECT_EQ(d.layers().size(), 6u); // 0, 外形線, Hidden, 寸法線, a, b ("A" is "a")
    EXPECT_EQ(bench.host->prompt(), "コマンド: ");
}

TEST(SimHostLayer, ListAndUnknownOptions) {
    LayerBench bench("LT 2006");
    // "?" asks for a wildcard. "h*" matches "Hidden" regardless of case but not "外形線", and each
    // listed line shows name, state, colour and linetype. "q" is not a keyword, so the option
    // prompt reports that and asks again, and CR ends the command.
    bench.run("-layer ? h* q \r");
    EXPECT_TRUE(bench.history_has("Hidden  オン  5  HIDDEN"));
    EXPECT_FALSE(bench.history_has("外形線  オン  7  CONTINUOUS"));
    EXPECT_TRUE(bench.history_has("無効なオプション キーワードです。"));
    EXPECT_EQ(bench.host->prompt(), "コマンド: ");
}

TEST(SimHostLayer, SetByObjectTakesTheObjectsLayer) {
    LayerBench bench("LT 2006");
    Entity line;
    line.layer = "Hidden";
    bench.host->drawing().add_entity(line);
    // Enter at the name prompt takes the bracketed object choice. "l" selects the last entity, the
    // only one here, which sits on "Hidden"; the remaining Enters close the selection and the
    // command.
    bench.run("-layer s \rl\r\r\r");
    EXPECT_EQ(bench.host->drawing().current_layer(), "Hidden");
    EXPECT_EQ(bench.host->prompt(), "コマンド: ");
}

// --- id and object snaps

// A small drawing with one of each feature, far enough apart that the nearest is unambiguous.
void small_drawing(Drawing& d) {
    // Features sit at x = 0, 30, 50, 70 and 90 on or near y = 0, the polyline at y = 20 to 30, and
    // the block reference at (100,100). This keeps each test pick closest to a single intended
    // feature.
    const auto add = [&](Entity e) { d.add_entity(std::move(e)); };
    Entity line;
    line.kind = EntityKind::line;
    line.p1 = {0, 0};
    line.p2 = {10, 0};
    add(line);
    Entity circle;
    circle.kind = EntityKind::circle;
    circle.p1 = {30, 0};
    circle.radius = 5;
    add(circle);
    Entity arc;
    arc.kind = EntityKind::arc;
    arc.p1 = {50, 0};
    arc.radius = 5;
    arc.start_angle = 0;
    // A 0 to 90 degree arc around (50,0) with radius 5 has ends at (55,0) and (50,5) and its
    // midpoint at 45 degrees.
    arc.end_angle = 90;
    add(arc);
    Entity text;
    text.kind = EntityKind::text;
    text.p1 = {70, 5};
    text.text = "A";
    add(text);
    Entity right;
    right.kind = EntityKind::text;
    // For a right-aligned text, p2 (90,5) is the alignment point, and the ins snap is expected to
    // return it instead of p1.
    right.right_aligned = true;
    right.p1 = {0, 0};
    right.p2 = {90, 5};
    add(right);
    Entity polyline;
    polyline.kind = EntityKind::polyline;
    polyline.vertices = {{0, 20}, {10, 20}, {10, 30}};
    add(polyline);
    Block block{"MARK", {line}};
    d.define_block(block);
    Entity insert;
    insert.kind = EntityKind::insert;
    insert.block = "MARK";
    insert.p1 = {100, 100};
    // Turned 90 degrees about (100,100), the block's line end (10,0) lands at (100,110), which the
    // "end inside a block reference" row picks.
    insert.rotation = 90;
    add(insert);
}

TEST(SimHostId, ObjectSnapsMoveThePickToTheNearestFeature) {
    struct Row {
        const char* name;
        std::string snap;
        Point pick;
        Point expected;
        std::string prompt;
    };
    // Example: for "quad of an arc", the pick (44,1) is nearest to (45,0), but that point lies
    // outside the 0 to 90 sweep. (50,5), at about 7.2, then beats the circle's (35,0) at about
    // 9.1. For "nea" at (50,-9), the circle point (50,-5) is off the sweep, so the nearer end
    // (55,0) wins.
    const std::vector<Row> rows = {
        {"mid of a line", "mid", {4, 1}, {5, 0}, "中点を指定: "},
        {"mid with underscore", "_MID", {4, 1}, {5, 0}, "中点を指定: "},
        {"mid of a polyline segment", "mid", {11, 24}, {10, 25}, "中点を指定: "},
        {"mid of an arc",
         "mid",
         {54, 4},
         {50 + 5 * 0.7071067811865476, 5 * 0.7071067811865476},
         "中点を指定: "},
        {"quad of a circle", "quad", {36, 1}, {35, 0}, "四半円点を指定: "},
        {"quad of an arc, inside its sweep only", "quad", {44, 1}, {50, 5}, "四半円点を指定: "},
        {"cen of a circle", "cen", {31, 1}, {30, 0}, "中心を指定: "},
        {"cen of an arc", "cen", {51, 1}, {50, 0}, "中心を指定: "},
        {"end of a line", "end", {9, 1}, {10, 0}, "端点を指定: "},
        {"end of an arc", "end", {55, 1}, {55, 0}, "端点を指定: "},
        {"end of a polyline", "end", {11, 29}, {10, 30}, "端点を指定: "},
        {"ins of a text", "ins", {71, 4}, {70, 5}, "挿入基点を指定: "},
        {"ins of a right-aligned text is its alignment point",
         "ins",
         {88, 4},
         {90, 5},
         "挿入基点を指定: "},
        {"ins of a block reference", "ins", {99, 99}, {100, 100}, "挿入基点を指定: "},
        {"end inside a block reference, turned", "end", {99, 111}, {100, 110}, "端点を指定: "},
        {"nea on a line", "nea", {3, 2}, {3, 0}, "近接点を指定: "},
        {"nea on a circle", "nea", {30, 9}, {30, 5}, "近接点を指定: "},
        {"nea off an arc's sweep takes its nearer end", "nea", {50, -9}, {55, 0}, "近接点を指定: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostBench bench("LT 2000");
        small_drawing(bench.host->drawing());
        // type() leaves the snap prompt waiting. The queued pick is only consumed when pump()
        // runs.
        bench.host->type("id " + row.snap + " ");
        EXPECT_EQ(bench.host->prompt(), row.prompt);
        bench.host->queue_pick(row.pick);
        bench.pump();
        // LASTPOINT holds the snapped point, not the raw pick, so it is what "id" reported.
        const Point p = bench.host->variables().lastpoint;
        EXPECT_NEAR(p.x, row.expected.x, 1e-9);
        EXPECT_NEAR(p.y, row.expected.y, 1e-9);
        const auto& h = bench.host->history();
        ASSERT_GE(h.size(), 3u);
        // The last three lines are the echo ending in the snap keyword, the snap prompt with no
        // text after it (a pick answered it), and the coordinates.
        EXPECT_EQ(h[h.size() - 3], "ｺﾏﾝﾄﾞ: id 点を指定: " + row.snap);
        EXPECT_EQ(h[h.size() - 2], row.prompt);
        EXPECT_TRUE(h.back().starts_with("X = "));
        EXPECT_EQ(bench.host->prompt(), "ｺﾏﾝﾄﾞ: ");
    }
}

TEST(SimHostId, PickTypedPointAndEnter) {
    struct Row {
        const char* name;
        std::string typed;
        std::optional<Point> pick;
        std::string last_line;
    };
    // "@2,3" is taken from LASTPOINT (1,1), which the first "id" left, giving (3,4). "end 9,1"
    // snaps a typed point to the line end (10,0). "abc" is refused and the prompt asks again.
    const std::vector<Row> rows = {
        {"plain pick", "id ", Point{2.5, -1}, "X = 2.5000     Y = -1.0000     Z = 0.0000"},
        {"typed x,y,z", "id 1,2,3 ", std::nullopt, "X = 1.0000     Y = 2.0000     Z = 0.0000"},
        {"typed relative to LASTPOINT", "id 1,1 id @2,3 ", std::nullopt,
         "X = 3.0000     Y = 4.0000     Z = 0.0000"},
        {"snap applies to a typed point", "id end 9,1 ", std::nullopt,
         "X = 10.0000     Y = 0.0000     Z = 0.0000"},
        {"a word is no point", "id abc 1,2 ", std::nullopt,
         "X = 1.0000     Y = 2.0000     Z = 0.0000"},
        {"Enter ends it", "id \r", std::nullopt, "コマンド: id 点を指定: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostBench bench("LT 2006");
        small_drawing(bench.host->drawing());
        if (row.pick) bench.host->queue_pick(*row.pick);
        bench.run(row.typed);
        EXPECT_EQ(bench.host->history().back(), row.last_line);
        EXPECT_EQ(bench.host->prompt(), "コマンド: ");
    }
}

TEST(SimHostId, NoFeatureAsksAgainAndAScriptedCancelEndsIt) {
    HostBench bench("LT 2000");
    // LASTPOINT is preset so the test can show that a failed snap followed by a cancel leaves it
    // untouched.
    bench.host->variables().lastpoint = {7, 7};
    bench.host->queue_pick({1, 1});
    bench.host->queue_cancel();
    // The drawing is empty, so "cen" finds no centre. The host reports that and falls back to the
    // plain point prompt, where the queued cancel ends the command.
    bench.run("id cen ");
    EXPECT_EQ(bench.new_lines(), lines({"ｺﾏﾝﾄﾞ: id 点を指定: cen", "中心を指定: ",
                                        "中心が見つかりません。", "点を指定: *ｷｬﾝｾﾙ*"}));
    EXPECT_EQ(bench.host->variables().lastpoint.x, 7);
    EXPECT_EQ(bench.host->prompt(), "ｺﾏﾝﾄﾞ: ");
}

TEST(SimHostId, EmptyScriptCancelsOnlyWhenToldTo) {
    {
        SCOPED_TRACE("tests: cancelled at the next pump");
        HostBench bench("LT 2006");
        // With default options, a point prompt that has no scripted pick queued is cancelled at
        // the next pump.
        bench.run("id ");
        EXPECT_EQ(bench.host->history().back(), "コマンド: id 点を指定: *キャンセル*");
    }
    {
        SCOPED_TRACE("a person: waits for the click");
        HostOptions options;
        options.cancel_when_script_empty = false;
        HostBench bench("LT 2006", options);
        bench.run("id ");
        // With the option off, the prompt keeps waiting, and pick() answers it directly without a
        // pump.
        EXPECT_TRUE(bench.host->waiting_for_point());
        EXPECT_EQ(bench.host->prompt(), "点を指定: ");
        bench.host->pick({3, 4});
        EXPECT_EQ(bench.host->history().back(), "X = 3.0000     Y = 4.0000     Z = 0.0000");
        bench.run("id ");
        bench.host->queue_pick({5, 6}); // a scripted answer given while the prompt waits
        bench.pump();
        EXPECT_EQ(bench.host->history().back(), "X = 5.0000     Y = 6.0000     Z = 0.0000");
        bench.run("id ");
        // cancel_pick cancels the waiting prompt. The pick() call after it finds no prompt
        // waiting, so history stays unchanged.
        bench.host->cancel_pick();
        EXPECT_EQ(bench.host->history().back(), "コマンド: id 点を指定: *キャンセル*");
        bench.host->pick({1, 1}); // no prompt waits: ignored
        EXPECT_EQ(bench.host->history().back(), "コマンド: id 点を指定: *キャンセル*");
    }
}

// --- lastpoint and the system variables

TEST(SimHostLastpoint, ShowsThePointAndKeepsOrSetsIt) {
    HostBench bench("LT 2000");
    bench.host->queue_pick({12.5, -3});
    bench.run("id ");
    bench.run("lastpoint ");
    // The current value is shown in angle brackets with four decimals and Z as 0.
    EXPECT_EQ(bench.host->prompt(), "LASTPOINT の新しい値を入力 <12.5000,-3.0000,0.0000>: ");
    bench.pump(); // a value prompt: no pick is asked for, so nothing cancels it
    EXPECT_EQ(bench.host->prompt(), "LASTPOINT の新しい値を入力 <12.5000,-3.0000,0.0000>: ");
    // An empty answer keeps the shown value.
    bench.run(" ");
    EXPECT_EQ(bench.host->prompt(), "ｺﾏﾝﾄﾞ: ");
    EXPECT_EQ(bench.host->variables().lastpoint.x, 12.5);

    // "nonsense" is refused with a message and the prompt asks again, so "1,2" then sets
    // LASTPOINT.
    bench.run("lastpoint nonsense 1,2 ");
    EXPECT_TRUE(bench.history_has("2D または 3D の点が必要です。"));
    EXPECT_EQ(bench.host->variables().lastpoint.x, 1);
    EXPECT_EQ(bench.host->variables().lastpoint.y, 2);
}

TEST(SimHostVariables, QaflagsAndFiledia) {
    struct Row {
        const char* name;
        std::string typed;
        int qaflags;
        int filedia;
        std::string message; // empty: none
    };
    // "filedia 2 0": 2 is outside the range 0 to 1, so a message is printed and the next answer,
    // 0, is accepted. "x" for QAFLAGS likewise gets the integer message before 2 is taken.
    const std::vector<Row> rows = {
        {"qaflags set", "qaflags 6 ", 6, 1, ""},
        {"qaflags kept by Enter", "qaflags  ", 0, 1, ""},
        {"qaflags needs an integer", "qaflags x 2 ", 2, 1, "整数値が必要です。"},
        {"filedia off", "filedia 0 ", 0, 0, ""},
        {"filedia out of range", "filedia 2 0 ", 0, 0, "値は 0 から 1 の範囲で指定してください。"},
        {"confirmed apart, as LT 2014 is typed to", "qaflags 6", 6, 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostBench bench("LT 2014");
        bench.run(row.typed);
        // Only a row typed without its final space leaves a prompt open. Its prompt text then
        // shows the pending input, and the space sent next confirms it.
        if (bench.host->prompt() != "コマンド: ") {
            EXPECT_EQ(bench.host->prompt(), "QAFLAGS の新しい値を入力 <0>: 6");
            bench.run(" ");
        }
        EXPECT_EQ(bench.host->variables().qaflags, row.qaflags);
        EXPECT_EQ(bench.host->variables().filedia, row.filedia);
        if (!row.message.empty()) {
            EXPECT_TRUE(bench.history_has(row.message));
        }
        EXPECT_EQ(bench.host->prompt(), "コマンド: ");
    }
}

// --- a prompt that takes whole text, as the later text command's content prompt does

class Echo final : public Command {
  public:
    void start(CommandContext& ctx) override {
        // ask_text hands the callback the whole line, spaces included. The callback prints it in
        // brackets and then ends the command through ctx.finish().
        ctx.ask_text("文字列を入力: ", [&ctx](const std::string& text) {
            ctx.print("[" + text + "]");
            ctx.finish();
        });
    }
};

TEST(SimHostInput, WholeTextPromptKeepsSpacesUntilEnter) {
    HostBench bench("LT 2006");
    // Registers "echo" with a factory that makes a new Echo on each call.
    bench.host->add_command("echo", [] { return std::make_unique<Echo>(); });
    // Spaces inside the answer do not end it; only CR does. After that, "id 1,1 " runs as usual,
    // which shows that the text prompt has ended cleanly.
    bench.run("echo M10 x 1.5 深さ 20\rid 1,1 ");
    EXPECT_TRUE(bench.history_has("コマンド: echo 文字列を入力: M10 x 1.5 深さ 20"));
    EXPECT_TRUE(bench.history_has("[M10 x 1.5 深さ 20]"));
    EXPECT_EQ(bench.host->history().back(), "X = 1.0000     Y = 1.0000     Z = 0.0000");
}

} // namespace
} // namespace tessaly::sim
