/*
 * Lets a test run disk-full and file-too-large cases without a real full disk. mountPrivateTmpfs
 * gives a forked child its own mount namespace, falling back to one inside a new user namespace,
 * and mounts a size-capped tmpfs there. fillUp writes page-sized blocks to a filler file until the
 * disk refuses, then truncates part of it back. FileSizeLimit saves the RLIMIT_FSIZE limit and the
 * SIGXFSZ action in its constructor and puts both back in its destructor.
 */
#include "full_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Opens an existing file and writes `text` with a single write call. Returns true only when every
// byte went out and the close also succeeded.
bool writeText(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

// Root inside a new user namespace, mapped to who we are outside it.
bool enterUserNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // The effective ids are read before unshare because the map lines below must name the ids from
    // outside the new namespace.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // setgroups must be set to "deny" before an unprivileged process may write gid_map. Each map
    // line reads "inside outside count", so a uid of 1000 gives "0 1000 1": root inside is that
    // one user outside.
    return writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", QByteArray::number(0) + ' ' + QByteArray::number(uid) + " 1") &&
           writeText("/proc/self/gid_map", QByteArray::number(0) + ' ' + QByteArray::number(gid) + " 1");
}

} // namespace

bool mountPrivateTmpfs(const QString& folder, qint64 bytes) {
    if (!QDir().mkpath(folder))
        return false;
    // A plain CLONE_NEWNS needs privilege. When it fails, the user-namespace route supplies that
    // privilege inside the new namespace.
    if (::unshare(CLONE_NEWNS) != 0 && !enterUserNamespace())
        return false;
    // Mounts made here must not reach the parent's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    // For example, bytes 1048576 gives "size=1048576,mode=0700". The mode keeps the mount to its
    // owner.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    return ::mount("duskmere-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

bool fillUp(const QString& folder, qint64 leaveFree) {
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Whole pages, so the last write either fits or fails as a whole.
    const QByteArray page(qsizetype(::sysconf(_SC_PAGESIZE)), 'f');
    // Counts the bytes actually written. The later truncate is measured from this total.
    qint64 size = 0;
    for (;;) {
        const ssize_t n = ::write(fd, page.constData(), size_t(page.size()));
        if (n > 0) {
            size += n;
            continue;
        }
        // A write cut short by a signal is retried, so only a real refusal ends the loop.
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    // Only ENOSPC counts as proof that the file system filled. Any other stop makes the result
    // false.
    const bool full = errno == ENOSPC;
    // Gives back `leaveFree` bytes from the end of the filler. With 4096-byte pages, 400 pages
    // written and leaveFree of 8192 leave 398 pages.
    const bool freed = ::ftruncate(fd, size - leaveFree) == 0;
    return ::close(fd) == 0 && full && freed && size >= leaveFree;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    // SIGXFSZ would otherwise end the process at the cap. Ignoring it turns the overlong write
    // into an EFBIG error.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &m_previousAction);
    // Only the soft limit is lowered and the hard limit is kept. Keeping the hard limit lets the
    // destructor raise the soft limit back without privilege.
    const rlimit capped{bytes, m_previous.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &capped);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    ::sigaction(SIGXFSZ, &m_previousAction, nullptr);
}

} // namespace testing_support
