// The host link driven against the substitute host, through the simulated desktop only.
#include "dxf/dxf_writer.h"
#include "host/host_link.h"
#include "platform/cp932.h"
#include "platform/sim_desktop.h"
#include "sim_host/command_interpreter.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using sim::EntityKind;
using sim::HostOptions;
using sim::SimHost;
using Kind = SimMessage::Kind;

// The same five versions; they also name the parameterized capture tests.
const char* const kVersions[] = {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"};

// Wiped and recreated, so each test starts from an empty folder whatever an earlier run left.
fs::path fresh_folder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("tessaly-host-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Parameterized test names carry a slash, such as "FindsTheWindowsOfItsVersion/vLT_2000", which
// would otherwise make a subdirectory in the folder path.
std::string test_name() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// One desktop with one substitute host and the link, captured on the host's version.
class HostLinkTest : public ::testing::Test {
  protected:
    // ASSERT_TRUE returns only from start, not from the test, so a test that calls start keeps
    // running after a failed capture. The failure is still recorded.
    void start(HostOptions options = {}) {
        host_ = std::make_unique<SimHost>(desktop_, options);
        link_.apply_target_version(options.version);
        folder_ = fresh_folder(test_name());
        link_.set_block_folders({folder_});
        ASSERT_TRUE(link_.capture());
        // Capture's own messages are dropped, so count and messages() reflect only the test's
        // operations.
        desktop_.clear_messages();
    }
    // Tests that build their own desktop never call start and leave folder_ empty, so nothing is
    // removed for them.
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    std::size_t count(Kind kind) const {
        return std::count_if(desktop_.messages().begin(), desktop_.messages().end(),
                             [kind](const SimMessage& m) { return m.kind == kind; });
    }
    bool history_has_line_starting(const std::string& start) const {
        const auto& lines = host_->history();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
    }

    // Declared before host_ and link_, so it is built before link_ is initialized from it and
    // destroyed after both.
    SimDesktop desktop_;
    std::unique_ptr<SimHost> host_;
    HostLink link_{desktop_};
    fs::path folder_;
};

// --- Capture

class CaptureEveryVersion : public HostLinkTest,
                            public ::testing::WithParamInterface<const char*> {};

// For every version, the captured handles must be the simulator's own windows. The main window is
// the text window only for LT 2014, the command edit is compared only where the transport pastes,
// and the "Today" window is never taken as main.
TEST_P(CaptureEveryVersion, FindsTheWindowsOfItsVersion) {
    start({.version = GetParam()});
    EXPECT_TRUE(link_.host_captured());
    EXPECT_TRUE(link_.command_edit_found());
    EXPECT_EQ(link_.host_prompt_window(), host_->prompt_window());
    EXPECT_EQ(link_.host_foreground_window(), host_->drawing_window());
    EXPECT_EQ(link_.host_text_window(), host_->text_window());
    // The command line of the newest version lives in its text window.
    const bool newest = std::string(GetParam()) == "LT 2014";
    EXPECT_EQ(link_.host_main_window(), newest ? host_->text_window() : host_->drawing_window());
    if (link_.profile().transport == Transport::paste) {
        EXPECT_EQ(link_.host_command_edit(), host_->command_edit());
    }
    EXPECT_NE(link_.host_main_window(), host_->today_window());
}

// Capture can list the visible windows it saw. The drawing window's row has an empty first column
// and the window title; the prompt window's row has its class name and the idle prompt text.
TEST_P(CaptureEveryVersion, ListsTheVisibleWindowsItSaw) {
    start({.version = GetParam()});
    std::vector<CapturedWindowRow> rows;
    ASSERT_TRUE(link_.capture(&rows));
    const auto has = [&](const std::string& c0, const std::string& c1) {
        return std::any_of(rows.begin(), rows.end(), [&](const CapturedWindowRow& row) {
            return row.column0 == c0 && row.column1 == c1;
        });
    };
    EXPECT_TRUE(has("", desktop_.title(host_->drawing_window())));
    EXPECT_TRUE(has(desktop_.class_name(host_->prompt_window()), host_->idle_prompt()));
}

// Spaces become underscores because gtest parameter names may hold only letters, digits and
// underscores: "LT 2000" becomes "vLT_2000".
INSTANTIATE_TEST_SUITE_P(Versions, CaptureEveryVersion, ::testing::ValuesIn(kVersions),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return "v" + name;
                         });

// With cancel_when_script_empty off and "id " typed, the host sits at a point prompt instead of
// its idle prompt. Capture must then fail and record that nothing was captured.
TEST_F(HostLinkTest, CaptureFailsWhileTheHostIsBusy) {
    start({.version = "LT 2000", .cancel_when_script_empty = false});
    host_->type("id ");
    EXPECT_FALSE(link_.capture());
    EXPECT_FALSE(link_.host_captured());
}

// Without a command edit, the host windows are still found, but capture fails for the paste
// versions, which have nowhere to paste.
TEST_F(HostLinkTest, CaptureNeedsTheCommandEditWhereTheVersionTypesByPaste) {
    for (const char* version : {"LT 2006", "2006", "LT 2014"}) {
        SCOPED_TRACE(version);
        SimDesktop desktop;
        SimHost host(desktop, {.version = version, .command_edit = false});
        HostLink link(desktop);
        link.apply_target_version(version);
        EXPECT_FALSE(link.capture());
        EXPECT_TRUE(link.host_captured());
        EXPECT_FALSE(link.command_edit_found());
    }
}

// The link looks for the LT 2000 prompt class and idle prompt, which an LT 2006 host does not
// show.
TEST_F(HostLinkTest, CaptureFailsForTheWrongTargetVersion) {
    SimDesktop desktop;
    SimHost host(desktop, {.version = "LT 2006"});
    HostLink link(desktop);
    link.apply_target_version("LT 2000"); // other idle prompt and prompt class
    EXPECT_FALSE(link.capture());
}

// The desktop holds only a window titled like the host's "Today" window and no host. Capture
// fails, and the main window stays 0.
TEST_F(HostLinkTest, TodayWindowIsNeverTheDrawingWindow) {
    SimDesktop desktop;
    desktop.create_window(0, "Afx:400000:0", "AutoCAD LT Today", true, nullptr);
    HostLink link(desktop);
    EXPECT_FALSE(link.capture());
    EXPECT_EQ(link.host_main_window(), 0u);
}

// For LT 2014 the text window holds the command line, so a host without it cannot be captured.
TEST_F(HostLinkTest, NewestVersionWithoutItsTextWindowIsNotCaptured) {
    SimDesktop desktop;
    SimHost host(desktop, {.version = "LT 2014", .text_window = false});
    HostLink link(desktop);
    link.apply_target_version("LT 2014");
    EXPECT_FALSE(link.capture());
}

// The windows are built by hand in this order: the text window with its prompt and edit first,
// then the drawing window. The main window must still be the text window and the foreground window
// the drawing window.
TEST_F(HostLinkTest, NewestVersionIsCapturedWhicheverOfItsWindowsLiesLower) {
    // The drawing window enumerated after the text window, as Windows lists them when the
    // text window was opened later: the command line is still in the text window.
    SimDesktop desktop;
    const WindowId text = desktop.create_window(
        0, "Afx:TextWindow", "AutoCAD LT テキスト ウィンドウ - a.dwg", true, nullptr);
    const WindowId prompt =
        desktop.create_window(text, "Afx:0000000140000000:8:0", "コマンド: ", true, nullptr);
    const WindowId edit =
        desktop.create_window(text, "Afx:0000000140000000:0:0", "Marin", true, nullptr);
    const WindowId drawing = desktop.create_window(
        0, "Afx:DrawingFrame", "Autodesk AutoCAD LT 2014 - [a.dwg]", true, nullptr);
    desktop.create_window(drawing, "Afx:0000000140000000:b:0", "a.dwg", true, nullptr);
    HostLink link(desktop);
    link.apply_target_version("LT 2014");
    ASSERT_TRUE(link.capture());
    EXPECT_EQ(link.host_main_window(), text);
    EXPECT_EQ(link.host_foreground_window(), drawing);
    EXPECT_EQ(link.host_prompt_window(), prompt);
    EXPECT_EQ(link.host_command_edit(), edit);
}

// Only exact matches are accepted. The bad texts differ by a missing space, letter case, an
// unknown year or a trailing space, and each falls back to LT 2000 with its half-width idle
// prompt, while LT 2006 uses the full-width one.
TEST(TargetVersion, OnlyTheFiveTextsAreAccepted) {
    SimDesktop desktop;
    HostLink link(desktop);
    for (const char* version : kVersions) {
        link.apply_target_version(version);
        EXPECT_EQ(link.target_version(), version);
    }
    link.apply_target_version("LT 2006");
    EXPECT_EQ(link.idle_prompt(), "コマンド: ");
    for (const char* bad : {"", "LT2000", "lt 2000", "LT 2015", "2006 "}) {
        SCOPED_TRACE(bad);
        link.apply_target_version(bad);
        EXPECT_EQ(link.target_version(), "LT 2000");
        EXPECT_EQ(link.idle_prompt(), "ｺﾏﾝﾄﾞ: ");
    }
}

// Each delay falls back to its own default independently: -5 gives the command delay 50, and
// 999999 gives the confirm delay 250. 5000 and 0 are kept, so 0 is in range for the confirm delay.
TEST(Lt2014Delays, OutOfRangeTakesTheDefaults) {
    SimDesktop desktop;
    HostLink link(desktop);
    link.set_lt2014_delays(-5, 999999);
    EXPECT_EQ(link.lt2014_command_delay_ms(), 50u);
    EXPECT_EQ(link.lt2014_confirm_delay_ms(), 250u);
    link.set_lt2014_delays(5000, 0);
    EXPECT_EQ(link.lt2014_command_delay_ms(), 5000u);
    EXPECT_EQ(link.lt2014_confirm_delay_ms(), 0u);
}

// --- Transport

TEST_F(HostLinkTest, CopyDataVersionsSendOneRecordAndOneNullMessage) {
    // A copy-data send is exactly two messages: the record to the drawing window with id 1 and the
    // text plus a terminating NUL, then a null post.
    for (const char* version : {"LT 2000", "2002"}) {
        SCOPED_TRACE(version);
        SimDesktop desktop;
        SimHost host(desktop, {.version = version});
        HostLink link(desktop);
        link.apply_target_version(version);
        ASSERT_TRUE(link.capture());
        desktop.clear_messages();
        ASSERT_TRUE(link.post_command_text("line "));
        ASSERT_EQ(desktop.messages().size(), 2u);
        const SimMessage& data = desktop.messages()[0];
        EXPECT_EQ(data.kind, Kind::copy_data);
        EXPECT_EQ(data.window, host.drawing_window());
        EXPECT_EQ(data.id, 1u);
        // The length argument is needed because the literal would otherwise stop at its NUL,
        // giving "line " with 5 bytes instead of 6.
        EXPECT_EQ(data.bytes, std::string("line \0", 6));
        EXPECT_EQ(desktop.messages()[1].kind, Kind::post_null);
    }
}

// The record carries the CP932 bytes of the text, not UTF-8, plus the terminating NUL.
TEST_F(HostLinkTest, CopyDataCarriesCp932Bytes) {
    start({.version = "LT 2000"});
    ASSERT_TRUE(link_.post_command_text("-layer s 外形\r"));
    EXPECT_EQ(desktop_.messages()[0].bytes, *cp932::from_utf8("-layer s 外形\r") + '\0');
}

// The paste is the only message besides foreground changes, and the user's clipboard text is back
// afterwards. The two boolean checks hold in both directions: only LT 2014 waits at least the
// command delay (50 ms by default) and leaves the drawing window in front.
TEST_F(HostLinkTest, PasteVersionsPasteIntoTheCommandEditAndGiveTheClipboardBack) {
    for (const char* version : {"LT 2006", "2006", "LT 2014"}) {
        SCOPED_TRACE(version);
        SimDesktop desktop;
        SimHost host(desktop, {.version = version});
        HostLink link(desktop);
        link.apply_target_version(version);
        ASSERT_TRUE(link.capture());
        desktop.set_clipboard_text("ユーザーの文字");
        desktop.clear_messages();
        const std::uint32_t before = desktop.tick_count();
        ASSERT_TRUE(link.post_command_text("line "));
        ASSERT_GE(desktop.messages().size(), 1u);
        EXPECT_EQ(desktop.messages()[0].kind, Kind::paste);
        EXPECT_EQ(desktop.messages()[0].window, host.command_edit());
        EXPECT_EQ(std::count_if(desktop.messages().begin(), desktop.messages().end(),
                                [](const SimMessage& m) { return m.kind != Kind::foreground; }),
                  1);
        EXPECT_EQ(desktop.clipboard_text(), "ユーザーの文字");
        const bool newest = std::string(version) == "LT 2014";
        EXPECT_EQ(desktop.tick_count() - before >= link.lt2014_command_delay_ms(), newest);
        EXPECT_EQ(desktop.foreground() == host.drawing_window(), newest);
    }
}

// On LT 2014 a system variable command is followed by a second paste to confirm it. The whole send
// takes at least two command delays plus the confirm delay, 2 × 50 + 250 = 350 ms with the
// defaults; LT 2006 pastes once.
TEST_F(HostLinkTest, Lt2014ConfirmsSystemVariablesAfterADelay) {
    const struct {
        const char* version;
        std::size_t pastes;
    } rows[] = {{"LT 2014", 2}, {"LT 2006", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        SimDesktop desktop;
        SimHost host(desktop, {.version = row.version});
        HostLink link(desktop);
        link.apply_target_version(row.version);
        ASSERT_TRUE(link.capture());
        desktop.clear_messages();
        const std::uint32_t before = desktop.tick_count();
        ASSERT_TRUE(link.send_command("qaflags 6 "));
        EXPECT_EQ(std::count_if(desktop.messages().begin(), desktop.messages().end(),
                                [](const SimMessage& m) { return m.kind == Kind::paste; }),
                  static_cast<long>(row.pastes));
        if (row.pastes == 2) {
            EXPECT_GE(desktop.tick_count() - before,
                      link.lt2014_command_delay_ms() * 2 + link.lt2014_confirm_delay_ms());
        }
        EXPECT_EQ(host.prompt(), host.idle_prompt());
        EXPECT_TRUE(std::any_of(host.history().begin(), host.history().end(),
                                [](const std::string& l) { return l.find("6") != l.npos; }));
    }
}

// A locked clipboard blocks both the paste and the history read. The link then reports no history,
// treats the insertion as cancelled and reads no layer.
TEST_F(HostLinkTest, LockedClipboardMeansNothingIsPasted) {
    start({.version = "LT 2006"});
    desktop_.set_clipboard_locked(true);
    EXPECT_FALSE(link_.post_command_text("line "));
    EXPECT_FALSE(link_.send_command("-layer  "));
    EXPECT_EQ(count(Kind::paste), 0u);
    EXPECT_FALSE(link_.read_command_history());
    EXPECT_TRUE(link_.command_was_cancelled("-insert"));
    EXPECT_EQ(link_.read_current_layer(), "");
}

// The emoji has no CP932 form, so the whole text is refused before any message is sent.
TEST_F(HostLinkTest, TextCp932CannotHoldIsNotTyped) {
    start({.version = "LT 2000"});
    EXPECT_FALSE(link_.post_command_text("-layer s 😀\r"));
    EXPECT_TRUE(desktop_.messages().empty());
}

// --- Waits

TEST(WaitMs, WaitsTheFullTimeAcrossATickWrap) {
    // The virtual clock starts 16 ticks before the 32-bit counter wraps, so a 50 ms wait must
    // cross the wrap. Unsigned subtraction still measures at least 50, and the later tick being
    // smaller than the earlier one shows the wrap really happened.
    SimDesktop desktop(SimDesktop::Clock::virtual_time, 0xFFFFFFF0u);
    HostLink link(desktop);
    const std::uint32_t before = desktop.tick_count();
    EXPECT_GE(link.wait_ms(50), 50u);
    EXPECT_GE(static_cast<std::uint32_t>(desktop.tick_count() - before), 50u);
    EXPECT_LT(desktop.tick_count(), before); // the counter really wrapped
    EXPECT_EQ(link.wait_ms(0), 0u);
}

// An abort at 30 ms must end a 60-second wait within 100 ms.
TEST(WaitMs, EndsEarlyOnAbort) {
    SimDesktop desktop;
    HostLink link(desktop);
    desktop.schedule(30, [&link] { link.request_abort(); });
    EXPECT_LT(link.wait_ms(60000), 100u);
}

// Both texts are set at tick 500, and the second overwrites the first before the link polls. A
// non-exact match for "LASTPOINT" succeeds by 520. An exact match never succeeds, so the wait runs
// until the abort at 900 and must end by 920.
TEST(WaitForPrompt, SeesAChangeWithinTwentyMilliseconds) {
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact);
        SimDesktop desktop;
        SimHost host(desktop, {.version = "LT 2000"});
        HostLink link(desktop);
        ASSERT_TRUE(link.capture());
        const WindowId prompt = host.prompt_window();
        const std::uint32_t start_tick = desktop.tick_count();
        desktop.schedule(500, [&] { desktop.set_text(prompt, "LASTPOINT"); });
        desktop.schedule(500,
                         [&] { desktop.set_text(prompt, "LASTPOINT の新しい値を入力 <1,2,0>: "); });
        desktop.schedule(900, [&] { link.request_abort(); });
        const bool matched = link.wait_for_prompt("LASTPOINT", exact);
        const std::uint32_t waited = desktop.tick_count() - start_tick;
        // Only the second text is left by the time the wait looks.
        EXPECT_EQ(matched, !exact);
        EXPECT_GE(waited, 500u);
        EXPECT_LE(waited, exact ? 920u : 520u);
    }
}

// When the host windows disappear, the wait fails and the link raises its own abort flag.
TEST_F(HostLinkTest, WaitEndsWhenTheHostWindowsDisappear) {
    start({.version = "LT 2000"});
    desktop_.schedule(200, [this] { host_->close(); });
    EXPECT_FALSE(link_.wait_for_prompt("never shown", true));
    EXPECT_TRUE(link_.abort_requested());
}

// A stale abort must not block the next request: send_command succeeds and clears the flag.
TEST_F(HostLinkTest, EveryOperationClearsAnEarlierAbort) {
    start({.version = "LT 2000"});
    link_.request_abort();
    EXPECT_TRUE(link_.send_command("-layer  "));
    EXPECT_FALSE(link_.abort_requested());
}

// --- History, cancel detection, layers

TEST_F(HostLinkTest, HistoryIsReadThroughTheClipboardAndTheClipboardGivenBack) {
    start({.version = "LT 2006"});
    desktop_.set_clipboard_text("ユーザーの文字");
    const auto history = link_.read_command_history();
    ASSERT_TRUE(history);
    ASSERT_FALSE(history->empty());
    EXPECT_EQ(history->back(), host_->idle_prompt() + "copyhist");
    EXPECT_EQ(desktop_.clipboard_text(), "ユーザーの文字");
}

// Each row queues a pick or an Esc, then types "id ". Only the text after the last echo of "id
// 点を指定:" counts, so in the third row an early cancel followed by a pick reads as not cancelled.
TEST_F(HostLinkTest, CommandWasCancelledLooksOnlyAfterTheLastEcho) {
    const struct {
        const char* name;
        std::vector<std::optional<sim::Point>> picks; // nothing: Esc
        bool cancelled;
    } rows[] = {
        {"picked", {sim::Point{1, 2}}, false},
        {"cancelled", {std::nullopt}, true},
        {"cancel before the last echo", {std::nullopt, sim::Point{1, 2}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SimDesktop desktop;
        SimHost host(desktop, {.version = "LT 2000"});
        HostLink link(desktop);
        ASSERT_TRUE(link.capture());
        for (const auto& pick : row.picks) {
            if (pick)
                host.queue_pick(*pick);
            else
                host.queue_cancel();
            link.send_command("id ");
        }
        EXPECT_EQ(link.command_was_cancelled("id 点を指定:"), row.cancelled);
    }
}

// With no readable history the link cannot prove success, so the insertion counts as cancelled.
TEST_F(HostLinkTest, CommandWasCancelledWithoutHistoryCountsAsCancelled) {
    start({.version = "LT 2000"});
    desktop_.set_clipboard_locked(true);
    EXPECT_TRUE(link_.command_was_cancelled("-insert"));
}

// On every version, the layer set must be reported, reach the drawing, read back through the
// history, and leave the host idle.
TEST_F(HostLinkTest, CurrentLayerIsReadAndSet) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        SimDesktop desktop;
        SimHost host(desktop, {.version = version});
        host.drawing().add_layer({"外形"});
        HostLink link(desktop);
        link.apply_target_version(version);
        link.set_lt2014_delays(5, 5);
        ASSERT_TRUE(link.capture());
        EXPECT_EQ(link.read_current_layer(), "0");
        EXPECT_TRUE(link.set_current_layer("外形"));
        EXPECT_EQ(link.last_set_layer(), "外形");
        EXPECT_EQ(host.drawing().current_layer(), "外形");
        EXPECT_EQ(link.read_current_layer(), "外形");
        EXPECT_EQ(host.prompt(), host.idle_prompt());
    }
}

// The first set succeeds, so the failed second set must leave last_set_layer at "0", the drawing's
// layer unchanged and the host idle.
TEST_F(HostLinkTest, UnknownLayerIsRefusedAndTheCommandCancelled) {
    start({.version = "LT 2006"});
    ASSERT_TRUE(link_.set_current_layer("0"));
    EXPECT_FALSE(link_.set_current_layer("無い画層"));
    EXPECT_EQ(link_.last_set_layer(), "0");
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
    EXPECT_EQ(host_->drawing().current_layer(), "0");
}

// A layer command that ends on its first answer, as a host might after an unexpected option.
class EndsAtOnce : public sim::Command {
  public:
    // Answers the first word and finishes, so the host returns to idle without ever asking for the
    // layer option.
    void start(sim::CommandContext& ctx) override {
        ctx.ask_word("オプションなし: ", [&ctx](const std::string&) { ctx.finish(); });
    }
};

// Returning to the idle prompt without the expected option prompt counts as failure, and the link
// must notice within 1100 ticks.
TEST_F(HostLinkTest, SetCurrentLayerFailsWhenTheIdlePromptComesBackWithoutTheOptionPrompt) {
    start({.version = "LT 2000"});
    host_->add_command("-layer", [] { return std::make_unique<EndsAtOnce>(); });
    const std::uint32_t before = desktop_.tick_count();
    EXPECT_FALSE(link_.set_current_layer("0"));
    EXPECT_EQ(link_.last_set_layer(), "");
    EXPECT_LE(static_cast<std::uint32_t>(desktop_.tick_count() - before), 1100u);
}

// An empty name succeeds without typing anything, while names with a space or a carriage return
// are refused. No message is sent in any case, and no layer is recorded.
TEST_F(HostLinkTest, SetCurrentLayerTypesNothingUnsafe) {
    start({.version = "LT 2000"});
    EXPECT_TRUE(link_.set_current_layer(""));
    EXPECT_FALSE(link_.set_current_layer("a b"));
    EXPECT_FALSE(link_.set_current_layer("a\rb"));
    EXPECT_TRUE(desktop_.messages().empty());
    EXPECT_EQ(link_.last_set_layer(), "");
}

TEST_F(HostLinkTest, CurrentLayerIsEmptyWhenTheHostDoesNotSay) {
    start({.version = "LT 2000"});
    desktop_.set_clipboard_locked(true);
    EXPECT_EQ(link_.read_current_layer(), "");
}

// --- Points

TEST_F(HostLinkTest, PickPointReadsThePointBackFromTheLastPointPrompt) {
    // Each version picks 12.5,-3 and must read back the same point and end at the idle prompt.
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        SimDesktop desktop;
        SimHost host(desktop, {.version = version});
        HostLink link(desktop);
        link.apply_target_version(version);
        link.set_lt2014_delays(5, 5);
        ASSERT_TRUE(link.capture());
        host.queue_pick({12.5, -3});
        double x = 0, y = 0;
        ASSERT_TRUE(link.pick_point("", x, y));
        EXPECT_DOUBLE_EQ(x, 12.5);
        EXPECT_DOUBLE_EQ(y, -3);
        EXPECT_EQ(host.prompt(), host.idle_prompt());
    }
}

// The "mid " snap moves the pick at 3,1 to the midpoint of the line from 0,0 to 10,4, which is
// 5,2.
TEST_F(HostLinkTest, PickPointAppliesTheObjectSnap) {
    start({.version = "LT 2000"});
    sim::Entity line;
    line.p1 = {0, 0};
    line.p2 = {10, 4};
    host_->drawing().add_entity(line);
    host_->queue_pick({3, 1});
    double x = 0, y = 0;
    ASSERT_TRUE(link_.pick_point("mid ", x, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 2);
}

// x and y start at 7 to show that a cancelled pick leaves them untouched and never types
// "lastpoint".
TEST_F(HostLinkTest, CancelledPickReturnsFalseBeforeLastPointIsTyped) {
    start({.version = "LT 2000"});
    host_->queue_cancel();
    double x = 7, y = 7;
    EXPECT_FALSE(link_.pick_point("", x, y));
    EXPECT_EQ(x, 7);
    EXPECT_FALSE(history_has_line_starting(host_->idle_prompt() + "lastpoint"));
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
}

// The four arrows map to 0, 180, 90 and 270, and "左上" gives 270 like "←".
TEST(AngleOfDirection, MapsTheArrowCaptions) {
    EXPECT_EQ(angle_of_direction("↓"), 0);
    EXPECT_EQ(angle_of_direction("↑"), 180);
    EXPECT_EQ(angle_of_direction("→"), 90);
    EXPECT_EQ(angle_of_direction("←"), 270);
    EXPECT_EQ(angle_of_direction("左上"), 270);
}

// --- Block insertion

std::string sample_entities() {
    // The same line as the guard tests, but on layer "外形", so the checks can see that the exploded
    // line keeps its own layer.
    struct_dxf_layer layer;
    layer.thick_layer = "外形";
    layer.mode = "層";
    return dxf_line(layer, pen_thick, 0, 0, 10, 0);
}

TEST_F(HostLinkTest, InsertWithExplodeLeavesOnlyTheEntitiesPlacedAndRotated) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        SimDesktop desktop;
        SimHost host(desktop, {.version = version});
        HostLink link(desktop);
        link.apply_target_version(version);
        link.set_lt2014_delays(5, 5);
        const fs::path folder = fresh_folder(test_name() + version[0] + version[1]);
        link.set_block_folders({folder});
        ASSERT_TRUE(link.capture());
        host.queue_pick({100, 50});
        const InsertResult result =
            link.insert_dxf_block("ねじ穴_M6", sample_entities(), 90, true, "");
        EXPECT_TRUE(result.inserted) << result.error;
        ASSERT_EQ(host.drawing().entities().size(), 1u);
        const sim::Entity& line = host.drawing().entities()[0];
        EXPECT_EQ(line.kind, EntityKind::line);
        EXPECT_EQ(line.layer, "外形");
        EXPECT_NEAR(line.p1.x, 100, 1e-9);
        EXPECT_NEAR(line.p1.y, 50, 1e-9);
        EXPECT_NEAR(line.p2.x, 100, 1e-9);
        EXPECT_NEAR(line.p2.y, 60, 1e-9);
        EXPECT_EQ(host.drawing().find_block("ねじ穴_M6"), nullptr);
        EXPECT_FALSE(fs::exists(folder / "ねじ穴_M6.dxf"));
        EXPECT_EQ(host.prompt(), host.idle_prompt());
        fs::remove_all(folder);
    }
}

// Without explode, exactly one command is typed, an insert entity referencing "blk" remains, and
// its definition stays, while the DXF file is still removed.
TEST_F(HostLinkTest, InsertWithoutExplodeKeepsTheBlockReference) {
    start({.version = "LT 2000"});
    host_->queue_pick({5, 5});
    const std::size_t before = count(Kind::copy_data);
    const InsertResult result = link_.insert_dxf_block("blk", sample_entities(), 0, false, "");
    EXPECT_TRUE(result.inserted);
    EXPECT_EQ(count(Kind::copy_data) - before, 1u); // exactly one command typed
    ASSERT_EQ(host_->drawing().entities().size(), 1u);
    EXPECT_EQ(host_->drawing().entities()[0].kind, EntityKind::insert);
    EXPECT_EQ(host_->drawing().entities()[0].block, "blk");
    EXPECT_NE(host_->drawing().find_block("blk"), nullptr);
    EXPECT_FALSE(fs::exists(folder_ / "blk.dxf"));
}

// The first message holds the exact bytes typed: the insert command with the file's full path,
// then " s 1 r 90" with the rotation argument, each part ended by a carriage return, plus the
// record's NUL.
TEST_F(HostLinkTest, InsertTypesTheContractCommand) {
    start({.version = "LT 2000"});
    host_->queue_pick({0, 0});
    link_.insert_dxf_block("blk", sample_entities(), 90, false, "");
    const std::string path = (folder_ / "blk.dxf").string();
    ASSERT_FALSE(desktop_.messages().empty());
    EXPECT_EQ(desktop_.messages()[0].bytes, "-insert " + path + "\r s 1 r 90\r" + '\0');
}

// The host ends idle, so the result reports inserted even though the pick was cancelled. Nothing
// is exploded, the user's line survives, and the block definition and file are removed.
TEST_F(HostLinkTest, CancelledInsertExplodesNothingButPurgesTheDefinition) {
    start({.version = "LT 2000"});
    sim::Entity own; // the user's last object, which must survive
    own.p2 = {1, 1};
    host_->drawing().add_entity(own);
    host_->queue_cancel();
    const InsertResult result = link_.insert_dxf_block("blk", sample_entities(), 0, true, "");
    EXPECT_TRUE(result.inserted); // the host came back idle
    ASSERT_EQ(host_->drawing().entities().size(), 1u);
    EXPECT_EQ(host_->drawing().entities()[0].kind, EntityKind::line);
    EXPECT_EQ(host_->drawing().find_block("blk"), nullptr);
    EXPECT_FALSE(history_has_line_starting(host_->idle_prompt() + "_explode"));
    EXPECT_FALSE(fs::exists(folder_ / "blk.dxf"));
}

// Each row must fail with a message before anything is typed. The first row's folders are one
// missing and one whose path holds a space, so neither can be used. The spaced folder must stay
// empty, so no block file was written there.
TEST_F(HostLinkTest, InsertRefusesBeforeTypingAnything) {
    start({.version = "LT 2000"});
    const fs::path spaced = folder_ / "with space";
    fs::create_directories(spaced);
    const struct {
        const char* name;
        std::vector<fs::path> folders;
        std::string block;
        std::string entities;
        std::string point;
    } rows[] = {
        {"no usable folder", {folder_ / "missing", spaced}, "blk", sample_entities(), ""},
        {"empty name", {folder_}, "..", sample_entities(), ""},
        {"name too long", {folder_}, std::string(300, 'a'), sample_entities(), ""},
        {"text CP932 lacks", {folder_}, "blk", dxf_point("😀", 0, 0), ""},
        {"line break in the point", {folder_}, "blk", sample_entities(), " 1,2\r_erase"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        link_.set_block_folders(row.folders);
        const InsertResult result =
            link_.insert_dxf_block(row.block, row.entities, 0, true, row.point);
        EXPECT_FALSE(result.inserted);
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(desktop_.messages().empty());
    }
    EXPECT_TRUE(fs::is_empty(folder_ / "with space"));
}

// The spaced folder is skipped and the second folder is used, as the typed command shows.
TEST_F(HostLinkTest, InsertFallsBackToTheNextUsableFolder) {
    start({.version = "LT 2000"});
    const fs::path spaced = folder_ / "with space";
    const fs::path second = folder_ / "second";
    fs::create_directories(spaced);
    fs::create_directories(second);
    link_.set_block_folders({spaced, second});
    host_->queue_pick({0, 0});
    EXPECT_TRUE(link_.insert_dxf_block("blk", sample_entities(), 0, false, "").inserted);
    EXPECT_NE(desktop_.messages()[0].bytes.find(second.string()), std::string::npos);
}

TEST_F(HostLinkTest, MalformedBlockFileGivesAHostErrorAndNoBlock) {
    start({.version = "LT 2000"});
    host_->queue_pick({0, 0});
    // The DXF ends after a layer group code with no value. The host must load no block, place
    // nothing and return to idle; the link's result is not checked.
    const InsertResult result =
        link_.insert_dxf_block("bad", "  0\r\nLINE\r\n  8\r\n", 0, true, "");
    EXPECT_EQ(host_->drawing().find_block("bad"), nullptr);
    EXPECT_TRUE(host_->drawing().entities().empty());
    EXPECT_EQ(host_->prompt(), host_->idle_prompt());
    (void)result;
}

} // namespace
} // namespace tessaly
