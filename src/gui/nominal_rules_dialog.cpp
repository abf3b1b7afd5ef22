// TForm3 (呼び自動選択): the selection rules dialog.
#include "gui/nominal_rules_dialog.h"

#include "gui/form_controls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tessaly {

using namespace form;

namespace {

// These constants place the buttons at y = 8 + 105 + 8 = 121 and make the dialog 121 + 25 + 8 =
// 154 high.
constexpr int kWidth = 113;
constexpr int kGroupLeft = 8;
constexpr int kGroupTop = 8;
constexpr int kGroupWidth = 97;
constexpr int kGroupHeight = 105;

} // namespace

NominalRulesDialog::NominalRulesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("呼び自動選択"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    // This order fixes each group's index in groups_: the key group is index 0, named GroupBox1,
    // and is the one visible at first.
    const RuleGroup rules[] = {RuleGroup::key, RuleGroup::c_hole, RuleGroup::c_shaft,
                               RuleGroup::e_ring};
    // The counter runs across all groups, so each radio button gets a distinct RadioButton1..n
    // name.
    int radio_number = 1;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Group& group = groups_[g];
        group.rule = rules[g];
        group.box = new QGroupBox(qt(rule_group_caption(group.rule)), this);
        group.box->setObjectName(QStringLiteral("GroupBox%1").arg(g + 1));
        // All four stand at the place of the key group; only the one in front shows.
        group.box->setGeometry(kGroupLeft, kGroupTop, kGroupWidth, kGroupHeight);
        // The first button sits 18 below the group's top and each next one 22 lower, giving 18,
        // 40, 62 and so on.
        int y = 18;
        for (const RuleChoice& choice : rule_choices(group.rule)) {
            QRadioButton* radio = radio_button(
                group.box, QStringLiteral("RadioButton%1").arg(radio_number++).toUtf8().constData(),
                qt(choice.caption), false, 8, y);
            radio->setToolTip(qt(choice.hint));
            group.buttons.push_back(radio);
            y += 22;
        }
        // Only the e_ring group gets this extra label, placed just under its last button.
        if (group.rule == RuleGroup::e_ring)
            label(group.box, "", QStringLiteral("（候補が複数の時）"), 8, y + 2);
        group.box->setVisible(g == 0);
    }

    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("Button1"));
    ok_->setGeometry(8, kGroupTop + kGroupHeight + 8, 46, 25);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel_->setObjectName(QStringLiteral("Button2"));
    cancel_->setGeometry(59, kGroupTop + kGroupHeight + 8, 46, 25);
    setFixedSize(kWidth, kGroupTop + kGroupHeight + 8 + 25 + 8);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Centred in the screen's work area, once, when created.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The dialog is centred with its fixed size. In a 1920x1080 area at 0,0 it lands at
        // (1920-113)/2 = 903 and (1080-154)/2 = 463.
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
}

// All four rules are set in the constructor, so the match is normally found. The first group is
// only a fallback.
const NominalRulesDialog::Group& NominalRulesDialog::group_of(RuleGroup rule) const {
    for (const Group& group : groups_)
        if (group.rule == rule) return group;
    return groups_.front();
}

void NominalRulesDialog::prepare(const NominalSelectRules& rules, RuleGroup front) {
    for (const Group& group : groups_) {
        // The rule's caption is matched against button texts. Checking one radio button unchecks
        // the others in its group box, since Qt's radio buttons are auto-exclusive. When no
        // caption matches, the group keeps its earlier tick.
        const QString ticked = qt(ticked_rule(group.rule, rules));
        for (QRadioButton* radio : group.buttons)
            if (radio->text() == ticked) radio->setChecked(true);
        // Every group shares one place, so hiding the others and raising the front one is what
        // makes that one the group seen.
        group.box->setVisible(group.rule == front);
        if (group.rule == front) group.box->raise();
    }
}

void NominalRulesDialog::apply(NominalSelectRules& rules) const {
    for (const Group& group : groups_)
        for (const QRadioButton* radio : group.buttons)
            if (radio->isChecked()) set_rule(rules, group.rule, utf8(radio->text()));
}

QGroupBox* NominalRulesDialog::group(RuleGroup rule) const {
    return group_of(rule).box;
}

QRadioButton* NominalRulesDialog::button(RuleGroup rule, std::string_view caption) const {
    for (QRadioButton* radio : group_of(rule).buttons)
        if (radio->text() == qt(caption)) return radio;
    // When no button has that caption, nullptr comes back, including for a caption from another
    // group.
    return nullptr;
}

} // namespace tessaly
