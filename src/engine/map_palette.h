#pragma once

#include "engine/map_area.h"

#include <QColor>
#include <QString>

// The storage-map area colours.
namespace MapPalette {

// Red in bits 16-23, green 8-15, blue 0-7; higher bits ignored.
QColor colorFromHex(quint32 hex, double alpha = 1.0);

const QColor& mapApps();      // #5E63E0
const QColor& mapDeveloper(); // #4A5D78
const QColor& mapPhotos();    // #34C759
const QColor& mapDocuments(); // #FF9F0A
const QColor& mapSystem();    // #8E99A4
const QColor& mapICloud();    // #0A84FF, the Messages area
const QColor& mapOther();     // #B8C0C8, any other area
const QColor& mapFree();      // #C2CCD6
const QColor& mapCut();       // #0E1318, the disk bar's track

// Colour of a measured area: "Apps", "Documents", "Messages", "Developer",
// "Photos", "System", "Free" have their own; every other area, and any other
// name, mapOther.
QColor mapColor(MapArea area);
QColor mapColor(const QString& areaName);

} // namespace MapPalette
