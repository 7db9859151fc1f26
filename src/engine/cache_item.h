#pragma once

#include "engine/cache_category.h"
#include "engine/cache_safety.h"
#include "engine/clean_group.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// One finding of the cache scan. Make it with all fields in order
// (CacheItem{id, name, path, bytes, category, safety, detail, genericName,
// willComeBack}); a default id is a new random one.
//
// JSON: toJson(const CacheItem&) writes all nine keys; CacheItem::fromJson
// requires all nine and fails on a wrong type or an unknown category/safety
// text. Unknown keys are ignored.
struct CacheItem {
    QUuid id = QUuid::createUuid();
    QString name{};
    QString path{}; // absolute, standardized
    qint64 bytes = 0;
    CacheCategory category = CacheCategory::apps;
    CacheSafety safety = CacheSafety::safe;
    QString detail{};
    QString genericName{};
    QString willComeBack{};

    CleanGroup group() const { return cleanGroup(category); }
    QString formattedSize() const; // AppFormat::bytes(bytes)

    static std::optional<CacheItem> fromJson(const QJsonValue& value);

    bool operator==(const CacheItem&) const = default;
};

QJsonObject toJson(const CacheItem& item);
size_t qHash(const CacheItem& item, size_t seed = 0);
