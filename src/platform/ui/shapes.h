#pragma once

#include <QPainterPath>
#include <QRectF>

namespace Shapes {

// A rounded rectangle whose radius never exceeds half its shorter side, the
// way a layer's corner radius behaves; radius 999 gives a capsule.
QPainterPath roundedRect(const QRectF& rect, double radius);
// The capsule over a rectangle: both radii half its height.
QPainterPath capsule(const QRectF& rect);

} // namespace Shapes
