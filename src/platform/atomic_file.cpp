#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {
namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int kLinkDepth = 40;
constexpr int kNameAttempts = 100;
// Keeps "." + name + kMarker + "XXXXXX" within the 255 bytes a file name may have.
constexpr qsizetype kNameStem = 200;
// Our own, so the clean-up after a crash never takes another tool's temporary
// file (rsync's ".name.XXXXXX") or a user's ".name.backup" for one of ours.
constexpr char kMarker[] = ".duskmere-tmp-";

// The file a write to `path` replaces: the end of a chain of links.
QString finalPath(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < kLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr qsizetype kSuffixLength = 6;

// The temporary name of a write to the file `name`, less its random suffix.
QByteArray temporaryStem(const QByteArray& name) { return '.' + name.left(kNameStem) + kMarker; }

QByteArray randomSuffix() {
    QByteArray suffix(kSuffixLength, '\0');
    for (char& c : suffix)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return suffix;
}

// A new file in `folderFd`, created exclusively; -1 and errno set when none can be.
int createTemporary(int folderFd, const QByteArray& name, mode_t mode, QByteArray& created) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        created = temporaryStem(name) + randomSuffix();
        const int fd =
            ::openat(folderFd, created.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Opens the folder to create in and to flush; one that may be searched but
// not read is still written to, without the flush.
int openFolder(const QByteArray& folder, bool& canSync) {
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    canSync = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

} // namespace

int writeSyncAndClose(int fd, const QByteArray& bytes) {
    int error = 0;
    qsizetype done = 0;
    while (error == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = EIO; // a file that takes nothing more will not take the rest
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

std::optional<QString> write(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(finalPath(path));
    const QByteArray name = QFile::encodeName(target.fileName());
    const QByteArray targetPath = QFile::encodeName(target.filePath());

    mode_t mode = 0666; // less the umask, as for any new file
    struct stat existing;
    const bool exists = ::stat(targetPath.constData(), &existing) == 0;
    if (exists) {
        // A file its owner made read-only is not replaced behind their back.
        if (S_ISREG(existing.st_mode) && ::access(targetPath.constData(), W_OK) != 0)
            return qt_error_string(errno);
        mode = 0600; // until it has the permission bits of the file it replaces
    }

    bool canSync = false;
    const int folderFd = openFolder(QFile::encodeName(target.absolutePath()), canSync);
    if (folderFd < 0)
        return qt_error_string(errno);
    QByteArray temporary;
    const int fd = createTemporary(folderFd, name, mode, temporary);
    if (fd < 0) {
        const int error = errno;
        ::close(folderFd);
        return qt_error_string(error);
    }
    int error = 0;
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = writeSyncAndClose(fd, bytes);
    else
        ::close(fd);
    if (error == 0 && ::renameat(folderFd, temporary.constData(), folderFd, name.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folderFd, temporary.constData(), 0);
    // The new name is on disk only once the folder is; a file system that
    // cannot flush a folder says EINVAL, and the file is in place regardless.
    else if (canSync && ::fsync(folderFd) != 0 && errno != EINVAL)
        error = errno;
    ::close(folderFd);
    if (error != 0)
        return qt_error_string(error);
    return std::nullopt;
}

QStringList leftovers(const QString& path) {
    const QFileInfo target(finalPath(path));
    const QByteArray stem = temporaryStem(QFile::encodeName(target.fileName()));
    const QDir folder = target.absoluteDir();
    QStringList found;
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QByteArray name = QFile::encodeName(entry);
        const QByteArray suffix = name.mid(stem.size());
        const bool named = name.startsWith(stem) && suffix.size() == kSuffixLength &&
                           std::all_of(suffix.begin(), suffix.end(),
                                       [](char c) { return std::memchr(kLetters, c, sizeof kLetters - 1); });
        // Only a write's own file: never a link or a folder someone named alike.
        struct stat info;
        if (named && ::lstat(QFile::encodeName(folder.filePath(entry)).constData(), &info) == 0 &&
            S_ISREG(info.st_mode))
            found.append(folder.filePath(entry));
    }
    return found;
}

} // namespace AtomicFile
