// The fastener tables of the bolt page: hexagon socket head bolt, hexagon bolt, hexagon nut,
// set screw and washers, fourteen rows parallel to the screw-hole table, plus the small-screw
// tables; the ten kinds the page draws and which table each reads.
#pragma once

#include "tables/screw_hole_table.h"
#include "tables/small_screw_tables.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// Every table has one row per nominal size of the screw-hole table (kNominalCount), fetched by
// the nominal list's item index. A row with an empty name is a size the kind lacks: its numbers
// are 0 and its length list is empty.

/// 六角穴付ボルト.
struct HexSocketBoltRow {
    std::string name;             ///< 呼び; also the size part of every bolt page block name
    double head_diameter = 0;     ///< 頭径
    double head_height = 0;       ///< 高さ
    double socket = 0;            ///< 六角, across flats of the hexagon socket
    std::string lengths;          ///< 長さ, e.g. "3,4,5,6,8,10,12,16,20"
    double full_thread_limit = 0; ///< lengths up to this are threaded to the head
    double thread_length = 0;     ///< b, on longer bolts
};

/// 六角ボルト.
struct HexBoltRow {
    std::string name;           ///< 呼び
    double across_flats = 0;    ///< 六角, across flats of the head (also the nut's top view)
    double head_height = 0;     ///< 高さ k
    double straight_height = 0; ///< ｋ’ k′, straight part of the side faces below the chamfer
    std::string lengths;        ///< 長さ
    double full_thread_limit = 0;
    double thread_length = 0; ///< b up to 125 long; the generator lengthens it beyond
};

/// 六角ナット: no lengths, no thread columns.
struct HexNutRow {
    std::string name;           ///< 呼び
    double across_flats = 0;    ///< 六角
    double height = 0;          ///< 高さ m
    double straight_height = 0; ///< ｋ’, derived at start-up from the bolt head of the same size
};

/// 止めねじ (hexagon socket set screw); always drawn threaded over its whole length.
struct SetScrewRow {
    std::string name;    ///< 呼び
    double socket = 0;   ///< 六角, across flats of the hexagon socket
    std::string lengths; ///< 長さ
    double full_thread_limit = 0;
    double thread_length = 0;
};

/// ＳＷ＆Ｗ: spring washer and plain washer; every size is present.
struct WasherRow {
    std::string name;            ///< 呼び
    double spring_diameter = 0;  ///< ＳＷ径
    double spring_thickness = 0; ///< ＳＷ厚
    double plain_diameter = 0;   ///< Ｗ径
    double plain_thickness = 0;  ///< Ｗ厚
};

using HexSocketBoltTable = std::array<HexSocketBoltRow, kNominalCount>;
using HexBoltTable = std::array<HexBoltRow, kNominalCount>;
using HexNutTable = std::array<HexNutRow, kNominalCount>;
using SetScrewTable = std::array<SetScrewRow, kNominalCount>;
using WasherTable = std::array<WasherRow, kNominalCount>;

/// 六角穴付ボルト; the M2.6 row is empty.
HexSocketBoltTable builtin_hex_socket_bolt_table();
/// 六角ボルト; the M2.6 row is empty.
HexBoltTable builtin_hex_bolt_table();
/// 六角ナット with ｋ’ still 0 (see derive_nut_straight_heights); the M2.6 row is empty.
HexNutTable builtin_hex_nut_table();
/// 止めねじ; the M2.6 and M14 rows are empty.
SetScrewTable builtin_set_screw_table();
/// ＳＷ＆Ｗ, all fourteen sizes.
WasherTable builtin_washer_table();

/// Gives every non-empty nut row ｋ’ = m − (k − k′) with k, k′ of the bolt row of the same
/// size, so the nut's chamfer zone is as high as the bolt head's. Unrounded.
void derive_nut_straight_heights(HexNutTable& nuts, const HexBoltTable& bolts);

/// All fastener tables of the bolt page, as the process keeps them.
struct FastenerTables {
    HexSocketBoltTable hex_socket_bolt;
    HexBoltTable hex_bolt;
    HexNutTable hex_nut;
    SetScrewTable set_screw;
    WasherTable washer;
    PanScrewTable pan_screw;
    RoundScrewTable round_screw;
    CountersunkScrewTable countersunk_screw;
    TrussScrewTable truss_screw;
    BindingScrewTable binding_screw;
};

/// The built-in tables with the nut's ｋ’ derived: built once by the owner of the process
/// state and read everywhere; nothing writes them afterwards.
FastenerTables build_fastener_tables();

/// The ten kinds of the bolt page (ComboBox7), in list order.
enum class FastenerKind {
    hex_socket_bolt,
    hex_bolt,
    hex_nut,
    pan_screw,
    countersunk_screw,
    raised_countersunk_screw,
    truss_screw,
    binding_screw,
    round_screw,
    set_screw,
};

/// The items of ComboBox7 (種類), in the order of FastenerKind.
inline constexpr std::array<std::string_view, 10> fastener_kind_names = {
    "六角穴付ボルト", "六角ボルト",   "六角ナット",     "なべ小ねじ", "皿小ねじ",
    "丸皿小ねじ",     "トラス小ねじ", "バインド小ねじ", "丸小ねじ",   "止めねじ"};

/// The kind a ComboBox7 text names; nothing for a text that is none of the ten.
std::optional<FastenerKind> fastener_kind(std::string_view text);
/// The ComboBox7 text of a kind.
std::string_view fastener_kind_name(FastenerKind kind);
/// True for the six cross-recessed kinds, whose names contain "小ねじ".
bool is_small_screw(FastenerKind kind);

/// The kind's standard length list for the size at nominal index `row`: empty for the nut, for
/// a size the kind lacks and for an index past the kind's table.
std::string_view standard_lengths(const FastenerTables& tables, FastenerKind kind, std::size_t row);

/// The fields of a length list, read until the first empty field ("5,6,,8" gives 5 and 6).
std::vector<std::string> length_items(std::string_view lengths);

/// True when a hexagon socket head bolt row is named `nominal` (the size check of the kinds
/// that are not small screws; that table lacks only M2.6).
bool bolt_size_available(const FastenerTables& tables, std::string_view nominal);
/// True when a small-screw row is named `nominal` (M2 to M8; all five tables agree).
bool small_screw_size_available(const FastenerTables& tables, std::string_view nominal);
/// True when a set screw row is named `nominal` (M2.6 and M14 are missing).
bool set_screw_size_available(const FastenerTables& tables, std::string_view nominal);

} // namespace tessaly
