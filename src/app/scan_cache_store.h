#pragma once

#include "engine/scan_cache.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The last scan as the preferences keep it, so a relaunch shows it at once.
namespace ScanCacheStore {

// The last scan stored under `key` when it is at most `maxAge` seconds old at
// `now` (one saved in the future counts as new). One that is too old is
// removed; one that cannot be read is kept aside and left in place.
std::optional<ScanCache> load(const QString& key, const QDateTime& now, double maxAge);

// Replaces what is stored under `key`.
void save(const QString& key, const ScanCache& cache);

} // namespace ScanCacheStore
