// Small factories for the palette's controls: each control gets its designer name, caption,
// items, default and place in logical pixels, as the form lays them out.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace tessaly::form {

// The form's grid: label/control pairs at x 8 in rows 48 pixels apart.
inline constexpr int kLeft = 8;
inline constexpr int kSecondColumn = 56;
inline constexpr int kBesideLabel = 48; // a check box beside a short label

inline constexpr int kFullWidth = 89;
inline constexpr int kHalfWidth = 41;
inline constexpr int kControlHeight = 20;
inline constexpr int kLabelRow[] = {8, 56, 104, 152};
inline constexpr int kControlRow[] = {24, 72, 120, 168};
inline constexpr int kCheckRow = 216;

inline QString qt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string utf8(const QString& text) {
    return text.toStdString();
}

/// A label; `name` may be empty where the form gives it none worth naming. Labels, check boxes
/// and radio buttons fit their captions when first shown.
QLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y);
/// A drop-down list combo with its items and the selected index (-1: none).
QComboBox* list_combo(QWidget* parent, const char* name, const QStringList& items, int selected,
                      int x, int y, int width);
/// An editable combo box.
QComboBox* edit_combo(QWidget* parent, const char* name, const QStringList& items, int selected,
                      int x, int y, int width);
QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int x, int y, int width);
QCheckBox* check_box(QWidget* parent, const char* name, const QString& caption, bool checked, int x,
                     int y);
QRadioButton* radio_button(QWidget* parent, const char* name, const QString& caption, bool checked,
                           int x, int y);
/// A read-only memo with a silver background.
QPlainTextEdit* memo(QWidget* parent, const char* name, int x, int y, int width, int height);
/// Gives the widget `font` when it is first shown: a face of its own costs a font load at start,
/// which a widget on a hidden panel need not pay until it is seen.
void set_font_when_shown(QWidget* widget, const QFont& font);
/// Gives the widget a silver background, as the form's reference controls have.
void make_silver(QWidget* widget);

/// Selects the first item whose text equals `text`; no match leaves the selection as it is.
/// True when an item was selected.
bool select_item(QComboBox* combo, const QString& text);

} // namespace tessaly::form
