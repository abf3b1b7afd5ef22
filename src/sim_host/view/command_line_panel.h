// The substitute host's command area (Qt): the command history, the prompt line and the
// command line a person types the host's commands into.
#pragma once

#include "sim_host/sim_host.h"

#include <QLineEdit>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

class QLabel;
class QPlainTextEdit;

namespace tessaly::sim {

/// The line a person types into. Every key goes to the host at once, as on the host's own
/// command line: a space or Enter ends an input (a space is text where the prompt takes whole
/// text), Esc cancels, Backspace takes back a character, a paste types the clipboard's text.
/// The line shows what the host holds as typed.
class CommandLineEdit final : public QLineEdit {
    Q_OBJECT

  public:
    explicit CommandLineEdit(SimHost& host, QWidget* parent = nullptr);

    /// Types the key into the host as this line does; false for a key it does not take.
    bool send_key(QKeyEvent* event);
    /// Shows the host's typed input again.
    void refresh();

  signals:
    /// Text reached the host.
    void host_input();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    void send(std::string_view utf8);

    SimHost& host_;
};

class CommandLinePanel final : public QWidget {
    Q_OBJECT

  public:
    explicit CommandLinePanel(SimHost& host, QWidget* parent = nullptr);

    /// Shows the host's history (scrolled to its end), prompt and typed input again.
    void refresh();

    QPlainTextEdit& history_view() { return *history_; }
    QLabel& prompt_label() { return *prompt_; }
    CommandLineEdit& command_line() { return *command_line_; }

  signals:
    /// Text reached the host through the command line.
    void host_input();

  private:
    void refresh_history();

    SimHost& host_;
    QPlainTextEdit* history_;
    QLabel* prompt_;
    CommandLineEdit* command_line_;
    std::size_t history_shown_ = 0; // lines of the host's history on show
    std::string last_line_shown_;
};

} // namespace tessaly::sim
