// TabSheet3 (面取寸法): the chamfer label page's controls.
#pragma once

#include "draw/chamfer_label.h"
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
    /// The controls, the settings panel and the label's values as plain values.
    ChamferPage page() const;
    /// The label's values from the settings file, kept by the palette; read at each request.
    void set_label_settings(const ChamferLabelSettings* label) { label_ = label; }

    QLineEdit* text() const { return text_; } ///< Edit3

  private:
    const ChamferPanel& panel_;
    QLineEdit* text_;
    const ChamferLabelSettings* label_ = nullptr;
};

} // namespace tessaly
