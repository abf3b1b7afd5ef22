// TabSheet5 (キー溝): the keyway page's controls, copied into a KeywayPage for the selection,
// the memo, the checks and the generator, and the results shown back.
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

class KeywayPageWidget : public PalettePage {
    Q_OBJECT

  public:
    /// `panel` holds the fit class and the memo (GroupBox105); `rules` are the palette's
    /// selection rules, read at every selection.
    KeywayPageWidget(const KeywayPanel& panel, const NominalSelectRules& rules,
                     QWidget* parent = nullptr);

    /// What the page's controls and its reference panel show now.
    KeywayPage page() const;

    /// The start after the settings are read: Edit201Change, then ComboBox201Change.
    void start();
    /// Edit201Change, as the rules dialog runs it after OK.
    void diameter_changed();

    /// The four arrows.
    void activated() override;
    PageRequest request() const override;

    QComboBox* kind() const { return kind_; }                      ///< ComboBox201
    QCheckBox* arc() const { return arc_; }                        ///< CheckBox201
    QLineEdit* diameter() const { return diameter_; }              ///< Edit201
    QLabel* length_label() const { return length_label_; }         ///< Label205
    QLineEdit* length() const { return length_; }                  ///< Edit202
    QComboBox* key_size() const { return key_size_; }              ///< ComboBox202
    QPushButton* select_button() const { return select_button_; }  ///< Button201
    QLabel* applicable_label() const { return applicable_label_; } ///< Label204
    QComboBox* line_style() const { return line_style_; }          ///< ComboBox204

  signals:
    /// Button201Click: the rules dialog on the key group.
    void rules_requested();

  private:
    /// Runs a handler on the page's values and shows what it changed.
    void run(const std::function<void(KeywayPage&)>& handler);
    void show_state(const KeywayPage& state);

    const KeywayPanel& panel_;
    const NominalSelectRules& rules_;

    QComboBox* kind_;
    QCheckBox* arc_;
    QLineEdit* diameter_;
    QLabel* length_label_;
    QLineEdit* length_;
    QComboBox* key_size_;
    QPushButton* select_button_;
    QLabel* applicable_label_;
    QComboBox* line_style_;
};

/// Shows memo lines in a reference memo, scrolled to its first line.
void show_memo(QPlainTextEdit* memo, const std::vector<std::string>& lines);

} // namespace tessaly
