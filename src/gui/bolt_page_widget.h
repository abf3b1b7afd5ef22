// TabSheet4 (ボルト): the bolt, nut and screw page's controls, copied into a BoltPage for the page
// logic, the checks and the generator, and the page logic's results copied back.
#pragma once

#include "draw/bolt_page.h"
#include "gui/dialogs.h"
#include "gui/palette_page.h"
#include "gui/settings_panels.h"
#include "tables/bolt_tables.h"
#include "tables/screw_hole_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <optional>

namespace tessaly {

class BoltPageWidget : public PalettePage {
    Q_OBJECT

  public:
    /// `holes` is the live screw-hole table (the nominal list and the thread data); `tables`
    /// the process's fastener tables; `panel` holds the page's pens (GroupBox104).
    BoltPageWidget(const ScrewHoleTable& holes, const FastenerTables& tables,
                   const BoltPanel& panel, Dialogs& dialogs, QWidget* parent = nullptr);

    /// What the page's controls (and its settings panel) show now.
    BoltPage page() const;

    /// ComboBox6Change, as page activation runs it.
    void activated() override;
    PageRequest request() const override;

    QComboBox* nominal() const { return nominal_; }               ///< ComboBox6
    QComboBox* kind() const { return kind_; }                     ///< ComboBox7
    QCheckBox* side() const { return side_; }                     ///< CheckBox7
    QLabel* length_label() const { return length_label_; }        ///< Label10
    QComboBox* length() const { return length_; }                 ///< ComboBox8
    QCheckBox* spring_washer() const { return spring_washer_; }   ///< CheckBox4
    QCheckBox* washer() const { return washer_; }                 ///< CheckBox5
    QComboBox* line_style() const { return line_style_; }         ///< ComboBox9
    QCheckBox* thirty_degrees() const { return thirty_degrees_; } ///< CheckBox3
    QCheckBox* explode() const { return explode_; }               ///< CheckBox6

  private:
    /// ComboBox6Change (the change of ComboBox6 or ComboBox7, the click of 側面): the page
    /// logic's states and length list, then its refusal, if any.
    void page_changed();
    /// RadioButton101Click (and RadioButton102's): the colour or the layer choosers.
    void pen_mode_changed();
    /// Copies what the page logic decides back into the controls.
    void show_state(const BoltPage& state);
    void show_message(const std::optional<PageMessage>& message);

    const ScrewHoleTable& holes_;
    const FastenerTables& tables_;
    const BoltPanel& panel_;
    Dialogs& dialogs_;
    bool arrow_mode_ = false;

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
