// Qt's Japanese translations (Debian: qt6-translations-l10n).
#include "gui/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tessaly {

bool install_qt_translations(QCoreApplication& app) {
    const QString program_folder = QCoreApplication::applicationDirPath();
    // Folders are tried in this order, and the first one with a loadable translation wins; the
    // rest are not read.
    const QStringList folders = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(program_folder).filePath(QStringLiteral("translations")),
        program_folder,
    };
    // The palette is a Japanese program whatever the desktop's language.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    for (const QString& folder : folders) {
        // Parented to app, so an installed translator lives as long as the application; one that
        // fails to load is deleted at once.
        auto* translator = new QTranslator(&app);
        // With locale ja_JP, file name qtbase and prefix "_", QTranslator tries names such as
        // qtbase_ja_JP and qtbase_ja in the folder.
        if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

} // namespace tessaly
