// The menu entries 捕捉, 捕捉情報 and 対象バージョン.
#include "gui/capture_commands.h"

#include "gui/form_controls.h"
#include "gui/palette_texts.h"

#include <QHeaderView>

namespace tessaly {
namespace {

// Default pixel width of both grid columns; the user can still resize them.
constexpr int kDefaultColumnWidth = 48;

} // namespace

CaptureCommands::CaptureCommands(HostLink& link, Dialogs& dialogs,
                                 std::function<QTableWidget*()> make_grid, QAction* info_item,
                                 std::function<void(bool)> show_grid, QObject* parent)
    : QObject(parent), link_(link), dialogs_(dialogs), make_grid_(std::move(make_grid)),
      info_item_(info_item), show_grid_(std::move(show_grid)) {}

// The grid is made on first use and filled with whatever rows have been captured so far, so a
// capture made before the grid existed still shows.
QTableWidget* CaptureCommands::grid() {
    if (!grid_) {
        grid_ = make_grid_();
        fill_grid();
    }
    return grid_;
}

// Two columns and one empty row, hidden until the info entry shows it.
void CaptureCommands::prepare_grid(QTableWidget* grid) {
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->setColumnCount(2);
    // The form's fixed header row carries no text.
    grid->setHorizontalHeaderLabels({QString(), QString()});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->setRowCount(1);
    grid->hide();
}

// The rows are cleared first, so a failed capture leaves an empty list. The grid is refilled only
// if it already exists, and the failure message comes after the refill.
bool CaptureCommands::capture() {
    rows_.clear();
    const bool captured = link_.capture(&rows_);
    if (grid_) fill_grid();
    if (!captured)
        dialogs_.show_message(MessageKind::confirmation, std::string(capture_failed_message));
    return captured;
}

void CaptureCommands::fill_grid() {
    // One row per visible window, then the empty row the next capture would write into.
    grid_->clearContents();
    // For example, 3 captured rows give 4 grid rows: rows 0 to 2 filled and row 3 left empty.
    grid_->setRowCount(static_cast<int>(rows_.size()) + 1);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int row = static_cast<int>(i);
        grid_->setItem(row, 0, new QTableWidgetItem(form::qt(rows_[i].column0)));
        grid_->setItem(row, 1, new QTableWidgetItem(form::qt(rows_[i].column1)));
    }
}

// The phrase is asked only when showing the grid; hiding needs none. A cancelled or wrong answer
// puts the mark back to unchecked and changes nothing.
void CaptureCommands::toggle_info() {
    // The item flips its own mark when clicked; the mark follows our state, not the click.
    if (!info_shown_) {
        const auto answer = dialogs_.ask_text("捕捉情報", "開示？");
        if (!answer || *answer != capture_info_phrase) {
            info_item_->setChecked(false);
            return;
        }
    }
    info_shown_ = !info_shown_;
    info_item_->setChecked(info_shown_);
    show_grid_(info_shown_);
}

// Cancelling returns false with the target unchanged. Otherwise the listener gets the version the
// link reports after applying it, and a new capture refills the rows.
bool CaptureCommands::choose_target_version() {
    const auto chosen = dialogs_.choose_version(link_.target_version());
    if (!chosen) return false;
    link_.apply_target_version(*chosen);
    if (version_listener_) version_listener_(link_.target_version());
    capture();
    return true;
}

} // namespace tessaly
