// TForm4: the dimension list window (寸法一覧), a read-only listing of the standard tables behind
// the page that is showing.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>

#include <string>
#include <string_view>

namespace tessaly {

class DimensionListWindow : public QDialog {
    Q_OBJECT

  public:
    /// Memo1's font size. The list pads its columns by CP932 byte count, so it lines up only
    /// in a fixed-pitch font whose double-byte characters are two cells wide: "ＭＳ ゴシック",
    /// or IPAGothic where that is missing (fixed_face()).
    static constexpr int kFontPixels = 12;

    /// Half the width and half the height of the screen's work area, centred in it; modal.
    explicit DimensionListWindow(QWidget* parent = nullptr);

    /// Memo1's font: fixed_face() at kFontPixels, fixed pitch.
    static QFont list_font();

    /// Replaces Memo1's text; `text` is UTF-8 with CR LF line ends, as the list is built.
    void set_list_text(std::string_view text);
    /// Memo1's text with CR LF line ends.
    std::string list_text() const;

    QPlainTextEdit* memo() const { return memo_; } ///< Memo1

  private:
    QPlainTextEdit* memo_;
};

} // namespace tessaly
