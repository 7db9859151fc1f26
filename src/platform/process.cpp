#include "platform/process.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Process {
namespace {

// Longest single wait: the child's end interrupts it at once, and the
// deadline is looked at again after each step.
constexpr qint64 kPollStepMs = 50;
// Time a terminated child gets to end before it is killed.
constexpr int kTerminateGraceMs = 250;
// Anything longer counts as no deadline (and keeps the arithmetic in range).
constexpr double kLongestDeadlineSeconds = 1e9;

void drain(QProcess& process, Result& result) { result.standardOutput += process.readAllStandardOutput(); }

void end(QProcess& process, Result& result) {
    process.terminate();
    if (!process.waitForFinished(kTerminateGraceMs)) {
        process.kill();
        process.waitForFinished(-1);
    }
    drain(process, result);
}

} // namespace

Result run(const QString& program, const QStringList& arguments, std::optional<double> deadlineSeconds,
           std::stop_token stop) {
    Result result;
    if (stop.stop_requested()) {
        result.stopped = true;
        return result;
    }
    // Started now, the child would only race the passed deadline to its end.
    if (deadlineSeconds && !(*deadlineSeconds > 0)) {
        result.timedOut = true;
        return result;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return result;
    result.started = true;

    QDeadlineTimer deadline(QDeadlineTimer::Forever);
    if (deadlineSeconds && *deadlineSeconds < kLongestDeadlineSeconds)
        deadline = QDeadlineTimer(std::chrono::nanoseconds(std::llround(*deadlineSeconds * 1e9)));

    while (process.state() != QProcess::NotRunning) {
        if (stop.stop_requested()) {
            result.stopped = true;
            end(process, result);
            return result;
        }
        if (deadline.hasExpired()) {
            result.timedOut = true;
            end(process, result);
            return result;
        }
        const qint64 left = deadline.isForever() ? kPollStepMs : deadline.remainingTime();
        process.waitForFinished(static_cast<int>(std::clamp<qint64>(left, 0, kPollStepMs)));
        drain(process, result);
    }
    drain(process, result);
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace Process
