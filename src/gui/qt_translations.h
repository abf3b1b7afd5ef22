// Qt's own texts in Japanese: the standard buttons and the file and input dialogs.
#pragma once

class QCoreApplication;

namespace tessaly {

/// Loads Qt's Japanese translations (qtbase_ja) into `app`: from Qt's translations folder, or
/// from a "translations" folder beside the program where it is installed that way. False
/// when none was found; Qt then speaks English.
bool install_qt_translations(QCoreApplication& app);

} // namespace tessaly
