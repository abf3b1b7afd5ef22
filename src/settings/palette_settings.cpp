// The palette's sections of the settings file: reading in the applying order, writing in the
// saving order.
#include "settings/palette_settings.h"

#include "base/text_fields.h"
#include "draw/page_layers.h"
#include "host/version_profile.h"
#include "platform/cp932.h"

#include <algorithm>
#include <cmath>

namespace tessaly {
namespace {

// Maps the palette's settings to and from a ProfileDocument. load_palette_settings builds a
// PaletteSettings one section at a time, passing each member's first-start value (or a computed or
// caller-supplied one) as the read fallback, so a missing or malformed entry never fails the load.
// save_palette_settings writes every key back through Writer, which drops text values the file
// could not hold and reports them as "[section] key", so the rest of the document stays savable.
// Both directions share the section names below and delay_or_default, so an out-of-range delay is
// replaced on reading and on writing alike.
constexpr std::string_view kScreen = "画面";
constexpr std::string_view kLayers = "画層";
constexpr std::string_view kScrewHole = "ねじ穴";
constexpr std::string_view kFinish = "仕上";
constexpr std::string_view kChamfer = "面取寸法";
constexpr std::string_view kBolt = "ボルト";
constexpr std::string_view kKeyway = "キー溝";
constexpr std::string_view kRules = "呼び自動選択";

// Upper bound for both LT 2014 delays; the lower bound is 0.
constexpr int kMaxDelayMs = 5000;

// A delay out of range is a damaged entry, not a wish for the nearest limit: it takes the
// default, as a text that is no number does.
int delay_or_default(int ms, int fallback) {
    // For example, -1 or 6000 gives the fallback, while 0 and 5000 are kept as they are.
    return ms < 0 || ms > kMaxDelayMs ? fallback : ms;
}

// A colour key is an integer; the palette matches it against its colour items' numbers.
std::string read_colour(const ProfileDocument& document, std::string_view key) {
    // Read as an integer with fallback 4 and turned back into text, so a value that is not an
    // integer comes back as "4".
    return std::to_string(document.read_int(kBolt, key, 4));
}

// A real that may not be infinite or NaN; the reader never gives one, but a caller's struct may.
double finite_or(double value, double fallback) {
    // Used only when saving, so a NaN or infinity in the struct is written as the given fallback
    // instead.
    return std::isfinite(value) ? value : fallback;
}

// Collects the writes, skipping values the file could not hold so that one odd character in a
// field does not cost the whole file.
class Writer {
  public:
    explicit Writer(ProfileDocument& document) : document_(document) {}

    void text(std::string_view section, std::string_view key, std::string_view value) {
        // A refused set_value would block save() for the whole document, so both things set_value
        // or to_bytes would reject are checked here first and the key is skipped.
        const bool line_break = value.find_first_of("\r\n") != std::string_view::npos;
        if (line_break || !cp932::from_utf8(value)) {
            // The skipped key is recorded as, for example, "[画面] AutoCAD", the form
            // save_palette_settings returns.
            skipped_.push_back("[" + std::string(section) + "] " + std::string(key));
            return;
        }
        document_.write_text(section, key, value);
    }
    void integer(std::string_view section, std::string_view key, int value) {
        document_.write_int(section, key, value);
    }
    void real(std::string_view section, std::string_view key, double value) {
        document_.write_real(section, key, value);
    }
    void flag(std::string_view section, std::string_view key, bool on) {
        document_.write_flag(section, key, on);
    }

    // Called once, at the end of save_palette_settings.
    std::vector<std::string> take_skipped() { return std::move(skipped_); }

  private:
    ProfileDocument& document_;
    std::vector<std::string> skipped_;
};

} // namespace

void default_palette_position(const WorkArea& area, int palette_width, int palette_height,
                              int& left, int& top) {
    // For example, a work area at 0,0 of 1920x1080 and a 200x600 palette give left 1720 and top
    // 540 - 300 = 240.
    left = area.left + area.width - palette_width;
    top = area.top + area.height / 2 - palette_height / 2;
}

std::string join_layer_list(const std::vector<std::string>& layers) {
    std::string joined;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (i > 0) joined += ',';
        joined += layers[i];
    }
    return joined;
}

std::vector<std::string> split_layer_list(std::string_view value) {
    std::vector<std::string> layers;
    // Stops at the first empty field, so "A,,B" gives only "A" and an empty value gives an empty
    // list.
    for (int i = 0;; ++i) {
        std::string field = comma_field(value, i);
        if (field.empty()) break;
        layers.push_back(std::move(field));
    }
    return layers;
}

std::string load_target_version(const ProfileDocument& document) {
    const std::string version = document.read_text(kScreen, "AutoCAD", "LT 2000");
    // Any text that find_version_profile does not recognise is replaced by "LT 2000", the same as
    // a missing key.
    return find_version_profile(version) ? version : "LT 2000";
}

PaletteSettings load_palette_settings(const ProfileDocument& document, const WorkArea& area,
                                      int palette_width, int palette_height,
                                      const ScrewHoleTable& screw_holes) {
    PaletteSettings s;
    const ProfileDocument& d = document;

    // 画面
    int left = 0;
    int top = 0;
    // The computed place becomes the fallback, so only a missing or non-integer Left or Top uses
    // it.
    default_palette_position(area, palette_width, palette_height, left, top);
    s.left = d.read_int(kScreen, "Left", left);
    s.top = d.read_int(kScreen, "Top", top);
    s.target_version = load_target_version(d);
    // Read with the default as fallback, then range-checked, so 9999 also gives 50.
    s.lt2014_command_delay_ms = delay_or_default(d.read_int(kScreen, "2014cmnd", 50), 50);
    s.lt2014_confirm_delay_ms = delay_or_default(d.read_int(kScreen, "2014text", 250), 250);

    // 画層
    s.layers = split_layer_list(d.read_text(kLayers, "一覧", current_layer_choice));

    // ねじ穴
    s.depth = d.read_field_text(kScrewHole, "深さ", 6);
    s.extra_drill = d.read_field_text(kScrewHole, "＋下穴", 3);
    s.screw_thick_layer = d.read_text(kScrewHole, "太線画層", current_layer_choice);
    s.screw_thin_layer = d.read_text(kScrewHole, "細線画層", current_layer_choice);
    s.screw_hidden_layer = d.read_text(kScrewHole, "破線画層", current_layer_choice);
    s.screw_centre_layer = d.read_text(kScrewHole, "中心線画層", current_layer_choice);
    s.centre_overhang = d.read_field_text(kScrewHole, "中心線+α", 2);

    // 仕上
    s.finish_layer = d.read_text(kFinish, "画層", current_layer_choice);
    s.finish_size = d.read_field_text(kFinish, "サイズ", 3);

    // 面取寸法
    s.chamfer_text = d.read_text(kChamfer, "テキスト", "C1");
    // These are stored as numbers, not control texts, so read_real is used and a bad value takes
    // the struct's default.
    s.chamfer_label.base_offset = d.read_real(kChamfer, "基点ずれ", 1);
    s.chamfer_label.arrow_length = d.read_real(kChamfer, "矢の長さ", 3);
    s.chamfer_label.arrow_angle = d.read_real(kChamfer, "矢の角度", 30);
    s.chamfer_layer = d.read_text(kChamfer, "画層", current_layer_choice);
    s.chamfer_text_height = d.read_field_text(kChamfer, "文字高さ", 3);
    // The label's text is scaled by this height: 0 or less would divide by zero or mirror it.
    const double reference = d.read_real(kChamfer, "文字高さ（基準）", 3);
    s.chamfer_label.reference_height = std::isfinite(reference) && reference > 0 ? reference : 3;

    // ボルト
    s.bolt_explode = d.read_flag(kBolt, "分解", false);
    s.bolt_thick_layer = d.read_text(kBolt, "太線画層", current_layer_choice);
    // Anything but exactly "層", including a missing key, selects colour mode.
    s.bolt_layer_mode = d.read_text(kBolt, "色or層", "") == "層";
    s.bolt_thin_colour = read_colour(d, "細線色");
    s.bolt_thin_layer = d.read_text(kBolt, "細線画層", current_layer_choice);
    s.bolt_hidden_colour = read_colour(d, "破線色");
    s.bolt_hidden_layer = d.read_text(kBolt, "破線画層", current_layer_choice);

    // キー溝
    s.keyway_fit = d.read_text(kKeyway, "形式", "");

    // 呼び自動選択
    s.nominal_rules.key = d.read_text(kRules, "キー", s.nominal_rules.key);
    s.nominal_rules.c_hole = d.read_text(kRules, "Ｃ型（穴）", s.nominal_rules.c_hole);
    s.nominal_rules.c_shaft = d.read_text(kRules, "Ｃ型（軸）", s.nominal_rules.c_shaft);
    s.nominal_rules.e_ring = d.read_text(kRules, "Ｅ型", s.nominal_rules.e_ring);

    // One section per nominal size, each value defaulting to the table's current one.
    s.screw_holes = screw_holes;
    for (ScrewHoleRow& row : s.screw_holes) {
        const std::string& section = row.name;
        // Key "M" holds the row's member d.
        row.d = d.read_real(section, "M", row.d);
        row.d0 = d.read_real(section, "d0", row.d0);
        row.d1 = d.read_real(section, "d1", row.d1);
        row.D = d.read_real(section, "D", row.D);
        row.H2 = d.read_real(section, "H2", row.H2);
        row.e = d.read_real(section, "e", row.e);
    }
    return s;
}

std::vector<std::string> save_palette_settings(ProfileDocument& document,
                                               const PaletteSettings& s) {
    // Keys are written in this order because a new key goes after its section's last key and a new
    // section goes at the end, so a new file lists them exactly in this order.
    Writer w(document);

    w.integer(kScreen, "Left", s.left);
    w.integer(kScreen, "Top", s.top);
    w.text(kScreen, "AutoCAD", s.target_version);
    // Passed through the same range check as on load, so an out-of-range delay is never stored.
    w.integer(kScreen, "2014cmnd", delay_or_default(s.lt2014_command_delay_ms, 50));
    w.integer(kScreen, "2014text", delay_or_default(s.lt2014_confirm_delay_ms, 250));

    w.text(kLayers, "一覧", join_layer_list(s.layers));

    w.text(kScrewHole, "深さ", s.depth);
    w.text(kScrewHole, "＋下穴", s.extra_drill);
    w.text(kScrewHole, "太線画層", s.screw_thick_layer);
    w.text(kScrewHole, "細線画層", s.screw_thin_layer);
    w.text(kScrewHole, "破線画層", s.screw_hidden_layer);
    w.text(kScrewHole, "中心線画層", s.screw_centre_layer);
    w.text(kScrewHole, "中心線+α", s.centre_overhang);

    // サイズ is saved before 画層 here, the reverse of the reading order, to follow the saving order.
    w.text(kFinish, "サイズ", s.finish_size);
    w.text(kFinish, "画層", s.finish_layer);

    const ChamferLabelSettings& label = s.chamfer_label;
    w.text(kChamfer, "テキスト", s.chamfer_text);
    w.text(kChamfer, "文字高さ", s.chamfer_text_height);
    // Saved as the struct holds it; a value of 0 or less is written unchanged and is replaced only
    // on the next load.
    w.real(kChamfer, "文字高さ（基準）", finite_or(label.reference_height, 3));
    w.real(kChamfer, "基点ずれ", finite_or(label.base_offset, 1));
    w.real(kChamfer, "矢の長さ", finite_or(label.arrow_length, 3));
    w.real(kChamfer, "矢の角度", finite_or(label.arrow_angle, 30));
    w.text(kChamfer, "画層", s.chamfer_layer);

    w.text(kBolt, "太線画層", s.bolt_thick_layer);
    // The flag goes out as the text "層" or "色"; load accepts only "層" as layer mode.
    w.text(kBolt, "色or層", s.bolt_layer_mode ? "層" : "色");
    // The colour is saved as the combo's text, number or not; a non-number is read back as "4".
    w.text(kBolt, "細線色", s.bolt_thin_colour);
    w.text(kBolt, "細線画層", s.bolt_thin_layer);
    w.text(kBolt, "破線色", s.bolt_hidden_colour);
    w.text(kBolt, "破線画層", s.bolt_hidden_layer);
    w.flag(kBolt, "分解", s.bolt_explode);

    w.text(kKeyway, "形式", s.keyway_fit);

    w.text(kRules, "キー", s.nominal_rules.key);
    w.text(kRules, "Ｃ型（穴）", s.nominal_rules.c_hole);
    w.text(kRules, "Ｃ型（軸）", s.nominal_rules.c_shaft);
    w.text(kRules, "Ｅ型", s.nominal_rules.e_ring);

    for (const ScrewHoleRow& row : s.screw_holes) {
        // Each nominal section is named by its row; any non-finite size is written as 0.
        w.real(row.name, "M", finite_or(row.d, 0));
        w.real(row.name, "d0", finite_or(row.d0, 0));
        w.real(row.name, "d1", finite_or(row.d1, 0));
        w.real(row.name, "D", finite_or(row.D, 0));
        w.real(row.name, "H2", finite_or(row.H2, 0));
        w.real(row.name, "e", finite_or(row.e, 0));
    }
    // Empty when every text value went in.
    return w.take_skipped();
}

} // namespace tessaly
