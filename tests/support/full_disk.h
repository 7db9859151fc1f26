#pragma once

#include <QString>

#include <sys/resource.h>

#include <csignal>

namespace testing_support {

// For a forked child only: gives this process a mount namespace of its own
// and mounts a tmpfs of `bytes` bytes over `folder` (created when missing).
// Tries a plain mount namespace first, then one inside a user namespace (an
// unprivileged run). False when neither can be had; the parent's view of the
// folder never changes.
bool mountPrivateTmpfs(const QString& folder, qint64 bytes);

// Fills the file system that holds `folder` with the file "<folder>/filler",
// then gives back `leaveFree` bytes (a multiple of the page size). False when
// the filler could not be written.
bool fillUp(const QString& folder, qint64 leaveFree = 0);

// Caps the size of files this process writes (RLIMIT_FSIZE) while it lives,
// with SIGXFSZ ignored, so a write past the cap fails with EFBIG ("File too
// large") instead of ending the process. Needs no mount and no privilege.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction {};
};

} // namespace testing_support
