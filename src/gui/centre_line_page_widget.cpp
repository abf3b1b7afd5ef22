// TabSheet7 (中心線): the centre line page's controls.
#include "gui/centre_line_page_widget.h"

#include "draw/centre_line.h"
#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

// The panel is held by reference and read at each page() call, so it has to outlive this widget;
// its current values go into every request.
CentreLinePageWidget::CentreLinePageWidget(const ScrewHolePanel& panel, QWidget* parent)
    : PalettePage(parent), panel_(panel) {
    setObjectName(QStringLiteral("TabSheet7"));
    // ComboBox4 opens on 直線 (index 0), the one shape that can take arrows.
    shape_ = list_combo(this, "ComboBox4", {QStringLiteral("直線"), QStringLiteral("十字")}, 0,
                        kLeft, kControlRow[0], kFullWidth);
    fixed_length_ =
        check_box(this, "CheckBox8", QStringLiteral("長さ指定"), false, kLeft, kLabelRow[1]);
    length_ = edit(this, "Edit4", QStringLiteral("10"), kLeft, kControlRow[1], kHalfWidth);
    // Edit4 starts disabled because CheckBox8 starts unchecked; fixed_length_clicked keeps the two
    // in step from then on.
    length_->setEnabled(false);
    connect(shape_, &QComboBox::activated, this, &CentreLinePageWidget::shape_changed);
    connect(fixed_length_, &QCheckBox::clicked, this, &CentreLinePageWidget::fixed_length_clicked);
}

void CentreLinePageWidget::activated() {
    // Showing the page re-sends the arrow mode from the controls as they stand, so the buttons
    // match the page's current shape and check box.
    shape_changed();
}

void CentreLinePageWidget::shape_changed() {
    // Arrows only for a straight line of fixed length: 直線 with CheckBox8 ticked gives true, while
    // 十字 with it ticked, or 直線 without it, gives false.
    emit arrow_mode_requested(shape_->currentText() == QStringLiteral("直線") &&
                              fixed_length_->isChecked());
}

void CentreLinePageWidget::fixed_length_clicked() {
    length_->setEnabled(fixed_length_->isChecked());
    // The check box is half of the arrow condition, so a click re-sends the mode as well as
    // toggling the field.
    shape_changed();
}

CentreLinePage CentreLinePageWidget::page() const {
    CentreLinePage page;
    page.shape = utf8(shape_->currentText());
    page.fixed_length = fixed_length_->isChecked();
    page.length = utf8(length_->text());
    // The overhang and the centre layer come from the shared screw-hole panel when the request is
    // built, so a change there shows in the next request.
    page.overhang = utf8(panel_.overhang->text());
    page.centre_layer = utf8(panel_.centre_layer->currentText());
    return page;
}

PageRequest CentreLinePageWidget::request() const {
    return centre_line_request(page());
}

} // namespace tessaly
