/*
 * Decides which picked large files can be removed and credits each completed move back to a pick.
 * The constructor builds a table with one entry per standardized path inside home.
 * pathsToRecycle() reads that table for the bulk recycle call. creditRecycled() matches that
 * call's results to picks, while moveEachAlone() is the per-file alternative. Both fill the moved
 * ids, records, names and total through credit(), and the credited flag ensures each pick counts
 * once.
 */
#include "app/large_file_removal.h"

#include "engine/byte_count.h"
#include "platform/file_services.h"

#include <QFileInfo>

#include <algorithm>

LargeFileRemoval::LargeFileRemoval(QList<LargeFileItem> picked, QString standardizedHome) :
    m_picked(std::move(picked)), m_home(std::move(standardizedHome)) {
    for (const LargeFileItem& file : m_picked) {
        const QString path = partOf(file);
        if (path.isEmpty())
            continue;
        const auto same =
            std::find_if(m_table.begin(), m_table.end(), [&path](const Pick& p) { return p.path == path; });
        // A repeated path keeps its first position in the table but takes the id and bytes of the
        // later pick.
        if (same != m_table.end())
            *same = {path, file.id, file.bytes, false};
        else
            m_table.append({path, file.id, file.bytes, false});
    }
}

QString LargeFileRemoval::partOf(const LargeFileItem& file) const {
    const QString path = FileServices::standardizedPath(file.fullPath);
    // A file outside home yields an empty path, and every caller skips it.
    return FileServices::isInside(path, m_home) ? path : QString();
}

QStringList LargeFileRemoval::pathsToRecycle() const {
    // The table holds each path once, in the order the picks first named it.
    QStringList paths;
    for (const Pick& pick : m_table)
        if (QFileInfo::exists(pick.path))
            paths.append(pick.path);
    return paths;
}

void LargeFileRemoval::credit(Pick& pick, const QString& originalPath, const QString& trashPath, const QString& name) {
    // The flag makes later lookups, in both crediting methods, skip this pick.
    pick.credited = true;
    m_movedIDs.insert(pick.id);
    m_total = ByteCount::add(m_total, pick.bytes);
    m_records.append(TrashRecord{originalPath, trashPath, pick.bytes, name});
    m_names.append(name);
}

void LargeFileRemoval::creditRecycled(const RecycleOutcome& outcome) {
    for (const auto& [original, inTrash] : outcome.moved) {
        const QString path = FileServices::standardizedPath(original);
        auto match = std::find_if(m_table.begin(), m_table.end(),
                                  [&path](const Pick& p) { return !p.credited && p.path == path; });
        // The exact match is tried first, so the containment search below only serves results that
        // name a parent or a child of a picked path.
        if (match == m_table.end())
            match = std::find_if(m_table.begin(), m_table.end(), [&path](const Pick& p) {
                return !p.credited && (FileServices::isInside(p.path, path) || FileServices::isInside(path, p.path));
            });
        if (match != m_table.end())
            credit(*match, path, inTrash, FileServices::lastPathComponent(original));
    }
}

void LargeFileRemoval::moveEachAlone(const std::function<TrashOutcome(const QString&)>& trashItem,
                                     std::stop_token stop) {
    // This walks the picks as given rather than the table, so duplicate picks of one path are
    // visited more than once. After the first success, the credited flag skips the rest.
    for (const LargeFileItem& file : m_picked) {
        if (stop.stop_requested())
            return;
        const QString path = partOf(file);
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        const auto pick =
            std::find_if(m_table.begin(), m_table.end(), [&path](const Pick& p) { return p.path == path; });
        if (pick == m_table.end() || pick->credited)
            continue;
        const TrashOutcome moved = trashItem(path);
        if (moved.error || !moved.trashPath)
            continue;
        // The table entry takes the id and bytes of the pick actually moved here, which for a
        // repeated path is the first that still exists.
        pick->id = file.id;
        pick->bytes = file.bytes;
        credit(*pick, path, *moved.trashPath, file.name);
    }
}
