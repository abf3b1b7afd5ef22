// The built-in fastener tables, the nut's derived column, the kinds and their length lists.
#include "tables/bolt_tables.h"

#include "base/text_fields.h"

#include <algorithm>

namespace tessaly {

// Rows follow the screw-hole table's nominal order; the {} at index 2 is the empty M2.6 row that
// keeps the indexes parallel.
HexSocketBoltTable builtin_hex_socket_bolt_table() {
    // 呼び, 頭径, 高さ, 六角, 長さ, full_thread_limit, thread_length
    return {{
        {"M2", 3.8, 2, 1.5, "3,4,5,6,8,10,12,16,20", 16, 16},
        {"M2.5", 4.5, 2.5, 2, "4,5,6,8,10,12,16,20,25", 20, 17},
        {},
        {"M3", 5.5, 3, 2.5, "5,6,8,10,12,16,20,25,30", 20, 18},
        {"M4", 7, 4, 3, "6,8,10,12,16,20,25,30,35,40", 25, 20},
        {"M5", 8.5, 5, 4, "8,10,12,16,20,25,30,35,40,45,50", 25, 22},
        {"M6", 10, 6, 5, "10,12,16,20,25,30,35,40,45,50,55,60", 30, 24},
        {"M8", 13, 8, 6, "12,16,20,25,30,35,40,45,50,55,60,65,70,80", 35, 28},
        {"M10", 16, 10, 8, "16,20,25,30,35,40,45,50,55,60,65,70,80,90,100", 40, 32},
        {"M12", 18, 12, 10, "20,25,30,35,40,45,50,55,60,65,70,80,90,100,110,120", 50, 36},
        {"M14", 21, 14, 12, "25,30,35,40,45,50,55,60,65,70,80,90,100,110,120,130,140", 55, 40},
        {"M16", 24, 16, 14, "25,30,35,40,45,50,55,60,65,70,80,90,100,110,120,130,140,150,160", 60,
         44},
        {"M20", 30, 20, 17, "30,35,40,45,50,55,60,65,70,80,90,100,110,120,130,140,150,160,180,200",
         70, 52},
        {"M24", 36, 24, 19, "40,45,50,55,60,65,70,80,90,100,110,120,130,140,150,160,180,200", 80,
         60},
    }};
}

// Same row order as the hex socket table; the ｋ’ column here is also what the nut's ｋ’ is derived
// from.
HexBoltTable builtin_hex_bolt_table() {
    // 呼び, 六角, 高さ, ｋ’, 長さ, full_thread_limit, thread_length
    return {{
        {"M2", 4, 1.4, 1.221, "4,5,6,8,10,12,16,20", 12, 10},
        {"M2.5", 5, 1.7, 1.4763, "5,6,8,10,12,16,20,25", 12, 11},
        {},
        {"M3", 5.5, 2, 1.7539, "6,8,10,12,16,20,25,30", 16, 12},
        {"M4", 7, 2.8, 2.4868, "8,10,12,16,20,25,30,35,40", 20, 14},
        {"M5", 8, 3.5, 3.142, "10,12,16,20,25,30,35,40,45,50", 20, 16},
        {"M6", 10, 4, 3.5526, "12,16,20,25,30,35,40,45,50,55,60", 25, 18},
        {"M8", 13, 5.3, 4.7183, "16,20,25,30,35,40,45,50,55,60,65,70,80", 35, 22},
        {"M10", 16, 6.4, 5.6841, "20,25,30,35,40,45,50,55,60,65,70,80,90,100", 40, 26},
        {"M12", 18, 7.5, 6.6946, "25,30,35,40,45,50,55,60,65,70,80,90,100,110,120", 45, 30},
        {"M14", 21, 8.8, 7.8604, "30,35,40,45,50,55,60,65,70,80,90,100,110,120,130,140", 55, 34},
        {"M16", 24, 10, 8.9261, "30,35,40,45,50,55,60,65,70,80,90,100,110,120,130,140,150", 60, 38},
        {"M20", 30, 12.5, 11.1577, "40,45,50,55,60,65,70,80,90,100,110,120,130,140,150", 70, 46},
        {"M24", 36, 15, 13.3892, "40,45,50,55,60,65,70,80,90,100,110,120,130,140,150", 80, 54},
    }};
}

// ｋ’ is 0 in every row until derive_nut_straight_heights fills it from the hex bolt table.
HexNutTable builtin_hex_nut_table() {
    // 呼び, 六角, 高さ, ｋ’ (derived later)
    return {{
        {"M2", 4, 1.6, 0},
        {"M2.5", 5, 2, 0},
        {},
        {"M3", 5.5, 2.4, 0},
        {"M4", 7, 3.2, 0},
        {"M5", 8, 4.7, 0},
        {"M6", 10, 5.2, 0},
        {"M8", 13, 6.8, 0},
        {"M10", 16, 8.4, 0},
        {"M12", 18, 10.8, 0},
        {"M14", 21, 12.8, 0},
        {"M16", 24, 14.8, 0},
        {"M20", 30, 18, 0},
        {"M24", 36, 21.5, 0},
    }};
}

// The empty rows at index 2 (M2.6) and index 10 (M14) keep the table parallel to the others; its
// length lists hold fractional lengths such as 2.5.
SetScrewTable builtin_set_screw_table() {
    // 呼び, 六角, 長さ, full_thread_limit, thread_length
    return {{
        {"M2", 0.9, "2,2.5,3,4,5,6,8,10", 10, 10},
        {"M2.5", 1.3, "2,2.5,3,4,5,6,8,10,12", 12, 12},
        {},
        {"M3", 1.5, "2,2.5,3,4,5,6,8,10,12,16", 16, 16},
        {"M4", 2, "2.5,3,4,5,6,8,10,12,16,20", 20, 20},
        {"M5", 2.5, "3,4,5,6,8,10,12,16,20,25", 25, 25},
        {"M6", 3, "4,5,6,8,10,12,16,20,25,30", 30, 30},
        {"M8", 4, "5,6,8,10,12,16,20,25,30,35,40", 40, 40},
        {"M10", 5, "6,8,10,12,16,20,25,30,35,40,45,50", 50, 50},
        {"M12", 6, "8,10,12,16,20,25,30,35,40,45,50,55,60", 60, 60},
        {},
        {"M16", 8, "10,12,16,20,25,30,35,40,45,50,55,60", 60, 60},
        {"M20", 10, "12,16,20,25,30,35,40,45,50,55,60", 60, 60},
        {"M24", 12, "16,20,25,30,35,40,45,50,55,60", 60, 60},
    }};
}

// The only table here with no empty row: M2.6 is listed. There are no length or thread columns.
WasherTable builtin_washer_table() {
    // 呼び, ＳＷ径, ＳＷ厚, Ｗ径, Ｗ厚
    return {{
        {"M2", 4.4, 0.5, 5, 0.3},
        {"M2.5", 5.2, 0.6, 6.5, 0.5},
        {"M2.6", 5.5, 0.6, 6.5, 0.5},
        {"M3", 5.9, 0.7, 7, 0.5},
        {"M4", 7.6, 1, 9, 0.8},
        {"M5", 9.2, 1.3, 10, 1},
        {"M6", 12.2, 1.5, 12.5, 1.6},
        {"M8", 15.4, 2, 17, 1.6},
        {"M10", 18.4, 2.5, 21, 2},
        {"M12", 21.5, 3, 24, 2.5},
        {"M14", 24.5, 3.5, 28, 2.5},
        {"M16", 28, 4, 30, 3},
        {"M20", 33.8, 5.1, 37, 3},
        {"M24", 40.3, 5.9, 44, 4},
    }};
}

// Relies on both tables giving the same size the same index. Example M6: 5.2 − (4 − 3.5526) =
// 4.7526. Empty nut rows are skipped; in the built-in tables the matching bolt rows are empty too.
void derive_nut_straight_heights(HexNutTable& nuts, const HexBoltTable& bolts) {
    for (std::size_t i = 0; i < nuts.size(); ++i) {
        if (nuts[i].name.empty()) continue;
        nuts[i].straight_height =
            nuts[i].height - (bolts[i].head_height - bolts[i].straight_height);
    }
}

FastenerTables build_fastener_tables() {
    // Positional aggregate initialization: the order must follow the members of FastenerTables,
    // where set_screw and washer come before the small-screw tables.
    FastenerTables tables{
        builtin_hex_socket_bolt_table(), builtin_hex_bolt_table(),
        builtin_hex_nut_table(),         builtin_set_screw_table(),
        builtin_washer_table(),          builtin_pan_screw_table(),
        builtin_round_screw_table(),     builtin_countersunk_screw_table(),
        builtin_truss_screw_table(),     builtin_binding_screw_table(),
    };
    // Runs only after both tables exist; before this every nut ｋ’ is 0.
    derive_nut_straight_heights(tables.hex_nut, tables.hex_bolt);
    return tables;
}

// Linear search over the ten names; the index becomes the kind, so the names must stay in
// FastenerKind order. An unknown text, an empty one included, gives nothing.
std::optional<FastenerKind> fastener_kind(std::string_view text) {
    for (std::size_t i = 0; i < fastener_kind_names.size(); ++i)
        if (fastener_kind_names[i] == text) return static_cast<FastenerKind>(i);
    return std::nullopt;
}

// Indexes without a check: `kind` must be one of the ten enumerators.
std::string_view fastener_kind_name(FastenerKind kind) {
    return fastener_kind_names[static_cast<std::size_t>(kind)];
}

// Every enumerator has a case; the return after the switch is reached only by a value that is none
// of them.
bool is_small_screw(FastenerKind kind) {
    switch (kind) {
        case FastenerKind::pan_screw:
        case FastenerKind::countersunk_screw:
        case FastenerKind::raised_countersunk_screw:
        case FastenerKind::truss_screw:
        case FastenerKind::binding_screw:
        case FastenerKind::round_screw:
            return true;
        case FastenerKind::hex_socket_bolt:
        case FastenerKind::hex_bolt:
        case FastenerKind::hex_nut:
        case FastenerKind::set_screw:
            return false;
    }
    return false;
}

namespace {

// An index past the table's end gives an empty list, never an out-of-range read; an empty row
// gives its own empty length list.
template <typename Table> std::string_view lengths_of(const Table& table, std::size_t row) {
    return row < table.size() ? std::string_view(table[row].lengths) : std::string_view();
}

// Scans every row. Without the empty check, an empty nominal would match the nameless rows such as
// M2.6.
template <typename Table> bool has_row_named(const Table& table, std::string_view nominal) {
    // An empty row never matches: a nominal text is never empty on the page.
    return !nominal.empty() && std::any_of(table.begin(), table.end(),
                                           [&](const auto& row) { return row.name == nominal; });
}

} // namespace

// Both countersunk kinds read the same table, and the nut never has lengths. The return after the
// switch covers only a value outside the enumerators.
std::string_view standard_lengths(const FastenerTables& tables, FastenerKind kind,
                                  std::size_t row) {
    switch (kind) {
        case FastenerKind::hex_socket_bolt:
            return lengths_of(tables.hex_socket_bolt, row);
        case FastenerKind::hex_bolt:
            return lengths_of(tables.hex_bolt, row);
        case FastenerKind::hex_nut:
            return {};
        case FastenerKind::pan_screw:
            return lengths_of(tables.pan_screw, row);
        case FastenerKind::countersunk_screw:
        case FastenerKind::raised_countersunk_screw:
            return lengths_of(tables.countersunk_screw, row);
        case FastenerKind::truss_screw:
            return lengths_of(tables.truss_screw, row);
        case FastenerKind::binding_screw:
            return lengths_of(tables.binding_screw, row);
        case FastenerKind::round_screw:
            return lengths_of(tables.round_screw, row);
        case FastenerKind::set_screw:
            return lengths_of(tables.set_screw, row);
    }
    return {};
}

// Items are kept as text, so a length such as "2.5" stays exactly as written.
std::vector<std::string> length_items(std::string_view lengths) {
    std::vector<std::string> items;
    // Each field drops one comma, so the walk ends within the text's length.
    for (int i = 0;; ++i) {
        std::string field = comma_field(lengths, i);
        if (field.empty()) break;
        items.push_back(std::move(field));
    }
    return items;
}

// Serves every kind that is not a small screw: with the built-in table M2.6 fails and every other
// size passes.
bool bolt_size_available(const FastenerTables& tables, std::string_view nominal) {
    return has_row_named(tables.hex_socket_bolt, nominal);
}

// Only the pan screw table is read; the other small-screw tables are not consulted.
bool small_screw_size_available(const FastenerTables& tables, std::string_view nominal) {
    return has_row_named(tables.pan_screw, nominal);
}

// Fails for M2.6 and M14, whose rows are blank in builtin_set_screw_table.
bool set_screw_size_available(const FastenerTables& tables, std::string_view nominal) {
    return has_row_named(tables.set_screw, nominal);
}

} // namespace tessaly
