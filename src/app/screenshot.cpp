// Documentation screenshots for scripts/screenshot: a hole drawn through the palette's own
// request path with a scripted pick, then a grab of both windows.
#include "app/screenshot.h"

#include "gui/button_cluster.h"
#include "gui/page_control.h"
#include "gui/palette_window.h"
#include "gui/screw_hole_page_widget.h"
#include "sim_host/sim_host.h"
#include "sim_host/view/drawing_canvas.h"
#include "sim_host/view/sim_host_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

namespace tessaly {
namespace {

constexpr int kGap = 12;       // transparent, between the two windows
constexpr int kSettleMs = 300; // lets the windows lay out, and paint after the drawing changed

const QString option_prefix = QStringLiteral("--screenshot=");

void fail(const QString& reason) {
    std::fprintf(stderr, "tessaly --screenshot: %s\n", reason.toUtf8().constData());
    QCoreApplication::exit(1);
}

/// Runs one step so that nothing escapes the event loop: a failure ends the program.
void step(QObject* context, const std::function<QString()>& work,
          const std::function<void()>& next) {
    QTimer::singleShot(kSettleMs, context, [work, next] {
        try {
            const QString error = work();
            if (!error.isEmpty()) return fail(error);
            next();
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        }
    });
}

/// The M6 tapped blind hole 12 deep in side view with centre lines, drawn by the ↓ button at the
/// centre of the host's view, which is then fitted to it. Returns the reason it failed.
QString draw_hole(PaletteWindow& palette, sim::SimHost& host, sim::SimHostWindow& host_window) {
    ScrewHolePageWidget& page = *palette.screw_hole_page();
    PageControl& pages = *palette.pages();
    pages.tab(pages.index_of(&page))->click();
    const int m6 = page.nominal()->findText(QStringLiteral("M6"));
    const int tapped_blind = page.kind()->findText(QStringLiteral("タップ（止）"));
    if (m6 < 0 || tapped_blind < 0) return QStringLiteral("the page has no M6 タップ（止）");
    page.nominal()->setCurrentIndex(m6);
    page.kind()->setCurrentIndex(tapped_blind);
    page.line_style()->setCurrentIndex(0);               // 実線
    if (!page.side()->isChecked()) page.side()->click(); // runs the page logic: arrows
    // Deep enough for the centre line to show its chain (long dash 15, gap, dot, gap).
    page.depth()->setText(QStringLiteral("12"));
    if (!page.centre()->isChecked()) page.centre()->click();

    QPushButton* down = nullptr;
    for (int number = 1; number <= 5; ++number)
        if (palette.buttons()->button(number)->text() == QStringLiteral("↓"))
            down = palette.buttons()->button(number);
    if (!down || !down->isEnabled()) return QStringLiteral("the ↓ button is not usable");

    sim::DrawingCanvas& canvas = host_window.canvas();
    host.queue_pick(canvas.to_drawing(QPointF(canvas.width() / 2.0, canvas.height() / 2.0)));
    down->click(); // returns when the request has ended
    if (palette.last_outcome() != DrawOutcome::done || host.drawing().entities().empty())
        return QStringLiteral("the hole was not drawn");
    host_window.zoom_to_fit();
    host_window.refresh();
    return {};
}

/// The two windows' contents top-aligned, `left` first, with a gap between them.
QImage side_by_side(QWidget& left, QWidget& right) {
    QImage a = left.grab().toImage();
    QImage b = right.grab().toImage();
    // Pixels as grabbed, whatever the screen's scale.
    a.setDevicePixelRatio(1);
    b.setDevicePixelRatio(1);
    QImage picture(a.width() + kGap + b.width(), std::max(a.height(), b.height()),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(0, 0, a);
    painter.drawImage(a.width() + kGap, 0, b);
    return picture;
}

} // namespace

std::optional<QString> screenshot_option(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (argument.startsWith(option_prefix)) return argument.mid(option_prefix.size());
    return std::nullopt;
}

void schedule_screenshot(PaletteWindow& palette, sim::SimHost& host,
                         sim::SimHostWindow& host_window, const QString& file) {
    if (file.isEmpty()) {
        QTimer::singleShot(0, &palette, [] { fail(QStringLiteral("no file given")); });
        return;
    }
    // As on the screen: the host's window on the left, the palette on its right.
    step(
        &palette, [&] { return draw_hole(palette, host, host_window); },
        [&palette, &host_window, file] {
            step(
                &palette,
                [&palette, &host_window, file] {
                    host_window.refresh();
                    if (!side_by_side(host_window, palette).save(file, "PNG"))
                        return QStringLiteral("cannot write ") + file;
                    return QString();
                },
                [] { QCoreApplication::exit(0); });
        });
}

} // namespace tessaly
