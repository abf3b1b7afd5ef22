// The palette and the substitute host's window as one program on Linux: the host follows the
// target version chosen in the palette, closing either window asks about an unsaved drawing
// once and then ends both.
#pragma once

namespace tessaly {
class PaletteWindow;
namespace sim {
class SimHost;
class SimHostWindow;
} // namespace sim

/// Joins the palette, the substitute host and its window, which all outlive one another
/// until the program ends.
void join_substitute_host(PaletteWindow& palette, sim::SimHost& host,
                          sim::SimHostWindow& host_window);

} // namespace tessaly
