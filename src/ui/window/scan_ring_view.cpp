/*
 * Paints a scan ring: a faint full circle, then the progress arc running clockwise from the top,
 * with the percent text centred over it. The arc is split into segments, each coloured by blending
 * green, teal and blue. setProgress and setPercentText only store their value and repaint, and
 * draw reads both. The number of segments grows with progress so that the colour changes smoothly
 * along the arc.
 */
#include "ui/window/scan_ring_view.h"

#include "platform/ui/fonts.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kLineWidth = 14;
constexpr double kOverlap = 0.012; // radians each segment reaches back over the previous one

const QColor& green() {
    static const QColor color = Theme::colorFromHex(0x3FA877);
    return color;
}
const QColor& teal() {
    static const QColor color = Theme::colorFromHex(0x5FD0C8);
    return color;
}
const QColor& blue() {
    static const QColor color = Theme::colorFromHex(0x7FB8E6);
    return color;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

} // namespace

ScanRingView::ScanRingView(QWidget* parent) : View(parent) {}

void ScanRingView::setProgress(double progress) {
    m_progress = progress;
    update();
}

void ScanRingView::setPercentText(const QString& text) {
    m_percentText = text;
    update();
}

int ScanRingView::segmentCount(double progress) {
    // Near-zero progress draws no arc; otherwise there is one segment per 1/120 of the circle, but
    // never fewer than 24: 0.5 gives 60, and 0.1 is raised to 24.
    if (progress <= 0.001)
        return 0;
    return std::max(int(std::ceil(120 * progress)), 24);
}

QColor ScanRingView::blend(const QColor& a, const QColor& b, double amount) {
    // Invalid colours count as black, and the result is always opaque.
    const QColor from = a.isValid() ? a.toRgb() : QColor(Qt::black);
    const QColor to = b.isValid() ? b.toRgb() : QColor(Qt::black);
    const double t = std::clamp(amount, 0.0, 1.0);
    const auto mix = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            1.0f);
}

QColor ScanRingView::segmentColor(double t, double progress) {
    // Below 99.5 % only the green-to-blue half of the cycle is used.
    const double m = progress >= 0.995 ? t : t / 2;
    if (m < 0)
        return green();
    if (m < 0.25)
        return blend(green(), teal(), 4 * m);
    if (m < 0.5)
        return blend(teal(), blue(), 4 * (m - 0.25));
    if (m < 0.75)
        return blend(blue(), teal(), 4 * (m - 0.5));
    if (m < 1)
        return blend(teal(), green(), 4 * (m - 0.75));
    return green();
}

void ScanRingView::draw(QPainter& painter) {
    const double side = std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = (side - 16) / 2 - 7;
    // A view too small for a positive radius paints nothing, not even the percent.
    if (radius <= 0)
        return;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::white(0.12), kLineWidth));
    painter.drawEllipse(circle);

    const int segments = segmentCount(m_progress);
    if (segments > 0) {
        // Angles as drawn on screen: counter-clockwise positive, 0 at three
        // o'clock; the arc starts at the top and runs clockwise.
        const double sweep = -2 * std::numbers::pi * m_progress;
        for (int i = 0; i < segments; ++i) {
            const double t = double(i) / segments;
            // Adding kOverlap moves each later start counter-clockwise, back into the previous
            // segment, because the sweep runs clockwise as a negative angle.
            const double start = std::numbers::pi / 2 + t * sweep + (i > 0 ? kOverlap : 0);
            const double end = std::numbers::pi / 2 + (double(i + 1) / segments) * sweep;
            QPainterPath arc;
            // arcMoveTo first, so the path begins on the circle and does not draw a line from the
            // origin.
            arc.arcMoveTo(circle, degrees(start));
            arc.arcTo(circle, degrees(start), degrees(end - start));
            painter.setPen(QPen(segmentColor(t, m_progress), kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(arc);
        }
    }
    drawPercent(painter);
}

void ScanRingView::drawPercent(QPainter& painter) {
    const QFont font = Fonts::system(44, FontWeight::bold);
    const QFontMetricsF metrics(font);
    const double textHeight = metrics.height();
    painter.setFont(font);
    painter.setPen(Theme::Colors::text().resolve(this));
    // The text box is one line of the font, centred vertically one pixel low, and spans the full
    // width.
    const QRectF line(0, (height() - textHeight) / 2 + 1, width(), textHeight);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, m_percentText);
}
