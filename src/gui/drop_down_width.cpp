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

void FittingComboBox::showPopup() {
    view()->setMinimumWidth(drop_down_width(*this));
    QComboBox::showPopup();
}

} // namespace tessaly
