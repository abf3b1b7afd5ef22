// The host link against hosts that do not behave: a history never copied or copied late, a
// host that takes typed text too late or hangs, an abort in the middle of an insertion, a
// decoy window named after the host, a host that ignores Esc.
#include "dxf/dxf_writer.h"
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "sim_host/command_interpreter.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using Kind = SimMessage::Kind;

// The five target version texts the link accepts; every guard test loops over all of them, so both
// the copy-data versions and the paste versions are covered.
const char* const kVersions[] = {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"};

// True for every version except LT 2000 and 2002. Those two send typed text as a copy-data record
// to the drawing window; the rest paste it into the command edit, so the tests use this to choose
// the hung window and the expected clipboard.
bool pastes(const std::string& version) {
    return version != "LT 2000" && version != "2002";
}

// One desktop, one substitute host of a version and the link, captured.
struct Bench {
    // The version goes into the options before the host is built, so the host shows the same
    // prompts and windows the link is told to expect. The folder is named after the test and
    // version, with spaces and slashes made underscores so it stays one path component. It is
    // wiped before it is created, so a leftover "blk.dxf" from an earlier run cannot satisfy or
    // break an fs::exists check.
    explicit Bench(const std::string& version, sim::HostOptions options = {}) {
        options.version = version;
        host = std::make_unique<sim::SimHost>(desktop, options);
        link.apply_target_version(version);
        // Short LT 2014 delays keep the many LT 2014 rounds cheap in virtual time; the defaults
        // are 50 and 250 ms.
        link.set_lt2014_delays(5, 5);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tessaly-guard-") + info->name() + "-" + version;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::temp_directory_path() / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        link.set_block_folders({folder});
        // The capture result is kept rather than asserted here; each test asserts it first, so a
        // failed capture stops that test before anything is typed.
        captured = link.capture();
        // Messages from the capture are dropped, so message checks in the tests see only what the
        // operation under test sent.
        desktop.clear_messages();
    }
    // The destructor deletes the folder, which is why copying is forbidden below: two copies would
    // both delete it.
    ~Bench() { fs::remove_all(folder); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Tests pass the idle prompt plus a command name, so this finds the host's echo of a command
    // typed at the idle prompt.
    bool history_has_line_starting(const std::string& start) const {
        const auto& lines = host->history();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
    }
    std::size_t count(Kind kind) const {
        return static_cast<std::size_t>(
            std::count_if(desktop.messages().begin(), desktop.messages().end(),
                          [kind](const SimMessage& m) { return m.kind == kind; }));
    }

    // Declared first: members are built in declaration order, so the desktop exists before the
    // link is initialized from it and outlives both the host and the link on destruction.
    SimDesktop desktop;
    std::unique_ptr<sim::SimHost> host;
    HostLink link{desktop};
    fs::path folder;
    bool captured = false;
};

// One line of length 10 along the x axis, drawn with the thick pen on layer "0". It is enough to
// make a block that has something to explode.
std::string sample_entities() {
    struct_dxf_layer layer;
    layer.thick_layer = "0";
    layer.mode = "層";
    return dxf_line(layer, pen_thick, 0, 0, 10, 0);
}

// --- A history the host did not write

// "copyhist" of a host that does not copy (busy, a dialog open, the clipboard held elsewhere).
class CopiesNothing final : public sim::Command {
  public:
    // Ends at once without touching the clipboard, so whatever the link then reads from the
    // clipboard is not a history the host wrote.
    void start(sim::CommandContext& ctx) override { ctx.finish(); }
};

// "copyhist" of a host that copies its history only after it is idle again.
class CopiesLate final : public sim::Command {
  public:
    // Builds the history text now but writes it to the clipboard 500 ms later, after the command
    // has already finished and the host reads idle. A link that reads the clipboard as soon as the
    // prompt is idle sees stale contents.
    void start(sim::CommandContext& ctx) override {
        ctx.end_line();
        std::string text;
        for (const std::string& line : ctx.history())
            text += line + "\r\n";
        SimDesktop& desktop = ctx.desktop();
        // The text is captured by value because this local is gone before the scheduled call runs.
        desktop.schedule(500, [&desktop, text] { desktop.set_clipboard_text(text); });
        ctx.finish();
    }
};

// A label for SCOPED_TRACE and the factory that replaces the host's "copyhist" command.
struct HistoryFault {
    const char* name;
    sim::CommandFactory copyhist;
};

const HistoryFault kHistoryFaults[] = {
    {"ignores copyhist", [] { return std::make_unique<CopiesNothing>(); }},
    {"copies late", [] { return std::make_unique<CopiesLate>(); }},
};

// The insertion's point prompt is cancelled and the history cannot be trusted, so the link cannot
// confirm that a block reference was placed. An explode would then act on the user's own line. The
// checks require that no explode was typed and that the user's line is still the only entity.
TEST(UntrustedHistory, CancelledInsertionExplodesNothing) {
    for (const HistoryFault& fault : kHistoryFaults) {
        for (const char* version : kVersions) {
            SCOPED_TRACE(std::string(fault.name) + ", " + version);
            Bench bench(version);
            ASSERT_TRUE(bench.captured);
            // A default entity, which the check below expects to be a line.
            sim::Entity own; // the user's last object
            own.p2 = {1, 1};
            bench.host->drawing().add_entity(own);
            bench.host->add_command("copyhist", fault.copyhist);
            // The host answers the insertion's point prompt with Esc.
            bench.host->queue_cancel();
            bench.link.insert_dxf_block("blk", sample_entities(), 0, true, "");
            EXPECT_FALSE(bench.history_has_line_starting(bench.host->idle_prompt() + "_explode"));
            ASSERT_EQ(bench.host->drawing().entities().size(), 1u);
            EXPECT_EQ(bench.host->drawing().entities()[0].kind, sim::EntityKind::line);
        }
    }
}

// After a cancelled pick, typing "lastpoint" would read back the stale 7,8 as if the user had
// picked it. So the link must report failure, leave x untouched, and never type that command.
TEST(UntrustedHistory, CancelledPickGivesNoPoint) {
    for (const HistoryFault& fault : kHistoryFaults) {
        for (const char* version : kVersions) {
            SCOPED_TRACE(std::string(fault.name) + ", " + version);
            Bench bench(version);
            ASSERT_TRUE(bench.captured);
            bench.host->variables().lastpoint = {7, 8}; // stale, from an earlier pick
            bench.host->add_command("copyhist", fault.copyhist);
            bench.host->queue_cancel();
            double x = 0, y = 0;
            EXPECT_FALSE(bench.link.pick_point("", x, y));
            EXPECT_EQ(x, 0);
            EXPECT_TRUE(bench.link.pick_error().empty()); // a cancel, not an unreadable prompt
            EXPECT_FALSE(bench.history_has_line_starting(bench.host->idle_prompt() + "lastpoint"));
        }
    }
}

// With no history the host wrote, nothing can be read from it: the layer comes back empty, the
// history has no value, and the insertion counts as cancelled, the outcome that explodes nothing.
TEST(UntrustedHistory, NoLayerIsRead) {
    for (const HistoryFault& fault : kHistoryFaults) {
        for (const char* version : kVersions) {
            SCOPED_TRACE(std::string(fault.name) + ", " + version);
            Bench bench(version);
            ASSERT_TRUE(bench.captured);
            bench.host->add_command("copyhist", fault.copyhist);
            EXPECT_EQ(bench.link.read_current_layer(), "");
            EXPECT_FALSE(bench.link.read_command_history().has_value());
            EXPECT_TRUE(bench.link.command_was_cancelled("-insert"));
        }
    }
}

// The control case uses the simulator's own copyhist. The history ends with the echo of the
// copyhist command itself, and the layer reads "0", the host's starting layer.
TEST(UntrustedHistory, AHistoryTheHostWroteIsTaken) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version);
        ASSERT_TRUE(bench.captured);
        const auto history = bench.link.read_command_history();
        ASSERT_TRUE(history.has_value());
        ASSERT_FALSE(history->empty());
        EXPECT_EQ(history->back(), bench.host->idle_prompt() + "copyhist");
        EXPECT_EQ(bench.link.read_current_layer(), "0");
    }
}

// --- A host that does not take typed text in time, or hangs

TEST(HostNotAnswering, TypedTextNotTakenEndsTheRequestAndLeavesOurTextOnTheClipboard) {
    // Only the window that receives the text is hung: the command edit for paste versions, the
    // drawing window for copy-data versions.
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version);
        ASSERT_TRUE(bench.captured);
        // Only the window that takes typed text hangs: the prompt still reads idle.
        const WindowId typing =
            pastes(version) ? bench.host->command_edit() : bench.host->drawing_window();
        bench.desktop.set_hung(typing, true);
        // The user's text is set first, so the clipboard check can tell whether the link restored
        // it or left its own command there.
        bench.desktop.set_clipboard_text("ユーザーの文字");
        EXPECT_FALSE(bench.link.send_command("-layer  "));
        EXPECT_TRUE(bench.link.abort_requested());
        EXPECT_TRUE(bench.link.host_did_not_answer());
        // The host may still take the paste later: it must find our command, not the user's text.
        EXPECT_EQ(bench.desktop.clipboard_text(), pastes(version) ? "-layer  " : "ユーザーの文字");
        // Once the window answers again, the pending text reaches the host: the first history line
        // must be our command's echo and no line may start with the user's text.
        bench.desktop.set_hung(typing, false);
        ASSERT_FALSE(bench.host->history().empty());
        EXPECT_EQ(bench.host->history().front(), bench.host->idle_prompt() + "-layer");
        EXPECT_FALSE(bench.history_has_line_starting(bench.host->idle_prompt() + "ユーザー"));
    }
}

// Every public operation is run against a host whose windows are all hung. Each row turns the
// operation's own failure signal into true, since the operations report failure in different ways:
// an empty string, a false, an empty optional, or "cancelled".
TEST(HostNotAnswering, EveryOperationEndsAtOnceAgainstAHungHost) {
    struct Row {
        const char* name;
        std::function<bool(HostLink&)> failed; // true when the operation reported its failure
    };
    const Row rows[] = {
        {"read_prompt", [](HostLink& l) { return l.read_prompt().empty(); }},
        {"post_command_text", [](HostLink& l) { return !l.post_command_text("-layer  "); }},
        {"send_command", [](HostLink& l) { return !l.send_command("-layer  "); }},
        {"read_command_history", [](HostLink& l) { return !l.read_command_history(); }},
        {"command_was_cancelled", [](HostLink& l) { return l.command_was_cancelled("-insert"); }},
        {"read_current_layer", [](HostLink& l) { return l.read_current_layer().empty(); }},
        {"set_current_layer", [](HostLink& l) { return !l.set_current_layer("0"); }},
        {"pick_point",
         [](HostLink& l) {
             double x = 0, y = 0;
             return !l.pick_point("", x, y);
         }},
        {"insert_dxf_block",
         [](HostLink& l) {
             return !l.insert_dxf_block("blk", sample_entities(), 0, true, "").inserted;
         }},
        {"capture", [](HostLink& l) { return !l.capture(); }},
    };
    for (const char* version : kVersions) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(version) + ", " + row.name);
            Bench bench(version);
            ASSERT_TRUE(bench.captured);
            // All four host windows hang, so no path through the link can get an answer.
            for (WindowId window : {bench.host->drawing_window(), bench.host->text_window(),
                                    bench.host->prompt_window(), bench.host->command_edit()})
                bench.desktop.set_hung(window, true);
            const std::uint32_t before = bench.desktop.tick_count();
            EXPECT_TRUE(row.failed(bench.link));
            // The unsigned cast keeps the elapsed time correct across a tick wrap. Each operation
            // must give up within 1000 ticks rather than wait out its normal timeouts.
            EXPECT_LE(static_cast<std::uint32_t>(bench.desktop.tick_count() - before), 1000u);
            EXPECT_TRUE(bench.host->history().empty()); // nothing reached the host
            // An insertion that cannot reach the host must not leave its block file behind either.
            EXPECT_FALSE(fs::exists(bench.folder / "blk.dxf"));
        }
    }
}

// --- An abort ends the request on both sides

TEST(AbortedInsertion, EndsTheInsertionAndPurgesTheBlock) {
    // The host waits for a pick no one will make. The abort scheduled at 300 ms is the only thing
    // that ends the insertion, and the link must also end the host's prompt.
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version, {.cancel_when_script_empty = false}); // a person would pick
        ASSERT_TRUE(bench.captured);
        bench.desktop.schedule(300, [&bench] { bench.link.request_abort(); });
        const InsertResult result =
            bench.link.insert_dxf_block("blk", sample_entities(), 0, true, "");
        // The abort flag must still be set when the call returns, and the host must be idle with
        // no block definition and no file.
        EXPECT_FALSE(result.inserted);
        EXPECT_TRUE(bench.link.abort_requested());
        EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
        EXPECT_EQ(bench.host->drawing().find_block("blk"), nullptr);
        EXPECT_FALSE(fs::exists(bench.folder / "blk.dxf"));
        // The user's next click in the drawing places nothing.
        bench.host->pick({5, 5});
        EXPECT_TRUE(bench.host->drawing().entities().empty());
    }
}

// Same setup as the aborted insertion: the abort must return the host to its idle prompt instead
// of leaving it waiting for a point.
TEST(AbortedPick, EndsThePointPrompt) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version, {.cancel_when_script_empty = false});
        ASSERT_TRUE(bench.captured);
        bench.desktop.schedule(300, [&bench] { bench.link.request_abort(); });
        double x = 0, y = 0;
        EXPECT_FALSE(bench.link.pick_point("", x, y));
        EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
        EXPECT_FALSE(bench.host->waiting_for_point());
    }
}

// --- Escapes are bounded

TEST(SetCurrentLayer, HostThatIgnoresEscGetsAtMostTwentyEscapes) {
    // The host stays inside the layer command however many times Esc is typed, so the link must
    // stop sending escapes after a fixed count. Counting both copy-data and paste messages covers
    // every version.
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version, {.ignores_escape = true});
        ASSERT_TRUE(bench.captured);
        EXPECT_FALSE(bench.link.set_current_layer("無い画層"));
        std::size_t escapes = 0;
        for (const SimMessage& m : bench.desktop.messages())
            if (m.kind == Kind::copy_data || m.kind == Kind::paste) ++escapes;
        EXPECT_EQ(escapes, 1u + 20u); // the layer command, then the escapes
        // Nothing was set earlier in this test, so the last set layer stays empty.
        EXPECT_EQ(bench.link.last_set_layer(), "");
    }
}

// --- Capture

TEST(Capture, AWindowNamedAfterTheHostOpenedLaterDoesNotDefeatIt) {
    // A top-level window whose title names the host and its version, plus a child window, are
    // created after the host. Capture must still find the host's own prompt window, pick neither
    // decoy as main or foreground window, and deliver a command.
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version);
        // A browser showing a page about the host, opened after it.
        const WindowId browser = bench.desktop.create_window(
            0, "MozillaWindowClass", "AutoCAD LT 2006 の使い方 - Mozilla Firefox", true, nullptr);
        bench.desktop.create_window(browser, "MozillaWindowClass", "", true, nullptr);
        ASSERT_TRUE(bench.link.capture());
        EXPECT_EQ(bench.link.host_prompt_window(), bench.host->prompt_window());
        EXPECT_NE(bench.link.host_main_window(), browser);
        EXPECT_NE(bench.link.host_foreground_window(), browser);
        EXPECT_TRUE(bench.link.send_command("-layer  "));
    }
}

// host_captured reports what the last capture found, while captured_windows_exist looks at the
// live desktop, so closing the host changes only the second.
TEST(Capture, WindowsGoneMeanNoCapture) {
    Bench bench("LT 2006");
    ASSERT_TRUE(bench.captured);
    EXPECT_TRUE(bench.link.captured_windows_exist());
    bench.host->close();
    EXPECT_TRUE(bench.link.host_captured()); // what the last capture found
    EXPECT_FALSE(bench.link.captured_windows_exist());
}

// --- Unreadable point prompt

// "lastpoint" of a host whose prompt shows no point between "<" and ">".
class LastPointWithoutValue final : public sim::Command {
  public:
    // The prompt has no "<x,y>" part, so no point can be parsed from it. The command ends on
    // whatever word it is given.
    void start(sim::CommandContext& ctx) override {
        ctx.ask_word("LASTPOINT の新しい値を入力: ", [&ctx](const std::string&) { ctx.finish(); });
    }
};

// The pick succeeds, but the point cannot be read back. The link must fail with an error built
// from the exact prompt text, not an empty error as for a cancel, and still return the host to
// idle.
TEST(PickPoint, AnUnreadablePointPromptIsNotACancel) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version);
        ASSERT_TRUE(bench.captured);
        bench.host->add_command("lastpoint",
                                [] { return std::make_unique<LastPointWithoutValue>(); });
        bench.host->queue_pick({1, 2});
        double x = 0, y = 0;
        EXPECT_FALSE(bench.link.pick_point("", x, y));
        EXPECT_EQ(bench.link.pick_error(),
                  unreadable_point_prompt_message("LASTPOINT の新しい値を入力: "));
        EXPECT_EQ(bench.host->prompt(), bench.host->idle_prompt());
    }
}

// --- Refusals that need no host

TEST(CheckBlock, RefusesWhatTheInsertionWouldRefuseWithoutTypingAnything) {
    // check_block runs the insertion's refusals without a host. The rows are a 300-character name,
    // a name of nothing but dots, and a point whose carriage return would end the insertion and
    // start another command. No message may be sent and no file written for any row.
    Bench bench("LT 2006");
    const struct {
        const char* name;
        std::string block;
        std::string point;
        bool refused;
    } rows[] = {
        {"fine", "blk", "", false},
        {"name too long", std::string(300, 'a'), "", true},
        {"name of nothing but dots", "..", "", true},
        {"line break in the point", "blk", " 1,2\r_erase", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(!bench.link.check_block(row.block, sample_entities(), row.point).empty(),
                  row.refused);
    }
    EXPECT_TRUE(bench.desktop.messages().empty());
    EXPECT_TRUE(fs::is_empty(bench.folder));
}

} // namespace
} // namespace tessaly
