/*
 * Gives a history entry its display date, its pairing of original and trash paths, and its JSON
 * form. It also encodes and decodes the whole history as one JSON document. Reading goes through
 * Json::ObjectReader, which is asked for every field first and checked once at the end, so one bad
 * field rejects the entry. Through decodeHistoryDocument, such a bad field rejects the whole
 * document.
 */
#include "engine/history_entry.h"
#include "platform/file_services.h"

#include "platform/json.h"

#include <QLocale>

#include <algorithm>

QString HistoryEntry::formattedDate() const { return formattedDate(QDateTime::currentDateTime()); }

QString HistoryEntry::formattedDate(const QDateTime& now) const {
    // The fixed US English locale keeps month names and AM/PM the same whatever the system
    // language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime local = date.toLocalTime();
    // Both dates are compared as local calendar days. An entry made at 11:50 PM reads "Yesterday,
    // 11:50 PM" just minutes later, once midnight has passed.
    const QDate today = now.toLocalTime().date();
    const QString time = english.toString(local.time(), QStringLiteral("h:mm AP"));
    if (local.date() == today)
        return QStringLiteral("Today, ") + time;
    if (local.date() == today.addDays(-1))
        return QStringLiteral("Yesterday, ") + time;
    // Older entries show month and day only, with no time and no year, so entries a year apart
    // read the same.
    return english.toString(local.date(), QStringLiteral("MMM d"));
}

QList<TrashRecord> HistoryEntry::trashRecords() const {
    // Extra items in the longer list are left out rather than paired with an empty path.
    const qsizetype count = std::min(paths.size(), trashPaths.size());
    QList<TrashRecord> records;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.append(TrashRecord{paths.at(i), trashPaths.at(i), 0, FileServices::lastPathComponent(paths.at(i))});
    return records;
}

std::optional<HistoryEntry> HistoryEntry::fromJson(const QJsonValue& value) {
    Json::ObjectReader reader(value);
    HistoryEntry entry{
        reader.uuid(QStringLiteral("id")),
        reader.date(QStringLiteral("date")),
        reader.integer(QStringLiteral("bytes")),
        reader.string(QStringLiteral("summary")),
        reader.stringList(QStringLiteral("paths"), {}),
        reader.stringList(QStringLiteral("trashPaths"), {}),
        reader.stringList(QStringLiteral("names"), {}),
        reader.boolean(QStringLiteral("restored"), false),
    };
    // Checked once after all fields are read. A missing required key, or a wrong type in any
    // field, rejects the entry.
    if (!reader.ok())
        return std::nullopt;
    return entry;
}

QJsonObject toJson(const HistoryEntry& entry) {
    return QJsonObject{
        {QStringLiteral("id"), Json::fromUuid(entry.id)},
        {QStringLiteral("date"), Json::fromDate(entry.date)},
        {QStringLiteral("bytes"), entry.bytes},
        {QStringLiteral("summary"), entry.summary},
        {QStringLiteral("paths"), Json::fromStringList(entry.paths)},
        {QStringLiteral("trashPaths"), Json::fromStringList(entry.trashPaths)},
        {QStringLiteral("names"), Json::fromStringList(entry.names)},
        {QStringLiteral("restored"), entry.restored},
    };
}

QByteArray encodeHistoryDocument(const QList<HistoryEntry>& history) {
    return Json::serializeDocument(Json::fromList(history, [](const HistoryEntry& entry) { return toJson(entry); }));
}

std::optional<QList<HistoryEntry>> decodeHistoryDocument(const QByteArray& data) {
    const std::optional<QJsonValue> document = Json::parseDocument(data);
    // Unparseable data gives nothing. A parsed document must then be a list in which every element
    // reads as an entry.
    if (!document)
        return std::nullopt;
    return Json::toList<HistoryEntry>(*document, &HistoryEntry::fromJson);
}
