// TabSheet6 (止め輪溝): the retaining-ring groove page's controls, copied into a RingGroovePage
// for the size list, the selection, the memo, the checks and the generator, and the results
// shown back.
#pragma once

#include "gui/palette_page.h"
#include "gui/settings_panels.h"
#include "settings/palette_settings.h"
#include "tables/nominal_selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace tessaly {

class RingGroovePageWidget : public PalettePage {
    Q_OBJECT

  public:
    /// `panel` holds １欄優先 and the memo (GroupBox106); `rules` are the palette's selection
    /// rules, read at every selection.
    RingGroovePageWidget(const RingGroovePanel& panel, const NominalSelectRules& rules,
                         QWidget* parent = nullptr);

    /// What the page's controls and its reference panel show now.
    RingGroovePage page() const;

    /// The start after the settings are read: ComboBox251Change.
    void start();
    /// Edit251Change, as the rules dialog runs it after OK.
    void diameter_changed();

    /// The four arrows.
    void activated() override;
    PageRequest request() const override;

    QComboBox* kind() const { return kind_; }                      ///< ComboBox251
    QLineEdit* diameter() const { return diameter_; }              ///< Edit251
    QComboBox* nominal() const { return nominal_; }                ///< ComboBox252
    QPushButton* select_button() const { return select_button_; }  ///< Button251
    QLabel* applicable_label() const { return applicable_label_; } ///< Label254
    QComboBox* line_style() const { return line_style_; }          ///< ComboBox253
    QCheckBox* offset() const { return offset_; }                  ///< CheckBox251

  signals:
    /// Button251Click: the rules dialog on the group of the ring kind.
    void rules_requested();

  private:
    void run(const std::function<void(RingGroovePage&)>& handler);
    void show_state(const RingGroovePage& state);

    const RingGroovePanel& panel_;
    const NominalSelectRules& rules_;
    bool skip_next_diameter_change_ = false;

    QComboBox* kind_;
    QLineEdit* diameter_;
    QComboBox* nominal_;
    QPushButton* select_button_;
    QLabel* applicable_label_;
    QComboBox* line_style_;
    QCheckBox* offset_;
};

} // namespace tessaly
