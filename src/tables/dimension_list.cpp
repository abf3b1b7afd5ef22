// The dimension list text: sections of padded, comma-separated rows.
#include "tables/dimension_list.h"

#include "base/text_fields.h"
#include "platform/cp932.h"

#include <array>
#include <charconv>

namespace tessaly {
namespace {

// Every line of the list ends in CRLF: titles, headers and rows alike.
constexpr std::string_view crlf = "\r\n";

// One section of the list: value_count numeric columns follow 呼び in `header`, and when the field
// after them is 長さ the row's length list is appended.
struct SectionSpec {
    DimensionTable table;
    std::string_view title;
    std::string_view header;
    std::size_t value_count;
};

// The trailing spaces of the headers are deliberate: they widen the columns.
constexpr std::array<SectionSpec, 11> sections = {{
    {DimensionTable::screw_hole, "ねじ穴",
     "呼び,呼び径,下穴径,ボルト穴径,座ぐり径,座ぐり深,皿座ぐり深", 6},
    {DimensionTable::hex_socket_bolt, "六角穴付きボルト", "呼び,頭径 ,高さ ,六角 ,長さ", 3},
    {DimensionTable::hex_bolt, "六角ボルト", "呼び,六角 ,高さ ,ｋ’   ,長さ", 3},
    {DimensionTable::hex_nut, "六角ナット", "呼び,六角 ,高さ ,ｋ’   ", 3},
    {DimensionTable::pan_screw, "なべ小ねじ", "呼び,頭径 ,高さ ,ｒ１ ,ｒ２ ,十字 ,長さ", 5},
    {DimensionTable::countersunk_screw, "皿、丸皿小ねじ",
     "呼び,頭径 ,高さ ,ｆ   ,十字（皿）,十字（丸皿）,長さ", 5},
    {DimensionTable::truss_screw, "トラス小ねじ", "呼び,頭径 ,高さ ,ｒ   ,十字 ,長さ", 4},
    {DimensionTable::binding_screw, "バインド小ねじ", "呼び,頭径 ,ｋ   ,ｆ   ,十字 ,長さ", 4},
    {DimensionTable::round_screw, "丸小ねじ", "呼び,頭径 ,高さ ,ｒ１ ,ｒ２ ,十字 ,長さ", 5},
    {DimensionTable::set_screw, "止めねじ", "呼び,六角 ,長さ", 1},
    {DimensionTable::washer, "ＳＷ＆Ｗ", "呼び,ＳＷ径,ＳＷ厚,Ｗ径 ,Ｗ厚 ", 4},
}};

// Linear lookup by table; the fallback to the first spec is reached only if an enumerator has no
// row.
const SectionSpec& spec_of(DimensionTable table) {
    for (const SectionSpec& spec : sections)
        if (spec.table == table) return spec;
    return sections.front(); // every enumerator has a row above
}

// printf's "%W.Pf" without the C locale: right-aligned in `width`, `decimals` places.
std::string fixed(double value, int width, int decimals) {
    // A value too wide for the buffer, or any other to_chars failure, gives a field of spaces
    // `width` wide; longer text is never cut. Example: fixed(3.5, 5, 2) gives " 3.50".
    std::array<char, 400> buffer{}; // room for the widest double in fixed notation
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    // On failure the end is the buffer's start, so the text is empty before padding.
    std::string text(buffer.data(), result.ec == std::errc() ? result.ptr : buffer.data());
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// One list row per table row, named and empty rows alike; format_table_section drops the empty
// ones.
template <typename Table, typename Values>
std::vector<DimensionListRow> rows_of(const Table& table, Values values) {
    std::vector<DimensionListRow> rows;
    for (const auto& row : table)
        rows.push_back({row.name, values(row), {}});
    return rows;
}

// As rows_of, but also copies the row's length list for the 長さ column.
template <typename Table, typename Values>
std::vector<DimensionListRow> rows_with_lengths(const Table& table, Values values) {
    std::vector<DimensionListRow> rows;
    for (const auto& row : table)
        rows.push_back({row.name, values(row), row.lengths});
    return rows;
}

// Six values in header order: 呼び径, 下穴径, ボルト穴径, 座ぐり径, 座ぐり深 and 皿座ぐり深 come from d, d0, d1, D, H2 and
// e.
std::vector<DimensionListRow> screw_hole_rows(const ScrewHoleTable& screw_holes) {
    return rows_of(screw_holes, [](const ScrewHoleRow& r) {
        return std::vector<double>{r.d, r.d0, r.d1, r.D, r.H2, r.e};
    });
}

} // namespace

// Title, header and value count all come from the one spec row of `table`.
std::string_view dimension_table_title(DimensionTable table) {
    return spec_of(table).title;
}

std::string_view dimension_table_header(DimensionTable table) {
    return spec_of(table).header;
}

std::size_t dimension_table_value_count(DimensionTable table) {
    return spec_of(table).value_count;
}

// Widths are CP932 byte counts, so a full-width character counts as two: "M2" under "呼び" (4 bytes)
// becomes "M2  ", and a 5-byte number under "頭径 " gets no padding. Text wider than the model is
// left whole.
std::string pad_to_width(std::string_view text, std::string_view model) {
    std::string padded(text);
    const std::size_t width = cp932::byte_length(model);
    const std::size_t length = cp932::byte_length(text);
    if (length < width) padded.append(width - length, ' ');
    return padded;
}

// The 長さ column is found from the header: for the hex socket bolt n = 3 and field 4 is 長さ, so
// lengths follow; the nut's header has only four fields, so none are written.
std::string format_table_section(std::string_view title, std::string_view header, std::size_t n,
                                 const std::vector<DimensionListRow>& rows) {
    std::string text(title);
    text += crlf;
    text += header;
    text += crlf;
    // Chosen by title: only the hex bolt and hex nut sections use four decimals, and only in value
    // column 2 (ｋ’), whose header field "ｋ’   " is 7 bytes wide, as fixed(value, 7, 4) fills.
    const bool four_decimals = title == "六角ボルト" || title == "六角ナット";
    const bool with_lengths = comma_field(header, static_cast<int>(n) + 1) == "長さ";
    for (const DimensionListRow& row : rows) {
        const std::string name = pad_to_width(row.name, comma_field(header, 0));
        // Skips rows whose padded name has no 'M', which drops the nameless rows such as M2.6 in
        // the bolt tables; padding adds only spaces, so it cannot supply one.
        if (name.find('M') == std::string::npos) continue;
        text += name;
        for (std::size_t i = 0; i < n; ++i) {
            // A row with fewer than n values gets 0 in the missing columns, printed as " 0.00".
            const double value = i < row.values.size() ? row.values[i] : 0.0;
            const std::string number =
                four_decimals && i == 2 ? fixed(value, 7, 4) : fixed(value, 5, 2);
            text += ',';
            text += pad_to_width(number, comma_field(header, static_cast<int>(i) + 1));
        }
        if (with_lengths) {
            text += ',';
            text += row.lengths;
        }
        text += crlf;
    }
    return text;
}

std::vector<DimensionListRow> dimension_list_rows(DimensionTable table,
                                                  const ScrewHoleTable& screw_holes,
                                                  const FastenerTables& fasteners) {
    using V = std::vector<double>;
    // The return after the switch covers only a value outside the enumerators.
    switch (table) {
        case DimensionTable::screw_hole:
            return screw_hole_rows(screw_holes);
        case DimensionTable::hex_socket_bolt:
            return rows_with_lengths(fasteners.hex_socket_bolt, [](const HexSocketBoltRow& r) {
                return V{r.head_diameter, r.head_height, r.socket};
            });
        case DimensionTable::hex_bolt:
            return rows_with_lengths(fasteners.hex_bolt, [](const HexBoltRow& r) {
                return V{r.across_flats, r.head_height, r.straight_height};
            });
        // Nut and washer rows carry no length list, and their headers have no 長さ field either.
        case DimensionTable::hex_nut:
            return rows_of(fasteners.hex_nut, [](const HexNutRow& r) {
                return V{r.across_flats, r.height, r.straight_height};
            });
        case DimensionTable::pan_screw:
            return rows_with_lengths(fasteners.pan_screw, [](const PanScrewRow& r) {
                return V{r.head_diameter, r.head_height, r.top_radius, r.edge_radius,
                         r.cross_recess};
            });
        case DimensionTable::countersunk_screw: {
            std::vector<DimensionListRow> rows;
            for (std::size_t i = 0; i < fasteners.countersunk_screw.size(); ++i) {
                const CountersunkScrewRow& r = fasteners.countersunk_screw[i];
                // The list shows the head height where the table keeps the rim height.
                const double k = r.rim_height + (r.head_diameter - screw_holes[i].d) * 0.5;
                rows.push_back({r.name,
                                {r.head_diameter, k, r.crown_height, r.cross_recess_flat,
                                 r.cross_recess_raised},
                                r.lengths});
            }
            return rows;
        }
        case DimensionTable::truss_screw:
            return rows_with_lengths(fasteners.truss_screw, [](const TrussScrewRow& r) {
                return V{r.head_diameter, r.head_height, r.top_radius, r.cross_recess};
            });
        case DimensionTable::binding_screw:
            return rows_with_lengths(fasteners.binding_screw, [](const BindingScrewRow& r) {
                return V{r.head_diameter, r.body_height, r.crown_height, r.cross_recess};
            });
        case DimensionTable::round_screw:
            return rows_with_lengths(fasteners.round_screw, [](const RoundScrewRow& r) {
                return V{r.head_diameter, r.head_height, r.top_radius, r.edge_radius,
                         r.cross_recess};
            });
        case DimensionTable::set_screw:
            return rows_with_lengths(fasteners.set_screw,
                                     [](const SetScrewRow& r) { return V{r.socket}; });
        case DimensionTable::washer:
            return rows_of(fasteners.washer, [](const WasherRow& r) {
                return V{r.spring_diameter, r.spring_thickness, r.plain_diameter,
                         r.plain_thickness};
            });
    }
    return {};
}

// The spec is looked up once, and its title, header and value count go to the shared formatter.
std::string dimension_list_section(DimensionTable table, const ScrewHoleTable& screw_holes,
                                   const FastenerTables& fasteners) {
    const SectionSpec& spec = spec_of(table);
    return format_table_section(spec.title, spec.header, spec.value_count,
                                dimension_list_rows(table, screw_holes, fasteners));
}

// The screw-hole section on its own; it builds its rows straight from the screw-hole table and
// needs no fastener tables.
std::string screw_hole_dimension_list(const ScrewHoleTable& screw_holes) {
    const SectionSpec& spec = spec_of(DimensionTable::screw_hole);
    return format_table_section(spec.title, spec.header, spec.value_count,
                                screw_hole_rows(screw_holes));
}

// Sections come in the order of bolt_page_dimension_tables. Each one already ends in CRLF, so the
// extra CRLF before every section after the first leaves a blank line between them.
std::string bolt_dimension_list(const ScrewHoleTable& screw_holes,
                                const FastenerTables& fasteners) {
    std::string text;
    for (const DimensionTable table : bolt_page_dimension_tables) {
        if (!text.empty()) text += crlf;
        text += dimension_list_section(table, screw_holes, fasteners);
    }
    return text;
}

} // namespace tessaly
