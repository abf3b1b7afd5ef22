// The palette and the substitute host's window as one program.
#include "app/substitute_session.h"

#include "gui/palette_window.h"
#include "sim_host/sim_host.h"
#include "sim_host/view/sim_host_view.h"

namespace tessaly {

void join_substitute_host(PaletteWindow& palette, sim::SimHost& host,
                          sim::SimHostWindow& host_window) {
    // Choosing another version starts "another host" on the same drawing, so the capture
    // that follows finds it, as it would find the real host of that version.
    palette.set_target_version_listener(
        [&host](const std::string& version) { host.switch_version(version); });
    // Closing the palette ends the program: the drawing is offered for saving first.
    palette.set_close_guard([&host_window] { return host_window.confirm_close(); });
    // Closing the host's window (after the same question) ends the program too.
    QObject::connect(&host_window, &sim::SimHostWindow::closed, &palette,
                     [&palette] { palette.close(); });
}

} // namespace tessaly
