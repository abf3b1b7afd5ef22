// `tessaly-cli tables [NAME]`: the text the 寸法一覧 window shows, for a page or one table.
#include "cli/tables_command.h"

#include "tables/bolt_tables.h"
#include "tables/dimension_list.h"
#include "tables/screw_hole_table.h"

#include <array>
#include <optional>

namespace tessaly {
namespace {

// Shared by the help text and by every bad-arguments message, so both show the same usage line.
constexpr std::string_view usage_line = "使い方 / Usage: tessaly-cli tables [NAME]\n";

// What a NAME can stand for: a whole page's list or one table's section.
enum class Listing { screw_hole_page, bolt_page, section };

// One name a user may type. The two page listings fill in table but never read it; only
// Listing::section uses it.
struct ListingName {
    std::string_view name;
    Listing listing;
    DimensionTable table;
};

// Page names, section titles, the kind names of the bolt page and ASCII names for terminals
// without Japanese input. Section titles are taken from dimension_table_title.
constexpr std::array<ListingName, 18> listing_names = {{
    {"ねじ穴", Listing::screw_hole_page, DimensionTable::screw_hole},
    {"screw-hole", Listing::screw_hole_page, DimensionTable::screw_hole},
    {"ボルト", Listing::bolt_page, DimensionTable::hex_socket_bolt},
    {"bolt", Listing::bolt_page, DimensionTable::hex_socket_bolt},
    {"六角穴付ボルト", Listing::section, DimensionTable::hex_socket_bolt},
    {"hex-socket-bolt", Listing::section, DimensionTable::hex_socket_bolt},
    {"hex-bolt", Listing::section, DimensionTable::hex_bolt},
    {"hex-nut", Listing::section, DimensionTable::hex_nut},
    {"pan", Listing::section, DimensionTable::pan_screw},
    {"皿小ねじ", Listing::section, DimensionTable::countersunk_screw},
    {"丸皿小ねじ", Listing::section, DimensionTable::countersunk_screw},
    {"countersunk", Listing::section, DimensionTable::countersunk_screw},
    {"truss", Listing::section, DimensionTable::truss_screw},
    {"binding", Listing::section, DimensionTable::binding_screw},
    {"round", Listing::section, DimensionTable::round_screw},
    {"set-screw", Listing::section, DimensionTable::set_screw},
    {"washer", Listing::section, DimensionTable::washer},
    {"SW&W", Listing::section, DimensionTable::washer},
}};

// Section titles are tried before the fixed names, so a typed title always becomes a section of
// its own table. The returned entry's name is the typed word itself. An unknown word gives
// nullopt, and the caller then lists the valid names.
std::optional<ListingName> find_listing(std::string_view name) {
    for (const DimensionTable table : bolt_page_dimension_tables)
        if (dimension_table_title(table) == name) return ListingName{name, Listing::section, table};
    for (const ListingName& entry : listing_names)
        if (entry.name == name) return entry;
    return std::nullopt;
}

// Exit code 2 with nothing on standard output. The error stream gets the message, then the usage
// line, then a pointer to --help.
CliOutcome bad_arguments(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 2;
    outcome.err = "tessaly-cli: " + message + "\n" + std::string(usage_line) +
                  "詳しくは / see: tessaly-cli tables --help\n";
    return outcome;
}

} // namespace

std::string tables_usage() {
    std::string text(usage_line);
    text += "\n"
            "寸法一覧の表を出力します (UTF-8, 行末 CR LF、ウィンドウと同じ文字)。NAME がなければ\n"
            "ねじ穴のページとボルトのページの一覧を空行をはさんで続けて出力します。\n"
            "Prints the dimension list (UTF-8 with the window's CR LF line ends). Without NAME,\n"
            "the ねじ穴 page's list, an empty line, then the ボルト page's list.\n"
            "\n"
            "NAME:\n"
            "  ねじ穴 (screw-hole)      ねじ穴のページの一覧 / the screw-hole page's list\n"
            "  ボルト (bolt)            ボルトのページの一覧 (10 表) / the bolt page's list (10 "
            "tables)\n"
            "  表の見出し / a table's title:\n";
    // Each bolt-page table is printed with its title and, in brackets, the first ASCII alias in
    // listing_names that is a section of the same table. For the washer, "washer" comes before
    // "SW&W" in the list, so only "washer" is shown. A table with no ASCII alias gets its title
    // alone.
    for (const DimensionTable table : bolt_page_dimension_tables) {
        text += "    ";
        text += dimension_table_title(table);
        for (const ListingName& entry : listing_names) {
            // The first byte decides: every UTF-8 Japanese name starts with a byte of 0x80 or
            // more, so only ASCII names such as "hex-bolt" pass.
            const bool ascii =
                !entry.name.empty() && static_cast<unsigned char>(entry.name.front()) < 0x80;
            if (entry.listing == Listing::section && entry.table == table && ascii) {
                text += " (";
                text += entry.name;
                text += ")";
                break;
            }
        }
        text += "\n";
    }
    text += "  種類の名前も使えます (六角穴付ボルト、皿小ねじ、丸皿小ねじ) /\n"
            "  the bolt page's kind names serve too (六角穴付ボルト, 皿小ねじ, 丸皿小ねじ).\n"
            "\n"
            "終了コード / exit codes: 0 成功 / done, 2 引数の誤り / bad arguments\n";
    return text;
}

CliOutcome run_tables_command(const std::vector<std::string_view>& args) {
    // --help or -h anywhere among the words wins over every other check. For example, "tables foo
    // --help" prints the help and exits 0.
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            CliOutcome outcome;
            outcome.out = tables_usage();
            return outcome;
        }
    }
    // The word count is checked before the option check, so "tables -x y" reports too many names,
    // not the unknown option.
    if (args.size() > 1) return bad_arguments("NAME は一つだけです / give at most one NAME");
    // Help was handled above, so any remaining word that starts with "-" is an unknown option; a
    // NAME therefore can never begin with a dash.
    if (!args.empty() && args[0].starts_with("-"))
        return bad_arguments("不明なオプションです / unknown option: " + std::string(args[0]));

    // Both tables are built fresh for each run and shared by every listing below.
    const ScrewHoleTable screw_holes = builtin_screw_hole_table();
    const FastenerTables fasteners = build_fastener_tables();
    CliOutcome outcome;
    if (args.empty()) {
        // The CR LF between the two lists is what the help text calls the empty line between the
        // pages.
        outcome.out = screw_hole_dimension_list(screw_holes) + "\r\n" +
                      bolt_dimension_list(screw_holes, fasteners);
        return outcome;
    }
    const std::optional<ListingName> listing = find_listing(args[0]);
    if (!listing) {
        // The error lists the two page names and every section title, but not the ASCII aliases.
        std::string names = "ねじ穴, ボルト";
        for (const DimensionTable table : bolt_page_dimension_tables)
            names += ", " + std::string(dimension_table_title(table));
        return bad_arguments("不明な表です / unknown table: \"" + std::string(args[0]) +
                             "\"; 表 / tables: " + names);
    }
    // Only the section case uses the entry's table; the two page cases print whole lists.
    switch (listing->listing) {
        case Listing::screw_hole_page:
            outcome.out = screw_hole_dimension_list(screw_holes);
            break;
        case Listing::bolt_page:
            outcome.out = bolt_dimension_list(screw_holes, fasteners);
            break;
        case Listing::section:
            outcome.out = dimension_list_section(listing->table, screw_holes, fasteners);
            break;
    }
    return outcome;
}

} // namespace tessaly
