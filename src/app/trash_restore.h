#pragma once

#include "app/app_services.h"
#include "engine/history_entry.h"

#include <QList>

#include <functional>
#include <optional>

// Bringing the items of one recorded removal back from the Trash.
namespace TrashRestore {

struct Counts {
    qint64 restored = 0;
    qint64 missing = 0; // no longer in the Trash
    qint64 failed = 0;  // in the Trash, but the move back failed
};

// The records with which to restore `entry`: its recorded Trash places while
// the Trash's own record there still names the item (once the Trash is
// emptied, another item may take the name), else, path by path, the item
// looked up by its original path. On the main thread.
QList<TrashRecord> recordsFor(const HistoryEntry& entry, const AppServices& services);

// Moves each record's item back, one after another, on a background thread.
// `missing` counts the entry's items that were not found in the Trash at all.
Counts restoreEach(const QList<TrashRecord>& records,
                   const std::function<std::optional<QString>(const TrashRecord&)>& restore, qint64 missing);

} // namespace TrashRestore
