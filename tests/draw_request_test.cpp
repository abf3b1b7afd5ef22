// The draw request flow against the substitute host, without a window: what is locked, shown
// and typed, and in which order.
#include "draw/draw_request.h"
#include "draw/page_layers.h"
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// The folder name joins the suite and test names. Slashes are replaced so the name stays a single
// path component.
std::string test_folder_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("tessaly-request-") + info->test_suite_name() + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// One substitute host on its own desktop, the link, and dispatcher hooks that log what the
// palette would see.
struct Bench {
    // The default version is "LT 2000". Unlike the guard tests, no version-specific delays are set
    // here.
    explicit Bench(std::string version = "LT 2000") {
        folder = fs::temp_directory_path() / test_folder_name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        sim::HostOptions options;
        options.version = version;
        host = std::make_unique<sim::SimHost>(desktop, options);
        link.apply_target_version(version);
        link.set_block_folders({folder});
    }
    ~Bench() { fs::remove_all(folder); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Every hook call is appended to `log`, so tests can compare the exact order of lock, capture,
    // message and unlock. Messages are logged with a "message " prefix.
    DrawRequestHooks hooks() {
        return {
            [this](bool enabled) {
                log.push_back(enabled ? "unlock" : "lock");
                // `locked` mirrors the last enable call, so the generator can tell whether it ran
                // with the palette locked.
                locked = !enabled;
            },
            [this](const PageMessage& message) { log.push_back("message " + message.text); },
            [this] {
                log.push_back("capture");
                return link.capture();
            },
        };
    }

    // A page whose generator inserts one line, noting whether the palette was locked.
    PageRequest line_page() {
        // The generator logs its direction and thick layer, then inserts one line as block "line"
        // through the link. It returns the insertion's error text, which is what the dispatcher
        // sees as a refusal.
        PageRequest page;
        page.layers = [](const std::string& current) { return keyway_layers(current); };
        page.generate = [this](HostLink& host_link, std::string_view direction,
                               const struct_dxf_layer& layers) {
            log.push_back("generate " + std::string(direction) + " on " + layers.thick_layer);
            // Saved so the test can check that generation happens while the palette is locked.
            generator_saw_lock = locked;
            const std::string line = dxf_line(layers, pen_thick, 0, 0, 10, 0);
            return host_link.insert_dxf_block("line", line, angle_of_direction(direction), true, "")
                .error;
        };
        return page;
    }

    // Only copy_data messages are counted here. A result of zero shows that no text was sent to
    // the host.
    std::size_t typed() const {
        return static_cast<std::size_t>(std::count_if(
            desktop.messages().begin(), desktop.messages().end(),
            [](const SimMessage& m) { return m.kind == SimMessage::Kind::copy_data; }));
    }
    // Matches one whole log line exactly, not a prefix.
    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    SimDesktop desktop;
    std::unique_ptr<sim::SimHost> host;
    HostLink link{desktop};
    fs::path folder;
    std::vector<std::string> log;
    bool locked = false;
    bool generator_saw_lock = false;
};

// The host's current layer is "0", so keyway_layers puts the line on "0".
TEST(DrawRequest, DrawsOnceCapturedLockedAndOnTheCurrentLayer) {
    Bench bench;
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    bench.host->queue_pick({5, 5});
    EXPECT_EQ(dispatcher.run("→", bench.line_page()), DrawOutcome::done);
    // The palette is locked before the capture and unlocked only after the generator.
    const std::vector<std::string> expected{"lock", "capture", "generate → on 0", "unlock"};
    EXPECT_EQ(bench.log, expected);
    EXPECT_TRUE(bench.generator_saw_lock);
    ASSERT_EQ(bench.host->drawing().entities().size(), 1u);
    // The line (0, 0)–(10, 0) is placed at (5, 5) and turned 90 degrees for "→". Its end lands at
    // (5, 15), so p2.y is 15.
    EXPECT_NEAR(bench.host->drawing().entities()[0].p2.y, 15, 1e-9); // turned by 90 degrees
    EXPECT_FALSE(dispatcher.running());
}

TEST(DrawRequest, DrawButtonIsTheDownArrow) {
    // The draw caption maps to the down arrow, and each arrow or corner caption maps to itself.
    EXPECT_EQ(direction_of_caption("作図"), "↓");
    for (const char* caption : {"↓", "↑", "←", "→", "左上", "右上", "左下", "右下"})
        EXPECT_EQ(direction_of_caption(caption), caption);
}

// Each row prepares a state in which the request must stop before anything is typed. An empty
// message means no message is expected.
TEST(DrawRequest, EndsBeforeTypingWhenTheRequestCannotGoOn) {
    struct Row {
        const char* name;
        std::function<void(Bench&)> arrange;
        std::function<std::optional<PageMessage>()> check;
        DrawOutcome outcome;
        std::string message; // "": none
    };
    const Row rows[] = {
        {"no host to capture",
         [](Bench& b) { b.host->close(); },
         {},
         DrawOutcome::not_captured,
         ""},
        {"host busy with a command",
         [](Bench& b) {
             // ASSERT works inside this lambda because the lambda returns void.
             ASSERT_TRUE(b.link.capture());
             // Typing a command leaves the host mid-command, so the request finds it busy.
             b.host->type("id ");
         },
         {},
         DrawOutcome::busy,
         std::string(busy_message)},
        {"page check fails", [](Bench&) {},
         [] {
             return std::optional<PageMessage>(
                 PageMessage{PageMessage::Kind::confirmation, "入力して下さい。"});
         },
         DrawOutcome::check_failed, "入力して下さい。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        row.arrange(bench);
        // Cleared so typed() ignores the arranging capture.
        bench.desktop.clear_messages();
        DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
        PageRequest page = bench.line_page();
        // The first two rows leave the check empty, so only the third row's check runs.
        page.check = row.check;
        EXPECT_EQ(dispatcher.run("作図", page), row.outcome);
        EXPECT_EQ(bench.typed(), 0u);
        // Even requests that stop early lock first and unlock last.
        EXPECT_EQ(bench.log.front(), "lock");
        EXPECT_EQ(bench.log.back(), "unlock");
        if (!row.message.empty()) {
            EXPECT_TRUE(bench.logged("message " + row.message));
        }
        EXPECT_TRUE(bench.host->drawing().entities().empty());
    }
}

// A page without a generator is ignored before the palette is locked, so there is no log entry and
// no desktop traffic.
TEST(DrawRequest, PageWithoutGeneratorDoesNothingAtAll) {
    Bench bench;
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    PageRequest page = bench.line_page();
    page.generate = nullptr;
    EXPECT_EQ(dispatcher.run("↓", page), DrawOutcome::ignored);
    EXPECT_TRUE(bench.log.empty());
    EXPECT_TRUE(bench.desktop.messages().empty());
}

TEST(DrawRequest, GeneratorRefusalIsShownAndThePaletteUnlocked) {
    Bench bench;
    // A folder that does not exist makes the generator's insertion refuse with its own text.
    bench.link.set_block_folders({bench.folder / "missing"});
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    EXPECT_EQ(dispatcher.run("↓", bench.line_page()), DrawOutcome::refused);
    ASSERT_GE(bench.log.size(), 2u);
    // The refusal message is the second-to-last log entry, just before the unlock.
    EXPECT_TRUE(
        bench.log[bench.log.size() - 2].starts_with("message ブロックファイルを書き込める"));
    EXPECT_EQ(bench.log.back(), "unlock");
}

// An exception from the generator passes out of run. Even so, the palette is unlocked and the
// dispatcher is ready for another request.
TEST(DrawRequest, ExceptionLeavesThePaletteUnlockedAndUsable) {
    Bench bench;
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    PageRequest page = bench.line_page();
    page.generate = [](HostLink&, std::string_view, const struct_dxf_layer&) -> std::string {
        throw std::runtime_error("broken");
    };
    EXPECT_THROW(dispatcher.run("↓", page), std::runtime_error);
    EXPECT_EQ(bench.log.back(), "unlock");
    EXPECT_FALSE(dispatcher.running());
    bench.host->queue_pick({0, 0});
    EXPECT_EQ(dispatcher.run("↓", bench.line_page()), DrawOutcome::done);
}

// The event pump runs during the outer request's waits. A press made there must be ignored, not
// start a second request.
TEST(DrawRequest, SecondPressInsideAWaitIsIgnored) {
    Bench bench;
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    std::optional<DrawOutcome> inner;
    bench.desktop.set_event_pump([&] {
        if (!inner) inner = dispatcher.run("↓", bench.line_page());
    });
    bench.host->queue_pick({0, 0});
    EXPECT_EQ(dispatcher.run("↓", bench.line_page()), DrawOutcome::done);
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(*inner, DrawOutcome::ignored);
    // Only one "lock" is logged, so the ignored inner request never touched the palette.
    EXPECT_EQ(std::count(bench.log.begin(), bench.log.end(), "lock"), 1);
    EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
}

// The abort is requested on every pump, so it lands while the layer is being read.
TEST(DrawRequest, AbortDuringTheLayerReadStopsBeforeTheGenerator) {
    Bench bench("LT 2014"); // the version whose prompt waits pump while the prompt settles
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    bench.desktop.set_event_pump([&] { bench.link.request_abort(); });
    EXPECT_EQ(dispatcher.run("↓", bench.line_page()), DrawOutcome::aborted);
    EXPECT_EQ(bench.log.back(), "unlock");
    // The generator never ran, since its log line is missing.
    EXPECT_FALSE(bench.logged("generate ↓ on 0"));
    EXPECT_TRUE(bench.host->drawing().entities().empty());
}

// --- Layer records of the pages

TEST(DrawRequest, DirectedCheckFirstLastStepOnEveryWayOutRefusalKinds) {
    // The steps vector records the page callbacks in the order the dispatcher calls them.
    Bench bench("LT 2006");
    DrawDispatcher dispatcher(bench.link, bench.desktop, bench.hooks());
    PageRequest page = bench.line_page();
    std::vector<std::string> steps;
    // The directed check receives the resolved direction, "↓" for the draw caption, and the link's
    // target version.
    page.directed_check = [&](std::string_view direction, std::string_view version) {
        steps.push_back("directed " + std::string(direction) + " " + std::string(version));
        return std::optional<PageMessage>();
    };
    page.check = [&] {
        steps.push_back("check");
        return std::optional<PageMessage>();
    };
    // The flag is true for every run that reaches the generator, including refusals.
    page.after = [&](bool generated) { steps.push_back(generated ? "after drawn" : "after"); };
    bench.host->queue_pick({0, 0});
    EXPECT_EQ(dispatcher.run("作図", page), DrawOutcome::done);
    // The order is directed check, then page check, then the last step.
    EXPECT_EQ(steps, (std::vector<std::string>{"directed ↓ LT 2006", "check", "after drawn"}));

    // A failing check: no last step; a check without text ends silently.
    steps.clear();
    bench.log.clear();
    // A message with empty text still fails the check, but nothing is shown.
    page.check = [] { return std::optional<PageMessage>(PageMessage{}); };
    EXPECT_EQ(dispatcher.run("↓", page), DrawOutcome::check_failed);
    // A failing check skips the last step.
    EXPECT_EQ(steps, (std::vector<std::string>{"directed ↓ LT 2006"}));
    EXPECT_FALSE(bench.logged("message "));

    // A generator's refusal: "は描けません。" is information, other texts (a refused insertion)
    // critical; the last step runs either way.
    page.check = {};
    for (const auto& [text, kind] :
         {std::pair{std::string("斜めの中心線は描けません。"), PageMessage::Kind::information},
          std::pair{std::string("書けません"), PageMessage::Kind::critical}}) {
        SCOPED_TRACE(text);
        steps.clear();
        std::vector<PageMessage> shown;
        DrawRequestHooks hooks = bench.hooks();
        // Only this dispatcher's messages are collected, so each refusal's kind can be inspected.
        hooks.show_message = [&](const PageMessage& m) { shown.push_back(m); };
        DrawDispatcher refusing(bench.link, bench.desktop, hooks);
        // An init-capture: clang 14 cannot capture a structured binding.
        page.generate = [refusal = text](HostLink&, std::string_view, const struct_dxf_layer&) {
            return refusal;
        };
        EXPECT_EQ(refusing.run("↓", page), DrawOutcome::refused);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, kind);
        // The last step runs even when the generator refused.
        EXPECT_EQ(steps.back(), "after drawn");
    }
}

// "現在層" and the empty choice both become the host's current layer; any other name is kept.
TEST(PageLayers, CurrentLayerChoiceAndEmptyChoiceResolveToTheHostsLayer) {
    EXPECT_EQ(resolve_layer("現在層", "作業"), "作業");
    EXPECT_EQ(resolve_layer("", "作業"), "作業");
    EXPECT_EQ(resolve_layer("外形", "作業"), "外形");
    // Trailing spaces are not trimmed.
    EXPECT_EQ(resolve_layer("現在層 ", "作業"), "現在層 "); // exact comparison, as the combos
}

// Each page's layer function builds its record from the page's choices and the current layer "C".
TEST(PageLayers, EachPageFillsItsFields) {
    // The fourth choice is "現在層", which resolves to "C" in the bolt rows.
    BoltLayerChoices colour{"外形", true, "4", "現在層", "2", "隠れ"};
    BoltLayerChoices by_layer = colour;
    // Switching to layer mode changes only the mode field, from "色" to "層".
    by_layer.colour_mode = false;
    const struct {
        const char* name;
        struct_dxf_layer got;
        struct_dxf_layer want;
    } rows[] = {
        {"仕上", finish_mark_layers("現在層", "C"), {"C", "層", "", "", "", "", "", ""}},
        {"面取寸法", chamfer_layers("文字", "C"), {"文字", "", "", "", "", "", "", ""}},
        {"ボルト 色", bolt_layers(colour, "C"), {"外形", "色", "4", "C", "2", "隠れ", "", ""}},
        {"ボルト 層", bolt_layers(by_layer, "C"), {"外形", "層", "4", "C", "2", "隠れ", "", ""}},
        {"キー溝", keyway_layers("C"), {"C", "層", "", "", "", "C", "", ""}},
        {"止め輪溝", ring_groove_layers("C"), {"C", "層", "", "", "", "C", "", ""}},
        {"中心線", centre_line_layers("", "C"), {"", "層", "", "", "", "", "", "C"}},
        {"ＸＹ座標", xy_data_layers("C"), {"C", "", "", "", "", "", "", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got.thick_layer, row.want.thick_layer);
        EXPECT_EQ(row.got.mode, row.want.mode);
        EXPECT_EQ(row.got.thin_colour, row.want.thin_colour);
        EXPECT_EQ(row.got.thin_layer, row.want.thin_layer);
        EXPECT_EQ(row.got.hidden_colour, row.want.hidden_colour);
        EXPECT_EQ(row.got.hidden_layer, row.want.hidden_layer);
        EXPECT_EQ(row.got.centre_colour, row.want.centre_colour);
        EXPECT_EQ(row.got.centre_layer, row.want.centre_layer);
    }
}

} // namespace
} // namespace tessaly
