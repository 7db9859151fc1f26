#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

// Soft shadows as a compositor draws them under a layer: the shape's coverage
// blurred with a Gaussian whose standard deviation is the layer's shadow radius.
namespace Shadows {

struct Image {
    QImage image;   // premultiplied, carrying the device pixel ratio
    QPointF origin; // its top-left corner in the shape's coordinates
};

// The blurred shape in `color` (its alpha included); empty for an empty shape.
Image render(const QPainterPath& shape, double radius, const QColor& color, qreal devicePixelRatio);
// How far the blur reaches beyond the shape, in the shape's units.
double reach(double radius);

} // namespace Shadows
