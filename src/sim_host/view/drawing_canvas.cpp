// Painting works in widget pixels: the drawing's y axis points up, the widget's down. Line
// type patterns are declared in drawing units and become Qt dash patterns at the current
// scale; what would cost unbounded work at extreme zoom (dashes finer than a pixel, arcs of
// millions of pixels) is drawn solid or only where it crosses the canvas.
#include "sim_host/view/drawing_canvas.h"

#include "sim_host/object_snap.h"
#include "sim_host/shown_entities.h"
#include "sim_host/view/installed_fonts.h"
#include "sim_host/view/view_guard.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessaly::sim {
namespace {

const QColor background(33, 40, 48); // the dark grey-blue CAD users draw on
const QColor marker_colour(255, 200, 0);

constexpr double min_scale = 1e-6; // pixels per drawing unit
constexpr double max_scale = 1e6;
// A pattern repeating in fewer pixels than this reads as a solid line, as in the host.
constexpr double finest_pattern_px = 4;
// More dashes than this along one path are drawn solid: the stroker would take too long.
constexpr double most_dashes = 20000;

constexpr double sheet_width = 420; // an empty drawing shows an A3 sheet
constexpr double sheet_height = 297;

/// The colour of an AutoCAD colour index against the dark background: 1-9 as named, 10-249
/// the hue wheel (24 hues of 15 degrees; even indices saturated, odd ones pale; five shades),
/// 250-255 greys. 7 is white here, as on every dark CAD background.
QColor aci_colour(int index) {
    switch (index) {
        case 1:
            return {255, 0, 0};
        case 2:
            return {255, 255, 0};
        case 3:
            return {0, 255, 0};
        case 4:
            return {0, 255, 255};
        case 5:
            return {0, 0, 255};
        case 6:
            return {255, 0, 255};
        case 7:
            return {255, 255, 255};
        case 8:
            return {128, 128, 128};
        case 9:
            return {192, 192, 192};
        default:
            break;
    }
    if (index >= 10 && index <= 249) {
        static constexpr double shades[] = {1.0, 0.8, 0.6, 0.5, 0.3};
        const double hue = ((index / 10) - 1) * 15.0 / 360.0;
        const int step = index % 10;
        return QColor::fromHsvF(static_cast<float>(hue), step % 2 ? 0.5f : 1.0f,
                                static_cast<float>(shades[step / 2]));
    }
    if (index >= 250 && index <= 255) {
        const int grey = 51 + (index - 250) * 204 / 5;
        return {grey, grey, grey};
    }
    return {255, 255, 255};
}

/// A Qt dash pattern (in pixels, for a 1 pixel pen) and where on it a path starts.
struct Dashes {
    QList<qreal> pattern; // empty: solid
    qreal offset = 0;
    qreal length = 0; // one repetition
};

struct Element {
    bool dash;
    double px;
};

void merge_neighbours(std::vector<Element>& elements) {
    std::vector<Element> merged;
    for (const Element& e : elements) {
        if (!merged.empty() && merged.back().dash == e.dash)
            merged.back().px += e.px;
        else
            merged.push_back(e);
    }
    elements = std::move(merged);
}

// Given a line type pattern in drawing units (dash +, gap -, dot 0) and the scale, we return
// the equivalent Qt pattern: alternating dash and gap starting with a dash, with the offset
// that starts the path where the declared pattern starts. Solid when the pattern has no gap,
// no dash, or repeats in too few pixels to be seen.
Dashes dashes_for(const std::vector<double>& pattern, double scale) {
    constexpr double dot_px = 1;
    std::vector<Element> elements;
    for (const double v : pattern) {
        if (!std::isfinite(v)) continue;
        elements.push_back(v == 0 ? Element{true, dot_px} : Element{v > 0, std::abs(v) * scale});
    }
    double total = 0;
    bool any_dash = false;
    bool any_gap = false;
    for (const Element& e : elements) {
        total += e.px;
        (e.dash ? any_dash : any_gap) = true;
    }
    if (!any_dash || !any_gap || total < finest_pattern_px) return {};

    merge_neighbours(elements);
    double offset = 0;
    if (!elements.front().dash) {
        // Qt patterns open with a dash: start at the first dash and skip ahead to the gap.
        const double leading_gap = elements.front().px;
        std::rotate(elements.begin(), elements.begin() + 1, elements.end());
        offset = total - leading_gap;
        merge_neighbours(elements);
    }
    if (elements.size() % 2 == 1) {
        // Dash ... dash: the last dash runs on into the first.
        offset = std::fmod(offset + elements.back().px, total);
        elements.front().px += elements.back().px;
        elements.pop_back();
    }
    Dashes d;
    for (const Element& e : elements)
        d.pattern.push_back(e.px);
    d.offset = offset;
    d.length = total;
    return d;
}

QPen pen_for(const QColor& colour, const Dashes& dashes, double path_px, double start_px = 0) {
    QPen pen(colour, 1.0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!dashes.pattern.isEmpty() && path_px / dashes.length < most_dashes) {
        pen.setDashPattern(dashes.pattern);
        pen.setDashOffset(std::fmod(dashes.offset + start_px, dashes.length));
    }
    return pen;
}

// Liang-Barsky: the part of segment a-b inside `box`, with how far along it (pixels) the part
// begins; nothing when it misses the box.
std::optional<std::pair<QLineF, double>> clip(QPointF a, QPointF b, const QRectF& box) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                        box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    const QLineF part(a + t0 * (b - a), a + t1 * (b - a));
    return std::make_pair(part, t0 * std::hypot(dx, dy));
}

double radians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QFont text_font() {
    // The CAD's own Japanese fonts where present, then the free ones Linux desktops have.
    QFont font;
    font.setFamilies(installed_families(
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans")}));
    font.setPixelSize(100);
    return font;
}

/// Paints the shown entities of one drawing at one view.
class EntityPainter {
  public:
    EntityPainter(QPainter& painter, const DrawingCanvas& canvas, const Drawing& drawing,
                  const QFont& font)
        : painter_(painter), canvas_(canvas), drawing_(drawing), font_(font), metrics_(font),
          box_(QRectF(canvas.rect()).adjusted(-2, -2, 2, 2)) {}

    void paint(const Entity& e, const EntityStyle& style) {
        const QColor colour = aci_colour(style.colour);
        const Dashes dashes = dashes_for(line_pattern(drawing_, style.linetype), canvas_.scale());
        switch (e.kind) {
            case EntityKind::line:
                line(e.p1, e.p2, colour, dashes);
                break;
            case EntityKind::polyline:
                // The pattern starts again at every vertex, as the host draws polylines.
                for (std::size_t i = 1; i < e.vertices.size(); ++i)
                    line(e.vertices[i - 1], e.vertices[i], colour, dashes);
                if (e.closed && e.vertices.size() > 2)
                    line(e.vertices.back(), e.vertices.front(), colour, dashes);
                break;
            case EntityKind::circle:
                arc(e.p1, e.radius, 0, 360, colour, dashes);
                break;
            case EntityKind::arc: {
                double sweep = std::fmod(e.end_angle - e.start_angle, 360.0);
                if (!(sweep > 0)) sweep += 360.0;
                arc(e.p1, e.radius, e.start_angle, sweep, colour, dashes);
                break;
            }
            case EntityKind::text:
                text(e, colour);
                break;
            case EntityKind::point:
                point(e.p1, colour);
                break;
            case EntityKind::insert:
                break; // expanded by for_each_shown
        }
    }

  private:
    void line(Point from, Point to, const QColor& colour, const Dashes& dashes) {
        const QPointF a = canvas_.to_widget(from);
        const QPointF b = canvas_.to_widget(to);
        if (!finite(a) || !finite(b)) return;
        const auto part = clip(a, b, box_);
        if (!part) return;
        painter_.setPen(pen_for(colour, dashes, part->first.length(), part->second));
        painter_.drawLine(part->first);
    }

    void arc(Point centre, double radius, double start, double sweep, const QColor& colour,
             const Dashes& dashes) {
        const QPointF c = canvas_.to_widget(centre);
        const double r = radius * canvas_.scale();
        if (!finite(c) || !std::isfinite(r) || r <= 0 || !std::isfinite(start)) return;
        // The ring misses the canvas when the canvas is outside its box or inside the circle.
        if (!box_.intersects(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r))) return;
        double farthest = 0;
        for (const QPointF corner :
             {box_.topLeft(), box_.topRight(), box_.bottomLeft(), box_.bottomRight()})
            farthest = std::max(farthest, std::hypot(corner.x() - c.x(), corner.y() - c.y()));
        if (farthest < r) return;

        const double diagonal = std::hypot(box_.width(), box_.height());
        if (r > 4 * diagonal) {
            huge_arc(centre, radius, start, sweep, colour, dashes);
            return;
        }
        QPainterPath path;
        const QRectF rect(c.x() - r, c.y() - r, 2 * r, 2 * r);
        path.arcMoveTo(rect, start);
        path.arcTo(rect, start, sweep);
        painter_.setPen(pen_for(colour, dashes, radians(sweep) * r));
        painter_.drawPath(path);
    }

    // An arc far larger than the canvas: only the angles under the canvas are drawn, as short
    // chords, so the work does not grow with the zoom.
    void huge_arc(Point centre, double radius, double start, double sweep, const QColor& colour,
                  const Dashes& dashes) {
        // The canvas lies outside the circle's centre, so it spans less than half a turn.
        const Point middle = canvas_.to_drawing(box_.center());
        const double towards = std::atan2(middle.y - centre.y, middle.x - centre.x);
        double lo = 0;
        double hi = 0;
        for (const QPointF corner :
             {box_.topLeft(), box_.topRight(), box_.bottomLeft(), box_.bottomRight()}) {
            const Point p = canvas_.to_drawing(corner);
            double a = std::atan2(p.y - centre.y, p.x - centre.x) - towards;
            a = std::remainder(a, 2 * std::numbers::pi);
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        const double r_px = radius * canvas_.scale();
        const double step = std::max(2 * std::sqrt(0.5 / r_px), 1e-12); // chord error < 1/4 px
        const double a0 = radians(start);
        const double a1 = a0 + radians(sweep);
        for (int turn = -1; turn <= 1; ++turn) {
            const double from = std::max(a0, towards + lo + turn * 2 * std::numbers::pi);
            const double to = std::min(a1, towards + hi + turn * 2 * std::numbers::pi);
            if (from >= to) continue;
            const int pieces = static_cast<int>(std::min(std::ceil((to - from) / step), 4096.0));
            QPolygonF chords;
            for (int i = 0; i <= pieces; ++i) {
                const double a = from + (to - from) * i / std::max(pieces, 1);
                chords << canvas_.to_widget(
                    {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
            }
            painter_.setPen(pen_for(colour, dashes, (to - from) * r_px));
            painter_.drawPolyline(chords);
        }
    }

    void text(const Entity& e, const QColor& colour) {
        const double height_px = e.height * canvas_.scale();
        const double diagonal = std::hypot(box_.width(), box_.height());
        // Too small to read, or one glyph far larger than the canvas: nothing to see.
        if (!std::isfinite(height_px) || height_px < 1.5 || height_px > 10 * diagonal) return;
        if (e.text.empty() || !std::isfinite(e.rotation)) return;
        const QPointF at = canvas_.to_widget(e.right_aligned ? e.p2 : e.p1);
        if (!finite(at)) return;

        const QString content = QString::fromUtf8(e.text.data(), static_cast<int>(e.text.size()));
        // The text height is the height of capitals, as the host measures it.
        const double cap = metrics_.capHeight() > 0 ? metrics_.capHeight() : 70;
        const double k = height_px / cap;
        const double width = metrics_.horizontalAdvance(content);
        if (std::hypot(at.x() - box_.center().x(), at.y() - box_.center().y()) >
            diagonal + width * k + height_px)
            return;

        painter_.save();
        painter_.setFont(font_);
        painter_.setPen(colour);
        painter_.translate(at);
        painter_.rotate(-e.rotation); // counter-clockwise in the drawing, y pointing down here
        painter_.scale(k, k);
        painter_.drawText(QPointF(e.right_aligned ? -width : 0, 0), content);
        painter_.restore();
    }

    void point(Point p, const QColor& colour) {
        const QPointF at = canvas_.to_widget(p);
        if (!finite(at) || !box_.contains(at)) return;
        QPen pen(colour, 3.0);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::RoundCap);
        painter_.setPen(pen);
        painter_.drawPoint(at);
    }

    QPainter& painter_;
    const DrawingCanvas& canvas_;
    const Drawing& drawing_;
    const QFont& font_;
    QFontMetricsF metrics_;
    QRectF box_; // the canvas with a little room, in pixels
};

} // namespace

DrawingCanvas::DrawingCanvas(SimHost& host, QWidget* parent)
    : QWidget(parent), host_(host), text_font_(text_font()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(160, 120);
    setStatusTip(
        QStringLiteral("左クリック: 点の指示　Esc: 取消　ホイール: ズーム　中ボタンか "
                       "Shift+左のドラッグ: 画面移動　中ボタンのダブルクリック: 全体表示"));
    drawing_revision_ = host_.drawing().revision();
}

// --- the view

QPointF DrawingCanvas::to_widget(Point p) const {
    return {width() / 2.0 + (p.x - centre_.x) * scale_,
            height() / 2.0 - (p.y - centre_.y) * scale_};
}

Point DrawingCanvas::to_drawing(QPointF p) const {
    return {centre_.x + (p.x() - width() / 2.0) / scale_,
            centre_.y - (p.y() - height() / 2.0) / scale_};
}

void DrawingCanvas::set_scale(double scale) {
    if (std::isfinite(scale)) scale_ = std::clamp(scale, min_scale, max_scale);
}

void DrawingCanvas::zoom_to_fit() {
    if (!isVisible() || !has_size()) {
        fit_pending_ = true;
        return;
    }
    fit_now();
}

void DrawingCanvas::fit_now() {
    fit_pending_ = false;
    const Extents e =
        shown_extents(host_.drawing()).value_or(Extents{{0, 0}, {sheet_width, sheet_height}});
    double span_x = e.max.x - e.min.x;
    double span_y = e.max.y - e.min.y;
    if (!(span_x > 0) && !(span_y > 0)) span_x = span_y = 10; // a lone point: 10 units round it
    span_x = std::max(span_x, 1e-9);
    span_y = std::max(span_y, 1e-9);
    const double margin = std::max(8.0, 0.04 * std::min(width(), height()));
    const double usable_x = std::max(width() - 2 * margin, 1.0);
    const double usable_y = std::max(height() - 2 * margin, 1.0);
    set_scale(std::min(usable_x / span_x, usable_y / span_y));
    centre_ = {(e.min.x + e.max.x) / 2, (e.min.y + e.max.y) / 2};
    update();
}

void DrawingCanvas::zoom_at(QPointF anchor, double factor) {
    if (!std::isfinite(factor) || factor <= 0) return;
    const Point held = to_drawing(anchor);
    set_scale(scale_ * factor);
    centre_ = {held.x - (anchor.x() - width() / 2.0) / scale_,
               held.y + (anchor.y() - height() / 2.0) / scale_};
    update();
}

void DrawingCanvas::pan_by(QPointF pixels) {
    centre_.x -= pixels.x() / scale_;
    centre_.y += pixels.y() / scale_;
    update();
}

void DrawingCanvas::refresh() {
    const std::uint64_t revision = host_.drawing().revision();
    const bool waiting = host_.waiting_for_point();
    if (revision != drawing_revision_ || waiting != waiting_) update();
    drawing_revision_ = revision;
    if (waiting != waiting_ && !pan_from_) setCursor(waiting ? Qt::CrossCursor : Qt::ArrowCursor);
    waiting_ = waiting;
}

// --- painting

void DrawingCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background);
    painter.setRenderHint(QPainter::Antialiasing);
    EntityPainter entities(painter, *this, host_.drawing(), text_font_);
    for_each_shown(host_.drawing(), [&entities](const Entity& e, const EntityStyle& style) {
        entities.paint(e, style);
    });
    paint_snap_marker(painter);
}

// The marker shows where a click will land: the host moves the pick to the nearest feature of
// the snap the palette typed, however far it is.
void DrawingCanvas::paint_snap_marker(QPainter& painter) {
    if (!mouse_ || !host_.waiting_for_point()) return;
    const auto snap = host_.pending_snap();
    if (!snap) return;
    const auto target = find_snap(host_.drawing(), *snap, to_drawing(*mouse_));
    if (!target) return;
    const QPointF c = to_widget(*target);
    if (!finite(c)) return;
    constexpr double s = 6;
    QPen pen(marker_colour, 2.0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF square(c.x() - s, c.y() - s, 2 * s, 2 * s);
    switch (*snap) {
        case SnapKind::endpoint:
            painter.drawRect(square);
            break;
        case SnapKind::midpoint:
            painter.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - s), QPointF(c.x() + s, c.y() + s),
                                           QPointF(c.x() - s, c.y() + s)}));
            break;
        case SnapKind::centre:
            painter.drawEllipse(c, s, s);
            break;
        case SnapKind::quadrant:
            painter.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - s), QPointF(c.x() + s, c.y()),
                                           QPointF(c.x(), c.y() + s), QPointF(c.x() - s, c.y())}));
            break;
        case SnapKind::insertion:
            painter.drawRect(square);
            painter.drawRect(square.adjusted(s / 2, s / 2, -s / 2, -s / 2));
            break;
        case SnapKind::nearest:
            painter.drawPolygon(QPolygonF(
                {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()}));
            break;
        case SnapKind::node:
            painter.drawEllipse(c, s, s);
            painter.drawLine(square.topLeft(), square.bottomRight());
            painter.drawLine(square.topRight(), square.bottomLeft());
            break;
    }
}

// --- events

void DrawingCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (fit_pending_ && has_size()) fit_now();
    refresh();
}

void DrawingCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fit_pending_ && isVisible() && has_size()) fit_now();
}

void DrawingCanvas::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps != 0) zoom_at(event->position(), std::pow(1.2, steps / 120.0));
    event->accept();
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
    const bool pan_modifier =
        event->modifiers().testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier);
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && pan_modifier)) {
        pan_from_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && host_.waiting_for_point()) {
        const Point at = to_drawing(event->position());
        guarded(this, [&] { host_.pick(at); });
        emit host_input();
        refresh();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && host_.waiting_for_selection()) {
        // A click selects the object under the cursor, a few pixels either way.
        constexpr double pick_box_pixels = 5;
        const Point at = to_drawing(event->position());
        guarded(this, [&] { host_.pick_object(at, pick_box_pixels / scale_); });
        emit host_input();
        refresh();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (pan_from_) {
        pan_by(at - *pan_from_);
        pan_from_ = at;
    }
    mouse_ = at;
    const Point p = to_drawing(at);
    emit cursor_moved(p.x, p.y);
    if (host_.pending_snap()) update(); // the snap marker follows the mouse
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (pan_from_ && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
        pan_from_.reset();
        setCursor(waiting_ ? Qt::CrossCursor : Qt::ArrowCursor);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DrawingCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        fit_now();
        event->accept();
        return;
    }
    // A quick second click at a point prompt is another pick, not a double click.
    mousePressEvent(event);
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // At a point prompt Esc answers it; otherwise it cancels whatever runs, as in the host.
        guarded(this, [&] {
            if (host_.waiting_for_point())
                host_.cancel_pick();
            else
                host_.type("\x1b");
        });
        emit host_input();
        refresh();
        event->accept();
        return;
    }
    if (forward_key_) {
        forward_key_(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawingCanvas::leaveEvent(QEvent* event) {
    mouse_.reset();
    if (host_.pending_snap()) update();
    QWidget::leaveEvent(event);
}

} // namespace tessaly::sim
