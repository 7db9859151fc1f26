/*
 * Tests the large-files probe: its helpers for age labels, kind names, shown parent folders,
 * exclusion and package rules and line splitting, then the walks and the scan built on them. Scan
 * tests write files into a temporary home, set their dates with utimensat, and check which old,
 * large items come back, in what order and with what fields. The walk-cap test depends on the file
 * system's listing order, so it reads that order before choosing its expected position.
 */
#include "engine/large_files_probe.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace LargeFilesProbe;

// A fixed reference instant, so age labels are computed against a known now rather than the clock.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

// Sets both the access and the modification date.
void setDates(const QString& path, const QDateTime& when) {
    // Whole seconds only: the nanosecond field is zero, so any sub-second part of when is dropped.
    const timespec t{static_cast<time_t>(when.toSecsSinceEpoch()), 0};
    // utimensat takes the access time first and the modification time second; both get the same
    // value here, and flag 0 follows a symbolic link.
    const timespec times[2] = {t, t};
    // A fatal assertion in a void helper returns only from the helper, so the calling test carries
    // on after a failure.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// Backdates by 100 days from the real clock, well past the point where ScanKeepsOldLargeFiles
// shows thirteen days dropped and kStaleSeconds kept.
QString writeOld(const testing_support::TempHome& home, const QString& relative, qint64 bytes) {
    const QString path = home.writeFile(relative, bytes);
    setDates(path, QDateTime::currentDateTimeUtc().addDays(-100));
    return path;
}

// The table pins the rounding: up to 45 days is 1 month, negative ages included, 46 days starts 2
// months, months run to 17 at 531 days, 532 to 547 days read 1 year and 548 becomes 2 years.
TEST(LargeFilesProbe, AgeLabel) {
    const struct {
        qint64 days;
        const char* text;
    } cases[] = {
        {-3, "1 month"},    {0, "1 month"},  {44, "1 month"}, {45, "1 month"},  {46, "2 months"},  {152, "5 months"},
        {531, "17 months"}, {532, "1 year"}, {547, "1 year"}, {548, "2 years"}, {1095, "3 years"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ageLabel(kNow.addDays(-c.days), kNow), QString::fromUtf8(c.text)) << c.days;
    // Days are whole: a second short of 45 days is still 44.
    EXPECT_EQ(ageLabel(kNow.addSecs(-45 * 86400 + 1), kNow), "1 month");
    // Year one is far back, yet the label still ends in years with a count above 2000.
    const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_TRUE(ageLabel(distantPast, kNow).endsWith(" years"));
    EXPECT_GT(ageLabel(distantPast, kNow).section(' ', 0, 0).toInt(), 2000);
}

// Extensions match without regard to case, tar.gz counts as an archive, a name containing screen
// recording in any case wins over a zip extension, and a trailing .part or a name with no dot
// falls back to Large file.
TEST(LargeFilesProbe, KindTable) {
    testing_support::TempHome home;
    const struct {
        const char* name;
        const char* kind;
    } byName[] = {
        {"disk.qcow2", "Virtual machine"},
        {"Win.PVM", "Virtual machine"},
        {"cut.prproj", "Video project"},
        {"Screen Recording 2024.mov", "Screen recording"},
        {"my SCREEN recording.zip", "Screen recording"},
        {"os.ISO", "Disk image"},
        {"a.tgz", "Archive"},
        {"b.tar.gz", "Archive"},
        {"Xcode.xip", "Installer"},
        {"take.flac", "Audio recording"},
        {"film.MKV", "Video"},
        {"art.psd", "Design file"},
        {"Tool.app", "Application"},
        {"movie.mov.part", "Large file"},
        {"gz", "Large file"},
    };
    for (const auto& c : byName)
        EXPECT_EQ(kind(home.file(QString::fromUtf8(c.name))), QString::fromUtf8(c.kind)) << c.name;

    // Content types: only for files that exist.
    const struct {
        const char* name;
        const char* kind;
    } byType[] = {
        {"clip.webm", "Video"},        {"song.mp3", "Audio recording"}, {"photo.jpg", "Image"},
        {"bundle.tar.zst", "Archive"}, {"disk.vhd", "Disk image"},      {"data.bin", "Large file"},
        {"noextension", "Large file"},
    };
    // These kinds come from the content type, which needs the file on disk, so each is written
    // first; missing.mp3 shows a name alone is not enough.
    for (const auto& c : byType) {
        home.writeFile(QString::fromUtf8(c.name), 10);
        EXPECT_EQ(kind(home.file(QString::fromUtf8(c.name))), QString::fromUtf8(c.kind)) << c.name;
    }
    EXPECT_EQ(kind(home.file("missing.mp3")), "Large file");
    home.writeFile("paper.pdf", 10);
    const QString pdf = kind(home.file("paper.pdf"));
    // PDF has a fixed label; for plain text only a capital first letter is checked, as its wording
    // is not pinned.
    EXPECT_EQ(pdf, "PDF document");
    home.writeFile("notes.txt", 10);
    const QString text = kind(home.file("notes.txt"));
    EXPECT_TRUE(text.at(0).isUpper()) << text.toStdString();
}

// The home prefix turns into ~ only at a path-component boundary, so /home/anna stays whole; a
// file directly in home shows ~ and one at the root shows /.
TEST(LargeFilesProbe, ShownParent) {
    const QString home = "/home/ann";
    EXPECT_EQ(shownParent("/home/ann/big.iso", home), "~");
    EXPECT_EQ(shownParent("/home/ann/Downloads/big.iso", home), "~/Downloads");
    EXPECT_EQ(shownParent("/home/ann/Downloads/Installers/big.iso", home), "~/Downloads/Installers");
    EXPECT_EQ(shownParent("/home/anna/big.iso", home), "/home/anna");
    EXPECT_EQ(shownParent("/srv/data/big.iso", home), "/srv/data");
    EXPECT_EQ(shownParent("/big.iso", home), "/");
}

// Exclusions match whole components with exact case: node_modules only with something below it,
// Library/Caches but not library/caches or CachesX, .git but not a.git; contents of a bundle under
// /Applications are excluded too. Packages are recognised by extension, with or without a trailing
// slash.
TEST(LargeFilesProbe, ExclusionsAndPackages) {
    const char* excluded[] = {
        "/h/Library/Caches/x", "/h/Library/Logs/x", "/h/.Trash/x",        "/h/p/node_modules/a/b",
        "/h/r/.git/objects/x", "/h/DerivedData/x",  "/h/CoreSimulator/x", "/Applications/Duskmere.app/Contents/x",
    };
    for (const char* path : excluded)
        EXPECT_TRUE(isExcluded(QString::fromUtf8(path))) << path;
    for (const char* path : {"/h/node_modules", "/h/library/caches/x", "/h/Library/CachesX/x", "/h/a.git/x"})
        EXPECT_FALSE(isExcluded(QString::fromUtf8(path))) << path;

    EXPECT_TRUE(isPackage("/h/Lib.photoslibrary"));
    EXPECT_TRUE(isPackage("/h/Old.VMwareVM"));
    EXPECT_TRUE(isPackage("/h/x.sparsebundle/"));
    EXPECT_FALSE(isPackage("/h/folder"));
    EXPECT_FALSE(isPackage("/h/archive.zip"));
}

// Every Unicode line break separates: LF, CRLF, vertical tab, form feed, NEL, LS and PS. Empty
// lines are dropped and spaces inside a line kept; input that is not valid UTF-8 gives an empty
// list, not the lines before the bad byte.
TEST(LargeFilesProbe, SplitLines) {
    EXPECT_EQ(splitLines("/a b\n\n/c\r\n/d\x0b/e\x0c/f\xc2\x85/g\xe2\x80\xa8/h\xe2\x80\xa9 /i "),
              (QStringList{"/a b", "/c", "/d", "/e", "/f", "/g", "/h", " /i "}));
    EXPECT_TRUE(splitLines("/a\n\xff").isEmpty());
    EXPECT_TRUE(splitLines("").isEmpty());
}

// The third argument caps the entries visited, and excluded entries count toward it. If big.bin is
// listed first it is reached at position 1; otherwise node_modules and its 30 files take 31 places
// and big.bin is the 32nd, so a cap one lower finds nothing.
TEST(LargeFilesProbe, WalkCapCountsExcludedEntries) {
    testing_support::TempHome home;
    for (int i = 0; i < 30; ++i)
        home.writeFile(QString("Downloads/node_modules/f%1").arg(i), 1);
    const QString big = home.writeFile("Downloads/big.bin", 2000);
    const QString root = home.file("Downloads");
    // 32 entries: the excluded folder, its 30 files and the big file. Which of
    // the two top entries comes first is the file system's listing order.
    const QStringList top = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    ASSERT_EQ(top.size(), 2);
    const int position = top.first() == "big.bin" ? 1 : 32;
    EXPECT_EQ(walkRoot(root, 1000, position), QStringList{big});
    EXPECT_TRUE(walkRoot(root, 1000, position - 1).isEmpty());
    // The default cap is large enough for these 32 entries.
    EXPECT_EQ(walkRoot(root, 1000), QStringList{big});
}

// With a 3000-byte minimum, files at or above it are found at any depth; smaller files, hidden
// files and hidden folders are not. Library/Caches is excluded while other Library folders are
// walked, Elsewhere lies outside the walked roots, and the symbolic link in Movies is not
// reported. Packages come back whole, whatever their contents weigh.
TEST(LargeFilesProbe, WalkRules) {
    testing_support::TempHome home;
    home.writeFile("Documents/big.mov", 3000);
    home.writeFile("Documents/small.mov", 10);
    home.writeFile("Documents/deep/er/big.iso", 3000);
    home.writeFile("Documents/.hidden/big.iso", 3000);
    home.writeFile("Documents/.big.iso", 3000);
    home.writeFile("Documents/Old.photoslibrary/inner/huge.bin", 3000);
    home.writeFile("Documents/Tiny.sparsebundle/x", 1);
    home.writeFile("Library/Application Support/App/model.bin", 3000);
    home.writeFile("Library/Caches/big.iso", 3000);
    home.writeFile("Elsewhere/big.iso", 3000);
    QDir().mkpath(home.file("Movies"));
    QFile::link(home.file("Documents/big.mov"), home.file("Movies/link.mov"));

    const QStringList found = walkFallbackPaths(3000, home.path());
    const QSet<QString> got(found.cbegin(), found.cend());
    const QSet<QString> expected = {
        home.file("Documents/big.mov"),           home.file("Documents/deep/er/big.iso"),
        home.file("Documents/Old.photoslibrary"), // whole, without a size test
        home.file("Documents/Tiny.sparsebundle"), home.file("Library/Application Support/App/model.bin"),
    };
    EXPECT_EQ(got, expected);
    // Equal sizes show no path came back twice, which the set comparison alone would hide.
    EXPECT_EQ(found.size(), expected.size());
}

// Kept items are at least 5000 bytes, as 4999 is dropped, and last opened at least kStaleSeconds
// ago: a file dated exactly that far back stays, one thirteen days old goes. node_modules is
// skipped. Results come largest first: the package's allocated size above 64 KiB, then 6000, then
// 5000.
TEST(LargeFilesProbe, ScanKeepsOldLargeFiles) {
    testing_support::TempHome home;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setDates(home.writeFile("Downloads/thirteen-days.iso", 5000), now.addDays(-13));
    setDates(home.writeFile("Downloads/fourteen-days.iso", 5000), now.addSecs(-kStaleSeconds));
    setDates(home.writeFile("Downloads/Installers/old.dmg", 6000), now.addDays(-540));
    setDates(home.writeFile("Downloads/tiny.dmg", 4999), now.addDays(-400));
    setDates(home.writeFile("Downloads/node_modules/old.zip", 9000), now.addDays(-400));
    const QString library = home.writeFile("Pictures/Trip.photoslibrary/db/a.bin", 64 * 1024);
    // Set after writing, since creating the db folder inside updates the package folder's dates;
    // 40 days reads as 1 month.
    setDates(home.file("Pictures/Trip.photoslibrary"), now.addDays(-40));
    setDates(home.writeFile("Pictures/Plain/old.bin", 100), now.addDays(-400));
    Q_UNUSED(library);

    const QList<LargeFileItem> items = scan(5000, home.path());
    ASSERT_EQ(items.size(), 3);
    // The package is sized as a whole by allocated space.
    EXPECT_EQ(items[0].name, "Trip.photoslibrary");
    EXPECT_GE(items[0].bytes, 64 * 1024);
    // path holds the shown parent folder, fullPath the real one.
    EXPECT_EQ(items[0].path, "~/Pictures");
    EXPECT_EQ(items[0].ageLabel, "1 month");

    EXPECT_EQ(items[1].name, "old.dmg");
    EXPECT_EQ(items[1].path, "~/Downloads/Installers");
    EXPECT_EQ(items[1].fullPath, home.file("Downloads/Installers/old.dmg"));
    EXPECT_EQ(items[1].bytes, 6000);
    EXPECT_EQ(items[1].ageLabel, "1 year");
    EXPECT_EQ(items[1].kind, "Disk image");
    EXPECT_EQ(items[1].id, LargeFileItem::stableID(home.file("Downloads/Installers/old.dmg")));

    EXPECT_EQ(items[2].name, "fourteen-days.iso");
    EXPECT_EQ(items[2].bytes, 5000);
}

// Access now and modification 400 days back, as listing leaves them: lastOpenedDate then gives
// nothing for the package while a backdated file gets a date, yet the scan still ages the package
// at 13 months. Round two checks that sizing it in round one does not hide it.
TEST(LargeFilesProbe, SizingAPackageDoesNotMakeItLookOpened) {
    testing_support::TempHome home;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    home.writeFile("Movies/Old.fcpbundle/media/clip.bin", 64 * 1024);
    const QString package = home.file("Movies/Old.fcpbundle");
    setDates(package, now.addDays(-400));
    // Listed just now (as our own sizing does): the access date moves, the
    // modification date stays.
    const timespec times[2] = {{static_cast<time_t>(now.toSecsSinceEpoch()), 0},
                               {static_cast<time_t>(now.addDays(-400).toSecsSinceEpoch()), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(package).constData(), times, 0), 0);

    EXPECT_FALSE(lastOpenedDate(package));
    const QString file = writeOld(home, "Movies/old.mov", 10);
    ASSERT_TRUE(lastOpenedDate(file));

    // A second scan still finds it, after the first one sized it.
    for (int round = 0; round < 2; ++round) {
        const QList<LargeFileItem> items = scan(64 * 1024, home.path());
        ASSERT_EQ(items.size(), 1) << "round " << round;
        EXPECT_EQ(items[0].fullPath, package);
        EXPECT_EQ(items[0].ageLabel, "13 months");
    }
}

// Fifty clips of 1001 to 1050 bytes, all above the 1000-byte minimum; only kMaxResults return,
// largest first, so entry i holds 1050 minus i bytes.
TEST(LargeFilesProbe, ScanReturnsTheFortyLargest) {
    testing_support::TempHome home;
    for (int i = 1; i <= 50; ++i)
        writeOld(home, QString("Movies/clip%1.mov").arg(i, 2, 10, QLatin1Char('0')), 1000 + i);
    const QList<LargeFileItem> items = scan(1000, home.path());
    ASSERT_EQ(items.size(), kMaxResults);
    for (int i = 0; i < kMaxResults; ++i)
        EXPECT_EQ(items[i].bytes, 1050 - i);
}

} // namespace
