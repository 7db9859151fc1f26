/*
 * Gives each safety value its raw text, which is also its JSON form, and its display label, and
 * reads raw text back into a value.
 */
#include "engine/cache_safety.h"

QString rawValue(CacheSafety safety) {
    switch (safety) {
    case CacheSafety::safe: return QStringLiteral("safe");
    case CacheSafety::askFirst: return QStringLiteral("askFirst");
    }
    // Reached only by a value outside the enum's listed cases.
    return {};
}

template <>
std::optional<CacheSafety> fromRawValue<CacheSafety>(const QString& raw) {
    // Only values listed in allCacheSafeties() can be read back, so a new case must be added to
    // that list as well as to both switches.
    return matchRawValue<CacheSafety>(allCacheSafeties(), raw);
}

QString label(CacheSafety safety) {
    switch (safety) {
    case CacheSafety::safe: return QStringLiteral("Safe");
    case CacheSafety::askFirst: return QStringLiteral("Ask first");
    }
    return {};
}

QList<CacheSafety> allCacheSafeties() { return {CacheSafety::safe, CacheSafety::askFirst}; }
