/*
 * Fills an AppServices with the real engine and platform calls. Each field is a lambda that passes
 * its arguments and stop token on to one probe, the cleaner, the Trash, the folder sizer or the
 * clock. A CleanError thrown by the cleaner is turned into a message value instead of being passed
 * on. Plain moves of single items and the recycle loop both go through plainMoveToTrash, which
 * turns the Trash's MoveResult into a TrashOutcome.
 */
#include "app/app_services.h"

#include "engine/apps_probe.h"
#include "engine/cache_cleaner.h"
#include "engine/cache_scanner.h"
#include "engine/disk_probe.h"
#include "engine/folder_sizer.h"
#include "engine/large_files_probe.h"
#include "engine/storage_map_probe.h"
#include "platform/file_services.h"
#include "platform/trash.h"

namespace {

// Items left in the Trash by a restore may be whole cache folders.
constexpr double kMeasureTimeout = 30.0;

TrashOutcome plainMoveToTrash(const QString& path) {
    const Trash::MoveResult result = Trash::moveToTrash(path);
    TrashOutcome outcome;
    // On failure only the error is set. On success the Trash place is set when the system gave
    // one; when it gave none, the outcome holds neither.
    if (!result.ok)
        outcome.error = result.error;
    else if (!result.trashPath.isEmpty())
        outcome.trashPath = result.trashPath;
    return outcome;
}

} // namespace

AppServices AppServices::live() {
    AppServices s;
    s.currentDisk = [] { return DiskProbe::current(); };
    // Unpacks the options into the scanner's separate arguments.
    s.scanCaches = [](const CacheScanOptions& o, const ScanProgressHandler& onProgress, std::stop_token stop) {
        return CacheScanner::scan(o.home, o.includeEveryday, o.includeBuilders, o.includeBackups, o.protectedPaths,
                                  onProgress, std::move(stop));
    };
    s.scanLargeFiles = [](qint64 minBytes, const QString& home, std::stop_token stop) {
        return LargeFilesProbe::scan(minBytes, home, std::move(stop));
    };
    s.scanApps = [](const QString& home, std::stop_token stop) { return AppsProbe::scan(home, std::move(stop)); };
    s.measureStorageMap = [](const DiskInfo& disk, const MapProgressHandler& onProgress,
                             const std::function<void()>& onAwaitingFinderAllow, std::stop_token stop) {
        // Always measures the default locations; only the slices of the result are kept.
        return StorageMapProbe::measure(disk, onProgress, onAwaitingFinderAllow, StorageMapProbe::defaultLocations(),
                                        std::move(stop))
            .slices;
    };
    s.moveFindingToTrash = [](const QString& path) {
        try {
            // Only CleanError is caught here; any other exception passes on to the caller.
            return TrashOutcome{CacheCleaner::moveToTrash(path), std::nullopt};
        } catch (const CacheCleaner::CleanError& error) {
            return TrashOutcome{std::nullopt, error.message()};
        }
    };
    s.restoreFromTrash = [](const TrashRecord& record) -> std::optional<QString> {
        try {
            CacheCleaner::restoreFromTrash(record);
            return std::nullopt;
        } catch (const CacheCleaner::CleanError& error) {
            return error.message();
        }
    };
    s.findInTrash = [](const QStringList& originalPaths, std::stop_token stop) {
        return Trash::findByOriginalPaths(originalPaths, std::move(stop));
    };
    s.recordedOriginal = [](const QString& trashPath) { return Trash::originalPathOf(trashPath); };
    // Every measure call passes the same kMeasureTimeout to the folder sizer.
    s.measure = [](const QStringList& paths, std::stop_token stop) {
        return FolderSizer::totalBytes(paths, kMeasureTimeout, std::move(stop));
    };
    s.trashItem = plainMoveToTrash;
    // The stop token is checked before each path, so the file in hand is always finished. The loop
    // continues after a failure and keeps only the first error. With paths a, b and c, where b
    // fails with "denied" and c fails with "busy", the outcome lists a as moved and holds the
    // error "denied".
    s.recycle = [](const QStringList& paths, std::stop_token stop) {
        RecycleOutcome outcome;
        for (const QString& path : paths) {
            if (stop.stop_requested())
                break;
            const TrashOutcome moved = plainMoveToTrash(path);
            // A move that reports neither a Trash place nor an error appears in neither list.
            if (moved.trashPath)
                outcome.moved.append({path, *moved.trashPath});
            else if (moved.error && !outcome.error)
                outcome.error = moved.error;
        }
        return outcome;
    };
    s.now = [] { return QDateTime::currentDateTimeUtc(); };
    s.homeDirectory = [] { return FileServices::homeDirectory(); };
    return s;
}
