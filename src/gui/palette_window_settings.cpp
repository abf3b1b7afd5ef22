// TForm1 and its settings file: reading it into the controls when the palette opens, writing
// it when the palette closes, after the layer list and the version dialog, and when the desktop
// session ends; and the layer list dialog that edits the nine layer combos.
#include "gui/bolt_page_widget.h"
#include "gui/capture_commands.h"
#include "gui/chamfer_page_widget.h"
#include "gui/form_controls.h"
#include "gui/keyway_page_widget.h"
#include "gui/layer_combos.h"
#include "gui/layer_list_dialog.h"
#include "gui/nominal_rules_dialog.h"
#include "gui/palette_window.h"
#include "gui/ring_groove_page_widget.h"
#include "gui/screen_fit.h"
#include "gui/screw_hole_page_widget.h"
#include "gui/settings_panels.h"
#include "gui/text_tool_windows.h"
#include "text_tools/text_tool_settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>

namespace tessaly {
namespace {

using form::qt;
using form::utf8;

// The palette's default place is computed from the primary screen's work area.
WorkArea primary_work_area() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.width(), area.height()};
}

// A place saved on a monitor that is gone would leave the palette out of reach: it must show
// at least a corner big enough to grab on one of the screens there are now.
bool reachable(const QRect& palette) {
    constexpr int kGrab = 32;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return true;
    for (const QScreen* screen : screens) {
        const QRect seen = screen->availableGeometry().intersected(palette);
        if (seen.width() >= kGrab && seen.height() >= kGrab) return true;
    }
    return false;
}

void select_exact_or_none(QComboBox* combo, const std::string& text) {
    combo->setCurrentIndex(combo->findText(qt(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

std::filesystem::path PaletteWindow::settings_path() const {
    return settings_path_for(environment_.executable);
}

void PaletteWindow::load_settings() {
    adjustSize();
    // The native window knows its frame before it shows on some platforms; where it does not,
    // showEvent places the palette again once it does.
    create();
    const QSize size = frameGeometry().size();
    const ProfileLoad file = ProfileDocument::load(settings_path());
    settings_status_ = file.status;
    settings_load_error_ = file.error;
    const WorkArea area = primary_work_area();
    PaletteSettings settings = load_palette_settings(file.document, area, size.width(),
                                                     size.height(), environment_.screw_hole_table);
    int default_left = 0;
    int default_top = 0;
    default_palette_position(area, size.width(), size.height(), default_left, default_top);
    if (!reachable(QRect(QPoint(settings.left, settings.top), size))) {
        settings.left = default_left;
        settings.top = default_top;
    }
    if (settings.left == default_left && settings.top == default_top)
        default_place_ = QPoint(default_left, default_top);
    apply_settings(settings);
    replacement_rows_ = load_replacement_rows(file.document);
    if (text_window_) text_window_->set_rows(replacement_rows_);
}

void PaletteWindow::place_when_shown() {
    // Unless something moved it since (a test, a saved place), the default place again.
    if (default_place_ && pos() == *default_place_) {
        // Now that the frame is known: the frame's right edge on the work area's right edge.
        const QSize size = frameGeometry().size();
        int left = 0;
        int top = 0;
        default_palette_position(primary_work_area(), size.width(), size.height(), left, top);
        move(left, top);
        default_place_ = QPoint(left, top);
    }
    keep_on_screen(this);
}

void PaletteWindow::apply_settings(const PaletteSettings& s) {
    // 画面
    move(s.left, s.top);
    environment_.link.apply_target_version(s.target_version);
    environment_.link.set_lt2014_delays(s.lt2014_command_delay_ms, s.lt2014_confirm_delay_ms);

    // 画層: the same list in all nine layer combos; the colour combos keep "1" to "7".
    for (QComboBox* combo : panels_->layer_combos()) {
        combo->clear();
        for (const std::string& layer : s.layers)
            combo->addItem(qt(layer));
    }

    // ねじ穴
    const ScrewHolePanel& screw = panels_->screw_hole();
    screw_hole_page_->depth()->setText(qt(s.depth));
    screw_hole_page_->extra()->setText(qt(s.extra_drill));
    select_layer_item(screw.thick_layer, qt(s.screw_thick_layer));
    select_layer_item(screw.thin_layer, qt(s.screw_thin_layer));
    select_layer_item(screw.hidden_layer, qt(s.screw_hidden_layer));
    select_layer_item(screw.centre_layer, qt(s.screw_centre_layer));
    screw.overhang->setText(qt(s.centre_overhang));

    // 仕上
    select_layer_item(panels_->finish().layer, qt(s.finish_layer));
    panels_->finish().size->setText(qt(s.finish_size));

    // 面取寸法
    const ChamferPanel& chamfer = panels_->chamfer();
    chamfer_page_->text()->setText(qt(s.chamfer_text));
    chamfer_label_ = s.chamfer_label;
    select_layer_item(chamfer.layer, qt(s.chamfer_layer));
    chamfer.text_height->setText(qt(s.chamfer_text_height));

    // ボルト: the radio buttons' toggle runs RadioButton101Click, which enables the colour or
    // the layer combos to match.
    const BoltPanel& bolt = panels_->bolt();
    bolt_page_->explode()->setChecked(s.bolt_explode);
    select_layer_item(bolt.thick_layer, qt(s.bolt_thick_layer));
    (s.bolt_layer_mode ? bolt.layer_mode : bolt.colour_mode)->setChecked(true);
    select_colour_item(bolt.thin_colour, s.bolt_thin_colour);
    select_layer_item(bolt.thin_layer, qt(s.bolt_thin_layer));
    select_colour_item(bolt.hidden_colour, s.bolt_hidden_colour);
    select_layer_item(bolt.hidden_layer, qt(s.bolt_hidden_layer));

    // キー溝
    select_exact_or_none(panels_->keyway().fit, s.keyway_fit);

    // 呼び自動選択
    nominal_rules_ = s.nominal_rules;

    // The nominal sections: the process's screw-hole table, read by every page from now on.
    environment_.screw_hole_table = s.screw_holes;
}

PaletteSettings PaletteWindow::current_settings() const {
    PaletteSettings s;
    s.left = x();
    s.top = y();
    const HostLink& link = environment_.link;
    s.target_version = link.target_version();
    s.lt2014_command_delay_ms = static_cast<int>(link.lt2014_command_delay_ms());
    s.lt2014_confirm_delay_ms = static_cast<int>(link.lt2014_confirm_delay_ms());

    const ScrewHolePanel& screw = panels_->screw_hole();
    s.layers = combo_items(screw.thick_layer);
    s.depth = utf8(screw_hole_page_->depth()->text());
    s.extra_drill = utf8(screw_hole_page_->extra()->text());
    s.screw_thick_layer = utf8(screw.thick_layer->currentText());
    s.screw_thin_layer = utf8(screw.thin_layer->currentText());
    s.screw_hidden_layer = utf8(screw.hidden_layer->currentText());
    s.screw_centre_layer = utf8(screw.centre_layer->currentText());
    s.centre_overhang = utf8(screw.overhang->text());

    s.finish_layer = utf8(panels_->finish().layer->currentText());
    s.finish_size = utf8(panels_->finish().size->text());

    const ChamferPanel& chamfer = panels_->chamfer();
    s.chamfer_text = utf8(chamfer_page_->text()->text());
    s.chamfer_label = chamfer_label_;
    s.chamfer_layer = utf8(chamfer.layer->currentText());
    s.chamfer_text_height = utf8(chamfer.text_height->text());

    const BoltPanel& bolt = panels_->bolt();
    s.bolt_explode = bolt_page_->explode()->isChecked();
    s.bolt_thick_layer = utf8(bolt.thick_layer->currentText());
    s.bolt_layer_mode = !bolt.colour_mode->isChecked();
    s.bolt_thin_colour = utf8(bolt.thin_colour->currentText());
    s.bolt_thin_layer = utf8(bolt.thin_layer->currentText());
    s.bolt_hidden_colour = utf8(bolt.hidden_colour->currentText());
    s.bolt_hidden_layer = utf8(bolt.hidden_layer->currentText());

    s.keyway_fit = utf8(panels_->keyway().fit->currentText());
    s.nominal_rules = nominal_rules_;
    s.screw_holes = environment_.screw_hole_table;
    return s;
}

bool PaletteWindow::save_settings() {
    const auto tell_once = [this](const std::string& text) {
        if (settings_problem_told_) return;
        settings_problem_told_ = true;
        environment_.dialogs.show_message(MessageKind::confirmation, text);
    };
    const std::string unreadable =
        "設定ファイルを読み込めなかったので、上書きしません。今回の設定は保存されません。"
        "\r\n\r\n";
    if (settings_status_ == ProfileStatus::unreadable) {
        tell_once(unreadable + settings_load_error_);
        return false;
    }
    // The file is read again: what other programs or keys this palette does not know put
    // there since it opened stays.
    ProfileLoad file = ProfileDocument::load(settings_path());
    if (file.status == ProfileStatus::unreadable) {
        tell_once(unreadable + file.error);
        return false;
    }
    std::vector<std::string> kept = save_palette_settings(file.document, current_settings());
    for (std::string& key : save_replacement_rows(file.document, text_window_ ? text_window_->rows()
                                                                              : replacement_rows_))
        kept.push_back(std::move(key));
    // A file that already holds these settings is left as it is: nothing to write, and no
    // disk flush each time the palette closes.
    const bool same_as_file = file.status == ProfileStatus::ok && !file.document.changed();
    std::string error;
    if (!same_as_file && !file.document.save(settings_path(), &error)) {
        tell_once("設定を保存できませんでした。\r\n\r\n" + error);
        return false;
    }
    if (!kept.empty()) {
        std::string text = "次の設定には保存できない文字があるため、前の値のままです。\r\n";
        for (const std::string& key : kept)
            text += "\r\n" + key;
        tell_once(text);
        return true;
    }
    settings_problem_told_ = false;
    return true;
}

void PaletteWindow::connect_session_end() {
#ifndef QT_NO_SESSIONMANAGER
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { guarded([this] { save_settings(); }); });
#endif
    // Quitting without closing the palette (the session ending on some desktops) saves too.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (!closed_) guarded([this] { save_settings(); });
    });
}

void PaletteWindow::choose_target_version() {
    if (capture_->choose_target_version()) save_settings();
}

void PaletteWindow::open_rules_dialog(bool from_ring_page) {
    const std::string ring_kind = utf8(ring_groove_page_->kind()->currentText());
    NominalRulesDialog& dialog = *rules_dialog();
    dialog.prepare(nominal_rules_, front_rule_group(from_ring_page, ring_kind));
    if (run_modal_(dialog) != QDialog::Accepted) return;
    dialog.apply(nominal_rules_);
    keyway_page_->diameter_changed();
    ring_groove_page_->diameter_changed();
    save_settings();
}

void PaletteWindow::open_layer_list() {
    const std::vector<QComboBox*> combos = panels_->layer_combos();
    std::vector<std::string> used;
    for (const QComboBox* combo : combos)
        used.push_back(utf8(combo->currentText()));
    LayerListDialog& dialog = *layer_list_dialog();
    dialog.prepare(combo_items(combos.front()), used, environment_.link.host_captured());
    if (run_modal_(dialog) != QDialog::Accepted) return;
    for (QComboBox* combo : combos)
        replace_layer_items(combo, dialog.layers());
    save_settings();
}

} // namespace tessaly
