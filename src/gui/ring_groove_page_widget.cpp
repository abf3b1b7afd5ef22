// TabSheet6 (止め輪溝): the retaining-ring groove page's controls.
#include "gui/ring_groove_page_widget.h"

#include "draw/ring_groove.h"
#include "gui/form_controls.h"
#include "gui/keyway_page_widget.h"

#include <QSignalBlocker>

namespace tessaly {

using namespace form;

namespace {

// Converts each UTF-8 text of a table to a QString, keeping the order.
template <typename Items> QStringList item_list(const Items& texts) {
    QStringList items;
    for (const auto& text : texts)
        items << qt(text);
    return items;
}

// The combo's current items, in order: compared with the state's list in show_state and copied
// into the page in page().
QStringList items_of(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

RingGroovePageWidget::RingGroovePageWidget(const RingGroovePanel& panel,
                                           const NominalSelectRules& rules, QWidget* parent)
    : PalettePage(parent), panel_(panel), rules_(rules) {
    setObjectName(QStringLiteral("TabSheet6"));
    // A default-made page, used only for the diameter text the field starts with.
    const RingGroovePage form_state;
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[0]);
    kind_ = list_combo(this, "ComboBox251", item_list(ring_kinds), 0, kLeft, kControlRow[0],
                       kFullWidth);
    label(this, "", QStringLiteral("径"), kLeft, kLabelRow[1]);
    diameter_ = edit(this, "Edit251", qt(form_state.diameter), kLeft, kControlRow[1], kHalfWidth);
    label(this, "", QStringLiteral("呼び"), kLeft, kLabelRow[2]);
    select_button_ = new QPushButton(QStringLiteral("!"), this);
    select_button_->setObjectName(QStringLiteral("Button251"));
    select_button_->setGeometry(64, kLabelRow[2], 33, 12);
    // The sizes arrive with the kind, at the start.
    nominal_ = list_combo(this, "ComboBox252", {}, -1, kLeft, kControlRow[2], kFullWidth);
    applicable_label_ = label(this, "Label254", QStringLiteral("適用径"), kLeft, kLabelRow[3]);
    line_style_ = list_combo(this, "ComboBox253", item_list(groove_line_styles), 0, kLeft,
                             kControlRow[3], kFullWidth);
    offset_ =
        check_box(this, "CheckBox251", QStringLiteral("端からｎずらす"), true, kLeft, kCheckRow);

    // QComboBox::activated fires on a user's choice only, so setCurrentIndex in show_state never
    // re-enters these handlers.
    connect(kind_, &QComboBox::activated, this,
            [this] { run([this](RingGroovePage& p) { ComboBox251Change(p, rules_); }); });
    // textChanged also fires on programmatic changes, which is why show_state blocks this field's
    // signals while writing it.
    connect(diameter_, &QLineEdit::textChanged, this,
            [this] { run([this](RingGroovePage& p) { Edit251Change(p, rules_); }); });
    connect(nominal_, &QComboBox::activated, this,
            [this] { run([this](RingGroovePage& p) { ComboBox252Change(p, rules_); }); });
    // The check box belongs to the shared panel, but this page reacts to its clicks.
    connect(panel_.first_column, &QCheckBox::clicked, this,
            [this] { run([this](RingGroovePage& p) { CheckBox252Click(p, rules_); }); });
    // The button runs no page logic; it only asks the owner to open the rules dialog.
    connect(select_button_, &QPushButton::clicked, this, &RingGroovePageWidget::rules_requested);
}

RingGroovePage RingGroovePageWidget::page() const {
    RingGroovePage page;
    page.kind = utf8(kind_->currentText());
    page.diameter = utf8(diameter_->text());
    page.items.clear();
    for (const QString& item : items_of(nominal_))
        page.items.push_back(utf8(item));
    page.nominal_index = nominal_->currentIndex();
    page.line_style = utf8(line_style_->currentText());
    page.offset = offset_->isChecked();
    page.first_column = panel_.first_column->isChecked();
    // Relative to the panel's box: a disabled box or window does not make the check read as
    // disabled.
    page.first_column_enabled = panel_.first_column->isEnabledTo(panel_.box);
    page.applicable = utf8(applicable_label_->text());
    // The flag is not a control; it lives in the widget and travels through every state so the
    // page logic can read and reset it.
    page.skip_next_diameter_change = skip_next_diameter_change_;
    return page;
}

void RingGroovePageWidget::start() {
    // The same read–handle–show cycle as the control handlers, starting from whatever the controls
    // hold now.
    run([this](RingGroovePage& p) { start_ring_groove_page(p, rules_); });
}

void RingGroovePageWidget::diameter_changed() {
    run([this](RingGroovePage& p) { Edit251Change(p, rules_); });
}

void RingGroovePageWidget::activated() {
    emit arrow_mode_requested(true);
}

PageRequest RingGroovePageWidget::request() const {
    return ring_groove_page_request(page());
}

// Each handler works on a fresh copy read from the controls, and whatever it changes is written
// back; controls it does not touch are shown unchanged.
void RingGroovePageWidget::run(const std::function<void(RingGroovePage&)>& handler) {
    RingGroovePage state = page();
    handler(state);
    show_state(state);
}

void RingGroovePageWidget::show_state(const RingGroovePage& state) {
    // The page logic has run the change events of what it wrote; showing it fires none.
    skip_next_diameter_change_ = state.skip_next_diameter_change;
    panel_.first_column->setEnabled(state.first_column_enabled);
    const QStringList items = item_list(state.items);
    {
        const QSignalBlocker quiet(nominal_);
        // The list is rebuilt only when its texts differ, so an unchanged list is not cleared and
        // refilled.
        if (items != items_of(nominal_)) {
            nominal_->clear();
            nominal_->addItems(items);
        }
        // The index is set even with an unchanged list; the blocker keeps the combo's change
        // signals silent.
        nominal_->setCurrentIndex(state.nominal_index);
    }
    // Compared first: setText on an equal text would still reset the caret and undo history while
    // the user is typing.
    if (diameter_->text() != qt(state.diameter)) {
        const QSignalBlocker quiet(diameter_);
        diameter_->setText(qt(state.diameter));
    }
    applicable_label_->setText(qt(state.applicable));
    // The label grows with its text, as the form's auto-sized labels do.
    applicable_label_->adjustSize();
    // The memo goes to the panel's tolerances control, shared with the other pages that use the
    // panel.
    show_memo(panel_.tolerances, state.memo);
}

} // namespace tessaly
