// The host link's behaviour against a substitute host of every version, reached only through
// the desktop. The same tests run against the simulated desktop here and, built for Windows,
// against the Win32 substitute host under real window messages, clipboard and code page 932.
#include "dxf/dxf_writer.h"
#include "host/host_link.h"
#include "host_under_test.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;
using sim::EntityKind;

// Each version listed here runs every HostBehaviour test once.
const char* const kVersions[] = {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"};

/// A fresh empty folder whose path needs CP932 (Japanese) and has no spaces.
fs::path fresh_japanese_folder() {
    // The folder name comes from the running test's name; parameterised names contain '/', which
    // is replaced with '_' along with spaces so the name stays one path component.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == ' '; }, '_');
    // The 図形 in the prefix puts characters that need CP932 into every block folder path.
    const fs::path folder =
        fs::temp_directory_path() / (u8"tessaly-図形-" + std::u8string(name.begin(), name.end()));
    // Removing first gives an empty folder even when an earlier run left files behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// One line from (0,0) to (10,0), drawn with the thick pen on layer 外形; the insert tests place and
// rotate it.
std::string sample_entities() {
    struct_dxf_layer layer;
    layer.thick_layer = "外形";
    layer.mode = "層";
    return dxf_line(layer, pen_thick, 0, 0, 10, 0);
}

// A host of the version among decoy windows (a browser and the help, titled "AutoCAD"), and
// the link captured on it.
class HostBehaviour : public ::testing::TestWithParam<const char*> {
  protected:
    // The target version is applied and the block folder set before capture, so capture and every
    // later call run with that version's settings.
    void SetUp() override {
        host_ = start_host_under_test({.version = GetParam(), .decoys = true});
        ASSERT_TRUE(host_) << "the substitute host could not be started";
        link_ = std::make_unique<HostLink>(host_->desktop());
        link_->apply_target_version(GetParam());
        folder_ = fresh_japanese_folder();
        link_->set_block_folders({folder_});
        ASSERT_TRUE(link_->capture());
    }
    // The folder is empty when SetUp stopped before creating it, and then there is nothing to
    // remove.
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    bool newest() const { return std::string(GetParam()) == "LT 2014"; }
    // The command edit is checked only for versions whose transport pastes text into it.
    bool pastes() const { return link_->profile().transport == Transport::paste; }

    // The host outlives nothing that refers to the link: it goes first.
    std::unique_ptr<HostLink> link_;
    std::unique_ptr<HostUnderTest> host_;
    fs::path folder_;
};

// --- Capture

TEST_P(HostBehaviour, CaptureFindsTheHostPastTheDecoys) {
    const HostView view = host_->view();
    EXPECT_TRUE(link_->host_captured());
    EXPECT_TRUE(link_->command_edit_found());
    EXPECT_EQ(link_->host_prompt_window(), view.prompt_window);
    EXPECT_EQ(link_->host_foreground_window(), view.drawing_window);
    EXPECT_EQ(link_->host_text_window(), view.text_window);
    // The command line of the newest version lives in its text window.
    EXPECT_EQ(link_->host_main_window(), newest() ? view.text_window : view.drawing_window);
    if (pastes()) {
        EXPECT_EQ(link_->host_command_edit(), view.command_edit);
    }

    std::vector<CapturedWindowRow> rows;
    // Capture with a row list also reports each window it looked at, as a pair of columns.
    ASSERT_TRUE(link_->capture(&rows));
    const auto has = [&](const std::string& c0, const std::string& c1) {
        return std::any_of(rows.begin(), rows.end(), [&](const CapturedWindowRow& row) {
            return row.column0 == c0 && row.column1 == c1;
        });
    };
    // The drawing window is listed by its title with an empty first column, and the prompt window
    // by its class name with the idle prompt.
    EXPECT_TRUE(has("", host_->desktop().title(view.drawing_window)));
    EXPECT_TRUE(has(host_->desktop().class_name(view.prompt_window), view.idle_prompt));
}

TEST_P(HostBehaviour, CaptureFailsWhileTheHostIsBusyAndHoldsAgainWhenIdle) {
    // Leaving the host inside -layer makes it busy, so a second link cannot capture; escape brings
    // it back to the idle prompt and capture then finds the same prompt window.
    ASSERT_TRUE(link_->post_command_text("-layer "));
    HostLink other(host_->desktop());
    other.apply_target_version(GetParam());
    EXPECT_FALSE(other.capture());
    EXPECT_FALSE(other.host_captured());
    ASSERT_TRUE(link_->post_command_text("\x1b"));
    EXPECT_TRUE(other.capture());
    EXPECT_EQ(other.host_prompt_window(), link_->host_prompt_window());
}

// --- Transport

TEST_P(HostBehaviour, CommandsReachTheHostAndItComesBackIdle) {
    // send_command waits for the host to return to idle, so the command line is already in the
    // history as the idle prompt followed by the command.
    ASSERT_TRUE(link_->send_command("qaflags 6 "));
    const HostView view = host_->view();
    EXPECT_EQ(view.prompt, view.idle_prompt);
    EXPECT_TRUE(view.history_has_line_starting(view.idle_prompt + "qaflags"));
    EXPECT_EQ(link_->read_prompt(), view.idle_prompt);
}

TEST_P(HostBehaviour, TextCp932CannotHoldIsNotTyped) {
    const std::size_t before = host_->view().history.size();
    // The emoji cannot be encoded in CP932, so nothing is typed: the history keeps its length and
    // the host stays idle.
    EXPECT_FALSE(link_->post_command_text("-layer s 😀\r"));
    const HostView view = host_->view();
    EXPECT_EQ(view.history.size(), before);
    EXPECT_EQ(view.prompt, view.idle_prompt);
}

// --- Waits

TEST_P(HostBehaviour, AbortEndsAWaitForAPromptThatNeverComes) {
    // The abort is scheduled 200 ms ahead; the wait lasting at least 150 ms shows it ended by the
    // abort and not at once.
    host_->abort_after(*link_, 200);
    const std::uint32_t start = host_->now();
    EXPECT_FALSE(link_->wait_for_prompt("一度も出ない", true));
    EXPECT_TRUE(link_->abort_requested());
    EXPECT_GE(static_cast<std::uint32_t>(host_->now() - start), 150u);
}

TEST_P(HostBehaviour, HostClosingMidWaitEndsTheWait) {
    // Closing the host 300 ms into the wait also counts as an abort, and the captured prompt
    // window no longer exists.
    host_->close_after(300);
    EXPECT_FALSE(link_->wait_for_prompt("一度も出ない", true));
    EXPECT_TRUE(link_->abort_requested());
    EXPECT_FALSE(host_->desktop().exists(link_->host_prompt_window()));
}

TEST_P(HostBehaviour, HostThatStopsAnsweringIsNotWaitedForAndIsUsableAfter) {
    const std::uint32_t start = host_->now();
    // The host stays silent for 4000 ms of the simulated clock, so read_prompt gets an empty
    // answer and capture fails rather than waiting on each child window.
    host_->stop_answering(4000);
    EXPECT_EQ(link_->read_prompt(), "");
    // Every child of the host is asked for its text: a silent host must not cost a long wait
    // for each of them.
    EXPECT_FALSE(link_->capture());
    // Until it answers again; a host that never does fails below.
    while (link_->read_prompt().empty() && host_->now() - start < 20000)
        link_->wait_ms(100);
    // Once the host answers again the same link captures and sends commands normally.
    EXPECT_TRUE(link_->capture());
    EXPECT_TRUE(link_->send_command("qaflags 0 "));
}

// --- History, layers

TEST_P(HostBehaviour, HistoryIsReadThroughTheClipboardAndTheClipboardGivenBack) {
    const struct {
        const char* name;
        const char* user_text; // what the user had copied; "" an empty clipboard
    } rows[] = {
        {"Japanese", "ユーザーの文字 ｶﾅ"},
        {"beyond CP932", "絵文字 😀 と ①"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty user_text is set up as a cleared clipboard rather than as an empty string on
        // it.
        if (*row.user_text)
            ASSERT_TRUE(host_->desktop().set_clipboard_text(row.user_text));
        else
            ASSERT_TRUE(host_->desktop().clear_clipboard());
        // History is copied through the clipboard, so its last line is the copyhist command
        // itself, and afterwards the clipboard again holds exactly what the user had, including
        // text beyond CP932 and an empty clipboard.
        const auto history = link_->read_command_history();
        ASSERT_TRUE(history);
        ASSERT_FALSE(history->empty());
        EXPECT_EQ(history->back(), host_->view().idle_prompt + "copyhist");
        EXPECT_EQ(host_->desktop().clipboard_text(), row.user_text);
    }
}

TEST_P(HostBehaviour, JapaneseLayerIsReadAndSet) {
    host_->add_layer("外形線");
    // A new host starts on layer 0; setting the Japanese layer is recorded by last_set_layer and
    // read back from the host.
    EXPECT_EQ(link_->read_current_layer(), "0");
    EXPECT_TRUE(link_->set_current_layer("外形線"));
    EXPECT_EQ(link_->last_set_layer(), "外形線");
    EXPECT_EQ(host_->view().current_layer, "外形線");
    EXPECT_EQ(link_->read_current_layer(), "外形線");
    const HostView view = host_->view();
    EXPECT_EQ(view.prompt, view.idle_prompt);
}

TEST_P(HostBehaviour, UnknownLayerIsRefusedAndTheCommandCancelled) {
    // An unknown layer is refused: nothing is recorded, the layer stays 0 and the host is left at
    // its idle prompt.
    EXPECT_FALSE(link_->set_current_layer("無い画層"));
    EXPECT_EQ(link_->last_set_layer(), "");
    const HostView view = host_->view();
    EXPECT_EQ(view.prompt, view.idle_prompt);
    EXPECT_EQ(view.current_layer, "0");
}

// --- Points

TEST_P(HostBehaviour, PickedPointsAreReadBackWithTheirObjectSnap) {
    host_->queue_pick({12.5, -3});
    double x = 0, y = 0;
    ASSERT_TRUE(link_->pick_point("", x, y));
    EXPECT_DOUBLE_EQ(x, 12.5);
    EXPECT_DOUBLE_EQ(y, -3);

    // With the "mid " snap, picking (3,1) near the line (0,0)-(10,4) reads back its midpoint (5,2)
    // instead of the raw pick.
    host_->add_line({0, 0}, {10, 4});
    host_->queue_pick({3, 1});
    ASSERT_TRUE(link_->pick_point("mid ", x, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 2);
    const HostView view = host_->view();
    EXPECT_EQ(view.prompt, view.idle_prompt);
}

TEST_P(HostBehaviour, CancelledPickReturnsFalseBeforeLastPointIsTyped) {
    // A cancelled pick returns false, leaves x and y untouched and never types lastpoint.
    host_->queue_cancel();
    double x = 7, y = 7;
    EXPECT_FALSE(link_->pick_point("", x, y));
    EXPECT_EQ(x, 7);
    const HostView view = host_->view();
    EXPECT_FALSE(view.history_has_line_starting(view.idle_prompt + "lastpoint"));
    EXPECT_EQ(view.prompt, view.idle_prompt);
}

// --- Blocks, through a folder whose path needs CP932

TEST_P(HostBehaviour, InsertWithExplodeLeavesOnlyTheEntitiesPlacedAndRotated) {
    host_->queue_pick({100, 50});
    // The line (0,0)-(10,0) turned 90 degrees becomes (0,0)-(0,10); placed at the pick (100,50) it
    // runs from (100,50) to (100,60).
    const InsertResult result =
        link_->insert_dxf_block("ねじ穴_M6", sample_entities(), 90, true, "");
    EXPECT_TRUE(result.inserted) << result.error;
    const HostView view = host_->view();
    ASSERT_EQ(view.entities.size(), 1u);
    const sim::Entity& line = view.entities[0];
    EXPECT_EQ(line.kind, EntityKind::line);
    EXPECT_EQ(line.layer, "外形");
    EXPECT_NEAR(line.p1.x, 100, 1e-9);
    EXPECT_NEAR(line.p1.y, 50, 1e-9);
    EXPECT_NEAR(line.p2.x, 100, 1e-9);
    EXPECT_NEAR(line.p2.y, 60, 1e-9);
    // After exploding, neither the block definition nor the written DXF file is left behind.
    EXPECT_FALSE(view.has_block("ねじ穴_M6"));
    EXPECT_FALSE(fs::exists(folder_ / u8"ねじ穴_M6.dxf"));
    EXPECT_EQ(view.prompt, view.idle_prompt);
}

TEST_P(HostBehaviour, InsertWithoutExplodeKeepsTheBlockReference) {
    host_->queue_pick({5, 5});
    EXPECT_TRUE(link_->insert_dxf_block("穴", sample_entities(), 0, false, "").inserted);
    const HostView view = host_->view();
    ASSERT_EQ(view.entities.size(), 1u);
    EXPECT_EQ(view.entities[0].kind, EntityKind::insert);
    EXPECT_EQ(view.entities[0].block, "穴");
    // Without explode the reference and its definition stay, but the DXF file is still removed.
    EXPECT_TRUE(view.has_block("穴"));
    EXPECT_FALSE(fs::exists(folder_ / u8"穴.dxf"));
}

TEST_P(HostBehaviour, CancelledInsertExplodesNothingButPurgesTheDefinition) {
    // Cancelling the insertion still reports inserted, explodes nothing, so the existing line
    // survives, and purges the block definition.
    host_->add_line({0, 0}, {1, 1}); // the user's last object, which must survive
    host_->queue_cancel();
    EXPECT_TRUE(link_->insert_dxf_block("blk", sample_entities(), 0, true, "").inserted);
    const HostView view = host_->view();
    ASSERT_EQ(view.entities.size(), 1u);
    EXPECT_EQ(view.entities[0].kind, EntityKind::line);
    EXPECT_FALSE(view.has_block("blk"));
    EXPECT_FALSE(view.history_has_line_starting(view.idle_prompt + "_explode"));
}

// Test names may not contain spaces, so "LT 2000" becomes vLT_2000.
INSTANTIATE_TEST_SUITE_P(Versions, HostBehaviour, ::testing::ValuesIn(kVersions),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return "v" + name;
                         });

} // namespace
} // namespace tessaly::testing
