// TForm1: the palette. It puts the pages, the button cluster, the settings panels, the menu
// and the capture list together and runs the draw requests of its buttons.
#pragma once

#include "draw/draw_request.h"
#include "gui/dialogs.h"
#include "host/host_link.h"
#include "platform/desktop.h"
#include "settings/ini_file.h"
#include "settings/palette_settings.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"
#include "text_tools/text_list.h"

#include <QMainWindow>
#include <QTableWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

class QDialog;
class QGroupBox;

namespace tessaly {

class ButtonCluster;
class BoltPageWidget;
class CaptureCommands;
class CentreLinePageWidget;
class ChamferPageWidget;
class DimensionListWindow;
class FinishPageWidget;
class KeywayPageWidget;
class LayerListDialog;
class NominalRulesDialog;
class ManualWindow;
class PageControl;
class PalettePage;
class PaletteMenu;
class RingGroovePageWidget;
class ScrewHolePageWidget;
class SettingsPanels;
class TextAcquisitionWindow;
class BlockLeaderWindow;
class XyPageWidget;

/// What the palette works with. Everything is owned by the caller and outlives the palette.
struct PaletteEnvironment {
    HostLink& link;
    Desktop& desktop;
    Dialogs& dialogs;
    /// The live screw-hole table: the settings file overrides its values when the palette
    /// opens, and they are written back when it saves.
    ScrewHoleTable& screw_hole_table;
    /// The program file: the manual lies beside it, the version box names it, and the
    /// settings file is its path with ".ini".
    std::filesystem::path executable;
    /// Opens a text file in the platform's viewer; false when it could not be started.
    std::function<bool(const std::filesystem::path& file)> open_text_file;
};

class PaletteWindow : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 113;
    static constexpr int kNormalHeight = 424;   ///< the settings panels' top
    static constexpr int kSettingsHeight = 641; ///< with the settings panels
    static constexpr int kPagesHeight = 313;

    explicit PaletteWindow(PaletteEnvironment environment, QWidget* parent = nullptr);
    ~PaletteWindow() override;

    QWidget* client() const { return client_; }
    PageControl* pages() const { return pages_; } ///< PageControl1
    ButtonCluster* buttons() const { return buttons_; }
    SettingsPanels* panels() const { return panels_; }
    PaletteMenu* palette_menu() const { return menu_; }
    QTableWidget* grid(); ///< StringGrid1, built when first asked for
    CaptureCommands* capture_commands() const { return capture_; }
    ScrewHolePageWidget* screw_hole_page() const { return screw_hole_page_; }
    BoltPageWidget* bolt_page() const { return bolt_page_; }
    ChamferPageWidget* chamfer_page() const { return chamfer_page_; }
    FinishPageWidget* finish_page() const { return finish_page_; }
    KeywayPageWidget* keyway_page() const { return keyway_page_; }
    RingGroovePageWidget* ring_groove_page() const { return ring_groove_page_; }
    CentreLinePageWidget* centre_line_page() const { return centre_line_page_; }
    XyPageWidget* xy_page() const { return xy_page_; }
    /// TForm4, built when first asked for (as every window the menu opens) and then reused.
    DimensionListWindow* dimension_list_window();
    /// The fastener tables of the bolt page, built once when the palette is created.
    const FastenerTables& fastener_tables() const { return fastener_tables_; }

    /// True while a draw request runs.
    bool request_running() const { return dispatcher_.running(); }
    /// How the last draw request ended.
    DrawOutcome last_outcome() const { return last_outcome_; }

    /// Button1Click: a press of the Draw, arrow or corner button with that caption.
    void button_pressed(const QString& caption);
    /// set_ui_enabled: false locks the palette for a request, true gives it back.
    void set_ui_enabled(bool enabled);
    /// set_arrow_mode: either the Draw button or the four arrows are usable.
    void set_arrow_mode(bool arrows);
    /// Esc: asks a running request to stop at its next wait.
    void request_abort();

    // --- Settings file
    /// The settings file: the executable's path with ".ini".
    std::filesystem::path settings_path() const;
    /// What the palette would save now: its controls and the values it keeps.
    PaletteSettings current_settings() const;
    /// Writes the settings file atomically. False when it was not written; the first failure
    /// (and a file that could not be read when the palette opened, which is never overwritten)
    /// is told in a message, later ones are not until a save succeeds again.
    bool save_settings();
    /// How the settings file was found when the palette opened.
    ProfileStatus settings_status() const { return settings_status_; }
    /// The chamfer label's values from the settings file (面取寸法).
    ChamferLabelSettings& chamfer_label() { return chamfer_label_; }
    /// The nominal auto-selection rules from the settings file (呼び自動選択).
    NominalSelectRules& nominal_rules() { return nominal_rules_; }

    /// TForm6 (文字取得) and TForm7 (ブロック引出線).
    TextAcquisitionWindow* text_window();
    BlockLeaderWindow* leader_window();
    /// menu_help_mojiClick and menu_help_blckClick: captures the host when needed and shows
    /// the tool window modally at the palette's place.
    void open_text_tool(bool block_leader);
    /// The manual shown by the palette itself where no text viewer opens it; null until then.
    ManualWindow* manual_window() const { return manual_window_; }

    /// TForm2.
    LayerListDialog* layer_list_dialog();
    /// TForm3 (呼び自動選択).
    NominalRulesDialog* rules_dialog();
    /// How the palette shows its modal dialogs (TForm2): the dialog's result. Tests answer
    /// the dialog here instead of a person.
    void set_modal_runner(std::function<int(QDialog&)> run) { run_modal_ = std::move(run); }

    /// Asked before the palette closes; false keeps it open (the substitute host asks then
    /// whether to save its drawing).
    void set_close_guard(std::function<bool()> guard) { close_guard_ = std::move(guard); }
    /// Told each version chosen in 対象バージョン, before the capture that follows.
    void set_target_version_listener(std::function<void(const std::string&)> listener);

  signals:
    /// The palette was closed; the program ends with it.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void build_pages();
    void connect_menu();
    /// PageControl1Change.
    void page_changed();
    /// menu_help_settClick.
    void toggle_settings_mode();
    /// menu_help_helpClick.
    void open_help();
    /// menu_help_versClick.
    void show_version();
    /// menu_help_jisClick: TForm4 with the tables of the screw-hole or the bolt page.
    void show_dimension_list();
    /// 捕捉情報: the capture list instead of the pages and the request buttons, or back.
    void show_grid(bool shown);
    /// Reads the settings file into the controls and the process's values (FormCreate).
    void load_settings();
    /// Puts the settings into the controls in the loading order; handlers run on the way.
    void apply_settings(const PaletteSettings& settings);
    /// On the first show: the default place again with the window frame now known, and the
    /// whole palette on a screen.
    void place_when_shown();
    /// Saves at the end of the desktop session unless the palette has closed already.
    void connect_session_end();
    /// menu_help_gasoClick: the layer list dialog, and on Ok its list into the nine combos.
    void open_layer_list();
    /// Button201Click (also Button251's): the rules dialog on the key group or the ring kind's;
    /// after Ok both pages select anew and the settings are saved.
    void open_rules_dialog(bool from_ring_page);
    /// menu_help_trgtClick, then the settings are saved when a version was chosen.
    void choose_target_version();
    PalettePage* current_page() const;
    /// Runs a handler so that no exception reaches the event loop: it is shown, and the
    /// palette carries on.
    void guarded(const std::function<void()>& handler);

    PaletteEnvironment environment_;
    /// Read by the bolt page and TForm4; the nut's derived column is filled once, here.
    const FastenerTables fastener_tables_;
    QWidget* client_ = nullptr;
    PageControl* pages_ = nullptr;
    ButtonCluster* buttons_ = nullptr;
    SettingsPanels* panels_ = nullptr;
    PaletteMenu* menu_ = nullptr;
    CaptureCommands* capture_ = nullptr;
    ScrewHolePageWidget* screw_hole_page_ = nullptr;
    BoltPageWidget* bolt_page_ = nullptr;
    ChamferPageWidget* chamfer_page_ = nullptr;
    FinishPageWidget* finish_page_ = nullptr;
    KeywayPageWidget* keyway_page_ = nullptr;
    RingGroovePageWidget* ring_groove_page_ = nullptr;
    CentreLinePageWidget* centre_line_page_ = nullptr;
    XyPageWidget* xy_page_ = nullptr;
    DimensionListWindow* dimension_list_ = nullptr;
    std::map<const QWidget*, QGroupBox*> panel_of_page_;

    DrawDispatcher dispatcher_;
    DrawOutcome last_outcome_ = DrawOutcome::ignored;
    bool close_pending_ = false;

    LayerListDialog* layer_dialog_ = nullptr;
    NominalRulesDialog* rules_dialog_ = nullptr;
    TextAcquisitionWindow* text_window_ = nullptr;
    /// TForm6's replacement rows from the settings file, until the window is built.
    std::array<ReplacementRow, 3> replacement_rows_{};
    BlockLeaderWindow* leader_window_ = nullptr;
    std::function<int(QDialog&)> run_modal_;
    ChamferLabelSettings chamfer_label_;
    NominalSelectRules nominal_rules_;
    ProfileStatus settings_status_ = ProfileStatus::missing;
    std::string settings_load_error_;
    bool settings_problem_told_ = false;
    bool closed_ = false;
    std::function<bool()> close_guard_;
    ManualWindow* manual_window_ = nullptr;
    /// Where the palette was put for want of a usable place in the settings file.
    std::optional<QPoint> default_place_;
    bool shown_once_ = false;
};

} // namespace tessaly
