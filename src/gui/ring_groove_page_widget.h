// TabSheet6 (止め輪溝): the retaining-ring groove page's controls.
#pragma once

#include "gui/palette_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {

class RingGroovePageWidget : public PalettePage {
    Q_OBJECT

  public:
    explicit RingGroovePageWidget(QWidget* parent = nullptr);

    /// The four arrows.
    void activated() override;
    PageRequest request() const override;

    QComboBox* kind() const { return kind_; }     ///< ComboBox251
    QCheckBox* offset() const { return offset_; } ///< CheckBox251

  private:
    QComboBox* kind_;
    QLineEdit* diameter_;
    QComboBox* nominal_;
    QPushButton* select_button_;
    QLabel* applicable_label_;
    QComboBox* line_style_;
    QCheckBox* offset_;
};

} // namespace tessaly
