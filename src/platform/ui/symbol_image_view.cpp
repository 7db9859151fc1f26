/*
 * Keeps a symbol's name, size and weight, and lets SystemSymbols decide whether the symbol exists
 * and where it lands in the frame. The tinted image is fetched on every paint, with its colour
 * resolved at that moment.
 */
#include "platform/ui/symbol_image_view.h"

#include "platform/ui/symbols.h"
#include "platform/ui/system_colors.h"

#include <QPainter>

#include <cmath>

SymbolImageView::SymbolImageView(QWidget* parent) : View(parent), m_tint(SystemColors::label()) {
    // Clicks pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool SymbolImageView::setSymbol(const QString& name, double pointSize, FontWeight weight) {
    // An unknown name clears the name and size, so sizeHint drops to 0×0; the weight is stored
    // either way.
    m_hasImage = SystemSymbols::exists(name);
    m_name = m_hasImage ? name : QString();
    m_pointSize = m_hasImage ? pointSize : 0;
    m_weight = weight;
    updateGeometry();
    // Runs after every change to m_hasImage, which contentSpill depends on.
    spillChanged();
    return m_hasImage;
}

void SymbolImageView::clearImage() {
    m_hasImage = false;
    m_name.clear();
    m_pointSize = 0;
    updateGeometry();
    spillChanged();
}

void SymbolImageView::setTint(const DynamicColor& tint) {
    m_tint = tint;
    update();
}

QSize SymbolImageView::sizeHint() const {
    // The size is rounded up: 13.5 points gives 14×14.
    const int side = int(std::ceil(m_pointSize));
    return {side, side};
}

QRectF SymbolImageView::symbolRect() const {
    if (width() <= 0 || height() <= 0)
        return {};
    return SystemSymbols::crispRect(size(), devicePixelRatioF());
}

QRectF SymbolImageView::contentSpill() const {
    if (!m_hasImage)
        return {};
    const QRectF drawn = symbolRect();
    // Spill is reported only when the crisp rectangle leaves the view's bounds.
    return QRectF(rect()).contains(drawn) ? QRectF() : drawn;
}

void SymbolImageView::draw(QPainter& painter) {
    if (!m_hasImage)
        return;
    const QRectF target = symbolRect();
    if (target.isEmpty())
        return;
    const QImage image =
        SystemSymbols::image(m_name, target.width(), m_tint.resolve(this), devicePixelRatioF(), m_weight);
    if (!image.isNull())
        painter.drawImage(target.topLeft(), image);
}
