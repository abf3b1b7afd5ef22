// TabSheet2 (仕上): the surface finish mark page's controls.
#pragma once

#include "draw/finish_mark.h"
#include "gui/palette_page.h"
#include "gui/settings_panels.h"

#include <QComboBox>
#include <QRadioButton>

namespace tessaly {

class FinishPageWidget : public PalettePage {
    Q_OBJECT

  public:
    FinishPageWidget(const FinishPanel& panel, QWidget* parent = nullptr);

    /// The four arrows.
    void activated() override;
    PageRequest request() const override;
    /// The controls and the settings panel as plain values.
    FinishMarkPage page() const;

    QRadioButton* wave() const { return wave_; }           ///< RadioButton1 ～
    QRadioButton* triangles() const { return triangles_; } ///< RadioButton2 ▽
    QComboBox* count() const { return count_; }            ///< ComboBox5

  private:
    const FinishPanel& panel_;
    QRadioButton* wave_;
    QRadioButton* triangles_;
    QComboBox* count_;
};

} // namespace tessaly
