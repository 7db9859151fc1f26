#include "engine/cache_scanner.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 KiB = 1024;

// The system locations of the catalog; on a machine that has them the totals differ.
bool systemLocationsAbsent() {
    for (const char* path :
         {"/Library/Caches", "/opt/homebrew/var/cache", "/usr/local/var/cache", "/private/var/folders"}) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return false;
    }
    return true;
}

struct ScanRun {
    QList<CacheItem> items;
    QList<ScanProgress> reports;

    QStringList names() const {
        QStringList out;
        for (const CacheItem& item : items)
            out << item.name;
        return out;
    }
    QStringList measured() const {
        QStringList out;
        for (const ScanProgress& p : reports)
            out << p.label;
        return out;
    }
    const CacheItem* find(const QString& name) const {
        for (const CacheItem& item : items) {
            if (item.name == name)
                return &item;
        }
        return nullptr;
    }
};

ScanRun scan(const testing_support::TempHome& home, bool everyday = true, bool builders = true, bool backups = true,
             const QStringList& protectedPaths = {}) {
    ScanRun run;
    run.items = CacheScanner::scan(home.path(), everyday, builders, backups, NeverTouch::ProtectedPaths(protectedPaths),
                                   [&run](const ScanProgress& p) { run.reports.append(p); });
    return run;
}

QString measuring(const QString& name) { return QStringLiteral("Measuring ") + name + QStringLiteral("…"); }

class CacheScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!systemLocationsAbsent())
            GTEST_SKIP() << "system cache locations exist on this machine";
    }
    testing_support::TempHome home;
};

TEST_F(CacheScannerTest, EmptyHomeGivesOnlyTheFinalReport) {
    const ScanRun run = scan(home);
    EXPECT_TRUE(run.items.isEmpty());
    ASSERT_EQ(run.reports.size(), 1);
    EXPECT_EQ(run.reports[0].fraction, 1.0);
    EXPECT_EQ(run.reports[0].label, QStringLiteral("Scan complete"));
    EXPECT_EQ(run.reports[0].foundBytes, 0);
    EXPECT_EQ(run.reports[0].foundCount, 0);
    EXPECT_FALSE(run.reports[0].hint.has_value());
}

// The application's quit asks for the stop from another thread; here it comes
// with the first report. Nothing found so far is kept, nothing more is reported.
TEST_F(CacheScannerTest, AStopRequestEndsTheScanWithNothing) {
    home.writeFile(".cache/pip/data.bin", 2 * 1000 * 1000);
    home.writeFile(".npm/data.bin", 2 * 1000 * 1000);
    ASSERT_EQ(scan(home).items.size(), 2);
    std::stop_source stop;
    QList<ScanProgress> reports;
    const QList<CacheItem> items = CacheScanner::scan(
        home.path(), true, true, true, NeverTouch::ProtectedPaths(),
        [&](const ScanProgress& p) {
            reports.append(p);
            stop.request_stop();
        },
        stop.get_token());
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(CacheScannerTest, ExpandsAdmitsSortsMeasuresAndReports) {
    home.writeFile("Library/Caches/Google/data", 1500 * KiB);
    home.writeFile("Library/Caches/com.apple.Music/data", 1300 * KiB);
    home.writeFile("Library/Caches/com.apple.Safari/data", 1300 * KiB); // ties with Apple · Music
    home.writeFile("Library/Caches/Yarn/v6/pkg", 2000 * KiB);           // also catalog row "Yarn cache"
    home.writeFile("Library/Caches/Homebrew/bottle", 1100 * KiB);
    home.writeFile("Library/Caches/Cookies/store", 3000 * KiB); // never-touch fragment
    home.writeFile("Library/Caches/Accounts/db", 3000 * KiB);   // never-touch fragment
    home.writeFile("Library/Caches/.git/objects", 3000 * KiB);  // hidden: not even listed
    home.writeFile("Library/Caches/.hidden", 3000 * KiB);
    home.writeFile("Library/Caches/com.example.kept/data", 3000 * KiB); // protected below
    home.writeFile("Library/Caches/just-enough.bin", 980 * KiB);        // 1,003,520 bytes
    home.writeFile("Library/Caches/short.bin", 976 * KiB);              // 999,424 bytes: reported, not kept
    home.writeFile(".cache/huggingface/model", 1200 * KiB);
    home.writeFile(".cache/uv/tiny", 10);
    home.writeFile(".npm/_cacache/x", 1050 * KiB);
    home.writeFile("Library/Logs/app.log", 1020 * KiB);

    const ScanRun run = scan(home, true, true, true, {QStringLiteral("~/Library/Caches/com.example.kept/")});

    // Builders first, then by name; what was blocked, hidden, protected or seen before is never measured.
    const QStringList order{measuring("Homebrew"),        measuring("Hugging Face"), measuring("Yarn"),
                            measuring("npm cache"),       measuring("uv"),           measuring("Apple · Music"),
                            measuring("Chrome"),          measuring("Safari"),       measuring("User logs"),
                            measuring("just-enough.bin"), measuring("short.bin"),    QStringLiteral("Scan complete")};
    EXPECT_EQ(run.measured(), order);
    const int n = int(order.size()) - 1;
    for (int i = 0; i < run.reports.size(); ++i) {
        EXPECT_EQ(run.reports[i].foundCount, std::min(i + 1, n)) << i;
        EXPECT_DOUBLE_EQ(run.reports[i].fraction, std::min(double(i + 1) / n, 1.0)) << i;
    }

    // Largest first; equal sizes keep the candidates' order.
    const QStringList expected{"Yarn",     "Chrome",    "Apple · Music", "Safari",         "Hugging Face",
                               "Homebrew", "npm cache", "User logs",     "just-enough.bin"};
    EXPECT_EQ(run.names(), expected);
    qint64 total = 0;
    for (const CacheItem& item : run.items) {
        EXPECT_GE(item.bytes, CacheScanner::minimumBytes) << qPrintable(item.name);
        total += item.bytes;
    }
    EXPECT_EQ(run.reports.last().foundBytes, total);
    EXPECT_EQ(run.reports.last().foundCount, n);
    EXPECT_EQ(run.find("just-enough.bin")->bytes, 980 * KiB);

    const CacheItem* yarn = run.find("Yarn");
    ASSERT_TRUE(yarn);
    EXPECT_EQ(yarn->path, home.file("Library/Caches/Yarn"));
    EXPECT_EQ(yarn->detail, home.file("Library/Caches/Yarn")); // a child, not the catalog row
    EXPECT_EQ(yarn->category, CacheCategory::developer);
    EXPECT_EQ(yarn->genericName, QStringLiteral("Package manager cache"));
    EXPECT_EQ(yarn->willComeBack, QStringLiteral("Rebuilt as you use apps. Safe to clear."));

    const CacheItem* safari = run.find("Safari");
    ASSERT_TRUE(safari);
    EXPECT_EQ(safari->category, CacheCategory::browser);
    EXPECT_EQ(safari->genericName, QStringLiteral("Browser cache"));
    EXPECT_EQ(run.find("Apple · Music")->category, CacheCategory::apps);

    const CacheItem* face = run.find("Hugging Face");
    EXPECT_EQ(face->genericName, QStringLiteral("AI model files"));
    EXPECT_EQ(face->safety, CacheSafety::safe);

    const CacheItem* npm = run.find("npm cache");
    EXPECT_EQ(npm->path, home.file(".npm"));
    EXPECT_EQ(npm->detail, QStringLiteral("Downloaded npm packages. Safe to delete; they redownload."));
    EXPECT_EQ(run.find("User logs")->category, CacheCategory::macos);

    QSet<QUuid> ids;
    for (const CacheItem& item : run.items)
        ids.insert(item.id);
    EXPECT_EQ(ids.size(), run.items.size());
    EXPECT_FALSE(ids.contains(QUuid()));
}

TEST_F(CacheScannerTest, GroupAndBackupSettingsApplyToRows) {
    home.writeFile("Library/Caches/Yarn/pkg", 1100 * KiB);
    home.writeFile("Library/Caches/com.example.app/data", 1100 * KiB);
    home.writeFile(".npm/x", 1100 * KiB);
    home.writeFile(".colima/disk", 1100 * KiB);
    home.writeFile("Library/Application Support/MobileSync/Backup/phone", 1100 * KiB);

    // Builders off: its rows go, but a developer child of the user caches stays and sorts first.
    EXPECT_EQ(scan(home, true, false, true).measured(),
              (QStringList{measuring("Yarn"), measuring("com.example.app"), QStringLiteral("Scan complete")}));
    // Backups off: only the device-backup row goes.
    EXPECT_EQ(scan(home, true, true, false).measured(),
              (QStringList{measuring("Colima / Docker disk"), measuring("Yarn"), measuring("npm cache"),
                           measuring("com.example.app"), QStringLiteral("Scan complete")}));
    // Everyday off: the user caches are not expanded, so the Yarn cache is found as its own row.
    const ScanRun builders = scan(home, false, true, true);
    EXPECT_EQ(builders.measured(),
              (QStringList{measuring("Colima / Docker disk"), measuring("Old iOS backups"), measuring("Yarn cache"),
                           measuring("npm cache"), QStringLiteral("Scan complete")}));
    EXPECT_EQ(builders.find("Yarn cache")->detail, QStringLiteral("Yarn package cache."));
}

TEST_F(CacheScannerTest, ProtectedPathsMatchExactly) {
    home.writeFile("Library/Caches/com.example.app/data", 1100 * KiB);
    home.writeFile(".npm/x", 1100 * KiB);
    // Protecting the expanded folder itself or something inside a row protects nothing.
    const ScanRun run =
        scan(home, true, true, true,
             {home.file("Library/Caches"), QStringLiteral("~/.npm/x"), QStringLiteral("~/Library/Caches/com.example")});
    EXPECT_EQ(run.names(), (QStringList{"npm cache", "com.example.app"}));
    EXPECT_EQ(scan(home, true, true, true, {QStringLiteral("~/.npm/"), home.file("Library/Caches/./com.example.app")})
                  .items.size(),
              0);
}

TEST_F(CacheScannerTest, NamesSortByComposedUnicodeScalars) {
    // Upper case before lower case; a decomposed É sorts as the composed U+00C9;
    // U+FF21 comes before U+1F600 by scalar although its UTF-16 unit is larger.
    const QString eclair = QStringLiteral("E\u0301clair");
    const QString fullwidth = QStringLiteral("\uFF21");
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    for (const QString& name : {smile, fullwidth, eclair, QStringLiteral("apple"), QStringLiteral("Zeta")})
        home.writeFile("Library/Caches/" + name + "/d", 1100 * KiB);
    EXPECT_EQ(scan(home).measured(),
              (QStringList{measuring("Zeta"), measuring("apple"), measuring(eclair), measuring(fullwidth),
                           measuring(smile), QStringLiteral("Scan complete")}));
}

TEST_F(CacheScannerTest, UnlistableExpandableRowIsOneCandidate) {
    home.writeFile(".cache", 1100 * KiB); // a file, so it cannot be listed
    const ScanRun run = scan(home);
    ASSERT_EQ(run.items.size(), 1);
    EXPECT_EQ(run.items[0].name, QStringLiteral("Developer cache (~/.cache)"));
    EXPECT_EQ(run.items[0].path, home.file(".cache"));
}

// A link never carries the scan outside the allowed folders: not a cache
// folder that leads to the home folder or to another disk, not a row that is
// a link, not a child that leads elsewhere.
TEST_F(CacheScannerTest, LinksNeverCarryTheScanElsewhere) {
    home.writeFile("Library/Keychains/login.keychain-db", 1100 * KiB);
    home.writeFile("Documents/thesis/draft", 1100 * KiB);
    home.writeFile("Library/Caches/real.app/data", 1100 * KiB);
    const QTemporaryDir otherDisk;
    ASSERT_TRUE(otherDisk.isValid());
    QDir().mkpath(otherDisk.path() + "/big");
    {
        QFile big(otherDisk.path() + "/big/blob");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(1100 * KiB, 'd'));
    }
    const struct {
        const char* what;
        QString link;
        QString target;
    } cases[] = {
        {"~/.cache leads home", ".cache", home.path()},
        {"~/.cache leads to another disk", ".cache", otherDisk.path()},
        {"a plain row leads to Documents", ".npm", home.file("Documents")},
        {"a child leads to Documents", "Library/Caches/thesis", home.file("Documents/thesis")},
        {"a child leads to the keychains", "Library/Caches/keys", home.file("Library/Keychains")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::link(c.target, home.file(c.link)));
        const ScanRun run = scan(home);
        EXPECT_EQ(run.names(), QStringList{"real.app"});
        QFile::remove(home.file(c.link));
    }
}

} // namespace
