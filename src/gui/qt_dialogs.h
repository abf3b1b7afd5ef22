// The palette's dialogs as Qt shows them: message boxes, the input query and TForm5.
#pragma once

#include "gui/dialogs.h"

#include <QPointer>
#include <QWidget>

class QMessageBox;

namespace tessaly {

/// Makes the box wide enough for each of its text's lines on one line, as far as the screen
/// allows: Qt would otherwise wrap at half the screen, leaving a word or two of a Japanese
/// sentence alone on a line. Only longer lines than the screen holds are wrapped.
void fit_message_lines(QMessageBox& box);

class TargetVersionDialog;

class QtDialogs final : public Dialogs {
  public:
    QtDialogs();
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

    /// The window the boxes belong to (the palette), so they stay above it.
    void set_owner(QWidget* owner) { owner_ = owner; }

    void show_message(MessageKind kind, const std::string& text) override;
    std::optional<std::string> ask_text(const std::string& title,
                                        const std::string& prompt) override;
    std::optional<std::string> choose_version(const std::string& current) override;
    std::optional<std::filesystem::path> choose_open_file() override;

  private:
    QPointer<QWidget> owner_;
    // Created once and reused, so it keeps its last choice like the form it stands for.
    TargetVersionDialog* version_dialog_ = nullptr;
};

} // namespace tessaly
