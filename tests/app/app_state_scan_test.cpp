/*
 * Runs AppState's full scan against scripted probes, and the test releases each of their steps by
 * hand so every intermediate progress value, post and stored list can be checked. The fixture
 * replaces the four AppServices probes. The cache scanner sends one report per released cacheSteps
 * permit, the large-file and app listers block on their latches, and the map measurer walks
 * mapScript and then waits on mapGate. Each stateChanged post appends the progress of that moment
 * to published, so a test can check the whole sequence as well as the end.
 */
#include "app/app_state_fixture.h"
#include "engine/app_format.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cmath>

namespace {

using A = AppStateTestAccess;

// Probes that run only as far as the test lets them.
class ScanTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        // On disk, so a state made from the stored scan keeps them.
        world->findings = {
            finding("Chrome", 3'000'000, CacheSafety::safe, CacheCategory::browser, home.makeDir("Chrome")),
            finding("Backups", 9'000'000, CacheSafety::askFirst, CacheCategory::optionalLarge, home.makeDir("Backups")),
            finding("Slack", 2'000'000, CacheSafety::safe, CacheCategory::apps, home.makeDir("Slack"))};
        world->largeFiles = {
            LargeFileItem{QUuid::createUuid(), "a.mov", "~", home.writeFile("a.mov", 70), 70, "1 year", "Movie"}};
        world->apps = {AppLeftover{QUuid::createUuid(), "X", 80, 0, "today", "/Applications/X.app"}};
        world->map = {slice("Apps", 10), slice("Free", 5)};

        // The options are stored under the world mutex because the probe runs off the main thread
        // while the test later reads scanOptions. Each report waits up to 20 seconds for a permit;
        // a timeout ends the script early and the probe still returns the findings.
        services.scanCaches = [this](const CacheScanOptions& options, const AppServices::ScanProgressHandler& progress,
                                     std::stop_token) {
            ++world->cacheScans;
            {
                QMutexLocker lock(&world->mutex);
                scanOptions = options;
            }
            for (double f : cacheScript) {
                if (!cacheSteps.tryAcquire(1, 20000))
                    break;
                progress(ScanProgress{f, "Checking", 5'000'000, 1234, std::nullopt});
            }
            QMutexLocker lock(&world->mutex);
            return world->findings;
        };
        // Records the byte threshold it was asked for, so SettingsReachTheProbes can check how
        // largeFileMinMB becomes bytes.
        services.scanLargeFiles = [this](qint64 minBytes, const QString&, std::stop_token) {
            largeFilesGate.wait();
            QMutexLocker lock(&world->mutex);
            thresholds.append(minBytes);
            return world->largeFiles;
        };
        services.scanApps = [this](const QString&, std::stop_token) {
            appsGate.wait();
            ++world->appScans;
            QMutexLocker lock(&world->mutex);
            return world->apps;
        };
        // A "finder" entry calls the finder callback instead of reporting progress. After the
        // script the measurer still waits on mapGate, so a test can keep the map unfinished after
        // every report has arrived.
        services.measureStorageMap = [this](const DiskInfo&, const AppServices::MapProgressHandler& progress,
                                            const std::function<void()>& finder, std::stop_token) {
            ++world->mapMeasures;
            for (const auto& [f, label] : mapScript) {
                if (!mapSteps.tryAcquire(1, 20000))
                    break;
                if (label == "finder")
                    finder();
                else
                    progress(f, label);
            }
            mapGate.wait();
            QMutexLocker lock(&world->mutex);
            return world->map;
        };
        make();
        // Every stateChanged post records the progress as it stood then, which lets a test check
        // all published values, not only the last.
        NotificationCenter::shared().addObserver(&context, Notifications::stateChanged, [this](const QVariantMap&) {
            published.append(state->scanProgress());
        });
    }
    void openEverything() {
        // 100 permits exceed every script here, so each probe runs to its end.
        cacheSteps.release(100);
        mapSteps.release(100);
        largeFilesGate.open();
        appsGate.open();
        mapGate.open();
    }
    // Lets the cache scanner send its next report and waits until the main thread has it.
    void nextCacheReport(double f) {
        cacheSteps.release();
        // The cache part of the junk fraction is the report times 0.88, capped at 0.88: a report
        // of 0.5 is awaited as 0.44.
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return A::junkScanFraction(*state) == std::min(f * 0.88, 0.88); }));
    }
    int posts() const { return spy.count(Notifications::stateChanged); }

    QList<double> cacheScript;
    QSemaphore cacheSteps;
    QList<std::pair<double, QString>> mapScript;
    QSemaphore mapSteps;
    Latch largeFilesGate, appsGate, mapGate;
    CacheScanOptions scanOptions;
    QList<qint64> thresholds;
    QObject context;
    QList<ScanProgress> published;
};

// The shown fraction is 0.78 times the junk part plus 0.22 times the map part. The junk part is
// 0.88 of the cache report, 0.93 once the large files are listed and 0.97 once the apps are
// listed.
TEST_F(ScanTest, ProgressBlendPostingRuleAndTheEndAfterTheMap) {
    cacheScript = {0.5, 0.50728, 0.522, 0.6, 1.0};
    mapScript = {{0.125, "Apps"}, {0.7, "Developer"}};
    state->startScan();
    EXPECT_TRUE(state->isScanning());
    EXPECT_EQ(posts(), 3);
    EXPECT_EQ(state->scanProgress(), (ScanProgress{0, "Scanning your Mac…", 0, 0, std::nullopt}));

    // Cleared here so each later count holds only the posts that one step caused.
    spy.clear();
    nextCacheReport(0.5); // the first report always posts
    EXPECT_EQ(posts(), 1);
    // Junk is 0.5 × 0.88 = 0.44 and the map has not reported, so the blend is 0.78 × 0.44 =
    // 0.3432.
    EXPECT_DOUBLE_EQ(state->scanProgress().fraction, 0.78 * 0.44);
    EXPECT_FALSE(state->scanProgress().hint);
    EXPECT_EQ(state->scanProgress().foundCount, 1234);

    nextCacheReport(0.50728); // risen by less than 0.01: stored, not posted
    EXPECT_EQ(posts(), 1);
    // Junk 0.50728 × 0.88 ≈ 0.4464 gives a blend of about 0.3482, only 0.005 above the posted
    // 0.3432, yet the stored value is already the new one.
    EXPECT_NEAR(state->scanProgress().fraction, 0.78 * 0.50728 * 0.88, 1e-12);

    // 0.522 × 0.88 ≈ 0.4594 moves the junk part 0.019 and the blend 0.015 past the last post, so
    // this report posts.
    nextCacheReport(0.522);
    EXPECT_EQ(posts(), 2);

    mapSteps.release();
    ASSERT_TRUE(testing_support::waitUntil([&] { return A::mapScanFraction(*state) == 0.125; }));
    EXPECT_EQ(posts(), 3);
    // The hint appears once the map reports: 0.125 is shown rounded as 13%, after the count and
    // bytes from the last cache report.
    EXPECT_EQ(state->scanProgress().hint,
              "1,234 items checked · " + AppFormat::bytes(5'000'000) + " found · disk map 13%");

    largeFilesGate.open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return A::junkScanFraction(*state) == 0.93; }));
    EXPECT_EQ(posts(), 4);
    // 0.7254 + 0.0275 = 0.7529: the large-file listing raises the junk part to 0.93 while the map
    // part stays at 0.125.
    EXPECT_DOUBLE_EQ(state->scanProgress().fraction, 0.78 * 0.93 + 0.22 * 0.125);
    EXPECT_TRUE(state->largeFiles().isEmpty()); // only the merge stores them

    nextCacheReport(0.6); // a cache report replaces the raised value
    // 0.6 × 0.88 = 0.528 is below the 0.93 set before, and it is stored and posted all the same.
    EXPECT_EQ(posts(), 5);

    appsGate.open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return A::junkScanFraction(*state) == 0.97; }));
    // Apps are stored as soon as their listing ends, unlike the large files, and this step posts
    // twice.
    EXPECT_EQ(state->apps(), world->apps);
    EXPECT_EQ(posts(), 7);

    mapSteps.release();
    ASSERT_TRUE(testing_support::waitUntil([&] { return A::mapScanFraction(*state) == 0.7; }));
    cacheSteps.release(); // the last report, then the merge
    // After the last cache report the merge stores the findings while the map still runs, so the
    // scan stays open.
    ASSERT_TRUE(testing_support::waitUntil([&] { return state->items().size() == 3; }));
    EXPECT_TRUE(state->isScanning());
    EXPECT_EQ(state->scanProgress().label, "Finishing disk map…");
    EXPECT_EQ(state->scanProgress().hint, "Mapping Developer…");
    // Junk is complete at 1, so the blend is 0.78 + 0.22 × 0.7 = 0.934.
    EXPECT_DOUBLE_EQ(state->scanProgress().fraction, 0.78 + 0.22 * 0.7);
    // 3 + 9 + 2 million from all three findings; the two picks are the safe ones, which leaves the
    // ask-first Backups out.
    EXPECT_EQ(state->scanProgress().foundBytes, 14'000'000);
    EXPECT_EQ(state->selected().size(), 2);
    EXPECT_EQ(state->largeFiles(), world->largeFiles);
    // The scan cache is written only at the end, not at the merge.
    EXPECT_FALSE(UserDefaults::standard().contains(AppState::scanCacheKey));

    // Changed before the map is released, so the end can be seen to read the disk again.
    world->disk = DiskInfo{500, 480, 20};
    mapGate.open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));
    EXPECT_EQ(state->scanProgress(), (ScanProgress{1, "Scan complete", 14'000'000, 1234, std::nullopt}));
    EXPECT_EQ(state->disk(), world->disk);
    EXPECT_EQ(state->storageMapSlices()->last().bytes, 20); // Free follows the disk read at the end
    EXPECT_TRUE(UserDefaults::standard().contains(AppState::scanCacheKey));
    // The item inspected at the end is one of the picks.
    EXPECT_TRUE(state->selected().contains(state->selectedItemID().value()));
    // Capped below 1 until both parts had finished.
    for (const ScanProgress& p : published.mid(0, published.size() - 3))
        EXPECT_LE(p.fraction, 0.99);
}

// When the map finishes first, the scan ends as soon as the merge is done and never shows the
// label used while waiting for the map.
TEST_F(ScanTest, WhenTheMapEndsFirstTheScanEndsAtTheMerge) {
    cacheScript = {1.0};
    mapSteps.release(100);
    mapGate.open();
    state->startScan();
    ASSERT_TRUE(testing_support::waitUntil([&] { return A::mapScanFraction(*state) == 1.0; }));
    EXPECT_TRUE(state->isScanning());
    // A map at 1.0 alone does not end the scan; the opening label stays.
    EXPECT_EQ(state->scanProgress().label, "Scanning your Mac…");
    openEverything();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));
    EXPECT_EQ(state->scanProgress().label, "Scan complete");
    for (const ScanProgress& p : published)
        EXPECT_NE(p.label, "Finishing disk map…");
}

// With no findings the end label differs and nothing is picked or inspected.
TEST_F(ScanTest, NothingFoundEndsWithoutPicks) {
    world->findings.clear();
    openEverything();
    scanToEnd();
    EXPECT_EQ(state->scanProgress().label, "No large caches found");
    EXPECT_TRUE(state->selected().isEmpty());
    EXPECT_FALSE(state->selectedItemID());
}

TEST_F(ScanTest, AScanRefusesWhileAScanOrACleanupRuns) {
    // While a cleanup runs, startScan does nothing.
    A::setCleaning(*state, true);
    state->startScan();
    EXPECT_FALSE(state->isScanning());
    A::setCleaning(*state, false);
    openEverything();
    state->startScan();
    spy.clear();
    // A second start and the three loaders during a scan post nothing and start no second cache
    // scan or map measure.
    state->startScan();
    state->ensureApps(true);
    state->ensureLargeFiles();
    state->ensureStorageMap();
    EXPECT_EQ(posts(), 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));
    EXPECT_EQ(world->cacheScans, 1);
    EXPECT_EQ(world->mapMeasures, 1);
}

TEST_F(ScanTest, StartingClearsFindingsAndPicksButKeepsAppsAndMap) {
    openEverything();
    scanToEnd();
    // A fresh state from the saved cache, then a scan held at the app listing.
    Latch hold;
    services.scanApps = [&hold](const QString&, std::stop_token) {
        hold.wait();
        return QList<AppLeftover>{};
    };
    state.reset();
    // The new state gets the three findings back from the stored scan.
    make();
    EXPECT_EQ(state->items().size(), 3);
    // Picking a large file here shows that starting also drops the large-file picks.
    state->toggleLargeFileSelection(state->largeFiles().at(0).id);
    state->startScan();
    EXPECT_TRUE(state->items().isEmpty());
    EXPECT_TRUE(state->selected().isEmpty());
    EXPECT_FALSE(state->selectedItemID());
    EXPECT_TRUE(state->largeFiles().isEmpty());
    EXPECT_TRUE(state->largeFileSelection().isEmpty());
    EXPECT_EQ(state->apps().size(), 1);
    EXPECT_TRUE(state->storageMapSlices());
    hold.open();
    // The held probe must return before `hold` and the home go away.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));
}

TEST_F(ScanTest, SettingsReachTheProbes) {
    SettingsStore::update([](AppSettings& s) {
        s.largeFileMinMB = 20;
        s.scanBuilders = false;
        s.addProtectedPath("/h/keep");
    });
    openEverything();
    scanToEnd();
    // 20 MB is below the floor, so the threshold is 50,000,000 bytes.
    EXPECT_EQ(thresholds, QList<qint64>({50'000'000}));
    EXPECT_EQ(scanOptions.protectedPaths, NeverTouch::ProtectedPaths({"/h/keep"}));
    EXPECT_FALSE(scanOptions.includeBuilders);
    EXPECT_TRUE(scanOptions.includeEveryday);
    EXPECT_EQ(scanOptions.home, QDir::homePath());

    SettingsStore::update([](AppSettings& s) { s.largeFileMinMB = 500; });
    // Emptying the list lets ensureLargeFiles run again, this time with 500 MB, which is
    // 500,000,000 bytes.
    AppStateTestAccess::setLargeFiles(*state, {});
    state->ensureLargeFiles();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanningLargeFiles(); }));
    EXPECT_EQ(thresholds.last(), 500'000'000);
}

// Megabytes become bytes at 1,000,000 each, never below 50,000,000, so 20 and -5 both give the
// floor. 9,223,372,036,854 MB is the largest count that fits in qint64, and one more saturates at
// its maximum instead of wrapping.
TEST(LargeFileThreshold, FloorAndSaturation) {
    EXPECT_EQ(AppState::largeFileThreshold(20), 50'000'000);
    EXPECT_EQ(AppState::largeFileThreshold(-5), 50'000'000);
    EXPECT_EQ(AppState::largeFileThreshold(500), 500'000'000);
    EXPECT_EQ(AppState::largeFileThreshold(9'223'372'036'854), 9'223'372'036'854'000'000);
    EXPECT_EQ(AppState::largeFileThreshold(9'223'372'036'855), std::numeric_limits<qint64>::max());
    EXPECT_EQ(AppState::largeFileThreshold(std::numeric_limits<qint64>::max()), std::numeric_limits<qint64>::max());
}

TEST_F(ScanTest, OlderMeasurementsAreDroppedWhenANewerOneStarts) {
    // The first measurement (from the loader) reports and finishes only after
    // the scan has started a second one.
    Latch firstMayFinish;
    std::atomic<int> calls = 0;
    std::atomic<bool> firstReturning = false;
    services.measureStorageMap = [&](const DiskInfo&, const AppServices::MapProgressHandler& progress,
                                     const std::function<void()>& finder, std::stop_token) {
        if (++calls == 1) {
            firstMayFinish.wait();
            progress(0.5, "Stale");
            finder();
            firstReturning = true;
            return QList<MapSlice>{slice("Stale", 1)};
        }
        mapGate.wait();
        return QList<MapSlice>{slice("Apps", 10)};
    };
    state.reset();
    make();
    state->ensureStorageMap();
    // The loader's measurement takes generation 1 and the scan's own measurement takes 2.
    EXPECT_EQ(A::storageMapGeneration(*state), 1);
    ASSERT_TRUE(testing_support::waitUntil([&] { return calls == 1; }));
    cacheSteps.release(100);
    largeFilesGate.open();
    appsGate.open();
    state->startScan();
    EXPECT_EQ(A::storageMapGeneration(*state), 2);
    firstMayFinish.open();
    // The stale progress, the finder call and the slice of generation 1 all arrive after
    // generation 2 has begun.
    ASSERT_TRUE(testing_support::waitUntil([&] { return firstReturning && state->items().size() == 3; }));
    // Its result reaches the main queue and is dropped there; the newer one is held.
    ASSERT_TRUE(testing_support::settle(1));
    // None of them shows: there are no slices, the map fraction is 0, no finder toast appears, and
    // the newer measurement still counts as running.
    EXPECT_FALSE(state->storageMapSlices());
    EXPECT_EQ(A::mapScanFraction(*state), 0);
    EXPECT_TRUE(state->isMeasuringStorageMap());
    EXPECT_TRUE(spy.toasts().isEmpty());
    mapGate.open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));
    EXPECT_EQ(state->storageMapSlices()->at(0).name, "Apps");
}

TEST_F(ScanTest, FinderWaitShowsItsHintAndToast) {
    cacheScript = {0.2};
    mapScript = {{0, "finder"}};
    state->startScan();
    nextCacheReport(0.2);
    mapSteps.release();
    // A finder call brings a toast and replaces the progress hint; the hint is gone once the scan
    // ends.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !spy.toasts().isEmpty(); }));
    EXPECT_EQ(spy.toasts(), QStringList({"If macOS asks to control Finder, click Allow — needed for Photos size."}));
    EXPECT_EQ(state->scanProgress().hint, "macOS may ask to control Finder — click Allow so Photos can be sized.");
    openEverything();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));
    EXPECT_FALSE(state->scanProgress().hint);
}

// The screens tell a list still to be looked for from one found empty.
TEST_F(ScanTest, ListsCountAsLoadedOnceALookHasEnded) {
    world->largeFiles.clear();
    world->apps.clear();
    EXPECT_FALSE(state->largeFilesLoaded());
    EXPECT_FALSE(state->appsLoaded());

    // The app listing ends first here; the large files come with the merge.
    appsGate.open();
    // Only appsGate is open, so the app listing ends while the cache scanner still waits for a
    // permit.
    state->startScan();
    ASSERT_TRUE(testing_support::waitUntil([&] { return state->appsLoaded(); }));
    EXPECT_TRUE(state->isScanning());
    EXPECT_FALSE(state->largeFilesLoaded());
    openEverything();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));
    EXPECT_TRUE(state->largeFiles().isEmpty());
    EXPECT_TRUE(state->largeFilesLoaded());
    EXPECT_TRUE(state->appsLoaded());

    // A new scan empties the large files, which are then still to be found; the apps stay.
    state->startScan();
    EXPECT_FALSE(state->largeFilesLoaded());
    EXPECT_TRUE(state->appsLoaded());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanning(); }));

    // Clearing both flags checks the single loaders on their own: each flag stays false until its
    // load ends.
    A::setLargeFilesLoaded(*state, false);
    A::setAppsLoaded(*state, false);
    state->ensureLargeFiles();
    state->ensureApps();
    EXPECT_FALSE(state->largeFilesLoaded()) << "still looking";
    EXPECT_FALSE(state->appsLoaded());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanningLargeFiles() && !state->isScanningApps(); }));
    EXPECT_TRUE(state->largeFilesLoaded());
    EXPECT_TRUE(state->appsLoaded());
}

TEST_F(ScanTest, LoadersFillEmptyListsOnce) {
    openEverything();
    state->ensureApps();
    EXPECT_TRUE(state->isScanningApps());
    // A forced load while one runs is ignored, so only one app scan happens.
    state->ensureApps(true); // already loading
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanningApps(); }));
    EXPECT_EQ(world->appScans, 1);
    EXPECT_EQ(state->apps(), world->apps);
    // A finished app load writes the scan cache too.
    EXPECT_TRUE(UserDefaults::standard().contains(AppState::scanCacheKey));
    // Without force a filled list is not loaded again; with force it is.
    state->ensureApps();
    EXPECT_FALSE(state->isScanningApps());
    state->ensureApps(true);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanningApps(); }));
    EXPECT_EQ(world->appScans, 2);

    state->ensureLargeFiles();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isScanningLargeFiles(); }));
    state->ensureLargeFiles();
    EXPECT_FALSE(state->isScanningLargeFiles());
    // One recorded threshold means the large-file probe ran once.
    EXPECT_EQ(thresholds.size(), 1);
    EXPECT_EQ(state->largeFiles(), world->largeFiles);
}

// Probes that report once and then run until they are asked to stop, as the
// real ones do (their tools are ended then).
TEST_F(ScanTest, AQuitStopsTheScanAndTheLoadsAndKeepsNothingOfThem) {
    auto stopsSeen = std::make_shared<std::atomic<int>>(0);
    // Waits for the stop request with a 20-second limit and counts each probe that saw it, so the
    // test can tell that all five were asked.
    const auto runUntilStopped = [stopsSeen](const std::stop_token& stop) {
        QDeadlineTimer deadline(20000);
        while (!stop.stop_requested() && !deadline.hasExpired())
            QThread::msleep(5);
        if (stop.stop_requested())
            ++*stopsSeen;
    };
    services.scanCaches = [this, runUntilStopped](const CacheScanOptions&,
                                                  const AppServices::ScanProgressHandler& progress,
                                                  std::stop_token stop) {
        ++world->cacheScans;
        // One report before waiting tells the test the scan has begun; the report after the stop
        // must not show.
        progress(ScanProgress{0.5, "Checking", 1, 1, std::nullopt});
        runUntilStopped(stop);
        progress(ScanProgress{1.0, "Scan complete", 1, 1, std::nullopt});
        QMutexLocker lock(&world->mutex);
        return world->findings;
    };
    services.scanLargeFiles = [this, runUntilStopped](qint64, const QString&, std::stop_token stop) {
        runUntilStopped(stop);
        QMutexLocker lock(&world->mutex);
        return world->largeFiles;
    };
    services.scanApps = [this, runUntilStopped](const QString&, std::stop_token stop) {
        runUntilStopped(stop);
        QMutexLocker lock(&world->mutex);
        return world->apps;
    };
    services.measureStorageMap = [this, runUntilStopped](const DiskInfo&, const AppServices::MapProgressHandler&,
                                                         const std::function<void()>&, std::stop_token stop) {
        runUntilStopped(stop);
        QMutexLocker lock(&world->mutex);
        return world->map;
    };
    state.reset();
    make();

    state->ensureLargeFiles(); // a load, then a scan beside it
    state->startScan();
    ASSERT_TRUE(testing_support::waitUntil([&] { return A::junkScanFraction(*state) > 0; }));
    const ScanProgress shown = state->scanProgress();
    // stopForQuit drops every busy flag at once, before the probes have returned.
    state->stopForQuit();
    EXPECT_FALSE(state->isScanning());
    EXPECT_FALSE(state->isMeasuringStorageMap());
    EXPECT_FALSE(state->isScanningLargeFiles());

    // Every probe was asked to stop (the scan's three, the map and the load).
    ASSERT_TRUE(testing_support::waitUntil([&] { return *stopsSeen == 5; }));
    ASSERT_TRUE(testing_support::settle()); // what they return reaches the main queue
    EXPECT_TRUE(state->items().isEmpty());
    EXPECT_TRUE(state->largeFiles().isEmpty());
    EXPECT_TRUE(state->apps().isEmpty());
    EXPECT_FALSE(state->storageMapSlices());
    // Progress stays as it was at the quit; the late "Scan complete" report is not shown.
    EXPECT_EQ(state->scanProgress(), shown);
    EXPECT_FALSE(UserDefaults::standard().contains(AppState::scanCacheKey));

    // Nothing new starts.
    state->startScan();
    state->ensureApps(true);
    state->ensureStorageMap();
    EXPECT_FALSE(state->isBusy() || state->isScanningApps() || state->isMeasuringStorageMap());
    EXPECT_EQ(world->cacheScans, 1);
}

} // namespace
