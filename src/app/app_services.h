#pragma once

#include "engine/app_leftover.h"
#include "engine/cache_item.h"
#include "engine/disk_info.h"
#include "engine/large_file_item.h"
#include "engine/map_slice.h"
#include "engine/never_touch.h"
#include "engine/scan_progress.h"
#include "engine/trash_record.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

// What the cache scan of one combined scan is asked to do.
struct CacheScanOptions {
    QString home;
    bool includeEveryday = true;
    bool includeBuilders = true;
    bool includeBackups = true;
    NeverTouch::ProtectedPaths protectedPaths;
};

// Outcome of one move to the Trash: the item's place in the Trash (absent when
// the system gives none), or the message of the failure.
struct TrashOutcome {
    std::optional<QString> trashPath;
    std::optional<QString> error;
};

// Outcome of moving several files at once: each moved original with its place
// in the Trash, in the order the mover reports them, and the mover's error.
struct RecycleOutcome {
    QList<QPair<QString, QString>> moved;
    std::optional<QString> error;
};

// Everything AppState asks of the engine and the platform, as replaceable
// functions, so its logic can be driven with fakes. The probes, the finding
// mover, the Trash look-ups and moves back of a restore, measure, recycle and
// trashItem for large files run on background threads; the rest on the main
// thread. A probe, look-up or measure given a stop token ends soon after it is
// requested (its child processes ended) and what it returns then is not used.
struct AppServices {
    using ScanProgressHandler = std::function<void(const ScanProgress&)>;
    using MapProgressHandler = std::function<void(double fraction, const QString& label)>;

    std::function<DiskInfo()> currentDisk;
    std::function<QList<CacheItem>(const CacheScanOptions&, const ScanProgressHandler&, std::stop_token)> scanCaches;
    std::function<QList<LargeFileItem>(qint64 minBytes, const QString& home, std::stop_token)> scanLargeFiles;
    std::function<QList<AppLeftover>(const QString& home, std::stop_token)> scanApps;
    std::function<QList<MapSlice>(const DiskInfo&, const MapProgressHandler&,
                                  const std::function<void()>& onAwaitingFinderAllow, std::stop_token)>
        measureStorageMap;

    // The Trash mover for findings: refuses never-touch paths and anything
    // outside the allowed cache folders.
    std::function<TrashOutcome(const QString& path)> moveFindingToTrash;
    // Moves one recorded item back; the failure's message, or none on success.
    std::function<std::optional<QString>(const TrashRecord&)> restoreFromTrash;
    // Places in the Trash of the items moved from `originalPaths` that are
    // still there, by original path as given; each Trash is read once.
    std::function<QHash<QString, QString>(const QStringList& originalPaths, std::stop_token)> findInTrash;
    // The original path that the Trash records for the item at `trashPath`.
    std::function<std::optional<QString>(const QString& trashPath)> recordedOriginal;
    // Space the items at `paths` take together, or none when it cannot be told.
    std::function<std::optional<qint64>(const QStringList& paths, std::stop_token)> measure;
    // The plain move to the Trash (large files, app bundles).
    std::function<TrashOutcome(const QString& path)> trashItem;
    // Moves several files to the Trash in one call (large-file removal); once
    // `stop` is requested it moves no further file after the one in hand.
    std::function<RecycleOutcome(const QStringList& paths, std::stop_token stop)> recycle;

    std::function<QDateTime()> now;
    std::function<QString()> homeDirectory;
    // Shows one modal alert and returns when the user has closed it. Without a
    // presenter (headless), the alert is skipped. `details` (may be empty) is
    // the alert's longer text, shown on request.
    using AlertPresenter =
        std::function<void(const QString& message, const QString& informative, const QString& details)>;
    AlertPresenter presentAlert;

    // The real engine probes, Trash and clock.
    static AppServices live();
};
