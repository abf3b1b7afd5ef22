// Keeping windows fully on a screen: a place saved on another monitor, a window taller than a
// small screen, or one moved to the palette at the screen's edge must still show whole.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tessaly {

/// The frame moved (never resized) the least distance that puts it inside `available`; a
/// frame wider or taller than `available` keeps its left or top edge on that edge.
QRect fit_into(const QRect& frame, const QRect& available);

/// The work area of the screen the frame overlaps most, else of the primary screen; an empty
/// rectangle without any screen.
QRect work_area_for(const QRect& frame);

/// True when some screen's work area holds the whole frame.
bool fully_on_a_screen(const QRect& frame);

/// Moves the top-level `window` so that its frame (window decorations included) lies on the
/// screen it overlaps most.
void keep_on_screen(QWidget* window);

/// Moves the top-level `window` to `top_left` (the palette's place, for the text tool
/// windows), then as little as needed to show it whole on that screen.
void move_on_screen(QWidget* window, const QPoint& top_left);

} // namespace tessaly
