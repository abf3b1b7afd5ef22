// TabSheet5 (キー溝): the keyway page's controls.
#include "gui/keyway_page_widget.h"

#include "draw/keyway.h"
#include "gui/form_controls.h"

#include <QSignalBlocker>
#include <QTextCursor>

namespace tessaly {

using namespace form;

namespace {

// Turns any range of UTF-8 strings into Qt list items; the keyway views, the key list and the
// groove line styles all go through it.
template <typename Items> QStringList item_list(const Items& texts) {
    QStringList items;
    for (const auto& text : texts)
        items << qt(text);
    return items;
}

} // namespace

void show_memo(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator goes before every line but the first, so the memo ends without a blank
        // line, and an empty vector clears it.
        if (i > 0) text += QLatin1Char('\n');
        text += qt(lines[i]);
    }
    memo->setPlainText(text);
    // The caret to the start and into view: the memo shows its first line.
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
}

KeywayPageWidget::KeywayPageWidget(const KeywayPanel& panel, const NominalSelectRules& rules,
                                   QWidget* parent)
    : PalettePage(parent), panel_(panel), rules_(rules) {
    setObjectName(QStringLiteral("TabSheet5"));
    // A default KeywayPage supplies the starting diameter and length, so the field defaults match
    // the state's own defaults.
    const KeywayPage form_state;
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[0]);
    arc_ = check_box(this, "CheckBox201", QStringLiteral("円弧"), false, kBesideLabel,
                     kLabelRow[0] - 2);
    kind_ = list_combo(this, "ComboBox201", item_list(keyway_views), 0, kLeft, kControlRow[0],
                       kFullWidth);
    label(this, "", QStringLiteral("径"), kLeft, kLabelRow[1]);
    diameter_ = edit(this, "Edit201", qt(form_state.diameter), kLeft, kControlRow[1], kHalfWidth);
    length_label_ = label(this, "Label205", QStringLiteral("長さ"), kSecondColumn, kLabelRow[1]);
    length_ =
        edit(this, "Edit202", qt(form_state.length), kSecondColumn, kControlRow[1], kHalfWidth);
    label(this, "", QStringLiteral("呼びｂ×ｈ"), kLeft, kLabelRow[2]);
    select_button_ = new QPushButton(QStringLiteral("!"), this);
    select_button_->setObjectName(QStringLiteral("Button201"));
    select_button_->setGeometry(64, kLabelRow[2], 33, 12);
    // ComboBox202 starts with no key selected (-1); a selection handler sets key_index later
    // through show_state.
    key_size_ = list_combo(this, "ComboBox202", item_list(key_list_texts()), -1, kLeft,
                           kControlRow[2], kFullWidth);
    applicable_label_ = label(this, "Label204", QStringLiteral("適応径"), kLeft, kLabelRow[3]);
    line_style_ = list_combo(this, "ComboBox204", item_list(groove_line_styles), 0, kLeft,
                             kControlRow[3], kFullWidth);

    // textChanged fires on every edit, typed or set in code, and each one reruns the selection
    // with the palette's rules as they are at that moment.
    connect(diameter_, &QLineEdit::textChanged, this,
            [this] { run([this](KeywayPage& p) { Edit201Change(p, rules_); }); });
    connect(kind_, &QComboBox::activated, this,
            [this] { run([](KeywayPage& p) { ComboBox201Change(p); }); });
    connect(key_size_, &QComboBox::activated, this,
            [this] { run([](KeywayPage& p) { ComboBox202Change(p); }); });
    // The fit combo lives on the shared panel, but the connection's context is this widget, so it
    // is dropped when the widget is destroyed.
    connect(panel_.fit, &QComboBox::activated, this,
            [this] { run([](KeywayPage& p) { ComboBox203Change(p); }); });
    // The button only forwards the click; whoever owns the palette opens the rules dialog.
    connect(select_button_, &QPushButton::clicked, this, &KeywayPageWidget::rules_requested);
}

KeywayPage KeywayPageWidget::page() const {
    KeywayPage page;
    page.view = utf8(kind_->currentText());
    page.arc = arc_->isChecked();
    // Relative to the page: a locked palette disables the pages, not the fields.
    page.arc_enabled = arc_->isEnabledTo(this);
    page.diameter = utf8(diameter_->text());
    page.length = utf8(length_->text());
    // Same page-relative check for the length field.
    page.length_enabled = length_->isEnabledTo(this);
    // May be -1 while no key is selected.
    page.key_index = key_size_->currentIndex();
    page.line_style = utf8(line_style_->currentText());
    // The fit class is stored as an index found from the combo's text.
    page.fit_index = fit_index_of(utf8(panel_.fit->currentText()));
    // The applicable-diameter text is read back from the label, so what a handler last wrote comes
    // round again as input.
    page.applicable = utf8(applicable_label_->text());
    return page;
}

void KeywayPageWidget::start() {
    run([this](KeywayPage& p) { start_keyway_page(p, rules_); });
}

void KeywayPageWidget::diameter_changed() {
    run([this](KeywayPage& p) { Edit201Change(p, rules_); });
}

void KeywayPageWidget::activated() {
    emit arrow_mode_requested(true);
}

PageRequest KeywayPageWidget::request() const {
    return keyway_page_request(page());
}

void KeywayPageWidget::run(const std::function<void(KeywayPage&)>& handler) {
    // Read, change, write back: the handler works on a snapshot of the controls. Only the fields
    // show_state writes reach the screen; a handler's change to the view, the diameter, the length
    // text or the line style is dropped.
    KeywayPage state = page();
    handler(state);
    show_state(state);
}

void KeywayPageWidget::show_state(const KeywayPage& state) {
    arc_->setEnabled(state.arc_enabled);
    length_label_->setEnabled(state.length_enabled);
    length_->setEnabled(state.length_enabled);
    {
        // Signals stay blocked only within this brace, so listeners on the combo do not see the
        // programmatic change of index.
        const QSignalBlocker quiet(key_size_);
        key_size_->setCurrentIndex(state.key_index);
    }
    applicable_label_->setText(qt(state.applicable));
    // The label grows with its text, as the form's auto-sized labels do.
    applicable_label_->adjustSize();
    // The handler's memo lines replace the panel's tolerance memo, scrolled back to its first
    // line.
    show_memo(panel_.tolerances, state.memo);
}

} // namespace tessaly
