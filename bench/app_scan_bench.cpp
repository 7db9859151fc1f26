// Times the whole combined scan (startScan() to "Scan complete") on a synthetic
// home against one bare "du -sk" of that home, and reports peak memory.
//   app_scan_bench [--files N] [--rounds R]
#include "app/app_state.h"
#include "app/notifications.h"
#include "app/settings_store.h"
#include "engine/cache_scanner.h"
#include "platform/notification_center.h"
#include "platform/process.h"
#include "support/measure.h"
#include "support/synthetic_home.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from startScan() until the scan has ended.
double timeCombinedScan(AppState& state) {
    // The loop and the observer's context object are local, so each call waits on its own loop and
    // the observer is registered under an object that lives only for this measurement.
    QEventLoop loop;
    QObject context;
    // Every state change reaches this handler, but only one that finds the scan over quits the
    // loop, so intermediate changes while scanning are ignored.
    NotificationCenter::shared().addObserver(&context, Notifications::stateChanged, [&](const QVariantMap&) {
        if (!state.isScanning())
            loop.quit();
    });
    // The timer starts just before startScan, so the figure covers the scan's setup as well;
    // nsecsElapsed divided by 1e6 keeps fractions, e.g. 1,234,567 ns becomes 1.234567 ms.
    QElapsedTimer timer;
    timer.start();
    state.startScan();
    // If startScan has already ended the scan when it returns, no later notification would quit
    // the loop, so exec is skipped and the time is read at once.
    if (state.isScanning())
        loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The cache scanner by itself, as the combined scan runs it: the part of the
// scan that measures one folder after another.
double timeCacheScanAlone(const QString& home) {
    QElapsedTimer timer;
    timer.start();
    // The progress callback does nothing, so the time measured is the scanner's own work on the
    // home.
    CacheScanner::scan(home, true, true, true, NeverTouch::ProtectedPaths(), [](const ScanProgress&) {});
    return double(timer.nsecsElapsed()) / 1e6;
}

double timeBareDu(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    // Only the wall time of starting du, letting it walk the whole home and collecting it is
    // measured; its output is not used.
    Process::run(QStringLiteral("/usr/bin/du"), {QStringLiteral("-sk"), path});
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    // Line buffering makes each report line appear as soon as it is printed, even when stdout is a
    // file or pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int files = 100000;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // A flag given last, with no value after it, is skipped and the default stays; --rounds is
        // clamped to at least 1 so each median has a sample, while --files is taken as parsed.
        if (arg == "--files" && i + 1 < argc)
            files = QByteArray(argv[++i]).toInt();
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
    }

    // The XXXXXX tail becomes a unique suffix; the directory and the home inside it are removed
    // when scratch goes out of scope at the end of main.
    QTemporaryDir scratch(QDir::tempPath() + "/duskmere-app-bench-XXXXXX");
    SyntheticHome::Options options;
    options.fileCount = files;
    options.largeFileCount = 12;
    QElapsedTimer generation;
    generation.start();
    const SyntheticHome::Summary home = SyntheticHome::generate(scratch.path() + "/home", options);
    // The environment is pointed at the synthetic home before the application object is made, so
    // settings and scans after this point use it.
    SyntheticHome::useAsHome(home.root);
    QCoreApplication app(argc, argv);
    std::printf("Synthetic home: %d files in %d folders, %.1f MB, %lld large files (generated in %.1f s)\n", home.files,
                home.folders, double(home.bytes) / 1e6, qlonglong(home.largeFiles.size()),
                generation.elapsed() / 1000.0);

    // The lowest threshold, so the synthetic home's large files are found.
    SettingsStore::update([](AppSettings& s) { s.largeFileMinMB = 50; });
    // The result of this first du is discarded; it only brings the tree into the file system
    // caches so every timed round starts warm.
    timeBareDu(home.root); // warm the file system caches
    std::vector<double> scans, dus, cacheScans;
    qsizetype findings = 0, largeFiles = 0, areas = 0;
    for (int round = 0; round < rounds; ++round) {
        // A fresh AppState each round keeps an earlier round's results from carrying over; the
        // three counts keep only the last round's values.
        AppState state(AppServices::live());
        scans.push_back(timeCombinedScan(state));
        findings = state.items().size();
        largeFiles = state.largeFiles().size();
        // When storageMapSlices gives nothing, zero map areas are reported.
        areas = state.storageMapSlices() ? state.storageMapSlices()->size() : 0;
        // du and the lone cache scan run right after each combined scan, so all three see the same
        // cache state and similar load.
        dus.push_back(timeBareDu(home.root));
        cacheScans.push_back(timeCacheScanAlone(home.root));
    }

    const double scan = Measure::median(scans), du = Measure::median(dus);
    std::printf("Combined scan (median of %d warm runs): %.1f ms  (%lld findings, %lld large files, %lld map areas)\n",
                rounds, scan, qlonglong(findings), qlonglong(largeFiles), qlonglong(areas));
    std::printf("Bare du -sk of the home (median):      %.1f ms\n", du);
    // The ratio compares medians, e.g. a 900 ms scan against a 600 ms du gives 1.50, just at the
    // goal.
    std::printf("Ratio: %.2f (goal <= 1.5)\n", scan / du);
    std::printf("Cache scanner alone (median):           %.1f ms, %.2f x du\n", Measure::median(cacheScans),
                Measure::median(cacheScans) / du);
    // ru_maxrss is the peak over the whole process life, generation included; RUSAGE_CHILDREN
    // gives the largest reaped child, such as a du run, and dividing by 1024 turns kilobytes into
    // megabytes.
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("Peak resident memory: %.1f MB (largest child process: %.1f MB)\n", self.ru_maxrss / 1024.0,
                children.ru_maxrss / 1024.0);
    return 0;
}
