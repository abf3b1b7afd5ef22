// TabSheet6 (止め輪溝): the retaining-ring groove page's controls.
#include "gui/ring_groove_page_widget.h"

#include "draw/page_layers.h"
#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

RingGroovePageWidget::RingGroovePageWidget(QWidget* parent) : PalettePage(parent) {
    setObjectName(QStringLiteral("TabSheet6"));
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[0]);
    kind_ = list_combo(
        this, "ComboBox251",
        {QStringLiteral("Ｃ型（穴）"), QStringLiteral("Ｃ型（軸）"), QStringLiteral("Ｅ型")}, 0,
        kLeft, kControlRow[0], kFullWidth);
    label(this, "", QStringLiteral("径"), kLeft, kLabelRow[1]);
    diameter_ = edit(this, "Edit251", QStringLiteral("10"), kLeft, kControlRow[1], kHalfWidth);
    label(this, "", QStringLiteral("呼び"), kLeft, kLabelRow[2]);
    select_button_ = new QPushButton(QStringLiteral("!"), this);
    select_button_->setObjectName(QStringLiteral("Button251"));
    select_button_->setGeometry(64, kLabelRow[2], 33, 12);
    // The ring sizes arrive with the ring table.
    nominal_ = list_combo(this, "ComboBox252", {}, -1, kLeft, kControlRow[2], kFullWidth);
    applicable_label_ = label(this, "Label254", QStringLiteral("適用径"), kLeft, kLabelRow[3]);
    line_style_ = list_combo(this, "ComboBox253", {QStringLiteral("実線"), QStringLiteral("破線")},
                             0, kLeft, kControlRow[3], kFullWidth);
    offset_ =
        check_box(this, "CheckBox251", QStringLiteral("端からｎずらす"), true, kLeft, kCheckRow);
}

void RingGroovePageWidget::activated() {
    emit arrow_mode_requested(true);
}

PageRequest RingGroovePageWidget::request() const {
    PageRequest request;
    request.layers = [](const std::string& current_layer) {
        return ring_groove_layers(current_layer);
    };
    return request; // the ring groove generator comes with the ring table
}

} // namespace tessaly
