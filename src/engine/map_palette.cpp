#include "engine/map_palette.h"

namespace Theme {

QColor colorFromHex(quint32 hex, double alpha) {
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

QColor mapColor(const QString& areaName) {
    if (areaName == u"Apps")
        return mapApps();
    if (areaName == u"Documents")
        return mapDocuments();
    if (areaName == u"Messages")
        return mapICloud();
    if (areaName == u"Developer")
        return mapDeveloper();
    if (areaName == u"Photos")
        return mapPhotos();
    if (areaName == u"System")
        return mapSystem();
    if (areaName == u"Free")
        return mapFree();
    return mapOther();
}

} // namespace Theme
