// TabSheet1 (ねじ穴): the screw-hole page's controls.
#include "gui/screw_hole_page_widget.h"

#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

ScrewHolePageWidget::ScrewHolePageWidget(const ScrewHoleTable& table, const ScrewHolePanel& panel,
                                         Dialogs& dialogs, QWidget* parent)
    : PalettePage(parent), table_(table), panel_(panel), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TabSheet1"));
    // Names in table order, so a combo index is also the index of its row in the table.
    QStringList nominals;
    for (const ScrewHoleRow& row : table_)
        nominals << qt(row.name);

    label(this, "", QStringLiteral("呼び"), kLeft, kLabelRow[0]);
    nominal_ = list_combo(this, "ComboBox1", nominals, 3, kLeft, kControlRow[0], kFullWidth);
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[1]);
    side_ =
        check_box(this, "CheckBox2", QStringLiteral("側面"), false, kBesideLabel, kLabelRow[1] - 2);
    kind_ = list_combo(this, "ComboBox2",
                       {QStringLiteral("タップ（止）"), QStringLiteral("タップ（貫）"),
                        QStringLiteral("ボルト穴"), QStringLiteral("座ぐり"),
                        QStringLiteral("皿座ぐり")},
                       0, kLeft, kControlRow[1], kFullWidth);
    depth_label_ = label(this, "Label3", QStringLiteral("深さ"), kLeft, kLabelRow[2]);
    depth_ = edit(this, "Edit1", QStringLiteral("6"), kLeft, kControlRow[2], kHalfWidth);
    extra_label_ = label(this, "Label4", QStringLiteral("+下穴"), kSecondColumn, kLabelRow[2]);
    extra_ = edit(this, "Edit2", QStringLiteral("3"), kSecondColumn, kControlRow[2], kHalfWidth);
    label(this, "", QStringLiteral("実線／破線"), kLeft, kLabelRow[3]);
    line_style_ = list_combo(this, "ComboBox3", {QStringLiteral("実線"), QStringLiteral("破線")}, 0,
                             kLeft, kControlRow[3], kFullWidth);
    centre_ = check_box(this, "CheckBox1", QStringLiteral("中心線"), false, kLeft, kCheckRow);

    // activated fires on the user's choice only, not on programmatic index changes.
    connect(nominal_, &QComboBox::activated, this, &ScrewHolePageWidget::nominal_changed);
    connect(kind_, &QComboBox::activated, this, &ScrewHolePageWidget::kind_changed);
    // The side check runs the same handler as the kind, since the page logic decides the enabled
    // fields from both.
    connect(side_, &QCheckBox::clicked, this, &ScrewHolePageWidget::kind_changed);
    // Run once here so the enabled fields and the arrow mode match the starting kind before the
    // page is first shown.
    kind_changed();
}

ScrewHolePage ScrewHolePageWidget::page() const {
    ScrewHolePage page;
    page.nominal_index = nominal_->currentIndex();
    page.nominal = utf8(nominal_->currentText());
    page.kind = utf8(kind_->currentText());
    page.side = side_->isChecked();
    page.depth = utf8(depth_->text());
    page.extra = utf8(extra_->text());
    page.line_style = utf8(line_style_->currentText());
    page.centre = centre_->isChecked();
    page.overhang = utf8(panel_.overhang->text());
    page.thick_layer = utf8(panel_.thick_layer->currentText());
    page.thin_layer = utf8(panel_.thin_layer->currentText());
    page.hidden_layer = utf8(panel_.hidden_layer->currentText());
    page.centre_layer = utf8(panel_.centre_layer->currentText());
    // Relative to the page: a locked palette disables the pages, not the fields.
    page.depth_enabled = depth_->isEnabledTo(this);
    page.extra_enabled = extra_->isEnabledTo(this);
    // Not read from a control: the value last set by kind_changed.
    page.arrow_mode = arrow_mode_;
    return page;
}

void ScrewHolePageWidget::activated() {
    // Showing the page again reruns the kind logic, which emits its arrow mode to the palette once
    // more and may show its message again.
    kind_changed();
}

PageRequest ScrewHolePageWidget::request() const {
    // Copies: the request must not see the page or the table change while it waits.
    const ScrewHolePage page = this->page();
    const ScrewHoleTable table = table_;
    PageRequest request;
    // The closures capture the copies by value, so they stay valid after the widget or table
    // changes.
    request.check = [table, page] { return check_screw_hole_page(table, page); };
    request.layers = [page](const std::string& current_layer) {
        return screw_hole_layers(page, current_layer);
    };
    const BlockBuilder build = [table, page](std::string_view direction,
                                             const struct_dxf_layer& layers) {
        return draw_screw_hole(table, page, direction, layers);
    };
    // The same builder feeds both the generator and the refusal check, so the two see one drawing.
    request.generate = block_generator(build);
    request.refusal = block_refusal_check(build);
    return request;
}

void ScrewHolePageWidget::nominal_changed() {
    // The nominal change writes nothing back to the controls; only its message, if any, is shown.
    show_message(screw_hole_nominal_changed(table_, page()));
}

void ScrewHolePageWidget::kind_changed() {
    ScrewHolePage state = page();
    // The handler sets the enabled flags and arrow mode in state; they are applied to the controls
    // below.
    const auto message = screw_hole_kind_changed(table_, state);
    depth_label_->setEnabled(state.depth_enabled);
    depth_->setEnabled(state.depth_enabled);
    extra_label_->setEnabled(state.extra_enabled);
    extra_->setEnabled(state.extra_enabled);
    arrow_mode_ = state.arrow_mode;
    emit arrow_mode_requested(arrow_mode_);
    // The message is shown only after the fields and the arrow mode are updated.
    show_message(message);
}

void ScrewHolePageWidget::show_message(const std::optional<PageMessage>& message) {
    // Nothing is shown for an empty result; message_kind maps the page's kind to the dialog kinds.
    if (message) dialogs_.show_message(message_kind(message->kind), message->text);
}

} // namespace tessaly
