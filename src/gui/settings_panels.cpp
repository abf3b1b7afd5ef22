// The six settings panels below the palette's normal area.
#include "gui/settings_panels.h"

#include "draw/page_layers.h"
#include "gui/form_controls.h"
#include "gui/platform_viewer.h"

#include <QFont>

namespace tessaly {
namespace {

using namespace form;

// Until the settings file supplies the layer list, every layer combo offers the current layer.
const QStringList& default_layers() {
    // The list is built once, on first use, and shared by every layer combo, so each of them
    // starts with the single current-layer entry at index 0.
    static const QStringList layers{qt(current_layer_choice)};
    return layers;
}
// Seven colour numbers as text, "1" to "7", shared by the bolt panel's thin-line and hidden-line
// colour combos.
const QStringList& colour_numbers() {
    static const QStringList numbers{"1", "2", "3", "4", "5", "6", "7"};
    return numbers;
}

// Every layer combo starts on item 0 of the shared list; the nine combos built through here are
// exactly the ones layer_combos() returns.
QComboBox* layer_combo(QWidget* parent, const char* name, int x, int y, int width) {
    return list_combo(parent, name, default_layers(), 0, x, y, width);
}

// Every panel gets the same rectangle at kTop, so the six overlap; each starts hidden, and
// show_only decides which one is seen.
QGroupBox* panel(QWidget* client, const char* name, const char* caption) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), client);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(0, SettingsPanels::kTop, SettingsPanels::kWidth, SettingsPanels::kHeight);
    box->hide();
    return box;
}

// The base font is copied so the memo keeps the panel's size and weight; the families are tried in
// the order listed, and the monospace hint and fixed-pitch flag let Qt fall back to some monospace
// face when none of them is installed.
QFont fixed_pitch_font(const QFont& base) {
    QFont font = base;
    // A Japanese fixed-pitch face in which a double-byte character is two cells wide, so the
    // memos' lower deviations stand under the upper ones; IPA Gothic where MS Gothic is missing.
    font.setFamilies({fixed_face(), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("IPAゴシック")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace

// Each builder stores its widgets in the matching member struct; all six panels are hidden and
// share one rectangle, so this order only sets their creation order.
SettingsPanels::SettingsPanels(QWidget* client) : QObject(client) {
    build_screw_hole(client);
    build_finish(client);
    build_chamfer(client);
    build_bolt(client);
    build_keyway(client);
    build_ring_groove(client);
    // The bolt page follows RadioButton101 and RadioButton102 with the colour or layer lists.
}

// Each label stands 16 px above its control and the rows are 26 px apart (16/32, 58/74, 100/116,
// 142/158); the last row splits in two, with the centre-line layer on the left and Edit101, which
// defaults to "2", in the second column.
void SettingsPanels::build_screw_hole(QWidget* client) {
    QGroupBox* box = panel(client, "GroupBox101", "ねじ穴");
    screw_hole_.box = box;
    label(box, "", QStringLiteral("太線画層"), kLeft, 16);
    screw_hole_.thick_layer = layer_combo(box, "ComboBox101", kLeft, 32, kFullWidth);
    label(box, "", QStringLiteral("細線画層"), kLeft, 58);
    screw_hole_.thin_layer = layer_combo(box, "ComboBox102", kLeft, 74, kFullWidth);
    label(box, "", QStringLiteral("破線画層"), kLeft, 100);
    screw_hole_.hidden_layer = layer_combo(box, "ComboBox103", kLeft, 116, kFullWidth);
    label(box, "", QStringLiteral("中心線画層"), kLeft, 142);
    screw_hole_.centre_layer = layer_combo(box, "ComboBox104", kLeft, 158, kHalfWidth);
    label(box, "", QStringLiteral("＋α"), 72, 142);
    screw_hole_.overhang =
        edit(box, "Edit101", QStringLiteral("2"), kSecondColumn, 158, kHalfWidth);
}

// The size edit starts at "3" and takes half the width, below the full-width layer combo.
void SettingsPanels::build_finish(QWidget* client) {
    QGroupBox* box = panel(client, "GroupBox102", "仕上");
    finish_.box = box;
    label(box, "", QStringLiteral("画層"), kLeft, 16);
    finish_.layer = layer_combo(box, "ComboBox105", kLeft, 32, kFullWidth);
    label(box, "", QStringLiteral("サイズ"), kLeft, 58);
    finish_.size = edit(box, "Edit102", QStringLiteral("3"), kLeft, 74, kHalfWidth);
}

// Same layout as the finish panel: the layer combo on row 32 and a half-width edit on row 74.
void SettingsPanels::build_chamfer(QWidget* client) {
    QGroupBox* box = panel(client, "GroupBox103", "面取寸法");
    chamfer_.box = box;
    label(box, "", QStringLiteral("画層"), kLeft, 16);
    chamfer_.layer = layer_combo(box, "ComboBox106", kLeft, 32, kFullWidth);
    label(box, "", QStringLiteral("文字高さ"), kLeft, 58);
    // The form leaves the height empty; the settings file gives it its value.
    chamfer_.text_height = edit(box, "Edit103", QString(), kLeft, 74, kHalfWidth);
}

// Unlike the other panels' unnamed labels, the four colour and layer labels here are named and
// kept in the struct, so each colour or layer pair can be reached as a whole.
void SettingsPanels::build_bolt(QWidget* client) {
    QGroupBox* box = panel(client, "GroupBox104", "ボルト");
    bolt_.box = box;
    label(box, "", QStringLiteral("太線画層"), kLeft, 16);
    bolt_.thick_layer = layer_combo(box, "ComboBox107", kLeft, 32, kFullWidth);
    // Both radio buttons sit on row 56; colour_mode starts checked and layer_mode unchecked.
    bolt_.colour_mode = radio_button(box, "RadioButton101", QStringLiteral("色"), true, kLeft, 56);
    bolt_.layer_mode =
        radio_button(box, "RadioButton102", QStringLiteral("画層"), false, kSecondColumn, 56);
    bolt_.thin_colour_label = label(box, "Label111", QStringLiteral("細線色"), kLeft, 78);
    // Index -1 leaves the colour combo with no item selected, unlike the layer combos, which start
    // on item 0.
    bolt_.thin_colour = list_combo(box, "ComboBox108", colour_numbers(), -1, kLeft, 94, kHalfWidth);
    bolt_.thin_layer_label = label(box, "Label112", QStringLiteral("細線画層"), kSecondColumn, 78);
    bolt_.thin_layer = layer_combo(box, "ComboBox109", kSecondColumn, 94, kHalfWidth);
    bolt_.hidden_colour_label = label(box, "Label113", QStringLiteral("破線色"), kLeft, 120);
    bolt_.hidden_colour =
        list_combo(box, "ComboBox110", colour_numbers(), -1, kLeft, 136, kHalfWidth);
    bolt_.hidden_layer_label =
        label(box, "Label114", QStringLiteral("破線画層"), kSecondColumn, 120);
    bolt_.hidden_layer = layer_combo(box, "ComboBox111", kSecondColumn, 136, kHalfWidth);
    // 全ねじ starts unchecked, 30 px below the hidden-line row.
    bolt_.full_thread = check_box(box, "CheckBox101", QStringLiteral("全ねじ"), false, kLeft, 166);
}

void SettingsPanels::build_keyway(QWidget* client) {
    QGroupBox* box = panel(client, "GroupBox105", "キー溝（参考）");
    keyway_.box = box;
    label(box, "", QStringLiteral("形式"), kLeft, 16);
    // The three fit kinds start with none selected (index -1).
    keyway_.fit =
        list_combo(box, "ComboBox203",
                   {QStringLiteral("滑動形"), QStringLiteral("普通形"), QStringLiteral("締込み形")},
                   -1, kLeft, 32, kFullWidth);
    make_silver(keyway_.fit);
    label(box, "", QStringLiteral("許容差"), kLeft, 58);
    // The memo is 97 x 135 at y 74, so it ends at y 209, inside the 217-high panel.
    keyway_.tolerances = memo(box, "Memo201", kLeft, 74, 97, 135);
    // The fixed-pitch font is built from the panel's own font and handed to set_font_when_shown
    // rather than applied here.
    set_font_when_shown(keyway_.tolerances, fixed_pitch_font(box->font()));
}

void SettingsPanels::build_ring_groove(QWidget* client) {
    QGroupBox* box = panel(client, "GroupBox106", "止め輪溝（参考）");
    ring_groove_.box = box;
    // 1欄優先 starts checked; because this panel has no fit combo, its memo starts 16 px higher than
    // the keyway memo (58 against 74) and is 16 px taller (151 against 135), so it also ends at y
    // 209.
    ring_groove_.first_column =
        check_box(box, "CheckBox252", QStringLiteral("１欄優先"), true, kLeft, 18);
    label(box, "", QStringLiteral("許容差"), kLeft, 42);
    ring_groove_.tolerances = memo(box, "Memo251", kLeft, 58, 97, 151);
    set_font_when_shown(ring_groove_.tolerances, fixed_pitch_font(box->font()));
}

// The order is the screw-hole panel's four combos, then finish, chamfer and the bolt panel's
// three; the bolt colour combos ComboBox108 and ComboBox110 are not layer combos and stay out.
std::vector<QComboBox*> SettingsPanels::layer_combos() const {
    return {screw_hole_.thick_layer,  screw_hole_.thin_layer, screw_hole_.hidden_layer,
            screw_hole_.centre_layer, finish_.layer,          chamfer_.layer,
            bolt_.thick_layer,        bolt_.thin_layer,       bolt_.hidden_layer};
}

// Each box is shown only when it is the one passed in, so nullptr, or any box that is not one of
// the six, hides all of them.
void SettingsPanels::show_only(QGroupBox* shown) {
    for (QGroupBox* box :
         {screw_hole_.box, finish_.box, chamfer_.box, bolt_.box, keyway_.box, ring_groove_.box})
        box->setVisible(box == shown);
}

} // namespace tessaly
