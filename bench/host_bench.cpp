// Host link timings against the substitute host: a command round trip, what a long wait for
// the host costs in CPU, and one whole screw-hole request from the button to the purge.
#include "draw/draw_request.h"
#include "draw/screw_hole.h"
#include "host/block_file.h"
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"
#include "tables/screw_hole_table.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace tessaly {
namespace {

void BM_CommandRoundTrip(benchmark::State& state, const char* version) {
    SimDesktop desktop(SimDesktop::Clock::real);
    sim::SimHost host(desktop, {.version = version});
    HostLink link(desktop);
    link.apply_target_version(version);
    link.set_lt2014_delays(0, 0);
    if (!link.capture()) {
        state.SkipWithError("capture failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(link.send_command("-layer  "));
}
BENCHMARK_CAPTURE(BM_CommandRoundTrip, lt2000_copy_data, "LT 2000");
BENCHMARK_CAPTURE(BM_CommandRoundTrip, lt2006_paste, "LT 2006");

// A prompt that never comes: the wait must sleep, not spin. Compare CPU with wall time.
void BM_WaitTwoSecondsForAbsentPrompt(benchmark::State& state) {
    SimDesktop desktop(SimDesktop::Clock::real);
    sim::SimHost host(desktop, {});
    HostLink link(desktop);
    if (!link.capture()) {
        state.SkipWithError("capture failed");
        return;
    }
    for (auto _ : state) {
        link.clear_abort();
        desktop.schedule(2000, [&link] { link.request_abort(); });
        benchmark::DoNotOptimize(link.wait_for_prompt("never shown", true));
    }
}
BENCHMARK(BM_WaitTwoSecondsForAbsentPrompt)->Unit(benchmark::kMillisecond)->Iterations(1);

// The ↓ button on the ねじ穴 page with its defaults: capture, idle check, current layer, block
// file, insertion at a point the host answers at once, explode and purge.
void BM_ScrewHoleRequest(benchmark::State& state, const char* version) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tessaly-bench-screw-hole";
    std::filesystem::create_directories(folder);
    SimDesktop desktop(SimDesktop::Clock::real);
    sim::SimHost host(desktop, {.version = version});
    HostLink link(desktop);
    link.apply_target_version(version);
    link.set_lt2014_delays(0, 0);
    link.set_block_folders({folder});
    DrawRequestHooks hooks;
    hooks.set_ui_enabled = [](bool) {};
    hooks.show_message = [&state](const PageMessage& message) {
        state.SkipWithError(message.text.c_str());
    };
    hooks.capture = [&link] { return link.capture(); };
    DrawDispatcher dispatcher(link, desktop, hooks);

    const ScrewHoleTable table = builtin_screw_hole_table();
    const ScrewHolePage page;
    PageRequest request;
    request.check = [&] { return check_screw_hole_page(table, page); };
    request.layers = [&](const std::string& current) { return screw_hole_layers(page, current); };
    request.generate =
        block_generator([&](std::string_view direction, const struct_dxf_layer& layers) {
            return draw_screw_hole(table, page, direction, layers);
        });
    for (auto _ : state) {
        host.queue_pick({100, 100});
        if (dispatcher.run("作図", request) != DrawOutcome::done) {
            state.SkipWithError("the request did not draw");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_ScrewHoleRequest, lt2000_copy_data, "LT 2000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScrewHoleRequest, lt2006_paste, "LT 2006")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly

BENCHMARK_MAIN();
