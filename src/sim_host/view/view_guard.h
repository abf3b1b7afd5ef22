// Keeps exceptions out of Qt's event loop in the substitute host's window: a handler's error
// is shown in a message box and the window carries on.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <exception>
#include <utility>

namespace tessaly::sim {

/// Runs `work`; an exception it throws is reported over `parent` instead of ending the program.
template <typename Work> void guarded(QWidget* parent, Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (const std::exception& error) {
        QMessageBox::critical(parent, QStringLiteral("代替 CAD ホスト"),
                              QStringLiteral("エラーが起きました: ") +
                                  QString::fromUtf8(error.what()));
    }
}

} // namespace tessaly::sim
