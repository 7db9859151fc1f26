// The real engine and the real freedesktop Trash, on a temporary home.
#include "app/app_state.h"
#include "app/notification_spy.h"
#include "app/settings_store.h"
#include "platform/user_defaults.h"
#include "support/main_loop.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>

namespace {

// Relative path -> checksum of every file below `root`.
std::map<QString, QByteArray> snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    // Hidden takes in dotfiles such as .npm, and Subdirectories reaches nested files such as
    // nested/blob-b.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is left out of the snapshot instead of failing it.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Keys are relative to root and values are SHA-256 digests, so any file that moved or
        // changed content makes two snapshots differ.
        files[QDir(root).relativeFilePath(path)] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return files;
}

TEST(AppStateEndToEnd, ScanCleanAndUndoOnTheRealTrash) {
    testing_support::TempHome home;
    UserDefaults::resetStandardForTesting();
    SettingsStore::resetForTesting();
    home.writeFile("Library/Caches/com.example.editor/blob-a", 1'500'000);
    home.writeFile("Library/Caches/com.example.editor/nested/blob-b", 700'000);
    home.writeFile("Library/Caches/org.example.browser/cache.db", 2'000'000);
    home.writeFile(".npm/_cacache/content/pkg.tgz", 1'200'000);
    home.writeFile("Library/Caches/tiny.app/small", 1000); // under the size floor
    home.writeFile("Documents/keep.txt", 10);
    // Taken before any AppState exists, so it holds only the files written above.
    const auto before = snapshot(home.path());

    AppState state;
    NotificationSpy spy;
    state.startScan();
    // The second argument is a timeout; ASSERT ends the test if scanning never stops.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state.isScanning(); }, 90000));
    EXPECT_EQ(state.scanProgress().label, "Scan complete");
    QStringList found;
    for (const CacheItem& item : state.items())
        found.append(QDir(home.path()).relativeFilePath(item.path));
    found.sort();
    // Findings come back per cache folder, not per file; tiny.app and Documents are absent.
    EXPECT_EQ(found, QStringList({".npm", "Library/Caches/com.example.editor", "Library/Caches/org.example.browser"}));
    // All three findings start out selected, so the cleanup below takes each of them.
    EXPECT_EQ(state.selected().size(), 3);
    EXPECT_TRUE(state.storageMapSlices());

    bool cleaned = false;
    state.performCleanup(true, [&] { cleaned = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return cleaned; }, 30000));
    EXPECT_TRUE(state.items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.file(".npm")));
    EXPECT_FALSE(QFileInfo::exists(home.file("Library/Caches/com.example.editor")));
    ASSERT_EQ(state.history().size(), 1);
    // Each recorded Trash path must really exist after the cleanup.
    for (const QString& trashPath : state.history().at(0).trashPaths)
        EXPECT_TRUE(QFileInfo::exists(trashPath)) << trashPath.toStdString();

    // The toast count is taken first, so the wait below notices only a new toast.
    const qsizetype toasts = spy.toasts().size();
    state.undoLastCleanup();
    ASSERT_TRUE(testing_support::waitUntil([&] { return spy.toasts().size() > toasts; }, 30000));
    EXPECT_TRUE(spy.toasts().last().startsWith("Restored to the original locations · "));
    EXPECT_TRUE(state.history().isEmpty());
    // The undo also leads to a fresh scan, which refills the items checked at the end.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state.isScanning(); }, 90000));

    auto after = snapshot(home.path());
    // The freedesktop Trash lives under .local/, and .config/ is also dropped, so only files below
    // the other top-level folders are compared.
    std::erase_if(after, [](const auto& entry) {
        return entry.first.startsWith(".local/") || entry.first.startsWith(".config/");
    });
    // Every file is back at its old relative path with the same content.
    EXPECT_EQ(after, before);
    EXPECT_EQ(state.items().size(), 3);
}

} // namespace
