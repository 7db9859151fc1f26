#pragma once

#include "engine/map_child.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

// One area of the storage map. MapSlice{id, name, bytes, color, children};
// a default id is a new random one. The colour is the area's storage-map
// colour, MapPalette::mapColor(name) (engine/map_palette.h).
// No JSON form: the scan cache stores it as a ScanCache::PersistedMapSlice.
struct MapSlice {
    QUuid id = QUuid::createUuid();
    QString name{};
    qint64 bytes = 0;
    QColor color{};
    QList<MapChild> children{};

    bool operator==(const MapSlice&) const = default;
};
