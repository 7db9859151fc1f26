/*
 * Gives each CacheCategory its display and JSON text, parses that text back, and sorts categories
 * into the two clean groups.
 */
#include "engine/cache_category.h"

QString rawValue(CacheCategory category) {
    switch (category) {
    case CacheCategory::browser: return QStringLiteral("Browser");
    case CacheCategory::developer: return QStringLiteral("Developer");
    case CacheCategory::apps: return QStringLiteral("Apps");
    case CacheCategory::macos: return QStringLiteral("macOS");
    case CacheCategory::optionalLarge: return QStringLiteral("Optional large files");
    }
    // Reached only for a value outside the five members, which then gets empty text.
    return {};
}

template <>
std::optional<CacheCategory> fromRawValue<CacheCategory>(const QString& raw) {
    // Parsing searches allCacheCategories(), so every member must stay in that list to round-trip.
    return matchRawValue<CacheCategory>(allCacheCategories(), raw);
}

CleanGroup cleanGroup(CacheCategory category) {
    switch (category) {
    case CacheCategory::developer:
    case CacheCategory::optionalLarge: return CleanGroup::builders;
    case CacheCategory::browser:
    case CacheCategory::apps:
    case CacheCategory::macos: return CleanGroup::everyday;
    }
    // The same fallback as the everyday members, for values outside the enum.
    return CleanGroup::everyday;
}

QList<CacheCategory> allCacheCategories() {
    return {CacheCategory::browser, CacheCategory::developer, CacheCategory::apps, CacheCategory::macos,
            CacheCategory::optionalLarge};
}
