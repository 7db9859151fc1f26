/*
 * Moves picked findings to the Trash one by one. The never-touch list is checked first, and each
 * outcome is sorted into records, names, a byte total or a failure line. A separate function maps
 * the recorded moves back to the ids of the picked findings.
 */
#include "app/finding_removal.h"

#include "engine/byte_count.h"
#include "engine/cache_cleaner.h"

namespace FindingRemoval {

Result moveAll(const QList<CacheItem>& picked, const NeverTouch::ProtectedPaths& protectedPaths,
               const std::function<TrashOutcome(const QString&)>& moveToTrash, std::stop_token stop) {
    Result result;
    for (const CacheItem& item : picked) {
        // Stop is checked only before each item, so a move already in progress completes and is
        // counted.
        if (stop.stop_requested())
            break;
        TrashOutcome outcome;
        if (protectedPaths.contains(item.path))
            outcome.error = CacheCleaner::CleanError::blocked(item.path).message();
        else
            outcome = moveToTrash(item.path);
        if (outcome.error) {
            result.failures.append(item.name + QStringLiteral(": ") + *outcome.error);
            continue;
        }
        if (!outcome.trashPath)
            continue;
        result.records.append(TrashRecord{item.path, *outcome.trashPath, item.bytes, item.name});
        result.names.append(item.name);
        // The total is built through ByteCount::add rather than plain addition.
        result.total = ByteCount::add(result.total, item.bytes);
    }
    return result;
}

QSet<QUuid> movedIDs(const Result& result, const QList<CacheItem>& picked) {
    QSet<QUuid> moved;
    for (const TrashRecord& record : result.records) {
        // Matching is done by original path. If several picked items share a path, only the first
        // of them gets its id recorded.
        const auto item = std::find_if(picked.begin(), picked.end(),
                                       [&record](const CacheItem& i) { return i.path == record.originalPath; });
        if (item != picked.end())
            moved.insert(item->id);
    }
    return moved;
}

} // namespace FindingRemoval
