/*
 * Draws the screen badge: a top-to-bottom gradient of the screen's section colours in a rounded
 * square, a light rim on the top half, and a white symbol in a centred child image view.
 * setBadgeSize drives the corner radius, the glyph size and the size hint. resizeEvent keeps the
 * 15-point image centred.
 */
#include "ui/theme/icon_badge_view.h"

#include "platform/ui/shapes.h"
#include "platform/ui/symbol_image_view.h"
#include "ui/theme/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kImageSide = 15;
}

IconBadgeView::IconBadgeView(QWidget* parent) : View(parent) {
    // Fixed in both directions, so layouts keep the badge at its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCornerRadius(7);
    setClipsToBounds(false);
    setShadow(QColor(Qt::black), 0.28, 1.6, QPointF(0, 1));
    m_imageView = new SymbolImageView(this);
    m_imageView->setTint(QColor(Qt::white));
    m_imageView->resize(kImageSide, kImageSide);
}

void IconBadgeView::setScreen(AppScreen screen) {
    m_screen = screen;
    update();
}

void IconBadgeView::setSymbol(const QString& symbolName) {
    // An unknown name leaves the image view empty by itself.
    m_imageView->setSymbol(symbolName, m_glyphPointSize, FontWeight::semibold);
}

// Badges of 30 points or more get radius 9 and glyph 15. A 24-point badge gets radius 7 and glyph
// 12.5.
double IconBadgeView::radiusForSize(double size) { return size >= 30 ? 9 : 7; }

double IconBadgeView::glyphSizeForSize(double size) { return size >= 30 ? 15 : 12.5; }

void IconBadgeView::setBadgeSize(double size) {
    m_size = size;
    // Stored for setSymbol, which reads it when rendering the symbol.
    m_glyphPointSize = glyphSizeForSize(size);
    setCornerRadius(radiusForSize(size));
    updateGeometry();
    update();
}

QSize IconBadgeView::sizeHint() const {
    // Rounded up so a fractional size is not cut, e.g. 24.5 gives 25.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void IconBadgeView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // Integer centring: a 24-point badge puts the image at (24 - 15) / 2 = 4.
    m_imageView->setGeometry((width() - kImageSide) / 2, (height() - kImageSide) / 2, kImageSide, kImageSide);
}

void IconBadgeView::draw(QPainter& painter) {
    const QRectF b = rect();
    const double r = radiusForSize(m_size);
    const Theme::GradientPair colors = Theme::sectionGradient(m_screen);
    QLinearGradient gradient(0, b.top(), 0, b.bottom());
    gradient.setColorAt(0, colors.top);
    gradient.setColorAt(1, colors.bottom);
    painter.fillPath(Shapes::roundedRect(b, r), gradient);

    painter.save();
    // The clip keeps the rim to the top half only.
    painter.setClipRect(QRectF(0, 0, b.width(), b.height() / 2));
    // Inset by half a point with the radius 0.5 smaller, so the 1-point rim lies inside the fill's
    // edge.
    painter.strokePath(Shapes::roundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5), QPen(Theme::white(0.55), 1));
    painter.restore();
}
