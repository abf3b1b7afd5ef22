// TabSheet8 (ＸＹ座標): the XY coordinate import page's controls.
#pragma once

#include "gui/palette_page.h"

#include <QCheckBox>
#include <QComboBox>

namespace tessaly {

class XyPageWidget : public PalettePage {
    Q_OBJECT

  public:
    explicit XyPageWidget(QWidget* parent = nullptr);

    /// Draw button only.
    void activated() override;
    PageRequest request() const override;

    QComboBox* source() const { return source_; } ///< ComboBox10
    QComboBox* kind() const { return kind_; }     ///< ComboBox11

  private:
    QComboBox* source_;
    QCheckBox* coordinates_;
    QComboBox* kind_;
    QCheckBox* closed_;
};

} // namespace tessaly
