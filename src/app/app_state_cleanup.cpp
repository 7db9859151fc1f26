// Cleanup of picked findings, the history of removals, undo and restore.
#include "app/app_state.h"

#include "engine/cache_cleaner.h"
#include "platform/dispatch.h"
#include "platform/file_services.h"

#include <QFileInfo>

namespace {

// Caps the history list; once a new entry pushes it past this count, the oldest entries are
// dropped.
constexpr int historyLimit = 100;

QString lastPathComponent(const QString& path) {
    return QFileInfo(path).fileName();
}

QString summaryOf(const QStringList& names) {
    QString summary = names.mid(0, 2).join(QStringLiteral(", "));
    // The first two names are listed and the rest are counted: ["a","b","c","d"] gives "a, b, 2
    // more", and three names give "a, b, 1 more". No names at all gives "Cleanup".
    if (names.size() >= 3) summary += QStringLiteral(", ") + QString::number(names.size() - 2) + QStringLiteral(" more");
    return summary.isEmpty() ? QStringLiteral("Cleanup") : summary;
}

// Collected on the background thread and handed by value to the main-thread step. Only successful
// moves become records, names and bytes; each failure is kept as "name: message".
struct CleanupResult {
    QList<TrashRecord> records;
    QStringList names;
    qint64 total = 0;
    QStringList failures;
};

} // namespace

// Any ask-first item among the picks makes the whole cleanup wait for confirmation, and the count
// of such items is returned. An empty pick list reports zero.
AppState::CleanupGate AppState::cleanupGate() const {
    const QList<CacheItem> picked = pickedItems();
    if (picked.isEmpty()) return {CleanupGate::Kind::empty, 0};
    const qint64 askFirst = std::count_if(picked.begin(), picked.end(),
                                          [](const CacheItem& item) { return item.safety == CacheSafety::askFirst; });
    if (askFirst > 0) return {CleanupGate::Kind::needsAskConfirm, askFirst};
    return {CleanupGate::Kind::ready, 0};
}

void AppState::performCleanup(bool acknowledgedAskFirst, Completion completion) {
    const CleanupGate gate = cleanupGate();
    // Ready picks always proceed. Ask-first picks proceed only when the caller passes the
    // acknowledgement; an empty gate never proceeds.
    const bool proceed = gate.kind == CleanupGate::Kind::ready
        || (gate.kind == CleanupGate::Kind::needsAskConfirm && acknowledgedAskFirst);
    const QList<CacheItem> picked = pickedItems();
    // The completion still runs when nothing is done, so callers can always rely on being called
    // back.
    if (!proceed || picked.isEmpty()) {
        if (completion) completion();
        return;
    }
    // Set before the background work starts. While it is true, startScan returns at once, so a
    // rescan cannot clear items_ in the middle of a cleanup.
    isCleaning_ = true;
    post();

    // A path protected after the scan is refused here, whatever the mover allows.
    const QSet<QString> protectedSet = protectedPathSet();

    // The mover function is copied out so the background task never reads state members off the
    // main thread.
    const auto moveToTrash = services_.moveFindingToTrash;
    inBackground([moveToTrash, picked, protectedSet, completion]() -> Step {
        CleanupResult result;
        for (const CacheItem& item : picked) {
            TrashOutcome outcome;
            // The protected set is compared against the standardized form of each path, so
            // differently spelled paths to the same place still match.
            if (protectedSet.contains(FileServices::standardizedPath(item.path)))
                outcome.error = CacheCleaner::CleanError::blocked(item.path).message();
            else
                outcome = moveToTrash(item.path);
            if (outcome.error) {
                result.failures.append(item.name + QStringLiteral(": ") + *outcome.error);
                continue;
            }
            // A move with no error but no trash location is neither a failure nor a record. The
            // item stays in the list and cannot be undone.
            if (!outcome.trashPath) continue;
            TrashRecord record;
            record.originalPath = item.path;
            record.trashURL = *outcome.trashPath;
            record.bytes = item.bytes;
            record.name = item.name;
            result.records.append(record);
            result.names.append(item.name);
            result.total += item.bytes;
        }
        // Runs on the main thread. Each moved record is mapped back to the first pick with the
        // same original path, to get the item ids to drop.
        return [picked, result, completion](AppState& state) {
            QSet<QUuid> moved;
            for (const TrashRecord& record : result.records) {
                for (const CacheItem& item : picked) {
                    if (item.path == record.originalPath) {
                        moved.insert(item.id);
                        break;
                    }
                }
            }
            state.items_.removeIf([&moved](const CacheItem& item) { return moved.contains(item.id); });
            // Moved items also leave the selection, so later pickedItems() calls cannot return
            // rows that no longer exist.
            for (const QUuid& id : moved) state.selected_.remove(id);
            state.recordCleanupHistory(result.records, result.names, result.total);
            state.isCleaning_ = false;
            // Free space has changed, so the disk figures are read again before the UI is
            // notified.
            state.disk_ = state.services_.currentDisk();
            state.post();
            state.post();
            // Undo is offered only for a cleanup that moved something; otherwise
            // it would bring back an earlier, unrelated removal.
            state.showToast(QStringLiteral("Moved ") + AppFormat::bytes(result.total) + QStringLiteral(" to the Trash."),
                            !result.records.isEmpty());
            // The failures are shown together in one alert, one line each, and only if the host
            // supplied an alert service.
            if (!result.failures.isEmpty() && state.services_.presentAlert)
                state.services_.presentAlert(QStringLiteral("Some items could not be deleted"),
                                             result.failures.join(QLatin1Char('\n')));
            // Called after all state updates, so the caller sees the final lists.
            if (completion) completion();
        };
    });
}

void AppState::recordCleanupHistory(const QList<TrashRecord>& records, const QStringList& names, qint64 freed) {
    // A removal that moved something is recorded even at 0 bytes (an app whose
    // size was not measured is still in the Trash and must be undoable).
    if (records.isEmpty()) return;
    QStringList entryNames = names;
    // If the caller's names do not pair one-to-one with the records, each record's own name is
    // used instead.
    if (entryNames.size() != records.size()) {
        entryNames.clear();
        for (const TrashRecord& record : records) entryNames.append(record.name);
    }
    // The undo records always describe only the newest removal; earlier ones stay reachable only
    // through history.
    lastTrash_ = records;
    lastCleanupBytes_ = freed;

    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = services_.now();
    entry.bytes = freed;
    entry.summary = summaryOf(entryNames);
    for (const TrashRecord& record : records) {
        entry.paths.append(record.originalPath);
        entry.trashPaths.append(record.trashURL);
    }
    entry.names = entryNames;
    entry.restored = false;
    // Remembered so undoLastCleanup targets this entry even if other entries are added or
    // reordered later.
    lastTrashEntryID_ = entry.id;

    // Newest first; with 100 entries already stored, the 101st insert drops the oldest.
    history_.prepend(entry);
    if (history_.size() > historyLimit) history_.resize(historyLimit);
    saveHistory();
    post();
}

void AppState::undoLastCleanup() {
    // Empty once a restore has succeeded or before any removal this run.
    if (lastTrash_.isEmpty()) {
        showToast(QStringLiteral("Nothing to undo."));
        return;
    }
    // The removal recorded last in this run, not whichever entry is newest.
    if (lastTrashEntryID_) {
        for (const HistoryEntry& entry : history_) {
            // An entry that is gone (trimmed or restored) or already marked restored is skipped,
            // and undo falls back to the raw records below.
            if (entry.id == *lastTrashEntryID_ && !entry.restored) {
                restoreHistoryEntry(entry.id, true);
                return;
            }
        }
    }
    // A restore of the raw records is already running; a second press is ignored.
    if (restoringLastTrash_) return;
    // No entry id is passed, so finishRestore clears only the undo records and leaves history
    // untouched.
    restoreTrashRecords(lastTrash_, lastCleanupBytes_, std::nullopt, true);
}

void AppState::restoreHistoryEntry(const QUuid& id, bool fromUndo) {
    const auto found = std::find_if(history_.begin(), history_.end(), [&id](const HistoryEntry& e) { return e.id == id; });
    if (found == history_.end()) return;
    // A second press while this entry is being restored must not race the first.
    if (restoringEntries_.contains(id)) return;
    const HistoryEntry entry = *found;
    if (entry.restored) {
        showToast(QStringLiteral("Already restored."));
        return;
    }

    const QList<TrashRecord> stored = entry.trashRecords();
    // A stored list is used as-is only when it is non-empty and every trash location still exists
    // on disk.
    const bool allPresent = !stored.isEmpty() && std::all_of(stored.begin(), stored.end(), [](const TrashRecord& r) {
        return QFileInfo::exists(r.trashURL);
    });
    QList<TrashRecord> records;
    if (allPresent) {
        records = stored;
    } else {
        // Otherwise each original path is resolved on its own: first a stored record whose trash
        // copy still exists, then a lookup of the Trash by original path. Sizes found this way are
        // unknown, so they are recorded as 0.
        for (const QString& path : entry.paths) {
            const auto present = std::find_if(stored.begin(), stored.end(), [&path](const TrashRecord& r) {
                return r.originalPath == path && QFileInfo::exists(r.trashURL);
            });
            if (present != stored.end()) {
                records.append(*present);
                continue;
            }
            if (const std::optional<QString> inTrash = services_.findInTrash(path)) {
                TrashRecord record;
                record.originalPath = path;
                record.trashURL = *inTrash;
                record.bytes = 0;
                record.name = lastPathComponent(path);
                records.append(record);
            }
        }
    }
    if (records.isEmpty()) {
        showToast(QStringLiteral("Those items are no longer in the Trash. Empty Trash may have removed them."));
        return;
    }
    // Paths that could not be resolved are passed in as already missing. For example, 3 paths with
    // 2 resolved start the count at 1.
    restoreTrashRecords(records, entry.bytes, entry.id, fromUndo, entry.paths.size() - records.size());
}

void AppState::restoreTrashRecords(const QList<TrashRecord>& records, qint64 bytes, std::optional<QUuid> entryID,
                                   bool fromUndo, qint64 missing) {
    // Marks the restore as in flight, by entry id or by the fallback flag. finishRestore clears
    // whichever mark was set.
    if (entryID) restoringEntries_.insert(*entryID);
    else restoringLastTrash_ = true;
    const auto restore = services_.restoreFromTrash;
    inBackground([restore, records, bytes, entryID, fromUndo, missing]() -> Step {
        RestoreCounts counts;
        counts.missing = missing;
        // Existence is checked again here because the Trash may have been emptied between the
        // lookup and this task. A truthy return from the restore service counts as a failure.
        for (const TrashRecord& record : records) {
            if (!QFileInfo::exists(record.trashURL)) ++counts.missing;
            else if (restore(record)) ++counts.failed;
            else ++counts.restored;
        }
        return [counts, bytes, entryID, fromUndo](AppState& state) { state.finishRestore(counts, bytes, entryID, fromUndo); };
    });
}

void AppState::finishRestore(const RestoreCounts& counts, qint64 bytes, std::optional<QUuid> entryID, bool fromUndo) {
    // The in-flight mark is cleared before anything else, so a later press can retry even after a
    // failed restore.
    if (entryID) restoringEntries_.remove(*entryID);
    else restoringLastTrash_ = false;

    if (counts.restored == 0) {
        // Nothing came back: the history and the undo records stay as they were.
        showToast(counts.missing > 0 ? QStringLiteral("Those items are no longer in the Trash.")
                                     : QStringLiteral("Could not restore from Trash."));
    } else {
        // A restored entry is removed from history rather than marked restored, and the change is
        // saved.
        if (entryID) {
            history_.removeIf([&entryID](const HistoryEntry& e) { return e.id == *entryID; });
            saveHistory();
        }
        // The undo records go with the removal they describe; the fallback (no
        // entry) leaves unrelated history entries alone.
        if (fromUndo || !entryID || lastTrashEntryID_ == entryID) {
            lastTrash_.clear();
            lastCleanupBytes_ = 0;
            lastTrashEntryID_.reset();
        }
        // The amount shown is the bytes passed in (the removal's recorded total), even when some
        // items were missing.
        showToast(QStringLiteral("Restored to the original locations · ") + AppFormat::bytes(bytes) + QStringLiteral("."));
        // The restored files are found by a fresh scan. startScan returns early if a scan or
        // cleanup is already running.
        startScan();
    }
    post();
}
