// The DXF text reader and the table arrangement of the text acquisition window: texts of an
// export (or any DXF file) with their kinds and positions, and their layout as a table.
#pragma once

#include "text_tools/text_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// One text entity found: kind "TEXT", "引出" (multiline text owned by the drawing's model or
/// paper space), "寸法" (multiline text owned by anything else, as dimension blocks own theirs)
/// or "MTEXT" (no owner given); its position cut after the fourth decimal (empty when none
/// came) and its content.
struct DxfTextEntry {
    std::string kind;
    std::string x;
    std::string y;
    std::string text;
    friend bool operator==(const DxfTextEntry&, const DxfTextEntry&) = default;
};

/// What the reader found, and what it could not use.
struct DxfTexts {
    std::vector<DxfTextEntry> entries;
    /// Readable notes ("行 12: ..."), one per value the reader had to leave out.
    std::vector<std::string> problems;
};

/// Reads the text entities of a DXF file's bytes: group code and value pairs, the code line
/// trimmed; an entity starts only at group 0 TEXT or MTEXT. Files of AutoCAD 2007 and later
/// are UTF-8, older ones code page 932; CR LF and LF line ends alike. A multiline text's
/// content is its group-3 chunks in order, then group 1.
DxfTexts read_dxf_texts(std::string_view bytes);

/// A coordinate value as an entry keeps it: a plain decimal cut after its fourth decimal
/// without rounding; any other number (integer, exponent) read and truncated to four
/// decimals. Nothing for a value that is no number.
std::optional<std::string> cut_coordinate(std::string_view value);

/// Drops the first later duplicate of every dimension entry, then the kinds not checked
/// (テキスト, 引出線etc, 寸法; "MTEXT" always stays).
std::vector<DxfTextEntry> select_entries(std::vector<DxfTextEntry> entries,
                                         const TextToolOptions& options);

/// Ascending cluster values of the entries' X (`x` true) or Y coordinates: distinct values,
/// each chain of values within the tolerance of its neighbour collapsed onto its lowest
/// value. Entries without that coordinate are left out.
std::vector<double> cluster_values(const std::vector<DxfTextEntry>& entries, bool x,
                                   double tolerance);

/// The line with comma field n (from 0) replaced by `value`, padded with empty fields when
/// shorter; unchanged for n below 0.
std::string set_comma_field(std::string_view line, int n, std::string_view value);

/// The entries laid out as a table, one line per row from the top of the drawing, the cells
/// joined by `separator`. Each entry goes to its nearest column and row cluster; a later
/// entry in the same cell replaces an earlier one; every row has at least two cells. Entries
/// without a position are left out; no entries give no lines.
std::vector<std::string> build_text_table(const std::vector<DxfTextEntry>& entries,
                                          double tolerance_x, double tolerance_y,
                                          std::string_view separator);

/// The lines the DXF route hands to the finishing step: the entries' texts, or the table
/// when ComboBox2 shows "表形式" (tolerances already checked as numbers).
std::vector<std::string> entry_lines(const std::vector<DxfTextEntry>& entries,
                                     const TextToolOptions& options, double tolerance_x,
                                     double tolerance_y);

} // namespace tessaly
