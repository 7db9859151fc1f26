#pragma once

#include "engine/trash_record.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// The only way findings leave their folders: into the Trash, after the
// never-touch rules and the allowed roots agree, and back again. Nothing is
// ever deleted; a failed move never falls back to removal.
namespace CacheCleaner {

// Thrown by moveToTrash and restoreFromTrash. message() is the text for the user.
class CleanError : public std::exception {
public:
    enum class Kind {
        blocked,       // payload: the refused path as it was given
        restoreFailed, // payload: the complete message
        fileSystem,    // payload: the file system's own message
    };

    static CleanError blocked(const QString& path);
    static CleanError restoreFailed(const QString& message);
    static CleanError fileSystem(const QString& message);

    Kind kind() const { return m_kind; }
    const QString& payload() const { return m_payload; }
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    CleanError(Kind kind, const QString& payload);

    Kind m_kind;
    QString m_payload;
    QByteArray m_what;
};

// Whether `path` may be moved to the Trash: NeverTouch::mayMove for the
// current user's home folder (judged on the text and on where the item really
// is; whether it exists is not checked).
bool isAllowed(const QString& path);

// Moves the item at `path` (as given, not standardized) to the Trash and returns
// where it went, or nothing when the Trash reports no location.
// Throws CleanError::blocked for a refused path, CleanError::fileSystem when the move fails.
std::optional<QString> moveToTrash(const QString& path);

// Moves the record's Trash item back to its original path, recreating missing
// parent folders first. Never replaces anything at the original path, not even
// something that appears there while this runs. Throws CleanError.
void restoreFromTrash(const TrashRecord& record);

// The Trash item that was moved there from `originalPath` (the most recent one when
// there are several), looked up by the original path recorded with it, never by name.
std::optional<QString> findInTrash(const QString& originalPath);

} // namespace CacheCleaner
