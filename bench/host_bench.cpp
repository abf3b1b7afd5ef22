// Host link timings against the substitute host: a command round trip, and what a long wait
// for the host costs in CPU.
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"

#include <benchmark/benchmark.h>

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

} // namespace
} // namespace tessaly

BENCHMARK_MAIN();
