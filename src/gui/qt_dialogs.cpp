// The palette's dialogs as Qt shows them.
#include "gui/qt_dialogs.h"

#include "gui/form_controls.h"
#include "gui/target_version_dialog.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace tessaly {
namespace {

// Message texts end their lines with CR LF as the host's message boxes do; Qt wants LF.
QString message_text(const std::string& text) {
    // form::qt gives the Qt text; CR LF is then turned into LF, so "a\r\nb" becomes "a\nb", two
    // lines, which is what fit_message_lines splits on.
    QString result = form::qt(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

// Room the box needs beside its text: the icon, margins and spacing.
constexpr int kBesideText = 120;

} // namespace

// The label is found by Qt's own object name for the message text; when no child has that name the
// box keeps Qt's default wrapping.
void fit_message_lines(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Qt's own limit for a box: the whole width of a small screen, else 1000 pixels at most.
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screen_width = screen ? screen->availableGeometry().width() : 1024;
    // Worked numbers: a 1920-pixel work area gives min(1440, 1000) = 1000 and room 880; a 1366 one
    // gives 886 and room 766; a 1024 one gives 1024 and room 904.
    const int limit = screen_width <= 1024 ? screen_width : std::min(screen_width - 480, 1000);
    const int room = limit - kBesideText;
    // Only a minimum width is set, capped at room, so any line wider than room still wraps; two
    // pixels are added beyond the widest line's advance.
    label->setMinimumWidth(std::min(widest + 2, room));
}

QtDialogs::QtDialogs() = default;

// The version dialog is created without a parent in choose_version, so nothing else deletes it; it
// is null here when no version was ever chosen.
QtDialogs::~QtDialogs() {
    delete version_dialog_;
}

void QtDialogs::show_message(MessageKind kind, const std::string& text) {
    // Every kind gets only an OK button; confirmation changes just the icon and the title.
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("情報");
    switch (kind) {
        case MessageKind::confirmation:
            icon = QMessageBox::Question;
            title = QStringLiteral("確認");
            break;
        case MessageKind::information:
            break;
        case MessageKind::critical:
            icon = QMessageBox::Critical;
            title = QStringLiteral("エラー");
            break;
    }
    // owner_ is a QPointer, so an owner already destroyed yields a null parent and a box without
    // an owner.
    QMessageBox box(icon, title, message_text(text), QMessageBox::Ok, owner_.data());
    fit_message_lines(box);
    box.exec();
}

std::optional<std::string> QtDialogs::ask_text(const std::string& title,
                                               const std::string& prompt) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_.data(), form::qt(title), form::qt(prompt),
                                                 QLineEdit::Normal, QString(), &ok);
    // Cancel gives nullopt, while OK with an empty field gives an empty string, so callers can
    // tell the two apart.
    if (!ok) return std::nullopt;
    return form::utf8(answer);
}

std::optional<std::filesystem::path> QtDialogs::choose_open_file() {
    const QString file = QFileDialog::getOpenFileName(owner_);
    // The file dialog returns an empty name when cancelled.
    if (file.isEmpty()) return std::nullopt;
    // Built from UTF-16, so Japanese file names reach std::filesystem without a narrow-encoding
    // conversion.
    return std::filesystem::path(file.toStdU16String());
}

std::optional<std::string> QtDialogs::choose_version(const std::string& current) {
    // Built on first use only; select(current) runs before every exec, so the dialog opens on the
    // caller's current version.
    if (!version_dialog_) version_dialog_ = new TargetVersionDialog();
    version_dialog_->select(current);
    if (version_dialog_->exec() != QDialog::Accepted) return std::nullopt;
    return version_dialog_->chosen();
}

} // namespace tessaly
