#pragma once

#include "engine/app_leftover.h"
#include "engine/cache_item.h"
#include "engine/large_file_item.h"
#include "engine/map_child.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Snapshot of the last completed scan.
// ScanCache{savedAt, items, map, largeFiles, apps, diskTotal, diskUsed, diskFree}.
//
// JSON: toJson(const ScanCache&) / ScanCache::fromJson; "largeFiles" and
// "apps" are empty when missing or null, every other key is required.
// toJson(const ScanCache::PersistedMapSlice&) / PersistedMapSlice::fromJson
// require "name", "bytes", "children". Whole snapshot document:
// encodeScanCacheDocument / decodeScanCacheDocument.
struct ScanCache {
    // A MapSlice without identifier and colour.
    struct PersistedMapSlice {
        QString name{};
        qint64 bytes = 0;
        QList<MapChild> children{};

        static std::optional<PersistedMapSlice> fromJson(const QJsonValue& value);

        bool operator==(const PersistedMapSlice&) const = default;
    };

    QDateTime savedAt{};
    QList<CacheItem> items{};
    QList<PersistedMapSlice> map{};
    QList<LargeFileItem> largeFiles{};
    QList<AppLeftover> apps{};
    qint64 diskTotal = 0;
    qint64 diskUsed = 0;
    qint64 diskFree = 0;

    static std::optional<ScanCache> fromJson(const QJsonValue& value);

    bool operator==(const ScanCache&) const = default;
};

QJsonObject toJson(const ScanCache::PersistedMapSlice& slice);
QJsonObject toJson(const ScanCache& cache);
QByteArray encodeScanCacheDocument(const ScanCache& cache);
// Nothing when the data is not one valid snapshot object.
std::optional<ScanCache> decodeScanCacheDocument(const QByteArray& data);
