#include "platform/trash.h"
#include "platform/file_services.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace Trash {
namespace {

const QString kFilesFolder = QStringLiteral("files");
const QString kInfoFolder = QStringLiteral("info");
const QString kInfoSuffix = QStringLiteral(".trashinfo");
const QByteArray kPathKey = "Path=";
const QByteArray kDateKey = "DeletionDate=";
// A .trashinfo record is a few lines; anything far larger is not one.
constexpr qint64 kLargestInfoFile = 64 * 1024;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool lstatAt(const QByteArray& path, struct stat& info) { return ::lstat(path.constData(), &info) == 0; }

bool somethingAt(const QByteArray& path) {
    struct stat info;
    return lstatAt(path, info);
}

QString homeTrash() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// files/NAME is described by info/NAME.trashinfo next to it.
QString infoPathFor(const QString& trashPath) {
    const QFileInfo item(trashPath);
    const QDir files = item.dir();
    if (files.dirName() != kFilesFolder)
        return {};
    return QFileInfo(files.path()).path() + QLatin1Char('/') + kInfoFolder + QLatin1Char('/') + item.fileName() +
           kInfoSuffix;
}

bool isPathByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("-._~!$&'()*+,;=:@/").contains(c);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True when `value` is written as an escaped URL path. Some writers store the
// path unescaped; such a value is taken as it stands.
bool isEscaped(const QByteArray& value) {
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            if (i + 2 >= value.size() || !isHexDigit(value[i + 1]) || !isHexDigit(value[i + 2]))
                return false;
            i += 2;
        } else if (!isPathByte(c)) {
            return false;
        }
    }
    return true;
}

QByteArray unescaped(const QByteArray& value) {
    return isEscaped(value) ? QByteArray::fromPercentEncoding(value) : value;
}

struct InfoRecord {
    QByteArray path; // as stored
    QByteArray date;
    QList<QByteArray> lines;
    qsizetype pathLine = -1;
};

std::optional<InfoRecord> readInfo(const QString& infoPath) {
    QFile file(infoPath);
    if (file.size() > kLargestInfoFile || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    InfoRecord record;
    record.lines = file.readAll().split('\n');
    bool inGroup = false;
    for (qsizetype i = 0; i < record.lines.size(); ++i) {
        const QByteArray line = record.lines[i].trimmed();
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
        } else if (inGroup && line.startsWith(kPathKey) && record.pathLine < 0) {
            record.path = line.mid(kPathKey.size());
            record.pathLine = i;
        } else if (inGroup && line.startsWith(kDateKey) && record.date.isEmpty()) {
            record.date = line.mid(kDateKey.size());
        }
    }
    if (record.pathLine < 0 || record.path.isEmpty())
        return std::nullopt;
    return record;
}

// Some library versions record the original path unescaped, which other
// desktop tools then misread (a name holding "%41" comes back as "A"). The
// record of an item just trashed is rewritten in the escaped form.
void escapeRecordedPath(const QString& trashPath, const QString& originalPath) {
    const QString infoPath = infoPathFor(trashPath);
    std::optional<InfoRecord> record = readInfo(infoPath);
    if (!record)
        return;
    const QByteArray original = native(originalPath);
    const auto names = [&original](const QByteArray& stored) {
        return original == stored || original.endsWith(QByteArray('/' + stored));
    };
    const bool storedUnescaped = names(record->path);
    const bool storedEscaped = isEscaped(record->path) && names(QByteArray::fromPercentEncoding(record->path));
    if (!storedUnescaped || storedEscaped)
        return;
    record->lines[record->pathLine] = kPathKey + record->path.toPercentEncoding("/");
    QSaveFile out(infoPath);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(record->lines.join('\n'));
        out.commit();
    }
}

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

QString errorText(int error) { return qt_error_string(error); }

// Trash folders of a mounted volume that belong to this user: the shared
// ".Trash" only when it is a real sticky folder, and never a folder someone
// else owns or a symbolic link.
QStringList volumeTrashes(const QString& topDir) {
    const uid_t uid = ::getuid();
    const QString uidText = QString::number(uid);
    const QString top = topDir.endsWith(QLatin1Char('/')) ? topDir : topDir + QLatin1Char('/');
    const auto ownedFolder = [uid](const QString& path) {
        struct stat info;
        return lstatAt(native(path), info) && S_ISDIR(info.st_mode) && info.st_uid == uid;
    };
    QStringList found;
    struct stat shared;
    const QString sharedTrash = top + QStringLiteral(".Trash");
    if (lstatAt(native(sharedTrash), shared) && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) &&
        ownedFolder(sharedTrash + QLatin1Char('/') + uidText))
        found << sharedTrash + QLatin1Char('/') + uidText;
    if (ownedFolder(top + QStringLiteral(".Trash-") + uidText))
        found << top + QStringLiteral(".Trash-") + uidText;
    return found;
}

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

// The newest item of one Trash folder whose record names `wanted`. Relative
// records (volume Trash folders) are relative to the volume's top folder;
// the home Trash (no `topDir`) holds absolute ones only.
std::optional<Match> newestIn(const QString& trash, const QString& topDir, const QString& wanted) {
    std::optional<Match> best;
    QDirIterator entries(trash + QLatin1Char('/') + kInfoFolder, {QLatin1Char('*') + kInfoSuffix},
                         QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QString infoPath = entries.next();
        const std::optional<InfoRecord> record = readInfo(infoPath);
        if (!record)
            continue;
        QString recorded = QFile::decodeName(unescaped(record->path));
        if (!recorded.startsWith(QLatin1Char('/'))) {
            if (topDir.isEmpty())
                continue;
            recorded = topDir + QLatin1Char('/') + recorded; // cleaned below
        }
        if (QDir::cleanPath(recorded) != wanted)
            continue;
        Match match;
        match.name = entries.fileName().chopped(kInfoSuffix.size());
        match.path = trash + QLatin1Char('/') + kFilesFolder + QLatin1Char('/') + match.name;
        struct stat info;
        if (!somethingAt(native(match.path)) || !lstatAt(native(infoPath), info))
            continue;
        match.deleted = QDateTime::fromString(QString::fromLatin1(record->date), Qt::ISODate);
        match.recordedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        if (!best || match.newerThan(*best))
            best = match;
    }
    return best;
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
    if (source.isEmpty()) {
        result.error = QStringLiteral("No item was given.");
        return result;
    }
    // The library creates the Trash folder but not the data folder that holds it.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const QString absoluteSource = QFileInfo(source).absoluteFilePath();
    QFile item(source);
    if (!item.moveToTrash()) {
        result.error = item.error() == QFileDevice::NoError || item.errorString().isEmpty()
                           ? QStringLiteral("The item could not be moved to the Trash.")
                           : item.errorString();
        return result;
    }
    const QString trashPath = item.fileName();
    if (!QFileInfo(trashPath).isAbsolute()) {
        result.error = QStringLiteral("The Trash did not report where the item went.");
        return result;
    }
    escapeRecordedPath(trashPath, absoluteSource);
    result.ok = true;
    result.trashPath = trashPath;
    return result;
}

RestoreResult restore(const QString& trashPath, const QString& destination) {
    RestoreResult result;
    const QByteArray from = native(trashPath);
    const QByteArray to = native(destination);
    if (destination.isEmpty()) {
        result.error = QStringLiteral("No destination was given.");
        return result;
    }
    if (somethingAt(to)) {
        result.destinationExists = true;
        result.error = QStringLiteral("An item already exists at ") + destination;
        return result;
    }
    if (trashPath.isEmpty() || !somethingAt(from)) {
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
    if (error == ENOENT && !somethingAt(from)) {
        result.missing = true;
        result.error = QStringLiteral("The item is no longer in the Trash: ") + trashPath;
        return result;
    }
    if (error == ENOENT) {
        result.error = QStringLiteral("The folder no longer exists: ") + QFileInfo(destination).path();
        return result;
    }
    if (error != 0) {
        result.error = errorText(error);
        return result;
    }
    const QString infoPath = infoPathFor(trashPath);
    if (!infoPath.isEmpty())
        QFile::remove(infoPath);
    result.ok = true;
    return result;
}

std::optional<QString> findByOriginalPath(const QString& originalPath) {
    if (originalPath.isEmpty())
        return std::nullopt;
    const QString wanted = QDir::cleanPath(originalPath);
    const QString home = homeTrash();
    if (const auto match = newestIn(home, {}, wanted))
        return match->path;

    // The volume that held the item comes first: the library trashes onto
    // volumes (such as those under /dev) that the list of mounted volumes leaves out.
    QStringList tops;
    QString nearest = wanted;
    while (!nearest.isEmpty() && !somethingAt(native(nearest)) && nearest != QLatin1String("/"))
        nearest = QFileInfo(nearest).path();
    if (const QStorageInfo holder(nearest); holder.isValid())
        tops << holder.rootPath();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        tops << volume.rootPath();

    const QString homeReal = QFileInfo(home).canonicalFilePath();
    QStringList seen;
    for (const QString& top : tops) {
        for (const QString& trash : volumeTrashes(top)) {
            const QString real = QFileInfo(trash).canonicalFilePath();
            if (real.isEmpty() || real == homeReal || seen.contains(real))
                continue;
            seen << real;
            if (const auto match = newestIn(trash, top, wanted))
                return match->path;
        }
    }
    return std::nullopt;
}

} // namespace Trash
