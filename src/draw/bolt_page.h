// The bolt page without its window: the controls as plain values, the page logic that enables
// them and rebuilds the length list, the size checks, the page checks and the layer record.
#pragma once

#include "draw/block_plan.h"
#include "dxf/dxf_writer.h"
#include "tables/bolt_tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The page's controls and those of its settings panel (GroupBox104) as plain values: what each
/// control shows, and whether it is enabled. bolt_page_changed and bolt_pen_mode_changed keep
/// the enabled flags in step.
struct BoltPage {
    int nominal_index = 3;               ///< ComboBox6 item index (the row of every table)
    std::string nominal = "M3";          ///< ComboBox6 text
    std::string kind = "六角穴付ボルト"; ///< ComboBox7 (one of fastener_kind_names)
    bool side = false;                   ///< CheckBox7 側面
    std::string length = "5";            ///< ComboBox8 text (長さ; a value may be typed)
    /// ComboBox8 items: at start "0" and the M3 hexagon socket head bolt lengths.
    std::vector<std::string> length_items = {"0",  "5",  "6",  "8",  "10",
                                             "12", "16", "20", "25", "30"};
    bool length_enabled = false;         ///< Label10 and ComboBox8
    bool spring_washer = false;          ///< CheckBox4 SW
    bool spring_washer_enabled = true;   ///< CheckBox4
    bool washer = false;                 ///< CheckBox5 W
    bool washer_enabled = true;          ///< CheckBox5
    std::string line_style = "実線";     ///< ComboBox9 (one of bolt_line_styles)
    bool thirty_degrees = false;         ///< CheckBox3 ３０°
    bool thirty_degrees_enabled = false; ///< CheckBox3
    bool explode = false;                ///< CheckBox6 分解
    bool arrow_mode = false;             ///< true: the four arrows, false: 作図 only

    std::string thick_layer = "現在層"; ///< ComboBox107 太線画層
    bool colour_mode = true;           ///< RadioButton101 色 checked; false: RadioButton102 画層
    std::string thin_colour = "4";     ///< ComboBox108 細線色
    std::string thin_layer = "現在層"; ///< ComboBox109 細線画層
    std::string hidden_colour = "4";   ///< ComboBox110 破線色
    std::string hidden_layer = "現在層"; ///< ComboBox111 破線画層
    bool full_thread = false;            ///< CheckBox101 全ねじ
    bool colours_enabled = true;         ///< Label111, ComboBox108, Label113, ComboBox110
    bool layers_enabled = false;         ///< Label112, ComboBox109, Label114, ComboBox111
};

/// The items of ComboBox9 (実線／破線), in list order.
inline constexpr std::array<std::string_view, 4> bolt_line_styles = {"実線", "首下無し", "首下破線",
                                                                     "破線"};
/// The items of the colour combos ComboBox108 and ComboBox110.
inline constexpr std::array<std::string_view, 7> bolt_pen_colours = {"1", "2", "3", "4",
                                                                     "5", "6", "7"};

/// The size check of the kinds that are not small screws: the refusal "M2.6 の 六角ボルト は描
/// けません。" (information) unless the hexagon socket head bolt table has the nominal. A set
/// screw is checked against its own table (it lacks M2.6 and M14); a kind that is none of the
/// ten is refused.
std::optional<PageMessage> check_bolt_size_available(const FastenerTables& tables,
                                                     const BoltPage& page);
/// The size check of the small screws (M2 to M8): the same refusal form otherwise; a kind that
/// is none of the ten is refused.
std::optional<PageMessage> check_small_screw_size_available(const FastenerTables& tables,
                                                            const BoltPage& page);
/// The check the page runs for its kind: the small-screw check when the kind's name contains
/// "小ねじ", the bolt check otherwise.
std::optional<PageMessage> check_fastener_size_available(const FastenerTables& tables,
                                                         const BoltPage& page);

/// ComboBox6Change (the change of ComboBox6 or ComboBox7, the click of CheckBox7, and the bolt
/// page becoming active): enables ３０°, SW and W for the kind, the length field and the arrow
/// mode for the view, and in side view rebuilds the length list for the kind and size and
/// selects the longest standard length not above the previous one (item 0 if none is, and a
/// previous text that is no number counts as 0). Returns the size check's refusal, if any; a
/// refused size keeps the old list.
std::optional<PageMessage> bolt_page_changed(const FastenerTables& tables, BoltPage& page);

/// RadioButton101Click (also RadioButton102's click): the colour lists are enabled in colour
/// mode, the layer lists in layer mode; the thick-line layer always.
void bolt_pen_mode_changed(BoltPage& page);

/// The page checks run before a request talks to the host, in order; the first failure's
/// message: the length, the size check, then the line styles the kind cannot draw.
std::optional<PageMessage> check_bolt_page(const FastenerTables& tables, const BoltPage& page);

/// The layer record of the page: mode "色" with RadioButton101, else "層"; colours as chosen;
/// "現在層" and an empty layer choice stand for `current_layer`.
struct_dxf_layer bolt_page_layers(const BoltPage& page, const std::string& current_layer);

} // namespace tessaly
