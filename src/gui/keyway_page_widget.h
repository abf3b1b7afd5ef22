// TabSheet5 (キー溝): the keyway page's controls.
#pragma once

#include "gui/palette_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {

class KeywayPageWidget : public PalettePage {
    Q_OBJECT

  public:
    explicit KeywayPageWidget(QWidget* parent = nullptr);

    /// The four arrows.
    void activated() override;
    PageRequest request() const override;

    QComboBox* kind() const { return kind_; }         ///< ComboBox201
    QLineEdit* diameter() const { return diameter_; } ///< Edit201
    QComboBox* key_size() const { return key_size_; } ///< ComboBox202

  private:
    QComboBox* kind_;
    QCheckBox* arc_;
    QLineEdit* diameter_;
    QLineEdit* length_;
    QComboBox* key_size_;
    QPushButton* select_button_;
    QLabel* applicable_label_;
    QComboBox* line_style_;
};

} // namespace tessaly
