// The substitute CAD host's window (Qt): its drawing, its command history, prompt and command
// line, zoom to fit and saving the drawing as a DXF file. It only looks at the host and types
// into it; the host itself knows no toolkit.
#pragma once

#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"

#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QLabel;

namespace tessaly::sim {

class CommandLinePanel;
class DrawingCanvas;

class SimHostWindow final : public QMainWindow {
    Q_OBJECT

  public:
    /// Asks where to save; an empty answer means the user gave up.
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    /// Tells the user why something failed.
    using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;
    /// The answer to "save the drawing before closing?".
    enum class SaveAnswer { save, discard, cancel };
    /// Asks that question.
    using SaveQuestion = std::function<SaveAnswer(QWidget* parent, const QString& text)>;

    /// The window of `host`, which lives on `desktop`; both outlive the window.
    SimHostWindow(SimHost& host, SimDesktop& desktop, QWidget* parent = nullptr);
    ~SimHostWindow() override;

    /// Puts the window beside the palette whose frame (window decorations included) is
    /// `palette_frame`: to its left, or to its right when the screen has more room there, on
    /// the palette's screen. Call it after show() for exact window decorations.
    void place_beside(const QRect& palette_frame);
    /// The frame place_beside chooses within the screen's `available` area.
    static QRect beside(const QRect& palette_frame, const QRect& available,
                        const QSize& preferred = {900, 640});

    /// Looks at the host again: title, drawing, prompt, history, cursor. A timer calls it
    /// every 30 ms; after typing or clicking it runs at once.
    void refresh();
    /// Shows the whole drawing.
    void zoom_to_fit();

    /// Saves the whole drawing as a DXF R12 file (CP932, CR LF); false with the reason in
    /// `error` when it cannot.
    bool save_dxf(const QString& path, QString* error = nullptr);
    /// "DXF 保存...": asks for the file, saves, and reports a failure. True when saved.
    bool save_dxf_as();
    /// Replaces the file dialog (tests answer it instead of a person).
    void set_path_chooser(PathChooser chooser) { choose_path_ = std::move(chooser); }
    /// Replaces the message box that reports a failure.
    void set_error_reporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
    /// Replaces the question asked before closing with unsaved objects.
    void set_save_question(SaveQuestion question) { ask_save_ = std::move(question); }

    /// True when the drawing has objects and has changed since it was last saved (or since
    /// the window opened, when it was never saved).
    bool has_unsaved_drawing() const;
    /// As any CAD does before closing: with objects not yet saved, asks whether to save them
    /// as DXF (保存 / 保存しない / キャンセル). True when closing may go on; once answered,
    /// true again without asking.
    bool confirm_close();

    DrawingCanvas& canvas() { return *canvas_; }
    CommandLinePanel& command_panel() { return *panel_; }
    QAction& save_action() { return *save_action_; }
    QAction& fit_action() { return *fit_action_; }

  signals:
    /// The user closed the window, which closes the substitute host as closing the host
    /// program does.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void show_cursor_position(double x, double y);

    SimHost& host_;
    SimDesktop& desktop_;
    DrawingCanvas* canvas_;
    CommandLinePanel* panel_;
    QAction* save_action_;
    QAction* fit_action_;
    QLabel* position_;
    QTimer poll_;
    std::uint64_t console_revision_ = 0;
    std::uint64_t foreground_requests_ = 0;
    std::string title_;
    QString last_folder_;
    PathChooser choose_path_;
    ErrorReporter report_error_;
    SaveQuestion ask_save_;
    std::uint64_t saved_revision_ = 0; // the drawing's revision when last saved
    bool close_confirmed_ = false;
    std::uint64_t zoom_requests_seen_ = 0;
};

} // namespace tessaly::sim
