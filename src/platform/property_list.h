#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Reader for XML property lists. Values map to QVariant as:
// dict -> QVariantMap, array -> QVariantList, string -> QString,
// integer -> qint64, real -> double, true/false -> bool,
// date -> QDateTime (UTC), data -> QByteArray.
// Anything that is not a well-formed XML property list gives no value.
namespace PropertyList {

std::optional<QVariant> parse(const QByteArray& data);

// No value when the file cannot be read or is not a property list.
std::optional<QVariant> readFile(const QString& path);

} // namespace PropertyList
