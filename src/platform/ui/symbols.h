#pragma once

#include "platform/ui/fonts.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

// System symbol images by name: a fixed table onto the freedesktop symbolic
// icons of the Adwaita theme, drawn with QtSvg and tinted. A name outside the
// table, or one whose icon file is missing, has no image.
namespace SystemSymbols {

std::optional<QString> iconName(const QString& symbolName); // freedesktop icon name
std::optional<QString> iconFile(const QString& symbolName); // SVG on disk
bool exists(const QString& symbolName);
QStringList names();

// The symbolic icons are drawn on a 16-pixel grid and go soft when resampled to
// any other size. The side, in device-independent pixels, at which a symbol
// shown in a frame of `frameSide` is drawn: the whole multiple of the grid, in
// device pixels, nearest the frame (at least the grid itself, ties downwards).
double crispSide(double frameSide, qreal devicePixelRatio);
// Where to draw it: a crispSide square centred in the frame, its origin on a
// whole device pixel (frame coordinates, the frame's origin on a whole pixel).
QRectF crispRect(const QSizeF& frame, qreal devicePixelRatio);
constexpr int gridPixels = 16;

// The symbol drawn into a `side` x `side` square (device-independent pixels),
// every opaque pixel in `tint`. The weight does not change the artwork: the
// symbolic icons come in one stroke weight. A null image for an unknown name.
QImage image(const QString& symbolName, double side, const QColor& tint, qreal devicePixelRatio = 1.0,
             FontWeight weight = FontWeight::regular);

} // namespace SystemSymbols
