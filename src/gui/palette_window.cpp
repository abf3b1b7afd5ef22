// TForm1: the palette.
#include "gui/palette_window.h"

#include "gui/bolt_page_widget.h"
#include "gui/button_cluster.h"
#include "gui/capture_commands.h"
#include "gui/centre_line_page_widget.h"
#include "gui/chamfer_page_widget.h"
#include "gui/dimension_list_window.h"
#include "gui/finish_page_widget.h"
#include "gui/form_controls.h"
#include "gui/keyway_page_widget.h"
#include "gui/layer_list_dialog.h"
#include "gui/manual_window.h"
#include "gui/nominal_rules_dialog.h"
#include "gui/page_control.h"
#include "gui/palette_menu.h"
#include "gui/palette_texts.h"
#include "gui/ring_groove_page_widget.h"
#include "gui/screen_fit.h"
#include "gui/screw_hole_page_widget.h"
#include "gui/settings_panels.h"
#include "gui/text_tool_windows.h"
#include "gui/xy_page_widget.h"
#include "host/block_file.h"
#include "tables/dimension_list.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include <exception>
#include <optional>
#include <utility>

namespace tessaly {

PaletteWindow::PaletteWindow(PaletteEnvironment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)),
      fastener_tables_(build_fastener_tables()),
      dispatcher_(environment_.link, environment_.desktop,
                  DrawRequestHooks{
                      [this](bool enabled) { set_ui_enabled(enabled); },
                      [this](const PageMessage& message) {
                          environment_.dialogs.show_message(message_kind(message.kind),
                                                            message.text);
                      },
                      [this] { return capture_->capture(); },
                  }) {
    setObjectName(QStringLiteral("TForm1"));
    // A narrow tool window above the drawing: system menu, minimize and close, fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    setWindowTitle(form::qt(palette_caption()));

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(kClientWidth, kNormalHeight);
    setCentralWidget(client_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    panels_ = new SettingsPanels(client_);
    pages_ = new PageControl(client_);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setGeometry(0, 0, kClientWidth, kPagesHeight);
    build_pages();

    buttons_ = new ButtonCluster(client_);
    connect(buttons_, &ButtonCluster::pressed, this, &PaletteWindow::button_pressed);

    menu_ = new PaletteMenu(menuBar());
    const auto make_grid = [this] {
        auto* grid = new QTableWidget(client_);
        CaptureCommands::prepare_grid(grid);
        grid->setGeometry(pages_->geometry());
        return grid;
    };
    capture_ = new CaptureCommands(
        environment_.link, environment_.dialogs, make_grid, menu_->capture_info(),
        [this](bool shown) { show_grid(shown); }, this);
    connect_menu();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &PaletteWindow::request_abort);

    connect(pages_, &PageControl::current_changed, this,
            [this] { guarded([this] { page_changed(); }); });
    pages_->set_current_index(0);
    page_changed();

    run_modal_ = [](QDialog& dialog) { return dialog.exec(); };
    // The settings come after the nominal lists are filled, as they select among them.
    load_settings();
    // The keyway and ring pages select with the rules and fit class just read.
    keyway_page_->start();
    ring_groove_page_->start();
    connect_session_end();
}

PaletteWindow::~PaletteWindow() = default;

// The windows and dialogs of the menu are built on first use: most sessions open few of them,
// and each costs start-up time.
DimensionListWindow* PaletteWindow::dimension_list_window() {
    if (!dimension_list_) dimension_list_ = new DimensionListWindow(this);
    return dimension_list_;
}

TextAcquisitionWindow* PaletteWindow::text_window() {
    if (!text_window_) {
        std::filesystem::path export_path = environment_.executable;
        export_path.replace_extension(".dxf");
        text_window_ = new TextAcquisitionWindow(environment_.link, environment_.desktop,
                                                 environment_.dialogs, export_path, this);
        text_window_->set_rows(replacement_rows_);
    }
    return text_window_;
}

BlockLeaderWindow* PaletteWindow::leader_window() {
    if (!leader_window_)
        leader_window_ = new BlockLeaderWindow(environment_.link, environment_.desktop,
                                               environment_.dialogs, this);
    return leader_window_;
}

LayerListDialog* PaletteWindow::layer_list_dialog() {
    if (!layer_dialog_) {
        layer_dialog_ = new LayerListDialog(environment_.link, environment_.dialogs, this);
        layer_dialog_->set_capture([this] { return capture_->capture(); });
    }
    return layer_dialog_;
}

NominalRulesDialog* PaletteWindow::rules_dialog() {
    if (!rules_dialog_) rules_dialog_ = new NominalRulesDialog(this);
    return rules_dialog_;
}

void PaletteWindow::build_pages() {
    const ScrewHoleTable& table = environment_.screw_hole_table;
    Dialogs& dialogs = environment_.dialogs;
    screw_hole_page_ = new ScrewHolePageWidget(table, panels_->screw_hole(), dialogs);
    chamfer_page_ = new ChamferPageWidget(panels_->chamfer());
    bolt_page_ = new BoltPageWidget(table, fastener_tables_, panels_->bolt(), dialogs);
    finish_page_ = new FinishPageWidget(panels_->finish());
    keyway_page_ = new KeywayPageWidget(panels_->keyway(), nominal_rules_);
    ring_groove_page_ = new RingGroovePageWidget(panels_->ring_groove(), nominal_rules_);
    connect(keyway_page_, &KeywayPageWidget::rules_requested, this,
            [this] { guarded([this] { open_rules_dialog(false); }); });
    connect(ring_groove_page_, &RingGroovePageWidget::rules_requested, this,
            [this] { guarded([this] { open_rules_dialog(true); }); });
    centre_line_page_ = new CentreLinePageWidget(panels_->screw_hole());
    xy_page_ = new XyPageWidget();
    chamfer_page_->set_label_settings(&chamfer_label_);
    // The coordinate file is the program's path with ".csv", beside the settings file.
    xy_page_->set_environment(
        &environment_.desktop, &dialogs,
        std::filesystem::path(environment_.executable).replace_extension(".csv"));

    // The form defines the bolt page third and moves it to the second place at creation.
    const std::pair<PalettePage*, const char*> pages[] = {
        {screw_hole_page_, "ねじ穴"},  {chamfer_page_, "面取寸法"}, {bolt_page_, "ボルト"},
        {finish_page_, "仕上"},        {keyway_page_, "キー溝"},    {ring_groove_page_, "止め輪溝"},
        {centre_line_page_, "中心線"}, {xy_page_, "ＸＹ座標"},
    };
    for (const auto& [page, caption] : pages) {
        pages_->add_page(page, QString::fromUtf8(caption));
        connect(page, &PalettePage::arrow_mode_requested, this, &PaletteWindow::set_arrow_mode);
    }
    pages_->move_page(2, 1);

    panel_of_page_ = {
        {screw_hole_page_, panels_->screw_hole().box},
        {finish_page_, panels_->finish().box},
        {chamfer_page_, panels_->chamfer().box},
        {bolt_page_, panels_->bolt().box},
        {keyway_page_, panels_->keyway().box},
        {ring_groove_page_, panels_->ring_groove().box},
    };
}

void PaletteWindow::connect_menu() {
    const auto on = [this](QAction* action, void (PaletteWindow::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(menu_->help(), &PaletteWindow::open_help);
    on(menu_->settings(), &PaletteWindow::toggle_settings_mode);
    on(menu_->version(), &PaletteWindow::show_version);
    on(menu_->dimension_list(), &PaletteWindow::show_dimension_list);
    connect(menu_->capture(), &QAction::triggered, this,
            [this] { guarded([this] { capture_->capture(); }); });
    connect(menu_->capture_info(), &QAction::triggered, this,
            [this] { guarded([this] { capture_->toggle_info(); }); });
    on(menu_->target_version(), &PaletteWindow::choose_target_version);
    on(menu_->layers(), &PaletteWindow::open_layer_list);
    connect(menu_->text_tool(), &QAction::triggered, this,
            [this] { guarded([this] { open_text_tool(false); }); });
    connect(menu_->block_leader(), &QAction::triggered, this,
            [this] { guarded([this] { open_text_tool(true); }); });
}

void PaletteWindow::open_text_tool(bool block_leader) {
    HostLink& link = environment_.link;
    // A host closed since the capture is captured afresh, as a draw request does.
    if (!link.host_captured() || !link.captured_windows_exist()) capture_->capture();
    // A missing text window opens nothing: the tools minimize it after each listing.
    if (!link.host_captured() || !link.command_edit_found() || !link.text_window_found()) return;
    QDialog* window = block_leader ? static_cast<QDialog*>(leader_window())
                                   : static_cast<QDialog*>(text_window());
    move_on_screen(window, pos()); // at the palette's place, whole on its screen
    run_modal_(*window);
}

PalettePage* PaletteWindow::current_page() const {
    return static_cast<PalettePage*>(pages_->current_page());
}

void PaletteWindow::page_changed() {
    PalettePage* page = current_page();
    menu_->dimension_list()->setEnabled(page == screw_hole_page_ || page == bolt_page_);
    const auto panel = panel_of_page_.find(page);
    panels_->show_only(panel == panel_of_page_.end() ? nullptr : panel->second);
    page->activated();
    buttons_->set_corner_buttons_visible(page == chamfer_page_);
}

void PaletteWindow::set_arrow_mode(bool arrows) {
    buttons_->set_arrow_mode(arrows);
}

void PaletteWindow::set_ui_enabled(bool enabled) {
    // The capture list hides the request and corner buttons; a request does not bring them
    // over it.
    const bool grid_shown = capture_->info_shown();
    buttons_->set_request_buttons_visible(enabled && !grid_shown);
    buttons_->set_corner_buttons_visible(enabled && !grid_shown && current_page() == chamfer_page_);
    menu_->set_enabled(enabled);
    pages_->setEnabled(enabled);
}

void PaletteWindow::button_pressed(const QString& caption) {
    // Host waits pump events: a click can arrive while a request waits.
    if (dispatcher_.running()) return;
    guarded([this, &caption] {
        // The page's inputs are read here, once, before anything waits.
        const PageRequest request = current_page()->request();
        last_outcome_ = dispatcher_.run(form::utf8(caption), request);
    });
    if (close_pending_) {
        close_pending_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void PaletteWindow::request_abort() {
    environment_.link.request_abort();
}

void PaletteWindow::closeEvent(QCloseEvent* event) {
    if (dispatcher_.running()) {
        // The request is on the stack below this event; close once it has unwound.
        environment_.link.request_abort();
        close_pending_ = true;
        event->ignore();
        return;
    }
    if (closed_) {
        event->accept();
        return;
    }
    if (close_guard_ && !close_guard_()) {
        event->ignore();
        return;
    }
    environment_.link.request_abort();
    event->accept();
    closed_ = true;
    guarded([this] { save_settings(); });
    emit closed();
}

void PaletteWindow::set_target_version_listener(std::function<void(const std::string&)> listener) {
    capture_->set_version_listener(std::move(listener));
}

void PaletteWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (std::exchange(shown_once_, true)) return;
    place_when_shown();
    // Some window managers add the frame only after the window is shown: once more then.
    QTimer::singleShot(250, this, [this] { place_when_shown(); });
}

void PaletteWindow::toggle_settings_mode() {
    const bool on = menu_->settings()->isChecked();
    client_->setFixedSize(kClientWidth, on ? kSettingsHeight : kNormalHeight);
    menu_->layers()->setEnabled(on);
    // The taller palette must not run off a small screen's bottom.
    if (isVisible()) {
        adjustSize();
        keep_on_screen(this);
    }
}

void PaletteWindow::open_help() {
    const std::filesystem::path manual =
        environment_.executable.parent_path() / std::string(manual_file_name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(manual, error)) {
        environment_.dialogs.show_message(MessageKind::information,
                                          std::string(missing_manual_message));
        return;
    }
    if (environment_.open_text_file && environment_.open_text_file(manual)) return;
    // No text viewer here (a bare Linux machine): the palette shows the manual itself.
    const std::optional<std::string> text = read_manual_text(manual);
    if (!text) {
        environment_.dialogs.show_message(MessageKind::information,
                                          "マニュアルを読めませんでした: " + path_text(manual));
        return;
    }
    if (!manual_window_) manual_window_ = new ManualWindow(this);
    manual_window_->show_text(std::string(manual_file_name), *text);
}

void PaletteWindow::show_version() {
    environment_.dialogs.show_message(
        MessageKind::information, version_box_text(path_text(environment_.executable.filename())));
}

void PaletteWindow::show_dimension_list() {
    PalettePage* page = current_page();
    std::string text;
    if (page == screw_hole_page_)
        text = screw_hole_dimension_list(environment_.screw_hole_table);
    else if (page == bolt_page_)
        text = bolt_dimension_list(environment_.screw_hole_table, fastener_tables_);
    else
        return; // the other pages show their reference values on their own panels
    DimensionListWindow& window = *dimension_list_window();
    window.set_list_text(text);
    // It stays where it was made, centred in the work area: only the text tools open at the
    // palette, whose place at the screen's edge would leave a window this wide half off it.
    run_modal_(window);
}

void PaletteWindow::show_grid(bool shown) {
    pages_->setVisible(!shown);
    buttons_->set_request_buttons_visible(!shown);
    buttons_->set_corner_buttons_visible(!shown && current_page() == chamfer_page_);
    grid()->setVisible(shown);
}

QTableWidget* PaletteWindow::grid() {
    return capture_->grid();
}

void PaletteWindow::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        environment_.dialogs.show_message(MessageKind::critical, error.what());
    } catch (...) {
        environment_.dialogs.show_message(MessageKind::critical,
                                          "予期しないエラーが発生しました。");
    }
}

} // namespace tessaly
