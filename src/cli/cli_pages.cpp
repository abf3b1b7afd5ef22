// The palette's pages as the command line sets them up, one registration per page.
#include "cli/cli_pages.h"

#include "cli/keyway_commands.h"
#include "draw/bolt.h"
#include "draw/bolt_page.h"
#include "draw/centre_line.h"
#include "draw/chamfer_label.h"
#include "draw/finish_mark.h"
#include "draw/keyway.h"
#include "draw/ring_groove.h"
#include "draw/screw_hole.h"
#include "draw/xy_data.h"
#include "settings/ini_file.h"
#include "tables/bolt_tables.h"

#include <array>
#include <fstream>
#include <iterator>
#include <memory>

namespace tessaly {
namespace {

// The captions left usable when a page is not in arrow mode; the screw-hole, bolt, centre-line and
// XY pages use this list, and prepare_chamfer starts from the same two before adding its corner
// buttons.
const std::vector<std::string> plan_buttons = {"作図", "↓"};
// Used whenever a page's arrow_mode is set, and always by the finish, keyway and ring-groove
// pages.
const std::vector<std::string> arrow_buttons = {"↓", "↑", "←", "→"};

// Sets every value with `set`, refusing a control given twice.
template <typename Find, typename Set>
std::optional<std::string> set_all(const PageArgs& args, Find find, Set set) {
    // Holds each control already seen, as `find` maps a word's name, so two different words that
    // name the same control are caught as a repeat.
    std::vector<std::string_view> seen;
    for (const PageAssignment& a : args.values) {
        // Values are applied in the order given and the first error stops the loop, so later words
        // are never applied; e.g. X=1 then X=2 sets X to 1, then returns "X が二度指定されています". A name
        // that `find` cannot map passes this check and is left to `set`.
        if (auto error = repeated_control(seen, find(a.name))) return error;
        if (auto error = set(a.name, a.value)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> prepare_screw_hole(const PageArgs& args, PreparedPage& out) {
    // Copied out of the settings so the lambdas below can hold their own copy after `args` is
    // gone.
    const ScrewHoleTable table = args.settings.screw_holes;
    ScrewHolePage page;
    apply_screw_hole_settings(args.settings, page);
    if (auto error = set_all(args, screw_hole_control, [&](auto name, auto value) {
            return set_screw_hole_control(table, page, name, value);
        }))
        return error;
    // The page logic's refusal is the availability check's, which the request shows.
    screw_hole_kind_changed(table, page);
    // Chosen only after the page logic has run, because arrow_mode is read from the page as the
    // kind change leaves it.
    out.buttons = page.arrow_mode ? arrow_buttons : plan_buttons;
    // Both table and page are captured by value, so the request stays usable after this function
    // returns and later edits to `page` do not reach it.
    out.request.check = [table, page] { return check_screw_hole_page(table, page); };
    out.request.layers = [page](const std::string& current_layer) {
        return screw_hole_layers(page, current_layer);
    };
    // One builder feeds both the generator and the refusal check, so the refusal is judged on
    // exactly the drawing that would be produced.
    const BlockBuilder build = [table, page](std::string_view direction,
                                             const struct_dxf_layer& layers) {
        return draw_screw_hole(table, page, direction, layers);
    };
    out.request.generate = block_generator(build);
    out.request.refusal = block_refusal_check(build);
    return std::nullopt;
}

std::optional<std::string> prepare_bolt(const PageArgs& args, PreparedPage& out) {
    const ScrewHoleTable holes = args.settings.screw_holes;
    // Built once and shared through the pointer, so the check and the builder use one table set,
    // and copying the request copies only the pointer.
    auto tables = std::make_shared<const FastenerTables>(build_fastener_tables());
    BoltPage page;
    apply_bolt_settings(args.settings, page);
    // Set only when the length control is given and set_bolt_control accepted the value.
    std::optional<std::string> typed_length;
    if (auto error = set_all(args, bolt_control, [&](auto name, auto value) {
            auto refused = set_bolt_control(holes, page, name, value);
            // The control is looked up through bolt_control, so the length is caught whether the
            // word used its name or its label.
            if (!refused && bolt_control(name) == "ComboBox8") typed_length = std::string(value);
            return refused;
        }))
        return error;
    // Size, kind and view first rebuild the length list; a length given is typed over it.
    bolt_page_changed(*tables, page);
    if (typed_length) page.length = *typed_length;
    bolt_pen_mode_changed(page);
    out.buttons = page.arrow_mode ? arrow_buttons : plan_buttons;
    out.request.check = [tables, page] { return check_bolt_page(*tables, page); };
    out.request.layers = [page](const std::string& current_layer) {
        return bolt_page_layers(page, current_layer);
    };
    const BlockBuilder build = [tables, holes, page](std::string_view direction,
                                                     const struct_dxf_layer& layers) {
        return draw_bolt(*tables, holes, page, direction, layers);
    };
    out.request.generate = block_generator(build);
    out.request.refusal = block_refusal_check(build);
    return std::nullopt;
}

} // namespace

// depth, extra and overhang come from the screw-hole panel's settings; centre_overhang and
// screw_centre_layer are also what setup_centre_line_page reads.
void apply_screw_hole_settings(const PaletteSettings& s, ScrewHolePage& page) {
    page.depth = s.depth;
    page.extra = s.extra_drill;
    page.thick_layer = s.screw_thick_layer;
    page.thin_layer = s.screw_thin_layer;
    page.hidden_layer = s.screw_hidden_layer;
    page.centre_layer = s.screw_centre_layer;
    page.overhang = s.centre_overhang;
}

void apply_bolt_settings(const PaletteSettings& s, BoltPage& page) {
    page.explode = s.bolt_explode;
    page.thick_layer = s.bolt_thick_layer;
    // Inverted: a settings file in layer mode (true) leaves the page in colour mode false, and the
    // other way round.
    page.colour_mode = !s.bolt_layer_mode;
    page.thin_colour = s.bolt_thin_colour;
    page.thin_layer = s.bolt_thin_layer;
    page.hidden_colour = s.bolt_hidden_colour;
    page.hidden_layer = s.bolt_hidden_layer;
}

// Settings values go in first, then the NAME=VALUE words, so a word always overrides the saved
// value of the same field.
std::optional<std::string> setup_finish_page(const PageArgs& args, FinishMarkPage& page) {
    page.size = args.settings.finish_size;
    page.layer = args.settings.finish_layer;
    return set_all(args, finish_mark_control, [&](auto name, auto value) {
        return set_finish_mark_control(page, name, value);
    });
}

std::optional<std::string> setup_chamfer_page(const PageArgs& args, ChamferPage& page) {
    page.text = args.settings.chamfer_text;
    page.text_height = args.settings.chamfer_text_height;
    page.layer = args.settings.chamfer_layer;
    page.label = args.settings.chamfer_label;
    return set_all(args, chamfer_control,
                   [&](auto name, auto value) { return set_chamfer_control(page, name, value); });
}

std::optional<std::string> setup_centre_line_page(const PageArgs& args, CentreLinePage& page) {
    page.overhang = args.settings.centre_overhang;
    page.centre_layer = args.settings.screw_centre_layer;
    return set_all(args, centre_line_control, [&](auto name, auto value) {
        return set_centre_line_control(page, name, value);
    });
}

std::optional<std::string> setup_xy_page(const PageArgs& args, XyPage& page) {
    return set_all(args, xy_control,
                   [&](auto name, auto value) { return set_xy_control(page, name, value); });
}

namespace {

std::optional<std::string> prepare_finish(const PageArgs& args, PreparedPage& out) {
    FinishMarkPage page;
    if (auto error = setup_finish_page(args, page)) return error;
    out.buttons = arrow_buttons;
    out.request = finish_mark_request(page);
    return std::nullopt;
}

std::optional<std::string> prepare_chamfer(const PageArgs& args, PreparedPage& out) {
    ChamferPage page;
    if (auto error = setup_chamfer_page(args, page)) return error;
    // The chamfer page's buttons are 作図, ↓, then one button per entry of chamfer_corners, in that
    // order.
    out.buttons = {"作図", "↓"};
    for (const std::string_view corner : chamfer_corners)
        out.buttons.emplace_back(corner);
    out.request = chamfer_request(page);
    return std::nullopt;
}

std::optional<std::string> prepare_centre_line(const PageArgs& args, PreparedPage& out) {
    CentreLinePage page;
    if (auto error = setup_centre_line_page(args, page)) return error;
    out.buttons = centre_line_arrow_mode(page) ? arrow_buttons : plan_buttons;
    out.request = centre_line_request(page);
    return std::nullopt;
}

std::optional<std::string> prepare_xy(const PageArgs& args, PreparedPage& out) {
    XyPage page;
    if (auto error = setup_xy_page(args, page)) return error;
    // The controls are checked before --data, so a bad NAME=VALUE is reported even when the data
    // file is also missing.
    if (!args.data_file)
        return "ＸＹ座標 には --data FILE が要ります / the ＸＹ座標 page needs --data FILE";
    XyEnvironment env;
    // The name is copied into the reader and the file is read only when the request calls
    // read_source; a read or decode failure comes back through `message` with nullopt.
    const std::string file = *args.data_file;
    env.read_source = [file](std::string& message) -> std::optional<std::vector<std::string>> {
        std::vector<std::string> lines;
        if (auto error = read_data_file(file, lines)) {
            message = *error;
            return std::nullopt;
        }
        return lines;
    };
    env.coordinate_file = args.coordinate_file;
    out.buttons = plan_buttons;
    out.request = xy_request(page, std::move(env));
    return std::nullopt;
}

// The keyway and ring pages start with the selection rules and fit class of the settings.
SelectionSettings selection_settings(const PageArgs& args) {
    return {args.settings.nominal_rules, args.settings.keyway_fit};
}

// Copies the words in order with no repeat check of their own; unlike set_all, what a repeated
// control does here is up to keyway_page_of and ring_groove_page_of.
std::vector<PageValue> page_values(const PageArgs& args) {
    std::vector<PageValue> values;
    for (const PageAssignment& a : args.values)
        values.emplace_back(a.name, a.value);
    return values;
}

std::optional<std::string> prepare_keyway(const PageArgs& args, PreparedPage& out) {
    KeywayPage page;
    if (auto error = keyway_page_of(selection_settings(args), page_values(args), page))
        return error;
    out.buttons = arrow_buttons; // 作図 is disabled on this page
    out.request = keyway_page_request(page);
    return std::nullopt;
}

std::optional<std::string> prepare_ring_groove(const PageArgs& args, PreparedPage& out) {
    RingGroovePage page;
    if (auto error = ring_groove_page_of(selection_settings(args), page_values(args), page))
        return error;
    out.buttons = arrow_buttons;
    out.request = ring_groove_page_request(page);
    return std::nullopt;
}

// One line per page, in the palette's tab order.
const std::vector<CliPage>& pages() {
    // A function-local static built on first call, so cli_pages' span and the pointers
    // find_cli_page returns stay valid for the rest of the program.
    static const std::vector<CliPage> list = {
        {"ねじ穴", screw_hole_controls, prepare_screw_hole},
        {"ボルト", bolt_controls, prepare_bolt},
        {"面取寸法", chamfer_controls, prepare_chamfer},
        {"仕上", finish_mark_controls, prepare_finish},
        {"キー溝", keyway_controls, prepare_keyway},
        {"止め輪溝", ring_groove_controls, prepare_ring_groove},
        {"中心線", centre_line_controls, prepare_centre_line},
        {"ＸＹ座標", xy_controls, prepare_xy},
    };
    return list;
}

} // namespace

std::span<const CliPage> cli_pages() {
    return pages();
}

// Exact, case-sensitive match against the tab caption; any other spelling, including an English
// name, gives nullptr.
const CliPage* find_cli_page(std::string_view name) {
    for (const CliPage& page : pages())
        if (page.name == name) return &page;
    return nullptr;
}

std::optional<std::string> read_data_file(const std::string& file,
                                          std::vector<std::string>& lines) {
    // Building the path from a u8string makes the argument's bytes read as UTF-8 rather than in
    // the narrow locale encoding, so Japanese file names open on every platform.
    const std::filesystem::path path(std::u8string(file.begin(), file.end()));
    // Binary mode keeps line endings and any BOM intact for the decoder.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "--data のファイルを読めません / cannot read the --data file: " + file;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The open succeeded but the read failed part way; an empty file is not an error here and goes
    // to the decoder as zero bytes.
    if (in.bad()) return "--data のファイルを読めません / cannot read the --data file: " + file;
    // nullopt when the bytes fit none of UTF-8 with a BOM, UTF-16 with a BOM or CP932, as the
    // error text lists.
    std::optional<std::vector<std::string>> decoded = decode_coordinate_text(bytes);
    if (!decoded)
        return "--data のファイルは UTF-8 (BOM 付き)、UTF-16 (BOM 付き)、CP932 のどれでもありません"
               " / the --data file is neither UTF-8 with a BOM, UTF-16 with a BOM nor CP932: " +
               file;
    // `lines` is written only on success; on any error it is left as the caller passed it.
    lines = std::move(*decoded);
    return std::nullopt;
}

std::optional<std::string> load_cli_settings(const std::string& file, PaletteSettings& settings) {
    const std::filesystem::path path(std::u8string(file.begin(), file.end()));
    // Only missing and unreadable are refused; every other status goes on to load the document.
    const ProfileLoad load = ProfileDocument::load(path);
    if (load.status == ProfileStatus::missing)
        return "--settings のファイルがありません / no such settings file: " + file;
    if (load.status == ProfileStatus::unreadable)
        return "--settings のファイルを読めません / cannot read the settings file: " + file + " (" +
               load.error + ")";
    // The palette's place does not matter here.
    settings = load_palette_settings(load.document, WorkArea{0, 0, 1000, 1000}, 100, 100,
                                     builtin_screw_hole_table());
    return std::nullopt;
}

// Linear scan over the controls already seen; `seen` keeps views, so the strings they point at
// must outlive it.
std::optional<std::string> repeated_control(std::vector<std::string_view>& seen,
                                            std::optional<std::string_view> control) {
    // A word that maps to no control is neither refused nor recorded, so two such words never
    // count as a repeat.
    if (!control) return std::nullopt;
    for (const std::string_view earlier : seen)
        if (earlier == *control)
            return std::string(*control) + " が二度指定されています / is given twice";
    // Recorded only after the scan, so the first use of a control passes and only a second use is
    // refused.
    seen.push_back(*control);
    return std::nullopt;
}

} // namespace tessaly
