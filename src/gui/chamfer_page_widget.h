// TabSheet3 (面取寸法): the chamfer label page's controls.
#pragma once

#include "gui/palette_page.h"
#include "gui/settings_panels.h"

#include <QLineEdit>

namespace tessaly {

class ChamferPageWidget : public PalettePage {
    Q_OBJECT

  public:
    ChamferPageWidget(const ChamferPanel& panel, QWidget* parent = nullptr);

    /// Draw button only; the corner buttons show on this page.
    void activated() override;
    PageRequest request() const override;

    QLineEdit* text() const { return text_; } ///< Edit3

  private:
    const ChamferPanel& panel_;
    QLineEdit* text_;
};

} // namespace tessaly
