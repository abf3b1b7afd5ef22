// Documentation screenshots: one screw hole drawn through the palette on the substitute host,
// then the palette and the host's window side by side in one picture.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaly {

class PaletteWindow;

namespace sim {
class SimHost;
class SimHostWindow;
} // namespace sim

/// The FILE of a "--screenshot=FILE" argument; nothing when the option is absent.
std::optional<QString> screenshot_option(const QStringList& arguments);

/// Once the event loop runs: draws an M6 タップ（止） 12 deep in side view with centre lines by the
/// ↓ button, picked at the centre of the host's view, fits the view to it, saves both windows side
/// by side as the PNG `file` and ends the event loop (exit code 0, or 1 with the reason on standard
/// error).
void schedule_screenshot(PaletteWindow& palette, sim::SimHost& host,
                         sim::SimHostWindow& host_window, const QString& file);

} // namespace tessaly
