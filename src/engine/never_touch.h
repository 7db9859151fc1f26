#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Every never-touch rule in one place: the built-in fragments and name rules
// that keep keychains, credentials, keys, editor settings and repositories out
// of every scan and every move, the folders under which findings may be moved,
// the user's own never-touch list, and the check that a symbolic link never
// carries a scan or a move outside those folders. The scanner's and the
// mover's name rules differ on purpose; each keeps its own list.
namespace NeverTouch {

// The 24 never-touch fragments (case-sensitive substrings), in order. Built once.
const QStringList& blockedPathFragments();

// Whether `path` contains any never-touch fragment.
bool containsBlockedFragment(const QString& path);

// The scanner's test (judged on the standardized form): a last component that
// is exactly ".git" or ".env" or begins with ".env.", "id_rsa", "id_ed25519" or
// "id_ecdsa", or any fragment.
bool isBlockedForScan(const QString& path);

// The mover's test (judged on the standardized form): a last component that is
// exactly ".git" or begins with ".env", "id_rsa" or "id_ed25519", or any fragment.
bool isBlockedForMove(const QString& path);

// The 21 folders under which findings may be moved, for the home folder
// `home`, in order: 17 under the home folder, then 4 absolute ones.
QStringList allowedRoots(const QString& home);

// The allowed roots of one home folder in their standardized form, made once
// for checks that run many times.
class AllowedRoots {
public:
    explicit AllowedRoots(const QString& home);
    // Those of the home folder's own real path, against which real paths are
    // judged: a home reached through a link counts where it really is.
    static AllowedRoots ofRealHome(const QString& home);

    // Whether the standardized path is one of the roots or lies below one.
    bool contain(const QString& standardizedPath) const;

private:
    QStringList m_roots;
};

// Whether the standardized path is one of the allowed roots of `home` or lies
// below one (roots are compared in their standardized form).
bool isUnderAllowedRoot(const QString& standardizedPath, const QString& home);

// Where the item at `path` really is: the real path of the folder it is in,
// plus its own name, so an item that is itself a link stays the link. Parts
// that do not exist are kept as text (they cannot be links). Empty for a
// relative path.
QString realPath(const QString& path);

// Whether the Trash mover may move `path`: its standardized form and its real
// path (against the home folder's own real path) both lie under an allowed
// root, and neither is blocked.
bool mayMove(const QString& path, const QString& home);

// Whether the scanner may offer the standardized path `path`: it is not
// blocked, and its real path and, for a link, the place the link leads to lie
// under one of `realHomeRoots` (AllowedRoots::ofRealHome) and are not blocked.
bool mayOffer(const QString& path, const AllowedRoots& realHomeRoots);

// The user's never-touch list, standardized once. It names exact paths, never
// what lies below them.
class ProtectedPaths {
public:
    ProtectedPaths() = default;
    explicit ProtectedPaths(const QStringList& paths);

    // Whether `path`, standardized, is on the list.
    bool contains(const QString& path) const;
    const QSet<QString>& standardized() const { return m_paths; }

    bool operator==(const ProtectedPaths&) const = default;

private:
    QSet<QString> m_paths;
};

} // namespace NeverTouch
