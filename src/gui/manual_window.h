// The manual in a read-only window of the palette's own, for a machine with no text viewer.
#pragma once

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace tessaly {

/// The text of a manual file as UTF-8 with LF line ends: UTF-8 (with or without its byte
/// order mark) when it is valid UTF-8, else code page 932. Nothing when it cannot be read.
std::optional<std::string> read_manual_text(const std::filesystem::path& file);

/// A text file shown read-only; created once, reused and shown without blocking the palette.
class ManualWindow final : public QDialog {
    Q_OBJECT

  public:
    explicit ManualWindow(QWidget* parent = nullptr);

    /// Shows the text (UTF-8) under the file's name.
    void show_text(const std::string& file_name, std::string_view text);
    QPlainTextEdit* text_view() const { return text_; }

  private:
    QPlainTextEdit* text_;
};

} // namespace tessaly
