/*
 * Runs test bodies in forked children so that a hang fails the test instead of stalling the suite.
 * Each child exits with its body's return value, and the parent polls the children against one
 * deadline, killing any still running when it passes. ChildChecks gathers a child's failures into
 * its exit code.
 */
#include "child_process.h"

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::optional<int> runInChild(const std::function<int()>& body, int timeoutMs) {
    return runInChildren(
               1, [&body](int) { return body(); }, timeoutMs)
        .front();
}

std::vector<std::optional<int>> runInChildren(int count, const std::function<int(int)>& body, int timeoutMs) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        // A failed fork gives -1, which becomes an empty result below. _exit skips the parent's
        // atexit handlers and static destructors.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(body(i));
        children.push_back(child);
    }
    // One deadline, started after all the forks, is shared by every child, so later children get
    // only the time that is left.
    const QDeadlineTimer deadline(timeoutMs);
    std::vector<std::optional<int>> results;
    for (const pid_t child : children) {
        int status = 0;
        pid_t ended = child < 0 ? -1 : 0;
        while (ended == 0) {
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0 && deadline.hasExpired()) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ended = -1;
            } else if (ended == 0) {
                QThread::msleep(10);
            }
        }
        if (ended < 0 || !WIFEXITED(status))
            results.push_back(std::nullopt);
        else
            results.push_back(WEXITSTATUS(status));
    }
    return results;
}

void ChildChecks::expect(bool ok, const QString& what) {
    if (ok)
        return;
    std::fprintf(stderr, "failed in the child: %s\n", qPrintable(what));
    m_failed = true;
}

} // namespace testing_support
