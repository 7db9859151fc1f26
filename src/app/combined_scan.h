#pragma once

#include "app/app_services.h"

#include <QList>

#include <functional>

// The background side of a combined scan: the cache scan, the large-file
// search and the app listing run at once, and a coordinator waits for the
// three on a thread of its own before it hands over their results; the
// storage map is measured beside them. Every report is made on a background
// thread, and the receiver moves it to the main thread. The functions take
// copies of what they need and keep no state.
namespace CombinedScan {

struct Results {
    QList<CacheItem> findings;
    QList<LargeFileItem> largeFiles;
    QList<AppLeftover> apps;
};

struct ProbeReports {
    std::function<void(const ScanProgress&)> cacheScanProgress;
    std::function<void()> largeFilesEnded;
    std::function<void(const QList<AppLeftover>&)> appsEnded;
    std::function<void(const Results&)> allEnded; // after the three
};

void runProbes(const AppServices& services, const CacheScanOptions& options, qint64 largeFileThreshold,
               ProbeReports reports);

struct MapReports {
    AppServices::MapProgressHandler progress;
    std::function<void()> awaitingFinderAllow;
    std::function<void(const QList<MapSlice>&)> ended;
};

void measureStorageMap(const AppServices& services, const DiskInfo& disk, MapReports reports);

// The large-file threshold of the settings: max(largeFileMinMB, 50) decimal
// megabytes, saturating at the qint64 limit.
qint64 largeFileThreshold(qint64 largeFileMinMB);

} // namespace CombinedScan
