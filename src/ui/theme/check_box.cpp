/*
 * Draws the themed check box and keeps its state. ButtonView's willClick hook flips the state and
 * emits toggled just before ButtonView emits clicked. Hover and press changes only repaint:
 * pressing darkens the filled box, and hovering or pressing strengthens the border of an empty
 * one.
 */
#include "ui/theme/check_box.h"

#include "platform/ui/shapes.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The 14-point box sits centred in the 18-point frame, leaving 2 points all round.
constexpr double kBox = 14;
constexpr double kRadius = 4;

} // namespace

CheckBox::CheckBox(QWidget* parent) : ButtonView(parent) {
    setHoverTracking(true);
    setFixedSize(int(kSide), int(kSide));
}

void CheckBox::setChecked(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
}

QSize CheckBox::sizeHint() const { return {int(kSide), int(kSide)}; }

void CheckBox::draw(QPainter& painter) {
    const Appearance appearance = effectiveAppearance();
    // In the 18 x 18 frame the box spans (2,2) to (16,16).
    const QRectF box((width() - kBox) / 2, (height() - kBox) / 2, kBox, kBox);
    const QPainterPath shape = Shapes::roundedRect(box, kRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_checked) {
        QColor fill = Theme::Colors::accent().resolve(appearance);
        // Pressed, the accent is darkened by dividing its brightness by 1.15.
        if (isTracking())
            fill = fill.darker(115);
        painter.fillPath(shape, fill);
        QPainterPath tick;
        // With the box at (2,2)-(16,16), the tick runs from (5.5, 9.2) down to (8.2, 12.4) and up
        // to (12.8, 5.8).
        tick.moveTo(box.left() + 3.5, box.center().y() + 0.2);
        tick.lineTo(box.left() + 6.2, box.bottom() - 3.6);
        tick.lineTo(box.right() - 3.2, box.top() + 3.8);
        QPen pen(Theme::Colors::onAccent().resolve(appearance), 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(tick, pen);
        return;
    }
    QColor fill = Theme::Colors::contentAlt().resolve(appearance);
    painter.fillPath(shape, fill);
    QColor border = Theme::Colors::muted().resolve(appearance);
    // The border shows at alpha 0.9 while hovered or pressed, and 0.6 otherwise.
    border.setAlphaF(isHovering() || isTracking() ? 0.9f : 0.6f);
    // The half-point inset puts the 1-point stroke inside the box. The radius shrinks by 0.5 so
    // the stroke stays concentric with the fill.
    painter.strokePath(Shapes::roundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5), QPen(border, 1));
}

void CheckBox::willClick() {
    // Flipped before clicked is emitted, so receivers of either signal read the new state.
    m_checked = !m_checked;
    update();
    // A receiver may remove this box; `clicked` follows and nothing after it.
    Q_EMIT toggled(m_checked);
}

void CheckBox::hoverEntered(const QPointF&) { update(); }

void CheckBox::hoverExited() { update(); }
