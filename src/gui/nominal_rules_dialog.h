// TForm3 (呼び自動選択): the four selection rules as radio button groups, one group shown at a
// time, with Ok and ｷｬﾝｾﾙ.
#pragma once

#include "settings/palette_settings.h"
#include "tables/nominal_selection.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <string_view>
#include <vector>

namespace tessaly {

class NominalRulesDialog : public QDialog {
    Q_OBJECT

  public:
    explicit NominalRulesDialog(QWidget* parent = nullptr);

    /// Ticks in each group the button of the current rule and brings `front` to the front.
    void prepare(const NominalSelectRules& rules, RuleGroup front);
    /// Each group's ticked caption becomes its rule; a group with none ticked keeps its rule.
    void apply(NominalSelectRules& rules) const;

    /// The group of that rule.
    QGroupBox* group(RuleGroup group) const;
    /// The radio button with that caption in the group, or nullptr.
    QRadioButton* button(RuleGroup group, std::string_view caption) const;
    QPushButton* ok_button() const { return ok_; }         ///< "Ok"
    QPushButton* cancel_button() const { return cancel_; } ///< "ｷｬﾝｾﾙ"

  private:
    struct Group {
        RuleGroup rule;
        QGroupBox* box;
        std::vector<QRadioButton*> buttons;
    };
    const Group& group_of(RuleGroup rule) const;

    std::array<Group, 4> groups_{};
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tessaly
