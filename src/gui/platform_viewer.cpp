// Opening a text file in the platform's viewer, and the palette's fonts.
#include "gui/platform_viewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tessaly {

bool open_in_text_viewer(const std::filesystem::path& file) {
#ifdef _WIN32
    return QProcess::startDetached(QStringLiteral("notepad.exe"),
                                   {QString::fromStdU16String(file.filename().u16string())},
                                   QString::fromStdU16String(file.parent_path().u16string()));
#else
    // openUrl "succeeds" whenever it can start xdg-open, even where nothing will show the
    // file: without xdg-open or without a display there is no viewer to hope for.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
    const QString path = QString::fromStdU16String(file.u16string());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(path)));
#endif
}

void install_palette_fonts() {
    // Used only where the MS fonts are missing, as on a Linux desktop.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

} // namespace tessaly
