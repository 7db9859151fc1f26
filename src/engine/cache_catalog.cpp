/*
 * Holds two fixed tables, each built on first use and kept for the life of the program: the
 * catalog of locations where caches, logs and rebuildable leftovers collect, and the text
 * fragments that put a path off limits. containsBlockedFragment tests a path against the second
 * table. The ~ in locations stays unexpanded here.
 */
#include "engine/cache_catalog.h"

namespace CacheCatalog {

// A reference to a function-local static is returned, so every caller shares one list in one
// order, and the static is initialized exactly once even if the first calls come from several
// threads at the same time.
const QList<CatalogEntry>& entries() {
    using C = CacheCategory;
    using S = CacheSafety;
    // Each row gives, in order, a display name, a location that is absolute or starts with ~ for
    // the home folder, a category, a safety level, a description, what happens after removal, a
    // generic label and a flag. The flag is set only on the first two rows, ~/Library/Caches and
    // ~/.cache. Five later rows have paths inside ~/Library/Caches, so their folders also lie
    // inside the first row's folder.
    static const QList<CatalogEntry> rows{
        CatalogEntry{QStringLiteral("User caches"), QStringLiteral("~/Library/Caches"), C::apps, S::safe,
                     QStringLiteral("Per-app caches. Broken out below when possible."),
                     QStringLiteral("Rebuilt as you use apps. Safe to clear."), QStringLiteral("App cache"), true},
        CatalogEntry{QStringLiteral("Developer cache (~/.cache)"), QStringLiteral("~/.cache"), C::developer, S::safe,
                     QStringLiteral("uv, pip, Hugging Face, Codex, and similar tool caches."),
                     QStringLiteral("Tools refill caches as you use them."), QStringLiteral("Package manager cache"),
                     true},
        CatalogEntry{QStringLiteral("npm cache"), QStringLiteral("~/.npm"), C::developer, S::safe,
                     QStringLiteral("Downloaded npm packages. Safe to delete; they redownload."),
                     QStringLiteral("npm downloads them again when needed."), QStringLiteral("Package manager cache"),
                     false},
        CatalogEntry{QStringLiteral("pnpm store"), QStringLiteral("~/Library/pnpm"), C::developer, S::safe,
                     QStringLiteral("pnpm package store."),
                     QStringLiteral("pnpm downloads packages again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("Yarn cache"), QStringLiteral("~/Library/Caches/Yarn"), C::developer, S::safe,
                     QStringLiteral("Yarn package cache."),
                     QStringLiteral("Yarn downloads packages again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("pip cache"), QStringLiteral("~/Library/Caches/pip"), C::developer, S::safe,
                     QStringLiteral("Python pip downloads."), QStringLiteral("pip downloads them again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("Homebrew cache"), QStringLiteral("~/Library/Caches/Homebrew"), C::developer,
                     S::safe, QStringLiteral("Homebrew downloads and bottles."),
                     QStringLiteral("Homebrew downloads them again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("Homebrew var cache (Apple Silicon)"), QStringLiteral("/opt/homebrew/var/cache"),
                     C::developer, S::safe, QStringLiteral("Homebrew variable cache on Apple Silicon."),
                     QStringLiteral("Homebrew downloads them again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("Homebrew var cache (Intel)"), QStringLiteral("/usr/local/var/cache"), C::developer,
                     S::safe, QStringLiteral("Homebrew variable cache on Intel Macs."),
                     QStringLiteral("Homebrew downloads them again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("Playwright browsers"), QStringLiteral("~/Library/Caches/ms-playwright"),
                     C::developer, S::safe, QStringLiteral("Cached browser binaries for tests."),
                     QStringLiteral("Playwright redownloads browsers when needed."),
                     QStringLiteral("Developer build files"), false},
        CatalogEntry{QStringLiteral("Xcode DerivedData"), QStringLiteral("~/Library/Developer/Xcode/DerivedData"),
                     C::developer, S::safe, QStringLiteral("Xcode build cache. Rebuilds next time you compile."),
                     QStringLiteral("Xcode rebuilds it the next time you build."),
                     QStringLiteral("Developer build files"), false},
        CatalogEntry{QStringLiteral("CocoaPods cache"), QStringLiteral("~/Library/Caches/CocoaPods"), C::developer,
                     S::safe, QStringLiteral("CocoaPods spec and download cache."),
                     QStringLiteral("CocoaPods downloads them again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("Gradle cache"), QStringLiteral("~/.gradle/caches"), C::developer, S::safe,
                     QStringLiteral("Android / Gradle caches."),
                     QStringLiteral("Gradle downloads them again when needed."),
                     QStringLiteral("Package manager cache"), false},
        CatalogEntry{QStringLiteral("Cursor caches"), QStringLiteral("~/Library/Application Support/Cursor/Cache"),
                     C::apps, S::safe, QStringLiteral("Cursor browser cache only. Does not include login or chats."),
                     QStringLiteral("Cursor refills cache as you use it."), QStringLiteral("App cache"), false},
        CatalogEntry{QStringLiteral("Cursor cached editors"),
                     QStringLiteral("~/Library/Application Support/Cursor/CachedData"), C::apps, S::safe,
                     QStringLiteral("Cached Cursor editor bits."),
                     QStringLiteral("Cursor refills cache as you use it."), QStringLiteral("App cache"), false},
        CatalogEntry{QStringLiteral("Cursor logs"), QStringLiteral("~/Library/Application Support/Cursor/logs"),
                     C::apps, S::safe, QStringLiteral("Cursor log files."),
                     QStringLiteral("Rebuilt as you use Cursor."), QStringLiteral("App log files"), false},
        CatalogEntry{QStringLiteral("VS Code caches"), QStringLiteral("~/Library/Application Support/Code/Cache"),
                     C::apps, S::safe, QStringLiteral("VS Code cache. Does not include settings or login."),
                     QStringLiteral("VS Code refills cache as you use it."), QStringLiteral("App cache"), false},
        CatalogEntry{QStringLiteral("System caches"), QStringLiteral("/Library/Caches"), C::macos, S::safe,
                     QStringLiteral("Shared system app caches."), QStringLiteral("macOS rebuilds them automatically."),
                     QStringLiteral("System cache"), false},
        CatalogEntry{QStringLiteral("macOS temporary files"), QStringLiteral("/private/var/folders"), C::macos,
                     S::askFirst, QStringLiteral("macOS temp files. Usually safe; a few apps may rebuild caches."),
                     QStringLiteral("macOS recreates what it needs."), QStringLiteral("System temporary files"), false},
        CatalogEntry{QStringLiteral("User logs"), QStringLiteral("~/Library/Logs"), C::macos, S::safe,
                     QStringLiteral("Application log files."), QStringLiteral("Rebuilt as you use apps."),
                     QStringLiteral("App log files"), false},
        CatalogEntry{QStringLiteral("Colima / Docker disk"), QStringLiteral("~/.colima"), C::optionalLarge, S::askFirst,
                     QStringLiteral("Docker virtual machine disk. Only delete if you do not need Colima."),
                     QStringLiteral("Docker rebuilds layers, which can take minutes."),
                     QStringLiteral("Container cache"), false},
        CatalogEntry{QStringLiteral("Ollama models"), QStringLiteral("~/.ollama/models"), C::optionalLarge, S::askFirst,
                     QStringLiteral("Downloaded AI models. You will have to download them again."),
                     QStringLiteral("Models download again, which can be large."), QStringLiteral("AI model files"),
                     false},
        CatalogEntry{QStringLiteral("Docker data"), QStringLiteral("~/.docker"), C::optionalLarge, S::askFirst,
                     QStringLiteral("Docker settings and cache."),
                     QStringLiteral("Docker rebuilds layers, which can take minutes."),
                     QStringLiteral("Container cache"), false},
        CatalogEntry{QStringLiteral("iOS Simulator"), QStringLiteral("~/Library/Developer/CoreSimulator"),
                     C::optionalLarge, S::askFirst, QStringLiteral("Xcode iOS Simulator data."),
                     QStringLiteral("Re-download in Xcode if you need one again."),
                     QStringLiteral("Developer simulator files"), false},
        CatalogEntry{
            QStringLiteral("Old iOS backups"), QStringLiteral("~/Library/Application Support/MobileSync/Backup"),
            C::optionalLarge, S::askFirst, QStringLiteral("Backups of iPhones and iPads made in Finder."),
            QStringLiteral("Cannot be rebuilt. Keep one recent backup."), QStringLiteral("Old device backups"), false},
    };
    // Of the 25 rows, 12 are developer, 5 apps, 3 macOS and 5 optional large, with none in the
    // browser category, so cleanGroup puts 17 in Builders and 8 in Everyday. Six ask first: the
    // macOS temporary-files row and all five optional-large rows. Four locations are absolute and
    // outside the home folder.
    return rows;
}

// Fragments are tested as raw substrings of the whole path text, case-sensitively, with no regard
// to where path components begin or end; each check may scan all 24 of them.
const QStringList& blockedPathFragments() {
    // A fragment matches anywhere in the path, not only as a whole name: ".env" matches
    // "/proj/.envrc", "/.git" matches "/proj/.gitignore", and "Accounts" matches
    // "/Users/a/Library/Caches/MyAccountsApp". Because case counts, "credentials" does not match
    // "Credentials".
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
    // The returned reference stays valid for the rest of the program, and the list is never
    // changed after it is built.
    return fragments;
}

// Returns true at the first fragment found and false otherwise:
// "/Users/a/Library/Caches/Cookies/data" is refused and "/Users/a/Library/Caches/com.example.app"
// passes.
bool containsBlockedFragment(const QString& path) {
    // Any one match decides, so the table's order affects only how soon this returns, not the
    // answer.
    for (const QString& fragment : blockedPathFragments()) {
        // The path is not normalized first, so "/Users/a/./.ssh" still matches "/.ssh", but the
        // same folder written in different case does not.
        if (path.contains(fragment, Qt::CaseSensitive))
            return true;
    }
    // Reached only after all 24 fragments have been checked.
    return false;
}

} // namespace CacheCatalog
