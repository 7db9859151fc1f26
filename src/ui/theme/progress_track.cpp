/*
 * Draws a capsule groove in the separator colour with a capsule fill from the left edge over the
 * clamped progress share. The fill is either the settable dynamic colour, resolved for the view's
 * appearance, or a fixed two-stop gradient. Each setter stores its value and schedules a repaint.
 */
#include "ui/theme/progress_track.h"

#include "platform/ui/shapes.h"
#include "ui/theme/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ProgressTrack::ProgressTrack(QWidget* parent) : View(parent), m_fillColor(Theme::Colors::accent()) {}

void ProgressTrack::setProgress(double progress) {
    m_progress = progress;
    update();
}

void ProgressTrack::setFillColor(const DynamicColor& color) {
    m_fillColor = color;
    update();
}

void ProgressTrack::setUsesGradient(bool uses) {
    m_usesGradient = uses;
    update();
}

double ProgressTrack::fillWidth(double trackWidth, double progress) {
    // The progress is clamped to 0…1 and the fill is never narrower than 4. For a 200-wide track,
    // 0 or −1 gives 4, 0.5 gives 100, and 1.5 gives 200.
    return std::max(4.0, trackWidth * std::clamp(progress, 0.0, 1.0));
}

void ProgressTrack::draw(QPainter& painter) {
    const QRectF b = rect();
    const Appearance appearance = effectiveAppearance();
    painter.fillPath(Shapes::capsule(b), Theme::Colors::separator().resolve(appearance));

    const double width = fillWidth(b.width(), m_progress);
    const QRectF fillRect(0, 0, width, b.height());
    const QPainterPath fill = Shapes::capsule(fillRect);
    if (m_usesGradient) {
        // The gradient spans the fill, not the whole track, so the full colour ramp shows at any
        // progress.
        QLinearGradient gradient(fillRect.topLeft(), fillRect.topRight());
        gradient.setColorAt(0, Theme::sky());
        gradient.setColorAt(1, Theme::colorFromHex(0x3FA877));
        painter.fillPath(fill, gradient);
    } else {
        painter.fillPath(fill, m_fillColor.resolve(appearance));
    }
}
