#include "ui/window/hero_card_view.h"

#include "platform/ui/shapes.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

HeroCardView::HeroCardView(QWidget* parent) : View(parent) {
    setCornerRadius(radius);
    setClipsToBounds(true);
}

QRectF HeroCardView::streakRect(const QSizeF& bounds) { return {0, 0, 1.35 * bounds.width(), 72}; }

QPointF HeroCardView::streakCentre(const QSizeF& bounds) {
    // 0.38 of the height plus half the streak's height from the top.
    return {bounds.width() / 2, 0.38 * bounds.height() + 36};
}

void HeroCardView::draw(QPainter& painter) {
    const QRectF bounds = rect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(Shapes::roundedRect(bounds, radius));

    painter.fillRect(bounds, Theme::colorFromHex(0x173F68));

    // An elliptical glow centred on the top-left corner, reaching 1.15 widths
    // right and 1.35 heights down.
    QRadialGradient glow(QPointF(0, 0), 1.0);
    glow.setColorAt(0, Theme::colorFromHex(0x58A0D6));
    glow.setColorAt(0.5, Theme::colorFromHex(0x2D6DA4));
    glow.setColorAt(1, Theme::colorFromHex(0x173F68));
    QBrush glowBrush(glow);
    glowBrush.setTransform(QTransform::fromScale(1.15 * bounds.width(), 1.35 * bounds.height()));
    painter.fillRect(bounds, glowBrush);

    // The streak leans up to the right by 8 degrees.
    const QRectF streak = streakRect(bounds.size());
    const QPointF centre = streakCentre(bounds.size());
    painter.save();
    painter.translate(centre);
    painter.rotate(-8);
    painter.translate(-streak.width() / 2, -streak.height() / 2);
    painter.fillPath(Shapes::roundedRect(streak, 36), Theme::white(0.16));
    painter.restore();
}
