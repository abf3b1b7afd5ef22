// The menu entries 捕捉, 捕捉情報 and 対象バージョン: capturing the host, the list of the
// windows the capture saw (StringGrid1), and the choice of the host version.
#pragma once

#include "gui/dialogs.h"
#include "host/host_link.h"

#include <QAction>
#include <QObject>
#include <QTableWidget>

#include <functional>

namespace tessaly {

class CaptureCommands : public QObject {
    Q_OBJECT

  public:
    /// `make_grid` builds StringGrid1 in its place, when it is first needed; `show_grid` swaps
    /// it with the pages and the request buttons.
    CaptureCommands(HostLink& link, Dialogs& dialogs, std::function<QTableWidget*()> make_grid,
                    QAction* info_item, std::function<void(bool grid_shown)> show_grid,
                    QObject* parent = nullptr);

    /// Sets up StringGrid1 as the form has it: two columns, a header row, editable, hidden.
    static void prepare_grid(QTableWidget* grid);

    /// menu_help_catcClick: captures the host, lists what it saw, and shows the failure
    /// message when the host cannot be talked to. True when it can.
    bool capture();
    /// menu_help_infoClick: opening the list asks for the access phrase; closing it does not.
    void toggle_info();
    /// True while StringGrid1 shows instead of the pages.
    bool info_shown() const { return info_shown_; }
    /// StringGrid1 with the windows of the last capture. It is built and filled on first use:
    /// the list is seldom opened, and every draw request captures.
    QTableWidget* grid();
    /// menu_help_trgtClick: the version dialog; Ok sets the version and captures. True when
    /// the dialog was closed with Ok.
    bool choose_target_version();
    /// Told the version chosen in the dialog, before the capture that follows it (on Linux
    /// the substitute host becomes that version then).
    void set_version_listener(std::function<void(const std::string&)> listener) {
        version_listener_ = std::move(listener);
    }

  private:
    void fill_grid();

    HostLink& link_;
    Dialogs& dialogs_;
    std::function<QTableWidget*()> make_grid_;
    QTableWidget* grid_ = nullptr;
    std::vector<CapturedWindowRow> rows_;
    QAction* info_item_;
    std::function<void(bool)> show_grid_;
    bool info_shown_ = false;
    std::function<void(const std::string&)> version_listener_;
};

} // namespace tessaly
