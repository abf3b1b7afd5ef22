// The dimension list: the built-in tables as the text the 寸法一覧 window shows, columns padded
// by CP932 byte count for a fixed-pitch font in which a double-byte character is two cells.
#pragma once

#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The tables the list prints, one section each.
enum class DimensionTable {
    screw_hole,
    hex_socket_bolt,
    hex_bolt,
    hex_nut,
    pan_screw,
    countersunk_screw, ///< 皿小ねじ and 丸皿小ねじ, with the head height in place of the rim
    truss_screw,
    binding_screw,
    round_screw,
    set_screw,
    washer,
};

/// The bolt page's sections, in listing order.
inline constexpr std::array<DimensionTable, 10> bolt_page_dimension_tables = {
    DimensionTable::hex_socket_bolt, DimensionTable::hex_bolt,          DimensionTable::hex_nut,
    DimensionTable::pan_screw,       DimensionTable::countersunk_screw, DimensionTable::truss_screw,
    DimensionTable::binding_screw,   DimensionTable::round_screw,       DimensionTable::set_screw,
    DimensionTable::washer};

/// A section's title, e.g. "六角穴付きボルト".
std::string_view dimension_table_title(DimensionTable table);
/// A section's header: the column names, whose CP932 byte widths set the column widths.
std::string_view dimension_table_header(DimensionTable table);
/// How many values a row lists (its first numeric columns).
std::size_t dimension_table_value_count(DimensionTable table);

/// One row as the list prints it: designation, values, and the length list (may be empty).
struct DimensionListRow {
    std::string name;
    std::vector<double> values;
    std::string lengths;
};

/// `text` with spaces appended until its CP932 byte length is at least that of `model`.
std::string pad_to_width(std::string_view text, std::string_view model);

/// One section: title, header, then per row the designation padded to header field 0 and the
/// first `n` values ("%5.2f"; "%7.4f" for the third value of "六角ボルト" and "六角ナット")
/// each padded to its header field, and the lengths when header field n + 1 is "長さ". A row
/// whose padded designation has no "M" (a size the kind lacks) is left out. CR LF line ends.
std::string format_table_section(std::string_view title, std::string_view header, std::size_t n,
                                 const std::vector<DimensionListRow>& rows);

/// A table's rows as the list reads them; the countersunk rows carry the head height computed
/// with the nominal diameters of `screw_holes` as their second value.
std::vector<DimensionListRow> dimension_list_rows(DimensionTable table,
                                                  const ScrewHoleTable& screw_holes,
                                                  const FastenerTables& fasteners);

/// One table's section.
std::string dimension_list_section(DimensionTable table, const ScrewHoleTable& screw_holes,
                                   const FastenerTables& fasteners);

/// The text shown on the screw-hole page: the "ねじ穴" section.
std::string screw_hole_dimension_list(const ScrewHoleTable& screw_holes);

/// The text shown on the bolt page: its ten sections, an empty line between two.
std::string bolt_dimension_list(const ScrewHoleTable& screw_holes, const FastenerTables& fasteners);

} // namespace tessaly
