/*
 * Gives each AppScreen its raw key, sidebar title and subtitle from one switch, so the three
 * lookups for a screen always come from the same row. fromRawValue goes the other way by searching
 * the screens that allAppScreens() lists.
 */
#include "engine/app_screen.h"

namespace {

// One switch row: the raw key, which is the enum member's own name, then the title and the
// subtitle.
struct ScreenTexts {
    QString raw;
    QString title;
    QString subtitle;
};

ScreenTexts texts(AppScreen screen) {
    switch (screen) {
    case AppScreen::overview:
        return {QStringLiteral("overview"), QStringLiteral("Overview"), QStringLiteral("Your Mac at a glance")};
    case AppScreen::clean:
        return {QStringLiteral("clean"), QStringLiteral("Clean"), QStringLiteral("Review what Duskmere found")};
    case AppScreen::storageMap:
        return {QStringLiteral("storageMap"), QStringLiteral("Storage Map"),
                QStringLiteral("See where your space went")};
    case AppScreen::largeFiles:
        return {QStringLiteral("largeFiles"), QStringLiteral("Large & Old Files"),
                QStringLiteral("Big files you have not opened in months")};
    case AppScreen::apps:
        return {QStringLiteral("apps"), QStringLiteral("Apps"), QStringLiteral("Remove apps and their leftovers")};
    case AppScreen::builders:
        return {QStringLiteral("builders"), QStringLiteral("Builders"),
                QStringLiteral("Developer and AI tool leftovers")};
    case AppScreen::history:
        return {QStringLiteral("history"), QStringLiteral("History"), QStringLiteral("Every cleanup, with restore")};
    case AppScreen::duplicates:
        return {QStringLiteral("duplicates"), QStringLiteral("Duplicates"),
                QStringLiteral("Identical files taking space twice")};
    case AppScreen::maintenance:
        return {QStringLiteral("maintenance"), QStringLiteral("Maintenance"),
                QStringLiteral("Small fixes that keep your Mac tidy")};
    }
    // Reached only for a value outside the named members, such as one cast from an integer; all
    // three texts are then empty.
    return {};
}

} // namespace

QString rawValue(AppScreen screen) { return texts(screen).raw; }
QString title(AppScreen screen) { return texts(screen).title; }
QString subtitle(AppScreen screen) { return texts(screen).subtitle; }

template <>
std::optional<AppScreen> fromRawValue<AppScreen>(const QString& raw) {
    // Only screens present in allAppScreens() can be parsed back, so a new member must be added
    // there as well as to the switch.
    return matchRawValue<AppScreen>(allAppScreens(), raw);
}

// These are the last two screens in sidebar order.
bool isComingSoon(AppScreen screen) { return screen == AppScreen::duplicates || screen == AppScreen::maintenance; }

QList<AppScreen> allAppScreens() {
    return {AppScreen::overview, AppScreen::clean,   AppScreen::storageMap, AppScreen::largeFiles, AppScreen::apps,
            AppScreen::builders, AppScreen::history, AppScreen::duplicates, AppScreen::maintenance};
}
