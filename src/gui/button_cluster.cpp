// The Draw, arrow and corner buttons under the pages.
#include "gui/button_cluster.h"

#include <QFont>

namespace tessaly {
namespace {

// One button's caption, its top-left corner, and the side of its square in pixels.
struct ButtonPlace {
    const char* caption;
    int left, top, size;
};

// Button1 to Button9: the cross of Draw and arrows, the corner buttons around it.
constexpr ButtonPlace kPlaces[] = {
    {"作図", 40, 352, 33}, {"↑", 40, 320, 33},   {"←", 8, 352, 33},
    {"↓", 40, 384, 33},    {"→", 72, 352, 33},   {"左上", 8, 320, 25},
    {"右上", 80, 320, 25}, {"左下", 8, 392, 25}, {"右下", 80, 392, 25},
};
// Caption pixel size for Button6 to Button9, whose squares are 25 pixels rather than 33.
constexpr int kCornerFontPixels = 11;

} // namespace

// Index i in kPlaces becomes Button(i+1); from index 5 on, the corner buttons get the small font
// and start hidden. A click emits the caption, so listeners tell the buttons apart by their text.
ButtonCluster::ButtonCluster(QWidget* client) : QObject(client) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonPlace& place = kPlaces[i];
        auto* button = new QPushButton(QString::fromUtf8(place.caption), client);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->setGeometry(place.left, place.top, place.size, place.size);
        if (i >= 5) {
            QFont font = button->font();
            font.setPixelSize(kCornerFontPixels);
            button->setFont(font);
            button->hide();
        }
        connect(button, &QPushButton::clicked, this,
                [this, button] { emit pressed(button->text()); });
        buttons_[i] = button;
    }
}

// Numbers are 1-based; for example, 0 or 10 gives nullptr, and callers here pass only 1 to 9.
QPushButton* ButtonCluster::button(int number) const {
    if (number < 1 || number > static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(number - 1)];
}

// Draw and the four arrows are never enabled together: for example, arrows=true disables Button1
// and enables Button2 to Button5.
void ButtonCluster::set_arrow_mode(bool arrows) {
    button(1)->setEnabled(!arrows);
    for (int number = 2; number <= 5; ++number)
        button(number)->setEnabled(arrows);
}

void ButtonCluster::set_request_buttons_visible(bool visible) {
    for (int number = 1; number <= 5; ++number)
        button(number)->setVisible(visible);
}

void ButtonCluster::set_corner_buttons_visible(bool visible) {
    for (int number = 6; number <= 9; ++number)
        button(number)->setVisible(visible);
}

} // namespace tessaly
