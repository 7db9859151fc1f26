// Times the large-file search and the storage-map measurement on a synthetic
// home against one bare "du -sk" of the whole home in the same run.
//   probes_bench [--files N] [--large N]
#include "engine/large_files_probe.h"
#include "engine/storage_map_probe.h"
#include "support/measure.h"
#include "support/synthetic_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each measurement runs five times and the printed figures are medians of those five.
constexpr int kRounds = 5;
// Large enough to be found, small enough to keep the run's writes modest.
constexpr qint64 kLargeBytes = 16LL * 1024 * 1024;
// Ten million bytes is below the 16,777,216 bytes of each large file, so every one of them crosses
// the threshold.
constexpr qint64 kThreshold = 10000000;

// Returns the integer after the first occurrence of name, or fallback when name is absent or is
// the last argument; a value that is not a number gives 0.
int argument(const QStringList& args, const QString& name, int fallback) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    // The environment points at the home before it is generated, so the probes take it as the
    // user's home.
    SyntheticHome::useAsHome(home);

    SyntheticHome::Options options;
    options.fileCount = argument(args, "--files", 100000);
    options.largeFileCount = argument(args, "--large", 12);
    options.largeFileBytes = kLargeBytes;
    QElapsedTimer made;
    made.start();
    const SyntheticHome::Summary summary = SyntheticHome::generate(home, options);
    std::printf("synthetic home: %d files in %d folders, %d large files, %.1f MB, made in %.1f s\n", summary.files,
                summary.folders, int(summary.largeFiles.size()), double(summary.bytes) / 1e6,
                double(made.elapsed()) / 1000.0);

    // All output is read after the process ends, so the timing covers a complete du run;
    // waitForFinished(-1) waits without a time limit and stderr is discarded.
    const auto du = [&home] {
        QProcess process;
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start("/usr/bin/du", {"-sk", home});
        process.waitForFinished(-1);
        process.readAllStandardOutput();
    };
    int found = 0;
    int slices = 0;
    // found is overwritten each round, so only the last round's count is printed.
    const auto largeFiles = [&] { found = int(LargeFilesProbe::scan(kThreshold, home).size()); };
    // Time spent from each progress report to the next, last round only.
    QList<std::pair<QString, double>> phases;
    // The disk figures are fixed: 500 GB total with 200 GB used leaves 300 GB free, so the map is
    // measured against the same disk every round.
    const auto storageMap = [&] {
        DiskInfo disk;
        disk.total = 500LL * 1000 * 1000 * 1000;
        disk.used = 200LL * 1000 * 1000 * 1000;
        disk.free = disk.total - disk.used;
        // Clearing at the start of each run leaves only the last round's phases to print.
        phases.clear();
        QElapsedTimer phase;
        phase.start();
        // Each report closes the previous entry with the time since the report before it and opens
        // a new entry at 0 ms, restarting the phase timer.
        const auto onProgress = [&](double fraction, const QString& label) {
            if (!phases.isEmpty())
                phases.last().second = double(phase.nsecsElapsed()) / 1e6;
            phases.push_back({QString::number(fraction) + " " + label, 0});
            phase.restart();
        };
        slices = int(StorageMapProbe::measure(disk, onProgress).slices.size());
    };

    // What one start of the tool costs on this machine right now.
    const QString empty = dir.path() + "/empty";
    QDir().mkpath(empty);
    const auto duEmpty = [&empty] {
        QProcess process;
        process.start("/usr/bin/du", {"-sk", empty});
        process.waitForFinished(-1);
    };

    // One untimed du over the home loads its metadata into the caches so the first round is not
    // cold.
    du(); // warm the file system caches once
    std::vector<double> duMs, largeMs, mapMs, startMs;
    // Each round runs the four measurements back to back in the same order, so a change in machine
    // load falls on all of them.
    for (int round = 0; round < kRounds; ++round) {
        startMs.push_back(Measure::millisecondsOf(duEmpty));
        duMs.push_back(Measure::millisecondsOf(du));
        largeMs.push_back(Measure::millisecondsOf(largeFiles));
        mapMs.push_back(Measure::millisecondsOf(storageMap));
    }
    const double d = Measure::median(duMs), l = Measure::median(largeMs), m = Measure::median(mapMs);
    std::printf("du -sk of an empty folder:%7.1f ms (the cost of one tool start)\n", Measure::median(startMs));
    std::printf("du -sk of the home:      %8.1f ms (median of %d)\n", d, kRounds);
    // Each ratio divides by the home's du median, e.g. 150 ms against 400 ms gives 0.38, within
    // the 0.5 goal.
    std::printf("LargeFilesProbe::scan:   %8.1f ms  = %.2f x du (goal <= 0.5), %d files listed\n", l, l / d, found);
    std::printf("StorageMapProbe::measure:%8.1f ms  = %.2f x du (goal <= 1.2), %d slices\n", m, m / d, slices);
    for (const auto& [label, ms] : phases)
        std::printf("  after %-14s %8.1f ms\n", qPrintable(label), ms);
    return 0;
}
