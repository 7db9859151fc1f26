/*
 * Maps each MapArea to the name stored and shown for it, and back again. fromRawValue finds the
 * area whose rawValue equals the text through matchRawValue over allMapAreas, so both functions
 * must cover every area.
 */
#include "engine/map_area.h"

QString rawValue(MapArea area) {
    switch (area) {
    case MapArea::apps: return QStringLiteral("Apps");
    case MapArea::documents: return QStringLiteral("Documents");
    case MapArea::messages: return QStringLiteral("Messages");
    case MapArea::developer: return QStringLiteral("Developer");
    case MapArea::photos: return QStringLiteral("Photos");
    case MapArea::system: return QStringLiteral("System");
    case MapArea::free: return QStringLiteral("Free");
    case MapArea::other: return QStringLiteral("Other");
    case MapArea::used: return QStringLiteral("Used");
    case MapArea::photosAndMedia: return QStringLiteral("Photos & Media");
    case MapArea::iCloudDrive: return QStringLiteral("iCloud Drive");
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return {};
}

template <>
std::optional<MapArea> fromRawValue<MapArea>(const QString& raw) {
    return matchRawValue<MapArea>(allMapAreas(), raw);
}

// Every enumerator once, in declaration order.
QList<MapArea> allMapAreas() {
    return {MapArea::apps,   MapArea::documents,      MapArea::messages,   MapArea::developer,
            MapArea::photos, MapArea::system,         MapArea::free,       MapArea::other,
            MapArea::used,   MapArea::photosAndMedia, MapArea::iCloudDrive};
}

bool isArea(const QString& name, MapArea area) { return name == rawValue(area); }
