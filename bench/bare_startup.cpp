// The yardstick for scripts/bench-startup: a bare Qt 6 Widgets program with the same two windows
// as tessaly (a narrow palette with a tab row and a CAD-sized window), painted once, then quit.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The same Japanese face as the palette's, asked for as the palette does (by the name of
    // the face installed here), so both programs load the same glyphs.
    const QString form_face = QStringLiteral("ＭＳ Ｐゴシック");
    const QString stand_in = QStringLiteral("IPAPGothic");
    const QStringList installed = QFontDatabase::families();
    QFont font(installed.contains(form_face) || !installed.contains(stand_in) ? form_face
                                                                              : stand_in);
    font.setPixelSize(12);
    QApplication::setFont(font);

    QWidget palette;
    palette.setWindowTitle(QStringLiteral("Tessaly"));
    palette.setFixedSize(121, 660);
    auto* tabs = new QTabWidget(&palette);
    tabs->addTab(new QWidget, QStringLiteral("ねじ穴"));
    (new QVBoxLayout(&palette))->addWidget(tabs);

    QWidget host;
    host.setWindowTitle(QStringLiteral("host"));
    host.resize(900, 660);
    auto* history = new QPlainTextEdit(&host);
    (new QVBoxLayout(&host))->addWidget(history);

    palette.show();
    host.show();
    QTimer::singleShot(0, &app, [&] {
        // As tessaly does: grab() paints even where no screen exposes the windows.
        palette.grab();
        host.grab();
        QCoreApplication::quit();
    });
    return app.exec();
}
