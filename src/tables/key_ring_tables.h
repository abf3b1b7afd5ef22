// The parallel-key table with its keyway depths and width tolerances, and the C-type (bore and
// shaft) and E-type retaining-ring tables with their groove sizes; and the texts of their rows
// in the nominal lists.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// An upper and a lower deviation, mm.
struct Deviation {
    double upper = 0;
    double lower = 0;
};

/// The fit classes of ComboBox203, in list order; the item index selects a deviation pair.
inline constexpr std::array<std::string_view, 3> key_fit_classes = {"滑動形", "普通形", "締込み形"};

/// One parallel key: the key, the keyways in shaft (b1, t1) and hub (b2, t2), and the shaft
/// diameters it is meant for.
struct KeyRow {
    int b = 0;                     ///< key width, also the keyway widths b1 and b2
    int h = 0;                     ///< key height
    std::array<Deviation, 3> b1{}; ///< shaft keyway width, per fit class
    std::array<Deviation, 3> b2{}; ///< hub keyway width, per fit class
    double t1 = 0;                 ///< shaft keyway depth
    double t2 = 0;                 ///< hub keyway depth
    Deviation t{};                 ///< shared by t1 and t2
    int lower = 0;                 ///< 適応径, lower bound
    int upper = 0;                 ///< 適応径, upper bound
};

/// One C-type ring size, in a bore or on a shaft.
struct CRingRow {
    int nominal = 0;         ///< 呼び: the bore or shaft diameter
    int column = 1;          ///< 欄: 1 first choice, 2 second
    double d2 = 0;           ///< groove diameter
    double d2_deviation = 0; ///< bore: upper (lower 0); shaft: lower, negative (upper 0)
    double m = 0;            ///< groove width
    double m_deviation = 0;  ///< upper (lower 0)
    double n = 0;            ///< least distance of the groove from the end
    double t = 0;            ///< ring thickness
    double t_deviation = 0;  ///< ±
};

/// One E-type ring size, for shafts from < d <= to.
struct ERingRow {
    double from = 0;         ///< 適用径, exclusive
    double to = 0;           ///< 適用径, inclusive
    double nominal = 0;      ///< 呼び, equal to the groove diameter d2
    double d2_deviation = 0; ///< upper (lower 0)
    double m = 0;            ///< groove width
    double m_deviation = 0;  ///< upper (lower 0)
    double n = 0;            ///< least distance of the groove from the shaft end
    double t = 0;            ///< ring thickness
    double t_deviation = 0;  ///< ±
};

/// The 26 parallel keys, 2×2 to 100×50.
std::span<const KeyRow> key_table();
/// The 50 C-type ring sizes for bores (Ｃ型（穴）).
std::span<const CRingRow> c_ring_hole_table();
/// The 39 C-type ring sizes for shafts (Ｃ型（軸）).
std::span<const CRingRow> c_ring_shaft_table();
/// The 17 E-type ring sizes (Ｅ型).
std::span<const ERingRow> e_ring_table();

/// A key's list text: b, "×", h ("8×7").
std::string key_list_text(const KeyRow& row);
/// A C-type ring's list text: 呼び, and for a 欄 2 size "(2欄)" after it ("13(2欄)").
std::string c_ring_list_text(const CRingRow& row);
/// An E-type ring's list text: 呼び ("0.8", "12").
std::string e_ring_list_text(const ERingRow& row);

/// The items of ComboBox202, one per key, in table order.
std::vector<std::string> key_list_texts();
/// The items of one ring table, in table order.
std::vector<std::string> c_ring_list_texts(std::span<const CRingRow> table);
/// The items of the E-type list, in table order.
std::vector<std::string> e_ring_list_texts();

} // namespace tessaly
