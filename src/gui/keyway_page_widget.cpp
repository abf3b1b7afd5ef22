// TabSheet5 (キー溝): the keyway page's controls.
#include "gui/keyway_page_widget.h"

#include "draw/page_layers.h"
#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

KeywayPageWidget::KeywayPageWidget(QWidget* parent) : PalettePage(parent) {
    setObjectName(QStringLiteral("TabSheet5"));
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[0]);
    arc_ = check_box(this, "CheckBox201", QStringLiteral("円弧"), false, kBesideLabel,
                     kLabelRow[0] - 2);
    kind_ = list_combo(this, "ComboBox201",
                       {QStringLiteral("断面"), QStringLiteral("断面（穴）"),
                        QStringLiteral("断面（軸）"), QStringLiteral("上面（両丸形）"),
                        QStringLiteral("上面（片丸形）")},
                       0, kLeft, kControlRow[0], kFullWidth);
    label(this, "", QStringLiteral("径"), kLeft, kLabelRow[1]);
    diameter_ = edit(this, "Edit201", QStringLiteral("8"), kLeft, kControlRow[1], kHalfWidth);
    label(this, "", QStringLiteral("長さ"), kSecondColumn, kLabelRow[1]);
    length_ =
        edit(this, "Edit202", QStringLiteral("10"), kSecondColumn, kControlRow[1], kHalfWidth);
    label(this, "", QStringLiteral("呼びｂ×ｈ"), kLeft, kLabelRow[2]);
    select_button_ = new QPushButton(QStringLiteral("!"), this);
    select_button_->setObjectName(QStringLiteral("Button201"));
    select_button_->setGeometry(64, kLabelRow[2], 33, 12);
    // The key sizes arrive with the key table.
    key_size_ = list_combo(this, "ComboBox202", {}, -1, kLeft, kControlRow[2], kFullWidth);
    applicable_label_ = label(this, "Label204", QStringLiteral("適応径"), kLeft, kLabelRow[3]);
    line_style_ = list_combo(this, "ComboBox204", {QStringLiteral("実線"), QStringLiteral("破線")},
                             0, kLeft, kControlRow[3], kFullWidth);
}

void KeywayPageWidget::activated() {
    emit arrow_mode_requested(true);
}

PageRequest KeywayPageWidget::request() const {
    PageRequest request;
    request.layers = [](const std::string& current_layer) { return keyway_layers(current_layer); };
    return request; // the keyway generator comes with the key table
}

} // namespace tessaly
