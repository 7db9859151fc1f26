/*
 * Tests the storage map probe against real files in temporary folders: reconcile fits a list of
 * parts to a known total, applicationChildren merges app bundles by name across app folders, and
 * measure builds the ordered disk map slices while reporting progress. Disk makes a temporary home
 * and a separate system tree and points a Locations at both, so a test can fill either side with
 * bytes that du will size. Reconcile results are compared by name and size through shape, and
 * identity is checked on its own.
 */
#include "engine/map_palette.h"
#include "engine/storage_map_probe.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using StorageMapProbe::reconcile;

// A decimal megabyte; reconcile's threshold for adding a remainder part falls exactly on one of
// these.
constexpr qint64 MB = 1000000;

// The id is left to MapChild's default, which gives each new child a fresh id, so expected values
// cannot be compared as whole records.
MapChild child(const QString& name, qint64 bytes) { return MapChild{.name = name, .bytes = bytes}; }

// Strips ids so an expected result can be written as plain name and size pairs.
QList<std::pair<QString, qint64>> shape(const QList<MapChild>& parts) {
    QList<std::pair<QString, qint64>> out;
    for (const MapChild& c : parts)
        out.push_back({c.name, c.bytes});
    return out;
}

using Shape = QList<std::pair<QString, qint64>>;

// Worked cases: 40 and 20 MB against a 30 MB total are halved to 20 and 10. In the floor case, 101
// MB scaled to 50.5 MB makes a exactly 50 MB, while b would fall to half a MB and is held at 1 MB
// instead. A part named like the other argument absorbs even a 10 byte shortfall, and the list is
// then sorted largest first.
TEST(StorageMapProbe, Reconcile) {
    const QString other = "Other apps";
    const struct {
        const char* what;
        QList<MapChild> parts;
        // Zero means no total is known: order is kept and only zero-sized parts are dropped.
        qint64 total;
        Shape expected;
    } cases[] = {
        {"no total keeps given order, drops empty parts",
         {child("a", 1), child("b", 5), child("z", 0)},
         0,
         {{"a", 1}, {"b", 5}}},
        {"sorted when the sum matches",
         {child("a", 2 * MB), child("b", 3 * MB)},
         5 * MB,
         {{"b", 3 * MB}, {"a", 2 * MB}}},
        {"shortfall of exactly 1,000,000 adds nothing", {child("a", 4 * MB)}, 5 * MB, {{"a", 4 * MB}}},
        {"shortfall above 1,000,000 appends the remainder",
         {child("a", 4 * MB)},
         5 * MB + 1,
         {{"a", 4 * MB}, {"Other apps", MB + 1}}},
        {"an existing remainder part grows by any shortfall",
         {child("Other apps", 2 * MB), child("a", 3 * MB)},
         5 * MB + 10,
         {{"a", 3 * MB}, {"Other apps", 2 * MB + 10}}},
        {"excess is scaled down",
         {child("a", 40 * MB), child("b", 20 * MB)},
         30 * MB,
         {{"a", 20 * MB}, {"b", 10 * MB}}},
        {"scaled parts keep the floor",
         {child("a", 100 * MB), child("b", MB)},
         50 * MB + MB / 2,
         {{"a", 50 * MB}, {"b", MB}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(reconcile(c.parts, c.total, other)), c.expected) << c.what;

    // A rewritten part gets a new identity; an untouched one keeps its own.
    const QList<MapChild> parts = {child("a", 4 * MB), child("Other apps", 2 * MB)};
    // 7 MB against 6 MB of parts is a shortfall of exactly 1 MB, too small for a new part, but the
    // existing remainder still grows by it, so only that part is rebuilt with a new id.
    const auto grown = reconcile(parts, 7 * MB, other);
    EXPECT_EQ(grown[0].id, parts[0].id);
    EXPECT_NE(grown[1].id, parts[1].id);
}

// A folder of real data; du reports its allocated size.
void fill(const testing_support::TempHome& home, const QString& relative, qint64 bytes) {
    // The bytes go into a file named data inside the folder, so du counts at least that much for
    // the folder.
    home.writeFile(relative + "/data", bytes);
}

// System folders live beside the home folder, not in it.
struct Disk {
    testing_support::TempHome home;
    QTemporaryDir system;
    StorageMapProbe::Locations locations;
    Disk() {
        locations.home = home.path();
        locations.applications = makeSystemDir("Applications");
        locations.systemApplications = makeSystemDir("System/Applications");
        // Unlike the app folders, the library paths are not created here; a test that needs one
        // makes it with fillSystem.
        locations.libraryApplicationSupport = system.filePath("Library/Application Support");
        locations.libraryFrameworks = system.filePath("Library/Frameworks");
        locations.libraryDeveloper = system.filePath("Library/Developer");
        // Pictures are sized by this callback rather than by a folder walk; the default answers
        // zero and never calls the awaiting-allow hook.
        locations.picturesBytes = [](const std::function<void()>&) { return qint64(0); };
    }
    // Creates the folder before returning its path, so the app folders exist even when a test puts
    // nothing in them.
    QString makeSystemDir(const QString& relative) const {
        QDir().mkpath(system.filePath(relative));
        return system.filePath(relative);
    }
    // Creates the parent folders, then writes a data file of the given size under the system tree;
    // a failed open is recorded as a test failure without stopping the test.
    void fillSystem(const QString& relative, qint64 bytes) const {
        QDir().mkpath(system.filePath(relative));
        QFile file(system.filePath(relative + "/data"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 's'));
    }
};

// The twenty bundles are 2 MB plus i times 10,000 bytes, so App19 is the largest and App00 the
// smallest before any merging.
TEST(StorageMapProbe, ApplicationChildren) {
    Disk d;
    const auto& home = d.home;
    // 20 applications: 12 named parts and the rest as one remainder.
    for (int i = 0; i < 20; ++i)
        d.fillSystem(QString("Applications/App%1.app").arg(i, 2, 10, QLatin1Char('0')), 2 * MB + i * 10000);
    // Same name in two folders (and as a plain folder) is one part.
    fill(home, "Applications/App19.app", 3 * MB);
    // App19 also has 3 MB in the home apps folder and 3 MB as a plain folder here, so its merged
    // part is at least about 8 MB.
    d.fillSystem("System/Applications/App19", 3 * MB);
    // At half a MB this bundle is below every named part, so it can only be counted in the
    // remainder.
    d.fillSystem("Applications/Small.app", 500000);
    // Had this 9 MB dot-prefixed bundle been counted, it would outrank every part, so App19 coming
    // first shows it is skipped.
    d.fillSystem("Applications/.Hidden.app", 9 * MB);

    const auto parts = StorageMapProbe::applicationChildren(12, d.locations);
    // Twelve named parts plus one remainder; the named parts run App19, then App18 down to App08.
    ASSERT_EQ(parts.size(), 13);
    EXPECT_EQ(parts[0].name, "App19");
    EXPECT_GE(parts[0].bytes, 8 * MB);
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(parts[i].name, QString("App%1").arg(19 - i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(parts[12].name, "Other apps");
    // The remainder holds App07 to App00, eight apps of at least 2 MB each; their extra bytes
    // total 280,000, so the upper bound leaves room for Small.app and allocation overhead.
    EXPECT_GE(parts[12].bytes, 8 * 2 * MB);
    EXPECT_LT(parts[12].bytes, 8 * 2 * MB + 8 * 200000);
}

TEST(StorageMapProbe, MeasureAreasAndProgress) {
    Disk d;
    const auto& home = d.home;
    auto l = d.locations;
    d.fillSystem("Applications/Editor.app", 3 * MB);
    fill(home, "Library/Developer", 4 * MB);
    fill(home, "Library/Messages", 2 * MB);
    fill(home, "Library/Preferences", 2 * MB);
    d.fillSystem("Library/Developer", 3 * MB);
    fill(home, "Pictures", 5 * MB);              // measured elsewhere
    fill(home, ".Trash", 5 * MB);                // never counted
    fill(home, "Applications/Tool.app", 2 * MB); // in the apps area only
    // Fifteen home folders are more than the twelve named parts Documents shows, so the three
    // smallest fold into its remainder part.
    for (int i = 0; i < 15; ++i)
        fill(home, QString("Folder%1").arg(i, 2, 10, QLatin1Char('0')), 2 * MB + i * 100000);
    home.writeFile("note.txt", 100); // in the area's size, never a part
    home.writeFile(".profile", 2 * MB);

    bool askedToAllow = false;
    l.picturesBytes = [&askedToAllow](const std::function<void()>& onAwaitingAllow) {
        if (onAwaitingAllow)
            onAwaitingAllow();
        return qint64(7 * MB);
    };
    QList<std::pair<double, QString>> reports;
    DiskInfo disk;
    disk.total = 1000 * MB;
    disk.used = 600 * MB;
    disk.free = 400 * MB;
    const auto result = StorageMapProbe::measure(
        disk,
        [&reports](double f, const QString& label) {
            reports.push_back({f, label});
        },
        [&askedToAllow] { askedToAllow = true; }, l);

    // Fractions and labels are compared exactly and in order, so adding, removing or reordering a
    // measuring step changes this list.
    const QList<std::pair<double, QString>> expectedReports = {
        {0.02, "Apps"},      {0.12, "Apps"},   {0.22, "App data"}, {0.40, "Apps"},    {0.48, "Documents"},
        {0.70, "Developer"}, {0.82, "Photos"}, {0.92, "System"},   {1.0, "Disk map"},
    };
    EXPECT_EQ(reports, expectedReports);
    EXPECT_TRUE(askedToAllow);

    QStringList names;
    for (const MapSlice& s : result.slices) {
        names << s.name;
        EXPECT_EQ(s.color, MapPalette::mapColor(s.name));
        for (const MapChild& c : s.children)
            EXPECT_GT(c.bytes, 0);
    }
    ASSERT_EQ(names, (QStringList{"Apps", "Documents", "Messages", "Developer", "Photos", "System", "Free"}));
    // The find result is dereferenced without a check; the names assertion above ensures every
    // looked-up slice exists.
    const auto slice = [&result](const QString& name) {
        return *std::find_if(result.slices.begin(), result.slices.end(),
                             [&name](const MapSlice& s) { return s.name == name; });
    };

    const MapSlice documents = slice("Documents");
    // Twelve named folders plus Other files; none of the excluded folders or loose files may
    // appear as a part.
    ASSERT_EQ(documents.children.size(), 13);
    EXPECT_EQ(documents.children.last().name, "Other files");
    qint64 partsSum = 0;
    for (const MapChild& c : documents.children) {
        partsSum += c.bytes;
        EXPECT_FALSE(QStringList({"Library", "Pictures", ".Trash", "Applications", "note.txt"}).contains(c.name))
            << c.name.toStdString();
    }
    EXPECT_GT(documents.bytes, partsSum); // note.txt counts without being a part
    // A loose ceiling that is exceeded if the excluded home folders are counted into the Documents
    // size.
    EXPECT_LT(documents.bytes, 16 * 3 * MB);

    const MapSlice developer = slice("Developer");
    ASSERT_EQ(developer.children.size(), 2);
    // The home Library/Developer (4 MB) and the system Library/Developer (3 MB) each become one
    // part, with the home part first.
    EXPECT_EQ(developer.children[0].name, "User Developer");
    EXPECT_EQ(developer.children[1].name, "Command Line Tools / Xcode");
    EXPECT_EQ(slice("Messages").children.value(0).name, "Messages data");
    EXPECT_EQ(slice("Photos").bytes, 7 * MB);
    // Free is taken from the disk figures rather than measured, and it has no parts.
    EXPECT_EQ(slice("Free").bytes, 400 * MB);
    EXPECT_TRUE(slice("Free").children.isEmpty());

    const MapSlice apps = slice("Apps");
    QStringList appParts;
    for (const MapChild& c : apps.children)
        appParts << c.name;
    EXPECT_TRUE(appParts.contains("Editor"));
    EXPECT_TRUE(appParts.contains("Tool"));
    // Apps combines system bundles, home bundles and an app-data part.
    EXPECT_TRUE(appParts.contains("App Library data"));

    qint64 measured = 0;
    for (const MapSlice& s : result.slices)
        if (s.name != "Free")
            measured += s.bytes;
    // 600 MB used minus the measured areas gives System, so all slices other than Free add up to
    // exactly disk.used.
    EXPECT_EQ(measured, disk.used); // System takes what the measured areas leave
}

TEST(StorageMapProbe, EmptyAreasAreLeftOut) {
    Disk d;
    auto l = d.locations;
    QTemporaryDir emptyHome;
    // A fresh empty home, so nothing filled by Disk is measured.
    l.home = emptyHome.path();
    // Missing folders count 0 (an empty folder still takes a block).
    l.applications = emptyHome.filePath("missing/Applications");
    l.systemApplications = emptyHome.filePath("missing/System/Applications");
    // Every area measures zero and the disk figures are left at their defaults, so no slice at all
    // is produced; empty callbacks are passed, so measure runs with no progress or allow hooks.
    const auto result = StorageMapProbe::measure(DiskInfo{}, {}, {}, l);
    EXPECT_TRUE(result.slices.isEmpty());

    QDir().mkpath(emptyHome.filePath("Work"));
    QFile work(emptyHome.filePath("Work/data"));
    ASSERT_TRUE(work.open(QIODevice::WriteOnly));
    work.write(QByteArray(3 * MB, 'w'));
    work.close();
    DiskInfo small;
    small.used = MB; // less than what was measured: no System area
    const auto second = StorageMapProbe::measure(small, {}, {}, l);
    // Only the 3 MB Work folder is measured, so Documents is the single slice.
    ASSERT_EQ(second.slices.size(), 1);
    EXPECT_EQ(second.slices[0].name, "Documents");
}

} // namespace
