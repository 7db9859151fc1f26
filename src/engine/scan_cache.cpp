/*
 * Converts ScanCache snapshots and their map slices to and from JSON. Reading goes through
 * Json::ObjectReader, which gathers every field and is checked once with ok() after all the reads;
 * if that check fails, the result is no value. Writing builds a QJsonObject with the same keys.
 * The document functions wrap Json's parse and serialize around these.
 */
#include "engine/scan_cache.h"

#include "platform/json.h"

namespace {

template <typename T>
QJsonArray encodeList(const QList<T>& list) {
    // Each element is encoded with the toJson overload visible for T, including the
    // PersistedMapSlice one declared in the header.
    return Json::fromList(list, [](const T& element) { return toJson(element); });
}

} // namespace

std::optional<ScanCache::PersistedMapSlice> ScanCache::PersistedMapSlice::fromJson(const QJsonValue& value) {
    Json::ObjectReader reader(value);
    PersistedMapSlice slice{
        reader.string(QStringLiteral("name")),
        reader.integer(QStringLiteral("bytes")),
        reader.list<MapChild>(QStringLiteral("children"), &MapChild::fromJson),
    };
    // ok() is checked only after all three reads, so each field is read even when an earlier one
    // fails. If the check fails, the slice is discarded.
    if (!reader.ok())
        return std::nullopt;
    return slice;
}

std::optional<ScanCache> ScanCache::fromJson(const QJsonValue& value) {
    Json::ObjectReader reader(value);
    // The initialiser must follow the struct's field order: savedAt, items, map, largeFiles, apps,
    // then diskTotal, diskUsed and diskFree.
    ScanCache cache{
        reader.date(QStringLiteral("savedAt")),
        reader.list<CacheItem>(QStringLiteral("items"), &CacheItem::fromJson),
        reader.list<PersistedMapSlice>(QStringLiteral("map"), &PersistedMapSlice::fromJson),
        reader.list<LargeFileItem>(QStringLiteral("largeFiles"), &LargeFileItem::fromJson, {}),
        reader.list<AppLeftover>(QStringLiteral("apps"), &AppLeftover::fromJson, {}),
        reader.integer(QStringLiteral("diskTotal")),
        reader.integer(QStringLiteral("diskUsed")),
        reader.integer(QStringLiteral("diskFree")),
    };
    // Any field that fails to read discards the whole snapshot.
    if (!reader.ok())
        return std::nullopt;
    return cache;
}

// The key names must match those fromJson reads, or a saved slice will not load back.
QJsonObject toJson(const ScanCache::PersistedMapSlice& slice) {
    return QJsonObject{
        {QStringLiteral("name"), slice.name},
        {QStringLiteral("bytes"), slice.bytes},
        {QStringLiteral("children"), encodeList(slice.children)},
    };
}

// Writes the same eight keys that fromJson reads; renaming one here without renaming it there
// breaks loading of saved snapshots.
QJsonObject toJson(const ScanCache& cache) {
    return QJsonObject{
        {QStringLiteral("savedAt"), Json::fromDate(cache.savedAt)},
        {QStringLiteral("items"), encodeList(cache.items)},
        {QStringLiteral("map"), encodeList(cache.map)},
        {QStringLiteral("largeFiles"), encodeList(cache.largeFiles)},
        {QStringLiteral("apps"), encodeList(cache.apps)},
        {QStringLiteral("diskTotal"), cache.diskTotal},
        {QStringLiteral("diskUsed"), cache.diskUsed},
        {QStringLiteral("diskFree"), cache.diskFree},
    };
}

QByteArray encodeScanCacheDocument(const ScanCache& cache) { return Json::serializeDocument(toJson(cache)); }

std::optional<ScanCache> decodeScanCacheDocument(const QByteArray& data) {
    const std::optional<QJsonValue> document = Json::parseDocument(data);
    // Bytes that do not parse and a parsed document that is not a valid snapshot both give
    // nothing.
    if (!document)
        return std::nullopt;
    return ScanCache::fromJson(*document);
}
