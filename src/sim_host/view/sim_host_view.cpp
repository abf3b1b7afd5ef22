// The window polls the host (a few integer comparisons every 30 ms) rather than being called
// by it: the host runs inside the palette's waits, and a poll can never re-enter it.
#include "sim_host/view/sim_host_view.h"

#include "sim_host/dxf_export.h"
#include "sim_host/view/command_line_panel.h"
#include "sim_host/view/drawing_canvas.h"
#include "sim_host/view/view_guard.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace tessaly::sim {
namespace {

// The period of the refresh timer, in milliseconds; each tick only compares counters, so a short
// period costs little.
constexpr int poll_ms = 30;
// In beside, a left side with at least this many pixels wins even when the right has more, and the
// width never drops below this unless the screen itself is narrower, so a cramped side makes the
// window overlap the palette instead of shrinking.
constexpr int narrowest = 420; // narrower than this, the window would rather overlap

// Built from UTF-16 rather than the local 8-bit encoding, so folder and file names with Japanese
// characters keep their characters.
std::filesystem::path to_path(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

// Qt's save dialog returns an empty string when the user cancels, which save_dxf_as treats as
// giving up.
QString default_path_chooser(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("DXF 保存"), suggested,
                                        QStringLiteral("DXF ファイル (*.dxf)"));
}

void default_error_reporter(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QStringLiteral("DXF 保存"), message);
}

// Closing the box by Esc or its title bar leaves neither Save nor Discard clicked, so it falls
// through to cancel.
SimHostWindow::SaveAnswer default_save_question(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // The texts a Japanese CAD shows, whatever translations Qt has.
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("保存しない"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return SimHostWindow::SaveAnswer::save;
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return SimHostWindow::SaveAnswer::discard;
    return SimHostWindow::SaveAnswer::cancel;
}

// Fixed four decimals for the status bar, e.g. 12.5 becomes "12.5000" and -3 becomes "-3.0000".
QString number(double value) {
    return QString::number(value, 'f', 4);
}

} // namespace

// console_revision_ starts at the largest value so the first refresh repaints the panel;
// saved_revision_ and zoom_requests_seen_ start at the host's current values, so a drawing already
// holding objects is not unsaved and earlier "zoom e" requests do not zoom this window.
SimHostWindow::SimHostWindow(SimHost& host, SimDesktop& desktop, QWidget* parent)
    : QMainWindow(parent), host_(host), desktop_(desktop), canvas_(new DrawingCanvas(host)),
      panel_(new CommandLinePanel(host)), position_(new QLabel),
      console_revision_(std::numeric_limits<std::uint64_t>::max()),
      foreground_requests_(desktop.foreground_requests()), choose_path_(&default_path_chooser),
      report_error_(&default_error_reporter), ask_save_(&default_save_question),
      saved_revision_(host.drawing().revision()),
      zoom_requests_seen_(host.variables().zoom_extents_requests) {
    save_action_ = new QAction(QStringLiteral("DXF 保存..."), this);
    save_action_->setShortcut(QKeySequence::Save);
    save_action_->setStatusTip(QStringLiteral("図面全体を DXF R12 ファイル (CP932) に保存します"));
    fit_action_ = new QAction(QStringLiteral("全体表示"), this);
    fit_action_->setStatusTip(QStringLiteral("図面全体が見えるように表示します"));
    connect(save_action_, &QAction::triggered, this, &SimHostWindow::save_dxf_as);
    connect(fit_action_, &QAction::triggered, this, &SimHostWindow::zoom_to_fit);

    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(save_action_);
    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->addAction(fit_action_);
    QToolBar* tools = addToolBar(QStringLiteral("標準"));
    tools->setMovable(false);
    tools->addAction(fit_action_);
    tools->addAction(save_action_);

    // The canvas takes all extra height when the window grows, and neither pane can be dragged
    // down to nothing.
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(canvas_);
    split->addWidget(panel_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    split->setSizes({520, 130});
    setCentralWidget(split);
    statusBar()->addPermanentWidget(position_);
    resize(900, 640);

    // Keys typed over the drawing go to the command line, as over a CAD drawing.
    canvas_->set_key_forward([this](QKeyEvent* event) {
        // Focus moves to the command line first, so later keys reach it directly; a key it does
        // not use is ignored and passes on to the parent widgets.
        panel_->command_line().setFocus();
        if (panel_->command_line().send_key(event))
            event->accept();
        else
            event->ignore();
    });
    // Clicks, Esc and typed commands refresh at once instead of waiting up to one poll period.
    connect(canvas_, &DrawingCanvas::host_input, this, &SimHostWindow::refresh);
    connect(canvas_, &DrawingCanvas::cursor_moved, this, &SimHostWindow::show_cursor_position);
    connect(panel_, &CommandLinePanel::host_input, this, &SimHostWindow::refresh);
    connect(&poll_, &QTimer::timeout, this, &SimHostWindow::refresh);
    poll_.start(poll_ms);
    // Fills in the title, drawing and panel before the first timer tick.
    refresh();
}

SimHostWindow::~SimHostWindow() = default;

void SimHostWindow::refresh() {
    // A closed host keeps the title it had: its windows are gone from the desktop.
    if (!host_.closed()) {
        const std::string title = desktop_.title(host_.drawing_window());
        // An empty title is skipped, so the window keeps the last title it showed; the Qt title is
        // set only when the text changes.
        if (!title.empty() && title != title_) {
            title_ = title;
            setWindowTitle(QString::fromStdString(title_));
        }
    }
    // A counter rather than a flag: each request raises this window once, even when the same host
    // window is brought forward again.
    if (desktop_.foreground_requests() != foreground_requests_) {
        foreground_requests_ = desktop_.foreground_requests();
        // A program brought one of the host's windows to the front (the palette does at each
        // request): this window takes the keyboard, so that keys meant for the drawing arrive.
        const WindowId front = desktop_.foreground();
        if (!host_.closed() && front != 0 &&
            (front == host_.drawing_window() || front == host_.text_window())) {
            raise();
            activateWindow();
            panel_->command_line().setFocus();
        }
    }
    // "zoom e" on the command line.
    if (host_.variables().zoom_extents_requests != zoom_requests_seen_) {
        zoom_requests_seen_ = host_.variables().zoom_extents_requests;
        canvas_->zoom_to_fit();
    }
    // Called every tick; the canvas itself decides whether the drawing changed.
    canvas_->refresh();
    if (host_.console_revision() != console_revision_) {
        console_revision_ = host_.console_revision();
        panel_->refresh();
    }
}

void SimHostWindow::zoom_to_fit() {
    canvas_->zoom_to_fit();
}

bool SimHostWindow::save_dxf(const QString& path, QString* error) {
    std::string message;
    // saved_revision_ moves only on success, so after a failed save the drawing still counts as
    // unsaved; `error` is left untouched when the save works.
    if (save_drawing_dxf(host_.drawing(), to_path(path), &message)) {
        saved_revision_ = host_.drawing().revision();
        return true;
    }
    if (error) *error = QString::fromStdString(message);
    return false;
}

bool SimHostWindow::save_dxf_as() {
    // Stays false when the user cancels the dialog or the save fails.
    bool saved = false;
    guarded(this, [this, &saved] {
        // The drawing's own name with the DXF extension, in the folder used last.
        const QString drawing_name =
            QFileInfo(QString::fromStdString(host_.options().drawing_name)).completeBaseName();
        // For a drawing named "plan.dwg" the first suggestion is plan.dxf in the home folder;
        // "a.b.dwg" gives a.b.dxf, and an empty name gives Drawing1.dxf.
        const QString suggested =
            QDir(last_folder_.isEmpty() ? QDir::homePath() : last_folder_)
                .filePath((drawing_name.isEmpty() ? QStringLiteral("Drawing1") : drawing_name) +
                          QStringLiteral(".dxf"));
        QString path = choose_path_(this, suggested);
        if (path.isEmpty()) return;
        // "plan" becomes "plan.dxf", while "plan.txt" is kept as typed.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".dxf");
        // The folder is remembered even when the save then fails.
        last_folder_ = QFileInfo(path).absolutePath();
        QString error;
        saved = save_dxf(path, &error);
        if (saved)
            statusBar()->showMessage(QStringLiteral("保存しました: ") + path, 5000);
        else
            report_error_(this, QStringLiteral("DXF ファイルを保存できませんでした。\n") + error);
    });
    return saved;
}

bool SimHostWindow::has_unsaved_drawing() const {
    // An empty drawing never counts as unsaved, even after it changed, so erasing every object
    // lets the window close without the question.
    return !host_.drawing().entities().empty() && host_.drawing().revision() != saved_revision_;
}

bool SimHostWindow::confirm_close() {
    // Once confirmed, later calls return true without asking again; an unchanged or empty drawing
    // also confirms at once.
    if (close_confirmed_ || !has_unsaved_drawing()) return close_confirmed_ = true;
    const QString text = QStringLiteral("図面に保存していない変更があります。\n"
                                        "閉じる前に DXF ファイルに保存しますか？");
    switch (ask_save_(this, text)) {
        case SaveAnswer::save:
            // Closing goes on only when a file was really written; a cancelled dialog or a failed
            // save keeps the window open and the question comes back at the next close.
            close_confirmed_ = save_dxf_as();
            break;
        case SaveAnswer::discard:
            close_confirmed_ = true;
            break;
        case SaveAnswer::cancel:
            break;
    }
    return close_confirmed_;
}

QRect SimHostWindow::beside(const QRect& palette_frame, const QRect& available,
                            const QSize& preferred) {
    // Example: available area 1920x1040 at (0,0), palette from x 1500 to 1799 at top 100,
    // preferred 900x640. Height 640, top clamped to at most 400 so stays 100; room left 1500,
    // right 120, so left side; width min(900, 1500, 1920) = 900; left 1500 - 900 = 600, within
    // 0..1020, giving (600, 100, 900, 640).
    const int height = std::min(preferred.height(), available.height());
    const int top = std::clamp(palette_frame.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - height));
    const int room_left = palette_frame.left() - available.left();
    const int room_right = available.right() - palette_frame.right();
    const bool on_left = room_left >= narrowest || room_left >= room_right;
    const int room = on_left ? room_left : room_right;
    const int width = std::min({preferred.width(), std::max(room, narrowest), available.width()});
    int left = on_left ? palette_frame.left() - width : palette_frame.right() + 1;
    // Without room on either side it overlaps the palette but stays on the screen.
    left = std::clamp(left, available.left(),
                      std::max(available.left(), available.right() + 1 - width));
    return {left, top, width, height};
}

void SimHostWindow::place_beside(const QRect& palette_frame) {
    // The screen holding the palette's centre, else the primary screen; with neither, the window
    // stays where it is.
    const QScreen* screen = QGuiApplication::screenAt(palette_frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect frame = beside(palette_frame, screen->availableGeometry());
    // resize sets the client area, so the chosen frame is reduced by the title bar and borders
    // measured from the current frame.
    const QSize decorations = frameGeometry().size() - geometry().size();
    resize(frame.size() - decorations);
    move(frame.topLeft());
}

void SimHostWindow::show_cursor_position(double x, double y) {
    position_->setText(QStringLiteral("%1, %2").arg(number(x), number(y)));
}

void SimHostWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Typing right after the window appears goes to the command line.
    panel_->command_line().setFocus();
    refresh();
}

void SimHostWindow::closeEvent(QCloseEvent* event) {
    // An ignored close event keeps the window open with the host untouched.
    if (!confirm_close()) {
        event->ignore();
        return;
    }
    // The poll stops before the host closes, so no further timer ticks arrive, and `closed` is
    // emitted only after Qt's own close handling.
    poll_.stop();
    host_.close();
    QMainWindow::closeEvent(event);
    emit closed();
}

} // namespace tessaly::sim
