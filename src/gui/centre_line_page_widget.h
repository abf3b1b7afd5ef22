// TabSheet7 (中心線): the centre line page's controls.
#pragma once

#include "draw/centre_line.h"
#include "gui/palette_page.h"
#include "gui/settings_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace tessaly {

class CentreLinePageWidget : public PalettePage {
    Q_OBJECT

  public:
    /// The centre line's layer is the screw-hole panel's centre-line choice.
    CentreLinePageWidget(const ScrewHolePanel& panel, QWidget* parent = nullptr);

    /// ComboBox4Change.
    void activated() override;
    PageRequest request() const override;
    /// The controls and the screw-hole panel's values as plain values.
    CentreLinePage page() const;

    QComboBox* shape() const { return shape_; }               ///< ComboBox4
    QCheckBox* fixed_length() const { return fixed_length_; } ///< CheckBox8
    QLineEdit* length() const { return length_; }             ///< Edit4

  private:
    /// ComboBox4Change: the arrows for a straight line of given length, else Draw.
    void shape_changed();
    /// CheckBox8Click: the length field follows the check box.
    void fixed_length_clicked();

    const ScrewHolePanel& panel_;
    QComboBox* shape_;
    QCheckBox* fixed_length_;
    QLineEdit* length_;
};

} // namespace tessaly
