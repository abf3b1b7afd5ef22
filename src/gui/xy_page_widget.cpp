// TabSheet8 (ＸＹ座標): the XY coordinate import page's controls.
#include "gui/xy_page_widget.h"

#include "draw/page_layers.h"
#include "gui/form_controls.h"

namespace tessaly {

using namespace form;

XyPageWidget::XyPageWidget(QWidget* parent) : PalettePage(parent) {
    setObjectName(QStringLiteral("TabSheet8"));
    label(this, "", QStringLiteral("データ"), kLeft, kLabelRow[0]);
    coordinates_ = check_box(this, "CheckBox10", QStringLiteral("座標"), false, kBesideLabel,
                             kLabelRow[0] - 2);
    source_ = list_combo(this, "ComboBox10",
                         {QStringLiteral("クリップボード"), QStringLiteral("ファイル")}, 0, kLeft,
                         kControlRow[0], kFullWidth);
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[1]);
    closed_ = check_box(this, "CheckBox9", QStringLiteral("閉じる"), false, kBesideLabel,
                        kLabelRow[1] - 2);
    kind_ = list_combo(this, "ComboBox11",
                       {QStringLiteral("点"), QStringLiteral("線分"), QStringLiteral("ポリライン")},
                       2, kLeft, kControlRow[1], kFullWidth);
}

void XyPageWidget::activated() {
    emit arrow_mode_requested(false);
}

PageRequest XyPageWidget::request() const {
    PageRequest request;
    request.layers = [](const std::string& current_layer) { return xy_data_layers(current_layer); };
    return request; // the coordinate import comes later
}

} // namespace tessaly
