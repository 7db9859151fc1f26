/*
 * Tests the Trash module and the TrashInfo naming helper, each test in its own temporary home. It
 * covers moving files, folders and links into the home Trash with a percent-escaped, dated record
 * under info/. It covers finding trashed items by original path one at a time or many at once, and
 * restoring them without ever replacing what occupies the destination. Helpers map files/<name> to
 * info/<name>.trashinfo or plant records as another tool would. Cases that could block, or that
 * change the working folder, run in a child process, so a hang fails one test only.
 */
#include "platform/trash.h"
#include "platform/trash_info.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Counts a dangling link as present: QFileInfo::exists follows links, while isSymLink does not.
bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Writes `text` at `path` and moves it to the Trash; returns where it went.
QString trashed(const QString& path, const QByteArray& text) {
    writeFile(path, text);
    const auto moved = Trash::moveToTrash(path);
    EXPECT_TRUE(moved.ok) << moved.error.toStdString();
    return moved.trashPath;
}

QString infoFor(const QString& trashPath) {
    const QFileInfo item(trashPath);
    // From <trash>/files/<name>, goes up two levels to <trash>; for example, .../Trash/files/foo
    // gives .../Trash/info/foo.trashinfo.
    return QFileInfo(item.path()).path() + QStringLiteral("/info/") + item.fileName() + QStringLiteral(".trashinfo");
}

QByteArray recordedPath(const QString& trashPath) {
    // Returns the bytes after "Path=" on the first such line, still escaped, or empty when no line
    // has it.
    for (const QByteArray& line : readFile(infoFor(trashPath)).split('\n'))
        if (line.startsWith("Path="))
            return line.mid(5);
    return {};
}

// The text a link holds, not what it leads to.
QString linkText(const QString& link) {
    char buffer[4096];
    // readlink adds no terminator, so only the first n bytes are used.
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

// Puts an item and its record into the home Trash as another tool would;
// returns where the item is.
QString plant(const testing_support::TempHome& home, const char* name, const QByteArray& record, bool withItem = true) {
    // Writes straight into the home Trash; with withItem false only the record exists, leaving an
    // orphan.
    const QString trash = home.file(QStringLiteral(".local/share/Trash"));
    const QString item = trash + QStringLiteral("/files/") + QLatin1String(name);
    if (withItem)
        writeFile(item, "x");
    writeFile(trash + QStringLiteral("/info/") + QLatin1String(name) + QStringLiteral(".trashinfo"), record);
    return item;
}

QString homeTrashFiles(const testing_support::TempHome& home) {
    return home.file(QStringLiteral(".local/share/Trash/files"));
}

} // namespace

TEST(TrashMove, MovesAFileIntoTheHomeTrashAndRecordsWhereItCameFrom) {
    testing_support::TempHome home;
    // The data folder does not exist yet, so the move has to create the Trash folders itself.
    ASSERT_FALSE(exists(home.file(QStringLiteral(".local/share"))));
    const QString original = home.file(QStringLiteral("Library/Caches/com.example/cache.db"));
    writeFile(original, "cached");

    const auto moved = Trash::moveToTrash(original);
    ASSERT_TRUE(moved.ok) << moved.error.toStdString();
    EXPECT_TRUE(moved.error.isEmpty());
    EXPECT_EQ(QFileInfo(moved.trashPath).path(), homeTrashFiles(home));
    EXPECT_FALSE(exists(original));
    EXPECT_EQ(readFile(moved.trashPath), "cached");
    // This original needs no escaping, so the stored bytes equal its encoded path.
    EXPECT_EQ(recordedPath(moved.trashPath), QFile::encodeName(original));
    EXPECT_EQ(Trash::findByOriginalPath(original), moved.trashPath);
}

TEST(TrashMove, MovesAFolderWithItsContentsAndBringsItBack) {
    testing_support::TempHome home;
    const QString folder = home.file(QStringLiteral(".cache/tool"));
    writeFile(folder + QStringLiteral("/a/b.txt"), "inner");
    writeFile(folder + QStringLiteral("/.hidden"), "dot");

    // A trailing slash is given, yet the look-up by the bare folder path below must still find the
    // item.
    const auto moved = Trash::moveToTrash(folder + QStringLiteral("/"));
    ASSERT_TRUE(moved.ok) << moved.error.toStdString();
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(readFile(moved.trashPath + QStringLiteral("/a/b.txt")), "inner");
    EXPECT_EQ(Trash::findByOriginalPath(folder), moved.trashPath);

    const auto restored = Trash::restore(moved.trashPath, folder);
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    EXPECT_EQ(readFile(folder + QStringLiteral("/a/b.txt")), "inner");
    EXPECT_EQ(readFile(folder + QStringLiteral("/.hidden")), "dot");
    // A restore removes both the item and its record, so the look-up then finds nothing.
    EXPECT_FALSE(exists(moved.trashPath));
    EXPECT_FALSE(exists(infoFor(moved.trashPath)));
    EXPECT_EQ(Trash::findByOriginalPath(folder), std::nullopt);
}

TEST(TrashMove, MissingItemFailsAndTouchesNothing) {
    testing_support::TempHome home;
    // Both a missing file and an empty path fail with a message and no trash path.
    for (const QString& path : {home.file(QStringLiteral("gone")), QString()}) {
        const auto moved = Trash::moveToTrash(path);
        EXPECT_FALSE(moved.ok);
        EXPECT_FALSE(moved.error.isEmpty());
        EXPECT_TRUE(moved.trashPath.isEmpty());
    }
    EXPECT_TRUE(QDir(homeTrashFiles(home)).isEmpty());
}

// Names that need escaping in the record still come back to the right place.
TEST(TrashMove, AwkwardNamesRoundTrip) {
    testing_support::TempHome home;
    const QString names[] = {QStringLiteral("two words.txt"),
                             QStringLiteral("#hash#"),
                             QStringLiteral("100%"),
                             QStringLiteral("a%41b %20c"),
                             QStringLiteral("caf\u00e9 \u00fcber \u65e5\u672c\u8a9e"),
                             QStringLiteral(".dotfile"),
                             QStringLiteral("semi;colon,comma+plus=eq&amp@at")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString original = home.file(QStringLiteral("Library/Logs/") + name);
        writeFile(original, name.toUtf8());

        const auto moved = Trash::moveToTrash(original);
        ASSERT_TRUE(moved.ok) << moved.error.toStdString();
        // Decoding gives back the original bytes, and no raw space remains, so spaces and percent
        // signs were escaped.
        EXPECT_EQ(QByteArray::fromPercentEncoding(recordedPath(moved.trashPath)), QFile::encodeName(original));
        EXPECT_FALSE(recordedPath(moved.trashPath).contains(' '));
        EXPECT_EQ(Trash::findByOriginalPath(original), moved.trashPath);

        // Each name is restored before the next one, and the record must be gone afterwards.
        const auto restored = Trash::restore(moved.trashPath, original);
        ASSERT_TRUE(restored.ok) << restored.error.toStdString();
        EXPECT_EQ(readFile(original), name.toUtf8());
        EXPECT_FALSE(exists(infoFor(moved.trashPath)));
    }
}

// The same place trashed twice: both items are kept, the newer one is found;
// a later deletion date outranks everything else.
TEST(TrashFind, NameClashKeepsBothAndFindsTheNewest) {
    testing_support::TempHome home;
    const QString original = home.file(QStringLiteral("Library/Caches/foo"));
    const QString first = trashed(original, "first");
    const QString second = trashed(original, "second");
    // Trashing one path twice keeps two distinct items instead of overwriting the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
    // With equal paths, the later trash wins.
    EXPECT_EQ(Trash::findByOriginalPath(original), second);

    QByteArray record = readFile(infoFor(first));
    const qsizetype date = record.indexOf("DeletionDate=");
    ASSERT_GE(date, 0);
    // Replaces the first record's DeletionDate line up to its newline with a far-future date, so
    // the older item now ranks newest.
    record.replace(date, record.indexOf('\n', date) - date, "DeletionDate=2099-01-01T00:00:00");
    writeFile(infoFor(first), record);
    EXPECT_EQ(Trash::findByOriginalPath(original), first);
}

TEST(TrashFind, MatchesWholePathsOnlyAndSkipsBrokenRecords) {
    testing_support::TempHome home;
    const QString foo = home.file(QStringLiteral("Library/Caches/foo"));
    // A trashed "foobar" must not match "foo", and neither the parent folder nor an empty path
    // match: only whole, equal paths count.
    ASSERT_FALSE(trashed(home.file(QStringLiteral("Library/Caches/foobar")), "x").isEmpty());
    EXPECT_EQ(Trash::findByOriginalPath(foo), std::nullopt);
    EXPECT_EQ(Trash::findByOriginalPath(home.file(QStringLiteral("Library/Caches"))), std::nullopt);
    EXPECT_EQ(Trash::findByOriginalPath(QString()), std::nullopt);

    // Records written by other tools: unescaped, escaped, broken, or orphaned.
    const QByteArray homeBytes = QFile::encodeName(home.path());
    // original is relative to home, and nullptr means the item must never be found.
    const struct {
        const char* name;
        QByteArray record;
        bool hasItem;
        const char* original; // under home; nullptr: must not be found
    } cases[] = {
        {"raw", "[Trash Info]\nPath=" + homeBytes + "/raw dir/a b\nDeletionDate=2024-01-01T00:00:00\n", true,
         "raw dir/a b"},
        {"escaped", "[Trash Info]\nPath=" + homeBytes.toPercentEncoding("/") + "/caf%C3%A9%20x\n", true, "caf\u00e9 x"},
        {"orphan", "[Trash Info]\nPath=" + homeBytes + "/orphan\n", false, nullptr},
        {"otherGroup", "[Other]\nPath=" + homeBytes + "/otherGroup\n", true, nullptr},
        {"relative", "[Trash Info]\nPath=relative\n", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = plant(home, c.name, c.record, c.hasItem);
        // Only cases with an original are looked up inside the loop; the two must-fail paths are
        // checked after every record is planted.
        if (c.original) {
            EXPECT_EQ(Trash::findByOriginalPath(home.file(QString::fromUtf8(c.original))), item);
        }
    }
    EXPECT_EQ(Trash::findByOriginalPath(home.file(QStringLiteral("orphan"))), std::nullopt);
    EXPECT_EQ(Trash::findByOriginalPath(home.file(QStringLiteral("otherGroup"))), std::nullopt);
}

// Things named like records that are none: a FIFO, a link to an endless
// device and a link to a real record. The look-ups skip them instead of
// waiting forever, and still find the real records beside them.
TEST(TrashFind, AnythingButARegularRecordIsSkippedWithoutWaiting) {
    testing_support::TempHome home;
    const QString kept = home.file(QStringLiteral(".cache/kept"));
    const QString item = trashed(kept, "x");
    const QString info = home.file(QStringLiteral(".local/share/Trash/info/"));
    const QByteArray record = readFile(infoFor(item));
    // A FIFO named as a record; opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(info + QStringLiteral("fifo.trashinfo")).constData(), 0600), 0);
    // A link to an endless device, so reading it whole would never finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), info + QStringLiteral("zero.trashinfo")));
    // "linked" gets a real item, then its record is swapped for a link to kept's real record,
    // which must be skipped even though its target is valid.
    plant(home, "linked", record);
    ASSERT_TRUE(QFile::remove(info + QStringLiteral("linked.trashinfo")));
    ASSERT_TRUE(QFile::link(infoFor(item), info + QStringLiteral("linked.trashinfo")));
    // Run in a child, so a blocked read ends that process and fails the test; exit 0 means both
    // look-ups found kept's item.
    const std::optional<int> exit = testing_support::runInChild([&] {
        testing_support::ChildChecks checks;
        checks.expect(Trash::findByOriginalPath(kept) == item, "one look-up");
        checks.expect(Trash::findByOriginalPaths({kept}) == QHash<QString, QString>{{kept, item}}, "many at once");
        return checks.exitCode();
    });
    EXPECT_EQ(exit, 0);
}

// Many paths looked up at once find what one look-up each would find, keyed
// by the path as given; nothing is found for a path without an item.
TEST(TrashFind, ManyPathsAtOnceFindWhatEachLookUpFinds) {
    testing_support::TempHome home;
    const QString twice = home.file(QStringLiteral(".cache/twice"));
    trashed(twice, "first");
    const QString newest = trashed(twice, "second");
    const QString folder = home.file(QStringLiteral(".cache/a folder"));
    // The folder first holds "inner", which is trashed; the emptied folder is then removed and its
    // path reused for a plain file.
    const QString inFolder = trashed(folder + QStringLiteral("/inner"), "x");
    ASSERT_TRUE(QDir().rmdir(folder));
    const QString folderItem = trashed(folder, "y");
    const QString gone = home.file(QStringLiteral(".cache/gone"));
    // Deleting the item leaves only an orphaned record, so "gone" must not be found.
    QFile::remove(trashed(gone, "z"));
    // The list mixes a path trashed twice, asked twice, a path with doubled slashes, an orphan, an
    // untrashed path and an empty string.
    const QStringList asked = {twice, folder + QStringLiteral("/inner"),          folder + QStringLiteral("//"),
                               gone,  home.file(QStringLiteral("never trashed")), QString(),
                               twice};
    // Keys stay as given, so folder + "//" is its own key even though it matches the folder's
    // record.
    const QHash<QString, QString> expected = {
        {twice, newest}, {folder + QStringLiteral("/inner"), inFolder}, {folder + QStringLiteral("//"), folderItem}};
    EXPECT_EQ(Trash::findByOriginalPaths(asked), expected);
    for (const QString& path : asked) {
        SCOPED_TRACE(path.toStdString());
        const auto one = Trash::findByOriginalPath(path);
        // Each single look-up agrees with the batch; a path missing from the map gives an empty
        // string on both sides.
        EXPECT_EQ(one.value_or(QString()), expected.value(path));
    }
    // An empty request yields an empty map.
    EXPECT_TRUE(Trash::findByOriginalPaths({}).isEmpty());
}

TEST(TrashRestore, NeverReplacesAnOccupiedPlace) {
    testing_support::TempHome home;
    const QString original = home.file(QStringLiteral("Library/Caches/item"));
    const QString trashPath = trashed(original, "trashed");

    // A file and then a folder occupy the original place. Each time the restore fails with
    // destinationExists set, and the item, its record and the occupant stay as they were.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder in the way" : "file in the way");
        if (folder)
            QDir().mkpath(original);
        else
            writeFile(original, "newcomer");
        const auto restored = Trash::restore(trashPath, original);
        EXPECT_FALSE(restored.ok);
        EXPECT_TRUE(restored.destinationExists);
        EXPECT_FALSE(restored.missing);
        EXPECT_FALSE(restored.error.isEmpty());
        EXPECT_EQ(readFile(trashPath), "trashed");
        EXPECT_TRUE(exists(infoFor(trashPath)));
        if (folder)
            EXPECT_TRUE(QFileInfo(original).isDir());
        else
            EXPECT_EQ(readFile(original), "newcomer");
        // Clears whichever kind of occupant was made, so the next round starts with a free place.
        QDir(original).removeRecursively();
        QFile::remove(original);
    }
}

TEST(TrashRestore, ReportsAMissingItemOrAMissingFolder) {
    testing_support::TempHome home;
    const QString original = home.file(QStringLiteral("Library/Caches/sub/item"));
    const QString trashPath = trashed(original, "x");
    // Removing the parent folder makes the destination's folder missing, not occupied.
    ASSERT_TRUE(QDir(home.file(QStringLiteral("Library/Caches/sub"))).removeRecursively());

    // restore does not create the missing parent; it fails with neither flag set and leaves the
    // item and record.
    const auto noFolder = Trash::restore(trashPath, original);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.destinationExists);
    EXPECT_FALSE(noFolder.missing);
    EXPECT_FALSE(noFolder.error.isEmpty());
    EXPECT_TRUE(exists(trashPath));
    EXPECT_TRUE(exists(infoFor(trashPath)));

    // A trash path that does not exist sets missing, and nothing is created at the destination.
    const auto missing = Trash::restore(trashPath + QStringLiteral("-gone"), home.file(QStringLiteral("x")));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.destinationExists);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_FALSE(exists(home.file(QStringLiteral("x"))));
}

// Where the file system cannot rename without replacing, the hand-made form
// still refuses an occupied place.
TEST(TrashRestore, HandMadeNoReplaceMove) {
    testing_support::TempHome home;
    const auto move = [](const QString& from, const QString& to) {
        // Calls the fallback directly with encoded bytes; it returns an errno value, 0 on success.
        return Trash::detail::moveWithoutReplacingByHand(QFile::encodeName(from), QFile::encodeName(to));
    };
    writeFile(home.file(QStringLiteral("file")), "f");
    writeFile(home.file(QStringLiteral("dir/inner")), "i");
    writeFile(home.file(QStringLiteral("taken")), "t");
    QDir().mkpath(home.file(QStringLiteral("takenDir/full")));

    // File onto file, folder onto file, and folder onto a non-empty folder all give EEXIST.
    EXPECT_EQ(move(home.file(QStringLiteral("file")), home.file(QStringLiteral("taken"))), EEXIST);
    EXPECT_EQ(move(home.file(QStringLiteral("dir")), home.file(QStringLiteral("taken"))), EEXIST);
    EXPECT_EQ(move(home.file(QStringLiteral("dir")), home.file(QStringLiteral("takenDir"))), EEXIST);
    EXPECT_EQ(readFile(home.file(QStringLiteral("taken"))), "t");
    EXPECT_TRUE(exists(home.file(QStringLiteral("takenDir/full"))));

    // Free targets give 0, and the source is gone afterwards.
    EXPECT_EQ(move(home.file(QStringLiteral("file")), home.file(QStringLiteral("file2"))), 0);
    EXPECT_EQ(move(home.file(QStringLiteral("dir")), home.file(QStringLiteral("dir2"))), 0);
    EXPECT_FALSE(exists(home.file(QStringLiteral("file"))));
    EXPECT_FALSE(exists(home.file(QStringLiteral("dir"))));
    EXPECT_EQ(readFile(home.file(QStringLiteral("file2"))), "f");
    EXPECT_EQ(readFile(home.file(QStringLiteral("dir2/inner"))), "i");
    // A missing source gives ENOENT.
    EXPECT_EQ(move(home.file(QStringLiteral("nothing")), home.file(QStringLiteral("x"))), ENOENT);
}

// A file on another file system (tmpfs) either goes to that volume's own
// Trash or stays where it is; it is never copied across and lost.
TEST(TrashVolume, ItemOnAnotherFileSystem) {
    testing_support::TempHome home;
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable())
        GTEST_SKIP() << "no writable /dev/shm";
    const QString uid = QString::number(::getuid());
    // The per-user and the shared volume Trash candidates, in that order.
    const QStringList trashes = {shm + QStringLiteral("/.Trash-") + uid, shm + QStringLiteral("/.Trash")};
    QStringList made;
    // Only Trash folders absent before the test are noted, so cleanup removes nothing that was
    // already there.
    for (const QString& trash : trashes)
        if (!exists(trash))
            made << trash;
    QStringList leftovers;
    // The area is removed when the test leaves scope.
    QTemporaryDir area(shm + QStringLiteral("/duskmere-trash-XXXXXX"));
    ASSERT_TRUE(area.isValid());

    const QString original = area.path() + QStringLiteral("/big file \u00e9");
    writeFile(original, "on tmpfs");
    const auto moved = Trash::moveToTrash(original);
    // Two outcomes are accepted: the item goes into a Trash on that volume, or the move fails with
    // a message and the file stays.
    if (moved.ok) {
        // The item lands on /dev/shm, never in the home Trash on another file system.
        EXPECT_TRUE(moved.trashPath.startsWith(shm + QStringLiteral("/"))) << moved.trashPath.toStdString();
        EXPECT_FALSE(exists(original));
        EXPECT_EQ(readFile(moved.trashPath), "on tmpfs");
        EXPECT_EQ(Trash::findByOriginalPath(original), moved.trashPath);
        leftovers << moved.trashPath << infoFor(moved.trashPath);

        // Another tool's record, relative to the volume's top folder.
        const QString trash = QFileInfo(QFileInfo(moved.trashPath).path()).path();
        const QString item = trash + QStringLiteral("/files/duskmere-relative-") + QFileInfo(area.path()).fileName();
        writeFile(item, "r");
        // Path is relative to the volume top, <area name>/rel%20item, so it resolves to the area
        // path plus "/rel item".
        writeFile(infoFor(item), "[Trash Info]\nPath=" + QFile::encodeName(QFileInfo(area.path()).fileName()) +
                                     "/rel%20item\nDeletionDate=2024-01-01T00:00:00\n");
        leftovers << item << infoFor(item);
        EXPECT_EQ(Trash::findByOriginalPath(area.path() + QStringLiteral("/rel item")), item);
        const QHash<QString, QString> both = {{original, moved.trashPath},
                                              {area.path() + QStringLiteral("/rel item"), item}};
        // One batch call finds both the absolute and the relative record.
        EXPECT_EQ(Trash::findByOriginalPaths(both.keys()), both);

        const auto restored = Trash::restore(moved.trashPath, original);
        EXPECT_TRUE(restored.ok) << restored.error.toStdString();
        EXPECT_EQ(readFile(original), "on tmpfs");
    } else {
        EXPECT_FALSE(moved.error.isEmpty());
        EXPECT_EQ(readFile(original), "on tmpfs");
    }

    // Removes only what this test put in a shared volume Trash, then any Trash folder it created.
    for (const QString& path : leftovers)
        QFile::remove(path);
    for (const QString& trash : made)
        QDir(trash).removeRecursively();
}

// Qt's own move retried forever when it could not write the record; these
// run in a child process so a hang fails the test instead of the suite.
TEST(TrashMove, ANameTooLongForTheTrashGetsAShorterUniqueOne) {
    testing_support::TempHome home;
    const QString folder = home.file(QStringLiteral(".cache/long"));
    // The record adds ".trashinfo" (10 bytes) and file names may hold 255 bytes, so a trash name
    // may hold at most 245. 246+4 = 250 and 251+4 = 255 bytes are too long; 120 two-byte letters
    // plus 4 make 244 bytes, which fits once but not with " 2" added.
    const QString names[] = {QString(246, QLatin1Char('a')) + QStringLiteral(".txt"),
                             QString(251, QLatin1Char('b')) + QStringLiteral(".txt"),
                             QString(120, QChar(0x00e9)) + QStringLiteral(".log")}; // 244 bytes, 2-byte letters
    for (const QString& name : names) {
        SCOPED_TRACE(name.size());
        const QString original = folder + QLatin1Char('/') + name;
        QStringList inTrash;
        // Copy 1 finds copy 0's name taken, so it needs a different shortened one.
        for (int copy = 0; copy < 2; ++copy) { // the second finds the short name taken
            writeFile(original, QByteArray::number(copy));
            // Exit 0 only when the move succeeded within the child.
            const auto exit = testing_support::runInChild([&] { return Trash::moveToTrash(original).ok ? 0 : 1; });
            ASSERT_EQ(exit, 0) << "the move hung or failed";
            ASSERT_FALSE(exists(original));
            const auto found = Trash::findByOriginalPath(original);
            ASSERT_TRUE(found);
            EXPECT_FALSE(inTrash.contains(*found));
            inTrash << *found;
            const QByteArray trashName = QFile::encodeName(QFileInfo(*found).fileName());
            // Leaves room for the ".trashinfo" suffix within 255 bytes.
            EXPECT_LE(trashName.size() + 10, 255);
            // The last four characters, the extension, are kept after shortening.
            EXPECT_TRUE(trashName.endsWith(QFile::encodeName(name.right(4))));
            // A cut inside a multi-byte letter would not survive decoding as valid text.
            EXPECT_TRUE(QString::fromUtf8(trashName).isValidUtf16()) << "cut inside a character";
            EXPECT_EQ(Trash::originalPathOf(*found), original);
        }
        // The last entry is copy 1, whose content is "1".
        const auto restored = Trash::restore(inTrash.last(), original);
        ASSERT_TRUE(restored.ok) << restored.error.toStdString();
        EXPECT_EQ(readFile(original), "1");
        QFile::remove(original);
    }
}

TEST(TrashMove, ATrashThatCannotTakeTheItemFailsAtOnceAndLeavesIt) {
    // Each case puts a plain file where a folder is needed: info, files, the Trash itself, or the
    // data folder.
    const struct {
        const char* what;
        const char* fileInTheWay; // under the data folder
    } cases[] = {
        {"info is a file", "Trash/info"},
        {"files is a file", "Trash/files"},
        {"the Trash is a file", "Trash"},
        {"the data folder is a file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempHome home;
        const QString data = home.file(QStringLiteral(".local/share"));
        // An empty fileInTheWay writes the file at the data folder path itself.
        writeFile(data + (*c.fileInTheWay ? QLatin1Char('/') + QLatin1String(c.fileInTheWay) : QString()), "x");
        const QString original = home.file(QStringLiteral(".cache/tool/blob"));
        writeFile(original, "kept");
        const QString work = home.makeDir(QStringLiteral("work"));

        // A desktop start runs in the home folder: nothing may land in ./files.
        const auto exit = testing_support::runInChild([&] {
            if (::chdir(QFile::encodeName(work).constData()) != 0)
                return 3;
            const auto moved = Trash::moveToTrash(original);
            // Exit codes: 3 chdir failed, 1 moved, 2 failed without a message, 0 failed with a
            // message.
            return moved.ok ? 1 : moved.error.isEmpty() ? 2 : 0;
        });
        EXPECT_EQ(exit, 0) << "hung, moved, or failed without a message";
        EXPECT_EQ(readFile(original), "kept");
        // No relative files/ or info/ may appear in the working folder.
        EXPECT_TRUE(QDir(work).isEmpty());
    }
}

// Only the line ending goes: the spaces and tabs at either end of an
// unescaped name are part of it.
TEST(TrashFind, RecordsKeepTheSpacesOfTheirNames) {
    testing_support::TempHome home;
    const QByteArray h = QFile::encodeName(home.path());
    // A trailing space and tab, and a leading space, stay part of the name. CRLF records lose only
    // the carriage return, and %20 still decodes.
    const struct {
        const char* name;
        QByteArray record;
        QString original;
    } cases[] = {
        {"trailing", "[Trash Info]\nPath=" + h + "/name \t\nDeletionDate=2024-01-01T00:00:00\n", "/name \t"},
        {"leading", "[Trash Info]\nPath=" + h + "/ lead\n", "/ lead"},
        {"crlf", "[Trash Info]\r\nPath=" + h + "/dos%20name\r\nDeletionDate=2024-01-01T00:00:00\r\n", "/dos name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = plant(home, c.name, c.record);
        EXPECT_EQ(Trash::findByOriginalPath(home.path() + c.original), item);
        EXPECT_EQ(Trash::originalPathOf(item), home.path() + c.original);
    }
    // The bare "name" is not found, so whitespace was never trimmed.
    EXPECT_EQ(Trash::findByOriginalPath(home.file(QStringLiteral("name"))), std::nullopt);
}

// A restore handed a path outside any Trash touches nothing there: not the
// item, and not a ".trashinfo" file next to it.
TEST(TrashRestore, OnlyFromAKnownTrash) {
    testing_support::TempHome home;
    const QString exportFolder = home.file(QStringLiteral("Documents/export"));
    writeFile(exportFolder + QStringLiteral("/files/report.txt"), "report");
    writeFile(exportFolder + QStringLiteral("/info/report.txt.trashinfo"), "notes");
    const QString destination = home.file(QStringLiteral("Library/Caches/report.txt"));
    QDir().mkpath(QFileInfo(destination).path());

    // The item sits in a files/info layout that is no known Trash, so the restore refuses and
    // leaves both files.
    const auto restored = Trash::restore(exportFolder + QStringLiteral("/files/report.txt"), destination);
    EXPECT_FALSE(restored.ok);
    EXPECT_FALSE(restored.error.isEmpty());
    EXPECT_FALSE(exists(destination));
    EXPECT_EQ(readFile(exportFolder + QStringLiteral("/files/report.txt")), "report");
    EXPECT_EQ(readFile(exportFolder + QStringLiteral("/info/report.txt.trashinfo")), "notes");
    // No original path is reported for an item outside a known Trash.
    EXPECT_EQ(Trash::originalPathOf(exportFolder + QStringLiteral("/files/report.txt")), std::nullopt);

    // Not a Trash either: a folder named like one, nested deeper.
    const QString fake = home.file(QStringLiteral("Trash/files/x"));
    writeFile(fake, "x");
    EXPECT_FALSE(Trash::restore(fake, home.file(QStringLiteral("x"))).ok);
    EXPECT_TRUE(exists(fake));
}

// A link is moved as the link: its target stays, and it comes back as a link.
TEST(TrashMove, LinksMoveAsLinks) {
    testing_support::TempHome home;
    const QString target = home.file(QStringLiteral("Documents/thesis.txt"));
    writeFile(target, "thesis");
    // An absolute link, a relative link and a dangling link.
    const struct {
        const char* name;
        QString pointsTo;
    } cases[] = {{"absolute", target},
                 {"relative", QStringLiteral("../../Documents/thesis.txt")},
                 {"dangling", QStringLiteral("nowhere")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString link = home.file(QStringLiteral("Library/Caches/") + QLatin1String(c.name));
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(c.pointsTo, link));
        const auto moved = Trash::moveToTrash(link);
        ASSERT_TRUE(moved.ok) << moved.error.toStdString();
        // The link text is kept exactly, even a relative one that means something else from inside
        // the Trash.
        EXPECT_EQ(linkText(moved.trashPath), c.pointsTo);
        EXPECT_EQ(readFile(target), "thesis");
        EXPECT_EQ(Trash::findByOriginalPath(link), moved.trashPath);
        EXPECT_EQ(Trash::originalPathOf(moved.trashPath), link);

        const auto restored = Trash::restore(moved.trashPath, link);
        ASSERT_TRUE(restored.ok) << restored.error.toStdString();
        EXPECT_EQ(linkText(link), c.pointsTo);
    }
    EXPECT_EQ(readFile(target), "thesis");
}

TEST(TrashMove, RecordsAreEscapedDatedAndPrivate) {
    testing_support::TempHome home;
    // A space and a "%41" in the name force escaping in the record.
    const QString original = home.file(QStringLiteral("Library/Logs/a b%41.log"));
    const QString trashPath = trashed(original, "x");
    const QByteArray record = readFile(infoFor(trashPath));
    // The record starts with the group header, with Path on the second line.
    EXPECT_TRUE(record.startsWith("[Trash Info]\nPath=")) << record.constData();
    // Escaped with "/" left as is; for example, "a b%41.log" is stored as "a%20b%2541.log".
    EXPECT_EQ(recordedPath(trashPath), QFile::encodeName(original).toPercentEncoding("/"));
    // The third line, after its 13-byte "DeletionDate=" prefix, must parse as an ISO date.
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(record.split('\n').value(2).mid(13)), Qt::ISODate).isValid())
        << record.constData();
    for (const QString& folder :
         {QStringLiteral("Trash"), QStringLiteral("Trash/files"), QStringLiteral("Trash/info")}) {
        struct stat info;
        ASSERT_EQ(::stat(QFile::encodeName(home.file(QStringLiteral(".local/share/") + folder)).constData(), &info), 0);
        // Only the owner may read, write or enter each Trash folder.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
}

TEST(TrashNames, TriesAreNumberedShortenedAndKeepTheExtension) {
    // The default limit is 245, which leaves room for ".trashinfo" in a 255-byte name.
    const auto name = [](const QByteArray& n, int attempt, qsizetype limit = 245) {
        return TrashInfo::nameForAttempt(n, attempt, limit);
    };
    EXPECT_EQ(name("report.pdf", 0), "report.pdf");
    // Attempt n inserts " n+1" before the last extension; a name starting with a dot has no
    // extension, and of .tar.gz only .gz counts.
    EXPECT_EQ(name("report.pdf", 1), "report 2.pdf");
    EXPECT_EQ(name("report.pdf", 99), "report 100.pdf");
    EXPECT_EQ(name(".bashrc", 1), ".bashrc 2");
    EXPECT_EQ(name("archive.tar.gz", 2), "archive.tar 3.gz");
    // Without an extension the name is simply cut to the limit.
    EXPECT_EQ(name("noext", 0, 3), "noe");
    EXPECT_EQ(name("abcdef.txt", 0, 8), "abcd.txt");
    // At limit 8, try 0 cuts the stem to "abcd"; try 1 needs 2 more bytes for " 2", so the stem
    // drops to "ab".
    EXPECT_EQ(name("abcdef.txt", 1, 8), "ab 2.txt");
    // An "extension" longer than a type is part of the name.
    const QByteArray longTail = "a." + QByteArray(40, 'x');
    // A 40-character tail after the dot is not kept as an extension, so the whole name is cut to
    // 10 bytes.
    EXPECT_EQ(name(longTail, 0, 10), longTail.left(10));
    // Never inside a character: "é" is two bytes.
    EXPECT_EQ(name("\xc3\xa9\xc3\xa9\xc3\xa9.txt", 0, 8), "\xc3\xa9\xc3\xa9.txt");
    // Three é plus .txt is 10 bytes. At limit 8 the stem may hold 4 bytes, two é; at limit 9 a
    // 5-byte cut would split the third é, so it is two é again.
    EXPECT_EQ(name("\xc3\xa9\xc3\xa9\xc3\xa9.txt", 0, 9), "\xc3\xa9\xc3\xa9.txt");
    // Late tries stay within the limit with a random tail.
    const QByteArray late = name(QByteArray(300, 'z') + ".iso", 120);
    EXPECT_LE(late.size(), 245);
    EXPECT_TRUE(late.endsWith(".iso"));
    EXPECT_NE(late, name(QByteArray(300, 'z') + ".iso", 121));
}
