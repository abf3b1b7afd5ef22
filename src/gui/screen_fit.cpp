// Keeping windows fully on a screen.
#include "gui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tessaly {

QRect fit_into(const QRect& frame, const QRect& available) {
    if (available.isEmpty()) return frame;
    // Worked numbers: available x 0..1919, frame left 1800 width 300 gives min(1800, 1620) = 1620.
    // A frame wider than the area gets a negative bound, and max pulls it back to the left edge.
    const int left =
        std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int top =
        std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {left, top, frame.width(), frame.height()};
}

QRect work_area_for(const QRect& frame) {
    QRect best;
    // Starts below zero so the first screen is taken even when no screen overlaps the frame.
    long long best_overlap = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect seen = area.intersected(frame);
        // Area in 64 bits, so large multi-screen rectangles cannot overflow an int product.
        const long long overlap = seen.isEmpty() ? 0 : 1LL * seen.width() * seen.height();
        if (overlap > best_overlap) {
            best_overlap = overlap;
            best = area;
        }
    }
    // No overlap falls back to the primary screen; with no screens at all the result stays empty,
    // and fit_into then leaves the frame where it is.
    if (best_overlap <= 0)
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            best = primary->availableGeometry();
    return best;
}

bool fully_on_a_screen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->availableGeometry().contains(frame);
    });
}

void keep_on_screen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect fitted = fit_into(frame, work_area_for(frame));
    // Moves only when the place changes, so an already visible window gets no move call.
    if (fitted.topLeft() != frame.topLeft()) window->move(fitted.topLeft());
}

void move_on_screen(QWidget* window, const QPoint& top_left) {
    window->move(top_left);
    keep_on_screen(window);
}

} // namespace tessaly
