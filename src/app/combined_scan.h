#pragma once

#include "app/app_services.h"
#include "app/main_hop.h"
#include "app/scan_progress_blend.h"

#include <QList>

#include <functional>
#include <stop_token>

// The combined scan and the storage-map measurement, with their state. The
// cache scan, the large-file search and the app listing run at once on the
// background executor while a coordinator waits for the three on a thread of
// its own; the storage map is measured beside them, and the reports of a
// measurement are dropped once a newer one has started; the progress of the
// two parts is blended. Lives on the main thread inside the application
// state, which it tells of every step through Owner, on the main thread and
// never after this object is gone.
class CombinedScan {
public:
    struct Results {
        QList<CacheItem> findings;
        QList<LargeFileItem> largeFiles;
        QList<AppLeftover> apps;
    };

    struct Owner {
        std::function<void(bool post)> progressChanged; // progress() changed; post it when asked
        std::function<void()> changed;                  // post a state change
        std::function<void(const QList<AppLeftover>&)> appsListed;
        std::function<void(const Results&)> probesEnded; // store the three probes' results
        std::function<void(const QList<MapSlice>&)> storageMapMeasured;
        std::function<void()> awaitingFinderAllow;
        std::function<void()> ended; // both parts of the scan have ended
    };

    CombinedScan(AppServices services, Owner owner);

    bool isScanning() const { return m_scanning; }
    bool isMeasuringStorageMap() const { return m_measuring; }
    qint64 storageMapGeneration() const { return m_generation; }
    const ScanProgressBlend& blend() const { return m_blend; }

    // A scan runs from here on, with a fresh progress.
    void begin();
    // Runs the three probes of the running scan in the background.
    void runProbes(const CacheScanOptions& options, qint64 largeFileThreshold);
    // Measures the storage map of `disk` in the background, as part of the
    // running scan or on its own.
    void measureStorageMap(const DiskInfo& disk, bool forScan);

    // Ends the running scan and storage-map measurement for good: the probes
    // are asked to stop (their child processes end with them) and every report
    // and result still to come is dropped, so nothing of a half-done scan is
    // kept. For the end of the run: nothing may start afterwards.
    void stop();

    // max(largeFileMinMB, 50) decimal megabytes, saturating at the qint64 limit.
    static qint64 largeFileThreshold(qint64 largeFileMinMB);

private:
    friend class AppStateTestAccess; // sets the running flag without a scan

    using Step = std::function<void(CombinedScan&)>;
    // Hands a step to the main queue, where it runs unless the scan was stopped.
    std::function<void(Step)> hopUnlessStopped();
    void finishIfReady();

    AppServices m_services;
    Owner m_owner;
    bool m_scanning = false;
    bool m_measuring = false;
    qint64 m_generation = 0; // of the latest storage-map measurement started
    ScanProgressBlend m_blend;
    std::stop_source m_stop;
    MainHop m_hop;
};
