// TabSheet2 (仕上): the surface finish mark page's controls.
#include "gui/finish_page_widget.h"

#include "draw/finish_mark.h"
#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

// The panel is held by reference and read at each page() call, so it has to outlive this widget.
FinishPageWidget::FinishPageWidget(const FinishPanel& panel, QWidget* parent)
    : PalettePage(parent), panel_(panel) {
    setObjectName(QStringLiteral("TabSheet2"));
    wave_ = radio_button(this, "RadioButton1", QStringLiteral("～"), false, kLeft, kControlRow[0]);
    // Both buttons share this page as parent, so Qt's auto-exclusive radio buttons act as one
    // group; ▽ is checked at start.
    triangles_ = radio_button(this, "RadioButton2", QStringLiteral("▽"), true, kSecondColumn,
                              kControlRow[0]);
    label(this, "", QStringLiteral("個数"), kLeft, kLabelRow[1]);
    // Counts 1 to 4, with "1" (index 0) selected at start.
    count_ = list_combo(
        this, "ComboBox5",
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 0,
        kLeft, kControlRow[1], kHalfWidth);
}

void FinishPageWidget::activated() {
    // Always true: this page's arrows do not depend on its controls.
    emit arrow_mode_requested(true);
}

FinishMarkPage FinishPageWidget::page() const {
    FinishMarkPage page;
    // Only RadioButton1 is read; ▽ is implied by ～ being unchecked.
    page.wave = wave_->isChecked();
    page.count = utf8(count_->currentText());
    // The mark's size and layer come from the shared finish panel at request time.
    page.size = utf8(panel_.size->text());
    page.layer = utf8(panel_.layer->currentText());
    return page;
}

PageRequest FinishPageWidget::request() const {
    return finish_mark_request(page());
}

} // namespace tessaly
