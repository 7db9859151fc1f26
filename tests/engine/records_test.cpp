/*
 * Tests the small record types: the enums for cache safety, cache category, clean group and app
 * screen with their raw strings, labels and fixed order, catalog path resolution against a home,
 * the defaults of disk info and scan progress, and CacheItem's derived values, equality, hashing
 * and JSON form. Every raw-string lookup is exact, so a difference of case or spacing yields no
 * value, and the JSON reader rejects unknown enum text but ignores extra keys.
 */
#include "engine/records.h"

#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

// The raw value is the text written to JSON and the label the readable form; only the raw form is
// accepted back, as the failing texts below show.
TEST(CacheSafety, RawValuesAndLabels) {
    struct Case {
        CacheSafety safety;
        const char* raw;
        const char* label;
    };
    const Case cases[] = {
        {CacheSafety::safe, "safe", "Safe"},
        {CacheSafety::askFirst, "askFirst", "Ask first"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.safety), c.raw);
        EXPECT_EQ(label(c.safety), c.label);
        EXPECT_EQ(fromRawValue<CacheSafety>(c.raw), c.safety);
    }
    EXPECT_EQ(allCacheSafeties().size(), 2);
    for (const char* text : {"Safe", "askfirst", "ask first", ""})
        EXPECT_EQ(fromRawValue<CacheSafety>(text), std::nullopt) << text;
}

// Browser, apps and macOS fall in the everyday group, developer and optional large files in
// builders; the table order is also the order allCacheCategories must return.
TEST(CacheCategory, RawValuesGroupsAndOrder) {
    struct Case {
        CacheCategory category;
        const char* raw;
        CleanGroup group;
    };
    const Case cases[] = {
        {CacheCategory::browser, "Browser", CleanGroup::everyday},
        {CacheCategory::developer, "Developer", CleanGroup::builders},
        {CacheCategory::apps, "Apps", CleanGroup::everyday},
        {CacheCategory::macos, "macOS", CleanGroup::everyday},
        {CacheCategory::optionalLarge, "Optional large files", CleanGroup::builders},
    };
    QList<CacheCategory> order;
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.category), c.raw);
        EXPECT_EQ(cleanGroup(c.category), c.group);
        EXPECT_EQ(fromRawValue<CacheCategory>(c.raw), c.category);
        order.append(c.category);
    }
    EXPECT_EQ(allCacheCategories(), order);
    // Category raw values are capitalised words with spaces, so neither lower-case text nor the
    // enum's own identifier is accepted.
    for (const char* text : {"browser", "MacOS", "Optional Large Files", "optionalLarge", ""})
        EXPECT_EQ(fromRawValue<CacheCategory>(text), std::nullopt) << text;
}

TEST(CleanGroup, RawValues) {
    EXPECT_EQ(rawValue(CleanGroup::everyday), "Everyday");
    EXPECT_EQ(rawValue(CleanGroup::builders), "Builders");
    EXPECT_EQ(fromRawValue<CleanGroup>("Builders"), CleanGroup::builders);
    EXPECT_EQ(fromRawValue<CleanGroup>("builders"), std::nullopt);
    EXPECT_EQ(allCleanGroups(), QList<CleanGroup>({CleanGroup::everyday, CleanGroup::builders}));
}

TEST(AppScreen, TableInSidebarOrder) {
    struct Case {
        AppScreen screen;
        const char* raw;
        const char* title;
        const char* subtitle;
        bool comingSoon;
    };
    // Rows are in sidebar order, which allAppScreens must match; only duplicates and maintenance
    // are marked as coming soon.
    const Case cases[] = {
        {AppScreen::overview, "overview", "Overview", "Your Mac at a glance", false},
        {AppScreen::clean, "clean", "Clean", "Review what Duskmere found", false},
        {AppScreen::storageMap, "storageMap", "Storage Map", "See where your space went", false},
        {AppScreen::largeFiles, "largeFiles", "Large & Old Files", "Big files you have not opened in months", false},
        {AppScreen::apps, "apps", "Apps", "Remove apps and their leftovers", false},
        {AppScreen::builders, "builders", "Builders", "Developer and AI tool leftovers", false},
        {AppScreen::history, "history", "History", "Every cleanup, with restore", false},
        {AppScreen::duplicates, "duplicates", "Duplicates", "Identical files taking space twice", true},
        {AppScreen::maintenance, "maintenance", "Maintenance", "Small fixes that keep your Mac tidy", true},
    };
    QList<AppScreen> order;
    for (const Case& c : cases) {
        EXPECT_EQ(rawValue(c.screen), c.raw);
        EXPECT_EQ(title(c.screen), c.title);
        EXPECT_EQ(subtitle(c.screen), c.subtitle);
        EXPECT_EQ(isComingSoon(c.screen), c.comingSoon) << c.raw;
        EXPECT_EQ(fromRawValue<AppScreen>(c.raw), c.screen);
        order.append(c.screen);
    }
    EXPECT_EQ(allAppScreens(), order);
}

TEST(AppScreen, RawValueMatchesExactlyOnly) {
    // Any leading or trailing space or change of case fails, so callers must pass the raw value
    // exactly.
    for (const char* text : {"Overview", "", "settings", "largefiles", " clean", "clean "})
        EXPECT_EQ(fromRawValue<AppScreen>(text), std::nullopt) << text;
    EXPECT_EQ(fromRawValue<AppScreen>("largeFiles"), AppScreen::largeFiles);
}

TEST(CatalogEntry, ResolvedPath) {
    struct Case {
        const char* relative;
        const char* home;
        const char* expected;
    };
    // A leading ~/ or a bare relative path is joined to the home, an absolute path is kept, and a
    // trailing slash on the home is not doubled; ~/ alone yields the home itself.
    const Case cases[] = {
        {"~/.npm", "/Users/a", "/Users/a/.npm"},
        {"/Library/Caches", "/Users/a", "/Library/Caches"},
        {"Library/Logs", "/Users/a", "/Users/a/Library/Logs"},
        {"~/Library/Caches/x", "/Users/a/", "/Users/a/Library/Caches/x"},
        {"~/", "/Users/a", "/Users/a"},
    };
    for (const Case& c : cases) {
        // Only the relative path varies between cases; the other fields stay fixed.
        CatalogEntry entry{"n", c.relative, CacheCategory::developer, CacheSafety::safe, "d", "w", "g", false};
        EXPECT_EQ(entry.resolvedPath(c.home), c.expected) << c.relative;
    }
}

TEST(SmallRecords, DefaultsOfDiskInfoAndScanProgress) {
    EXPECT_EQ(DiskInfo{}, (DiskInfo{0, 0, 0}));
    const ScanProgress ready;
    EXPECT_EQ(ready.fraction, 0.0);
    EXPECT_EQ(ready.label, "Ready");
    EXPECT_EQ(ready.foundBytes, 0);
    EXPECT_EQ(ready.foundCount, 0);
    EXPECT_FALSE(ready.hint.has_value());
    const ScanProgress later{0.5, "Scanning", 10, 2, QStringLiteral("npm cache")};
    EXPECT_EQ(later.hint, QStringLiteral("npm cache"));
}

namespace {

CacheItem sampleItem() {
    return CacheItem{QUuid::fromString(QStringLiteral("a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d")),
                     "npm cache",
                     "/Users/a/.npm",
                     1234567890,
                     CacheCategory::optionalLarge,
                     CacheSafety::askFirst,
                     "Packages downloaded by npm",
                     "Package manager cache",
                     "Downloaded again when needed."};
}

} // namespace

TEST(CacheItem, DerivedGroupAndSize) {
    CacheItem item = sampleItem();
    // The group follows the category through cleanGroup, so changing the category changes it.
    EXPECT_EQ(item.group(), CleanGroup::builders);
    item.category = CacheCategory::macos;
    EXPECT_EQ(item.group(), CleanGroup::everyday);
    EXPECT_EQ(item.formattedSize(), AppFormat::bytes(item.bytes));
    // Decimal units with two decimals: 1234567890 bytes shows as 1.23 GB.
    EXPECT_EQ(item.formattedSize(), "1.23 GB");
}

TEST(CacheItem, DefaultIdsAreFreshAndEqualityCoversEveryField) {
    // Each default-constructed item draws a new non-null id, so two blank items are not equal.
    EXPECT_NE(CacheItem{}.id, CacheItem{}.id);
    EXPECT_FALSE(CacheItem{}.id.isNull());

    const CacheItem item = sampleItem();
    EXPECT_EQ(item, sampleItem());
    EXPECT_EQ(qHash(item), qHash(sampleItem()));
    // Each change touches one field and every one must break equality, so a field left out of the
    // comparison fails here.
    const std::function<void(CacheItem&)> changes[] = {
        [](CacheItem& c) { c.id = QUuid::createUuid(); },
        [](CacheItem& c) { c.name += "x"; },
        [](CacheItem& c) { c.path += "x"; },
        [](CacheItem& c) { c.bytes += 1; },
        [](CacheItem& c) { c.category = CacheCategory::browser; },
        [](CacheItem& c) { c.safety = CacheSafety::safe; },
        [](CacheItem& c) { c.detail += "x"; },
        [](CacheItem& c) { c.genericName += "x"; },
        [](CacheItem& c) { c.willComeBack += "x"; },
    };
    for (const auto& change : changes) {
        CacheItem other = item;
        change(other);
        EXPECT_NE(other, item);
    }
    // Equal items hash alike, so the set keeps only one.
    QSet<CacheItem> set{item, sampleItem()};
    EXPECT_EQ(set.size(), 1);
}

TEST(CacheItem, JsonFormHasTheNineKeys) {
    const QJsonObject json = toJson(sampleItem());
    // keys() comes back sorted, hence the alphabetical list rather than the field order.
    EXPECT_EQ(json.keys(), QStringList({"bytes", "category", "detail", "genericName", "id", "name", "path", "safety",
                                        "willComeBack"}));
    // The id is written upper-case without braces even though it was parsed from lower-case text.
    EXPECT_EQ(json["id"].toString(), "A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D");
    EXPECT_EQ(json["category"].toString(), "Optional large files");
    EXPECT_EQ(json["safety"].toString(), "askFirst");
    EXPECT_EQ(json["bytes"].toInteger(), 1234567890);
    // Round trip: reading the JSON back gives an item equal to the original, id included.
    EXPECT_EQ(CacheItem::fromJson(json), sampleItem());
}

TEST(CacheItem, UnknownCategoryOrSafetyTextFailsAndExtraKeysDoNot) {
    QJsonObject json = toJson(sampleItem());
    json["x"] = 1;
    EXPECT_EQ(CacheItem::fromJson(json), sampleItem());

    // Categories are matched by raw value only, so wrong case or empty text makes fromJson return
    // an empty result.
    for (const char* category : {"browser", "Optional Large Files", ""}) {
        QJsonObject bad = toJson(sampleItem());
        bad["category"] = category;
        EXPECT_FALSE(CacheItem::fromJson(bad)) << category;
    }
    // Safety likewise: the label Safe and spaced text are rejected.
    for (const char* safety : {"Safe", "ask first", ""}) {
        QJsonObject bad = toJson(sampleItem());
        bad["safety"] = safety;
        EXPECT_FALSE(CacheItem::fromJson(bad)) << safety;
    }
}
