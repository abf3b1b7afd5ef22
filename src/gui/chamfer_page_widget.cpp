// TabSheet3 (面取寸法): the chamfer label page's controls.
#include "gui/chamfer_page_widget.h"

#include "draw/page_layers.h"
#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

ChamferPageWidget::ChamferPageWidget(const ChamferPanel& panel, QWidget* parent)
    : PalettePage(parent), panel_(panel) {
    setObjectName(QStringLiteral("TabSheet3"));
    label(this, "", QStringLiteral("テキスト"), kLeft, kLabelRow[0]);
    text_ = edit(this, "Edit3", QStringLiteral("C1"), kLeft, kControlRow[0], kFullWidth);
}

void ChamferPageWidget::activated() {
    emit arrow_mode_requested(false);
}

PageRequest ChamferPageWidget::request() const {
    const std::string layer = utf8(panel_.layer->currentText());
    PageRequest request;
    request.layers = [layer](const std::string& current_layer) {
        return chamfer_layers(layer, current_layer);
    };
    return request; // the chamfer label generator comes later
}

} // namespace tessaly
