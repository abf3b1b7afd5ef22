// The palette's part of the settings file: every section and key it reads when it opens and
// writes when it closes, with their kinds, defaults and orders. No toolkit: the palette copies
// these values into and out of its controls.
#pragma once

#include "settings/ini_file.h"
#include "tables/screw_hole_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

/// The screen area the palette's default place is computed from.
struct WorkArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// The chamfer label's drawing values (面取寸法), kept by the palette, not shown in controls.
struct ChamferLabelSettings {
    double base_offset = 1;      ///< 基点ずれ
    double arrow_length = 3;     ///< 矢の長さ
    double arrow_angle = 30;     ///< 矢の角度, degrees
    double reference_height = 3; ///< 文字高さ（基準）; always finite and above 0
};

/// The rules that choose a keyway or ring nominal from a diameter (呼び自動選択).
struct NominalSelectRules {
    std::string key = "＜径≦";        ///< キー (key_select_rule)
    std::string c_hole = "径＝呼び";  ///< Ｃ型（穴） (c_hole_select_rule)
    std::string c_shaft = "径＝呼び"; ///< Ｃ型（軸） (c_shaft_select_rule)
    std::string e_ring = "選択せず";  ///< Ｅ型 (e_select_rule)
};

/// Everything the palette keeps in the settings file. Layer, colour and field values are the
/// texts their controls show; the member defaults are those of a first start without a file
/// (except `left` and `top`, which depend on the screen: see default_palette_position).
struct PaletteSettings {
    // 画面
    int left = 0;
    int top = 0;
    std::string target_version = "LT 2000"; ///< AutoCAD: always one of the five versions
    int lt2014_command_delay_ms = 50;       ///< 2014cmnd, 0..5000 (else 50)
    int lt2014_confirm_delay_ms = 250;      ///< 2014text, 0..5000 (else 250)

    // 画層: the layer name list of the nine layer combos
    std::vector<std::string> layers{"現在層"};

    // ねじ穴
    std::string depth = "6";                   ///< 深さ, Edit1
    std::string extra_drill = "3";             ///< ＋下穴, Edit2
    std::string screw_thick_layer = "現在層";  ///< 太線画層, ComboBox101
    std::string screw_thin_layer = "現在層";   ///< 細線画層, ComboBox102
    std::string screw_hidden_layer = "現在層"; ///< 破線画層, ComboBox103
    std::string screw_centre_layer = "現在層"; ///< 中心線画層, ComboBox104
    std::string centre_overhang = "2";         ///< 中心線+α, Edit101

    // 仕上
    std::string finish_layer = "現在層"; ///< 画層, ComboBox105
    std::string finish_size = "3";       ///< サイズ, Edit102

    // 面取寸法
    std::string chamfer_text = "C1"; ///< テキスト, Edit3
    ChamferLabelSettings chamfer_label;
    std::string chamfer_layer = "現在層";  ///< 画層, ComboBox106
    std::string chamfer_text_height = "3"; ///< 文字高さ, Edit103

    // ボルト
    bool bolt_explode = false;               ///< 分解, CheckBox6
    std::string bolt_thick_layer = "現在層"; ///< 太線画層, ComboBox107
    bool bolt_layer_mode = false;            ///< 色or層: "層" (RadioButton102), else 色
    /// 細線色, ComboBox108: a colour number as read, or the combo's text (empty: none chosen).
    std::string bolt_thin_colour = "4";
    std::string bolt_thin_layer = "現在層";   ///< 細線画層, ComboBox109
    std::string bolt_hidden_colour = "4";     ///< 破線色, ComboBox110, as 細線色
    std::string bolt_hidden_layer = "現在層"; ///< 破線画層, ComboBox111

    // キー溝
    std::string keyway_fit; ///< 形式, ComboBox203; empty: none chosen

    // 呼び自動選択
    NominalSelectRules nominal_rules;

    // One section per nominal size, named by the row: M, d0, d1, D, H2, e.
    ScrewHoleTable screw_holes = builtin_screw_hole_table();
};

/// The palette's place on a first start: at the right edge of the work area, vertically
/// centred (each division truncating).
void default_palette_position(const WorkArea& area, int palette_width, int palette_height,
                              int& left, int& top);

/// Reads the palette's sections in the order the palette applies them. A missing key, or a
/// value of the wrong kind, gives the default: the first-start values of PaletteSettings, the
/// default place for `area` and the palette's size, and `screw_holes`' current values for the
/// nominal sections. A target version other than the five gives "LT 2000"; the LT 2014 delays
/// are clamped to 0..5000; a 文字高さ（基準） of 0 or less gives 3.
PaletteSettings load_palette_settings(const ProfileDocument& document, const WorkArea& area,
                                      int palette_width, int palette_height,
                                      const ScrewHoleTable& screw_holes);

/// The target version alone (AutoCAD), as load_palette_settings reads it: the host to look for
/// is known before the palette is built.
std::string load_target_version(const ProfileDocument& document);

/// Writes every key of the palette's sections in the palette's saving order, so a new file
/// lists them in that order; lines of other sections and keys stay as they are. A value the
/// file cannot hold (a character code page 932 lacks, a line break) is not written: that key
/// keeps what the file had. Returns those keys as "[section] key", empty when all went in.
std::vector<std::string> save_palette_settings(ProfileDocument& document,
                                               const PaletteSettings& settings);

/// The layer list as key 一覧 of section 画層 holds it: the names joined by ",".
std::string join_layer_list(const std::vector<std::string>& layers);
/// The names of a 一覧 value, up to the first empty field; an empty value gives none.
std::vector<std::string> split_layer_list(std::string_view value);

} // namespace tessaly
