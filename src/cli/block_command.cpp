// `tessaly-cli block PAGE NAME=VALUE...`: options common to every page, the ねじ穴 page and the
// ボルト page.
#include "cli/block_command.h"

#include "base/number.h"
#include "cli/cli_pages.h"
#include "cli/keyway_commands.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "draw/bolt.h"
#include "draw/bolt_page.h"
#include "draw/keyway.h"
#include "draw/page_controls.h"
#include "draw/page_layers.h"
#include "draw/ring_groove.h"
#include "draw/screw_hole.h"
#include "dxf/dxf_writer.h"
#include "platform/cp932.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace tessaly {
namespace {

// Printed after every bad-arguments message and at the head of the help text, so it must list the
// same options that run_block_command parses; the lines are indented to sit under "Usage: ".
constexpr std::string_view usage_line =
    "使い方 / Usage: tessaly-cli block ねじ穴 NAME=VALUE... [--direction ↓|↑|←|→]\n"
    "                [--current-layer NAME] [-o FILE] [--name-only]\n"
    "                tessaly-cli block 仕上|面取寸法|中心線|ＸＹ座標 NAME=VALUE...\n"
    "                [--direction D] [--settings FILE] [--data FILE] [--current-layer NAME]\n"
    "                [-o FILE] [--name-only]\n"
    "                tessaly-cli block ボルト NAME=VALUE... [--direction ↓|↑|←|→]\n"
    "                [--current-layer NAME] [-o FILE] [--name-only]\n"
    "                tessaly-cli block キー溝|止め輪溝 NAME=VALUE... [--direction ↓|↑|←|→]\n"
    "                [--current-layer NAME] [--settings FILE] [-o FILE] [--name-only]\n";

// What every page takes besides its controls.
struct BlockOptions {
    // The --direction word as typed. When unset, pressed_direction and arrow_direction take "↓",
    // while the 面取寸法 page takes an empty corner, which it refuses.
    std::optional<std::string> direction;
    // When unset, host_current_layer uses layer "0".
    std::optional<std::string> current_layer;
    // Filled by both -o and --output. When unset, deliver puts the bytes in the outcome's out; an
    // empty name is refused once parsing ends.
    std::optional<std::string> output;
    // Only the output changes: the page's checks and generator still run, and the name is printed
    // without the CP932 conversion.
    bool name_only = false;
    // Read by load_cli_settings for most pages and by read_selection_settings for キー溝 and 止め輪溝; an
    // empty name is refused after parsing.
    std::optional<std::string> settings; ///< --settings: the palette's values from this file
    // Recorded for every page by page_args, but only run_xy reads it, and run_xy requires it.
    std::optional<std::string> data;     ///< --data: the ＸＹ座標 page's source
};

// Both views point into the argument words, so an Assignment must not outlive args. The name is
// what comes before the first '=' and the value is everything after it: "Edit1=a=b" gives the
// value "a=b", and "Edit1=" gives an empty value.
struct Assignment {
    std::string_view name;
    std::string_view value;
};

// Exit code 2: the arguments themselves were wrong. The message is followed by the full usage and
// a pointer to --help.
CliOutcome bad_arguments(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 2;
    outcome.err = "tessaly-cli: " + message + "\n" + std::string(usage_line) +
                  "詳しくは / see: tessaly-cli block --help\n";
    return outcome;
}

// Exit code 1: the arguments were understood but the page's logic or checks refuse them. The
// message is printed as the page gives it, without the usage.
CliOutcome refused(const std::string& message) {
    CliOutcome outcome;
    outcome.exit_code = 1;
    outcome.err = message + "\n";
    return outcome;
}

// The page's output: the block name or the DXF file, to the file of -o or standard output.
CliOutcome deliver(const BlockOptions& options, const std::string& name,
                   const std::string& entities) {
    // Holds either the block name with a newline or the whole DXF file, and whichever it holds
    // goes to the same destination.
    std::string bytes;
    if (options.name_only) {
        bytes = name + "\n";
    } else {
        // The DXF text is converted as a whole. One character that CP932 cannot hold turns the
        // whole run into a refusal (exit 1) and no partial file is produced.
        cp932::CodecError error;
        const std::optional<std::string> file = dxf_file_cp932(entities, &error);
        if (!file)
            return refused("tessaly-cli: CP932 で書けない文字があります / a text CP932 lacks: " +
                           error.message);
        bytes = *file;
    }
    CliOutcome outcome;
    // Without -o the bytes are handed back in out, and the caller writes them to standard output.
    if (!options.output) {
        outcome.out = std::move(bytes);
        return outcome;
    }
    // A file that cannot be written is a mistake in the arguments, not a page's refusal.
    if (const auto reason = write_output_file(*options.output, bytes)) {
        outcome.exit_code = 2;
        outcome.err = output_file_error(*options.output, *reason);
    }
    return outcome;
}

// Only what the palette's enabled buttons offer: 作図 (↓) in plan or top view, the arrows in
// side view. The direction as the generator takes it, or the error.
std::optional<std::string> pressed_direction(const BlockOptions& options, bool arrow_mode,
                                             std::string& direction) {
    // Rules by mode, with the default "↓": in arrow mode "↑" passes but "作図" is refused; in plan
    // mode "作図" and "↓" pass, and "←" is refused.
    direction = options.direction.value_or("↓");
    if (arrow_mode) {
        if (direction != "↓" && direction != "↑" && direction != "←" && direction != "→")
            return "側面では --direction に ↓ ↑ ← → のどれかを指定して下さい / "
                   "a side view takes --direction ↓, ↑, ← or →: \"" +
                   direction + "\"";
    } else if (direction != "作図" && direction != "↓") {
        return "平面図では --direction は 作図 (↓) だけです / "
               "a plan view takes only --direction 作図 or ↓: \"" +
               direction + "\"";
    }
    // Only plan mode can get here with "作図", and it becomes "↓", so every generator is given one
    // of the four arrows.
    if (direction == "作図") direction = "↓";
    return std::nullopt;
}

std::optional<std::string> host_current_layer(const BlockOptions& options, std::string& layer) {
    // This layer name is written into the block file's layers, so it must be a valid layer name
    // and also encodable in CP932. Both checks run on the default "0" as well.
    layer = options.current_layer.value_or("0");
    // It names the block file's layers, so the host must take it as a layer name.
    if (!is_valid_layer_name(layer) || !cp932::from_utf8(layer))
        return "--current-layer には CP932 で書ける画層名を指定して下さい / "
               "--current-layer needs a layer name CP932 can hold";
    return std::nullopt;
}

// The ねじ穴 page: the values set as a person would, the page logic, the checks, the generator.
CliOutcome run_screw_hole(const BlockOptions& options, const std::vector<Assignment>& values) {
    // Starts from the default PaletteSettings and is overwritten only when --settings is given, so
    // without it the page sees the built-in tables and defaults.
    PaletteSettings settings;
    if (options.settings) {
        if (auto error = load_cli_settings(*options.settings, settings))
            return bad_arguments(*error);
    }
    // This copy is used for setting the values, for the page logic, for the check and for the
    // generator, so all four agree on the same rows.
    const ScrewHoleTable table = settings.screw_holes;
    ScrewHolePage page;
    apply_screw_hole_settings(settings, page);
    // A repeat is judged by the control that screw_hole_control gives for the name, not by the
    // name as typed. The first repeat stops the run with exit 2.
    std::vector<std::string_view> seen;
    for (const Assignment& assignment : values) {
        if (auto error = repeated_control(seen, screw_hole_control(assignment.name)))
            return bad_arguments(*error);
        if (auto error = set_screw_hole_control(table, page, assignment.name, assignment.value))
            return bad_arguments(*error);
    }
    // The refusal of the page logic is the same as the availability check's, shown below.
    screw_hole_kind_changed(table, page);

    // Direction and layer errors are argument errors (exit 2), and they are reported before the
    // page check gets a chance to refuse.
    std::string direction;
    if (auto error = pressed_direction(options, page.arrow_mode, direction))
        return bad_arguments(*error);
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);

    // A message means the palette would show it instead of drawing, so the run ends here with exit
    // 1.
    if (const std::optional<PageMessage> message = check_screw_hole_page(table, page))
        return refused(message->text);

    // Each layer is worked out from the page's own fields together with the host's current layer.
    const BlockPlan plan =
        draw_screw_hole(table, page, direction, screw_hole_layers(page, current_layer));
    return deliver(options, plan.name, plan.entities);
}

// The ボルト page: the values set as a person would, the page logic, the checks, the generator.
CliOutcome run_bolt(const BlockOptions& options, const std::vector<Assignment>& values) {
    PaletteSettings settings;
    if (options.settings) {
        if (auto error = load_cli_settings(*options.settings, settings))
            return bad_arguments(*error);
    }
    const ScrewHoleTable holes = settings.screw_holes;
    // Built on every run; unlike the hole table, nothing from --settings goes into these tables.
    const FastenerTables tables = build_fastener_tables();
    BoltPage page;
    apply_bolt_settings(settings, page);
    std::vector<std::string_view> seen;
    // Kept apart from the page because bolt_page_changed picks a standard length, which would
    // otherwise replace the one typed.
    std::optional<std::string> typed_length;
    for (const Assignment& assignment : values) {
        const std::optional<std::string_view> control = bolt_control(assignment.name);
        if (auto error = repeated_control(seen, control)) return bad_arguments(*error);
        if (auto error = set_bolt_control(holes, page, assignment.name, assignment.value))
            return bad_arguments(*error);
        // The value is still set on the page above, but it is remembered here so it can be applied
        // again after the page logic runs.
        if (control == "ComboBox8") typed_length = std::string(assignment.value);
    }
    // A person picks size, kind and view first, which rebuilds the length list and selects a
    // standard length; a length given is then typed over it. The page logic's refusal is the
    // size check's, shown below.
    bolt_page_changed(tables, page);
    // The typed length is applied after the page logic, as in the palette, where typing over the
    // list comes after choosing size and kind. bolt_pen_mode_changed then runs last.
    if (typed_length) page.length = *typed_length;
    bolt_pen_mode_changed(page);

    std::string direction;
    if (auto error = pressed_direction(options, page.arrow_mode, direction))
        return bad_arguments(*error);
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);

    if (const std::optional<PageMessage> message = check_bolt_page(tables, page))
        return refused(message->text);

    const BlockPlan plan =
        draw_bolt(tables, holes, page, direction, bolt_page_layers(page, current_layer));
    // An empty block name means draw_bolt could not draw, even though the checks passed. It ends
    // as a refusal (exit 1) with the generator's fixed message.
    if (plan.name.empty()) return refused(std::string(draw_bolt_error));
    return deliver(options, plan.name, plan.entities);
}

// キー溝 and 止め輪溝 show the four arrows only.
std::optional<std::string> arrow_direction(const BlockOptions& options, std::string_view page,
                                           std::string& direction) {
    // Unlike pressed_direction, "作図" is never accepted here, so no word needs changing. The page
    // name is put into both halves of the message.
    direction = options.direction.value_or("↓");
    if (direction == "↓" || direction == "↑" || direction == "←" || direction == "→")
        return std::nullopt;
    return std::string(page) + "では --direction に ↓ ↑ ← → のどれかを指定して下さい / the " +
           std::string(page) + " page takes --direction ↓, ↑, ← or →: \"" + direction + "\"";
}

// Keeps the command line's order. The キー溝 and 止め輪溝 pages apply values one after another, so a
// later value can override what an earlier one selected.
std::vector<PageValue> page_values(const std::vector<Assignment>& values) {
    std::vector<PageValue> words;
    for (const Assignment& assignment : values)
        words.emplace_back(assignment.name, assignment.value);
    return words;
}

// The selection rules and fit class of --settings, or the first-start ones.
std::optional<std::string> selection_settings(const BlockOptions& options,
                                              SelectionSettings& settings) {
    // Without --settings the default SelectionSettings are left as they are.
    if (!options.settings) return std::nullopt;
    return read_selection_settings(*options.settings, settings);
}

// The キー溝 page: started as the palette starts it, the values in order with their handlers,
// the checks, the generator.
CliOutcome run_keyway(const BlockOptions& options, const std::vector<Assignment>& values) {
    SelectionSettings settings;
    if (auto error = selection_settings(options, settings)) return bad_arguments(*error);
    KeywayPage page;
    // keyway_page_of both applies the values and sets up the page; any error it returns counts as
    // an argument error.
    if (auto error = keyway_page_of(settings, page_values(values), page))
        return bad_arguments(*error);
    std::string direction;
    if (auto error = arrow_direction(options, "キー溝", direction)) return bad_arguments(*error);
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);
    // The page check comes only after the direction and layer have passed, the same order as on
    // the other pages.
    if (const std::optional<PageMessage> message = check_keyway_page(page))
        return refused(message->text);
    const BlockPlan plan = draw_keyway(page, direction, keyway_layers(current_layer));
    return deliver(options, plan.name, plan.entities);
}

// The 止め輪溝 page, likewise.
CliOutcome run_ring_groove(const BlockOptions& options, const std::vector<Assignment>& values) {
    SelectionSettings settings;
    if (auto error = selection_settings(options, settings)) return bad_arguments(*error);
    RingGroovePage page;
    if (auto error = ring_groove_page_of(settings, page_values(values), page))
        return bad_arguments(*error);
    std::string direction;
    if (auto error = arrow_direction(options, "止め輪溝", direction)) return bad_arguments(*error);
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);
    if (const std::optional<PageMessage> message = check_ring_groove_page(page))
        return refused(message->text);
    const BlockPlan plan = draw_ring_groove(page, direction, ring_groove_layers(current_layer));
    return deliver(options, plan.name, plan.entities);
}

// The command line's words for the pages set up like the draw command's.
std::optional<std::string> page_args(const BlockOptions& options,
                                     const std::vector<Assignment>& values, PageArgs& args) {
    // The values are copied in the order given. The data file is only recorded here, and run_xy
    // reads it later.
    for (const Assignment& a : values)
        args.values.push_back({a.name, a.value});
    args.data_file = options.data;
    // Only a settings file given on the command line is loaded; otherwise args.settings keeps its
    // defaults.
    if (options.settings) return load_cli_settings(*options.settings, args.settings);
    return std::nullopt;
}

// The 仕上 page: the mark turned by the arrow pressed.
CliOutcome run_finish(const BlockOptions& options, const std::vector<Assignment>& values) {
    PageArgs args;
    if (auto error = page_args(options, values, args)) return bad_arguments(*error);
    FinishMarkPage page;
    if (auto error = setup_finish_page(args, page)) return bad_arguments(*error);
    std::string direction;
    // Always arrow mode, so "作図" is refused and "↓" is the default.
    if (auto error = pressed_direction(options, true, direction)) return bad_arguments(*error);
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);
    if (const auto message = check_finish_mark_page(page)) return refused(message->text);
    const BlockPlan plan =
        draw_finish_mark(page, direction, finish_mark_layers(page.layer, current_layer));
    return deliver(options, plan.name, plan.entities);
}

// The 面取寸法 page: the corner label of the corner button pressed.
CliOutcome run_chamfer(const BlockOptions& options, const std::vector<Assignment>& values) {
    PageArgs args;
    if (auto error = page_args(options, values, args)) return bad_arguments(*error);
    ChamferPage page;
    if (auto error = setup_chamfer_page(args, page)) return bad_arguments(*error);
    // There is no default corner: without --direction the empty string is not in chamfer_corners,
    // so the run ends with exit 2.
    const std::string corner = options.direction.value_or("");
    if (std::find(chamfer_corners.begin(), chamfer_corners.end(), corner) == chamfer_corners.end())
        return bad_arguments("面取寸法 のブロックは --direction 左上|右上|左下|右下 です (2 点の"
                             "ラベルは draw で) / the 面取寸法 block takes --direction 左上, 右上, "
                             "左下 or 右下 (the two-point label: use draw): \"" +
                             corner + "\"");
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);
    // The corner is checked together with the page, so it has to be known before this call.
    if (const auto message = check_chamfer_page(page, corner, "LT 2000"))
        return refused(message->text);
    const BlockPlan plan = chamfer_corner_block(page, *chamfer_measures(page), corner,
                                                chamfer_layers(page.layer, current_layer));
    return deliver(options, plan.name, plan.entities);
}

// The 中心線 page with a typed length (長さ指定 is taken as ticked).
CliOutcome run_centre_line(const BlockOptions& options, const std::vector<Assignment>& values) {
    PageArgs args;
    if (auto error = page_args(options, values, args)) return bad_arguments(*error);
    CentreLinePage page;
    if (auto error = setup_centre_line_page(args, page)) return bad_arguments(*error);
    // Refused only when the page ended up without a typed length and a CheckBox8 value was
    // actually given. If no CheckBox8 value is given, the line below simply forces the typed
    // length.
    if (!page.fixed_length && std::any_of(values.begin(), values.end(), [](const Assignment& a) {
            return centre_line_control(a.name) == "CheckBox8";
        }))
        return bad_arguments("中心線 のブロックは長さ指定だけです (点で測るのは draw で) / the "
                             "中心線 block takes a typed length (picked points: use draw)");
    // Must come before centre_line_arrow_mode and the check, since both read the page in its
    // typed-length form.
    page.fixed_length = true;
    std::string direction;
    // The page decides the mode: 直線 takes the arrows, and 十字 takes 作図 or ↓ (see the help notes).
    if (auto error = pressed_direction(options, centre_line_arrow_mode(page), direction))
        return bad_arguments(*error);
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);
    if (const auto message = check_centre_line_page(page)) return refused(message->text);
    // Only reached after check_centre_line_page has passed. A length that parse_real rejects
    // becomes 0.0. The last argument is passed empty.
    const BlockPlan plan =
        centre_line_block(page, parse_real(page.length).value_or(0.0), direction,
                          centre_line_layers(page.centre_layer, current_layer), "");
    return deliver(options, plan.name, plan.entities);
}

// The ＸＹ座標 page: --data stands for the clipboard's text or the chosen file.
CliOutcome run_xy(const BlockOptions& options, const std::vector<Assignment>& values) {
    PageArgs args;
    if (auto error = page_args(options, values, args)) return bad_arguments(*error);
    XyPage page;
    if (auto error = setup_xy_page(args, page)) return bad_arguments(*error);
    // Checked after setup_xy_page, so a bad page value is reported before a missing --data.
    if (!options.data)
        return bad_arguments(
            "ＸＹ座標 には --data FILE が要ります / the ＸＹ座標 page needs --data "
            "FILE");
    std::string direction;
    // Plan mode is fixed: "作図" or "↓" only.
    if (auto error = pressed_direction(options, false, direction)) return bad_arguments(*error);
    std::string current_layer;
    if (auto error = host_current_layer(options, current_layer)) return bad_arguments(*error);
    std::vector<std::string> lines;
    // The file is read only after the direction and layer have passed, so argument mistakes are
    // found without touching the file.
    if (auto error = read_data_file(*options.data, lines)) return bad_arguments(*error);
    // An empty message means the data is acceptable; any other message refuses the run with exit
    // 1.
    if (const std::string message = check_xy_data(lines); !message.empty()) return refused(message);
    const BlockPlan plan =
        xy_data_block(page, lines, direction, xy_data_layers(current_layer), xy_time_stamp());
    return deliver(options, plan.name, plan.entities);
}

// Lists the built-in table's names, not those of a --settings file, because the help never reads
// settings.
std::string nominal_items() {
    std::vector<std::string> names;
    for (const ScrewHoleRow& row : builtin_screw_hole_table())
        names.push_back(row.name);
    return join_items(names);
}

// The bracket shows the default, for example "0, 1 (1)" for a box that starts ticked.
std::string check_box_help(bool ticked) {
    return ticked ? "0, 1 (1)" : "0, 1 (0)";
}

// The defaults and items of one control of the ねじ穴 page, for the help text.
std::string screw_hole_control_help(std::string_view control) {
    // A default-constructed page supplies the bracketed defaults, so the help shows the built-in
    // defaults whatever --settings holds.
    const ScrewHolePage page;
    if (control == "ComboBox1") return nominal_items() + " (" + page.nominal + ")";
    if (control == "ComboBox2") return join_items(screw_hole_kinds) + " (" + page.kind + ")";
    if (control == "ComboBox3")
        return join_items(screw_hole_line_styles) + " (" + page.line_style + ")";
    if (control == "CheckBox2") return check_box_help(page.side);
    if (control == "CheckBox1") return check_box_help(page.centre);
    if (control == "Edit1") return "数値 / number (" + page.depth + ")";
    if (control == "Edit2") return "数値 / number (" + page.extra + ")";
    if (control == "Edit101") return "数値 / number (" + page.overhang + ")";
    // Every control not named above falls through to here, so a new non-layer control needs its
    // own branch or it will be described as a layer name.
    return "画層名 / layer name (" + page.thick_layer + ")";
}

// The defaults and items of one control of the ボルト page, for the help text.
std::string bolt_control_help(std::string_view control) {
    const BoltPage page;
    if (control == "ComboBox6") return nominal_items() + " (" + page.nominal + ")";
    if (control == "ComboBox7") return join_items(fastener_kind_names) + " (" + page.kind + ")";
    if (control == "ComboBox8")
        return "数値 / number (ページが選ぶ標準長さ / the standard length the page selects)";
    if (control == "ComboBox9") return join_items(bolt_line_styles) + " (" + page.line_style + ")";
    if (control == "CheckBox7") return check_box_help(page.side);
    if (control == "CheckBox4") return check_box_help(page.spring_washer);
    if (control == "CheckBox5") return check_box_help(page.washer);
    if (control == "CheckBox3") return check_box_help(page.thirty_degrees);
    if (control == "CheckBox6") return check_box_help(page.explode);
    if (control == "CheckBox101") return check_box_help(page.full_thread);
    // The radio button that the default page selects is the one marked as checked; the two
    // branches below mirror each other on page.colour_mode.
    if (control == "RadioButton101") return page.colour_mode ? "1 (選択 / checked)" : "1";
    if (control == "RadioButton102") return page.colour_mode ? "1" : "1 (選択 / checked)";
    // These colour lists also accept an empty value, and the help shows it as "".
    if (control == "ComboBox108")
        return join_items(bolt_pen_colours) + ", \"\" (" + page.thin_colour + ")";
    if (control == "ComboBox110")
        return join_items(bolt_pen_colours) + ", \"\" (" + page.hidden_colour + ")";
    return "画層名 / layer name (" + page.thick_layer + ")";
}

std::string finish_control_help(std::string_view control) {
    const FinishMarkPage page;
    if (control == "RadioButton1") return "1 (▽ が既定 / ▽ is the default)";
    if (control == "RadioButton2") return "1 (選択 / checked)";
    if (control == "ComboBox5") return join_items(finish_mark_counts) + " (" + page.count + ")";
    if (control == "Edit102") return "数値 / number (" + page.size + ")";
    return "画層名 / layer name (" + page.layer + ")";
}

std::string chamfer_control_help(std::string_view control) {
    const ChamferPage page;
    if (control == "Edit3") return "文字 / text (" + page.text + ")";
    if (control == "Edit103") return "数値 / number (" + page.text_height + ")";
    return "画層名 / layer name (" + page.layer + ")";
}

std::string centre_line_control_help(std::string_view control) {
    const CentreLinePage page;
    if (control == "ComboBox4") return join_items(centre_line_shapes) + " (" + page.shape + ")";
    // Only "1" is listed, because run_centre_line refuses an unticked CheckBox8 that leaves the
    // page without a typed length.
    if (control == "CheckBox8") return "1 (ブロックは常に長さ指定 / the block always)";
    if (control == "Edit4") return "数値 / number (" + page.length + ")";
    if (control == "Edit101") return "数値 / number (" + page.overhang + ")";
    return "画層名 / layer name (" + page.centre_layer + ")";
}

std::string xy_control_help(std::string_view control) {
    const XyPage page;
    if (control == "ComboBox10") return join_items(xy_sources) + " (--data のファイル / the file)";
    if (control == "ComboBox11") return join_items(xy_kinds) + " (" + page.kind + ")";
    // Every other ＸＹ座標 control is described as a check box that starts unticked.
    return check_box_help(false);
}

// The pages the command knows; later pages slot in here.
struct BlockPage {
    std::string_view name;
    CliOutcome (*run)(const BlockOptions&, const std::vector<Assignment>&);
    std::span<const PageControlName> controls;
    std::string (*control_help)(std::string_view control);
    std::string_view about; ///< what the page draws
    std::string_view notes; ///< the labels' other spellings and what the page decides itself
};
// The order of this array is the order of the help sections and of the page list in the
// unknown-page message. Pages are looked up by an exact match of the first argument against name.
constexpr std::array<BlockPage, 8> block_pages = {{
    {"ねじ穴", run_screw_hole, screw_hole_controls, screw_hole_control_help,
     "ねじ穴のページを画面なしで作図し、パレットが書く DXF ファイル (CP932, CR LF) を出力します。\n"
     "Draws the ねじ穴 (screw hole) page without a window and writes the DXF block file\n"
     "the palette would write (CP932, CR LF).\n",
     "  ラベルは ＋下穴、+α、実線/破線 とも書けます / also: ＋下穴, +α, 実線/破線.\n"},
    {"ボルト", run_bolt, bolt_controls, bolt_control_help,
     "ボルトのページを画面なしで作図し、パレットが書く DXF ファイル (CP932, CR LF) を出力します。\n"
     "Draws the ボルト (bolt, nut and screw) page without a window and writes the DXF block\n"
     "file the palette would write (CP932, CR LF).\n",
     "  ラベルは 30°、実線/破線、ＳＷ、Ｗ とも書けます / also: 30°, 実線/破線, ＳＷ, Ｗ.\n"
     "  色 と 画層 はラジオボタンで、1 がその方を選びます /\n"
     "  色 and 画層 are radio buttons: 1 checks that one.\n"
     "  長さ を指定しないと、呼び・種類・側面を選んだときにページが選ぶ標準長さ /\n"
     "  without 長さ, the standard length the page selects for 呼び, 種類 and 側面.\n"},
    {"キー溝", run_keyway, keyway_controls, keyway_control_help,
     "キー溝のページを画面なしで作図し、パレットが書く DXF ファイル (CP932, CR LF) を出力します。\n"
     "Draws the キー溝 (keyway) page without a window and writes the DXF block file the\n"
     "palette would write (CP932, CR LF).\n",
     "  値は順に、パレットで入力・選択したときと同じく処理されます: 径 を入力すると呼び自動選択の\n"
     "  規則で 呼びｂ×ｈ が選ばれ、後の 呼びｂ×ｈ=... がそれを変えます /\n"
     "  values apply in order as in the palette: 径 selects the key by the selection rule, a\n"
     "  later 呼びｂ×ｈ=... overrides it. ラベルは 呼び、実線/破線 とも書けます / also: 呼び, "
     "実線/破線.\n"},
    {"止め輪溝", run_ring_groove, ring_groove_controls, ring_groove_control_help,
     "止め輪溝のページを画面なしで作図し、パレットが書く DXF ファイル (CP932, CR LF) "
     "を出力します。\n"
     "Draws the 止め輪溝 (retaining-ring groove) page without a window and writes the DXF\n"
     "block file the palette would write (CP932, CR LF).\n",
     "  値は順に処理されます: 種類 と 径 で呼びの一覧と選択が変わります /\n"
     "  values apply in order: 種類 and 径 refill the size list and select by the rule.\n"
     "  ラベルは 実線/破線、端からnずらす、1欄優先 とも書けます / also: 実線/破線, 端からnずらす,\n"
     "  1欄優先.\n"},
    {"仕上", run_finish, finish_mark_controls, finish_control_help,
     "仕上のページ (表面仕上げ記号) のブロックを出力します。--direction は ↓ ↑ ← →。\n"
     "Writes the 仕上 (surface finish mark) page's block; --direction takes ↓ ↑ ← →.\n",
     "  --settings の [仕上] が サイズ と 画層 の既定 / [仕上] of --settings gives the "
     "defaults.\n"},
    {"面取寸法", run_chamfer, chamfer_controls, chamfer_control_help,
     "面取寸法のページの角のラベルを出力します。--direction は 左上 右上 左下 右下。\n"
     "Writes the 面取寸法 page's corner label; --direction takes 左上, 右上, 左下 or 右下.\n",
     "  基点ずれ・矢の長さ・矢の角度・文字高さ（基準） は --settings の [面取寸法] から /\n"
     "  the label's offsets and arrow come from [面取寸法] of --settings.\n"},
    {"中心線", run_centre_line, centre_line_controls, centre_line_control_help,
     "中心線のページを長さ指定で出力します。--direction は 直線 では ↓ ↑ ← →、十字 では 作図。\n"
     "Writes the 中心線 page's line or cross of the typed length; --direction: the arrows\n"
     "for 直線, 作図 for 十字.\n",
     "  ＋α と 中心線画層 はねじ穴のページの設定 / ＋α and the layer are the screw-hole "
     "panel's.\n"},
    {"ＸＹ座標", run_xy, xy_controls, xy_control_help,
     "ＸＹ座標のページのブロックを --data FILE の座標から出力します。\n"
     "Writes the ＸＹ座標 page's block from the coordinates in --data FILE (UTF-8 or UTF-16\n"
     "with a byte-order mark, else CP932).\n",
     "  --data FILE  クリップボードまたは選んだファイルの代わり / stands for the clipboard or "
     "the chosen file.\n"},
}};

} // namespace

// An empty page_name gives every page's section. A name that is not in the table gives none, only
// the usage and the common notes.
std::string block_usage(std::string_view page_name) {
    std::string text(usage_line);
    for (const BlockPage& page : block_pages) {
        if (!page_name.empty() && page.name != page_name) continue;
        text += "\n";
        text += page.about;
        text += "\n"
                "NAME はコントロール名かラベル、VALUE はコントロールに見える値 (括弧内は既定値) /\n"
                "NAME is a control name or its label, VALUE what the control shows (default in "
                "brackets):\n";
        for (const PageControlName& entry : page.controls) {
            // The line starts with two spaces, and resize pads it to 17 characters, so control
            // names up to 15 characters line up; a longer name would be cut by resize.
            std::string line = "  " + std::string(entry.control);
            line.resize(17, ' ');
            line += entry.label;
            // Full-width labels take two columns each, as CP932 counts them.
            for (std::size_t width = cp932::byte_length(entry.label); width < 12; ++width)
                line += ' ';
            // The help text for each row comes from the page's own function, which is called with
            // the control name, never with the label.
            text += line + page.control_help(entry.control) + "\n";
        }
        // Page-specific notes come after the rows; the common notes below are added only once, at
        // the very end.
        text += page.notes;
    }
    text +=
        "\n"
        "  画層名の \"現在層\" と空欄は --current-layer の画層 /\n"
        "  \"現在層\" and an empty layer name stand for --current-layer.\n"
        "  ページの状態 (有効な欄) は種類と側面に従い、無効な欄は使われません /\n"
        "  the enabled fields follow 種類 and 側面; a disabled field is not used.\n"
        "\n"
        "  --direction D        平面図は 作図 (= ↓) だけ、側面は ↓ ↑ ← → (既定 ↓) /\n"
        "                       plan view: 作図 or ↓ only; side view: ↓ ↑ ← → (default ↓)\n"
        "  --current-layer NAME ホストの現在層 (既定 0) / the host's current layer (default "
        "0)\n"
        "  --settings FILE      設定ファイルの値を既定に "
        "(パレットと同じ読み方。キー溝・止め輪溝は\n"
        "                       呼び自動選択と形式も) / the values of a settings file, read as\n"
        "                       the palette reads it (キー溝, 止め輪溝: the selection rules too)\n"
        "  --data FILE          ＸＹ座標 のクリップボードまたはファイルの代わり /\n"
        "                       stands for the ＸＹ座標 page's clipboard text or file\n"
        "  -o FILE              標準出力ではなくファイルへ / write to FILE instead of "
        "standard output\n"
        "  --name-only          ブロック名だけを出力 (UTF-8) / print only the block name "
        "(UTF-8)\n"
        "\n"
        "終了コード / exit codes:\n"
        "  0 成功 / done\n"
        "  1 入力チェックのメッセージ (標準エラー) / a page check's message on standard error\n"
        "  2 引数の誤り、書き込めない出力ファイル / bad arguments, an output file that "
        "cannot be written\n";
    return text;
}

// The command's words, with the page name first. The first loop scans them all for help.
CliOutcome run_block_command(const std::vector<std::string_view>& args) {
    for (const std::string_view arg : args) {
        // A help word anywhere wins, even after bad words, and returns with the outcome's default
        // exit code and nothing in err.
        if (arg == "--help" || arg == "-h") {
            // After a page's name, that page's help only.
            std::string_view page_name;
            // The page's help is given only when the very first word is a known page; "block
            // --help ねじ穴" prints the help for every page.
            if (!args.empty())
                for (const BlockPage& page : block_pages)
                    if (page.name == args[0]) page_name = page.name;
            CliOutcome outcome;
            outcome.out = block_usage(page_name);
            return outcome;
        }
    }
    // Checked after the help scan, so "block" on its own is an argument error, while "block
    // --help" is not.
    if (args.empty()) return bad_arguments("ページ名がありません / no page given");

    const BlockPage* page = nullptr;
    for (const BlockPage& candidate : block_pages)
        if (candidate.name == args[0]) page = &candidate;
    // The error names the unknown word and lists every page in table order.
    if (page == nullptr) {
        std::string names;
        for (const BlockPage& candidate : block_pages)
            names += (names.empty() ? "" : ", ") + std::string(candidate.name);
        return bad_arguments("不明なページです / unknown page: \"" + std::string(args[0]) +
                             "\"; ページ / pages: " + names);
    }

    BlockOptions options;
    std::vector<Assignment> values;
    // take_option_value gets the index by reference, so it can move past a value given as a
    // separate word.
    const auto take_value = [&](std::size_t& i, std::string_view option,
                                std::optional<std::string>& slot) {
        return take_option_value(args, i, option, slot);
    };
    // Starts at 1 because args[0] is the page name matched above.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::optional<std::string> error;
        if (is_option(arg, "--direction")) {
            error = take_value(i, "--direction", options.direction);
        } else if (is_option(arg, "--current-layer")) {
            error = take_value(i, "--current-layer", options.current_layer);
        } else if (is_option(arg, "--settings")) {
            error = take_value(i, "--settings", options.settings);
        } else if (is_option(arg, "--output")) {
            error = take_value(i, "--output", options.output);
        } else if (is_option(arg, "-o")) {
            error = take_value(i, "-o", options.output);
        } else if (is_option(arg, "--settings")) {
            error = take_value(i, "--settings", options.settings);
        } else if (is_option(arg, "--data")) {
            error = take_value(i, "--data", options.data);
        } else if (arg == "--name-only") {
            options.name_only = true;
        } else if (arg.starts_with("-")) {
            error = "不明なオプションです / unknown option: " + std::string(arg);
        } else if (const std::size_t equals = arg.find('=');
                   equals != std::string_view::npos && equals > 0) {
            values.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
        } else {
            error = "NAME=VALUE の形で指定して下さい / expected NAME=VALUE: \"" + std::string(arg) +
                    "\"";
        }
        // The first bad word stops parsing, so only one error is reported per run.
        if (error) return bad_arguments(*error);
    }
    // Empty file names are refused only here, after parsing, so "--settings=" is a separate error
    // from a missing value; the -o message also covers --output.
    if (options.settings && options.settings->empty())
        return bad_arguments("--settings のファイル名が空です / --settings needs a file name");
    if (options.output && options.output->empty())
        return bad_arguments("-o のファイル名が空です / -o needs a file name");
    // Parsing does not judge any value: each page's run checks the names, values, direction and
    // layer in its own order.
    return page->run(options, values);
}

} // namespace tessaly
