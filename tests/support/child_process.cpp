#include "child_process.h"

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::optional<int> runInChild(const std::function<int()>& body, int timeoutMs) {
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
        ::_exit(body());
    const QDeadlineTimer deadline(timeoutMs);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        QThread::msleep(10);
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace testing_support
