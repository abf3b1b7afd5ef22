// 取得 (both routes) and 取得＆引出 against the substitute host: what the host receives, what
// the memo and the clipboard hold, and every way out of a wait.
#include "platform/sim_desktop.h"
#include "sim_host/command_interpreter.h"
#include "sim_host/sim_host.h"
#include "text_tools/host_dialogue.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using sim::Entity;
using sim::EntityKind;
using Lines = std::vector<std::string>;

const char* const kVersions[] = {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"};

// Parameterized test names contain a '/', for example "ExportsTheSelectionAndListsItsTexts/0".
// Replacing it gives "tessaly-text-ExportsTheSelectionAndListsItsTexts_0", a single path
// component, so each test instance gets its own temp folder.
std::string test_folder_name() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return "tessaly-text-" + name;
}

// Every test text has height 2.5 and its insertion point in p1. Set multiline when the content
// carries formatting codes such as \\P or \\A1;, which the tests expect to be decoded into plain
// lines.
Entity text(double x, double y, std::string content, bool multiline = false) {
    Entity e;
    e.kind = EntityKind::text;
    e.p1 = {x, y};
    e.height = 2.5;
    e.text = std::move(content);
    e.multiline = multiline;
    return e;
}

// A command that asks something no text tool waits for, to test the ways out of a wait: once,
// or again after every answer.
class AskOther final : public sim::Command {
  public:
    // With repeat set, the command asks again after every answer and never ends by itself, so only
    // an abort leaves the wait. Without it, the command finishes after the first answer and the
    // host goes idle.
    AskOther(std::string prompt, bool repeat) : prompt_(std::move(prompt)), repeat_(repeat) {}
    void start(sim::CommandContext& ctx) override {
        ctx_ = &ctx;
        ask();
    }

  private:
    void ask() {
        // The callback captures this, so the AskOther must outlive the pending question. The
        // answer text is ignored.
        ctx_->ask_text(prompt_, [this](const std::string&) { repeat_ ? ask() : ctx_->finish(); });
    }
    sim::CommandContext* ctx_ = nullptr;
    std::string prompt_;
    bool repeat_;
};

// Each test builds its own desktop, substitute host and link. desktop is declared first so it
// exists before host and link, which are both built against it.
struct Bench {
    // The tests that leave the host waiting, on a typed "id " or on a selection with an abort
    // scheduled, pass false for cancel_when_script_empty.
    explicit Bench(std::string version = "LT 2000", bool cancel_when_script_empty = true) {
        folder = fs::temp_directory_path() / test_folder_name();
        // Clears anything left by an earlier run of the same test before the folder is recreated.
        fs::remove_all(folder);
        fs::create_directories(folder);
        export_path = folder / "tessaly.dxf";
        sim::HostOptions options;
        options.version = version;
        options.cancel_when_script_empty = cancel_when_script_empty;
        host = std::make_unique<sim::SimHost>(desktop, options);
        // The link is set to the same version as the host before capture, and a failed capture is
        // reported in every test.
        link.apply_target_version(version);
        EXPECT_TRUE(link.capture());
        // Dropping the startup messages means minimized_text_window only sees what the call under
        // test sent.
        desktop.clear_messages();
    }
    ~Bench() { fs::remove_all(folder); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // memo is the memo's content before the call, which the append option keeps or replaces.
    AcquisitionResult acquire(const TextToolOptions& options, std::string memo = {}) {
        return acquire_texts(link, desktop, options, std::move(memo), export_path);
    }
    // Typing the command name then starts an AskOther instead of the host's own behaviour, so the
    // wait for that command can be tested.
    void ask_other(std::string command, std::string prompt, bool repeat = true) {
        host->add_command(command,
                          [prompt, repeat] { return std::make_unique<AskOther>(prompt, repeat); });
    }
    // Looks for a minimize message aimed at the host's text window among the messages since the
    // constructor cleared them.
    bool minimized_text_window() const {
        return std::any_of(
            desktop.messages().begin(), desktop.messages().end(), [&](const SimMessage& m) {
                return m.kind == SimMessage::Kind::minimize && m.window == host->text_window();
            });
    }
    bool idle() const { return host->prompt() == host->idle_prompt(); }

    SimDesktop desktop;
    std::unique_ptr<sim::SimHost> host;
    HostLink link{desktop};
    fs::path folder;
    fs::path export_path;
};

// A at (0,10) and B at (20,10.5) share a row in the table sort, and C at (20.5,0) falls under B's
// column a row lower. Together they give "A,B\r\n,C\r\n" in table form and "A\r\nB\r\nC\r\n" with
// the default sort.
void add_abc(sim::Drawing& drawing) {
    drawing.add_entity(text(0, 10, "A"));
    drawing.add_entity(text(20, 10.5, "B"));
    drawing.add_entity(text(20.5, 0, "C"));
}

// --- DXF route

class DxfRouteEveryVersion : public ::testing::TestWithParam<const char*> {};

// Only indices 0 to 2 are selected, so "not selected" must not reach the memo. The memo goes to
// the clipboard with CRLF line ends, filedia is back to 1, and the DXF file stays on disk.
TEST_P(DxfRouteEveryVersion, ExportsTheSelectionAndListsItsTexts) {
    Bench bench(GetParam());
    add_abc(bench.host->drawing());
    bench.host->drawing().add_entity(text(50, 50, "not selected"));
    bench.host->queue_selection({0, 1, 2});
    const AcquisitionResult result = bench.acquire({});
    EXPECT_EQ(result.message, "");
    EXPECT_TRUE(result.output);
    EXPECT_EQ(result.memo, "A\r\nB\r\nC\r\n");
    EXPECT_EQ(bench.desktop.clipboard_text(), result.memo);
    EXPECT_EQ(bench.host->variables().filedia, 1);
    EXPECT_TRUE(bench.idle());
    EXPECT_TRUE(fs::exists(bench.export_path)); // left in place
}

INSTANTIATE_TEST_SUITE_P(AllVersions, DxfRouteEveryVersion, ::testing::ValuesIn(kVersions));

// The export path is the one line ended by "\r" rather than a space. "filedia 0" comes before
// dxfout, and "filedia 1" is typed last to restore it.
TEST(DxfRoute, TypesTheCommandsInOrder) {
    Bench bench("LT 2006");
    add_abc(bench.host->drawing());
    bench.host->queue_selection({0});
    bench.acquire({});
    const Lines expected = {"select ",
                            "copyhist ",
                            "copyhist ",
                            "filedia 0 ",
                            "dxfout " + bench.export_path.string() + "\r",
                            "o p  ",
                            "v 2000 ",
                            "16 ",
                            "filedia 1 "};
    EXPECT_EQ(bench.host->typed_log(), expected);
}

// The first run has leader off and dimension at its default, and neither the \\P text at index 3
// nor 25.4 from the *D1 reference appears. The prior "old\r\n" is replaced because append is off.
TEST(DxfRoute, TableAppendAndKinds) {
    Bench bench;
    sim::Drawing& drawing = bench.host->drawing();
    add_abc(drawing);
    drawing.add_entity(text(0, 0, "上段\\P下段", true)); // a leader's text in model space
    sim::Block dimension{"*D1", {text(5, -5, "25.4", true)}};
    drawing.define_block(dimension);
    Entity reference;
    reference.kind = EntityKind::insert;
    reference.block = "*D1";
    drawing.add_entity(reference);

    TextToolOptions table;
    table.sort = "表形式";
    table.separator = "Comma";
    table.leader = false;
    bench.host->queue_selection({0, 1, 2, 3, 4});
    AcquisitionResult result = bench.acquire(table, "old\r\n");
    EXPECT_EQ(result.memo, "A,B\r\n,C\r\n");

    // The second run keeps the previous memo and adds dimension texts. Leader is left at its
    // default, and the result shows that this includes index 3, split at \\P into two lines.
    TextToolOptions append;
    append.append = true;
    append.dimension = true;
    append.sort = "コード順";
    bench.host->queue_selection({4, 3, 0});
    result = bench.acquire(append, result.memo);
    // In code order, 下段 comes before 上段 even though 上 has the lower Unicode code point.
    EXPECT_EQ(result.memo, "A,B\r\n,C\r\n25.4\r\nA\r\n下段\r\n上段\r\n");
    EXPECT_EQ(bench.desktop.clipboard_text(), result.memo);
}

// An empty selection and a cancelled one take the same route. No message is shown, the memo is
// cleared because append is off, the user's clipboard is left alone, and typing stops after
// "select " and "copyhist ".
TEST(DxfRoute, NothingSelectedOrCancelledEndsSilently) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "nothing selected");
        Bench bench;
        add_abc(bench.host->drawing());
        bench.desktop.set_clipboard_text("mine");
        if (cancel)
            bench.host->queue_selection_cancel();
        else
            bench.host->queue_selection({});
        const AcquisitionResult result = bench.acquire({}, "old\r\n");
        EXPECT_EQ(result.message, "");
        EXPECT_FALSE(result.output);
        EXPECT_EQ(result.memo, ""); // cleared: 追加 was off
        EXPECT_EQ(bench.desktop.clipboard_text(), "mine");
        EXPECT_EQ(bench.host->typed_log(), (Lines{"select ", "copyhist "}));
    }
}

// Invalid options are refused with a message before anything is typed, and the memo passed in
// comes back unchanged. This differs from a cancelled selection, which clears it.
TEST(DxfRoute, ChecksBeforeTouchingTheHost) {
    struct Row {
        const char* name;
        TextToolOptions options;
        const char* message;
    };
    TextToolOptions no_kind;
    no_kind.text = no_kind.leader = no_kind.dimension = false;
    TextToolOptions bad_tolerance;
    bad_tolerance.sort = "表形式";
    // A tolerance written with a comma, "1,0", is one of the refused values.
    bad_tolerance.tolerance_y = "1,0";
    const Row rows[] = {
        {"no kind", no_kind, "対象が選択されていません。"},
        {"tolerance", bad_tolerance, "横ずれ／縦ずれを入力して下さい。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        const AcquisitionResult result = bench.acquire(row.options, "kept\r\n");
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(result.memo, "kept\r\n");
        EXPECT_TRUE(bench.host->typed_log().empty());
    }
    // The host is left inside a typed "id " command, so the tool reports it is busy and types
    // nothing after it.
    Bench busy("LT 2000", false);
    busy.host->type("id ");
    const AcquisitionResult result = busy.acquire({});
    EXPECT_EQ(result.message, "ＡｕｔｏＣＡＤには他のコマンドが入力されています。");
    EXPECT_EQ(busy.host->typed_log(), (Lines{"id "}));
}

// There are three ways out of the dxfout wait: an abort after 300 ms while the host keeps asking,
// a command that ends at once, and a command that asks once and then idles. Each must end with
// "filedia 1 " typed last and the host idle. Only the two that end without a file report it.
TEST(DxfRoute, EveryWayOutOfTheExportWaitRestoresFileDialogs) {
    struct Row {
        const char* name;
        std::function<void(Bench&)> arrange;
        bool message; // the missing export is reported
    };
    const Row rows[] = {
        {"Esc in the palette",
         [](Bench& b) {
             b.ask_other("dxfout", "ファイル名: ");
             // Capturing b by reference is valid because bench outlives acquire, which runs the
             // scheduled abort.
             b.desktop.schedule(300, [&b] { b.link.request_abort(); });
         },
         false},
        {"the host ends the command",
         [](Bench& b) {
             // The factory returns no command, which the row treats as the host ending dxfout at
             // once.
             b.host->add_command("dxfout", [] { return std::unique_ptr<sim::Command>(); });
         },
         true},
        {"the host asks something else and then idles",
         [](Bench& b) { b.ask_other("dxfout", "何か: ", false); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        add_abc(bench.host->drawing());
        bench.host->queue_selection({0});
        row.arrange(bench);
        const AcquisitionResult result = bench.acquire({});
        EXPECT_FALSE(result.output);
        // Streams the message so a failed row shows what was reported.
        EXPECT_EQ(!result.message.empty(), row.message) << result.message;
        EXPECT_EQ(bench.host->variables().filedia, 1);
        EXPECT_EQ(bench.host->typed_log().back(), "filedia 1 ");
        EXPECT_TRUE(bench.idle());
    }
}

// No selection is queued, so "select" keeps waiting until the abort at 200 ms. filedia must still
// read 1 afterwards.
TEST(DxfRoute, AbortOrHostGoneWhileSelecting) {
    {
        Bench bench("LT 2000", false);
        add_abc(bench.host->drawing());
        bench.desktop.schedule(200, [&bench] { bench.link.request_abort(); });
        const AcquisitionResult result = bench.acquire({});
        EXPECT_FALSE(result.output);
        EXPECT_TRUE(bench.idle());
        EXPECT_EQ(bench.host->variables().filedia, 1);
    }
    {
        Bench bench("LT 2006", false);
        // Closing the host at 200 ms during the selection wait must end acquire without output.
        bench.desktop.schedule(200, [&bench] { bench.host->close(); });
        const AcquisitionResult result = bench.acquire({});
        EXPECT_FALSE(result.output);
    }
}

TEST(DxfRoute, ExportPathTheHostCannotTakeIsRefusedBeforeTyping) {
    // A path the host can take is returned unchanged.
    EXPECT_EQ(typed_export_path("/opt/tessaly/tessaly.dxf"), "/opt/tessaly/tessaly.dxf");
    // The three refused paths contain a space or one of the byte sequences shown, and no short
    // form exists to replace them.
    for (const char* path : {"/opt/my tools/tessaly.dxf", "/opt/\x01/tessaly.dxf",
                             "/opt/\xF0\x9F\x98\x80/tessaly.dxf"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(typed_export_path(path)); // no short form on this system
    }
    Bench bench;
    add_abc(bench.host->drawing());
    // The folder "with space" is never created. The path is refused with a message naming it
    // before any command is typed.
    bench.export_path = bench.folder / "with space" / "tessaly.dxf";
    const AcquisitionResult result = bench.acquire({});
    EXPECT_NE(result.message.find("with space"), std::string::npos);
    EXPECT_TRUE(bench.host->typed_log().empty());
}

// --- Listing route

TEST(ListingRoute, TextsInPickingOrder) {
    // "%%c10" becomes φ10, and the multiline "\\A1;A\\PB" drops its \A1; code and splits at \\P
    // into A and B. The default Entity at index 2 adds nothing.
    Bench bench;
    sim::Drawing& drawing = bench.host->drawing();
    drawing.add_entity(text(0, 0, "%%c10"));
    drawing.add_entity(text(0, 5, "\\A1;A\\PB", true));
    Entity line;
    line.p2 = {5, 5};
    drawing.add_entity(line);
    // Picking order 1, 0, 2 puts A and B before φ10 under 選択順.
    bench.host->queue_selection({1, 0, 2});
    TextToolOptions options;
    options.sort = "選択順";
    const AcquisitionResult result = bench.acquire(options);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.memo, "A\r\nB\r\nφ10\r\n");
    EXPECT_EQ(bench.desktop.clipboard_text(), result.memo);
    // This route brackets "list " with qaflags 6 and qaflags 0, then minimizes the text window the
    // listing opened.
    EXPECT_EQ(bench.host->typed_log(), (Lines{"qaflags 6 ", "list ", "qaflags 0 ", "copyhist "}));
    EXPECT_TRUE(bench.minimized_text_window());
    EXPECT_TRUE(bench.desktop.is_minimized(bench.host->text_window()));
    EXPECT_EQ(bench.host->variables().qaflags, 0);
}

// On each way out, qaflags is back at 0 and the text window is minimized.
TEST(ListingRoute, CancelledAbortedOrScrolledOut) {
    TextToolOptions options;
    options.sort = "選択順";
    {
        Bench bench;
        bench.host->drawing().add_entity(text(0, 0, "A"));
        bench.host->queue_selection_cancel();
        const AcquisitionResult result = bench.acquire(options, "old\r\n");
        // A cancelled pick still clears the memo, as on the DXF route.
        EXPECT_EQ(result.memo, "");
        EXPECT_TRUE(bench.minimized_text_window());
        EXPECT_EQ(bench.host->variables().qaflags, 0);
    }
    {
        Bench bench("LT 2014", false);
        // No selection is queued, so the abort at 500 ms arrives while "list" waits. It ends
        // silently with the host idle.
        bench.desktop.schedule(500, [&bench] { bench.link.request_abort(); });
        const AcquisitionResult result = bench.acquire(options);
        EXPECT_EQ(result.message, "");
        EXPECT_FALSE(result.output);
        EXPECT_TRUE(bench.minimized_text_window());
        EXPECT_EQ(bench.host->variables().qaflags, 0);
        EXPECT_TRUE(bench.idle());
    }
    {
        // A listing longer than the host keeps: its command line is gone from the history.
        Bench bench;
        // 3000 texts make a listing longer than the host's history keeps, so the tool cannot find
        // its own command line and reports too many selected.
        for (int i = 0; i < 3000; ++i)
            bench.host->drawing().add_entity(text(0, i, "T" + std::to_string(i)));
        std::vector<std::size_t> all(3000);
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        bench.host->queue_selection(all);
        const AcquisitionResult result = bench.acquire(options);
        EXPECT_EQ(result.message, "選択された数が多すぎて表示できません。");
        EXPECT_FALSE(result.output);
    }
}

// --- Block leader

Entity block_reference(std::string name) {
    Entity e;
    e.kind = EntityKind::insert;
    e.block = std::move(name);
    e.p1 = {1, 1};
    return e;
}

class LeaderEveryVersion : public ::testing::TestWithParam<const char*> {};

// Two picks, (10,20) and (30.5,40), feed "_qleader". The drawing gains a two-vertex leader at
// index 1 and multiline text at index 2 holding the block name, which is also copied to the
// clipboard.
TEST_P(LeaderEveryVersion, ReadsTheNameDrawsTheLeaderAndEditsIt) {
    const std::string version = GetParam();
    Bench bench(version);
    bench.host->drawing().add_entity(block_reference("BOLT_M6"));
    bench.host->queue_selection({0});
    bench.host->queue_pick({10, 20});
    bench.host->queue_pick({30.5, 40});
    const LeaderResult result = run_block_leader(bench.link, bench.desktop, {true, true});
    EXPECT_EQ(result.name, "BOLT_M6");
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(bench.desktop.clipboard_text(), "BOLT_M6");
    EXPECT_TRUE(bench.minimized_text_window());
    const auto& entities = bench.host->drawing().entities();
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_TRUE(entities[2].multiline);
    EXPECT_EQ(entities[2].text, "BOLT_M6");
    EXPECT_EQ(entities[1].vertices.size(), 2u);
    EXPECT_TRUE(bench.idle());

    const Lines& typed = bench.host->typed_log();
    const auto qleader =
        std::find(typed.begin(), typed.end(), "_qleader 10,20 30.5,40   BOLT_M6\r\r");
    ASSERT_NE(qleader, typed.end());
    const Lines after(qleader + 1, typed.end());
    // The 2006 versions get "ddedit l " and a separate "\r". The others get a single "ddedit l  "
    // with two trailing spaces.
    if (version == "LT 2006" || version == "2006")
        EXPECT_EQ(after, (Lines{"ddedit l ", "\r"}));
    else
        EXPECT_EQ(after, (Lines{"ddedit l  "}));
}

INSTANTIATE_TEST_SUITE_P(AllVersions, LeaderEveryVersion, ::testing::ValuesIn(kVersions));

TEST(BlockLeader, NameOnlyCancelledPickAndNothingListed) {
    {
        Bench bench;
        bench.host->drawing().add_entity(block_reference("AB"));
        bench.host->queue_selection({0});
        // With the first option false, only the name is read and copied, and no leader is drawn.
        const LeaderResult result = run_block_leader(bench.link, bench.desktop, {false, true});
        EXPECT_EQ(result.name, "AB");
        EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
        EXPECT_EQ(bench.desktop.clipboard_text(), "AB");
    }
    {
        Bench bench;
        bench.host->drawing().add_entity(block_reference("AB"));
        bench.host->queue_selection({0});
        // A cancelled point pick still leaves the name found and copied, but adds no entity.
        bench.host->queue_cancel();
        const LeaderResult result = run_block_leader(bench.link, bench.desktop, {true, false});
        EXPECT_EQ(result.name, "AB"); // still found and copied
        EXPECT_EQ(bench.desktop.clipboard_text(), "AB");
        EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
    }
    {
        Bench bench;
        bench.desktop.set_clipboard_text("mine");
        bench.host->drawing().add_entity(text(0, 0, "no block"));
        // With nothing selected there is no name, and the user's clipboard text stays.
        bench.host->queue_selection({});
        const LeaderResult result = run_block_leader(bench.link, bench.desktop, {true, false});
        EXPECT_EQ(result.name, "");
        EXPECT_EQ(bench.desktop.clipboard_text(), "mine");
        EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
    }
    {
        Bench busy("LT 2000", false);
        busy.host->type("id ");
        EXPECT_EQ(run_block_leader(busy.link, busy.desktop, {}).message,
                  "ＡｕｔｏＣＡＤには他のコマンドが入力されています。");
    }
}

TEST(BlockLeader, WaysOutOfTheEditWait) {
    // Either an abort at 2000 ms while ddedit keeps asking, which ends with "\x1b" typed last, or
    // a ddedit that ends at once, where nothing follows "ddedit l ".
    for (const bool abort : {true, false}) {
        SCOPED_TRACE(abort ? "Esc in the palette" : "the host ends the command");
        Bench bench("LT 2006");
        bench.host->drawing().add_entity(block_reference("AB"));
        bench.host->queue_selection({0});
        bench.host->queue_pick({0, 0});
        bench.host->queue_pick({10, 10});
        if (abort) {
            bench.ask_other("ddedit", "文字列を編集");
            bench.desktop.schedule(2000, [&bench] { bench.link.request_abort(); });
        } else {
            bench.host->add_command("ddedit", [] { return std::unique_ptr<sim::Command>(); });
        }
        const LeaderResult result = run_block_leader(bench.link, bench.desktop, {true, true});
        EXPECT_EQ(result.name, "AB");
        EXPECT_TRUE(bench.idle());
        EXPECT_EQ(bench.host->typed_log().back(), abort ? "\x1b" : "ddedit l ");
    }
}

} // namespace
} // namespace tessaly
