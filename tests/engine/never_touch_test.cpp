/*
 * Tests the path safety rules: which paths the scanner and the mover refuse, the allowed roots
 * under a home, exact-match protected paths, and resolving the folder part of a path through
 * symbolic links. Paths are judged after standardizing, so .. segments and ~ are folded in before
 * any rule applies. One test checks the rules against every catalog entry under two homes.
 */
#include "engine/never_touch.h"

#include "engine/cache_catalog.h"
#include "support/files.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(NeverTouch, ScanRules) {
    const struct {
        QString path;
        bool blocked;
    } cases[] = {
        {"/Users/a/Library/Keychains/login.keychain-db", true},
        {"/Users/a/project/.env", true},
        {"/Users/a/project/.env.test", true},
        {"/Users/a/.ssh", true},
        {"/Users/a/.ssh/id_ed25519.pub", true},
        {"/Users/a/keys/id_ecdsa_backup", true},
        {"/Users/a/src/app/.github", true},
        {"/Users/a/src/app/.git", true},
        {"/Users/a/Library/Application Support/Code/User/settings.json", true},
        {"/Users/a/Library/Caches/Google/Chrome/Default/Cookies.binarycookies", true},
        {"/Users/a/Library/Caches/com.apple.Safari", false},
        {"/Users/a/Library/caches/tokens", false}, // case matters
        {"/Users/a/project/.envelope", true},      // the ".env" fragment is a plain substring
        {"~/x/../.ssh", true},
        {"/Users/a/Library/Caches/x/..//./Yarn/", false},
        {"/Users/a/Library/Caches/Keychains/../Yarn", false}, // judged on the standardized form
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeverTouch::isBlockedForScan(c.path), c.blocked) << qPrintable(c.path);
}

// Both rule sets agree on every case listed here; x.gitkeep passes although it contains .git, so
// that rule does not match by plain substring the way the .env fragment does.
TEST(NeverTouch, MoveRulesDifferFromTheScannersOnPurpose) {
    const struct {
        QString path;
        bool scan;
        bool move;
    } cases[] = {
        {"/a/.env", true, true},         {"/a/.envrc", true, true}, // the fragment ".env"
        {"/a/id_ecdsa_old", true, true}, {"/a/.git", true, true},   //
        {"/a/x.gitkeep", false, false},  {"/a/Library/Caches/x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NeverTouch::isBlockedForScan(c.path), c.scan) << qPrintable(c.path);
        EXPECT_EQ(NeverTouch::isBlockedForMove(c.path), c.move) << qPrintable(c.path);
    }
}

TEST(NeverTouch, TwentyFourFragments) {
    // The count and both ends pin the list, so adding, dropping or reordering at either end breaks
    // this test.
    const QStringList& fragments = NeverTouch::blockedPathFragments();
    ASSERT_EQ(fragments.size(), 24);
    EXPECT_EQ(fragments.first(), QStringLiteral("Keychains"));
    EXPECT_EQ(fragments.last(), QStringLiteral("wallet.dat"));
}

TEST(NeverTouch, TwentyOneRootsSeventeenUnderHome) {
    // Of the 21 roots, 17 begin with the given home and four lie outside it; the list runs from
    // the home's Library/Caches to /private/var/folders.
    const QStringList roots = NeverTouch::allowedRoots(QStringLiteral("/Users/a"));
    ASSERT_EQ(roots.size(), 21);
    EXPECT_EQ(roots.filter(QRegularExpression("^/Users/a/")).size(), 17);
    EXPECT_EQ(roots.first(), QStringLiteral("/Users/a/Library/Caches"));
    EXPECT_EQ(roots.last(), QStringLiteral("/private/var/folders"));
}

// The safety rules hold for the whole catalog, not case by case: every place
// the scanner visits lies where the mover may move, and no rule blocks it.
TEST(NeverTouch, EveryCatalogLocationIsAllowedAndNotBlocked) {
    // Two homes of different shapes, so each resolved catalog path is checked under both.
    for (const QString& home : {QStringLiteral("/Users/a"), QStringLiteral("/home/someone")}) {
        for (const CatalogEntry& row : CacheCatalog::entries()) {
            const QString location = row.resolvedPath(home);
            SCOPED_TRACE(location.toStdString());
            EXPECT_TRUE(NeverTouch::isUnderAllowedRoot(location, home));
            EXPECT_FALSE(NeverTouch::isBlockedForScan(location));
            EXPECT_FALSE(NeverTouch::isBlockedForMove(location));
        }
    }
}

TEST(NeverTouch, ProtectedPathsAreStandardizedOnceAndExact) {
    testing_support::TempHome home;
    // Entries are standardized when the set is built: a trailing slash, ./ and .. segments are
    // folded, and ~ and the expanded home name the same path. Lookup is exact, so neither a child
    // nor a parent of a protected path matches, and an empty set matches nothing.
    const NeverTouch::ProtectedPaths paths({"~/Library/Caches/x/", home.file("a/./b"), "/c//d/../e"});
    EXPECT_TRUE(paths.contains(home.file("Library/Caches/x")));
    EXPECT_TRUE(paths.contains("~/a/b"));
    EXPECT_TRUE(paths.contains("/c/e"));
    EXPECT_FALSE(paths.contains(home.file("Library/Caches/x/inside")));
    EXPECT_FALSE(paths.contains(home.file("Library/Caches")));
    EXPECT_FALSE(NeverTouch::ProtectedPaths().contains("/"));
    EXPECT_EQ(paths, NeverTouch::ProtectedPaths({home.file("Library/Caches/x"), "~/a/b", "/c/e"}));
}

// The folder an item is in is resolved; the item itself, and parts that do
// not exist, are kept as they are.
TEST(NeverTouch, RealPathResolvesTheFolderNotTheItem) {
    // via links to real, and real/itemlink links to real/inner, so a path can run through a linked
    // folder or end on a link.
    testing_support::TempHome home;
    QDir().mkpath(home.file("real/inner"));
    ASSERT_TRUE(QFile::link(home.file("real"), home.file("via")));
    ASSERT_TRUE(QFile::link(home.file("real/inner"), home.file("real/itemlink")));
    const struct {
        QString path;
        QString real;
    } cases[] = {
        {home.file("via/inner"), home.file("real/inner")},
        {home.file("via/itemlink"), home.file("real/itemlink")},
        {home.file("via/missing/deeper"), home.file("real/missing/deeper")},
        {home.file("via/../via/x"), home.file("real/x")},
        {home.file("real"), home.file("real")},
        {"/", "/"},
        {"relative/x", ""},
    };
    // Expected: via/itemlink keeps itemlink unresolved, a missing tail is appended to the resolved
    // folder, and a relative path gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(NeverTouch::realPath(c.path), c.real) << qPrintable(c.path);
}

} // namespace
