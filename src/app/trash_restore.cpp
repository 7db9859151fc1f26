/*
 * Brings one history entry back from the Trash item by item and records each item's fate. For each
 * path, restore trusts the recorded Trash place only after checking it against the Trash's own
 * record of the original. Otherwise it reads the Trash's records once for the paths still to do.
 * count, remaining and bytesLeft then summarise the outcome.
 */
#include "app/trash_restore.h"

#include "engine/byte_count.h"
#include "platform/file_services.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace TrashRestore {

qsizetype Outcome::count(Fate fate) const {
    return std::count_if(items.begin(), items.end(), [fate](const Item& item) { return item.fate == fate; });
}

QList<TrashRecord> Outcome::remaining() const {
    QList<TrashRecord> records;
    for (const Item& item : items)
        if (item.fate != Fate::restored)
            records.append(item.record);
    return records;
}

namespace {

// Item `i` of the entry as a record; names that do not pair with the paths
// give way to the paths' last components.
TrashRecord recordOf(const HistoryEntry& entry, qsizetype i) {
    const QString& path = entry.paths.at(i);
    // When names and paths differ in length the pairing cannot be trusted, so every item uses its
    // path's last component; a missing trash path reads as empty through value().
    const QString name =
        entry.names.size() == entry.paths.size() ? entry.names.at(i) : FileServices::lastPathComponent(path);
    return TrashRecord{path, entry.trashPaths.value(i), 0, name};
}

} // namespace

Outcome restore(const HistoryEntry& entry, const AppServices& services, bool measureRemaining, std::stop_token stop) {
    // Whether the item at `trashPath` is the one moved there from `original`.
    const auto holds = [&services](const QString& trashPath, const QString& original) {
        return !trashPath.isEmpty() && FileServices::itemExists(trashPath) &&
               services.recordedOriginal(trashPath) == QDir::cleanPath(original);
    };
    Outcome outcome;
    std::optional<QHash<QString, QString>> found; // the Trash's records, read once
    for (qsizetype i = 0; i < entry.paths.size(); ++i) {
        // Starts as missing, which stands when no checked place in the Trash is found.
        Item item{recordOf(entry, i), Fate::missing};
        if (stop.stop_requested()) {
            item.fate = Fate::notTried;
            outcome.items.append(item);
            continue;
        }
        const QString& original = item.record.originalPath;
        std::optional<QString> place;
        if (holds(item.record.trashURL, original)) {
            place = item.record.trashURL;
        } else {
            if (!found)
                found = services.findInTrash(entry.paths.mid(i), stop);
            // A look-up the quit cut short says nothing of what is in the Trash.
            if (stop.stop_requested())
                item.fate = Fate::notTried;
            // Checked again: the Trash may have changed since it was read.
            else if (const QString candidate = found->value(original); holds(candidate, original))
                place = candidate;
        }
        if (place) {
            item.record.trashURL = *place;
            const TrashRecord move{original, *place, 0, FileServices::lastPathComponent(original)};
            // A set result from restoreFromTrash marks the item failed, an unset one restored.
            item.fate = services.restoreFromTrash(move) ? Fate::failed : Fate::restored;
        }
        outcome.items.append(item);
    }
    // Skipped when any item was not tried, since the run is ending; only failed items are known to
    // be in the Trash, and when there are none the result is 0 without measuring.
    if (measureRemaining && outcome.count(Fate::notTried) == 0) {
        QStringList inTrash;
        for (const Item& item : outcome.items)
            if (item.fate == Fate::failed)
                inTrash.append(item.record.trashURL);
        outcome.remainingBytes = inTrash.isEmpty() ? std::optional<qint64>(0) : services.measure(inTrash, stop);
    }
    return outcome;
}

qint64 bytesLeft(const HistoryEntry& entry, const Outcome& outcome,
                 const std::optional<QHash<QString, qint64>>& knownBytes) {
    // With known sizes, the entry shrinks by what came back: an entry of 10,000 with 3,000 and
    // 2,000 restored leaves 5,000, never below 0.
    if (knownBytes) {
        qint64 back = 0;
        for (const Item& item : outcome.items)
            if (item.fate == Fate::restored)
                back = ByteCount::add(back, knownBytes->value(item.record.originalPath));
        return std::max<qint64>(0, ByteCount::subtract(entry.bytes, back));
    }
    // Otherwise the measured remainder, clamped to 0..entry.bytes; with neither, the entry keeps
    // its full size.
    if (outcome.remainingBytes)
        return std::clamp<qint64>(*outcome.remainingBytes, 0, std::max<qint64>(entry.bytes, 0));
    return entry.bytes;
}

} // namespace TrashRestore
