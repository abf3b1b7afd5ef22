// The palette's tests run offscreen: a QApplication without a display, then GoogleTest.
#include "gui/platform_viewer.h"
#include "gui/qt_translations.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Never a real window: the tests must run without a display and never wait for a person.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tessaly::install_palette_fonts();
    tessaly::install_qt_translations(app); // as the program does: Qt's own texts in Japanese
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
