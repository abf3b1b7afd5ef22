// One page of the palette: its controls, what it does when it becomes the active page, and
// its part of a draw request.
#pragma once

#include "draw/draw_request.h"

#include <QWidget>

namespace tessaly {

class PalettePage : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

    /// The page's part of PageControl1Change when it becomes the active page.
    virtual void activated() = 0;
    /// The page's part of a draw request, read from its controls now. The default draws
    /// nothing: a page without a generator yet.
    virtual PageRequest request() const { return {}; }

  signals:
    /// set_arrow_mode: true, the four arrows; false, the Draw button.
    void arrow_mode_requested(bool arrows);
};

} // namespace tessaly
