// PageControl1: tab pages with their tabs on several rows.
#include "gui/page_control.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace tessaly {
namespace {

// The padding is added to each measured caption width; kTabExtraHeight is added to the font height
// for each row.
constexpr int kTabPadding = 10; // text to tab edge, both sides together
constexpr int kTabExtraHeight = 6;

} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), frame_(new QFrame(this)),
      stack_(new QStackedWidget(frame_)) {
    // An exclusive group unchecks the old tab when another is checked, so at most one tab is down.
    group_->setExclusive(true);
    frame_->setFrameShape(QFrame::StyledPanel);
    connect(group_, &QButtonGroup::buttonClicked, this, &PageControl::tab_clicked);
}

int PageControl::add_page(QWidget* page, const QString& caption) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::TabFocus);
    group_->addButton(button);
    stack_->addWidget(page);
    // The caption is measured with the control's font at this point; changeEvent measures it again
    // when the font changes.
    tabs_.push_back({button, page, QFontMetrics(font()).horizontalAdvance(caption) + kTabPadding});
    // The first page added becomes the current one. Later pages leave the current page as it is.
    if (current_ < 0) set_current_index(0);
    lay_out_tabs();
    return count() - 1;
}

void PageControl::move_page(int from, int to) {
    // Out-of-range positions and a move onto itself do nothing.
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
    QWidget* shown = current_page();
    const Tab moved = tabs_[static_cast<std::size_t>(from)];
    tabs_.erase(tabs_.begin() + from);
    tabs_.insert(tabs_.begin() + to, moved);
    // Only the tab order changes; the stack switches by widget, so the current index follows the
    // page shown. For example, with A,B,C and B shown, moving 0 to 2 gives B,C,A with current 0.
    current_ = index_of(shown);
    lay_out_tabs();
}

QWidget* PageControl::page(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return tabs_[static_cast<std::size_t>(index)].page;
}

QString PageControl::caption(int index) const {
    if (index < 0 || index >= count()) return {};
    return tabs_[static_cast<std::size_t>(index)].button->text();
}

int PageControl::index_of(const QWidget* page) const {
    for (int i = 0; i < count(); ++i)
        if (tabs_[static_cast<std::size_t>(i)].page == page) return i;
    return -1;
}

QToolButton* PageControl::tab(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return tabs_[static_cast<std::size_t>(index)].button;
}

void PageControl::set_current_index(int index) {
    if (index < 0 || index >= count()) return;
    current_ = index;
    const Tab& tab = tabs_[static_cast<std::size_t>(index)];
    tab.button->setChecked(true);
    stack_->setCurrentWidget(tab.page);
}

void PageControl::tab_clicked(QAbstractButton* button) {
    for (int i = 0; i < count(); ++i) {
        if (tabs_[static_cast<std::size_t>(i)].button != button) continue;
        // Clicking the tab already shown emits nothing; current_changed fires only for a real
        // change made by the user.
        if (i == current_) return;
        set_current_index(i);
        emit current_changed(i);
        return;
    }
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lay_out_tabs();
}

void PageControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    const QFontMetrics metrics(font());
    for (Tab& tab : tabs_)
        tab.wanted_width = metrics.horizontalAdvance(tab.button->text()) + kTabPadding;
    lay_out_tabs();
}

// Given the tabs in page order and the control's width, we fill rows from the left, start a
// new row when the next tab would not fit, and stretch each row's tabs over the full width.
// Captions are measured once, when added: laying out runs at every page added and every
// resize, and measuring a caption shapes its text.
void PageControl::lay_out_tabs() {
    const int row_height = QFontMetrics(font()).height() + kTabExtraHeight;
    const int available = std::max(1, width());
    std::vector<std::vector<std::size_t>> rows(1);
    int used = 0;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const int wanted = tabs_[i].wanted_width;
        // A row's first tab is always placed, even when it is wider than the control, so only the
        // initial row can stay empty, and only when there are no tabs.
        if (!rows.back().empty() && used + wanted > available) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += wanted;
    }
    int y = 0;
    for (const auto& row : rows) {
        if (row.empty()) continue;
        int total = 0;
        for (std::size_t i : row)
            total += tabs_[i].wanted_width;
        int x = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const std::size_t i = row[k];
            const int wanted = tabs_[i].wanted_width;
            // Each tab takes its share of the width, and the last takes what is left so rounding
            // leaves no gap. With 200 available and tabs of 50 and 30, this gives 125 and 75.
            const int w = k + 1 == row.size() ? available - x : wanted * available / total;
            tabs_[i].button->setGeometry(x, y, w, row_height);
            x += w;
        }
        y += row_height;
    }
    // The page frame fills everything below the tab rows, with its height clamped at zero when the
    // rows need more than the control has.
    frame_->setGeometry(0, y, width(), std::max(0, height() - y));
    stack_->setGeometry(frame_->contentsRect());
}

} // namespace tessaly
