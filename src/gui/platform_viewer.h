// Opening a text file in the platform's viewer, and the palette's fonts.
#pragma once

#include <QString>

#include <filesystem>

namespace tessaly {

/// Opens the file in the platform's text viewer without waiting for it: notepad.exe in the
/// file's folder on Windows, the desktop's default application elsewhere. False when the
/// viewer could not be started.
bool open_in_text_viewer(const std::filesystem::path& file);

/// Maps the form's MS fonts to the IPA fonts where the MS ones are missing and makes
/// "ＭＳ Ｐゴシック" 12 px (proportional_face()) the application font. Call before any widget
/// exists.
void install_palette_fonts();

/// The form's faces as Qt should be asked for them: "ＭＳ Ｐゴシック" and "ＭＳ ゴシック" where
/// they are installed, else the IPA faces that stand in for them (IPAPGothic, IPAGothic).
QString proportional_face();
QString fixed_face();

} // namespace tessaly
