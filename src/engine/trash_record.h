#pragma once

#include <QString>

// One item moved to the Trash, kept in memory for undo and restore; never stored.
// TrashRecord{originalPath, trashURL, bytes, name}.
struct TrashRecord {
    QString originalPath{}; // where the item was
    QString trashURL{};     // absolute local path of the item inside the Trash
    qint64 bytes = 0;       // 0 when rebuilt from a history entry
    QString name{};

    bool operator==(const TrashRecord&) const = default;
};
