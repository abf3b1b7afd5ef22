// The palette's pages as the command line sets them up: each page's controls set from
// NAME=VALUE words over the settings' values, its page logic run, and its part of a draw
// request. One registration per page in cli_pages().
#pragma once

#include "draw/bolt_page.h"
#include "draw/centre_line.h"
#include "draw/chamfer_label.h"
#include "draw/draw_request.h"
#include "draw/finish_mark.h"
#include "draw/page_controls.h"
#include "draw/screw_hole.h"
#include "draw/xy_data.h"
#include "settings/palette_settings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// One NAME=VALUE word.
struct PageAssignment {
    std::string_view name;
    std::string_view value;
};

/// What the command line gives a page.
struct PageArgs {
    std::vector<PageAssignment> values;   ///< in the order given
    PaletteSettings settings;             ///< from --settings, else the built-in defaults
    std::optional<std::string> data_file; ///< --data: the clipboard's text or the chosen file
    /// Where the XY page keeps its coordinate file between its check and its generator.
    std::filesystem::path coordinate_file;
};

/// A page set up: its request, and the buttons its state leaves usable.
struct PreparedPage {
    PageRequest request;
    /// Captions of the usable buttons: "作図" and/or the arrows, or the corner buttons.
    std::vector<std::string> buttons;
};

/// One page the command line knows.
struct CliPage {
    std::string_view name;                     ///< the tab caption: "ねじ穴", "仕上"
    std::span<const PageControlName> controls; ///< for the help text
    /// Sets the page up; the error text for a bad name or value, else fills `out`.
    std::function<std::optional<std::string>(const PageArgs& args, PreparedPage& out)> prepare;
};

/// Every page that draws, in the palette's tab order.
std::span<const CliPage> cli_pages();
/// The page of that caption, or nothing.
const CliPage* find_cli_page(std::string_view name);

/// The screw-hole page's values kept in the settings file (its panel and fields).
void apply_screw_hole_settings(const PaletteSettings& settings, ScrewHolePage& page);
/// The bolt page's values kept in the settings file (分解 and its panel).
void apply_bolt_settings(const PaletteSettings& settings, BoltPage& page);

/// The pages' values: the settings' values, then the NAME=VALUE words as a person sets them;
/// the error text for a bad name or value.
std::optional<std::string> setup_finish_page(const PageArgs& args, FinishMarkPage& page);
/// 面取寸法: also the label's values of the settings (section 面取寸法).
std::optional<std::string> setup_chamfer_page(const PageArgs& args, ChamferPage& page);
/// 中心線: ＋α and the centre-line layer are the screw-hole panel's.
std::optional<std::string> setup_centre_line_page(const PageArgs& args, CentreLinePage& page);
/// ＸＹ座標: its controls only.
std::optional<std::string> setup_xy_page(const PageArgs& args, XyPage& page);

/// The lines of --data FILE, decoded as the XY page decodes a chosen file; the error text
/// otherwise.
std::optional<std::string> read_data_file(const std::string& file, std::vector<std::string>& lines);

/// The page values of a settings file read as the palette reads its own; the error text when
/// it cannot be read.
std::optional<std::string> load_cli_settings(const std::string& file, PaletteSettings& settings);

/// A control given twice (by name or label) is a mistake, not "the last one wins".
std::optional<std::string> repeated_control(std::vector<std::string_view>& seen,
                                            std::optional<std::string_view> control);

} // namespace tessaly
