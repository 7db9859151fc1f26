/*
 * Builds application folders under three roots in a temporary home and checks the probe's work
 * list and scan results. The work list is keyed by bundle or folder name. A later root replaces an
 * earlier entry of the same name in place, but the system root never replaces one. Hidden bundles,
 * plain files, the app's own top-level bundle and subfolders of the system root are skipped. A
 * plain folder adds its own row plus the apps one level inside it. The scan sizes each row, names
 * it, sorts by size and returns nothing when no root can be read.
 */
#include "engine/apps_probe.h"
#include "engine/large_file_item.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using AppsProbe::WorkEntry;

// Each Fixture owns its own temporary home, so two fixtures in one test share no files.
struct Fixture {
    testing_support::TempHome home;
    AppsProbe::Roots roots;
    Fixture() {
        roots.applications = home.makeDir("root/Applications");
        roots.systemApplications = home.makeDir("root/System/Applications");
        roots.homeApplications = home.makeDir("Applications");
    }
    // A bundle is a folder holding some data.
    QString app(const QString& folder, const QString& name, qint64 bytes = 1) const {
        // Writes Contents/data with the given number of bytes, so sizing has something to count.
        const QString path = folder + "/" + name;
        QDir().mkpath(path + "/Contents");
        QFile file(path + "/Contents/data");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        return path;
    }
};

QStringList keysOf(const std::vector<WorkEntry>& list) {
    QStringList keys;
    for (const WorkEntry& e : list)
        keys << e.key;
    return keys;
}

TEST(AppsProbe, WorkListReplacementRules) {
    Fixture f;
    const QString inApplications = f.app(f.roots.applications, "Notes.app");
    f.app(f.roots.systemApplications, "Notes.app"); // never replaces the one above
    f.app(f.roots.applications, "Editor.app");
    const QString inHome = f.app(f.roots.homeApplications, "Editor.app"); // the later root wins
    f.app(f.roots.systemApplications, "Clock.app");
    const QString homeOverSystem = f.app(f.roots.homeApplications, "Clock.app");
    f.app(f.roots.applications, "Duskmere.app");
    f.app(f.roots.applications, ".Hidden.app");
    f.app(f.roots.systemApplications, "Utilities"); // system folders are not looked into
    f.app(f.roots.systemApplications + "/Utilities", "Console.app");
    QFile plain(f.roots.applications + "/readme.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    // Keys are sorted before comparing, so listing order does not matter. The paths are checked
    // separately to see which root won.
    const auto list = AppsProbe::workList(f.roots);
    QStringList keys = keysOf(list);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QStringList{"app:Clock.app", "app:Editor.app", "app:Notes.app"}));
    // Dereferences the found entry directly, so the key must be present in the list.
    const auto pathOf = [&list](const QString& key) {
        return std::find_if(list.begin(), list.end(), [&key](const WorkEntry& e) { return e.key == key; })->path;
    };
    EXPECT_EQ(pathOf("app:Notes.app"), inApplications);
    EXPECT_EQ(pathOf("app:Editor.app"), inHome);
    EXPECT_EQ(pathOf("app:Clock.app"), homeOverSystem);
    // Every row here is an app bundle, not a folder.
    for (const WorkEntry& e : list)
        EXPECT_FALSE(e.isFolder);
}

TEST(AppsProbe, ReplacementKeepsThePosition) {
    Fixture f;
    f.app(f.roots.applications, "A.app");
    f.app(f.roots.applications, "B.app");
    // The list taken before the home copy exists fixes the expected order.
    const auto before = keysOf(AppsProbe::workList(f.roots));
    const QString homeB = f.app(f.roots.homeApplications, "B.app");
    const auto list = AppsProbe::workList(f.roots);
    // The home B.app takes over the existing entry rather than being appended, so the key order is
    // unchanged.
    EXPECT_EQ(keysOf(list), before);
    const auto b = std::find_if(list.begin(), list.end(), [](const WorkEntry& e) { return e.key == "app:B.app"; });
    ASSERT_NE(b, list.end());
    EXPECT_EQ(b->path, homeB);
}

TEST(AppsProbe, FolderOfThreeAppsGivesFourRows) {
    Fixture f;
    const QString suite = f.roots.applications + "/Suite";
    f.app(suite, "Write.app");
    f.app(suite, "Sheet.app");
    f.app(suite, "Slides.app");
    f.app(suite + "/Deeper", "Nested.app"); // no second level
    const auto list = AppsProbe::workList(f.roots);
    // Three apps plus the folder row; Nested.app lies two levels down and is not counted.
    ASSERT_EQ(list.size(), 4u);
    // The folder row comes first, carrying the folder's own path and isFolder true.
    EXPECT_EQ(list[0], (WorkEntry{"folder:Suite", suite, true}));
    QStringList keys = keysOf(list);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QStringList{"app:Sheet.app", "app:Slides.app", "app:Write.app", "folder:Suite"}));

    // Inside a folder: an app already listed is not listed again, and the
    // own-bundle rule does not apply.
    Fixture g;
    g.app(g.roots.applications, "Aaa.app");
    g.app(g.roots.homeApplications + "/Tools", "Aaa.app");
    g.app(g.roots.homeApplications + "/Tools", "Duskmere.app");
    const auto second = AppsProbe::workList(g.roots);
    // The Aaa.app inside Tools is dropped because the top-level one is already listed. The app's
    // own bundle name is kept when it sits inside a folder.
    EXPECT_EQ(keysOf(second), (QStringList{"app:Aaa.app", "folder:Tools", "app:Duskmere.app"}));
    // The first listing wins, so the path stays under the applications root.
    EXPECT_EQ(second[0].path, g.roots.applications + "/Aaa.app");
}

TEST(AppsProbe, ScanSizesNamesAndSorts) {
    Fixture f;
    const QString small = f.app(f.roots.applications, "Small.app", 10);
    const QString large = f.app(f.roots.homeApplications, "Large.app", 300 * 1024);
    const QString suite = f.roots.applications + "/Suite";
    f.app(suite, "Part.app", 100 * 1024);
    // A symbolic link is sized by what it points at.
    QFile::link(large, f.roots.applications + "/Linked.app");

    // Five rows are expected: Small, Large, Linked, Suite and Part. The loop then checks that
    // sizes never increase down the list.
    const QList<AppLeftover> apps = AppsProbe::scan(f.roots);
    ASSERT_EQ(apps.size(), 5);
    for (qsizetype i = 1; i < apps.size(); ++i)
        EXPECT_GE(apps[i - 1].appBytes, apps[i].appBytes);
    const auto find = [&apps](const QString& name) {
        return *std::find_if(apps.begin(), apps.end(), [&name](const AppLeftover& a) { return a.name == name; });
    };
    // Only a lower bound is checked for sizes measured on disk.
    EXPECT_GE(find("Large").appBytes, 300 * 1024);
    EXPECT_EQ(find("Linked").appBytes, find("Large").appBytes);
    EXPECT_EQ(find("Linked").bundlePath, f.roots.applications + "/Linked.app");
    // A folder row counts at least the bytes of the app it contains.
    EXPECT_GE(find("Suite").appBytes, find("Part").appBytes);
    EXPECT_EQ(find("Suite").bundlePath, suite);
    const AppLeftover smallApp = find("Small");
    // The id is derived from the bundle path by the same stable ID function used for large files.
    EXPECT_EQ(smallApp.id, LargeFileItem::stableID(small));
    EXPECT_EQ(smallApp.leftoverBytes, 0);
    // A freshly made bundle reads a while for its last use and has no leftover bytes.
    EXPECT_EQ(smallApp.lastUsed, "a while");
    // The smallest bundle sorts last.
    EXPECT_EQ(apps.last().name, "Small");
}

TEST(AppsProbe, NoReadableRootGivesNothing) {
    testing_support::TempHome home;
    AppsProbe::Roots roots;
    roots.applications = home.file("none/Applications");
    roots.systemApplications = home.file("none/System/Applications");
    roots.homeApplications = home.file("Applications");
    EXPECT_TRUE(AppsProbe::scan(roots).isEmpty());
    // Scanning by home path also reaches the system roots, so an empty result is required only
    // when /Applications does not exist.
    EXPECT_TRUE(AppsProbe::scan(home.path()).isEmpty() || QDir("/Applications").exists());
}

// The plausible window is strictly after the start of 2005 and at most one day after now. A
// missing date is never plausible.
TEST(AppsProbe, LastUseWindow) {
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    const QDateTime start2005(QDate(2005, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_FALSE(AppsProbe::plausibleLastUse(std::nullopt, now));
    EXPECT_FALSE(AppsProbe::plausibleLastUse(QDateTime(QDate(2004, 12, 31), QTime(12, 0), Qt::UTC), now));
    EXPECT_FALSE(AppsProbe::plausibleLastUse(start2005, now));
    EXPECT_TRUE(AppsProbe::plausibleLastUse(start2005.addMSecs(1), now));
    EXPECT_TRUE(AppsProbe::plausibleLastUse(now.addSecs(86400), now));
    EXPECT_FALSE(AppsProbe::plausibleLastUse(now.addSecs(86401), now));
}

} // namespace
