// Undo of a large cleanup on the real Trash of a temporary home: the time from
// Undo Last Cleanup to its toast against the cleanup's own moves, and the
// longest the main thread went without running its event loop meanwhile
// (the gap between ticks of a 10 ms timer). On a busy machine a gap also holds
// the time the thread waited for a processor, so the longest stretch of the
// main thread's own processor time between two ticks is printed beside it.
// Then the same after a relaunch, from History, for a history whose Trash
// places are lost, so that every item is looked up by its original path.
//   restore_bench [--items N] [--rounds R] [--no-look-ups]
#include "app/app_services.h"
#include "app/app_state.h"
#include "app/notifications.h"
#include "engine/history_entry.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "support/measure.h"
#include "support/synthetic_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// One cache folder with one small file per finding, as a cleanup of many
// tools' caches would find them.
QList<CacheItem> makeFindings(const QString& home, int count) {
    QList<CacheItem> findings;
    for (int i = 0; i < count; ++i) {
        const QString folder = home + QStringLiteral("/.cache/tool-%1").arg(i, 5, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/cache.bin"));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(4096, 'x'));
        CacheItem item;
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("Tool %1").arg(i);
        item.path = folder;
        item.bytes = 8192;
        item.category = CacheCategory::apps;
        item.safety = CacheSafety::safe;
        item.genericName = QStringLiteral("Cache");
        findings.append(item);
    }
    return findings;
}

// Holds the cache scan that a restore starts until the undo has been timed:
// its end would otherwise land in the measured stretch of the main thread.
struct ScanGate {
    std::atomic<bool> closed = false;
    QSemaphore open;
};

// The live Trash and engine, with probes that give the prepared findings at
// once, so the scans around the measured steps cost nothing worth noting.
AppServices services(const QList<CacheItem>& findings, const std::shared_ptr<ScanGate>& gate) {
    AppServices s = AppServices::live();
    s.scanCaches = [findings, gate](const CacheScanOptions&, const AppServices::ScanProgressHandler&, std::stop_token) {
        if (gate->closed)
            gate->open.acquire();
        return findings;
    };
    s.scanLargeFiles = [](qint64, const QString&, std::stop_token) { return QList<LargeFileItem>(); };
    s.scanApps = [](const QString&, std::stop_token) { return QList<AppLeftover>(); };
    s.measureStorageMap = [](const DiskInfo&, const AppServices::MapProgressHandler&, const std::function<void()>&,
                             std::stop_token) { return QList<MapSlice>(); };
    return s;
}

// Runs the event loop until `done` holds, recording the longest gap between
// ticks of a 10 ms timer from `start` on.
struct Watch {
    double milliseconds = 0;
    double longestGap = 0;
    double longestBusy = 0; // the main thread's processor time between two ticks
};

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Watch runUntil(const std::function<void()>& start, const std::function<bool()>& done) {
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    double last = 0;
    double lastBusy = threadMilliseconds();
    Watch watch;
    const auto mark = [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const double busy = threadMilliseconds();
        watch.longestGap = std::max(watch.longestGap, now - last);
        watch.longestBusy = std::max(watch.longestBusy, busy - lastBusy);
        last = now;
        lastBusy = busy;
    };
    QObject::connect(&tick, &QTimer::timeout, [&] {
        mark();
        if (done())
            loop.quit();
    });
    tick.start(10);
    clock.start();
    start();
    if (!done())
        loop.exec();
    watch.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    mark(); // the step that ended it counts too
    return watch;
}

// One state on the prepared findings: the test-free way to put them in place
// is a scan that finds them.
class Run {
public:
    explicit Run(const QList<CacheItem>& findings) :
        m_gate(std::make_shared<ScanGate>()), m_state(services(findings, m_gate)) {
        NotificationCenter::shared().addObserver(&m_context, Notifications::toast, [this](const QVariantMap& info) {
            m_toasts.append(info.value(Notifications::messageKey).toString());
        });
    }
    ~Run() { NotificationCenter::shared().removeObserver(&m_context); }

    AppState& state() { return m_state; }

    void scan() {
        runUntil([&] { m_state.startScan(); }, [&] { return !m_state.isScanning(); });
    }
    Watch clean() {
        bool cleaned = false;
        return runUntil([&] { m_state.performCleanup(true, [&] { cleaned = true; }); }, [&] { return cleaned; });
    }
    // Times `restore` to its toast; the scan the restore starts waits until then.
    Watch restore(const std::function<void()>& restore, QString& said) {
        const qsizetype before = m_toasts.size();
        m_gate->closed = true;
        const Watch watch = runUntil(restore, [&] { return m_toasts.size() > before; });
        m_gate->closed = false;
        m_gate->open.release();
        said = m_toasts.value(before);
        runUntil([] {}, [&] { return !m_state.isScanning(); });
        return watch;
    }

private:
    std::shared_ptr<ScanGate> m_gate;
    AppState m_state;
    QObject m_context;
    QStringList m_toasts;
};

// The stored history with the Trash places of its newest entry forgotten, as
// a history written by an older build, or kept while the Trash was tidied by
// another tool, has them: each item must be looked up by its original path.
void forgetTrashPlaces() {
    QList<HistoryEntry> history =
        decodeHistoryDocument(UserDefaults::standard().data(AppState::historyKey).value_or(QByteArray()))
            .value_or(QList<HistoryEntry>());
    if (!history.isEmpty())
        history.first().trashPaths.clear();
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument(history));
}

void printRound(const char* what, int round, const Watch& cleanup, const Watch& restore) {
    std::printf("Round %d, %s: cleanup %.0f ms (longest main-thread gap %.0f ms), restore %.0f ms (longest gap %.0f "
                "ms, %.0f ms of it busy)\n",
                round, what, cleanup.milliseconds, cleanup.longestGap, restore.milliseconds, restore.longestGap,
                restore.longestBusy);
}

void printSummary(const char* what, const std::vector<Watch>& cleanups, const std::vector<Watch>& restores) {
    std::vector<double> cleanupTimes, restoreTimes;
    double gap = 0, busy = 0;
    for (const Watch& w : cleanups)
        cleanupTimes.push_back(w.milliseconds);
    for (const Watch& w : restores) {
        restoreTimes.push_back(w.milliseconds);
        gap = std::max(gap, w.longestGap);
        busy = std::max(busy, w.longestBusy);
    }
    const double cleanup = Measure::median(cleanupTimes), restore = Measure::median(restoreTimes);
    std::printf("%s: cleanup %.0f ms, restore %.0f ms (medians); ratio %.2f (goal <= 2)\n", what, cleanup, restore,
                restore / cleanup);
    std::printf("%s: longest main-thread gap during the restore %.0f ms (goal <= 100), of which the thread's own "
                "processor time %.0f ms\n",
                what, gap, busy);
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int items = 5000;
    int rounds = 3;
    bool lookUps = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--items" && i + 1 < argc)
            items = std::max(1, QByteArray(argv[++i]).toInt());
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
        else if (arg == "--no-look-ups")
            lookUps = false;
    }
    QTemporaryDir scratch(QDir::tempPath() + "/duskmere-restore-bench-XXXXXX");
    const QString home = scratch.path() + "/home";
    QDir().mkpath(home);
    SyntheticHome::useAsHome(home);
    QCoreApplication app(argc, argv);
    const QList<CacheItem> findings = makeFindings(home, items);
    std::printf("%d findings, one cache folder with one file each, in the real Trash of a temporary home\n", items);

    std::vector<Watch> cleanups, undos, lookUpCleanups, lookUpRestores;
    for (int round = 1; round <= rounds; ++round) {
        QString said;
        {
            // Undo right after the cleanup, the common case.
            Run run(findings);
            run.scan();
            const Watch cleanup = run.clean();
            const qsizetype moved = run.state().history().isEmpty() ? 0 : run.state().history().first().paths.size();
            const Watch undo = run.restore([&] { run.state().undoLastCleanup(); }, said);
            if (moved != items || !said.startsWith(QStringLiteral("Restored to the original locations")) ||
                !run.state().history().isEmpty()) {
                std::printf("Round %d went wrong: %lld moved; \"%s\"\n", round, qlonglong(moved), qPrintable(said));
                return 1;
            }
            cleanups.push_back(cleanup);
            undos.push_back(undo);
            printRound("undo", round, cleanup, undo);
        }
        if (!lookUps)
            continue;
        Watch cleanup;
        {
            Run run(findings);
            run.scan();
            cleanup = run.clean();
        }
        // After a relaunch, from History, every item found by its original path.
        forgetTrashPlaces();
        Run run(findings);
        const QUuid id = run.state().history().value(0).id;
        const Watch restore = run.restore([&] { run.state().restoreHistoryEntry(id); }, said);
        if (!said.startsWith(QStringLiteral("Restored to the original locations")) ||
            !run.state().history().isEmpty()) {
            std::printf("Round %d went wrong: \"%s\"\n", round, qPrintable(said));
            return 1;
        }
        lookUpCleanups.push_back(cleanup);
        lookUpRestores.push_back(restore);
        printRound("restore by original path", round, cleanup, restore);
    }
    printSummary("Undo", cleanups, undos);
    if (lookUps)
        printSummary("Restore by original path", lookUpCleanups, lookUpRestores);
    return 0;
}
