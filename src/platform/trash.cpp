#include "platform/trash.h"
#include "platform/atomic_file.h"
#include "platform/file_services.h"
#include "platform/trash_info.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <tuple>
#include <utility>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace Trash {
namespace {

const QString kFilesFolder = QStringLiteral("files");
const QString kInfoFolder = QStringLiteral("info");

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool lstatAt(const QByteArray& path, struct stat& info) { return ::lstat(path.constData(), &info) == 0; }

QString errorText(int error) { return qt_error_string(error); }

QString joined(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString parentOf(const QString& path) { return QFileInfo(path).path(); }

QString homeTrash() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// A Trash folder: `dir` holds files/ and info/. Records of a volume Trash may
// be relative to its volume's top folder; the home Trash has no top folder.
struct Location {
    QString dir;
    QString topDir;

    QString files() const { return joined(dir, kFilesFolder); }
    QString info() const { return joined(dir, kInfoFolder); }
};

QString infoPathOf(const Location& trash, const QString& name) {
    return joined(trash.info(), name + TrashInfo::kSuffix);
}

// ---- Finding the Trash folders ----

// Where this user's Trash folders of a volume may be, in the order they are
// used: .Trash/UID only when the shared ".Trash" is a real sticky folder (not
// a symbolic link), then .Trash-UID.
QList<Location> volumeTrashPlaces(const QString& topDir) {
    const QString uidText = QString::number(::getuid());
    QList<Location> places;
    struct stat shared;
    if (lstatAt(native(joined(topDir, QStringLiteral(".Trash"))), shared) && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX))
        places.append({joined(topDir, QStringLiteral(".Trash/") + uidText), topDir});
    places.append({joined(topDir, QStringLiteral(".Trash-") + uidText), topDir});
    return places;
}

// Trash folders of a mounted volume that belong to this user, never a folder
// someone else owns or a symbolic link.
QList<Location> volumeTrashes(const QString& topDir) {
    QList<Location> found;
    for (const Location& trash : volumeTrashPlaces(topDir)) {
        struct stat info;
        if (lstatAt(native(trash.dir), info) && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
            found.append(trash);
    }
    return found;
}

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// The Trash whose files/ folder holds `trashPath` directly, when that Trash is
// the home Trash or a Trash of this user at the top of a mounted volume.
std::optional<std::pair<Location, QString>> owningTrash(const QString& trashPath) {
    const QString item = FileServices::withoutTrailingSlashes(trashPath);
    const QString name = FileServices::lastPathComponent(item);
    const QString files = parentOf(item);
    if (!item.startsWith(QLatin1Char('/')) || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String("..") || FileServices::lastPathComponent(files) != kFilesFolder)
        return std::nullopt;
    const QString dir = parentOf(files);
    const QString real = canonical(dir);
    if (real.isEmpty())
        return std::nullopt;
    if (real == canonical(homeTrash()))
        return std::pair{Location{dir, {}}, name};
    const QString uidText = QString::number(::getuid());
    const QString dirName = FileServices::lastPathComponent(real);
    QString top;
    if (dirName == QStringLiteral(".Trash-") + uidText)
        top = parentOf(real);
    else if (dirName == uidText && FileServices::lastPathComponent(parentOf(real)) == QLatin1String(".Trash"))
        top = parentOf(parentOf(real));
    if (top.isEmpty() || QStorageInfo(top).rootPath() != top)
        return std::nullopt;
    for (const Location& trash : volumeTrashes(top))
        if (canonical(trash.dir) == real)
            return std::pair{Location{dir, top}, name};
    return std::nullopt;
}

// ---- Setting a Trash up for a move ----

// Makes `path` a folder of mode 0700 unless one is there. `strict` (volume
// Trash folders): what is there must be a real folder of this user, not a link.
int ensureFolder(const QString& path, bool strict) {
    const QByteArray p = native(path);
    if (::mkdir(p.constData(), 0700) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    struct stat info;
    if (strict) {
        if (!lstatAt(p, info))
            return errno;
        if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            return ENOTDIR;
        return 0;
    }
    if (::stat(p.constData(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// Makes `path` and its missing parents with mode 0700, as the base folders of
// a fresh account are made; 0 or an errno value.
int makeFolders(const QString& path) {
    if (path.isEmpty() || path == QLatin1String("/"))
        return 0;
    struct stat info;
    if (::stat(native(path).constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (const int error = makeFolders(parentOf(path)))
        return error;
    return ensureFolder(path, false);
}

// files/ and info/ of `trash`; 0 or an errno value.
int ensureTrashFolders(const Location& trash, bool strict) {
    for (const QString& folder : {trash.dir, trash.files(), trash.info()})
        if (const int error = ensureFolder(folder, strict))
            return error;
    return 0;
}

// The device of `path`, or of its nearest existing ancestor.
std::optional<dev_t> deviceOf(QString path) {
    struct stat info;
    while (::stat(native(path).constData(), &info) != 0) {
        if (path == QLatin1String("/") || path.isEmpty())
            return std::nullopt;
        path = parentOf(path);
    }
    return info.st_dev;
}

// The top folder of the volume `device` that holds the real folder `folder`.
QString volumeTop(QString folder, dev_t device) {
    while (folder != QLatin1String("/")) {
        const QString up = parentOf(folder);
        struct stat info;
        if (::stat(native(up).constData(), &info) != 0 || info.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

struct Chosen {
    std::optional<Location> trash;
    QString error;
};

Chosen trashFor(dev_t itemDevice, const QString& realFolder) {
    const QString home = homeTrash();
    if (deviceOf(home) == itemDevice) {
        int error = makeFolders(parentOf(home));
        if (error == 0)
            error = ensureTrashFolders({home, {}}, false);
        if (error != 0)
            return {std::nullopt, QStringLiteral("The Trash could not be set up (%1): %2").arg(home, errorText(error))};
        return {Location{home, {}}, {}};
    }
    int error = 0;
    for (const Location& trash : volumeTrashPlaces(volumeTop(realFolder, itemDevice))) {
        error = ensureTrashFolders(trash, true);
        if (error == 0)
            return {trash, {}};
    }
    // The error is that of .Trash-UID, the place tried last.
    return {std::nullopt, QStringLiteral("This item’s volume has no Trash that can be used (%1); it was left "
                                         "where it is.")
                              .arg(errorText(error))};
}

// ---- Moving ----

int renameNoReplace(const QByteArray& from, const QByteArray& to) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    const int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
#else
    const int rc = static_cast<int>(
        ::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
#endif
    if (rc == 0)
        return 0;
    const int error = errno;
    // File systems without the no-replace flag (some network and user-space ones).
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        return detail::moveWithoutReplacingByHand(from, to);
    return error;
}

// Creates info/NAME.trashinfo for a NAME not taken in files/ either (O_EXCL, a
// bounded number of tries) and moves the item to files/NAME; a record whose
// move failed is removed again.
MoveResult moveInto(const Location& trash, const QString& item, const QString& original) {
    MoveResult result;
    const int infoFd = ::open(native(trash.info()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (infoFd < 0) {
        result.error = QStringLiteral("The Trash could not be opened: ") + errorText(errno);
        return result;
    }
    const long nameMax = ::fpathconf(infoFd, _PC_NAME_MAX);
    const qsizetype limit = (nameMax > 0 ? nameMax : 255) - native(TrashInfo::kSuffix).size();
    const QByteArray name = native(FileServices::lastPathComponent(item));
    const QByteArray record = TrashInfo::text(original, trash.topDir, QDateTime::currentDateTime());

    for (int attempt = 0; attempt < TrashInfo::kAttempts; ++attempt) {
        const QByteArray candidate = TrashInfo::nameForAttempt(name, attempt, limit);
        const QByteArray recordName = candidate + native(TrashInfo::kSuffix);
        const int fd =
            ::openat(infoFd, recordName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            result.error = QStringLiteral("The Trash record could not be written: ") + errorText(errno);
            break;
        }
        const QByteArray target = native(trash.files()) + '/' + candidate;
        const auto dropRecord = [&] { ::unlinkat(infoFd, recordName.constData(), 0); };
        if (struct stat existing; lstatAt(target, existing)) { // an item without a record
            ::close(fd);
            dropRecord();
            continue;
        }
        const int written = AtomicFile::writeSyncAndClose(fd, record);
        if (written != 0) {
            dropRecord();
            result.error = QStringLiteral("The Trash record could not be written: ") + errorText(written);
            break;
        }
        const int moved = renameNoReplace(native(item), target);
        if (moved == 0) {
            result.ok = true;
            result.trashPath = QFile::decodeName(target);
            break;
        }
        dropRecord();
        if (moved == EEXIST || moved == ENOTEMPTY)
            continue; // files/NAME appeared meanwhile
        result.error = moved == EXDEV ? QStringLiteral("The Trash is on another volume; the item was left where it is.")
                                      : errorText(moved);
        break;
    }
    if (!result.ok && result.error.isEmpty())
        result.error = QStringLiteral("The Trash has no free name for this item.");
    ::close(infoFd);
    return result;
}

// ---- Looking items up ----

struct Match {
    QDateTime deleted;
    qint64 recordedNs = 0;
    QString name;
    QString path;

    // Later deletion first; records of the same second by the record's own
    // time, then by the numbered name the later one got.
    bool newerThan(const Match& other) const {
        return std::tuple(deleted, recordedNs, name.size(), name) >
               std::tuple(other.deleted, other.recordedNs, other.name.size(), other.name);
    }
};

// The newest item of one Trash folder for each of the `wanted` original paths
// its records name: one pass over its info/ folder, however many are wanted,
// that ends early once `stop` is requested.
QHash<QString, Match> newestIn(const Location& trash, const QSet<QString>& wanted, const std::stop_token& stop,
                               const std::function<void()>& onRecord) {
    QHash<QString, Match> best;
    QDirIterator entries(trash.info(), {QLatin1Char('*') + TrashInfo::kSuffix},
                         QDir::Files | QDir::Hidden | QDir::System);
    while (!stop.stop_requested() && entries.hasNext()) {
        const QString infoPath = entries.next();
        const std::optional<TrashInfo::Record> record = TrashInfo::read(infoPath);
        if (onRecord)
            onRecord();
        if (!record)
            continue;
        const std::optional<QString> original = TrashInfo::originalPath(*record, trash.topDir);
        if (!original || !wanted.contains(*original))
            continue;
        Match match;
        match.name = entries.fileName().chopped(TrashInfo::kSuffix.size());
        match.path = joined(trash.files(), match.name);
        struct stat info;
        if (!FileServices::itemExists(match.path) || !lstatAt(native(infoPath), info))
            continue;
        match.deleted = QDateTime::fromString(QString::fromLatin1(record->date), Qt::ISODate);
        match.recordedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        const auto known = best.constFind(*original);
        if (known == best.cend() || match.newerThan(*known))
            best.insert(*original, match);
    }
    return best;
}

// The top folder of the volume that holds `path`, or of its nearest existing
// ancestor; `nearestTops` remembers the answer for each such ancestor, since
// the items of one restore mostly share their folders.
QString holdingVolumeTop(const QString& path, QHash<QString, QString>& nearestTops) {
    QString nearest = path;
    while (!nearest.isEmpty() && !FileServices::itemExists(nearest) && nearest != QLatin1String("/"))
        nearest = parentOf(nearest);
    const auto known = nearestTops.constFind(nearest);
    if (known != nearestTops.cend())
        return *known;
    const QStorageInfo holder(nearest);
    const QString top = holder.isValid() ? holder.rootPath() : QString();
    nearestTops.insert(nearest, top);
    return top;
}

} // namespace

namespace detail {

int moveWithoutReplacingByHand(const QByteArray& from, const QByteArray& to) {
    struct stat source;
    if (!lstatAt(from, source))
        return errno;
    if (S_ISDIR(source.st_mode)) {
        // Renaming onto an empty folder replaces it, and only this call made it.
        if (::mkdir(to.constData(), 0700) != 0)
            return errno;
        if (::rename(from.constData(), to.constData()) != 0) {
            const int error = errno;
            ::rmdir(to.constData());
            return error;
        }
        return 0;
    }
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace detail

MoveResult moveToTrash(const QString& path) {
    MoveResult result;
    const QString source = FileServices::withoutTrailingSlashes(path);
    const QString name = FileServices::lastPathComponent(source);
    if (source.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name == QLatin1String("/")) {
        result.error = QStringLiteral("No item was given.");
        return result;
    }
    const QString original = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    struct stat item;
    if (!lstatAt(native(source), item)) {
        result.error = errorText(errno);
        return result;
    }
    // The volume is that of the folder the item is in (a link is moved as the link).
    const QString realFolder = canonical(parentOf(original));
    if (realFolder.isEmpty()) {
        result.error = QStringLiteral("The item’s folder could not be read.");
        return result;
    }
    const Chosen chosen = trashFor(item.st_dev, realFolder);
    if (!chosen.trash) {
        result.error = chosen.error;
        return result;
    }
    return moveInto(*chosen.trash, source, original);
}

RestoreResult restore(const QString& trashPath, const QString& destination) {
    RestoreResult result;
    const QByteArray from = native(trashPath);
    const QByteArray to = native(destination);
    if (destination.isEmpty()) {
        result.error = QStringLiteral("No destination was given.");
        return result;
    }
    const auto owner = owningTrash(trashPath);
    if (!owner) {
        result.error = QStringLiteral("Only items in the Trash can be restored: ") + trashPath;
        return result;
    }
    if (FileServices::itemExists(destination)) {
        result.destinationExists = true;
        result.error = QStringLiteral("An item already exists at ") + destination;
        return result;
    }
    if (!FileServices::itemExists(trashPath)) {
        result.missing = true;
        result.error = QStringLiteral("The item is no longer in the Trash: ") + trashPath;
        return result;
    }
    const int error = renameNoReplace(from, to);
    if (error == EEXIST || error == ENOTEMPTY) {
        result.destinationExists = true;
        result.error = QStringLiteral("An item already exists at ") + destination;
        return result;
    }
    if (error == ENOENT && !FileServices::itemExists(trashPath)) {
        result.missing = true;
        result.error = QStringLiteral("The item is no longer in the Trash: ") + trashPath;
        return result;
    }
    if (error == ENOENT) {
        result.error = QStringLiteral("The folder no longer exists: ") + parentOf(destination);
        return result;
    }
    if (error != 0) {
        result.error = errorText(error);
        return result;
    }
    QFile::remove(infoPathOf(owner->first, owner->second));
    result.ok = true;
    return result;
}

std::optional<QString> findByOriginalPath(const QString& originalPath) {
    const QHash<QString, QString> found = findByOriginalPaths({originalPath});
    const auto match = found.constFind(originalPath);
    if (match == found.cend())
        return std::nullopt;
    return *match;
}

QHash<QString, QString> findByOriginalPaths(const QStringList& originalPaths, std::stop_token stop) {
    return detail::findByOriginalPaths(originalPaths, std::move(stop), {});
}

namespace detail {

QHash<QString, QString> findByOriginalPaths(const QStringList& originalPaths, std::stop_token stop,
                                            const std::function<void()>& onRecord) {
    QHash<QString, QString> found;
    QSet<QString> wanted;
    for (const QString& path : originalPaths)
        if (!path.isEmpty())
            wanted.insert(QDir::cleanPath(path));
    if (wanted.isEmpty())
        return found;
    const QString home = homeTrash();
    const QHash<QString, Match> inHome = newestIn({home, {}}, wanted, stop, onRecord);

    // Each volume Trash is read once, when some path first needs it.
    const QString homeReal = canonical(home);
    QHash<QString, QStringList> trashesOfTop;             // their real folders
    QHash<QString, QHash<QString, Match>> matchesOfTrash; // by real folder
    const auto volumeMatch = [&](const QString& top, const QString& wantedPath) -> std::optional<QString> {
        auto trashes = trashesOfTop.find(top);
        if (trashes == trashesOfTop.end()) {
            trashes = trashesOfTop.insert(top, {});
            for (const Location& trash : volumeTrashes(top)) {
                const QString real = canonical(trash.dir);
                if (real.isEmpty() || real == homeReal)
                    continue;
                trashes->append(real);
                if (!matchesOfTrash.contains(real))
                    matchesOfTrash.insert(real, newestIn(trash, wanted, stop, onRecord));
            }
        }
        for (const QString& real : *trashes) {
            const QHash<QString, Match> matches = matchesOfTrash.value(real); // shared, not copied
            if (const auto match = matches.constFind(wantedPath); match != matches.cend())
                return match->path;
        }
        return std::nullopt;
    };

    QStringList mountedTops;
    bool listedMounts = false;
    QHash<QString, QString> nearestTops;
    for (const QString& path : originalPaths) {
        if (stop.stop_requested())
            break;
        if (path.isEmpty() || found.contains(path))
            continue;
        const QString cleaned = QDir::cleanPath(path);
        if (const auto match = inHome.constFind(cleaned); match != inHome.cend()) {
            found.insert(path, match->path);
            continue;
        }
        // The volume that held the item comes first: some volumes (such as
        // those under /dev) are left out of the list of mounted volumes.
        if (!listedMounts) {
            for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
                mountedTops << volume.rootPath();
            listedMounts = true;
        }
        QStringList tops = mountedTops;
        if (const QString holder = holdingVolumeTop(cleaned, nearestTops); !holder.isEmpty())
            tops.prepend(holder);
        for (const QString& top : tops) {
            if (const std::optional<QString> match = volumeMatch(top, cleaned)) {
                found.insert(path, *match);
                break;
            }
        }
    }
    return found;
}

} // namespace detail

std::optional<QString> originalPathOf(const QString& trashPath) {
    const auto owner = owningTrash(trashPath);
    if (!owner)
        return std::nullopt;
    const std::optional<TrashInfo::Record> record = TrashInfo::read(infoPathOf(owner->first, owner->second));
    if (!record)
        return std::nullopt;
    return TrashInfo::originalPath(*record, owner->first.topDir);
}

} // namespace Trash
