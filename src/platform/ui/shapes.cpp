/*
 * Builds rounded-rectangle paths whose corner radius is clamped between zero and half the shorter
 * side.
 */
#include "platform/ui/shapes.h"

#include <algorithm>

namespace Shapes {

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    // A 40×10 rectangle with radius 999 gets r = 5.
    const double r = std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2));
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF& rect) { return roundedRect(rect, rect.height() / 2); }

} // namespace Shapes
