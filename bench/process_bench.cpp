// Cost of running a short tool through Process::run against a bare
// posix_spawn + waitpid of the same command line.
#include "platform/process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// environ is passed to posix_spawn so the child gets this process's environment.
extern char** environ;

namespace {

// Each variant runs once per round, 200 times in all.
constexpr int kRounds = 200;
const char* const kTool = "/usr/bin/du";

// The vector is taken by value, so sorting leaves the caller's samples as they were; an even count
// averages the two middle values, e.g. 4 ms and 6 ms give 5 ms.
double medianMs(std::vector<qint64> nanoseconds) {
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const size_t n = nanoseconds.size();
    const double middle = n % 2 ? double(nanoseconds[n / 2]) : (nanoseconds[n / 2 - 1] + nanoseconds[n / 2]) / 2.0;
    return middle / 1e6;
}

// Runs the variants in turn, round after round, so that a change in machine
// load falls on all of them alike.
std::vector<std::vector<qint64>> timedInTurn(const std::vector<std::function<bool()>>& variants) {
    std::vector<std::vector<qint64>> samples(variants.size());
    QElapsedTimer clock;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < variants.size(); ++i) {
            // start() restarts the clock before each variant, so each sample holds that one call
            // only.
            clock.start();
            // Any failed call ends the program with exit code 1, so every printed median rests on
            // successful runs.
            if (!variants[i]()) {
                std::fprintf(stderr, "variant %zu failed in round %d\n", i, round);
                std::exit(1);
            }
            samples[i].push_back(clock.nsecsElapsed());
        }
    }
    return samples;
}

// The floor: spawn, read the output from a pipe as Process::run does (or let it
// go to /dev/null), reap.
bool bareRun(const QByteArray& folder, bool readOutput) {
    int pipeEnds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 onto stdout makes a copy without
    // that flag, so the child still writes to the pipe.
    if (readOutput && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (readOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // stderr goes to /dev/null in both bare variants, so only the handling of stdout differs
    // between them.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(kTool), const_cast<char*>("-sk"), const_cast<char*>(folder.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kTool, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    QByteArray output;
    if (readOutput) {
        // The parent closes its write end before reading; while it stayed open, read would never
        // see end of file after the child exits.
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t n = 0;
        // Reading happens only if the spawn succeeded and stops at end of file or on an error.
        while (spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, n);
        close(pipeEnds[0]);
    }
    // A failed spawn returns false only after the file actions and both pipe ends have been
    // released.
    if (spawned != 0)
        return false;
    int status = 0;
    // Success needs the child reaped with exit status 0 and, when output was read, at least one
    // byte of it.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           (!readOutput || !output.isEmpty());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString folder = dir.path();
    // encodeName turns the folder into the file system's byte encoding for the bare spawn's argv.
    const QByteArray nativeFolder = QFile::encodeName(folder);

    // Warm both paths (page cache, dynamic loader) before measuring.
    for (int i = 0; i < 10; ++i) {
        bareRun(nativeFolder, true);
        bareRun(nativeFolder, false);
        // Every warm-up and timed Process::run call passes 4.0 as its third argument.
        Process::run(QString::fromLatin1(kTool), {QStringLiteral("-sk"), folder}, 4.0);
    }

    const auto samples = timedInTurn({
        [&] {
            const auto r = Process::run(QString::fromLatin1(kTool), {QStringLiteral("-sk"), folder}, 4.0);
            // Process::run counts as successful only when it started, did not time out, exited
            // with 0 and gave output, the same bar bareRun sets for its pipe variant.
            return r.started && !r.timedOut && r.exitCode == 0 && !r.standardOutput.isEmpty();
        },
        [&] { return bareRun(nativeFolder, true); },
        [&] { return bareRun(nativeFolder, false); },
    });
    const double processMs = medianMs(samples[0]);
    const double bareMs = medianMs(samples[1]);
    const double bareNullMs = medianMs(samples[2]);
    std::printf("du -sk on an empty folder, %d runs each\n", kRounds);
    std::printf("Process::run                         median %8.3f ms\n", processMs);
    std::printf("posix_spawn + pipe read + waitpid    median %8.3f ms\n", bareMs);
    std::printf("posix_spawn + waitpid, output unread median %8.3f ms\n", bareNullMs);
    // A ratio of 1.3 means Process::run costs 30 percent more than spawn plus pipe read, e.g. 2.6
    // ms against 2.0 ms.
    std::printf("ratio to spawn + pipe read                  %8.3f (goal <= 1.3)\n", processMs / bareMs);
    std::printf("ratio to spawn, output unread               %8.3f\n", processMs / bareNullMs);
    return 0;
}
