// Combined scan, storage-map measurement and the on-demand loaders.
#include "app/app_state.h"

#include "app/settings_store.h"
#include "platform/dispatch.h"

#include <cmath>
#include <limits>

// Cells one combined scan shares between its coordinator, its tasks and the
// main thread. Each result slot is written by one task before it leaves the
// group and read by the merge after the wait.
struct AppState::ScanRun {
    // Filled by the cache scan task and read only by the merge after the group wait.
    QList<CacheItem> findings;
    QList<LargeFileItem> largeFiles;
    QList<AppLeftover> apps;
    double lastPostedFraction = -1; // main thread only
};

// Settings below 50 MB are raised to 50: a setting of 20 gives 50,000,000 bytes. A value that
// would overflow on multiplying returns the largest qint64.
qint64 AppState::largeFileThreshold(qint64 largeFileMinMB) {
    constexpr qint64 megabyte = 1'000'000;
    const qint64 mb = std::max<qint64>(largeFileMinMB, 50);
    if (mb > std::numeric_limits<qint64>::max() / megabyte) return std::numeric_limits<qint64>::max();
    return mb * megabyte;
}

void AppState::startScan() {
    // One scan at a time, and never during a cleanup, since clearing items_ would remove rows the
    // cleanup is about to match.
    if (isScanning_ || isCleaning_) return;
    isScanning_ = true;
    items_.clear();
    selected_.clear();
    selectedItemID_.reset();
    largeFiles_.clear();
    largeFileSelection_.clear();

    junkScanFraction_ = 0;
    mapScanFraction_ = 0;
    junkScanFinished_ = false;
    mapScanFinished_ = false;
    scanFoundBytes_ = 0;
    scanFoundCount_ = 0;
    mapPhaseLabel_ = QStringLiteral("Disk map");
    awaitingFinderAllow_ = false;
    scanProgress_ = ScanProgress{0, QStringLiteral("Starting scan…"), 0, 0, std::nullopt};

    disk_ = services_.currentDisk();
    post();
    // Progress is shown before any task starts. The map measure is started as part of this scan,
    // so both finish flags must be set before the scan can end.
    publishCombinedScanProgress(true);
    beginStorageMapMeasure(true);

    // Settings are read once; changes made during the scan take effect on the next scan.
    const AppSettings settings = SettingsStore::current();
    CacheScanOptions options;
    options.home = services_.homeDirectory();
    options.includeEveryday = settings.scanEveryday;
    options.includeBuilders = settings.scanBuilders;
    options.includeBackups = settings.scanBackups;
    options.protectedPaths = settings.protectedPaths;
    const qint64 threshold = largeFileThreshold(settings.largeFileMinMB);

    // The coordinator blocks its thread on the group; the background executor
    // grows for it, so the three tasks always get threads of their own.
    const AppServices services = services_;
    const Hop hop = mainHop();
    // Shared by all three tasks and the merge; the shared pointer keeps it alive until the last
    // copy is released.
    auto run = std::make_shared<ScanRun>();

    Dispatch::globalAsync([services, options, threshold, run, hop] {
        Dispatch::Group group; // copies share one count

        // Entering before dispatch ensures the wait cannot pass before the task has been counted.
        group.enter();
        Dispatch::globalAsync([services, options, run, hop, group]() mutable {
            run->findings = services.scanCaches(options, [run, hop](const ScanProgress& report) {
                hop([run, report](AppState& state) {
                    // The cache scan fills at most 88% of the junk share; later stages lift it to
                    // 0.93, 0.97 and finally 1.
                    state.junkScanFraction_ = std::min(report.fraction * 0.88, 0.88);
                    state.scanFoundBytes_ = report.foundBytes;
                    state.scanFoundCount_ = report.foundCount;
                    const double shown = state.junkScanFinished_ && state.mapScanFinished_
                        ? 1.0
                        : std::min(0.78 * state.junkScanFraction_ + 0.22 * state.mapScanFraction_, 0.99);
                    // The UI is notified only on the final report or when the shown fraction has
                    // risen by at least one point. lastPostedFraction starts at -1, so the first
                    // report always notifies.
                    const bool notify = report.fraction >= 1 || shown - run->lastPostedFraction >= 0.01;
                    if (notify) run->lastPostedFraction = shown;
                    state.publishCombinedScanProgress(notify);
                });
            });
            group.leave();
        });

        group.enter();
        Dispatch::globalAsync([services, options, threshold, run, hop, group]() mutable {
            run->largeFiles = services.scanLargeFiles(threshold, options.home);
            hop([](AppState& state) {
                state.junkScanFraction_ = std::max(state.junkScanFraction_, 0.93);
                state.publishCombinedScanProgress(true);
            });
            group.leave();
        });

        group.enter();
        Dispatch::globalAsync([services, options, run, hop, group]() mutable {
            QList<AppLeftover> apps = services.scanApps(options.home);
            run->apps = apps;
            // The app list is published as soon as it is ready, so the apps view fills before the
            // other tasks finish. The merge then sets it again from run.
            hop([apps](AppState& state) {
                state.apps_ = apps;
                state.junkScanFraction_ = std::max(state.junkScanFraction_, 0.97);
                state.publishCombinedScanProgress(true);
                state.post();
            });
            group.leave();
        });

        // Blocks this coordinator thread, not the main thread, until all three tasks have left.
        group.wait();

        hop([run](AppState& state) {
            state.items_ = run->findings;
            state.largeFiles_ = run->largeFiles;
            state.apps_ = run->apps;
            state.pickSafeFindingsAndInspect();
            state.scanFoundBytes_ = state.totalFoundBytes();
            // The live counter is kept if it is higher than the merged item count.
            state.scanFoundCount_ = std::max<qint64>(state.scanFoundCount_, state.items_.size());
            state.junkScanFraction_ = 1;
            state.junkScanFinished_ = true;
            state.publishCombinedScanProgress(true);
            // Whichever of this merge and the map measure finishes last ends the scan.
            state.finishCombinedScanIfReady();
        });
    });
}

void AppState::beginStorageMapMeasure(bool forCombinedScan) {
    isMeasuringStorageMap_ = true;
    // A standalone measure leaves the combined progress fields alone.
    if (forCombinedScan) {
        mapScanFinished_ = false;
        mapScanFraction_ = 0;
    }
    // Each measure gets a new number; a later measure makes every pending report of an earlier one
    // a no-op.
    const qint64 generation = ++storageMapGeneration_;
    disk_ = services_.currentDisk();
    post();

    const DiskInfo disk = disk_;
    const AppServices services = services_;
    // Every report carries its generation; one that is no longer current is dropped.
    auto hop = [mainHop = mainHop(), generation](Step step) {
        mainHop([generation, step = std::move(step)](AppState& state) {
            if (state.storageMapGeneration_ == generation) step(state);
        });
    };

    Dispatch::globalAsync([services, disk, hop] {
        QList<MapSlice> slices = services.measureStorageMap(
            disk,
            [hop](double fraction, const QString& label) {
                hop([fraction, label](AppState& state) {
                    state.mapScanFraction_ = fraction;
                    state.mapPhaseLabel_ = label;
                    if (state.isScanning_) state.publishCombinedScanProgress(true);
                    else state.post();
                });
            },
            [hop] {
                hop([](AppState& state) {
                    state.awaitingFinderAllow_ = true;
                    if (state.isScanning_) state.publishCombinedScanProgress(true);
                    state.showToast(QStringLiteral("If macOS asks to control Finder, click Allow — needed for Photos size."));
                });
            });
        hop([slices](AppState& state) {
            state.storageMapSlices_ = slices;
            state.isMeasuringStorageMap_ = false;
            state.mapScanFraction_ = 1;
            state.mapScanFinished_ = true;
            state.awaitingFinderAllow_ = false;
            // Outside a combined scan only the map view is refreshed; inside one, this completion
            // may be what ends the scan.
            if (state.isScanning_) {
                state.publishCombinedScanProgress(true);
                state.finishCombinedScanIfReady();
            } else {
                state.post();
            }
        });
    });
}

void AppState::publishCombinedScanProgress(bool forceNotify) {
    // Junk scanning weighs 78% and the map 22%, capped at 99% until both finish. For example, junk
    // 1.0 and map 0.4 give 0.868.
    const double blended = std::min(0.78 * junkScanFraction_ + 0.22 * mapScanFraction_, 0.99);
    const double fraction = junkScanFinished_ && mapScanFinished_ ? 1.0 : blended;
    const QString label = junkScanFinished_ && !mapScanFinished_ ? QStringLiteral("Finishing disk map…")
                                                                  : QStringLiteral("Scanning your Mac…");
    // The Finder prompt takes priority, then the current map phase once junk is done. Otherwise
    // live counts are shown once the map has started.
    std::optional<QString> hint;
    if (awaitingFinderAllow_) {
        hint = QStringLiteral("macOS may ask to control Finder — click Allow so Photos can be sized.");
    } else if (junkScanFinished_ && !mapScanFinished_) {
        hint = QStringLiteral("Mapping ") + mapPhaseLabel_ + QStringLiteral("…");
    } else if (!junkScanFinished_ && !mapScanFinished_ && mapScanFraction_ > 0) {
        // std::lround rounds halves away from zero.
        const long percent = std::lround(mapScanFraction_ * 100.0);
        hint = AppFormat::count(scanFoundCount_) + QStringLiteral(" items checked · ") + AppFormat::bytes(scanFoundBytes_)
            + QStringLiteral(" found · disk map ") + QString::number(percent) + QStringLiteral("%");
    }
    scanProgress_ = ScanProgress{fraction, label, scanFoundBytes_, int(scanFoundCount_), hint};
    // Callers pass false to update the stored progress quietly, without a redraw.
    if (forceNotify) post();
}

void AppState::finishCombinedScanIfReady() {
    // Both parts must be done; the first one to finish returns here and the later one completes
    // the scan.
    if (!isScanning_ || !junkScanFinished_ || !mapScanFinished_) return;
    isScanning_ = false;
    awaitingFinderAllow_ = false;
    disk_ = services_.currentDisk();
    post();
    // Runs after the disk figures are refreshed, so the map totals match the current disk.
    patchStorageMapDiskTotals();
    scanProgress_ = ScanProgress{1, items_.isEmpty() ? QStringLiteral("No large caches found") : QStringLiteral("Scan complete"),
                                 scanFoundBytes_, int(scanFoundCount_), std::nullopt};
    saveScanCache();
    post();
}

void AppState::ensureLargeFiles() {
    // An empty result is not remembered, so the next call scans again; a combined scan in progress
    // fills the list itself.
    if (!largeFiles_.isEmpty() || isScanning_ || isScanningLargeFiles_) return;
    isScanningLargeFiles_ = true;
    const qint64 threshold = largeFileThreshold(SettingsStore::current().largeFileMinMB);
    post();
    const auto scanLargeFiles = services_.scanLargeFiles;
    const QString home = services_.homeDirectory();
    inBackground([scanLargeFiles, home, threshold]() -> Step {
        const QList<LargeFileItem> files = scanLargeFiles(threshold, home);
        return [files](AppState& state) {
            state.largeFiles_ = files;
            state.isScanningLargeFiles_ = false;
            state.saveScanCache();
            state.post();
        };
    });
}

void AppState::ensureApps(bool force) {
    // Without force, an existing list is kept; with force, the list is rescanned unless a scan is
    // already running.
    if (!force && !apps_.isEmpty()) return;
    if (isScanning_ || isScanningApps_) return;
    isScanningApps_ = true;
    post();
    const auto scanApps = services_.scanApps;
    const QString home = services_.homeDirectory();
    inBackground([scanApps, home]() -> Step {
        const QList<AppLeftover> apps = scanApps(home);
        return [apps](AppState& state) {
            state.apps_ = apps;
            state.isScanningApps_ = false;
            state.saveScanCache();
            state.post();
        };
    });
}

void AppState::ensureStorageMap() {
    // Measures only when there is no map yet and nothing is measuring. A combined scan already
    // includes a measure.
    if (!storageMapSlices_ && !isMeasuringStorageMap_ && !isScanning_) beginStorageMapMeasure(false);
}
