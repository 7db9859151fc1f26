/*
 * Tests how AppState keeps its last scan and its history in the standard UserDefaults and brings
 * them back when it is created. Each test writes a document, either through store() or
 * UserDefaults::setData, and then calls make() to build a state that reads it. It then checks what
 * the state restored, or decodes the stored document again to see what the state wrote. The cases
 * cover the 48-hour age limit, restored picks and map colours, saturating totals, findings that
 * are gone or protected, resaves after moves and rescans, a full disk, unreadable documents and
 * history order. Between cases, state.reset() drops the state so that the next make() reads the
 * preferences afresh.
 */
#include "app/app_state_fixture.h"
#include "engine/scan_cache.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/full_disk.h"

namespace {

using A = AppStateTestAccess;

// Adds a builder for a stored scan whose findings and large file really exist under the test home,
// and a writer that stores it under the state's scan-cache key.
class PersistenceTest : public AppStateTest {
protected:
    // Findings and a large file that are on disk, as a stored scan's are.
    ScanCache cacheSavedSecondsAgo(double seconds) {
        // The three findings total 300 + 900 + 200 = 1400 bytes, with two safe ones and one
        // askFirst. The restore test expects exactly these figures.
        ScanCache cache;
        // A negative age gives a savedAt in the future. Ages convert to milliseconds, so
        // 172800.001 seconds becomes 172800001 ms back, one millisecond past 48 hours.
        cache.savedAt = world->now.addMSecs(qint64(-seconds * 1000));
        cache.items = {
            finding("Chrome", 300, CacheSafety::safe, CacheCategory::browser, home.makeDir("Library/Caches/Google")),
            finding("Backups", 900, CacheSafety::askFirst, CacheCategory::optionalLarge, home.makeDir("Backup")),
            finding("Slack", 200, CacheSafety::safe, CacheCategory::apps, home.makeDir("Library/Caches/Slack"))};
        // The movie is written with 70 bytes so the listed large file exists when the state loads.
        const QString movie = home.writeFile("a.mov", 70);
        cache.map = {{"Apps", 50, {MapChild{QUuid::createUuid(), "Xcode", 40}}},
                     {"Photos & Media", 10, {}},
                     {"iCloud Drive", 5, {}},
                     {"Messages", 4, {}},
                     {"Other", 3, {}},
                     {"Free", 1, {}}};
        cache.largeFiles = {LargeFileItem{LargeFileItem::stableID(movie), "a.mov", "~", movie, 70, "1 year", "Movie"}};
        // The bundle path is not created under home. The restore test still expects this one app
        // back, while the move test replaces it with a real folder.
        cache.apps = {
            AppLeftover{LargeFileItem::stableID("/Applications/X.app"), "X", 80, 0, "today", "/Applications/X.app"}};
        // These cached disk figures differ from the world's disk, so a test can see that the live
        // figures win.
        cache.diskTotal = 1000;
        cache.diskUsed = 600;
        cache.diskFree = 400;
        return cache;
    }
    // Writes the encoded document straight into the preferences, bypassing any state, so the next
    // make() reads it as a previous run's save.
    void store(const ScanCache& cache) {
        UserDefaults::standard().setData(AppState::scanCacheKey, encodeScanCacheDocument(cache));
    }
};

// Each case stores a scan of a given age, creates a state, checks whether the scan was restored,
// and drops the state before the next case.
TEST_F(PersistenceTest, ScanCacheAgeDecidesItsFate) {
    struct Case {
        const char* what;
        double age;
        bool restored;
    };
    // The boundary is inclusive: 172800 s (exactly 48 h) restores and 172800.001 s does not. A
    // scan saved an hour in the future is restored.
    for (const Case& c : std::vector<Case>{{"47 hours", 47 * 3600.0, true},
                                           {"exactly 48 hours", 172800.0, true},
                                           {"a millisecond past 48 hours", 172800.001, false},
                                           {"49 hours", 49 * 3600.0, false},
                                           {"saved in the future", -3600.0, true}}) {
        SCOPED_TRACE(c.what);
        store(cacheSavedSecondsAgo(c.age));
        make();
        EXPECT_EQ(state->items().size(), c.restored ? 3 : 0);
        // A scan too old to restore is also removed from the preferences, not just ignored.
        EXPECT_EQ(UserDefaults::standard().contains(AppState::scanCacheKey), c.restored);
        EXPECT_EQ(state->scanProgress().label, c.restored ? "Last scan" : "Ready");
        state.reset();
    }
    // Loading at creation, restored or not, sends no stateChanged notification.
    EXPECT_EQ(spy.count(Notifications::stateChanged), 0);
}

// Checks that a restored scan picks only its safe findings, recounts its totals and colours each
// map slice by its name.
TEST_F(PersistenceTest, RestoresTheLastScanWithSafePicksAndColoursByName) {
    store(cacheSavedSecondsAgo(60));
    make();
    ASSERT_EQ(state->items().size(), 3);
    // Chrome and Slack are safe and picked, while Backups is askFirst and stays unpicked.
    EXPECT_EQ(state->selected().size(), 2);
    EXPECT_FALSE(state->hasAskFirstSelected());
    EXPECT_EQ(state->selectedItemID(), state->items().at(0).id);
    // The progress shows 1400 bytes over 3 findings, the sum of the stored findings' sizes.
    EXPECT_EQ(state->scanProgress(), (ScanProgress{1.0, "Last scan", 1400, 3, std::nullopt}));
    EXPECT_EQ(state->largeFiles().size(), 1);
    EXPECT_TRUE(state->largeFileSelection().isEmpty());
    EXPECT_EQ(state->apps().size(), 1);

    // The restored map is an engaged optional, so dereferencing it is expected to succeed here.
    const QList<MapSlice> map = *state->storageMapSlices();
    const std::vector<std::pair<QString, QColor>> expected = {
        {"Apps", MapPalette::mapApps()},           {"Photos & Media", MapPalette::mapPhotos()},
        {"iCloud Drive", MapPalette::mapICloud()}, {"Messages", MapPalette::mapICloud()},
        {"Other", MapPalette::mapOther()},         {"Free", MapPalette::mapFree()}};
    ASSERT_EQ(map.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(map[i].name, expected[i].first);
        EXPECT_EQ(map[i].color, expected[i].second);
    }
    EXPECT_EQ(map[0].children.at(0).name, "Xcode");
    // The live disk replaces the cached figures, and "Free" follows it.
    EXPECT_EQ(state->disk(), world->disk);
    // The stored "Free" slice held 1 byte, and after loading it holds the live free space.
    EXPECT_EQ(map.last().bytes, world->disk.free);
}

// Stored byte counts may be any 64-bit number: the totals saturate.
TEST_F(PersistenceTest, HugeStoredCountsSaturateTheTotals) {
    constexpr qint64 kHuge = 5'000'000'000'000'000'000;
    ScanCache cache = cacheSavedSecondsAgo(10);
    cache.items = {finding("A", kHuge, CacheSafety::safe, CacheCategory::apps, home.makeDir("A")),
                   finding("B", kHuge, CacheSafety::askFirst, CacheCategory::developer, home.makeDir("B"))};
    cache.largeFiles = {LargeFileItem{QUuid::createUuid(), "a", "~", home.writeFile("a", 1), kHuge, "1 year", "Movie"},
                        LargeFileItem{QUuid::createUuid(), "b", "~", home.writeFile("b", 1), kHuge, "1 year", "Movie"}};
    cache.apps = {AppLeftover{QUuid::createUuid(), "X", kHuge, 0, "today", "/Applications/X.app"},
                  AppLeftover{QUuid::createUuid(), "Y", kHuge, 0, "today", "/Applications/Y.app"}};
    store(cache);
    make();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    EXPECT_EQ(state->scanProgress().foundBytes, kMax);
    EXPECT_EQ(state->totalFoundBytes(), kMax);
    // Only finding A is safe, so the safe total is a single kHuge and nothing saturates.
    EXPECT_EQ(state->safeBytes(), kHuge);
    EXPECT_EQ(state->largeFilesBytes(), kMax);
    EXPECT_EQ(state->appsBytes(), kMax);
    state->selectSafeOnly();
    // selectSafeOnly picks only A, so the selection total is kHuge, not the maximum.
    EXPECT_EQ(state->selectedBytes(), kHuge);
}

// With no findings and no slices, nothing is picked as the selected item. The map is still an
// engaged but empty list, so ensureStorageMap starts no measuring.
TEST_F(PersistenceTest, ACacheWithoutFindingsOrMapStillCountsAsAMap) {
    ScanCache cache = cacheSavedSecondsAgo(10);
    cache.items.clear();
    cache.map.clear();
    store(cache);
    make();
    EXPECT_FALSE(state->selectedItemID());
    ASSERT_TRUE(state->storageMapSlices());
    EXPECT_TRUE(state->storageMapSlices()->isEmpty());
    state->ensureStorageMap();
    EXPECT_FALSE(state->isMeasuringStorageMap());
}

// The stored scan cannot tell a list found empty from one never looked for:
// an empty one is looked for again when its screen opens.
TEST_F(PersistenceTest, ARestoredListCountsAsLoadedOnlyWhenItHoldsSomething) {
    // The first pass clears only the apps list and the second only the large files. Each empty
    // list is reported as not loaded while the other is loaded.
    ScanCache cache = cacheSavedSecondsAgo(10);
    cache.apps.clear();
    store(cache);
    make();
    EXPECT_TRUE(state->largeFilesLoaded());
    EXPECT_FALSE(state->appsLoaded());
    state.reset();

    cache = cacheSavedSecondsAgo(10);
    cache.largeFiles.clear();
    store(cache);
    make();
    EXPECT_FALSE(state->largeFilesLoaded());
    EXPECT_TRUE(state->appsLoaded());
}

TEST_F(PersistenceTest, AFindingProtectedSinceThatScanDoesNotComeBack) {
    // The protected path ends in a slash, yet it still covers the Chrome finding stored without
    // one.
    SettingsStore::update([this](AppSettings& s) { s.addProtectedPath(home.file("Library/Caches/Google/")); });
    store(cacheSavedSecondsAgo(10));
    make();
    // Chrome is dropped, so Backups comes first and the only safe pick left is Slack.
    ASSERT_EQ(state->items().size(), 2);
    EXPECT_EQ(state->items().at(0).name, "Backups");
    EXPECT_EQ(state->selected().size(), 1);
    EXPECT_EQ(state->selectedItem()->name, "Slack");
}

// Round trip: the test sets lists through the test access, saves, decodes the document, then
// reloads it into a new state.
TEST_F(PersistenceTest, SavedScanCacheLoadsBackAsItWasSaved) {
    make();
    A::setItems(*state, {finding("One", 5, CacheSafety::safe, CacheCategory::apps, home.makeDir("One")),
                         finding("Two", 7, CacheSafety::askFirst, CacheCategory::apps, home.makeDir("Two"))});
    A::setMap(*state,
              QList<MapSlice>{slice("Documents", 9, {MapChild{QUuid::createUuid(), "Thesis", 8}}), slice("Free", 4)});
    A::setApps(*state, {AppLeftover{QUuid::createUuid(), "Y", 1, 0, "today", ""}});
    state->saveScanCache();
    const std::optional<ScanCache> saved =
        decodeScanCacheDocument(*UserDefaults::standard().data(AppState::scanCacheKey));
    ASSERT_TRUE(saved);
    // saveScanCache stamps the document with the world's current time.
    EXPECT_EQ(saved->savedAt, world->now);
    EXPECT_EQ(saved->items, state->items());
    EXPECT_EQ(saved->map.size(), 2);
    EXPECT_EQ(saved->map.at(0).children.at(0).name, "Thesis");
    // diskFree comes from the world's disk, not from the 4-byte "Free" slice set above.
    EXPECT_EQ(saved->diskFree, world->disk.free);

    const QList<CacheItem> items = state->items();
    state.reset();
    make();
    EXPECT_EQ(state->items(), items);
    // "Documents" gets its colour from its name on reload, because the colour is not taken from
    // the document.
    EXPECT_EQ(state->storageMapSlices()->at(0).color, MapPalette::mapDocuments());
}

// What has left its place since the scan (moved to the Trash by this or
// another program) is not offered again; a link that leads nowhere is still
// an item of its own.
TEST_F(PersistenceTest, FindingsAndLargeFilesThatAreGoneAreDroppedAtLoad) {
    ScanCache cache = cacheSavedSecondsAgo(60);
    // Slack's folder is removed after the cache is built, so its finding must be dropped at load.
    QDir(home.file("Library/Caches/Slack")).removeRecursively();
    // A dangling symlink stays listed, because the link itself still exists even though its target
    // does not.
    ASSERT_TRUE(QFile::link(home.file("nowhere"), home.file("Library/Caches/link")));
    cache.items.append(finding("Link", 50, CacheSafety::safe, CacheCategory::apps, home.file("Library/Caches/link")));
    ASSERT_TRUE(QFile::link(home.file("nowhere.mov"), home.file("link.mov")));
    // gone.mov is never written and is dropped, while link.mov is a dangling link and is kept.
    for (const char* name : {"gone.mov", "link.mov"})
        cache.largeFiles.append(LargeFileItem{QUuid::createUuid(), name, "~", home.file(name), 80, "1 year", "Movie"});
    store(cache);
    make();
    QStringList items, largeFiles;
    for (const CacheItem& item : state->items())
        items.append(item.name);
    for (const LargeFileItem& file : state->largeFiles())
        largeFiles.append(file.name);
    EXPECT_EQ(items, QStringList({"Chrome", "Backups", "Link"}));
    EXPECT_EQ(largeFiles, QStringList({"a.mov", "link.mov"}));
    // Chrome and Link are the two safe findings still present, so they are the ones picked.
    EXPECT_EQ(state->selected().size(), 2);
    // 300 + 900 + 50 = 1250 bytes over the three findings that remain.
    EXPECT_EQ(state->scanProgress(), (ScanProgress{1.0, "Last scan", 1250, 3, std::nullopt}));
}

// After anything moves to or from the Trash the stored scan holds the lists
// as they are then, under the date of its scan, so the 48 hours still count
// from that scan.
TEST_F(PersistenceTest, EveryMoveSavesTheStoredScanAgainUnderItsOwnDate) {
    // Runs an asynchronous call whose completion sets a flag, then waits for it. An ASSERT failure
    // inside returns from this lambda only.
    const auto waitFor = [](const std::function<void(std::function<void()> done)>& start) {
        bool done = false;
        start([&done] { done = true; });
        ASSERT_TRUE(testing_support::waitUntil([&done] { return done; }));
    };
    // A cleanup of the restored default picks, Chrome and Slack, which leaves only Backups.
    const auto clean = [&] { waitFor([this](auto done) { state->performCleanup(true, done); }); };
    const auto removeLargeFile = [&] {
        // Picks a.mov, the only large file, and waits until its removal reports.
        state->toggleLargeFileSelection(state->largeFiles().at(0).id);
        waitFor([this](auto done) {
            state->trashSelectedLargeFiles([done](qint64, const std::optional<QString>&) { done(); });
        });
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        // These lists are what the stored document must hold right after act() runs.
        QStringList items, largeFiles, apps; // what the stored scan holds then
    };
    const QStringList loaded = {"Chrome", "Backups", "Slack"};
    const QList<Case> cases = {
        {"a cleanup", clean, {"Backups"}, {"a.mov"}, {"X"}},
        {"a large-file removal", removeLargeFile, loaded, {}, {"X"}},
        {"an uninstall",
         [this] { state->uninstallApp(state->apps().at(0), [](qint64, const std::optional<QString>&) {}); },
         loaded,
         {"a.mov"},
         {}},
        {"an undo, before its scan empties the lists",
         [&] {
             // The undo starts a rescan, but scanCaches is held, so the lists are still those
             // after the cleanup when the document is read.
             clean();
             const qsizetype toasts = spy.toasts().size();
             state->undoLastCleanup();
             // The undo's toast marks the restore's end.
             ASSERT_TRUE(testing_support::waitUntil([&] { return spy.toasts().size() > toasts; }));
             EXPECT_TRUE(state->isScanning());
         },
         {"Backups"},
         {"a.mov"},
         {"X"}},
        {"a removal that ends while a scan runs",
         [&] {
             auto recycled = std::make_shared<Latch>();
             // Holds the recycle call so the removal is still running when the scan starts.
             // remake() then builds the state again with this service.
             services.recycle = heldBy(recycled, services.recycle);
             remake();
             state->toggleLargeFileSelection(state->largeFiles().at(0).id);
             bool done = false;
             state->trashSelectedLargeFiles([&done](qint64, const std::optional<QString>&) { done = true; });
             state->startScan();
             // The removal ends while the scan runs, and the stored document must keep the
             // original lists.
             recycled->open();
             ASSERT_TRUE(testing_support::waitUntil([&done] { return done; }));
         },
         loaded,
         {"a.mov"},
         {"X"}},
    };
    // Keeps the unwrapped services, because the last case replaces services.recycle and every case
    // must start from the plain set.
    const AppServices plain = services;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScanCache stored = cacheSavedSecondsAgo(3600);
        // The app's bundle is made as a real folder under home so an uninstall can move it.
        stored.apps = {AppLeftover{QUuid::createUuid(), "X", 80, 0, "today", home.makeDir("Applications/X.app")}};
        store(stored);
        auto scanHeld = std::make_shared<Latch>();
        services = plain;
        // Holds every scan so that no scan started by a case ends and rewrites the document before
        // it is read.
        services.scanCaches = heldBy(scanHeld, services.scanCaches);
        make();
        world->now = world->now.addSecs(3600); // a save made now would carry another date
        c.act();
        const std::optional<ScanCache> saved =
            decodeScanCacheDocument(UserDefaults::standard().data(AppState::scanCacheKey).value_or(QByteArray()));
        ASSERT_TRUE(saved);
        // Whatever was written keeps the scan's own date, an hour before the moved clock.
        EXPECT_EQ(saved->savedAt, stored.savedAt);
        QStringList items, largeFiles, apps;
        for (const CacheItem& item : saved->items)
            items.append(item.name);
        for (const LargeFileItem& file : saved->largeFiles)
            largeFiles.append(file.name);
        for (const AppLeftover& app : saved->apps)
            apps.append(app.name);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(largeFiles, c.largeFiles);
        EXPECT_EQ(apps, c.apps);
        // Lets the held scan finish and waits for it before dropping the state. Otherwise the next
        // case could start with a scan still running.
        scanHeld->open();
        ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
        state.reset();
        // Undoes the clock shift and clears the folders and the fake trash, so the next case's
        // store() and moves start from the same home.
        world->now = world->now.addSecs(-3600);
        for (const char* folder : {"Library", "Backup", "Applications", ".fake-trash"})
            QDir(home.file(folder)).removeRecursively();
        QFile::remove(home.file("a.mov"));
    }
}

// With no stored scan loaded or saved in this run there is nothing to bring
// up to date, and nothing is written: a snapshot made now would restart the
// 48 hours for lists no scan of the last 48 hours made.
TEST_F(PersistenceTest, WithoutAStoredScanOfThisRunAMoveWritesNone) {
    // -1 stands for "nothing stored", so store() is skipped. 49 hours is stored but dropped as too
    // old at load.
    for (const double age : {-1.0, 49 * 3600.0}) {
        SCOPED_TRACE(age);
        if (age >= 0)
            store(cacheSavedSecondsAgo(age));
        make();
        A::setItems(*state, {finding("Cache", 10, CacheSafety::safe, CacheCategory::apps, home.makeDir("Cache"))});
        state->selectSafeOnly();
        bool done = false;
        state->performCleanup(true, [&done] { done = true; });
        ASSERT_TRUE(testing_support::waitUntil([&done] { return done; }));
        ASSERT_EQ(state->history().size(), 1);
        // The cleanup adds a history entry, yet no scan document appears.
        EXPECT_FALSE(UserDefaults::standard().contains(AppState::scanCacheKey));
        state.reset();
        // Clears the history so the next case again expects exactly one entry.
        UserDefaults::standard().remove(AppState::historyKey);
    }
}

// A restore outlives a rescan that a quit then stops: the scan had emptied
// the lists, so the restore's end must not store them as the last scan.
TEST_F(PersistenceTest, AQuitAfterARescanKeepsTheStoredScanFromTheListsTheRescanEmptied) {
    store(cacheSavedSecondsAgo(60));
    auto restoreHeld = std::make_shared<Latch>();
    // Holds the restore so the undo is still in flight when the rescan starts and the quit stops
    // it.
    services.restoreFromTrash = heldBy(restoreHeld, services.restoreFromTrash);
    make();
    ASSERT_EQ(state->items().size(), 3);
    // Picks only Chrome, so the cleanup leaves Backups and Slack, which the document must still
    // hold at the end.
    A::setSelected(*state, {state->items().at(0).id});
    bool cleaned = false;
    state->performCleanup(true, [&cleaned] { cleaned = true; });
    ASSERT_TRUE(testing_support::waitUntil([&cleaned] { return cleaned; }));

    state->undoLastCleanup();
    ASSERT_TRUE(state->hasRemovalInFlight());
    state->startScan();
    ASSERT_TRUE(state->isScanning());
    state->stopForQuit();
    ASSERT_FALSE(state->isScanning());
    restoreHeld->open();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->hasRemovalInFlight(); }));

    const std::optional<ScanCache> saved =
        decodeScanCacheDocument(UserDefaults::standard().data(AppState::scanCacheKey).value_or(QByteArray()));
    ASSERT_TRUE(saved);
    QStringList items;
    for (const CacheItem& item : saved->items)
        items.append(item.name);
    // The stored lists are those written after the cleanup, not the emptied ones of the stopped
    // rescan.
    EXPECT_EQ(items, QStringList({"Backups", "Slack"}));
    ASSERT_EQ(saved->largeFiles.size(), 1);
    EXPECT_EQ(saved->largeFiles.at(0).name, "a.mov");
}

// A list load that ends after a rescan began stores nothing: the rescan has
// emptied the other lists, and its own end stores them all.
TEST_F(PersistenceTest, AListLoadEndingDuringARescanLeavesTheStoredScanAsItWas) {
    ScanCache cache = cacheSavedSecondsAgo(60);
    // The stored scan has no large files, so ensureLargeFiles starts a load, which is then held.
    cache.largeFiles.clear();
    store(cache);
    // Keeps the raw bytes so the check is against exactly what was stored, not a decoded copy.
    const QByteArray stored = *UserDefaults::standard().data(AppState::scanCacheKey);
    auto loadHeld = std::make_shared<Latch>();
    auto scanHeld = std::make_shared<Latch>();
    services.scanLargeFiles = heldBy(loadHeld, services.scanLargeFiles);
    services.scanCaches = heldBy(scanHeld, services.scanCaches);
    // The load would find b.mov, so a save at its end would change the document.
    world->largeFiles = {LargeFileItem{QUuid::createUuid(), "b.mov", "~", home.writeFile("b.mov", 90), 90, "", ""}};
    make();
    state->ensureLargeFiles();
    state->startScan();
    loadHeld->open();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanningLargeFiles(); }));
    // The load has ended while the rescan is still held, so the document is unchanged.
    EXPECT_EQ(UserDefaults::standard().data(AppState::scanCacheKey), stored);

    scanHeld->open();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    // Only the rescan's own end writes the document.
    EXPECT_NE(UserDefaults::standard().data(AppState::scanCacheKey), stored);
}

// Every settings change the full disk refuses says so in place of its own
// message, also after another key's write has carried the earlier ones; what
// stays unsaved goes with the next write that fits.
TEST_F(PersistenceTest, EverySettingsChangeTheFullDiskRefusesIsToldAndGoesWithTheNextSave) {
    const QString file = UserDefaults::standardFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    const QString first = home.makeDir(".cache/first");
    const QString second = home.makeDir(".cache/second");
    const QString third = home.makeDir(".cache/third");
    const QString refused = "Couldn’t save the settings: No space left on device.";
    // Runs in a child process that mounts a private 64 KiB tmpfs over the preferences folder. The
    // child returns kChildCannotRun when it cannot mount one, and the test is then skipped.
    const std::optional<int> exit = testing_support::runInChild([&] {
        if (!testing_support::mountPrivateTmpfs(folder, 64 * 1024))
            return testing_support::kChildCannotRun;
        testing_support::ChildChecks checks;
        // Reopens the standard defaults so they write into the freshly mounted folder.
        UserDefaults::resetStandardForTesting();
        // Saved before the disk is filled, and expected to survive every refused write to the end.
        SettingsStore::update([](AppSettings& s) { s.largeFileMinMB = 1000; });
        make();
        A::setItems(*state, {finding("First", 10, CacheSafety::safe, CacheCategory::apps, first),
                             finding("Second", 10, CacheSafety::safe, CacheCategory::apps, second)});
        // fillUp fills the folder until no write fits, and removing "/filler" frees that room
        // again.
        const auto fill = [&] { return testing_support::fillUp(folder); };
        const auto makeRoom = [&] { return QFile::remove(folder + "/filler"); };
        // Reads the settings from the file on disk, not from the open defaults, so it shows only
        // what was really written.
        const auto storedSettings = [&] {
            return AppSettings::decode(UserDefaults(file).data(SettingsStore::preferenceKey).value_or(QByteArray()));
        };
        struct Step {
            QString what;
            std::function<bool()> prepare;
            std::function<void()> change;
            QString toast;
            bool saved;
        };
        const std::vector<Step> steps = {
            {"the first change refused", fill, [&] { state->protectPath(first); }, refused, false},
            {"a second change while still full", [] { return true; }, [&] { state->protectPath(second); }, refused,
             false},
            {"a change refused after another key's write carried the earlier ones",
             [&] {
                 // The history write to another key also carries the settings still pending, so
                 // both protected paths must then be on disk before the disk is filled again.
                 if (!makeRoom())
                     return false;
                 state->saveHistory();
                 const std::optional<AppSettings> carried = storedSettings();
                 return carried && carried->protectedPaths == QStringList({first, second}) && fill();
             },
             [] { SettingsStore::update([](AppSettings& s) { s.scanBackups = false; }); }, refused, false},
            {"a change after space came back", makeRoom, [&] { state->protectPath(third); },
             "Protected. Duskmere will skip it from now on.", true},
        };
        for (const Step& step : steps) {
            checks.expect(step.prepare(), step.what + ": preparing");
            // The file's bytes are compared before and after each change to tell whether that
            // change reached the disk.
            const QByteArray before = testing_support::readFile(file);
            spy.clear();
            step.change();
            // Each step must show exactly one toast: the refusal, or the change's own message once
            // it fits.
            checks.expect(spy.toasts() == QStringList({step.toast}),
                          step.what + ": toasts: " + spy.toasts().join(" | "));
            checks.expect((testing_support::readFile(file) != before) == step.saved,
                          step.what + (step.saved ? ": not saved" : ": the preferences file changed"));
        }
        // Both protected findings leave the list even though their settings writes were refused at
        // first.
        checks.expect(state->items().isEmpty(), "the protected findings are still listed");
        const std::optional<AppSettings> saved = storedSettings();
        // The last write carries everything that stayed unsaved: all three paths, scanBackups
        // false, and the limit of 1000 set at the start.
        checks.expect(saved && saved->protectedPaths == QStringList({first, second, third}) && !saved->scanBackups &&
                          saved->largeFileMinMB == 1000,
                      "saved: " + QString::fromUtf8(
                                      UserDefaults(file).storedForm(SettingsStore::preferenceKey).value_or("nothing")));
        return checks.exitCode();
    });
    if (exit == testing_support::kChildCannotRun)
        GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(exit, 0);
}

TEST_F(PersistenceTest, NoMapIsSavedAsAnEmptyList) {
    make();
    state->saveScanCache();
    // Saving before any scan writes an empty map list, which decodes as empty rather than failing.
    EXPECT_TRUE(decodeScanCacheDocument(*UserDefaults::standard().data(AppState::scanCacheKey))->map.isEmpty());
}

TEST_F(PersistenceTest, UnreadableDocumentsAreIgnoredAndKeptAside) {
    // Neither document can be decoded: the history entry's id is not a UUID, and the cache is
    // rejected by its decoder.
    const QByteArray history = R"([{"id": "not a uuid", "date": 1, "bytes": 1, "summary": "x"}])";
    const QByteArray cache = R"({"savedAt": 1, "future": true})";
    UserDefaults::standard().setData(AppState::historyKey, history);
    UserDefaults::standard().setData(AppState::scanCacheKey, cache);
    make();
    EXPECT_TRUE(state->history().isEmpty());
    EXPECT_TRUE(state->items().isEmpty());
    // Loading leaves both undecodable documents in place, untouched.
    EXPECT_EQ(UserDefaults::standard().data(AppState::historyKey), history);
    EXPECT_EQ(UserDefaults::standard().data(AppState::scanCacheKey), cache);

    // Only the next save copies each one under its unreadable key before overwriting the main key.
    state->saveHistory();
    state->saveScanCache();
    EXPECT_EQ(UserDefaults::standard().data(AppState::unreadableKey(AppState::historyKey)), history);
    EXPECT_EQ(UserDefaults::standard().data(AppState::unreadableKey(AppState::scanCacheKey)), cache);
    // The history key now holds an empty, decodable list.
    EXPECT_EQ(decodeHistoryDocument(*UserDefaults::standard().data(AppState::historyKey)), QList<HistoryEntry>{});
}

// A stored history that is not data at all is kept aside too, in the form the
// preferences hold it, before the next save replaces it.
TEST_F(PersistenceTest, EveryUndecodableFormIsKeptAside) {
    // Each stored form is raw JSON written straight into the preferences file for both keys. The
    // kept-aside copy must equal it byte for byte.
    const struct {
        const char* what;
        QByteArray stored;
    } cases[] = {
        {"text", R"({"type":"string","value":"[]"})"},
        {"a bare array", R"([{"id":"x"}])"},
        {"broken base64", R"({"type":"data","value":"%%%"})"},
        {"a number", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::writeFile(UserDefaults::standardFilePath(), R"({"duskmere.history.v1": )" + c.stored +
                                                                         R"(, "duskmere.scanCache.v1": )" + c.stored +
                                                                         "}");
        // Reopens the standard defaults so they read the file just written.
        UserDefaults::resetStandardForTesting();
        make();
        EXPECT_TRUE(state->history().isEmpty());
        EXPECT_TRUE(state->items().isEmpty());
        state->saveHistory();
        state->saveScanCache();
        EXPECT_EQ(UserDefaults::standard().data(AppState::unreadableKey(AppState::historyKey)), c.stored);
        EXPECT_EQ(UserDefaults::standard().data(AppState::unreadableKey(AppState::scanCacheKey)), c.stored);
        state.reset();
    }
}

// Two stored history entries share one id, and each is expected to be restored on its own.
TEST_F(PersistenceTest, EntriesSharingAnIdAreRestoredOneAtATime) {
    const QString first = home.writeFile("Library/Caches/First/data", 10);
    const QString second = home.writeFile("Library/Caches/Second/data", 10);
    const QUuid shared = QUuid::createUuid();
    const QString firstTrash = *world->moveToTrash(first).trashPath;
    const QString secondTrash = *world->moveToTrash(second).trashPath;
    const HistoryEntry a{shared, world->now, 10, "First", {first}, {firstTrash}, {"First"}, false};
    const HistoryEntry b{shared, world->now, 20, "Second", {second}, {secondTrash}, {"Second"}, false};
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument({a, b}));
    make();
    ASSERT_EQ(state->history().size(), 2);
    // At load the state gives the entries distinct ids, so one of them no longer matches the
    // shared id.
    EXPECT_NE(state->history().at(0).id, state->history().at(1).id);

    // Restoring by the shared id brings back only the first entry's file, and the second's file
    // stays in the trash.
    state->restoreHistoryEntry(shared);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !spy.toasts().isEmpty(); }));
    ASSERT_EQ(state->history().size(), 1);
    EXPECT_EQ(state->history().at(0).summary, "Second");
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST_F(PersistenceTest, HistoryLoadsAtCreationNewestFirst) {
    // The older entry has trash paths, yet loading it must not fill lastTrash.
    HistoryEntry older{QUuid::createUuid(), world->now.addDays(-2), 10, "Old", {"/a"}, {"/t/a"}, {"a"}, true};
    HistoryEntry newer{QUuid::createUuid(), world->now.addDays(-1), 20, "New", {}, {}, {}, false};
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument({newer, older}));
    make();
    // Entries are stored newest first and keep that order when loaded.
    EXPECT_EQ(state->history(), (QList<HistoryEntry>{newer, older}));
    EXPECT_TRUE(state->lastTrash().isEmpty());
}

} // namespace
