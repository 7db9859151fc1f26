#include "app/combined_scan.h"

#include "platform/dispatch.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace CombinedScan {

void runProbes(const AppServices& services, const CacheScanOptions& options, qint64 largeFileThreshold,
               ProbeReports reports) {
    // The coordinator blocks its thread on the group; the background executor
    // grows for it, so the three tasks always get threads of their own.
    Dispatch::globalAsync([services, options, largeFileThreshold, reports = std::move(reports)] {
        // Each slot is written by one task before it leaves the group and read after the wait.
        auto results = std::make_shared<Results>();
        Dispatch::Group group; // copies share one count

        group.enter();
        Dispatch::globalAsync([services, options, results, reports, group]() mutable {
            results->findings = services.scanCaches(options, reports.cacheScanProgress);
            group.leave();
        });

        group.enter();
        Dispatch::globalAsync([services, options, largeFileThreshold, results, reports, group]() mutable {
            results->largeFiles = services.scanLargeFiles(largeFileThreshold, options.home);
            reports.largeFilesEnded();
            group.leave();
        });

        group.enter();
        Dispatch::globalAsync([services, options, results, reports, group]() mutable {
            results->apps = services.scanApps(options.home);
            reports.appsEnded(results->apps);
            group.leave();
        });

        group.wait();
        reports.allEnded(*results);
    });
}

void measureStorageMap(const AppServices& services, const DiskInfo& disk, MapReports reports) {
    Dispatch::globalAsync([services, disk, reports = std::move(reports)] {
        reports.ended(services.measureStorageMap(disk, reports.progress, reports.awaitingFinderAllow));
    });
}

qint64 largeFileThreshold(qint64 largeFileMinMB) {
    constexpr qint64 megabyte = 1'000'000;
    const qint64 mb = std::max<qint64>(largeFileMinMB, 50);
    if (mb > std::numeric_limits<qint64>::max() / megabyte)
        return std::numeric_limits<qint64>::max();
    return mb * megabyte;
}

} // namespace CombinedScan
