#pragma once

#include "engine/history_entry.h"
#include "engine/trash_record.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The history of removals (cleanups, large-file removals and app uninstalls),
// newest first and at most 100 entries, the undo record of the last removal
// of this run, and the restores in flight. The history is kept as one JSON
// document in the preferences. Main thread only.
class RemovalHistory {
public:
    static constexpr qsizetype kLimit = 100;

    // What Undo brings back: the last removal recorded in this run.
    struct Undo {
        QUuid entryID;
        QList<TrashRecord> records;
        qint64 bytes = 0;
    };

    explicit RemovalHistory(QString key);

    // Reads the stored history. An unreadable document leaves the history
    // empty and is kept aside; entries sharing an id get ids of their own,
    // since a restore removes its entry by id.
    void load();
    // Stores the whole history. When the preferences cannot take it, memory
    // keeps it all (the next save writes it) and the reason waits to be told.
    void save();
    // The reason a save failed, once: nothing more is told until a save has
    // succeeded again, so a run of failing saves is told only once.
    std::optional<QString> takeUntoldSaveFailure();

    const QList<HistoryEntry>& entries() const { return m_entries; }
    const std::optional<Undo>& undo() const { return m_undo; }
    std::optional<HistoryEntry> entry(const QUuid& id) const;

    // Records one removal at the front and makes it the one Undo brings back.
    // A removal that moved nothing is not recorded (returns false). Names that
    // do not pair with the records are replaced by the records' own names.
    bool record(const QList<TrashRecord>& records, const QStringList& names, qint64 freed, const QDateTime& now);

    // A restore of entry `id` brought something back: the entry goes, and the
    // undo record with it while it still describes that removal (a removal
    // recorded during the restore stays undoable).
    void restored(const QUuid& id);

    // A restore of entry `id` brought back only some of its items: the entry
    // keeps the others (`remaining`: original path, place in the Trash and
    // display name) at `bytes`, and so does the undo record while it
    // describes that removal, so Undo brings back what is left.
    void partlyRestored(const QUuid& id, const QList<TrashRecord>& remaining, qint64 bytes);

    // The sizes of the items of entry `id` by original path, known only for
    // the removal the undo record describes.
    std::optional<QHash<QString, qint64>> knownBytes(const QUuid& id) const;

    bool isRestoring(const QUuid& id) const { return m_restoring.contains(id); }
    bool isRestoringAny() const { return !m_restoring.isEmpty(); }
    void setRestoring(const QUuid& id, bool restoring);

    // "A, B, 3 more"; "Cleanup" when there is no name.
    static QString summary(const QStringList& names);

private:
    QString m_key;
    QList<HistoryEntry> m_entries;
    std::optional<Undo> m_undo;
    QSet<QUuid> m_restoring;
    bool m_saveFailing = false;
    std::optional<QString> m_untoldSaveFailure;
};
