/*
 * Moves findings to the Trash and back, turning every refusal or failure into a CleanError whose
 * message() is shown to the user. moveToTrash asks isAllowed before touching anything.
 * restoreFromTrash checks the destination folder, the destination and the Trash item, in that
 * order, before asking the Trash to move the item back.
 */
#include "engine/cache_cleaner.h"

#include "engine/never_touch.h"
#include "platform/file_services.h"
#include "platform/trash.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace CacheCleaner {

// m_what is built from message(), which reads m_kind and m_payload; those two are declared before
// m_what, so they are already set when it runs.
CleanError::CleanError(Kind kind, const QString& payload) :
    m_kind(kind), m_payload(payload), m_what(message().toUtf8()) {}

CleanError CleanError::blocked(const QString& path) { return CleanError(Kind::blocked, path); }

CleanError CleanError::restoreFailed(const QString& message) { return CleanError(Kind::restoreFailed, message); }

CleanError CleanError::fileSystem(const QString& message) { return CleanError(Kind::fileSystem, message); }

QString CleanError::message() const {
    if (m_kind == Kind::blocked)
        return QStringLiteral("Duskmere refused to delete a protected path: ") + m_payload;
    return m_payload;
}

// The home folder is fetched on every call, not cached.
bool isAllowed(const QString& path) { return NeverTouch::mayMove(path, FileServices::homeDirectory()); }

std::optional<QString> moveToTrash(const QString& path) {
    if (!isAllowed(path))
        throw CleanError::blocked(path);
    const Trash::MoveResult moved = Trash::moveToTrash(path);
    if (!moved.ok)
        throw CleanError::fileSystem(moved.error);
    // A successful move with no reported location yields nothing rather than an empty path.
    if (moved.trashPath.isEmpty())
        return std::nullopt;
    return moved.trashPath;
}

void restoreFromTrash(const TrashRecord& record) {
    // "/a/b/" names the item b inside /a, as "/a/b" does; taken as it stands, its
    // "folder" would be /a/b itself, and the restore would make the destination.
    const QString destination = FileServices::withoutTrailingSlashes(record.originalPath);
    const QString trashPath = FileServices::withoutTrailingSlashes(record.trashURL);
    const QString folder = QFileInfo(destination).path();
    if (!FileServices::itemExists(folder)) {
        std::error_code error;
        // The error_code overload reports failure instead of throwing, and encodeName gives the
        // path in the file system's own encoding.
        std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
        if (error)
            throw CleanError::fileSystem(QStringLiteral("Could not create the folder %1: %2")
                                             .arg(folder, QString::fromLocal8Bit(error.message())));
    }
    // Both messages are built before the checks. When the destination exists and the Trash item is
    // also missing, the destination error wins because it is tested first.
    const QString destinationTaken = QStringLiteral("Destination already exists: ") + record.originalPath;
    const QString missing = QStringLiteral("Missing from Trash: ") + record.name;
    if (FileServices::itemExists(destination))
        throw CleanError::restoreFailed(destinationTaken);
    if (!FileServices::itemExists(trashPath))
        throw CleanError::restoreFailed(missing);
    // The move itself refuses to replace, so something that appears at the
    // destination after the check above is never overwritten either.
    const Trash::RestoreResult restored = Trash::restore(trashPath, destination);
    if (restored.ok)
        return;
    if (restored.destinationExists)
        throw CleanError::restoreFailed(destinationTaken);
    if (restored.missing)
        throw CleanError::restoreFailed(missing);
    throw CleanError::fileSystem(restored.error);
}

std::optional<QString> findInTrash(const QString& originalPath) { return Trash::findByOriginalPath(originalPath); }

} // namespace CacheCleaner
