/*
 * Fixes the cache catalog's shape: 25 rows returned as one shared list, the rows that ask first,
 * the rows in the builders group, the rows that expand their children, path forms and required
 * text fields. It also checks which generic kind name is picked from a name, category and path.
 * Name and path rules are tried before the per-category fallback.
 */
#include "engine/cache_catalog.h"
#include "engine/kind_names.h"

#include <gtest/gtest.h>

namespace {

TEST(CacheCatalog, RowsKeepTheirGroupsSafetyAndOrder) {
    const QList<CatalogEntry>& rows = CacheCatalog::entries();
    // Row numbers below are 1-based so that the rules read as catalog positions.
    ASSERT_EQ(rows.size(), 25);
    // The same address on a second call shows one shared list rather than a rebuilt copy.
    EXPECT_EQ(&rows, &CacheCatalog::entries()); // built once
    for (int i = 0; i < rows.size(); ++i) {
        const int number = i + 1;
        const CatalogEntry& row = rows[i];
        // Row 19 and rows 21 to 25 ask first; every other row has the other safety value.
        const bool askFirst = number == 19 || number >= 21;
        // Rows 2 to 13 and 21 to 25 belong to the builders group.
        const bool builders = (number >= 2 && number <= 13) || number >= 21;
        EXPECT_EQ(row.safety, askFirst ? CacheSafety::askFirst : CacheSafety::safe) << number;
        EXPECT_EQ(cleanGroup(row.category) == CleanGroup::builders, builders) << number;
        // No catalog row uses the browser category.
        EXPECT_NE(row.category, CacheCategory::browser) << number;
        // Only the first two rows expand their children.
        EXPECT_EQ(row.expandChildren, number <= 2) << number;
        EXPECT_EQ(row.name.contains(QLatin1String("iOS backups")), number == 25) << number;
        // Each path is either home-relative with ~/ or absolute.
        EXPECT_TRUE(row.relativePath.startsWith(QLatin1String("~/")) || row.relativePath.startsWith('/')) << number;
        EXPECT_FALSE(row.detail.isEmpty() || row.willComeBack.isEmpty() || row.genericName.isEmpty()) << number;
    }
    EXPECT_EQ(rows[0].name, QStringLiteral("User caches"));
    EXPECT_EQ(rows[18].relativePath, QStringLiteral("/private/var/folders"));
    EXPECT_EQ(rows[24].willComeBack, QStringLiteral("Cannot be rebuilt. Keep one recent backup."));
}

// Rules match substrings without regard to word edges: Catalog, Blog and a path containing log all
// give App log files. A name or path rule beats the category, as with the developer row that gives
// AI model files. The last four rows match no rule and show the category fallback.
TEST(KindNames, FirstMatchingGroupOrCategory) {
    const struct {
        QString name;
        CacheCategory category;
        QString path;
        QString expected;
    } cases[] = {
        {"Chrome", CacheCategory::browser, "/Users/a/Library/Caches/Google", "Browser cache"},
        {"Safari", CacheCategory::browser, "/Users/a/Library/Caches/com.apple.Safari", "Browser cache"},
        {"Thing", CacheCategory::apps, "/Users/a/Library/Caches/com.example.thing", "App cache"},
        {"Hugging Face", CacheCategory::developer, "/Users/a/.cache/huggingface", "AI model files"},
        {"Catalog", CacheCategory::apps, "/Users/a/Library/Caches/Catalog", "App log files"},
        {"Blog", CacheCategory::browser, "/Users/a/.cache/chrome-blog", "App log files"},
        {"Thing", CacheCategory::apps, "/Users/logan/Library/Caches/Thing", "App log files"},
        {"Thing", CacheCategory::macos, "/Users/a/Library/Caches/Thing", "System cache"},
        {"Mail", CacheCategory::macos, "/Users/a/Mail", "Mail cache"},
        {"Setup", CacheCategory::apps, "/Users/a/Library/Caches/setup.DMG", "Old installer files"},
        {"Apple · MobileSync", CacheCategory::apps, "/x/com.apple.MobileSync", "Old device backups"},
        {"Temp", CacheCategory::apps, "/var/folders/ab", "System temporary files"},
        {"Xcode", CacheCategory::developer, "/x/DerivedData", "Developer build files"},
        {"Simulator", CacheCategory::apps, "/x/CoreSimulator", "Developer simulator files"},
        {"Gradle", CacheCategory::apps, "/x/gradle", "Package manager cache"},
        {"Colima", CacheCategory::apps, "/x/colima", "Container cache"},
        {"Ollama", CacheCategory::apps, "/x/models", "AI model files"},
        {"Thing", CacheCategory::browser, "/x/y", "Browser cache"},
        {"Thing", CacheCategory::developer, "/x/y", "Developer build files"},
        {"Thing", CacheCategory::macos, "/x/y", "System cache"},
        {"Thing", CacheCategory::optionalLarge, "/x/y", "Large optional files"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindNames::genericName(c.name, c.category, c.path), c.expected)
            << qPrintable(c.name) << " " << qPrintable(c.path);
}

} // namespace
