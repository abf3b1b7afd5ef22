// TabSheet1 (ねじ穴): the screw-hole page's controls, copied into a ScrewHolePage for the page
// logic, the checks and the generator.
#pragma once

#include "draw/screw_hole.h"
#include "gui/dialogs.h"
#include "gui/palette_page.h"
#include "gui/settings_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tessaly {

class ScrewHolePageWidget : public PalettePage {
    Q_OBJECT

  public:
    /// `table` is the live screw-hole table; `panel` holds the page's layer choices.
    ScrewHolePageWidget(const ScrewHoleTable& table, const ScrewHolePanel& panel, Dialogs& dialogs,
                        QWidget* parent = nullptr);

    /// What the page's controls (and its settings panel) show now.
    ScrewHolePage page() const;

    /// ComboBox2Change, as page activation runs it.
    void activated() override;
    PageRequest request() const override;

    QComboBox* nominal() const { return nominal_; }       ///< ComboBox1
    QComboBox* kind() const { return kind_; }             ///< ComboBox2
    QCheckBox* side() const { return side_; }             ///< CheckBox2
    QLineEdit* depth() const { return depth_; }           ///< Edit1
    QLineEdit* extra() const { return extra_; }           ///< Edit2
    QComboBox* line_style() const { return line_style_; } ///< ComboBox3
    QCheckBox* centre() const { return centre_; }         ///< CheckBox1

  private:
    /// ComboBox1Change: the availability message for the selected kind.
    void nominal_changed();
    /// ComboBox2Change (also the click of 側面): fields, arrow mode, availability message.
    void kind_changed();
    void show_message(const std::optional<PageMessage>& message);

    const ScrewHoleTable& table_;
    const ScrewHolePanel& panel_;
    Dialogs& dialogs_;
    bool arrow_mode_ = false;

    QComboBox* nominal_;
    QComboBox* kind_;
    QCheckBox* side_;
    QLabel* depth_label_;
    QLineEdit* depth_;
    QLabel* extra_label_;
    QLineEdit* extra_;
    QComboBox* line_style_;
    QCheckBox* centre_;
};

} // namespace tessaly
