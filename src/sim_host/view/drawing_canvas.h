// The substitute host's drawing area (Qt): the drawing on a dark background with its colours
// and line types, zoom and pan, and point picking by mouse for the host's point prompts.
#pragma once

#include "sim_host/sim_host.h"

#include <QFont>
#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;
class QPainter;

namespace tessaly::sim {

class DrawingCanvas final : public QWidget {
    Q_OBJECT

  public:
    explicit DrawingCanvas(SimHost& host, QWidget* parent = nullptr);

    /// Shows everything the drawing shows with a small margin; an empty drawing shows the
    /// default sheet (0,0)-(420,297). Before the canvas has a size, it happens at its first
    /// layout.
    void zoom_to_fit();
    /// Zooms by `factor` (above 1: closer), keeping the drawing point under `anchor` in place.
    void zoom_at(QPointF anchor, double factor);
    /// Moves the drawing with the mouse by `pixels`.
    void pan_by(QPointF pixels);

    /// The widget position of a drawing point, and back.
    QPointF to_widget(Point p) const;
    Point to_drawing(QPointF p) const;
    /// Pixels per drawing unit.
    double scale() const { return scale_; }

    /// Looks at the host again: repaints when the drawing changed, and shows the crosshair
    /// cursor while the host waits for a point.
    void refresh();

    /// Where keys other than Esc go (the command line), as keys typed over a CAD drawing do.
    void set_key_forward(std::function<void(QKeyEvent*)> forward) {
        forward_key_ = std::move(forward);
    }

  signals:
    /// The mouse moved over the drawing, at that drawing point.
    void cursor_moved(double x, double y);
    /// A click or Esc reached the host.
    void host_input();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool has_size() const { return width() > 0 && height() > 0; }
    void fit_now();
    void set_scale(double scale);
    void paint_snap_marker(QPainter& painter);

    SimHost& host_;
    Point centre_{210, 148.5}; // the drawing point at the middle of the canvas
    double scale_ = 2;         // pixels per drawing unit
    bool fit_pending_ = true;  // the first drawing is fitted once the canvas has a size
    std::uint64_t drawing_revision_ = 0;
    bool waiting_ = false;
    std::optional<QPointF> pan_from_;
    std::optional<QPointF> mouse_; // the mouse over the canvas, for the snap marker
    std::function<void(QKeyEvent*)> forward_key_;
    QFont text_font_; // the drawing's texts, at a reference size scaled when painted
};

} // namespace tessaly::sim
