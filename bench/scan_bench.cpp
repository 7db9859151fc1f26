// Times the cache scan on a synthetic home against the bare disk-usage tool run
// over the same folders, and how the scan grows with the number of files.
//   scan_bench [--files N] [--no-growth]
#include "engine/cache_scanner.h"
#include "support/measure.h"
#include "support/synthetic_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Passed to posix_spawn so du runs with this process's environment.
extern char** environ;

namespace {

// Every home size is measured five times; the printed figures are medians.
constexpr int kRounds = 5;

// One "du -sk PATH", output read to the end through a pipe, nothing else.
void bareDu(const QString& path) {
    int pipeFds[2];
    // If the pipe cannot be made, du is not started at all.
    if (::pipe(pipeFds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // The child closes its copy of the read end, so only the parent holds it.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray p = QFile::encodeName(path);
    // argv[0] is the bare name "du", while the full executable path is given to posix_spawn
    // separately.
    char* argv[] = {const_cast<char*>("du"), const_cast<char*>("-sk"), const_cast<char*>(p.constData()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/usr/bin/du", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // With the parent's write end closed, the read loop ends once du exits and its stdout closes;
    // the output is drained and discarded.
    char buffer[4096];
    while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    ::close(pipeFds[0]);
    // waitpid runs only after a successful spawn, since pid is set only then.
    if (rc == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

// scanMs and duMs are medians in milliseconds; findings and candidates come from the last round.
struct Figures {
    double scanMs = 0;
    double duMs = 0;
    int findings = 0;
    int candidates = 0;
};

Figures measure(const SyntheticHome::Summary& home) {
    // Warm the file system caches once.
    CacheScanner::scan(home.root, true, true, true, NeverTouch::ProtectedPaths());
    std::vector<double> scans, dus;
    Figures figures;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        int reports = 0;
        const QList<CacheItem> items = CacheScanner::scan(home.root, true, true, true, NeverTouch::ProtectedPaths(),
                                                          [&reports](const ScanProgress&) { ++reports; });
        scans.push_back(double(timer.nsecsElapsed()) / 1e6);
        figures.findings = int(items.size());
        // Each progress report counts once and one fewer than the reports is taken as the
        // candidate count, e.g. 46 reports give 45 candidates.
        figures.candidates = reports - 1;
        timer.restart();
        // du runs once per cache folder, so its figure includes one process start for each, 45 of
        // them for a generated home (30 + 12 + 3).
        for (const QString& folder : home.cacheFolders)
            bareDu(folder);
        dus.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    figures.scanMs = Measure::median(scans);
    figures.duMs = Measure::median(dus);
    return figures;
}

SyntheticHome::Summary makeHome(const QTemporaryDir& dir, int files) {
    QElapsedTimer timer;
    timer.start();
    // Passing only a file count leaves every other option of the home at its default.
    const SyntheticHome::Summary home = SyntheticHome::generate(dir.path() + "/home", files);
    std::printf("  (generated %d files in %d folders, %.1f MB, in %.1f s)\n", home.files, home.folders,
                double(home.bytes) / 1e6, double(timer.elapsed()) / 1000.0);
    return home;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int files = 100000;
    bool growth = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--files" && i + 1 < argc)
            files = QByteArray(argv[++i]).toInt();
        else if (arg == "--no-growth")
            growth = false;
    }

    QTemporaryDir scratch(QDir::tempPath() + "/duskmere-bench-XXXXXX");
    // The scratch folder becomes HOME first; each size then makes its own home inside it and
    // points HOME there before measuring.
    SyntheticHome::useAsHome(scratch.path());
    QCoreApplication app(argc, argv);

    std::printf("Cache scan against bare du -sk over the same folders, median of %d warm runs\n", kRounds);
    // With growth on, homes of 25,000 files, the --files count and 400,000 files are measured in
    // that order; --no-growth keeps only the --files size.
    const std::vector<int> sizes = growth ? std::vector<int>{25000, files, 400000} : std::vector<int>{files};
    for (const int n : sizes) {
        // Each size gets its own directory, removed at the end of that pass of the loop.
        QTemporaryDir dir(scratch.path() + "/home-XXXXXX");
        const SyntheticHome::Summary home = makeHome(dir, n);
        SyntheticHome::useAsHome(home.root);
        const Figures f = measure(home);
        // The per-thousand figure divides scan time by n / 1000, e.g. 1,200 ms over 100,000 files
        // is 12 ms per 1,000 files.
        std::printf("  %7d files: scan %8.1f ms, bare du %8.1f ms (%d candidates, %d findings), "
                    "ratio %.3f (goal <= 1.15), %.2f ms per 1,000 files\n",
                    n, f.scanMs, f.duMs, f.candidates, f.findings, f.scanMs / f.duMs, f.scanMs / (n / 1000.0));
    }
    return 0;
}
