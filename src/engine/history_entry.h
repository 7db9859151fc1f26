#pragma once

#include "engine/trash_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// One cleanup (or large-file removal, or app uninstall) in the history.
// HistoryEntry{id, date, bytes, summary, paths, trashPaths, names, restored};
// left out, id is a new random identifier and date the current time, e.g.
// HistoryEntry{.bytes = n, .summary = s, .paths = p, .trashPaths = t, .names = m}.
//
// JSON: toJson(const HistoryEntry&) writes all eight keys;
// HistoryEntry::fromJson requires "id", "date", "bytes", "summary"; "paths",
// "trashPaths", "names" default to empty lists and "restored" to false when
// missing or null. Whole history document: encodeHistoryDocument /
// decodeHistoryDocument (a JSON array, newest first).
struct HistoryEntry {
    QUuid id = QUuid::createUuid();
    QDateTime date = QDateTime::currentDateTimeUtc();
    qint64 bytes = 0;
    QString summary{};
    QStringList paths{};      // original paths
    QStringList trashPaths{}; // index by index with paths
    QStringList names{};
    bool restored = false;

    // "Today, 3:07 PM", "Yesterday, 9:05 AM" or "Mar 4", in local time.
    QString formattedDate() const;
    QString formattedDate(const QDateTime& now) const;
    // paths and trashPaths paired index by index (as many as the shorter list),
    // bytes 0, name the last component of the original path.
    QList<TrashRecord> trashRecords() const;

    static std::optional<HistoryEntry> fromJson(const QJsonValue& value);

    bool operator==(const HistoryEntry&) const = default;
};

QJsonObject toJson(const HistoryEntry& entry);
QByteArray encodeHistoryDocument(const QList<HistoryEntry>& history);
// Nothing when the data is not a JSON array of valid entries.
std::optional<QList<HistoryEntry>> decodeHistoryDocument(const QByteArray& data);
