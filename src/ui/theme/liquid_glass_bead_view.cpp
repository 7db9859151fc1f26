/*
 * Paints a glass bead with a tick. The artwork is a 224-unit square, drawn at the largest square
 * centred in the view. frame gives that square's origin, side and unit. toView maps y-up artwork
 * points to view points, and shadowShape returns the disc the drawn shadow follows. draw flips y
 * once, then paints the gradient disc, two rims, the tick's shadow and the tick, and last the
 * highlight.
 */
#include "ui/theme/liquid_glass_bead_view.h"

#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

LiquidGlassBeadView::LiquidGlassBeadView(QWidget* parent) : View(parent) {
    // Clipping is off so the shadow, offset 10 points down, can reach past the bounds.
    setClipsToBounds(false);
    // Blur 22 as a drawn shadow; the layer radius is half of that.
    setShadow(QColor(Qt::black), 0.35, 11, QPointF(0, 10));
}

void LiquidGlassBeadView::setDiameter(double diameter) {
    m_diameter = diameter;
    updateGeometry();
    update();
}

QSize LiquidGlassBeadView::sizeHint() const {
    // Rounded up so a fractional diameter is not cut.
    const int side = int(std::ceil(m_diameter));
    return {side, side};
}

LiquidGlassBeadView::Frame LiquidGlassBeadView::frame(const QSizeF& bounds) {
    const double side = std::min(bounds.width(), bounds.height());
    // Example: bounds 300 x 224 give side 224, origin (38, 0) and unit 1.0.
    return {(bounds.width() - side) / 2, (bounds.height() - side) / 2, side, side / 224.0};
}

QPointF LiquidGlassBeadView::toView(const QSizeF& bounds, const QPointF& p) {
    const Frame f = frame(bounds);
    // Artwork y counts up from the bottom. In a 224 x 224 view the artwork point (0, 0) maps to
    // (0, 224).
    return {f.ox + p.x() * f.unit, bounds.height() - (f.oy + p.y() * f.unit)};
}

QPainterPath LiquidGlassBeadView::shadowShape() const {
    const Frame f = frame(size());
    QPainterPath disc;
    // Radius 108 units, matching the 216-unit glass disc. A zero-sized frame returns an empty
    // path.
    if (f.side > 0)
        disc.addEllipse(QPointF(f.ox + f.side / 2, height() - (f.oy + f.side / 2)), 108 * f.unit, 108 * f.unit);
    return disc;
}

void LiquidGlassBeadView::draw(QPainter& painter) {
    const QSizeF bounds = size();
    const Frame f = frame(bounds);
    const double u = f.unit;
    // A view with no width or height draws nothing.
    if (f.side <= 0)
        return;
    // The artwork is designed y-up; flip once so every point, angle and arc matches it.
    painter.translate(0, bounds.height());
    // Together with the translate, this makes y count upward from the bottom edge.
    painter.scale(1, -1);
    const QPointF c(f.ox + f.side / 2, f.oy + f.side / 2);
    const auto circle = [&](double diameter) {
        QPainterPath path;
        path.addEllipse(c, diameter / 2, diameter / 2);
        return path;
    };

    // The glass disc.
    painter.save();
    // The clip turns the square gradient fill into the disc.
    painter.setClipPath(circle(216 * u));
    const QPointF focus(f.ox + 0.4 * f.side, f.oy + 0.65 * f.side);
    // The focus lies at 0.4 across and 0.65 up, left of and above the centre, and the gradient
    // reaches 0.75 of the side.
    QRadialGradient glass(focus, 0.75 * f.side, focus);
    glass.setColorAt(0, Theme::colorFromHex(0xE3F2FC));
    glass.setColorAt(0.55, Theme::colorFromHex(0x82BCE7));
    glass.setColorAt(1, Theme::colorFromHex(0x3B7CB0));
    glass.setSpread(QGradient::PadSpread);
    // The square grows by a point on every side so the antialiased edge of the clip has no gap.
    painter.fillRect(QRectF(f.ox, f.oy, f.side, f.side).adjusted(-1, -1, 1, 1), glass);
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::white(0.55), 5 * u));
    // The outer rim is a 5-unit stroke at diameter 210. A thinner, fainter one sits inside it at
    // 206.
    painter.drawPath(circle(210 * u));
    painter.setPen(QPen(Theme::white(0.18), 1.5 * u));
    painter.drawPath(circle(206 * u));

    // lift raises the tick in y-up units. The dark stroke at 0 shows as a shadow under the white
    // one lifted by 5.
    const auto tick = [&](double lift) {
        QPainterPath path;
        path.moveTo(f.ox + 70 * u, f.oy + (101 + lift) * u);
        path.lineTo(f.ox + 100 * u, f.oy + (71 + lift) * u);
        path.lineTo(f.ox + 156 * u, f.oy + (135 + lift) * u);
        return path;
    };
    painter.setPen(QPen(Theme::colorFromHex(0x06223A, 0.28), 13 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick(0));
    painter.setPen(QPen(QColor(Qt::white), 13 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick(5));

    // The highlight, turned 35 degrees clockwise about its own centre.
    painter.save();
    // Moving to the highlight's centre first makes the rotation turn about that centre.
    painter.translate(f.ox + 74 * u, f.oy + 168 * u);
    painter.rotate(-35);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::white(0.6));
    // The highlight ellipse is 76 x 38 units.
    painter.drawEllipse(QPointF(0, 0), 38 * u, 19 * u);
    painter.restore();
}
