// Small factories for the palette's controls.
#include "gui/form_controls.h"

#include "gui/drop_down_width.h"

#include <QEvent>
#include <QFont>
#include <QPalette>

#include <utility>

namespace tessaly::form {
namespace {

template <class Widget> Widget* named(Widget* widget, const char* name) {
    if (name && *name) widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Sets a font on a widget when it is first shown, then goes.
class FontWhenShown : public QObject {
  public:
    FontWhenShown(QWidget* widget, QFont font) : QObject(widget), font_(std::move(font)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            static_cast<QWidget*>(watched)->setFont(font_);
            deleteLater();
        }
        return false;
    }

  private:
    QFont font_;
};

} // namespace

// Labels, check boxes and radio buttons are placed but not sized: Qt gives a widget that was
// never resized its size hint when it first shows. Most captions sit on pages and panels hidden
// at start, and measuring a caption lays out its text and loads its glyphs.
QLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* widget = named(new QLabel(caption, parent), name);
    widget->move(x, y);
    return widget;
}

QComboBox* list_combo(QWidget* parent, const char* name, const QStringList& items, int selected,
                      int x, int y, int width) {
    auto* combo = named(new FittingComboBox(parent), name);
    combo->addItems(items);
    combo->setCurrentIndex(selected);
    combo->setGeometry(x, y, width, kControlHeight);
    return combo;
}

QComboBox* edit_combo(QWidget* parent, const char* name, const QStringList& items, int selected,
                      int x, int y, int width) {
    QComboBox* combo = list_combo(parent, name, items, selected, x, y, width);
    combo->setEditable(true);
    // Typed text is a value of its own, never a new item of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int x, int y, int width) {
    auto* widget = named(new QLineEdit(text, parent), name);
    widget->setGeometry(x, y, width, kControlHeight);
    return widget;
}

QCheckBox* check_box(QWidget* parent, const char* name, const QString& caption, bool checked, int x,
                     int y) {
    auto* widget = named(new QCheckBox(caption, parent), name);
    widget->setChecked(checked);
    widget->move(x, y);
    return widget;
}

QRadioButton* radio_button(QWidget* parent, const char* name, const QString& caption, bool checked,
                           int x, int y) {
    auto* widget = named(new QRadioButton(caption, parent), name);
    widget->setChecked(checked);
    widget->move(x, y);
    return widget;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int x, int y, int width, int height) {
    auto* widget = named(new QPlainTextEdit(parent), name);
    widget->setReadOnly(true);
    widget->setGeometry(x, y, width, height);
    make_silver(widget);
    return widget;
}

void set_font_when_shown(QWidget* widget, const QFont& font) {
    new FontWhenShown(widget, font);
}

void make_silver(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    widget->setPalette(palette);
}

bool select_item(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return false;
    combo->setCurrentIndex(index);
    return true;
}

} // namespace tessaly::form
