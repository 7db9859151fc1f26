/*
 * Draws one image scaled to fit the view while keeping its aspect ratio, centred and clipped to
 * rounded corners. It does not take clicks.
 */
#include "ui/sheets/brand_icon_view.h"

#include "platform/ui/shapes.h"

#include <QPainter>

BrandIconView::BrandIconView(QWidget* parent) : View(parent) {
    setCornerRadius(imageCornerRadius);
    setClipsToBounds(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrandIconView::setImage(const QImage& image) {
    m_image = image;
    update();
}

void BrandIconView::draw(QPainter& painter) {
    if (m_image.isNull())
        return;
    // The image is fitted by its logical size: a 144 × 144 image at ratio 2 counts as 72 × 72, so
    // in a 72 × 80 view it draws at y = 4.
    const QSizeF imageSize = m_image.deviceIndependentSize();
    QSizeF fitted = imageSize.scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(Shapes::roundedRect(rect(), imageCornerRadius));
    painter.drawImage(target, m_image);
}
