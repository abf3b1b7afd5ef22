// PageControl1: tab pages with their tabs on as many rows as the narrow palette needs.
#pragma once

#include <QButtonGroup>
#include <QFrame>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace tessaly {

class PageControl : public QWidget {
    Q_OBJECT

  public:
    explicit PageControl(QWidget* parent = nullptr);

    /// Adds a page at the end with its tab caption; returns its position.
    int add_page(QWidget* page, const QString& caption);
    /// Moves the page at `from` to position `to`; the other pages keep their order.
    void move_page(int from, int to);

    int count() const { return static_cast<int>(tabs_.size()); }
    QWidget* page(int index) const;
    QString caption(int index) const;
    int index_of(const QWidget* page) const;
    /// The tab of the page at `index`, for clicking it.
    QToolButton* tab(int index) const;

    int current_index() const { return current_; }
    QWidget* current_page() const { return page(current_); }
    /// Shows the page without emitting current_changed, as a program setting the page does.
    void set_current_index(int index);

  signals:
    /// The user chose another page by its tab.
    void current_changed(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void tab_clicked(QAbstractButton* button);
    void lay_out_tabs();

    struct Tab {
        QToolButton* button;
        QWidget* page;
        int wanted_width; ///< the caption's width with padding, measured once
    };
    std::vector<Tab> tabs_;
    QButtonGroup* group_;
    QFrame* frame_;
    QStackedWidget* stack_;
    int current_ = -1;
};

} // namespace tessaly
