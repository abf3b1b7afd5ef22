// The built-in screw-hole table and the two availability checks behind the screw-hole page.
#include "tables/screw_hole_table.h"

#include <algorithm>

namespace tessaly {

ScrewHoleTable builtin_screw_hole_table() {
    // 呼び, 呼び径, 下穴径, ボルト穴径, 座ぐり径, 座ぐり深, 皿座ぐり深
    return {{
        {"M2", 2, 1.6, 2.4, 4.6, 2.2, 1.2},
        {"M2.5", 2.5, 2.1, 2.9, 5.3, 2.8, 1.4},
        {"M2.6", 2.6, 2.2, 3, 0, 0, 1.5},
        {"M3", 3, 2.5, 3.4, 6.5, 3.3, 1.8},
        {"M4", 4, 3.3, 4.5, 8, 4.4, 2.2},
        {"M5", 5, 4.2, 5.5, 9.5, 5.4, 2.7},
        {"M6", 6, 5, 6.6, 11, 6.5, 3.3},
        {"M8", 8, 6.8, 9, 14, 8.6, 4.3},
        {"M10", 10, 8.5, 11, 17.5, 10.8, 0},
        {"M12", 12, 10.3, 14, 20, 13, 0},
        {"M14", 14, 12, 16, 23, 15.2, 0},
        {"M16", 16, 14, 18, 26, 17.5, 0},
        {"M20", 20, 17.5, 22, 32, 21.5, 0},
        {"M24", 24, 21, 26, 39, 25.5, 0},
    }};
}

bool counterbore_available(const ScrewHoleTable& table, std::string_view nominal) {
    // The walk goes on past a row of the same name without one, as the page's check does.
    return std::any_of(table.begin(), table.end(),
                       [&](const ScrewHoleRow& row) { return row.name == nominal && row.D > 0; });
}

bool countersink_available(const ScrewHoleTable& table, std::string_view nominal) {
    return std::any_of(table.begin(), table.end(),
                       [&](const ScrewHoleRow& row) { return row.name == nominal && row.e > 0; });
}

std::string cannot_draw_message(std::string_view nominal, std::string_view kind) {
    std::string text(nominal);
    text += " の ";
    text += kind;
    text += " は描けません。";
    return text;
}

} // namespace tessaly
