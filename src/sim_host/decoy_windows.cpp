// The decoys: titles as a browser and the host's help show them.
#include "sim_host/decoy_windows.h"

namespace tessaly::sim {

void open_decoy_windows(SimDesktop& desktop) {
    desktop.create_window(0, "MozillaWindowClass",
                          "AutoCAD LT で JIS のねじ穴を描く - Mozilla Firefox", true, nullptr);
    desktop.create_window(0, "HH Parent", "AutoCAD LT ヘルプ", true, nullptr);
}

} // namespace tessaly::sim
