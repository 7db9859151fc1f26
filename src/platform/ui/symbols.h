#pragma once

#include "platform/ui/fonts.h"

#include <QImage>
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

// The symbol drawn into a `side` x `side` square (device-independent pixels),
// every opaque pixel in `tint`. The weight does not change the artwork: the
// symbolic icons come in one stroke weight. A null image for an unknown name.
QImage image(const QString& symbolName, double side, const QColor& tint, qreal devicePixelRatio = 1.0,
             FontWeight weight = FontWeight::regular);

} // namespace SystemSymbols
