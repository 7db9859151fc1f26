// Times the cache scan on a synthetic home against the bare disk-usage tool run
// over the same folders, and how the scan grows with the number of files.
//   scan_bench [--files N] [--no-growth]
#include "engine/cache_scanner.h"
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

extern char** environ;

namespace {

constexpr int kRounds = 3;

void pointHomeAt(const QString& home) {
    const QByteArray h = QFile::encodeName(home);
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_STATE_HOME", h + "/.local/state");
}

// One "du -sk PATH", output read to the end through a pipe, nothing else.
void bareDu(const QString& path) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray p = QFile::encodeName(path);
    char* argv[] = {const_cast<char*>("du"), const_cast<char*>("-sk"), const_cast<char*>(p.constData()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/usr/bin/du", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[4096];
    while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    ::close(pipeFds[0]);
    if (rc == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double scanMs = 0;
    double duMs = 0;
    int findings = 0;
    int candidates = 0;
};

Figures measure(const SyntheticHome::Summary& home, bool withDu) {
    // Warm the file system caches once.
    CacheScanner::scan(home.root, true, true, true, {});
    std::vector<double> scans, dus;
    Figures figures;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        int reports = 0;
        const QList<CacheItem> items =
            CacheScanner::scan(home.root, true, true, true, {}, [&reports](const ScanProgress&) { ++reports; });
        scans.push_back(double(timer.nsecsElapsed()) / 1e6);
        figures.findings = int(items.size());
        figures.candidates = reports - 1;
        if (withDu) {
            timer.restart();
            for (const QString& folder : home.cacheFolders)
                bareDu(folder);
            dus.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    figures.scanMs = median(scans);
    figures.duMs = withDu ? median(dus) : 0;
    return figures;
}

SyntheticHome::Summary makeHome(const QTemporaryDir& dir, int files) {
    QElapsedTimer timer;
    timer.start();
    const SyntheticHome::Summary home = SyntheticHome::generate(dir.path() + "/home", files);
    std::printf("  generated %d files in %d folders (%.1f MB) in %.1f s\n", home.files, home.folders,
                double(home.bytes) / 1e6, double(timer.elapsed()) / 1000.0);
    return home;
}

} // namespace

int main(int argc, char** argv) {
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
    pointHomeAt(scratch.path() + "/home");
    QCoreApplication app(argc, argv);

    std::printf("Cache scan against bare du -sk (%d files, median of %d warm runs)\n", files, kRounds);
    {
        QTemporaryDir dir(scratch.path() + "/main-XXXXXX");
        const SyntheticHome::Summary home = makeHome(dir, files);
        pointHomeAt(home.root);
        const Figures f = measure(home, true);
        std::printf("  candidates %d, findings %d\n", f.candidates, f.findings);
        std::printf("  CacheScanner::scan   %9.1f ms\n", f.scanMs);
        std::printf("  bare du -sk, in turn %9.1f ms (%lld folders)\n", f.duMs, qlonglong(home.cacheFolders.size()));
        std::printf("  ratio                %9.3f (goal <= 1.15)\n", f.duMs > 0 ? f.scanMs / f.duMs : 0.0);
    }

    if (growth) {
        std::printf("\nGrowth of the scan time\n");
        for (const int n : {25000, 100000, 400000}) {
            QTemporaryDir dir(scratch.path() + "/growth-XXXXXX");
            const SyntheticHome::Summary home = makeHome(dir, n);
            pointHomeAt(home.root);
            const Figures f = measure(home, true);
            std::printf("  %7d files: scan %9.1f ms, bare du %9.1f ms, ratio %.3f, %.3f ms per 1,000 files\n", n,
                        f.scanMs, f.duMs, f.duMs > 0 ? f.scanMs / f.duMs : 0.0, f.scanMs / (n / 1000.0));
        }
    }
    return 0;
}
