// Windows of other programs whose titles name the host: a browser showing a page about it and
// the host's help. A capture must look past them.
#pragma once

#include "platform/sim_desktop.h"

namespace tessaly::sim {

/// Opens a browser window and a help window, both titled with "AutoCAD", on the desktop.
void open_decoy_windows(SimDesktop& desktop);

} // namespace tessaly::sim
