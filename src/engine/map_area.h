#pragma once

#include "engine/raw_value.h"

#include <QList>
#include <QString>

// The areas of the storage map and the disk bar. The raw value is the area's
// name as the probe measures it, the scan cache stores it and the screens show
// it; "Photos & Media" and "iCloud Drive" are areas of older scans that are
// still read back. A slice keeps its name as text, since a stored scan may
// hold any name.
enum class MapArea {
    apps,
    documents,
    messages,
    developer,
    photos,
    system,
    free,
    other,
    used,
    photosAndMedia,
    iCloudDrive,
};

QString rawValue(MapArea area);
template <>
std::optional<MapArea> fromRawValue<MapArea>(const QString& raw);
QList<MapArea> allMapAreas();

// Whether a slice named `name` is the area `area` (exact, case-sensitive).
bool isArea(const QString& name, MapArea area);
