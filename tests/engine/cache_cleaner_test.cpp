/*
 * Exercises the cleaner's permission check, move to the trash, lookup by original path, and
 * restore. Everything happens under a temporary home, with the trash under the folder named by
 * XDG_DATA_HOME. Counting .trashinfo records shows that a refused or failed move left nothing
 * behind and that a restore removed its record. Failures arrive as CleanError with a kind and a
 * message. A refused move names the path as given, a restore never replaces an occupied place, and
 * symbolic links are judged by where they resolve.
 */
#include "engine/cache_cleaner.h"
#include "support/files.h"

#include "support/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Moved items go under files, and each has a matching .trashinfo record under info.
QString trashFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash"; }

int trashInfoCount() {
    // Hidden entries are included so that a record whose name starts with a dot is counted too.
    return int(QDir(trashFolder() + "/info").entryList({"*.trashinfo"}, QDir::Files | QDir::Hidden).size());
}

// A path passes only inside a listed cache folder, after .. and doubled slashes are resolved.
// Siblings such as CachesOld, the home itself, relative paths and the empty path are refused. So
// are protected items inside allowed folders, such as cookies, settings files, git folders, env
// files and keys. The ~ prefix is expanded, so ~/.npm/_cacache passes.
TEST(CacheCleanerRoots, PermissionTest) {
    testing_support::TempHome home;
    const QString h = home.path();
    const struct {
        QString path;
        bool allowed;
    } cases[] = {
        {h + "/Library/Caches/com.example.app", true},
        {h + "/Library/Caches", true},
        {h + "/Library/CachesOld", false},
        {h + "/Library/CachesOld/x", false},
        {h + "/Documents/x", false},
        {h, false},
        {h + "/Library/Caches/Google/Chrome/Default/Cookies", false},
        {h + "/Library/Application Support/Code/User/settings.json", false},
        {h + "/Library/Application Support/Code/Cache", true},
        {h + "/Library/Caches/../Keychains", false},
        {h + "/Library/Caches/../../Documents", false},
        {h + "/Library/Caches/repo/.git", false},
        {h + "/.cache/direnv/.envrc", false},
        {h + "/.cache/keys/id_rsa.pub", false},
        {h + "/.cache/keys/id_ecdsa", false},
        {h + "/.cache//pip/./wheels/", true},
        {"~/.npm/_cacache", true},
        {h + "/.gradle/caches/modules-2", true},
        {h + "/.gradle/daemon", false},
        {"/Library/Caches/com.apple.x", true},
        {"/usr/local/var/cache/../../etc", false},
        {"Library/Caches/x", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CacheCleaner::isAllowed(c.path), c.allowed) << qPrintable(c.path);
}

// A path that climbs out of the caches with .. is refused before anything moves, and the message
// keeps the text exactly as given.
TEST(CacheCleaner, RefusedMoveLeavesTheItemAndNamesThePathAsGiven) {
    testing_support::TempHome home;
    home.writeFile("Library/Keychains/login.keychain-db", 100);
    const QString given = home.path() + "/Library/Caches/../Keychains";
    try {
        CacheCleaner::moveToTrash(given);
        FAIL() << "the move was not refused";
    } catch (const CacheCleaner::CleanError& error) {
        EXPECT_EQ(error.kind(), CacheCleaner::CleanError::Kind::blocked);
        EXPECT_EQ(error.message(), QStringLiteral("Duskmere refused to delete a protected path: ") + given);
        // what() returns the same text as message(), encoded as UTF-8.
        EXPECT_STREQ(error.what(), error.message().toUtf8().constData());
    }
    EXPECT_TRUE(QFile::exists(home.file("Library/Keychains/login.keychain-db")));
    // No trash record means the move never started.
    EXPECT_EQ(trashInfoCount(), 0);
}

TEST(CacheCleaner, MovesToTheTrashFindsByOriginalPathAndRestores) {
    testing_support::TempHome home;
    const QString original = home.writeFile("Library/Caches/com.example.app/blob", 5000);
    const QString folder = QFileInfo(original).path();
    const QByteArray before = readFile(original);

    // The returned path is where the item landed inside the trash's files folder.
    const std::optional<QString> trashed = CacheCleaner::moveToTrash(folder);
    ASSERT_TRUE(trashed.has_value());
    EXPECT_TRUE(trashed->startsWith(trashFolder() + "/files/")) << qPrintable(*trashed);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readFile(*trashed + "/blob"), before);
    // The original path, not the item's name, finds the trashed copy.
    EXPECT_EQ(CacheCleaner::findInTrash(folder), trashed);

    CacheCleaner::restoreFromTrash(TrashRecord{folder, *trashed, 0, QStringLiteral("com.example.app")});
    EXPECT_EQ(readFile(original), before);
    EXPECT_FALSE(QFileInfo::exists(*trashed));
    // The restore also removes the record, leaving the info folder empty.
    EXPECT_EQ(trashInfoCount(), 0);
    EXPECT_EQ(CacheCleaner::findInTrash(folder), std::nullopt);
}

TEST(CacheCleaner, FindsByRecordedOriginalNeverByName) {
    testing_support::TempHome home;
    // Two different folders share the name "Cache"; a third only begins with it.
    writeFile(home.file("Library/Application Support/Code/Cache/which"), "code");
    writeFile(home.file("Library/Application Support/Cursor/Cache/which"), "cursor");
    writeFile(home.file("Library/Caches/foobar/which"), "foobar");
    const QString code = home.file("Library/Application Support/Code/Cache");
    const QString cursor = home.file("Library/Application Support/Cursor/Cache");
    const std::optional<QString> codeTrash = CacheCleaner::moveToTrash(code);
    const std::optional<QString> cursorTrash = CacheCleaner::moveToTrash(cursor);
    // A third trashed item whose name only shares a prefix gives the lookup something to wrongly
    // match.
    ASSERT_TRUE(CacheCleaner::moveToTrash(home.file("Library/Caches/foobar")).has_value());
    ASSERT_TRUE(codeTrash && cursorTrash);
    // Both items are named Cache yet land at different trash paths.
    ASSERT_NE(*codeTrash, *cursorTrash);

    const std::optional<QString> found = CacheCleaner::findInTrash(cursor);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(readFile(*found + "/which"), QByteArray("cursor"));
    EXPECT_EQ(CacheCleaner::findInTrash(code), codeTrash);
    // A prefix of foobar matches nothing.
    EXPECT_EQ(CacheCleaner::findInTrash(home.file("Library/Caches/foo")), std::nullopt);
    // A path that also ends in Cache but lies in another folder matches nothing, so the lookup
    // compares the whole original path.
    EXPECT_EQ(CacheCleaner::findInTrash(home.file("Library/Caches/Cache")), std::nullopt);
}

TEST(CacheCleaner, RestoreNeverOverwritesAnOccupiedPlace) {
    testing_support::TempHome home;
    const QString original = home.file("Library/Caches/com.example.app");
    writeFile(original + "/data", "old");
    const std::optional<QString> trashed = CacheCleaner::moveToTrash(original);
    ASSERT_TRUE(trashed.has_value());
    // The original place is filled again after the move, so the restore finds it occupied.
    writeFile(original + "/data", "new");

    try {
        CacheCleaner::restoreFromTrash(TrashRecord{original, *trashed, 0, QStringLiteral("com.example.app")});
        FAIL() << "the restore replaced an occupied place";
    } catch (const CacheCleaner::CleanError& error) {
        EXPECT_EQ(error.kind(), CacheCleaner::CleanError::Kind::restoreFailed);
        EXPECT_EQ(error.message(), QStringLiteral("Destination already exists: ") + original);
    }
    // Both copies keep their contents and the trash record stays.
    EXPECT_EQ(readFile(original + "/data"), QByteArray("new"));
    EXPECT_EQ(readFile(*trashed + "/data"), QByteArray("old"));
    EXPECT_EQ(trashInfoCount(), 1);

    // A dangling link occupies the place too.
    QDir(original).removeRecursively();
    // A dangling link counts as occupied even though QFileInfo::exists, which follows links,
    // reports false for it.
    ASSERT_TRUE(QFile::link(home.file("nowhere"), original));
    EXPECT_THROW(CacheCleaner::restoreFromTrash(TrashRecord{original, *trashed, 0, QStringLiteral("x")}),
                 CacheCleaner::CleanError);
    // The trashed item is still there after the second refusal.
    EXPECT_TRUE(QFileInfo::exists(*trashed));
}

TEST(CacheCleaner, RestoreRecreatesMissingParentFolders) {
    testing_support::TempHome home;
    const QString original = home.writeFile("Library/Caches/vendor/app/deep/item.bin", 2000);
    const QByteArray before = readFile(original);
    const std::optional<QString> trashed = CacheCleaner::moveToTrash(original);
    ASSERT_TRUE(trashed.has_value());
    // Every parent up to vendor is removed, so the restore has to rebuild them.
    ASSERT_TRUE(QDir(home.file("Library/Caches/vendor")).removeRecursively());

    CacheCleaner::restoreFromTrash(TrashRecord{original, *trashed, 2000, QStringLiteral("item.bin")});
    EXPECT_EQ(readFile(original), before);
}

TEST(CacheCleaner, RestoreOfPathsGivenWithATrailingSlash) {
    testing_support::TempHome home;
    const QString original = home.file("Library/Caches/com.example.app");
    writeFile(original + "/data", "kept");
    // A trailing slash on the move still trashes the folder itself.
    const std::optional<QString> trashed = CacheCleaner::moveToTrash(original + "/");
    ASSERT_TRUE(trashed.has_value());
    ASSERT_FALSE(QFileInfo::exists(original));

    // The slash names the same item: no empty folder is made in its place first.
    CacheCleaner::restoreFromTrash(TrashRecord{original + "/", *trashed + "/", 0, QStringLiteral("com.example.app")});
    EXPECT_EQ(readFile(original + "/data"), QByteArray("kept"));
    // The trashed copy is gone and its record has been removed.
    EXPECT_FALSE(QFileInfo::exists(*trashed));
    EXPECT_EQ(trashInfoCount(), 0);
}

TEST(CacheCleaner, RestoreOfAnItemGoneFromTheTrash) {
    testing_support::TempHome home;
    const QString original = home.file("Library/Caches/vendor/gone");
    // This trash path was never created.
    const QString trashPath = trashFolder() + "/files/gone";
    try {
        CacheCleaner::restoreFromTrash(TrashRecord{original, trashPath, 0, QStringLiteral("gone")});
        FAIL() << "nothing was reported";
    } catch (const CacheCleaner::CleanError& error) {
        EXPECT_EQ(error.kind(), CacheCleaner::CleanError::Kind::restoreFailed);
        // The message names the item's display name, not its full path.
        EXPECT_EQ(error.message(), QStringLiteral("Missing from Trash: gone"));
    }
    // The recreated folders stay; nothing appears at the original place.
    EXPECT_TRUE(QFileInfo(home.file("Library/Caches/vendor")).isDir());
    EXPECT_FALSE(QFileInfo::exists(original));
}

TEST(CacheCleaner, FailedMoveReportsTheFileSystemAndDeletesNothing) {
    testing_support::TempHome home;
    try {
        // The path lies in an allowed folder, so a missing item yields a fileSystem error rather
        // than blocked.
        CacheCleaner::moveToTrash(home.file("Library/Caches/not-there"));
        FAIL() << "a missing item was reported as moved";
    } catch (const CacheCleaner::CleanError& error) {
        EXPECT_EQ(error.kind(), CacheCleaner::CleanError::Kind::fileSystem);
        EXPECT_FALSE(error.message().isEmpty());
    }
}

// A link never carries a move outside the allowed folders or onto a
// never-touch place; the link itself may go (it is moved as the link).
TEST(CacheCleaner, LinksAreJudgedWhereTheyReallyLead) {
    testing_support::TempHome home;
    writeFile(home.file(".ssh/config"), "Host *");
    writeFile(home.file("Library/Keychains/login.keychain-db"), "secret");
    writeFile(home.file("Documents/thesis.txt"), "thesis");
    QDir().mkpath(home.file(".cache"));
    // .cache/keys points into .ssh and Library/Caches points at the home itself, so paths through
    // either link reach protected or outside places.
    ASSERT_TRUE(QFile::link(home.file(".ssh"), home.file(".cache/keys")));
    ASSERT_TRUE(QFile::link(home.path(), home.file("Library/Caches")));

    for (const QString& path : {home.file(".cache/keys/config"), home.file("Library/Caches/Library/Keychains"),
                                home.file("Library/Caches/Documents/thesis.txt"), home.file("Library/Caches/Documents"),
                                home.file("Library/Caches/.cache/keys/config")}) {
        SCOPED_TRACE(path.toStdString());
        // Each path looks allowed by its text but resolves to a protected place or one outside the
        // caches.
        EXPECT_FALSE(CacheCleaner::isAllowed(path));
        EXPECT_THROW(CacheCleaner::moveToTrash(path), CacheCleaner::CleanError);
    }
    EXPECT_EQ(readFile(home.file(".ssh/config")), "Host *");
    EXPECT_EQ(readFile(home.file("Library/Keychains/login.keychain-db")), "secret");
    EXPECT_EQ(readFile(home.file("Documents/thesis.txt")), "thesis");
    // No trash record shows that every refusal happened before any move.
    EXPECT_EQ(trashInfoCount(), 0);

    // The link itself lies in an allowed folder: it goes, and what it led to stays.
    const std::optional<QString> moved = CacheCleaner::moveToTrash(home.file(".cache/keys"));
    ASSERT_TRUE(moved);
    // The moved item is still a link, so the move did not follow it.
    EXPECT_TRUE(QFileInfo(*moved).isSymLink());
    EXPECT_EQ(readFile(home.file(".ssh/config")), "Host *");
}

} // namespace
