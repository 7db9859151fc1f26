#pragma once

#include "engine/raw_value.h"

#include <QList>
#include <QString>

// The screens of the main window, in sidebar order. The raw value is the
// member's own name; it is what Overview tiles and navigate requests carry.
enum class AppScreen {
    overview,
    clean,
    storageMap,
    largeFiles,
    apps,
    builders,
    history,
    duplicates,
    maintenance,
};

QString rawValue(AppScreen screen);
template <>
std::optional<AppScreen> fromRawValue<AppScreen>(const QString& raw);
QString title(AppScreen screen);
QString subtitle(AppScreen screen);
bool isComingSoon(AppScreen screen);
QList<AppScreen> allAppScreens(); // sidebar order
