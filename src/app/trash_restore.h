#pragma once

#include "app/app_services.h"
#include "engine/history_entry.h"
#include "engine/trash_record.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stop_token>

// Bringing the items of one recorded removal back from the Trash.
namespace TrashRestore {

// What became of one item of an entry.
enum class Fate {
    restored,
    missing,  // not in the Trash (emptied, or its place there holds another item)
    failed,   // in the Trash, but the move back failed (its place is taken, say)
    notTried, // left in the Trash, since the run was ending before its turn
};

struct Item {
    // Original path, place in the Trash (where it was found, else where the
    // entry recorded it) and display name, as the entry holds them.
    TrashRecord record;
    Fate fate = Fate::missing;
};

struct Outcome {
    QList<Item> items; // every item of the entry, in its order
    // Space the items still in the Trash take there, when it was asked for
    // and could be measured.
    std::optional<qint64> remainingBytes;

    qsizetype count(Fate fate) const;
    // The items that did not come back, in order.
    QList<TrashRecord> remaining() const;
};

// Moves the items of `entry` back, one after another, on a background thread.
// An item comes back from its recorded place in the Trash while the Trash's
// own record there names its original path (once the Trash is emptied,
// another item may take the name); else from the place the Trash's records
// give for that path, read once for the whole restore and only when needed,
// with the same check. `measureRemaining` asks for remainingBytes. Once `stop`
// is requested, the item in hand is finished and the rest are not tried (nor
// measured: the run is ending); a reading of the Trash's records or a
// measuring under way ends early, and the items that waited for that reading
// are not tried either.
Outcome restore(const HistoryEntry& entry, const AppServices& services, bool measureRemaining,
                std::stop_token stop = {});

// The size of what `entry` keeps after `outcome`: lowered by the sizes of the
// items that came back when `knownBytes` (by original path) holds them, else
// the measured size of what stayed in the Trash, never above the entry's.
qint64 bytesLeft(const HistoryEntry& entry, const Outcome& outcome,
                 const std::optional<QHash<QString, qint64>>& knownBytes);

} // namespace TrashRestore
