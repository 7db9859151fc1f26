#pragma once

#include "app/app_state.h"
#include "app/notification_spy.h"
#include "app/notifications.h"
#include "app/settings_store.h"
#include "engine/map_palette.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/user_defaults.h"
#include "support/main_loop.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// Reaches AppState's internal fields, to set up a state directly.
class AppStateTestAccess {
public:
    static void setItems(AppState& s, QList<CacheItem> items) { s.m_items = std::move(items); }
    static void setSelected(AppState& s, QSet<QUuid> picks) { s.m_selected = std::move(picks); }
    static void setLargeFiles(AppState& s, QList<LargeFileItem> files) { s.m_largeFiles = std::move(files); }
    static void setApps(AppState& s, QList<AppLeftover> apps) { s.m_apps = std::move(apps); }
    static void setLargeFilesLoaded(AppState& s, bool loaded) { s.m_largeFilesLoaded = loaded; }
    static void setAppsLoaded(AppState& s, bool loaded) { s.m_appsLoaded = loaded; }
    static void setMap(AppState& s, std::optional<QList<MapSlice>> map) { s.m_storageMapSlices = std::move(map); }
    static void setDisk(AppState& s, DiskInfo disk) { s.m_disk = disk; }
    static void setScanning(AppState& s, bool on) { s.m_scan.m_scanning = on; }
    static void setCleaning(AppState& s, bool on) { s.m_isCleaning = on; }
    static void setScanProgress(AppState& s, ScanProgress progress) { s.m_scanProgress = std::move(progress); }
    static void setMeasuringStorageMap(AppState& s, bool on) { s.m_scan.m_measuring = on; }
    static double junkScanFraction(const AppState& s) { return s.m_scan.blend().probesFraction(); }
    static double mapScanFraction(const AppState& s) { return s.m_scan.blend().mapFraction(); }
    static qint64 storageMapGeneration(const AppState& s) { return s.m_scan.storageMapGeneration(); }
    static std::optional<QUuid> lastTrashEntryID(const AppState& s) {
        return s.m_removals.undo() ? std::optional(s.m_removals.undo()->entryID) : std::nullopt;
    }
};

// A one-way signal between a test and a fake running on a background thread.
class Latch {
public:
    void open() { m_semaphore.release(1000000); }
    // False when it was not opened within the time (the test then fails, not hangs).
    bool wait(int ms = 20000) {
        if (!m_semaphore.tryAcquire(1, ms))
            return false;
        m_semaphore.release(1);
        return true;
    }

private:
    QSemaphore m_semaphore;
};

// `work`, made to wait for `latch` first: a background step the test releases.
template <typename R, typename... Args>
std::function<R(Args...)> heldBy(Latch& latch, std::function<R(Args...)> work) {
    return [&latch, work = std::move(work)](Args... args) {
        latch.wait();
        return work(args...);
    };
}

// The same, keeping the latch alive for as long as the work may run.
template <typename R, typename... Args>
std::function<R(Args...)> heldBy(std::shared_ptr<Latch> latch, std::function<R(Args...)> work) {
    return [latch = std::move(latch), work = std::move(work)](Args... args) {
        latch->wait();
        return work(args...);
    };
}

// The same, counting in `begun` the calls that have started.
template <typename R, typename... Args>
std::function<R(Args...)> heldBy(std::shared_ptr<Latch> latch, std::shared_ptr<std::atomic<int>> begun,
                                 std::function<R(Args...)> work) {
    return [latch = std::move(latch), begun = std::move(begun), work = std::move(work)](Args... args) {
        ++*begun;
        latch->wait();
        return work(args...);
    };
}

// The world the fake services act on: scripted probe results, a clock and a
// Trash that is a plain folder of the temporary home.
struct FakeWorld {
    QMutex mutex;
    DiskInfo disk{500'000'000'000, 300'000'000'000, 200'000'000'000};
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC);
    QList<CacheItem> findings;
    QList<LargeFileItem> largeFiles;
    QList<AppLeftover> apps;
    QList<MapSlice> map;
    QStringList refusedPaths; // the fake mover fails these
    std::atomic<int> cacheScans = 0, largeFileScans = 0, appScans = 0, mapMeasures = 0, restores = 0;
    std::atomic<int> trashLookups = 0, measures = 0;
    QString trashFolder;
    QHash<QString, QString> origins; // Trash path -> original path, as the Trash records it
    // Runs on the mover's thread as each move begins; set before the state is made.
    std::function<void()> beforeMove;

    // Moves `path` into the fake Trash under a free name.
    TrashOutcome moveToTrash(const QString& path) {
        if (beforeMove)
            beforeMove();
        QMutexLocker lock(&mutex);
        if (refusedPaths.contains(path))
            return {std::nullopt, QStringLiteral("Refused: ") + path};
        QDir().mkpath(trashFolder);
        const QString name = QFileInfo(path).fileName();
        QString target = trashFolder + "/" + name;
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = trashFolder + "/" + name + " " + QString::number(n);
        if (!QDir().rename(path, target))
            return {std::nullopt, QStringLiteral("Cannot move ") + path};
        origins.insert(target, path);
        return {target, std::nullopt};
    }
};

inline CacheItem finding(const QString& name, qint64 bytes, CacheSafety safety = CacheSafety::safe,
                         CacheCategory category = CacheCategory::apps, const QString& path = {}) {
    CacheItem item;
    item.name = name;
    item.path = path.isEmpty() ? QStringLiteral("/nowhere/") + name : path;
    item.bytes = bytes;
    item.category = category;
    item.safety = safety;
    item.genericName = QStringLiteral("Cache");
    return item;
}

inline MapSlice slice(const QString& name, qint64 bytes, QList<MapChild> children = {}) {
    return MapSlice{QUuid::createUuid(), name, bytes, MapPalette::mapColor(name), std::move(children)};
}

inline AppServices fakeServices(const std::shared_ptr<FakeWorld>& world) {
    AppServices s;
    s.currentDisk = [world] {
        QMutexLocker lock(&world->mutex);
        return world->disk;
    };
    s.scanCaches = [world](const CacheScanOptions&, const AppServices::ScanProgressHandler& progress, std::stop_token) {
        ++world->cacheScans;
        QList<CacheItem> found;
        {
            QMutexLocker lock(&world->mutex);
            found = world->findings;
        }
        if (progress)
            progress(ScanProgress{1.0, QStringLiteral("Scan complete"), 0, int(found.size()), std::nullopt});
        return found;
    };
    s.scanLargeFiles = [world](qint64, const QString&, std::stop_token) {
        ++world->largeFileScans;
        QMutexLocker lock(&world->mutex);
        return world->largeFiles;
    };
    s.scanApps = [world](const QString&, std::stop_token) {
        ++world->appScans;
        QMutexLocker lock(&world->mutex);
        return world->apps;
    };
    s.measureStorageMap = [world](const DiskInfo&, const AppServices::MapProgressHandler&, const std::function<void()>&,
                                  std::stop_token) {
        ++world->mapMeasures;
        QMutexLocker lock(&world->mutex);
        return world->map;
    };
    s.moveFindingToTrash = [world](const QString& path) { return world->moveToTrash(path); };
    s.trashItem = s.moveFindingToTrash;
    s.recycle = [world](const QStringList& paths, std::stop_token stop) {
        RecycleOutcome outcome;
        for (const QString& path : paths) {
            if (stop.stop_requested())
                break;
            const TrashOutcome moved = world->moveToTrash(path);
            if (moved.trashPath)
                outcome.moved.append({path, *moved.trashPath});
            else if (!outcome.error)
                outcome.error = moved.error;
        }
        return outcome;
    };
    s.restoreFromTrash = [world](const TrashRecord& record) -> std::optional<QString> {
        ++world->restores;
        if (QFileInfo::exists(record.originalPath))
            return QStringLiteral("Destination already exists: ") + record.originalPath;
        QDir().mkpath(QFileInfo(record.originalPath).path());
        if (!QDir().rename(record.trashURL, record.originalPath))
            return QStringLiteral("Cannot move back");
        return std::nullopt;
    };
    s.findInTrash = [world](const QStringList&, std::stop_token) {
        ++world->trashLookups;
        return QHash<QString, QString>();
    };
    s.measure = [world](const QStringList& paths, std::stop_token) -> std::optional<qint64> {
        ++world->measures;
        qint64 total = 0;
        for (const QString& path : paths) {
            QDirIterator files(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext())
                total += files.nextFileInfo().size();
            if (QFileInfo(path).isFile())
                total += QFileInfo(path).size();
        }
        return total;
    };
    s.recordedOriginal = [world](const QString& trashPath) -> std::optional<QString> {
        QMutexLocker lock(&world->mutex);
        if (!world->origins.contains(trashPath))
            return std::nullopt;
        return world->origins.value(trashPath);
    };
    s.now = [world] {
        QMutexLocker lock(&world->mutex);
        return world->now;
    };
    s.homeDirectory = [] { return QDir::homePath(); };
    return s;
}

// A fresh temporary home, fresh preferences and settings, fake services and a
// notification spy for every test.
class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::resetStandardForTesting();
        SettingsStore::resetForTesting();
        world->trashFolder = home.file(QStringLiteral(".fake-trash"));
        services = fakeServices(world);
    }
    void TearDown() override {
        // Let background work of this test hand its results back before the state goes.
        testing_support::waitUntil(
            [this] {
                return !state || (!state->isBusy() && !state->isMeasuringStorageMap() && !state->isScanningApps() &&
                                  !state->isScanningLargeFiles());
            },
            20000);
        state.reset();
    }

    AppState& make() {
        state = std::make_unique<AppState>(services);
        return *state;
    }
    // A new state on the services as they are now, with the same findings and
    // picks; the history comes back from the preferences.
    void remake() {
        const QList<CacheItem> items = state->items();
        const QSet<QUuid> picks = state->selected();
        state.reset();
        make();
        AppStateTestAccess::setItems(*state, items);
        AppStateTestAccess::setSelected(*state, picks);
    }
    // Runs a whole combined scan with what the world holds.
    void scanToEnd() {
        state->startScan();
        ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    }

    testing_support::TempHome home;
    std::shared_ptr<FakeWorld> world = std::make_shared<FakeWorld>();
    AppServices services;
    std::unique_ptr<AppState> state;
    NotificationSpy spy;
};
