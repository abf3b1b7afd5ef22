// Every wait on the host, in every tool, while the host's windows vanish: the wait ends within a
// second of the simulated clock, the palette is unlocked, a request with the host gone says so,
// and a host started again is drawn into.
#include "draw/centre_line.h"
#include "draw/chamfer_label.h"
#include "draw/draw_request.h"
#include "draw/page_layers.h"
#include "dxf/dxf_writer.h"
#include "host/host_link.h"
#include "layers/layer_list.h"
#include "platform/sim_desktop.h"
#include "sim_host/command_interpreter.h"
#include "sim_host/sim_host.h"
#include "text_tools/host_dialogue.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using sim::Entity;
using sim::EntityKind;

const char* const kVersions[] = {"LT 2000", "LT 2006", "LT 2014", "2002", "2006"};

// A command that asks, without a colon, again after every answer: a host stuck in a command
// none of our waits expects.
class AsksForever final : public sim::Command {
  public:
    void start(sim::CommandContext& ctx) override {
        ctx_ = &ctx;
        ask();
    }

  private:
    void ask() {
        ctx_->ask_text("しばらくお待ちください", [this](const std::string&) { ask(); });
    }
    sim::CommandContext* ctx_ = nullptr;
};

// A host that leaves point prompts and selections waiting for a person, the link, and the
// palette's view of a request.
struct Bench {
    explicit Bench(const std::string& version) : version(version) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        name = "tessaly-host-gone-" + name + "-" + version;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::temp_directory_path() / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        start_host();
        link.apply_target_version(version);
        link.set_lt2014_delays(5, 5);
        link.set_block_folders({folder});
        EXPECT_TRUE(link.capture());
    }
    ~Bench() { fs::remove_all(folder); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    void start_host() {
        sim::HostOptions options;
        options.version = version;
        options.cancel_when_script_empty = false;
        host = std::make_unique<sim::SimHost>(desktop, options);
    }
    void hang(const std::string& command) {
        hung.push_back(command);
        host->add_command(command, [] { return std::make_unique<AsksForever>(); });
    }

    DrawRequestHooks hooks() {
        return {
            [this](bool enabled) { ui_enabled = enabled; },
            [this](const PageMessage& message) { messages.push_back(message); },
            [this] { return link.capture(); },
        };
    }
    DrawOutcome press(const PageRequest& page) {
        DrawDispatcher dispatcher(link, desktop, hooks());
        return dispatcher.run("↓", page);
    }
    // A page that inserts one line as a block at the user's pick.
    static PageRequest block_page() {
        PageRequest page;
        page.layers = [](const std::string& current) { return keyway_layers(current); };
        page.generate =
            block_generator([](std::string_view direction, const struct_dxf_layer& layers) {
                BlockPlan plan;
                plan.name = "blk";
                plan.entities = dxf_line(layers, pen_thick, 0, 0, 10, 0);
                plan.angle = angle_of_direction(direction);
                return plan;
            });
        return page;
    }
    AcquisitionResult acquire(const TextToolOptions& options) {
        return acquire_texts(link, desktop, options, {}, folder / "tessaly.dxf");
    }

    std::string version;
    SimDesktop desktop;
    std::unique_ptr<sim::SimHost> host;
    HostLink link{desktop};
    fs::path folder;
    std::vector<std::string> hung; // the commands made to hang
    bool ui_enabled = true;
    std::vector<PageMessage> messages;
};

Entity text(double x, double y, std::string content) {
    Entity e;
    e.kind = EntityKind::text;
    e.p1 = {x, y};
    e.height = 2.5;
    e.text = std::move(content);
    return e;
}

Entity block_reference(std::string name) {
    Entity e;
    e.kind = EntityKind::insert;
    e.block = std::move(name);
    e.p1 = {1, 1};
    return e;
}

std::string one_line() {
    struct_dxf_layer layer;
    layer.thick_layer = "0";
    layer.mode = "層";
    return dxf_line(layer, pen_thick, 0, 0, 10, 0);
}

struct WaitCase {
    const char* name;
    std::function<void(Bench&)> prepare;  // the host brought to the wait; may be empty
    std::function<void(Bench&)> wait;     // the palette's call that waits
    std::vector<std::string> not_in = {}; // versions where the tool refuses before waiting
};

const WaitCase kWaits[] = {
    // The host link's own waits.
    {"prompt wait", {}, [](Bench& b) { b.link.wait_for_prompt("never shown", true); }},
    {"command back to the idle prompt", [](Bench& b) { b.hang("tessaly_wait"); },
     [](Bench& b) { b.link.send_command("tessaly_wait "); }},
    {"point pick",
     {},
     [](Bench& b) {
         double x = 0;
         double y = 0;
         b.link.pick_point("", x, y);
     }},
    {"block insertion point",
     {},
     [](Bench& b) { b.link.insert_dxf_block("blk", one_line(), 0, true, ""); }},
    {"history copy", [](Bench& b) { b.hang("copyhist"); },
     [](Bench& b) { b.link.read_command_history(); }},
    {"current layer", [](Bench& b) { b.hang("-layer"); },
     [](Bench& b) { b.link.read_current_layer(); }},
    // The draw request and the pages that pick on their own.
    {"draw request insertion", {}, [](Bench& b) { b.press(Bench::block_page()); }},
    {"chamfer label picks",
     {},
     [](Bench& b) { b.press(chamfer_request(ChamferPage{})); },
     {"LT 2014"}},
    {"chamfer label typing",
     [](Bench& b) {
         Entity chamfer; // the chamfer line whose middle the first pick snaps to
         chamfer.p1 = {-5, -5};
         chamfer.p2 = {5, 5};
         b.host->drawing().add_entity(chamfer);
         b.host->queue_pick({0, 0});
         b.host->queue_pick({10, 10});
         b.hang("line");
     },
     [](Bench& b) { b.press(chamfer_request(ChamferPage{})); },
     {"LT 2014"}}, // that version takes corner labels only
    {"centre line picks", {}, [](Bench& b) { b.press(centre_line_request(CentreLinePage{})); }},
    // The layer list's 追加.
    {"layer add", [](Bench& b) { b.hang("-layer"); },
     [](Bench& b) { ask_host_for_layer(b.link, "外形"); }},
    // The text tools.
    {"text selection", [](Bench& b) { b.host->drawing().add_entity(text(0, 0, "A")); },
     [](Bench& b) { b.acquire({}); }},
    {"text export prompts",
     [](Bench& b) {
         b.host->drawing().add_entity(text(0, 0, "A"));
         b.host->queue_selection({0});
         b.hang("dxfout");
     },
     [](Bench& b) { b.acquire({}); }},
    {"text listing",
     [](Bench& b) {
         b.host->drawing().add_entity(text(0, 0, "A"));
         b.host->queue_selection({0});
         b.hang("list");
     },
     [](Bench& b) {
         TextToolOptions options;
         options.sort = "選択順";
         b.acquire(options);
     }},
    {"block leader pick",
     {},
     [](Bench& b) {
         run_block_leader(b.link, b.desktop, {true, true});
     }},
    {"block leader text edit",
     [](Bench& b) {
         b.host->drawing().add_entity(block_reference("AB"));
         b.host->queue_selection({0});
         b.host->queue_pick({10, 20});
         b.host->queue_pick({30, 40});
         b.hang("ddedit");
     },
     [](Bench& b) {
         run_block_leader(b.link, b.desktop, {true, true});
     }},
};

TEST(HostGoneDuringWait, EveryWaitEndsWithinASecondAndThePaletteGoesOn) {
    for (const WaitCase& row : kWaits) {
        for (const char* version : kVersions) {
            if (std::ranges::find(row.not_in, version) != row.not_in.end()) continue;
            SCOPED_TRACE(std::string(row.name) + ", " + version);
            Bench bench(version);
            if (row.prepare) row.prepare(bench);
            std::optional<std::uint32_t> closed_at;
            bench.desktop.schedule(300, [&bench, &closed_at] {
                closed_at = bench.desktop.tick_count();
                bench.host->close();
            });
            row.wait(bench);
            // The wait was still running when the host went, and ended soon after.
            ASSERT_TRUE(closed_at)
                << "the wait ended before the host closed" << (bench.messages.empty() ? "" : ": ")
                << (bench.messages.empty() ? "" : bench.messages[0].text);
            EXPECT_LE(bench.desktop.tick_count() - *closed_at, 1000u);
            EXPECT_TRUE(bench.ui_enabled);
            // The wait was the one meant: the command made to hang had been typed.
            for (const std::string& command : bench.hung) {
                const auto& typed = bench.host->typed_log();
                EXPECT_TRUE(std::ranges::any_of(typed, [&](const std::string& line) {
                    return line.find(command) != std::string::npos;
                })) << command;
            }

            // A request with the host gone says so; with the host started again it draws.
            bench.messages.clear();
            EXPECT_EQ(bench.press(Bench::block_page()), DrawOutcome::not_captured);
            EXPECT_TRUE(bench.ui_enabled);
            bench.start_host();
            bench.host->queue_pick({0, 0});
            EXPECT_EQ(bench.press(Bench::block_page()), DrawOutcome::done);
            EXPECT_TRUE(bench.messages.empty());
            EXPECT_EQ(bench.host->drawing().entities().size(), 1u);
            EXPECT_TRUE(bench.ui_enabled);
        }
    }
}

} // namespace
} // namespace tessaly
