/*
 * Paints a button that is only its title. sizeHint measures the title in the button's font and
 * adds padding; the fixed size policy holds the button at that size; draw centres the title in the
 * tint resolved for the current appearance, dimmed while ButtonView reports tracking. setTitle
 * asks for new geometry because the size depends on the title, while setTint only repaints.
 */
#include "ui/theme/text_button.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Room around the title, as a borderless push button keeps.
constexpr double kPaddingX = 2;
constexpr double kPaddingY = 2;

} // namespace

TextButton::TextButton(const QString& title, double size, FontWeight weight, const DynamicColor& tint,
                       QWidget* parent) :
    ButtonView(parent), m_title(title), m_tint(tint) {
    setFont(Fonts::system(size, weight));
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
    // The size is rounded up so the title is never clipped: a title 37.4 wide gives 41.4 and then
    // 42.
    return {int(std::ceil(metrics.horizontalAdvance(m_title) + 2 * kPaddingX)),
            int(std::ceil(metrics.height() + 2 * kPaddingY))};
}

QSize TextButton::minimumSizeHint() const { return sizeHint(); }

void TextButton::draw(QPainter& painter) {
    // The tint is resolved against this widget each paint, so it follows the appearance.
    QColor color = m_tint.resolve(this);
    // The existing alpha is scaled, so an opaque tint draws at 0.55 and a tint at 0.5 at 0.275.
    if (isTracking())
        color.setAlphaF(color.alphaF() * 0.55f);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_title);
}
