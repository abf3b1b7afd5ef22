// The cross-recessed small-screw tables: pan, round, countersunk (flat and raised), truss and
// binding heads, eight sizes each (M2 to M8), with their standard length lists.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace tessaly {

/// Small screws exist from M2 to M8: the first eight rows of the nominal list.
inline constexpr std::size_t kSmallScrewRowCount = 8;

/// なべ小ねじ and 丸小ねじ: a domed head with a rounded edge.
struct DomedScrewRow {
    std::string name;             ///< 呼び
    double head_diameter = 0;     ///< 頭径
    double head_height = 0;       ///< 高さ
    double top_radius = 0;        ///< ｒ１, radius of the domed top
    double edge_radius = 0;       ///< ｒ２, radius of the edge between top and side
    double cross_recess = 0;      ///< 十字, tip-to-tip span of the cross recess
    std::string lengths;          ///< 長さ, e.g. "4,5,6,8,10,12,14,16,20"
    double full_thread_limit = 0; ///< lengths up to this are threaded to the head
    double thread_length = 0;     ///< b, on longer screws
};
using PanScrewRow = DomedScrewRow;
using RoundScrewRow = DomedScrewRow;

/// 皿小ねじ and 丸皿小ねじ (one table): a 90-degree countersunk head.
struct CountersunkScrewRow {
    std::string name;               ///< 呼び
    double head_diameter = 0;       ///< 頭径
    double rim_height = 0;          ///< height of the cylindrical rim at the top of the head
    double crown_height = 0;        ///< ｆ, the raised crown of 丸皿小ねじ only
    double cross_recess_flat = 0;   ///< 十字（皿）
    double cross_recess_raised = 0; ///< 十字（丸皿）
    std::string lengths;            ///< 長さ
    double full_thread_limit = 0;
    double thread_length = 0;
};

/// トラス小ねじ: a low, wide domed head.
struct TrussScrewRow {
    std::string name;         ///< 呼び
    double head_diameter = 0; ///< 頭径
    double head_height = 0;   ///< 高さ
    double top_radius = 0;    ///< ｒ, radius of the domed top
    double cross_recess = 0;  ///< 十字
    std::string lengths;      ///< 長さ
    double full_thread_limit = 0;
    double thread_length = 0;
};

/// バインド小ねじ: a tapered body under a domed crown; the head is body + crown high.
struct BindingScrewRow {
    std::string name;         ///< 呼び
    double head_diameter = 0; ///< 頭径, at the bearing face
    double body_height = 0;   ///< ｋ, the tapered body
    double crown_height = 0;  ///< ｆ, the domed crown above it
    double cross_recess = 0;  ///< 十字
    std::string lengths;      ///< 長さ
    double full_thread_limit = 0;
    double thread_length = 0;
};

using PanScrewTable = std::array<PanScrewRow, kSmallScrewRowCount>;
using RoundScrewTable = std::array<RoundScrewRow, kSmallScrewRowCount>;
using CountersunkScrewTable = std::array<CountersunkScrewRow, kSmallScrewRowCount>;
using TrussScrewTable = std::array<TrussScrewRow, kSmallScrewRowCount>;
using BindingScrewTable = std::array<BindingScrewRow, kSmallScrewRowCount>;

/// なべ小ねじ.
PanScrewTable builtin_pan_screw_table();
/// 丸小ねじ.
RoundScrewTable builtin_round_screw_table();
/// 皿小ねじ and 丸皿小ねじ.
CountersunkScrewTable builtin_countersunk_screw_table();
/// トラス小ねじ.
TrussScrewTable builtin_truss_screw_table();
/// バインド小ねじ.
BindingScrewTable builtin_binding_screw_table();

/// The countersunk head height k: the rim plus the 90-degree cone from the head diameter down
/// to the nominal diameter `d` (呼び径 of the screw-hole row of the same size).
double countersunk_head_height(const CountersunkScrewRow& row, double d);

} // namespace tessaly
