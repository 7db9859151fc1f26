// Undo of a large cleanup on the real Trash of a temporary home: the time from
// Undo Last Cleanup to its toast against the cleanup's own moves, and the
// longest the main thread went without running its event loop meanwhile
// (the gap between ticks of a 10 ms timer). On a busy machine a gap also holds
// the time the thread waited for a processor, so the longest stretch of the
// main thread's own processor time between two ticks is printed beside it.
//   restore_bench [--items N] [--rounds R]
#include "app/app_services.h"
#include "app/app_state.h"
#include "app/notifications.h"
#include "platform/notification_center.h"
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
    s.scanCaches = [findings, gate](const CacheScanOptions&, const AppServices::ScanProgressHandler&) {
        if (gate->closed)
            gate->open.acquire();
        return findings;
    };
    s.scanLargeFiles = [](qint64, const QString&) { return QList<LargeFileItem>(); };
    s.scanApps = [](const QString&) { return QList<AppLeftover>(); };
    s.measureStorageMap = [](const DiskInfo&, const AppServices::MapProgressHandler&, const std::function<void()>&) {
        return QList<MapSlice>();
    };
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

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int items = 5000;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--items" && i + 1 < argc)
            items = std::max(1, QByteArray(argv[++i]).toInt());
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
    }
    QTemporaryDir scratch(QDir::tempPath() + "/duskmere-restore-bench-XXXXXX");
    const QString home = scratch.path() + "/home";
    QDir().mkpath(home);
    SyntheticHome::useAsHome(home);
    QCoreApplication app(argc, argv);
    const QList<CacheItem> findings = makeFindings(home, items);

    std::vector<double> cleanups, undos, cleanupGaps, undoGaps, undoBusy;
    for (int round = 0; round < rounds; ++round) {
        const auto gate = std::make_shared<ScanGate>();
        AppState state(services(findings, gate));
        QStringList toasts;
        QObject context;
        NotificationCenter::shared().addObserver(&context, Notifications::toast, [&](const QVariantMap& info) {
            toasts.append(info.value(Notifications::messageKey).toString());
        });
        runUntil([&] { state.startScan(); }, [&] { return !state.isScanning(); });
        if (state.selected().size() != items) {
            std::printf("The scan picked %lld of %d findings\n", qlonglong(state.selected().size()), items);
            return 1;
        }
        bool cleaned = false;
        const Watch cleanup =
            runUntil([&] { state.performCleanup(true, [&] { cleaned = true; }); }, [&] { return cleaned; });
        const qsizetype moved = state.history().isEmpty() ? 0 : state.history().first().paths.size();
        const qsizetype before = toasts.size();
        gate->closed = true;
        const Watch undo = runUntil([&] { state.undoLastCleanup(); }, [&] { return toasts.size() > before; });
        gate->closed = false;
        gate->open.release();
        const QString said = toasts.value(before);
        runUntil([] {}, [&] { return !state.isScanning(); });
        if (moved != items || !said.startsWith(QStringLiteral("Restored to the original locations")) ||
            !state.history().isEmpty()) {
            std::printf("Round %d went wrong: %lld moved; \"%s\"\n", round + 1, qlonglong(moved), qPrintable(said));
            return 1;
        }
        cleanups.push_back(cleanup.milliseconds);
        undos.push_back(undo.milliseconds);
        cleanupGaps.push_back(cleanup.longestGap);
        undoGaps.push_back(undo.longestGap);
        undoBusy.push_back(undo.longestBusy);
        std::printf("Round %d: cleanup %.0f ms (longest main-thread gap %.0f ms), undo %.0f ms (longest gap %.0f ms, "
                    "%.0f ms of it busy)\n",
                    round + 1, cleanup.milliseconds, cleanup.longestGap, undo.milliseconds, undo.longestGap,
                    undo.longestBusy);
        NotificationCenter::shared().removeObserver(&context);
    }

    const double cleanup = Measure::median(cleanups), undo = Measure::median(undos);
    const double gap = *std::max_element(undoGaps.begin(), undoGaps.end());
    std::printf("Cleanup of %d findings to the Trash (median of %d): %.0f ms\n", items, rounds, cleanup);
    std::printf("Undo of that cleanup, to its toast (median):       %.0f ms\n", undo);
    std::printf("Ratio undo / cleanup: %.2f (goal <= 2)\n", undo / cleanup);
    std::printf("Longest main-thread gap during an undo: %.0f ms (goal <= 100)\n", gap);
    std::printf("Longest main-thread processor time between two ticks during an undo: %.0f ms\n",
                *std::max_element(undoBusy.begin(), undoBusy.end()));
    std::printf("Longest main-thread gap during a cleanup: %.0f ms\n",
                *std::max_element(cleanupGaps.begin(), cleanupGaps.end()));
    return 0;
}
