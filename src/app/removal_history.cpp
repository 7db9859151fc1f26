/*
 * Keeps the removal history in memory and writes the whole list under one preferences key on every
 * change. record() adds an entry at the front and replaces the undo record. restored() and
 * partlyRestored() shrink an entry and keep the undo record in line with it. A failed save is
 * reported once through takeUntoldSaveFailure().
 */
#include "app/removal_history.h"

#include "app/stored_document.h"
#include "platform/user_defaults.h"

#include <algorithm>
#include <utility>

RemovalHistory::RemovalHistory(QString key) : m_key(std::move(key)) {}

void RemovalHistory::load() {
    const std::optional<QByteArray> data = StoredDocument::read(m_key);
    // With no stored document, the history in memory is left as it is.
    if (!data)
        return;
    std::optional<QList<HistoryEntry>> decoded = decodeHistoryDocument(*data);
    if (!decoded) {
        StoredDocument::keepAside(m_key, *data);
        return;
    }
    m_entries = std::move(*decoded);
    QSet<QUuid> seen;
    for (HistoryEntry& entry : m_entries) {
        if (seen.contains(entry.id))
            entry.id = QUuid::createUuid();
        seen.insert(entry.id);
    }
}

void RemovalHistory::save() {
    const std::optional<QString> failure = UserDefaults::standard().setData(m_key, encodeHistoryDocument(m_entries));
    // Only the first failure of a run of failures is kept. A later failure cannot replace it, and
    // a successful save clears it.
    if (failure && !m_saveFailing)
        m_untoldSaveFailure = failure;
    else if (!failure)
        m_untoldSaveFailure.reset(); // everything is stored after all
    m_saveFailing = failure.has_value();
}

std::optional<QString> RemovalHistory::takeUntoldSaveFailure() {
    return std::exchange(m_untoldSaveFailure, std::nullopt);
}

std::optional<HistoryEntry> RemovalHistory::entry(const QUuid& id) const {
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&id](const HistoryEntry& e) { return e.id == id; });
    if (found == m_entries.end())
        return std::nullopt;
    return *found;
}

bool RemovalHistory::record(const QList<TrashRecord>& records, const QStringList& names, qint64 freed,
                            const QDateTime& now) {
    // A removal that moved something is recorded even at 0 bytes (an app whose
    // size was not measured is still in the Trash and must be undoable).
    if (records.isEmpty())
        return false;
    QStringList entryNames = names;
    // Example: three records with two names is a mismatch, so all three names are taken from the
    // records instead.
    if (entryNames.size() != records.size()) {
        entryNames.clear();
        for (const TrashRecord& record : records)
            entryNames.append(record.name);
    }
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = now;
    entry.bytes = freed;
    entry.summary = summary(entryNames);
    for (const TrashRecord& record : records) {
        entry.paths.append(record.originalPath);
        entry.trashPaths.append(record.trashURL);
    }
    entry.names = entryNames;
    entry.restored = false;
    // The new record replaces the undo record, even if an earlier removal was never undone.
    m_undo = Undo{entry.id, records, freed};
    m_entries.prepend(entry);
    if (m_entries.size() > kLimit)
        m_entries.resize(kLimit);
    save();
    return true;
}

void RemovalHistory::restored(const QUuid& id) {
    m_entries.removeIf([&id](const HistoryEntry& e) { return e.id == id; });
    save();
    // The check on the id leaves in place the undo record of a removal recorded while this restore
    // was running.
    if (m_undo && m_undo->entryID == id)
        m_undo.reset();
}

void RemovalHistory::partlyRestored(const QUuid& id, const QList<TrashRecord>& remaining, qint64 bytes) {
    const auto kept =
        std::find_if(m_entries.begin(), m_entries.end(), [&id](const HistoryEntry& e) { return e.id == id; });
    if (kept == m_entries.end())
        return;
    kept->paths.clear();
    kept->trashPaths.clear();
    kept->names.clear();
    for (const TrashRecord& record : remaining) {
        kept->paths.append(record.originalPath);
        kept->trashPaths.append(record.trashURL);
        kept->names.append(record.name);
    }
    kept->bytes = bytes;
    kept->summary = summary(kept->names);
    save();
    // A value is returned only when the undo record describes this entry, so m_undo is set inside
    // this block.
    if (const std::optional<QHash<QString, qint64>> sizes = knownBytes(id)) {
        m_undo->records = remaining;
        for (TrashRecord& record : m_undo->records)
            record.bytes = sizes->value(record.originalPath);
        m_undo->bytes = bytes;
    }
}

std::optional<QHash<QString, qint64>> RemovalHistory::knownBytes(const QUuid& id) const {
    if (!m_undo || m_undo->entryID != id)
        return std::nullopt;
    QHash<QString, qint64> sizes;
    for (const TrashRecord& record : m_undo->records)
        sizes.insert(record.originalPath, record.bytes);
    return sizes;
}

void RemovalHistory::setRestoring(const QUuid& id, bool restoring) {
    if (restoring)
        m_restoring.insert(id);
    else
        m_restoring.remove(id);
}

QString RemovalHistory::summary(const QStringList& names) {
    // Example: four names give "A, B, 2 more", three give "A, B, 1 more", and two give "A, B".
    QString text = names.mid(0, 2).join(QStringLiteral(", "));
    if (names.size() >= 3)
        text += QStringLiteral(", ") + QString::number(names.size() - 2) + QStringLiteral(" more");
    return text.isEmpty() ? QStringLiteral("Cleanup") : text;
}
