#include "app/trash_restore.h"

#include "platform/file_services.h"

#include <QDir>

#include <algorithm>

namespace TrashRestore {

QList<TrashRecord> recordsFor(const HistoryEntry& entry, const AppServices& services) {
    const auto stillThere = [&services](const TrashRecord& r) {
        return FileServices::itemExists(r.trashURL) &&
               services.recordedOriginal(r.trashURL) == QDir::cleanPath(r.originalPath);
    };
    const QList<TrashRecord> stored = entry.trashRecords();
    if (!stored.isEmpty() && std::all_of(stored.begin(), stored.end(), stillThere))
        return stored;
    QList<TrashRecord> records;
    for (const QString& path : entry.paths) {
        const auto present = std::find_if(stored.begin(), stored.end(), [&path, &stillThere](const TrashRecord& r) {
            return r.originalPath == path && stillThere(r);
        });
        if (present != stored.end())
            records.append(*present);
        else if (const std::optional<QString> inTrash = services.findInTrash(path))
            records.append(TrashRecord{path, *inTrash, 0, FileServices::lastPathComponent(path)});
    }
    return records;
}

Counts restoreEach(const QList<TrashRecord>& records,
                   const std::function<std::optional<QString>(const TrashRecord&)>& restore, qint64 missing) {
    Counts counts;
    counts.missing = missing;
    for (const TrashRecord& record : records) {
        if (!FileServices::itemExists(record.trashURL))
            ++counts.missing;
        else if (restore(record))
            ++counts.failed;
        else
            ++counts.restored;
    }
    return counts;
}

} // namespace TrashRestore
