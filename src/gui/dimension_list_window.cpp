// TForm4: the dimension list window.
#include "gui/dimension_list_window.h"

#include "gui/form_controls.h"
#include "gui/platform_viewer.h"

#include <QGuiApplication>
#include <QScreen>

namespace tessaly {

DimensionListWindow::DimensionListWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("寸法一覧"));
    // A dialog-style window above the topmost palette that owns it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    QRect area(0, 0, 1024, 768); // without a screen, a plain desktop's size
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    const QSize size(area.width() / 2, area.height() / 2);
    setFixedSize(size);
    move(area.left() + area.width() / 2 - size.width() / 2,
         area.top() + area.height() / 2 - size.height() / 2);

    // The memo fills the client area; the form's 6 pixels less than the window's width are
    // the dialog frame's borders, which Qt keeps outside the client area.
    memo_ = form::memo(this, "Memo1", 0, 0, size.width(), size.height());
    memo_->setFont(list_font());
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QFont DimensionListWindow::list_font() {
    QFont font(fixed_face());
    font.setPixelSize(kFontPixels);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    // Columns are counted in cells: nothing may widen or narrow a character.
    font.setKerning(false);
    return font;
}

void DimensionListWindow::set_list_text(std::string_view text) {
    QString shown = form::qt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo_->setPlainText(shown);
}

std::string DimensionListWindow::list_text() const {
    QString text = memo_->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return form::utf8(text);
}

} // namespace tessaly
