// TabSheet4 (ボルト): the bolt, nut and screw page's controls.
#include "gui/bolt_page_widget.h"

#include "draw/bolt.h"
#include "gui/form_controls.h"

#include <QSignalBlocker>

namespace tessaly {

using namespace form;

namespace {

// Turns a fixed array of UTF-8 texts into combo items, keeping the array's order, so an item's
// index in the combo is its index in the table it came from.
template <std::size_t N> QStringList item_list(const std::array<std::string_view, N>& texts) {
    QStringList items;
    for (const std::string_view text : texts)
        items << qt(text);
    return items;
}

// The run-time form of item_list, used for the length list that the page logic rebuilds for each
// nominal and kind.
QStringList item_list(const std::vector<std::string>& texts) {
    QStringList items;
    for (const std::string& text : texts)
        items << qt(text);
    return items;
}

// Reads a combo's items back in order; page() copies them into BoltPage.length_items, and
// show_state compares them with the wanted list to decide whether a rebuild is needed.
QStringList items_of(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// The nominal list is built from the screw-hole table's row names in table order, so nominal_index
// in BoltPage is an index into those rows.
BoltPageWidget::BoltPageWidget(const ScrewHoleTable& holes, const FastenerTables& tables,
                               const BoltPanel& panel, Dialogs& dialogs, QWidget* parent)
    : PalettePage(parent), holes_(holes), tables_(tables), panel_(panel), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TabSheet4"));
    QStringList nominals;
    for (const ScrewHoleRow& row : holes_)
        nominals << qt(row.name);
    // The form's state: M3, the first kind, "0" and the M3 socket head bolt's lengths.
    const BoltPage form_state;

    label(this, "", QStringLiteral("呼び"), kLeft, kLabelRow[0]);
    // The nominal starts at the form state's index, while the kind and line-style combos start at
    // their first item.
    nominal_ = list_combo(this, "ComboBox6", nominals, form_state.nominal_index, kLeft,
                          kControlRow[0], kFullWidth);
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[1]);
    side_ =
        check_box(this, "CheckBox7", QStringLiteral("側面"), false, kBesideLabel, kLabelRow[1] - 2);
    kind_ = list_combo(this, "ComboBox7", item_list(fastener_kind_names), 0, kLeft, kControlRow[1],
                       kFullWidth);
    length_label_ = label(this, "Label10", QStringLiteral("長さ"), kLeft, kLabelRow[2]);
    // The length combo is editable and starts with no item selected (-1); show_state below selects
    // or types the form state's length.
    length_ = edit_combo(this, "ComboBox8", item_list(form_state.length_items), -1, kLeft,
                         kControlRow[2], kHalfWidth);
    spring_washer_ =
        check_box(this, "CheckBox4", QStringLiteral("SW"), false, kSecondColumn, kLabelRow[2] - 2);
    washer_ =
        check_box(this, "CheckBox5", QStringLiteral("W"), false, kSecondColumn, kControlRow[2] + 2);
    label(this, "", QStringLiteral("実線／破線"), kLeft, kLabelRow[3]);
    line_style_ = list_combo(this, "ComboBox9", item_list(bolt_line_styles), 0, kLeft,
                             kControlRow[3], kFullWidth);
    thirty_degrees_ =
        check_box(this, "CheckBox3", QStringLiteral("３０°"), false, kLeft, kCheckRow);
    explode_ =
        check_box(this, "CheckBox6", QStringLiteral("分解"), false, kSecondColumn, kCheckRow);
    // Runs before any signal is connected, so the form state's enabled states and length are
    // applied without starting page_changed.
    show_state(form_state);

    // activated and clicked fire only on user action, so the programmatic changes that show_state
    // makes never loop back into page_changed.
    connect(nominal_, &QComboBox::activated, this, &BoltPageWidget::page_changed);
    connect(kind_, &QComboBox::activated, this, &BoltPageWidget::page_changed);
    connect(side_, &QCheckBox::clicked, this, &BoltPageWidget::page_changed);
    // Toggled, not clicked: the settings file sets the mode too, and the lists must follow.
    connect(panel_.colour_mode, &QRadioButton::toggled, this, &BoltPageWidget::pen_mode_changed);
    connect(panel_.layer_mode, &QRadioButton::toggled, this, &BoltPageWidget::pen_mode_changed);
    // Brings the colour and layer choosers into line with the panel's mode as it is now, since no
    // toggle has fired yet.
    pen_mode_changed();
}

BoltPage BoltPageWidget::page() const {
    BoltPage page;
    page.nominal_index = nominal_->currentIndex();
    page.nominal = utf8(nominal_->currentText());
    page.kind = utf8(kind_->currentText());
    page.side = side_->isChecked();
    page.length = utf8(length_->currentText());
    // A default BoltPage already holds the M3 bolt's lengths, so the list is emptied first;
    // without this those defaults would come before the combo's own items.
    page.length_items.clear();
    for (const QString& item : items_of(length_))
        page.length_items.push_back(utf8(item));
    // Relative to the page: a locked palette disables the pages, not the fields.
    page.length_enabled = length_->isEnabledTo(this);
    page.spring_washer = spring_washer_->isChecked();
    page.spring_washer_enabled = spring_washer_->isEnabledTo(this);
    page.washer = washer_->isChecked();
    page.washer_enabled = washer_->isEnabledTo(this);
    page.line_style = utf8(line_style_->currentText());
    page.thirty_degrees = thirty_degrees_->isChecked();
    page.thirty_degrees_enabled = thirty_degrees_->isEnabledTo(this);
    page.explode = explode_->isChecked();
    // The arrow mode is not read from a control; it is the value the last page_changed stored.
    page.arrow_mode = arrow_mode_;

    page.thick_layer = utf8(panel_.thick_layer->currentText());
    page.colour_mode = panel_.colour_mode->isChecked();
    page.thin_colour = utf8(panel_.thin_colour->currentText());
    page.thin_layer = utf8(panel_.thin_layer->currentText());
    page.hidden_colour = utf8(panel_.hidden_colour->currentText());
    page.hidden_layer = utf8(panel_.hidden_layer->currentText());
    page.full_thread = panel_.full_thread->isChecked();
    // Measured against the panel's group box, so disabling the box itself does not read as the
    // page logic having disabled the choosers.
    page.colours_enabled = panel_.thin_colour->isEnabledTo(panel_.box);
    page.layers_enabled = panel_.thin_layer->isEnabledTo(panel_.box);
    return page;
}

// Each activation runs the whole page logic, so the states, the length list and the arrow mode are
// renewed whenever the page comes up.
void BoltPageWidget::activated() {
    page_changed();
}

PageRequest BoltPageWidget::request() const {
    // Copies: the request must not see the page or the screw-hole table change while it waits.
    // The fastener tables are written once at start-up, so a pointer to them is enough.
    const BoltPage page = this->page();
    const ScrewHoleTable holes = holes_;
    const FastenerTables* tables = &tables_;
    PageRequest request;
    // Each closure holds its own copy of the page, so a check that runs later sees the controls as
    // they were when the request was made.
    request.check = [tables, page] { return check_bolt_page(*tables, page); };
    request.layers = [page](const std::string& current_layer) {
        return bolt_page_layers(page, current_layer);
    };
    const BlockBuilder build = [tables, holes, page](std::string_view direction,
                                                     const struct_dxf_layer& layers) {
        return draw_bolt(*tables, holes, page, direction, layers);
    };
    // Generation and the refusal check are made from the same builder, so a refusal is judged on
    // the very block that generation would draw.
    request.generate = block_generator(build);
    request.refusal = block_refusal_check(build);
    return request;
}

// Reads the controls, lets the page logic change the state and choose a message, writes the state
// back, then reports the arrow mode; the message comes last, so the controls are already updated
// when the dialog appears.
void BoltPageWidget::page_changed() {
    BoltPage state = page();
    const std::optional<PageMessage> message = bolt_page_changed(tables_, state);
    show_state(state);
    // Stored so that the next page() carries the mode the page logic chose.
    arrow_mode_ = state.arrow_mode;
    emit arrow_mode_requested(arrow_mode_);
    show_message(message);
}

// Only the pen choosers depend on the mode, so the page logic for this event just recomputes the
// enabled states and nothing else.
void BoltPageWidget::pen_mode_changed() {
    BoltPage state = page();
    bolt_pen_mode_changed(state);
    show_state(state);
}

void BoltPageWidget::show_state(const BoltPage& state) {
    thirty_degrees_->setEnabled(state.thirty_degrees_enabled);
    spring_washer_->setEnabled(state.spring_washer_enabled);
    washer_->setEnabled(state.washer_enabled);
    length_label_->setEnabled(state.length_enabled);
    length_->setEnabled(state.length_enabled);

    const QStringList items = item_list(state.length_items);
    // The list is rebuilt only when its items differ; the blocker keeps clear and addItems from
    // emitting index-change signals while the list is briefly empty.
    if (items != items_of(length_)) {
        const QSignalBlocker quiet(length_);
        length_->clear();
        length_->addItems(items);
    }
    // The length is an item when the list was rebuilt; a typed one that the page kept stays
    // as typed.
    if (!select_item(length_, qt(state.length))) length_->setEditText(qt(state.length));

    // The thin and hidden colour choosers and their labels share one enabled state, and the layer
    // choosers below share the other.
    for (QWidget* widget : {static_cast<QWidget*>(panel_.thin_colour_label),
                            static_cast<QWidget*>(panel_.thin_colour),
                            static_cast<QWidget*>(panel_.hidden_colour_label),
                            static_cast<QWidget*>(panel_.hidden_colour)})
        widget->setEnabled(state.colours_enabled);
    for (QWidget* widget :
         {static_cast<QWidget*>(panel_.thin_layer_label), static_cast<QWidget*>(panel_.thin_layer),
          static_cast<QWidget*>(panel_.hidden_layer_label),
          static_cast<QWidget*>(panel_.hidden_layer)})
        widget->setEnabled(state.layers_enabled);
}

// Nothing is shown when the page logic gave no message; the message's kind is mapped to the
// dialog's kind.
void BoltPageWidget::show_message(const std::optional<PageMessage>& message) {
    if (message) dialogs_.show_message(message_kind(message->kind), message->text);
}

} // namespace tessaly
