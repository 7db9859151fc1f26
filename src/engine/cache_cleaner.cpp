#include "engine/cache_cleaner.h"

#include "engine/cache_catalog.h"
#include "platform/file_services.h"
#include "platform/trash.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace CacheCleaner {
namespace {

bool somethingAt(const QString& path) {
    // A dangling symbolic link still occupies the place.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "/a/b/" names the item b inside /a, as "/a/b" does; taken as it stands, its
// "folder" would be /a/b itself, and the restore would make the destination.
} // namespace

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

QStringList allowedRoots(const QString& home) {
    static const char* const underHome[] = {
        "/Library/Caches",
        "/.cache",
        "/.npm",
        "/Library/pnpm",
        "/Library/Logs",
        "/Library/Developer",
        "/Library/Application Support/Cursor/Cache",
        "/Library/Application Support/Cursor/CachedData",
        "/Library/Application Support/Cursor/logs",
        "/Library/Application Support/Cursor/snapshots",
        "/Library/Application Support/Cursor/CachedExtensionVSIXs",
        "/Library/Application Support/Code/Cache",
        "/Library/Application Support/MobileSync/Backup",
        "/.colima",
        "/.ollama/models",
        "/.docker",
        "/.gradle/caches",
    };
    QStringList roots;
    for (const char* relative : underHome)
        roots.append(home + QLatin1String(relative));
    roots << QStringLiteral("/Library/Caches") << QStringLiteral("/opt/homebrew/var/cache")
          << QStringLiteral("/usr/local/var/cache") << QStringLiteral("/private/var/folders");
    return roots;
}

bool isAllowed(const QString& path) {
    const QString standardized = FileServices::standardizedPath(path);
    if (CacheCatalog::containsBlockedFragment(standardized))
        return false;
    const QString last = standardized.section(QLatin1Char('/'), -1);
    if (last == QLatin1String(".git"))
        return false;
    for (const char* prefix : {".env", "id_rsa", "id_ed25519"}) {
        if (last.startsWith(QLatin1String(prefix)))
            return false;
    }
    // Roots are standardized too, so a home folder given with a trailing slash
    // or a leading "/private" still matches the paths it holds.
    for (const QString& root : allowedRoots(FileServices::homeDirectory())) {
        const QString base = FileServices::standardizedPath(root);
        if (standardized == base || standardized.startsWith(base + QLatin1Char('/')))
            return true;
    }
    return false;
}

std::optional<QString> moveToTrash(const QString& path) {
    if (!isAllowed(path))
        throw CleanError::blocked(path);
    const Trash::MoveResult moved = Trash::moveToTrash(path);
    if (!moved.ok)
        throw CleanError::fileSystem(moved.error);
    if (moved.trashPath.isEmpty())
        return std::nullopt;
    return moved.trashPath;
}

void restoreFromTrash(const TrashRecord& record) {
    const QString destination = FileServices::withoutTrailingSlashes(record.originalPath);
    const QString trashPath = FileServices::withoutTrailingSlashes(record.trashURL);
    const QString folder = QFileInfo(destination).path();
    if (!somethingAt(folder)) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
        if (error)
            throw CleanError::fileSystem(QStringLiteral("Could not create the folder %1: %2")
                                             .arg(folder, QString::fromLocal8Bit(error.message())));
    }
    const QString destinationTaken = QStringLiteral("Destination already exists: ") + record.originalPath;
    const QString missing = QStringLiteral("Missing from Trash: ") + record.name;
    if (somethingAt(destination))
        throw CleanError::restoreFailed(destinationTaken);
    if (!somethingAt(trashPath))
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
