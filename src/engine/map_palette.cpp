/*
 * Holds the storage-map colours. Each named colour is built from its 24-bit value on the first
 * call and kept in a function-local static, so the returned references stay valid for the life of
 * the program. mapColor picks one colour per area, and its text overload first turns a name into
 * an area.
 */
#include "engine/map_palette.h"

namespace MapPalette {

QColor colorFromHex(quint32 hex, double alpha) {
    // E.g. 0x123456 gives red 0x12, green 0x34 and blue 0x56; the opacity is set separately from
    // alpha.
    QColor color(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
    color.setAlphaF(float(alpha));
    return color;
}

const QColor& mapApps() {
    static const QColor color = colorFromHex(0x5E63E0);
    return color;
}

const QColor& mapDeveloper() {
    static const QColor color = colorFromHex(0x4A5D78);
    return color;
}

const QColor& mapPhotos() {
    static const QColor color = colorFromHex(0x34C759);
    return color;
}

const QColor& mapDocuments() {
    static const QColor color = colorFromHex(0xFF9F0A);
    return color;
}

const QColor& mapSystem() {
    static const QColor color = colorFromHex(0x8E99A4);
    return color;
}

const QColor& mapICloud() {
    static const QColor color = colorFromHex(0x0A84FF);
    return color;
}

const QColor& mapOther() {
    static const QColor color = colorFromHex(0xB8C0C8);
    return color;
}

const QColor& mapFree() {
    static const QColor color = colorFromHex(0xC2CCD6);
    return color;
}

const QColor& mapCut() {
    static const QColor color = colorFromHex(0x0E1318);
    return color;
}

QColor mapColor(MapArea area) {
    switch (area) {
    case MapArea::apps: return mapApps();
    case MapArea::documents: return mapDocuments();
    // Messages shares the iCloud colour.
    case MapArea::messages: return mapICloud();
    case MapArea::developer: return mapDeveloper();
    case MapArea::photos: return mapPhotos();
    case MapArea::system: return mapSystem();
    case MapArea::free: return mapFree();
    // The catch-all area, the total area and the areas of older scans all share the Other colour.
    case MapArea::other:
    case MapArea::used:
    case MapArea::photosAndMedia:
    case MapArea::iCloudDrive: return mapOther();
    }
    return mapOther();
}

QColor mapColor(const QString& areaName) {
    const std::optional<MapArea> area = fromRawValue<MapArea>(areaName);
    // A name that is not exactly some area's raw value gets the Other colour.
    return area ? mapColor(*area) : mapOther();
}

} // namespace MapPalette
