// The screw-hole table: per nominal size the diameters and depths the hole generator and the
// availability checks read. Live data: the settings file may override every value.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tessaly {

struct ScrewHoleRow {
    std::string name; ///< 呼び, e.g. "M6"
    double d = 0;     ///< 呼び径, nominal thread diameter ("M")
    double d0 = 0;    ///< 下穴径, tap drill diameter ("d0")
    double d1 = 0;    ///< ボルト穴径, clearance hole diameter ("d1")
    double D = 0;     ///< 座ぐり径, counterbore diameter; 0: none ("D")
    double H2 = 0;    ///< 座ぐり深, counterbore depth ("H2")
    double e = 0;     ///< 皿座ぐり深, countersink depth; 0: none ("e")
};

inline constexpr std::size_t kNominalCount = 14;
using ScrewHoleTable = std::array<ScrewHoleRow, kNominalCount>;

/// The built-in values, M2 to M24 in ascending order.
ScrewHoleTable builtin_screw_hole_table();

/// True when a row named `nominal` has a counterbore (座ぐり径 > 0).
bool counterbore_available(const ScrewHoleTable& table, std::string_view nominal);
/// True when a row named `nominal` has a countersink (皿座ぐり深 > 0).
bool countersink_available(const ScrewHoleTable& table, std::string_view nominal);

/// The refusal every availability check shows: "M2.6 の 座ぐり は描けません。".
std::string cannot_draw_message(std::string_view nominal, std::string_view kind);

} // namespace tessaly
