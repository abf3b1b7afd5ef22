// Opening a text file in the platform's viewer, and the palette's fonts.
#include "gui/platform_viewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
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

namespace {

// Asking Qt for a face that is not installed makes fontconfig search for its fallbacks, for
// every script the texts use: about a millisecond each, a good part of the palette's start on
// a Linux desktop. The stand-in is asked for by its own name instead.
// (QFontDatabase::hasFamily would ask fontconfig for an alias of the missing face, as slow.)
QString installed_or_stand_in(const QString& face, const QString& stand_in) {
    const QStringList installed = QFontDatabase::families();
    return installed.contains(face) || !installed.contains(stand_in) ? face : stand_in;
}

} // namespace

QString proportional_face() {
    static const QString face =
        installed_or_stand_in(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    return face;
}

QString fixed_face() {
    static const QString face =
        installed_or_stand_in(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    return face;
}

void install_palette_fonts() {
    // For fonts named after the MS faces where these are missing, as on a Linux desktop.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont font(proportional_face());
    font.setPixelSize(12);
    QApplication::setFont(font);
}

} // namespace tessaly
