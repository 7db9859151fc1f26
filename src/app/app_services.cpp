#include "app/app_services.h"

#include "platform/file_services.h"
#include "platform/trash.h"

namespace {

TrashOutcome plainMoveToTrash(const QString& path) {
    const Trash::MoveResult result = Trash::moveToTrash(path);
    TrashOutcome outcome;
    if (!result.ok) outcome.error = result.error;
    else if (!result.trashPath.isEmpty()) outcome.trashPath = result.trashPath;
    return outcome;
}

} // namespace

AppServices AppServices::live() {
    AppServices s;
    s.currentDisk = [] {
        const FileServices::VolumeCapacity capacity = FileServices::dataVolumeCapacity();
        const qint64 used = capacity.total - capacity.available;
        return DiskInfo{capacity.total, used >= 1 ? used : 0, capacity.available};
    };
    s.scanCaches = [](const CacheScanOptions&, const ScanProgressHandler&) { return QList<CacheItem>{}; };
    s.scanLargeFiles = [](qint64, const QString&) { return QList<LargeFileItem>{}; };
    s.scanApps = [](const QString&) { return QList<AppLeftover>{}; };
    s.measureStorageMap = [](const DiskInfo&, const MapProgressHandler&, const std::function<void()>&) {
        return QList<MapSlice>{};
    };
    s.moveFindingToTrash = [](const QString&) { return TrashOutcome{std::nullopt, QStringLiteral("Not available")}; };
    s.restoreFromTrash = [](const TrashRecord&) -> std::optional<QString> { return QStringLiteral("Not available"); };
    s.findInTrash = [](const QString& originalPath) { return Trash::findByOriginalPath(originalPath); };
    s.trashItem = plainMoveToTrash;
    s.recycle = [](const QStringList& paths) {
        RecycleOutcome outcome;
        for (const QString& path : paths) {
            const TrashOutcome moved = plainMoveToTrash(path);
            if (moved.trashPath) outcome.moved.append({path, *moved.trashPath});
            else if (moved.error && !outcome.error) outcome.error = moved.error;
        }
        return outcome;
    };
    s.now = [] { return QDateTime::currentDateTimeUtc(); };
    s.homeDirectory = [] { return FileServices::homeDirectory(); };
    return s;
}
