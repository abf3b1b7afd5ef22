// TabSheet3 (面取寸法): the chamfer label page's controls.
#include "gui/chamfer_page_widget.h"

#include "draw/chamfer_label.h"
#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

// The panel is held by reference and read at each page() call, so it has to outlive this widget.
ChamferPageWidget::ChamferPageWidget(const ChamferPanel& panel, QWidget* parent)
    : PalettePage(parent), panel_(panel) {
    setObjectName(QStringLiteral("TabSheet3"));
    label(this, "", QStringLiteral("テキスト"), kLeft, kLabelRow[0]);
    text_ = edit(this, "Edit3", QStringLiteral("C1"), kLeft, kControlRow[0], kFullWidth);
}

void ChamferPageWidget::activated() {
    // Always false here, whatever the controls hold.
    emit arrow_mode_requested(false);
}

ChamferPage ChamferPageWidget::page() const {
    ChamferPage page;
    page.text = utf8(text_->text());
    page.text_height = utf8(panel_.text_height->text());
    page.layer = utf8(panel_.layer->currentText());
    // Without settings from the palette, page.label keeps ChamferPage's own default; the pointer
    // is not owned, so the palette must keep the settings alive while it is set.
    if (label_) page.label = *label_;
    return page;
}

PageRequest ChamferPageWidget::request() const {
    return chamfer_request(page());
}

} // namespace tessaly
