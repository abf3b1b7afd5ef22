// A substitute host for the host-link behaviour tests, reached only through a Desktop: in this
// process on the simulated desktop, or in its own program behind real Win32 windows.
#pragma once

#include "host/host_link.h"
#include "platform/desktop.h"
#include "sim_host/drawing.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::testing {

/// What the host shows, read after the link is done.
struct HostView {
    WindowId drawing_window = 0;
    WindowId text_window = 0;
    WindowId prompt_window = 0;
    WindowId command_edit = 0;
    WindowId today_window = 0;
    std::string idle_prompt;
    std::string prompt;
    std::string current_layer;
    std::vector<std::string> blocks;
    std::vector<sim::Entity> entities;
    std::vector<std::string> history;

    /// True when the drawing holds a block definition of that name.
    bool has_block(std::string_view name) const {
        return std::find(blocks.begin(), blocks.end(), name) != blocks.end();
    }
    /// True when some history line begins with `start`.
    bool history_has_line_starting(std::string_view start) const {
        return std::any_of(history.begin(), history.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
    }
};

struct HostStart {
    std::string version = "LT 2000";
    bool decoys = false; // browser and help windows titled "AutoCAD", below and above the host
};

class HostUnderTest {
  public:
    virtual ~HostUnderTest() = default;

    /// The desktop the link must use to reach this host.
    virtual Desktop& desktop() = 0;
    virtual HostView view() = 0;

    /// Scripted answers to the host's next point prompts.
    virtual void queue_pick(sim::Point point) = 0;
    /// The next point prompt is cancelled, as with Esc.
    virtual void queue_cancel() = 0;
    /// A layer in the drawing, as if the user had made it.
    virtual void add_layer(const std::string& name) = 0;
    /// A line of the user's on layer "0".
    virtual void add_line(sim::Point from, sim::Point to) = 0;

    /// The host answers nothing for `ms` milliseconds, starting at once.
    virtual void stop_answering(std::uint32_t ms) = 0;
    /// The host closes its windows `ms` milliseconds from now.
    virtual void close_after(std::uint32_t ms) = 0;
    /// Raises the link's abort `ms` milliseconds from now, as the palette's Esc would.
    virtual void abort_after(HostLink& link, std::uint32_t ms) = 0;
    /// Milliseconds on the desktop's clock.
    std::uint32_t now() { return desktop().tick_count(); }
};

/// Starts a host of the version; nothing when it could not be started (the test fails).
std::unique_ptr<HostUnderTest> start_host_under_test(const HostStart& start);

} // namespace tessaly::testing
