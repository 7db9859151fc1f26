#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The JSON documents the application state keeps in the preferences. One
// that cannot be read stays where it is, and a copy is kept aside under
// unreadableKey() before a save replaces it (a newer build may have written it).
namespace StoredDocument {

// Where an unreadable document stored under `key` is kept.
QString unreadableKey(const QString& key);

// The data stored under `key`. Something stored there in another form (text,
// a bare array, broken base64) is kept aside, in the form the preferences
// hold it, and reads as nothing.
std::optional<QByteArray> read(const QString& key);

// Keeps `bytes`, read under `key` but not decodable, aside.
void keepAside(const QString& key, const QByteArray& bytes);

} // namespace StoredDocument
