/*
 * Decides which paths the scanner may offer and the Trash mover may move. Every check first
 * standardizes its path through FileServices, then applies name rules to the last component and
 * case-sensitive substring matches to the whole path. mayMove and mayOffer repeat those checks on
 * the real path that realPath resolves, and require it to lie under the allowed roots of the home
 * folder's canonical form. AllowedRoots standardizes its roots once, so repeated checks only
 * compare strings. ProtectedPaths keeps the user's exact paths in a set and looks them up by their
 * standardized form.
 */
#include "engine/never_touch.h"

#include "platform/file_services.h"

#include <QFileInfo>

#include <algorithm>

namespace NeverTouch {
namespace {

// Exact, case-sensitive comparison of the last component with each name; an empty list gives
// false.
bool lastComponentIs(const QString& last, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (last == QLatin1String(name))
            return true;
    return false;
}

// True when the component starts with any prefix. With ".env" as a prefix, ".env", ".envrc" and
// ".env.local" all match.
bool lastComponentBeginsWith(const QString& last, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes)
        if (last.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// QFileInfo::path drops the last component: "/a/b/c" gives "/a/b", and "/a" gives "/".
QString parentOf(const QString& path) { return QFileInfo(path).path(); }

// The real place of `path`, standardized as the roots are; empty when unknown.
QString standardizedRealPath(const QString& path) {
    // An empty real path is passed on unchanged, so callers can tell an unknown place from a known
    // one.
    const QString real = realPath(path);
    return real.isEmpty() ? real : FileServices::standardizedPath(real);
}

} // namespace

// Built on the first call and shared after that. Matching is plain substring search, so
// "Keychains" also blocks "/x/MyKeychains/y", and "Tokens" blocks any path with that text anywhere
// in it.
const QStringList& blockedPathFragments() {
    static const QStringList fragments{
        QStringLiteral("Keychains"),
        QStringLiteral("/Library/Keychains"),
        QStringLiteral("state.vscdb"),
        QStringLiteral("/Library/Application Support/Cursor/User"),
        QStringLiteral("/Library/Application Support/Code/User"),
        QStringLiteral("/.ssh/"),
        QStringLiteral("/.ssh"),
        QStringLiteral(".env"),
        QStringLiteral(".env.local"),
        QStringLiteral(".env.production"),
        QStringLiteral("id_rsa"),
        QStringLiteral("id_ed25519"),
        QStringLiteral("id_ecdsa"),
        QStringLiteral("credentials"),
        QStringLiteral("Cookies"),
        QStringLiteral("/.git/"),
        QStringLiteral("/.git"),
        QStringLiteral("Accounts"),
        QStringLiteral("Login Items"),
        QStringLiteral("Tokens"),
        QStringLiteral("token.json"),
        QStringLiteral("auth.json"),
        QStringLiteral("secrets"),
        QStringLiteral("wallet.dat"),
    };
    return fragments;
}

bool containsBlockedFragment(const QString& path) {
    // Stops at the first fragment found; the order affects only how soon it stops, not the answer.
    for (const QString& fragment : blockedPathFragments()) {
        if (path.contains(fragment, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool isBlockedForScan(const QString& path) {
    // Judged on the standardized form, so the name and fragment checks see the same text the roots
    // are compared against.
    const QString standardized = FileServices::standardizedPath(path);
    const QString last = FileServices::lastPathComponent(standardized);
    // For example, "/u/.env.local" fails on the ".env." prefix. "/u/.envrc" passes both name rules
    // but still fails, because it contains the ".env" fragment.
    return lastComponentIs(last, {".git", ".env"}) ||
           lastComponentBeginsWith(last, {".env.", "id_rsa", "id_ed25519", "id_ecdsa"}) ||
           containsBlockedFragment(standardized);
}

bool isBlockedForMove(const QString& path) {
    const QString standardized = FileServices::standardizedPath(path);
    const QString last = FileServices::lastPathComponent(standardized);
    // Here the ".env" prefix also covers ".env" itself. "id_ecdsa" is not a prefix rule here, but
    // it is in the fragment list, so "id_ecdsa.pub" is blocked as well.
    return containsBlockedFragment(standardized) || lastComponentIs(last, {".git"}) ||
           lastComponentBeginsWith(last, {".env", "id_rsa", "id_ed25519"});
}

QStringList allowedRoots(const QString& home) {
    // Suffixes are joined to `home` as given, without standardizing; AllowedRoots standardizes
    // them afterwards.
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
    // The four system-wide roots come after the home ones.
    roots << QStringLiteral("/Library/Caches") << QStringLiteral("/opt/homebrew/var/cache")
          << QStringLiteral("/usr/local/var/cache") << QStringLiteral("/private/var/folders");
    return roots;
}

// Roots are standardized too, so a home folder given with a trailing slash or
// a leading "/private" still matches the paths it holds.
AllowedRoots::AllowedRoots(const QString& home) {
    for (const QString& root : allowedRoots(home))
        m_roots.append(FileServices::standardizedPath(root));
}

// canonicalFilePath resolves links and is empty when the home folder does not exist; in that case
// the standardized text stands in.
AllowedRoots AllowedRoots::ofRealHome(const QString& home) {
    const QString real = QFileInfo(home).canonicalFilePath();
    return AllowedRoots(real.isEmpty() ? FileServices::standardizedPath(home) : real);
}

bool AllowedRoots::contain(const QString& standardizedPath) const {
    return std::any_of(m_roots.begin(), m_roots.end(), [&standardizedPath](const QString& root) {
        // A root counts as inside itself, and isInside covers everything below it. The comparison
        // is on text, so both sides must already be standardized.
        return standardizedPath == root || FileServices::isInside(standardizedPath, root);
    });
}

// Builds and standardizes all roots afresh on each call; an AllowedRoots object serves repeated
// checks.
bool isUnderAllowedRoot(const QString& standardizedPath, const QString& home) {
    return AllowedRoots(home).contain(standardizedPath);
}

QString realPath(const QString& path) {
    const QString standardized = FileServices::standardizedPath(path);
    // A relative path has nothing to resolve from, so it yields empty.
    if (!standardized.startsWith(QLatin1Char('/')))
        return {};
    if (standardized == QLatin1String("/"))
        return standardized;
    // Walks up from the parent and collects names in `tail` until a folder canonicalizes. Take
    // "/h/link/x/f", where link leads to "/data" and x is missing: "/h/link/x" fails, tail becomes
    // "/x/f", "/h/link" resolves to "/data", and the result is "/data/x/f".
    QString tail = QLatin1Char('/') + FileServices::lastPathComponent(standardized);
    QString folder = parentOf(standardized);
    for (;;) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (!real.isEmpty())
            return (real == QLatin1String("/") ? QString() : real) + tail;
        // The walk reached "/" without resolving anything, so the place is unknown.
        if (folder == QLatin1String("/"))
            return {};
        tail.prepend(QLatin1Char('/') + FileServices::lastPathComponent(folder));
        folder = parentOf(folder);
    }
}

bool mayMove(const QString& path, const QString& home) {
    const QString standardized = FileServices::standardizedPath(path);
    // The cheap text checks run first; the real path is resolved only when the given form passes.
    if (isBlockedForMove(standardized) || !isUnderAllowedRoot(standardized, home))
        return false;
    const QString real = standardizedRealPath(standardized);
    // The real path is judged against the home folder's canonical roots. A finding that leads
    // through a link into a blocked or outside folder is refused, even when its given path looks
    // allowed.
    return !real.isEmpty() && !isBlockedForMove(real) && AllowedRoots::ofRealHome(home).contain(real);
}

bool mayOffer(const QString& path, const AllowedRoots& realHomeRoots) {
    // The given form gets no allowed-root test here; only the real forms must lie under
    // realHomeRoots.
    if (isBlockedForScan(path))
        return false;
    const auto passes = [&realHomeRoots](const QString& real) {
        return !real.isEmpty() && !isBlockedForScan(real) && realHomeRoots.contain(real);
    };
    if (!passes(standardizedRealPath(path)))
        return false;
    // A link is measured where it leads, so that place must pass too.
    const QFileInfo item(path);
    if (item.isSymLink()) {
        // canonicalFilePath follows the whole chain of links. A dangling link gives empty and is
        // refused.
        const QString target = item.canonicalFilePath();
        return !target.isEmpty() && passes(FileServices::standardizedPath(target));
    }
    return true;
}

ProtectedPaths::ProtectedPaths(const QStringList& paths) {
    // Entries that standardize to the same text collapse into one.
    for (const QString& path : paths)
        m_paths.insert(FileServices::standardizedPath(path));
}

bool ProtectedPaths::contains(const QString& path) const {
    return m_paths.contains(FileServices::standardizedPath(path));
}

} // namespace NeverTouch
