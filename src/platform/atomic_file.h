#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Replaces a file's contents as one step: the bytes go to a new file in the
// same folder, which is flushed to disk and then renamed over the target. A
// reader, a crash or a full disk finds either the old file whole or the new
// one whole, never a part of it.
namespace AtomicFile {

// Makes `bytes` the contents of `path` (a symbolic link is followed: the file
// it names is replaced). A new file gets mode 0666 less the umask; a replaced
// one keeps its permission bits, and one its owner may not write is left
// alone. Returns the system's reason ("No space left on device") when the
// file could not be written: `path` is then as it was and no temporary file
// is left behind. The one failure after the new file is in place is a folder
// that could not be flushed to disk (a failing disk): that too is reported.
std::optional<QString> write(const QString& path, const QByteArray& bytes);

// The temporary files that writes to `path` left in its folder when they
// were cut short (a crash or a power cut between a file's creation and its
// rename). Only writes that have ended leave these, so while one may still be
// under way its caller must hold whatever lock the writers of `path` share.
QStringList leftovers(const QString& path);

// Writes all of `bytes` to `fd`, flushes them to disk and closes `fd` (also
// on failure). Returns 0, or the errno value of the first step that failed.
int writeSyncAndClose(int fd, const QByteArray& bytes);

} // namespace AtomicFile
