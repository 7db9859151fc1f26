/*
 * Converts a CacheItem to and from JSON, formats its size, and hashes every field so items can
 * serve as hash keys.
 */
#include "engine/cache_item.h"

#include "engine/app_format.h"
#include "platform/json.h"

QString CacheItem::formattedSize() const { return AppFormat::bytes(bytes); }

std::optional<CacheItem> CacheItem::fromJson(const QJsonValue& value) {
    Json::ObjectReader reader(value);
    // The braces fill members in declaration order and are evaluated left to right, so these reads
    // must follow the struct's field order. Category and safety are parsed from the same raw text
    // that rawValue writes in toJson.
    CacheItem item{
        reader.uuid(QStringLiteral("id")),
        reader.string(QStringLiteral("name")),
        reader.string(QStringLiteral("path")),
        reader.integer(QStringLiteral("bytes")),
        reader.take(fromRawValue<CacheCategory>(reader.string(QStringLiteral("category")))),
        reader.take(fromRawValue<CacheSafety>(reader.string(QStringLiteral("safety")))),
        reader.string(QStringLiteral("detail")),
        reader.string(QStringLiteral("genericName")),
        reader.string(QStringLiteral("willComeBack")),
    };
    // One failed read anywhere discards the whole item rather than keeping a partly filled one.
    if (!reader.ok())
        return std::nullopt;
    return item;
}

QJsonObject toJson(const CacheItem& item) {
    return QJsonObject{
        {QStringLiteral("id"), Json::fromUuid(item.id)},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("path"), item.path},
        {QStringLiteral("bytes"), item.bytes},
        {QStringLiteral("category"), rawValue(item.category)},
        {QStringLiteral("safety"), rawValue(item.safety)},
        {QStringLiteral("detail"), item.detail},
        {QStringLiteral("genericName"), item.genericName},
        {QStringLiteral("willComeBack"), item.willComeBack},
    };
}

// Enums are hashed as their int values; the fields hashed are the nine that toJson writes.
size_t qHash(const CacheItem& item, size_t seed) {
    return qHashMulti(seed, item.id, item.name, item.path, item.bytes, int(item.category), int(item.safety),
                      item.detail, item.genericName, item.willComeBack);
}
