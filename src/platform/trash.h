#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The desktop's Trash (freedesktop.org layout: files/ and info/ side by side).
// Items are only ever moved in and out; nothing here deletes a user's item.
namespace Trash {

struct MoveResult {
    bool ok = false;
    QString trashPath; // absolute path of the item inside the Trash when ok
    QString error;     // why it failed otherwise
};

// Moves the item at `path` to the Trash of its volume (the home Trash when it
// lies on the home volume). A move that would need a copy fails instead.
MoveResult moveToTrash(const QString& path);

struct RestoreResult {
    bool ok = false;
    bool destinationExists = false; // something is already at the destination
    bool missing = false;           // the item is no longer at `trashPath`
    QString error;
};

// Moves the item at `trashPath` back to `destination`, never replacing what is
// there; the destination's folder must exist. On success the item's
// .trashinfo record goes too.
RestoreResult restore(const QString& trashPath, const QString& destination);

// The item whose recorded original path is `originalPath`, the most recently
// trashed one when there are several; the home Trash is searched first, then
// the Trash folders of every mounted volume.
std::optional<QString> findByOriginalPath(const QString& originalPath);

namespace detail {
// The no-replace move used where the file system cannot rename without
// replacing: a hard link for files, an empty placeholder folder for folders.
// Returns 0 or an errno value. Exposed for tests.
int moveWithoutReplacingByHand(const QByteArray& from, const QByteArray& to);
} // namespace detail

} // namespace Trash
