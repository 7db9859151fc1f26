#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

// The desktop's Trash, written to the freedesktop.org Trash layout (files/ and
// info/ side by side). Items are only ever moved in and out with one rename;
// nothing here copies an item across volumes or deletes a user's item, and
// every failure leaves the item where it was.
namespace Trash {

struct MoveResult {
    bool ok = false;
    QString trashPath; // absolute path of the item inside the Trash when ok
    QString error;     // why it failed otherwise, for the user
};

// Moves the item at `path` (a link is moved as the link) to the Trash of its
// volume: the home Trash when it lies on the home Trash's volume, else the
// volume's own .Trash/UID or .Trash-UID. A name too long for the Trash gets a
// shorter unique one that keeps its extension.
MoveResult moveToTrash(const QString& path);

struct RestoreResult {
    bool ok = false;
    bool destinationExists = false; // something is already at the destination
    bool missing = false;           // the item is no longer at `trashPath`
    QString error;
};

// Moves the item at `trashPath` back to `destination`, never replacing what is
// there; the destination's folder must exist. Only an item directly inside a
// known Trash's files/ folder is moved; on success its own .trashinfo record
// goes too.
RestoreResult restore(const QString& trashPath, const QString& destination);

// The item whose recorded original path is `originalPath`, the most recently
// trashed one when there are several; the home Trash is searched first, then
// the Trash folders of every mounted volume.
std::optional<QString> findByOriginalPath(const QString& originalPath);

// findByOriginalPath for many paths at once, each Trash folder's records read
// once: the place found for each given path (as given) that is in the Trash.
// A snapshot: check an item's record again (originalPathOf) before moving it.
// A Trash may hold hundreds of thousands of records: once `stop` is requested
// no further record is read, and what is returned then is no answer.
QHash<QString, QString> findByOriginalPaths(const QStringList& originalPaths, std::stop_token stop = {});

// The original path recorded for the item at `trashPath`, when it lies
// directly in a known Trash's files/ folder and its record can be read.
std::optional<QString> originalPathOf(const QString& trashPath);

namespace detail {
// The no-replace move used where the file system cannot rename without
// replacing: a hard link for files, an empty placeholder folder for folders.
// Returns 0 or an errno value. Exposed for tests.
int moveWithoutReplacingByHand(const QByteArray& from, const QByteArray& to);

// findByOriginalPaths, calling `onRecord` after each record it reads. Exposed for tests.
QHash<QString, QString> findByOriginalPaths(const QStringList& originalPaths, std::stop_token stop,
                                            const std::function<void()>& onRecord);

} // namespace detail

} // namespace Trash
