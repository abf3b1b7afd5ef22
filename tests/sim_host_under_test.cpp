// The behaviour tests' host in this process, on the simulated desktop with virtual time.
#include "host_under_test.h"
#include "platform/sim_desktop.h"
#include "sim_host/decoy_windows.h"
#include "sim_host/sim_host.h"

namespace tessaly::testing {
namespace {

// Adapts SimHost to HostUnderTest, so the behaviour tests run against a simulated desktop with
// virtual time inside this process. The constructor builds the host and, when asked, opens decoy
// windows both before and after it. view() takes a snapshot of the window ids, prompts, current
// layer, block names, entities and history. The timed methods schedule work on the desktop's
// clock: hanging and later releasing the host's windows, closing the host, or asking a link to
// abort.
class SimHostUnderTest final : public HostUnderTest {
  public:
    explicit SimHostUnderTest(const HostStart& start) {
        // Decoys opened both before and after the host place the host's windows between other
        // windows in the desktop's list.
        if (start.decoys) sim::open_decoy_windows(desktop_);
        host_ =
            std::make_unique<sim::SimHost>(desktop_, sim::HostOptions{.version = start.version});
        if (start.decoys) sim::open_decoy_windows(desktop_);
    }

    Desktop& desktop() override { return desktop_; }

    HostView view() override {
        HostView v;
        v.drawing_window = host_->drawing_window();
        v.text_window = host_->text_window();
        v.prompt_window = host_->prompt_window();
        v.command_edit = host_->command_edit();
        v.today_window = host_->today_window();
        v.idle_prompt = host_->idle_prompt();
        v.prompt = host_->prompt();
        v.current_layer = host_->drawing().current_layer();
        for (const auto& [name, block] : host_->drawing().blocks())
            v.blocks.push_back(name);
        v.entities = host_->drawing().entities();
        v.history = host_->history();
        return v;
    }

    void queue_pick(sim::Point point) override { host_->queue_pick(point); }
    void queue_cancel() override { host_->queue_cancel(); }
    // Only the name is given; the other layer fields keep their defaults.
    void add_layer(const std::string& name) override { host_->drawing().add_layer({name}); }
    void add_line(sim::Point from, sim::Point to) override {
        sim::Entity line;
        line.p1 = from;
        line.p2 = to;
        host_->drawing().add_entity(line);
    }

    void stop_answering(std::uint32_t ms) override {
        // The window list is taken once and copied into the scheduled callback, so exactly the
        // windows that were hung are released, even if the host's windows change in the meantime.
        const std::vector<WindowId> windows = host_windows();
        for (const WindowId w : windows)
            desktop_.set_hung(w, true);
        desktop_.schedule(ms, [this, windows] {
            for (const WindowId w : windows)
                desktop_.set_hung(w, false);
        });
    }
    void close_after(std::uint32_t ms) override {
        desktop_.schedule(ms, [this] { host_->close(); });
    }
    void abort_after(HostLink& link, std::uint32_t ms) override {
        // The link is captured by reference, so it has to outlive the scheduled time.
        desktop_.schedule(ms, [&link] { link.request_abort(); });
    }

  private:
    std::vector<WindowId> host_windows() {
        std::vector<WindowId> windows;
        for (const WindowId top : {host_->drawing_window(), host_->text_window()}) {
            // A zero id means the host was started without that window, as in the no-text-window
            // option.
            if (!top) continue;
            windows.push_back(top);
            for (const WindowId child : desktop_.descendants(top))
                windows.push_back(child);
        }
        return windows;
    }

    // desktop_ is declared before host_, so host_ is destroyed first while the desktop it uses
    // still exists.
    SimDesktop desktop_;
    std::unique_ptr<sim::SimHost> host_;
};

} // namespace

std::unique_ptr<HostUnderTest> start_host_under_test(const HostStart& start) {
    return std::make_unique<SimHostUnderTest>(start);
}

} // namespace tessaly::testing
