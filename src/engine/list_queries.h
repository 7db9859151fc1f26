#pragma once

#include "engine/app_leftover.h"
#include "engine/cache_item.h"
#include "engine/clean_group.h"
#include "engine/large_file_item.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The searches, filters and sums over the lists the screens show: pure
// functions, recomputed on every read. A search compares lower-cased texts by
// substring; an empty search keeps everything.
namespace ListQueries {

// Findings of `group` (all without one) whose name, kind name or path holds
// `search`; everyday before builders, larger first, otherwise in list order.
QList<CacheItem> visibleFindings(const QList<CacheItem>& items, std::optional<CleanGroup> group, const QString& search);

// The findings whose id is picked, in list order.
QList<CacheItem> picked(const QList<CacheItem>& items, const QSet<QUuid>& ids);

QList<CacheItem> inGroup(const QList<CacheItem>& items, CleanGroup group);

// The finding with `id`, if listed.
std::optional<CacheItem> withID(const QList<CacheItem>& items, const QUuid& id);

// Saturating sum of the bytes of the findings that `keep` accepts.
qint64 bytesWhere(const QList<CacheItem>& items, const std::function<bool(const CacheItem&)>& keep);

// Apps whose name holds `search`.
QList<AppLeftover> visibleApps(const QList<AppLeftover>& apps, const QString& search);

// Large files whose name, kind or shown folder holds `search`.
QList<LargeFileItem> visibleLargeFiles(const QList<LargeFileItem>& files, const QString& search);

// The apps' bytes; an app inside another listed app's bundle is not counted again.
qint64 appsBytes(const QList<AppLeftover>& apps);

// The large files' bytes; with `ids`, only of those picked.
qint64 largeFilesBytes(const QList<LargeFileItem>& files, const std::optional<QSet<QUuid>>& ids = std::nullopt);

} // namespace ListQueries
