#include "platform/trash.h"
#include "support/files.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using testing_support::readFile;
using testing_support::writeFile;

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
    return QFileInfo(item.path()).path() + QStringLiteral("/info/") + item.fileName() + QStringLiteral(".trashinfo");
}

QByteArray recordedPath(const QString& trashPath) {
    for (const QByteArray& line : readFile(infoFor(trashPath)).split('\n'))
        if (line.startsWith("Path="))
            return line.mid(5);
    return {};
}

QString homeTrashFiles(const testing_support::TempHome& home) {
    return home.file(QStringLiteral(".local/share/Trash/files"));
}

} // namespace

TEST(TrashMove, MovesAFileIntoTheHomeTrashAndRecordsWhereItCameFrom) {
    testing_support::TempHome home;
    ASSERT_FALSE(exists(home.file(QStringLiteral(".local/share"))));
    const QString original = home.file(QStringLiteral("Library/Caches/com.example/cache.db"));
    writeFile(original, "cached");

    const auto moved = Trash::moveToTrash(original);
    ASSERT_TRUE(moved.ok) << moved.error.toStdString();
    EXPECT_TRUE(moved.error.isEmpty());
    EXPECT_EQ(QFileInfo(moved.trashPath).path(), homeTrashFiles(home));
    EXPECT_FALSE(exists(original));
    EXPECT_EQ(readFile(moved.trashPath), "cached");
    EXPECT_EQ(recordedPath(moved.trashPath), QFile::encodeName(original));
    EXPECT_EQ(Trash::findByOriginalPath(original), moved.trashPath);
}

TEST(TrashMove, MovesAFolderWithItsContentsAndBringsItBack) {
    testing_support::TempHome home;
    const QString folder = home.file(QStringLiteral(".cache/tool"));
    writeFile(folder + QStringLiteral("/a/b.txt"), "inner");
    writeFile(folder + QStringLiteral("/.hidden"), "dot");

    const auto moved = Trash::moveToTrash(folder + QStringLiteral("/"));
    ASSERT_TRUE(moved.ok) << moved.error.toStdString();
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(readFile(moved.trashPath + QStringLiteral("/a/b.txt")), "inner");
    EXPECT_EQ(Trash::findByOriginalPath(folder), moved.trashPath);

    const auto restored = Trash::restore(moved.trashPath, folder);
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    EXPECT_EQ(readFile(folder + QStringLiteral("/a/b.txt")), "inner");
    EXPECT_EQ(readFile(folder + QStringLiteral("/.hidden")), "dot");
    EXPECT_FALSE(exists(moved.trashPath));
    EXPECT_FALSE(exists(infoFor(moved.trashPath)));
    EXPECT_EQ(Trash::findByOriginalPath(folder), std::nullopt);
}

TEST(TrashMove, MissingItemFailsAndTouchesNothing) {
    testing_support::TempHome home;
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
        EXPECT_EQ(QByteArray::fromPercentEncoding(recordedPath(moved.trashPath)), QFile::encodeName(original));
        EXPECT_FALSE(recordedPath(moved.trashPath).contains(' '));
        EXPECT_EQ(Trash::findByOriginalPath(original), moved.trashPath);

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
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
    EXPECT_EQ(Trash::findByOriginalPath(original), second);

    QByteArray record = readFile(infoFor(first));
    const qsizetype date = record.indexOf("DeletionDate=");
    ASSERT_GE(date, 0);
    record.replace(date, record.indexOf('\n', date) - date, "DeletionDate=2099-01-01T00:00:00");
    writeFile(infoFor(first), record);
    EXPECT_EQ(Trash::findByOriginalPath(original), first);
}

TEST(TrashFind, MatchesWholePathsOnlyAndSkipsBrokenRecords) {
    testing_support::TempHome home;
    const QString foo = home.file(QStringLiteral("Library/Caches/foo"));
    ASSERT_FALSE(trashed(home.file(QStringLiteral("Library/Caches/foobar")), "x").isEmpty());
    EXPECT_EQ(Trash::findByOriginalPath(foo), std::nullopt);
    EXPECT_EQ(Trash::findByOriginalPath(home.file(QStringLiteral("Library/Caches"))), std::nullopt);
    EXPECT_EQ(Trash::findByOriginalPath(QString()), std::nullopt);

    // Records written by other tools: unescaped, escaped, broken, or orphaned.
    const QString trash = home.file(QStringLiteral(".local/share/Trash"));
    const QByteArray homeBytes = QFile::encodeName(home.path());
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
        const QString item = trash + QStringLiteral("/files/") + QLatin1String(c.name);
        if (c.hasItem)
            writeFile(item, "x");
        writeFile(trash + QStringLiteral("/info/") + QLatin1String(c.name) + QStringLiteral(".trashinfo"), c.record);
        if (c.original) {
            EXPECT_EQ(Trash::findByOriginalPath(home.file(QString::fromUtf8(c.original))), item);
        }
    }
    EXPECT_EQ(Trash::findByOriginalPath(home.file(QStringLiteral("orphan"))), std::nullopt);
    EXPECT_EQ(Trash::findByOriginalPath(home.file(QStringLiteral("otherGroup"))), std::nullopt);
}

TEST(TrashRestore, NeverReplacesAnOccupiedPlace) {
    testing_support::TempHome home;
    const QString original = home.file(QStringLiteral("Library/Caches/item"));
    const QString trashPath = trashed(original, "trashed");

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
        QDir(original).removeRecursively();
        QFile::remove(original);
    }
}

TEST(TrashRestore, ReportsAMissingItemOrAMissingFolder) {
    testing_support::TempHome home;
    const QString original = home.file(QStringLiteral("Library/Caches/sub/item"));
    const QString trashPath = trashed(original, "x");
    ASSERT_TRUE(QDir(home.file(QStringLiteral("Library/Caches/sub"))).removeRecursively());

    const auto noFolder = Trash::restore(trashPath, original);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.destinationExists);
    EXPECT_FALSE(noFolder.missing);
    EXPECT_FALSE(noFolder.error.isEmpty());
    EXPECT_TRUE(exists(trashPath));
    EXPECT_TRUE(exists(infoFor(trashPath)));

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
        return Trash::detail::moveWithoutReplacingByHand(QFile::encodeName(from), QFile::encodeName(to));
    };
    writeFile(home.file(QStringLiteral("file")), "f");
    writeFile(home.file(QStringLiteral("dir/inner")), "i");
    writeFile(home.file(QStringLiteral("taken")), "t");
    QDir().mkpath(home.file(QStringLiteral("takenDir/full")));

    EXPECT_EQ(move(home.file(QStringLiteral("file")), home.file(QStringLiteral("taken"))), EEXIST);
    EXPECT_EQ(move(home.file(QStringLiteral("dir")), home.file(QStringLiteral("taken"))), EEXIST);
    EXPECT_EQ(move(home.file(QStringLiteral("dir")), home.file(QStringLiteral("takenDir"))), EEXIST);
    EXPECT_EQ(readFile(home.file(QStringLiteral("taken"))), "t");
    EXPECT_TRUE(exists(home.file(QStringLiteral("takenDir/full"))));

    EXPECT_EQ(move(home.file(QStringLiteral("file")), home.file(QStringLiteral("file2"))), 0);
    EXPECT_EQ(move(home.file(QStringLiteral("dir")), home.file(QStringLiteral("dir2"))), 0);
    EXPECT_FALSE(exists(home.file(QStringLiteral("file"))));
    EXPECT_FALSE(exists(home.file(QStringLiteral("dir"))));
    EXPECT_EQ(readFile(home.file(QStringLiteral("file2"))), "f");
    EXPECT_EQ(readFile(home.file(QStringLiteral("dir2/inner"))), "i");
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
    const QStringList trashes = {shm + QStringLiteral("/.Trash-") + uid, shm + QStringLiteral("/.Trash")};
    QStringList made;
    for (const QString& trash : trashes)
        if (!exists(trash))
            made << trash;
    QStringList leftovers;
    QTemporaryDir area(shm + QStringLiteral("/duskmere-trash-XXXXXX"));
    ASSERT_TRUE(area.isValid());

    const QString original = area.path() + QStringLiteral("/big file \u00e9");
    writeFile(original, "on tmpfs");
    const auto moved = Trash::moveToTrash(original);
    if (moved.ok) {
        EXPECT_TRUE(moved.trashPath.startsWith(shm + QStringLiteral("/"))) << moved.trashPath.toStdString();
        EXPECT_FALSE(exists(original));
        EXPECT_EQ(readFile(moved.trashPath), "on tmpfs");
        EXPECT_EQ(Trash::findByOriginalPath(original), moved.trashPath);
        leftovers << moved.trashPath << infoFor(moved.trashPath);

        // Another tool's record, relative to the volume's top folder.
        const QString trash = QFileInfo(QFileInfo(moved.trashPath).path()).path();
        const QString item = trash + QStringLiteral("/files/duskmere-relative-") + QFileInfo(area.path()).fileName();
        writeFile(item, "r");
        writeFile(infoFor(item), "[Trash Info]\nPath=" + QFile::encodeName(QFileInfo(area.path()).fileName()) +
                                     "/rel%20item\nDeletionDate=2024-01-01T00:00:00\n");
        leftovers << item << infoFor(item);
        EXPECT_EQ(Trash::findByOriginalPath(area.path() + QStringLiteral("/rel item")), item);

        const auto restored = Trash::restore(moved.trashPath, original);
        EXPECT_TRUE(restored.ok) << restored.error.toStdString();
        EXPECT_EQ(readFile(original), "on tmpfs");
    } else {
        EXPECT_FALSE(moved.error.isEmpty());
        EXPECT_EQ(readFile(original), "on tmpfs");
    }

    for (const QString& path : leftovers)
        QFile::remove(path);
    for (const QString& trash : made)
        QDir(trash).removeRecursively();
}
