#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The record of one item in a freedesktop.org Trash, info/NAME.trashinfo next
// to files/NAME: the item's original path (percent-encoded; absolute, or
// relative to the volume's top folder in a volume's Trash) and the date it
// was trashed; and the names items get there.
namespace TrashInfo {

inline const QString kSuffix = QStringLiteral(".trashinfo");

struct Record {
    QByteArray path; // as stored
    QByteArray date;
};

// The record in the file `infoPath`, or nothing when it holds none or is no
// regular file of its own (a link, a FIFO, a device). Only the
// line ending is taken off a line: spaces and tabs at either end of an
// unescaped path belong to the name.
std::optional<Record> read(const QString& infoPath);

// The absolute original path a record names, escapes decoded. A relative one
// lies below `topDir`; the home Trash (no top folder) holds absolute ones only.
std::optional<QString> originalPath(const Record& record, const QString& topDir);

// The text of the record of an item trashed from `original` at `deleted`; the
// path is relative to `topDir` when the item lay below it.
QByteArray text(const QString& original, const QString& topDir, const QDateTime& deleted);

// The name an item named `name` gets in the Trash on try `attempt` (0 first),
// at most `limit` bytes long: later tries are numbered ("name 2.ext"), then
// random, a name too long is shortened at a character boundary, and the
// extension is kept.
QByteArray nameForAttempt(const QByteArray& name, int attempt, qsizetype limit);

// Tries up to this many names before giving up; the first ones are numbered.
inline constexpr int kNumberedAttempts = 100;
inline constexpr int kAttempts = kNumberedAttempts + 50;

} // namespace TrashInfo
