/*
 * Runs one combined scan from the main thread: begin() marks it running, runProbes() starts a
 * coordinator that launches the cache, large-file and app probes and waits for all three, and
 * measureStorageMap() measures the map beside them. All background results come back to the main
 * queue through one hop that drops any step once stop() has been called. Progress from both parts
 * is fed into m_blend. Whichever part ends last calls finishIfReady(), and that call tells the
 * owner the scan has ended. Measurement steps also carry a generation number, so only the newest
 * measurement is heard.
 */
#include "app/combined_scan.h"

#include "engine/byte_count.h"
#include "platform/dispatch.h"

#include <algorithm>
#include <limits>
#include <memory>

CombinedScan::CombinedScan(AppServices services, Owner owner) :
    m_services(std::move(services)), m_owner(std::move(owner)) {}

void CombinedScan::begin() {
    // The flag is set before the owner is told, so a listener that reads isScanning() during
    // changed() already sees the scan as running.
    m_scanning = true;
    m_blend.start();
    m_owner.changed();
    m_owner.progressChanged(true);
}

std::function<void(CombinedScan::Step)> CombinedScan::hopUnlessStopped() {
    // The stop check runs when the step itself runs on the main queue, not when it is handed over.
    // So steps already queued before stop() are dropped as well.
    return [hop = m_hop.hopTo(*this)](Step step) {
        hop([step = std::move(step)](CombinedScan& scan) {
            if (!scan.m_stop.stop_requested())
                step(scan);
        });
    };
}

void CombinedScan::stop() {
    // The owner is not told of the stop, and any finishIfReady() still to come returns early
    // because m_scanning is now false.
    m_stop.request_stop();
    m_scanning = false;
    m_measuring = false;
}

void CombinedScan::runProbes(const CacheScanOptions& options, qint64 largeFileThreshold) {
    const auto hop = hopUnlessStopped();
    // The coordinator runs off the main thread, so it captures copies and a token and never
    // touches this object directly.
    const AppServices services = m_services;
    const std::stop_token stop = m_stop.get_token();
    // The coordinator blocks its thread on the group; the background executor
    // grows for it, so the three tasks always get threads of their own.
    Dispatch::globalAsync([services, options, largeFileThreshold, hop, stop] {
        // Each slot is written by one task before it leaves the group and read after the wait.
        auto results = std::make_shared<Results>();
        Dispatch::Group group; // copies share one count

        group.enter();
        Dispatch::globalAsync([services, options, results, hop, group, stop]() mutable {
            results->findings = services.scanCaches(
                options,
                [hop](const ScanProgress& report) {
                    hop([report](CombinedScan& scan) {
                        // The blend decides from each cache report whether the new progress is
                        // worth posting; its answer is passed on as the post flag.
                        scan.m_owner.progressChanged(scan.m_blend.cacheScanReported(report));
                    });
                },
                stop);
            group.leave();
        });

        group.enter();
        Dispatch::globalAsync([services, options, largeFileThreshold, results, hop, group, stop]() mutable {
            results->largeFiles = services.scanLargeFiles(largeFileThreshold, options.home, stop);
            hop([](CombinedScan& scan) {
                scan.m_blend.largeFilesEnded();
                scan.m_owner.progressChanged(true);
            });
            group.leave();
        });

        group.enter();
        Dispatch::globalAsync([services, options, results, hop, group, stop]() mutable {
            results->apps = services.scanApps(options.home, stop);
            hop([apps = results->apps](CombinedScan& scan) {
                scan.m_owner.appsListed(apps);
                scan.m_blend.appsEnded();
                scan.m_owner.progressChanged(true);
                scan.m_owner.changed();
            });
            group.leave();
        });

        // This blocks the coordinator until all three tasks have left the group, so every slot of
        // results is written before it is read here.
        group.wait();
        // The results are copied into the step, so the main thread holds its own lists rather than
        // the shared block.
        hop([results = *results](CombinedScan& scan) {
            scan.m_owner.probesEnded(results);
            const qint64 found = ByteCount::sum(results.findings, [](const CacheItem& item) { return item.bytes; });
            // The blend gets the summed bytes and the number of findings for its totals.
            scan.m_blend.probesEnded(found, results.findings.size());
            scan.m_owner.progressChanged(true);
            // If the storage map is still being measured, this returns without ending the scan;
            // the map's own end step calls it again.
            scan.finishIfReady();
        });
    });
}

void CombinedScan::measureStorageMap(const DiskInfo& disk, bool forScan) {
    m_measuring = true;
    if (forScan)
        m_blend.mapStarted();
    // Example: measurement 1 starts, then measurement 2 makes m_generation 2. Every report of 1,
    // including its end, then fails the check below. So m_measuring stays true until measurement 2
    // ends.
    const qint64 generation = ++m_generation;
    m_owner.changed();

    // Every report carries its generation; one that is no longer current is dropped.
    auto hop = [mainHop = hopUnlessStopped(), generation](Step step) {
        mainHop([generation, step = std::move(step)](CombinedScan& scan) {
            if (scan.m_generation == generation)
                step(scan);
        });
    };
    const auto progress = [hop](double fraction, const QString& phase) {
        hop([fraction, phase](CombinedScan& scan) {
            scan.m_blend.mapReported(fraction, phase);
            // When the measurement runs on its own, no scan progress is posted; only a plain state
            // change is.
            if (scan.m_scanning)
                scan.m_owner.progressChanged(true);
            else
                scan.m_owner.changed();
        });
    };
    const auto awaitingFinderAllow = [hop] {
        hop([](CombinedScan& scan) {
            scan.m_blend.setAwaitingFinderAllow(true);
            if (scan.m_scanning)
                scan.m_owner.progressChanged(true);
            scan.m_owner.awaitingFinderAllow();
        });
    };
    Dispatch::globalAsync([services = m_services, disk, hop, progress, awaitingFinderAllow, stop = m_stop.get_token()] {
        const QList<MapSlice> slices = services.measureStorageMap(disk, progress, awaitingFinderAllow, stop);
        hop([slices](CombinedScan& scan) {
            scan.m_owner.storageMapMeasured(slices);
            // Only the current generation reaches this step, so a superseded measurement never
            // clears the flag.
            scan.m_measuring = false;
            scan.m_blend.mapEnded();
            if (scan.m_scanning) {
                scan.m_owner.progressChanged(true);
                scan.finishIfReady();
            } else {
                scan.m_owner.changed();
            }
        });
    });
}

void CombinedScan::finishIfReady() {
    if (!m_scanning || !m_blend.bothEnded())
        return;
    // The flag is cleared before ended() is called, so a second call arriving from the other part
    // returns at the check above.
    m_scanning = false;
    m_owner.ended();
}

qint64 CombinedScan::largeFileThreshold(qint64 largeFileMinMB) {
    constexpr qint64 megabyte = 1'000'000;
    // Example: 30 is raised to 50, which gives 50,000,000 bytes. Any mb above max/1,000,000
    // (9,223,372,036,854) would overflow the product, so the qint64 maximum is returned instead.
    const qint64 mb = std::max<qint64>(largeFileMinMB, 50);
    if (mb > std::numeric_limits<qint64>::max() / megabyte)
        return std::numeric_limits<qint64>::max();
    return mb * megabyte;
}
