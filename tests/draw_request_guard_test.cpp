// The draw request against hosts that went away, do not answer or are aborted mid-way, and
// with refusals that need no host: what is typed, shown and left behind.
#include "draw/draw_request.h"
#include "draw/page_layers.h"
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Every test that loops runs once for each of these version strings. Each string is passed both to
// the substitute host and to the link's target version, so both sides agree on one version per
// run.
const char* const kVersions[] = {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"};

// A substitute host, the link and a dispatcher whose hooks note what the palette would see.
struct Bench {
    // The folder name is built from the current test and the version. Spaces and slashes become
    // underscores so the name stays one path component: "LT 2006" gives
    // "tessaly-request-guard-<test>-LT_2006". Any leftover folder from an earlier run is removed
    // before it is created again. The version argument overwrites options.version, so callers that
    // pass options never need to set it themselves.
    explicit Bench(const std::string& version, sim::HostOptions options = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tessaly-request-guard-") + info->name() + "-" + version;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::temp_directory_path() / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        options.version = version;
        host = std::make_unique<sim::SimHost>(desktop, options);
        link.apply_target_version(version);
        // The same two delay values are set whatever the version under test.
        link.set_lt2014_delays(5, 5);
        // Block files may be written only into this bench's own folder, so the destructor removes
        // everything a request leaves behind.
        link.set_block_folders({folder});
    }
    ~Bench() { fs::remove_all(folder); }
    // Copying is deleted because hooks() captures `this`. A copy would hand out callbacks that
    // point at the original, and both destructors would remove the same folder.
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // The dispatcher calls these in the palette's place, in this order: enable/disable, show a
    // message, capture. The capture hook counts its calls and forwards to the real link, so
    // `captures` counts only the dispatcher's own capture attempts.
    DrawRequestHooks hooks() {
        return {
            [this](bool enabled) {
                // Only the unlock call is recorded. It notes whether the host was closed or back
                // at its idle prompt at that moment. If the palette is never unlocked,
                // idle_at_unlock stays empty.
                if (enabled)
                    idle_at_unlock = host->closed() || host->prompt() == host->idle_prompt();
            },
            [this](const PageMessage& message) { messages.push_back(message); },
            [this] {
                ++captures;
                return link.capture();
            },
        };
    }

    // A page that inserts one line as the block `name`, with the refusal check of a block page.
    PageRequest block_page(const std::string& name) {
        // The layer record comes from the key-way page, so the thick layer resolves to the host's
        // current layer.
        PageRequest page;
        page.layers = [](const std::string& current) { return keyway_layers(current); };
        const BlockBuilder build = [name](std::string_view direction,
                                          const struct_dxf_layer& layers) {
            BlockPlan plan;
            plan.name = name;
            // One thick line from (0, 0) to (10, 0), so a successful insertion adds exactly one
            // entity.
            plan.entities = dxf_line(layers, pen_thick, 0, 0, 10, 0);
            plan.angle = angle_of_direction(direction);
            return plan;
        };
        page.generate = block_generator(build);
        // The refusal check is built from the same builder as the generator, so it sees the same
        // block name the generator would write.
        page.refusal = block_refusal_check(build);
        return page;
    }

    // Both copy_data and paste messages are counted, because these are the two ways text reaches
    // the host. A result of zero means nothing at all was typed.
    std::size_t typed() const {
        return static_cast<std::size_t>(std::count_if(
            desktop.messages().begin(), desktop.messages().end(), [](const SimMessage& m) {
                return m.kind == SimMessage::Kind::copy_data || m.kind == SimMessage::Kind::paste;
            }));
    }

    // The desktop is declared first because the host and the link are built on it, and members are
    // constructed in declaration order.
    SimDesktop desktop;
    std::unique_ptr<sim::SimHost> host;
    HostLink link{desktop};
    fs::path folder;
    std::vector<PageMessage> messages;
    int captures = 0;
    std::optional<bool> idle_at_unlock;
};

// The link is captured directly, not through the hook, so the later `captures == 1` counts only
// the dispatcher's single capture of the restarted host.
TEST(DrawRequestGuard, HostStartedAgainSinceTheCaptureIsCapturedAgain) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version);
        ASSERT_TRUE(bench.link.capture());
        bench.host->close();
        bench.host =
            std::make_unique<sim::SimHost>(bench.desktop, sim::HostOptions{.version = version});
        DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
        // The queued pick answers the host's request for an insertion point, so the insertion can
        // finish without a person.
        bench.host->queue_pick({0, 0});
        EXPECT_EQ(dispatcher.run("↓", bench.block_page("blk")), DrawOutcome::done);
        EXPECT_EQ(bench.captures, 1);
        // A stale capture must be refreshed instead of being reported as a busy host.
        EXPECT_TRUE(bench.messages.empty()); // in particular, not the busy message
        EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
    }
}

// With the host closed and not restarted, the dispatcher tries one capture, fails and ends with
// not_captured.
TEST(DrawRequestGuard, HostClosedSinceTheCaptureGetsTheCaptureMessageNotBusy) {
    Bench bench("LT 2006");
    ASSERT_TRUE(bench.link.capture());
    bench.host->close();
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    EXPECT_EQ(dispatcher.run("↓", bench.block_page("blk")), DrawOutcome::not_captured);
    EXPECT_EQ(bench.captures, 1);
    EXPECT_TRUE(bench.messages.empty()); // the capture hook shows its own message
}

// Each row breaks one rule that can be judged without the host: a 300-character name, a name the
// naming rules refuse, a 250-character name whose full path is too long, and a folder that does
// not exist.
TEST(DrawRequestGuard, RefusalsThatNeedNoHostComeBeforeAnythingIsTyped) {
    const struct {
        const char* name;
        std::string block;
        std::vector<fs::path> folders; // empty: the bench's folder
    } rows[] = {
        {"block name too long", std::string(300, 'a'), {}},
        {"block name the rules refuse", "..", {}},
        {"block path too long", std::string(250, 'a'), {}},
        {"no usable folder", "blk", {"/nonexistent-tessaly-folder"}},
    };
    for (const char* version : kVersions) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(version) + ", " + row.name);
            Bench bench(version);
            // Only the folder row replaces the bench's own folder.
            if (!row.folders.empty()) bench.link.set_block_folders(row.folders);
            ASSERT_TRUE(bench.link.capture());
            // Messages from the capture are cleared, so typed() counts only what the dispatcher
            // sends.
            bench.desktop.clear_messages();
            DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
            EXPECT_EQ(dispatcher.run("↓", bench.block_page(row.block)), DrawOutcome::refused);
            EXPECT_EQ(bench.typed(), 0u); // not even "-layer  "
            ASSERT_EQ(bench.messages.size(), 1u);
            EXPECT_EQ(bench.messages[0].kind, PageMessage::Kind::critical);
            // The host's history stays empty, which shows that no command reached it at all.
            EXPECT_TRUE(bench.host->history().empty());
        }
    }
}

TEST(DrawRequestGuard, HostThatDoesNotTakeTheTextIsReportedAndTheRequestEnds) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        Bench bench(version);
        ASSERT_TRUE(bench.link.capture());
        // A host with a command edit box gets text by pasting into that box; any other host gets
        // copy_data on its drawing window. Whichever of the two receives the text is the window
        // that is hung.
        const bool pastes = bench.host->command_edit() != 0;
        bench.desktop.set_hung(pastes ? bench.host->command_edit() : bench.host->drawing_window(),
                               true);
        DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
        EXPECT_EQ(dispatcher.run("↓", bench.block_page("blk")), DrawOutcome::no_answer);
        ASSERT_EQ(bench.messages.size(), 1u);
        EXPECT_EQ(bench.messages[0].text, host_not_answering_message);
        EXPECT_EQ(bench.messages[0].kind, PageMessage::Kind::critical);
        // The clipboard still holds the first text the request tried to send. This shows the
        // request stopped at its first step.
        if (pastes) {
            EXPECT_EQ(bench.desktop.clipboard_text(), "-layer  ");
        }
    }
}

TEST(DrawRequestGuard, AbortWhileTheUserPlacesTheBlockEndsTheInsertionBeforeTheUnlock) {
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        // With this option off, the host waits at the point prompt the way it would for a person,
        // instead of cancelling.
        Bench bench(version, {.cancel_when_script_empty = false}); // a person would pick
        DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
        // The pump runs while the dispatcher waits. It asks for an abort only once the host is
        // waiting for the insertion point.
        bench.desktop.set_event_pump([&bench] {
            if (bench.host->waiting_for_point()) bench.link.request_abort(); // Esc on the palette
        });
        // An abort during placement still ends as done.
        EXPECT_EQ(dispatcher.run("↓", bench.block_page("blk")), DrawOutcome::done);
        // The pump is removed so the second request runs to completion.
        bench.desktop.set_event_pump(nullptr);
        // true means the insertion had already ended, with the host closed or idle, before the
        // palette was unlocked.
        EXPECT_EQ(bench.idle_at_unlock, true);
        EXPECT_EQ(bench.host->drawing().find_block("blk"), nullptr);
        // The aborted insertion leaves no block definition in the drawing and no block file in the
        // folder.
        EXPECT_FALSE(fs::exists(bench.folder / "blk.dxf"));
        // The next click in the drawing places nothing, and the next request is not busy.
        bench.host->pick({5, 5});
        EXPECT_TRUE(bench.host->drawing().entities().empty());
        bench.host->queue_pick({1, 1});
        EXPECT_EQ(dispatcher.run("↓", bench.block_page("blk")), DrawOutcome::done);
        EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
    }
}

TEST(DrawRequestGuard, TheHostIsBroughtToTheFrontForTheUsersKeys) {
    Bench bench("LT 2006");
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    bench.host->queue_pick({0, 0});
    EXPECT_EQ(dispatcher.run("↓", bench.block_page("blk")), DrawOutcome::done);
    // After a request the host's drawing window must be in front, so the user's keys go to the
    // host.
    EXPECT_EQ(bench.desktop.foreground(), bench.host->drawing_window());
}

} // namespace
} // namespace tessaly
