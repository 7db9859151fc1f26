#include "ui/theme/text_button.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Room around the title, as a borderless push button keeps.
constexpr double kPaddingX = 2;
constexpr double kPaddingY = 2;

} // namespace

TextButton::TextButton(const QString& title, double size, FontWeight weight, const DynamicColor& tint,
                       QWidget* parent) :
    View(parent), m_title(title), m_tint(tint) {
    setFont(Fonts::system(size, weight));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

void TextButton::setTitle(const QString& title) {
    m_title = title;
    updateGeometry();
    update();
}

void TextButton::setTint(const DynamicColor& tint) {
    m_tint = tint;
    update();
}

QSize TextButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(m_title) + 2 * kPaddingX)),
            int(std::ceil(metrics.height() + 2 * kPaddingY))};
}

QSize TextButton::minimumSizeHint() const { return sizeHint(); }

void TextButton::draw(QPainter& painter) {
    QColor color = m_tint.resolve(this);
    if (m_tracking)
        color.setAlphaF(color.alphaF() * 0.55f);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

void TextButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_tracking = true;
    update();
}

void TextButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    m_tracking = false;
    update();
    if (rect().contains(event->position().toPoint()) && isEnabled())
        Q_EMIT clicked(); // touch nothing after: a receiver may remove this button
}

void TextButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        setAlphaValue(isEnabled() ? 1.0 : 0.4);
        if (!isEnabled())
            m_tracking = false;
    }
    View::changeEvent(event);
}
