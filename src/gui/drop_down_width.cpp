// Drop-down lists as wide as their widest item.
#include "gui/drop_down_width.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace tessaly {
namespace {

constexpr int kItemPadding = 16; // the item's own margins and a little air

void update_width(QComboBox* combo) {
    combo->view()->setMinimumWidth(drop_down_width(*combo));
}

} // namespace

int drop_down_width(const QComboBox& combo) {
    const QAbstractItemView* view = combo.view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
    // Room for a scroll bar too: a long list shows one beside the items.
    const int scroll_bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    return std::max(combo.width(), widest + kItemPadding + scroll_bar + 2 * view->frameWidth());
}

void fit_drop_down_to_items(QComboBox* combo) {
    QAbstractItemModel* model = combo->model();
    const auto update = [combo] { update_width(combo); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, update);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, update);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, update);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, update);
    update_width(combo);
}

void fit_drop_downs(QWidget* root) {
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        fit_drop_down_to_items(combo);
}

} // namespace tessaly
