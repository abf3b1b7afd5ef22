// TabSheet4 (ボルト): the bolt, nut and screw page's controls.
#pragma once

#include "app/palette_page.h"
#include "app/settings_panels.h"
#include "tables/screw_hole_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace tessaly {

class BoltPageWidget : public PalettePage {
    Q_OBJECT

  public:
    BoltPageWidget(const ScrewHoleTable& nominals, const BoltPanel& panel,
                   QWidget* parent = nullptr);

    /// The view part of ComboBox6Change: which fields and buttons the kind and view allow.
    void activated() override;
    PageRequest request() const override;

    QComboBox* nominal() const { return nominal_; } ///< ComboBox6
    QComboBox* kind() const { return kind_; }       ///< ComboBox7
    QCheckBox* side() const { return side_; }       ///< CheckBox7
    QComboBox* length() const { return length_; }   ///< ComboBox8

  private:
    void view_changed();

    const BoltPanel& panel_;
    QComboBox* nominal_;
    QComboBox* kind_;
    QCheckBox* side_;
    QLabel* length_label_;
    QComboBox* length_;
    QCheckBox* spring_washer_;
    QCheckBox* washer_;
    QComboBox* line_style_;
    QCheckBox* thirty_degrees_;
    QCheckBox* explode_;
};

} // namespace tessaly
