#include "platform/process.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>
#include <vector>

namespace {

const QString kShell = QStringLiteral("/bin/sh");
// A child that is asked to end gets a short grace before it is killed; however
// busy the machine, the run ends well within this.
constexpr qint64 kEndsWithinMs = 5000;

Process::Result shell(const QString& script, std::optional<double> deadline = std::nullopt, std::stop_token stop = {}) {
    return Process::run(kShell, {QStringLiteral("-c"), script}, deadline, std::move(stop));
}

QByteArray repeated(const QByteArray& line, qint64 size) {
    QByteArray out;
    while (out.size() < size)
        out += line;
    out.truncate(size);
    return out;
}

} // namespace

// Both pipes carry more than a pipe buffer holds; stdout must still arrive whole.
TEST(ProcessRun, CollectsLargeOutputWhileStandardErrorIsLarge) {
    const auto result = shell(QStringLiteral("yes 0123456789abcdef | head -c 204800 >&2;"
                                             "yes 0123456789abcdef | head -c 204800;"
                                             "yes 0123456789abcdef | head -c 204800 >&2;"
                                             "exit 3"),
                              30.0);
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.standardOutput.size(), 204800);
    EXPECT_EQ(result.standardOutput, repeated("0123456789abcdef\n", 204800));
}

TEST(ProcessRun, WithoutDeadlineWaitsForTheChild) {
    const auto result = shell(QStringLiteral("sleep 0.3; printf done"));
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "done");
}

// The child ignores the polite request, so it must be killed; what it printed
// before its end is kept.
TEST(ProcessRun, StopsAChildThatOutlivesItsDeadline) {
    const QTemporaryDir folder;
    const QString printed = folder.filePath(QStringLiteral("printed"));
    // A deadline is wall time: should a busy machine hold the shell back until
    // its end, so that it never printed, the run is tried with a longer one.
    for (int deadlineMs = 400;; deadlineMs *= 2) {
        QElapsedTimer clock;
        clock.start();
        const auto result = Process::run(kShell,
                                         {QStringLiteral("-c"),
                                          QStringLiteral("trap '' TERM; echo first; echo second; : > \"$0\"; "
                                                         "while :; do sleep 0.05; done"),
                                          printed},
                                         deadlineMs / 1000.0);
        const qint64 elapsed = clock.elapsed();
        ASSERT_TRUE(result.started);
        EXPECT_TRUE(result.timedOut);
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_GE(elapsed, deadlineMs);
        EXPECT_LT(elapsed, deadlineMs + kEndsWithinMs);
        if (QFileInfo::exists(printed) || deadlineMs >= 6400) {
            EXPECT_EQ(result.standardOutput, "first\nsecond\n");
            break;
        }
    }
}

TEST(ProcessRun, TerminatesAChildThatHonoursTheRequest) {
    const auto result = Process::run(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 0.1);
    ASSERT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_TRUE(result.standardOutput.isEmpty());
}

// Started, a child would race a deadline that has passed already to its end:
// the outcome would depend on how busy the machine is.
TEST(ProcessRun, ADeadlinePassedAlreadyStartsNothing) {
    const QTemporaryDir folder;
    const QString ran = folder.filePath(QStringLiteral("ran"));
    for (const double deadline : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(deadline);
        const auto result = Process::run(kShell, {QStringLiteral("-c"), QStringLiteral(": > \"$0\""), ran}, deadline);
        EXPECT_FALSE(result.started);
        EXPECT_TRUE(result.timedOut);
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_FALSE(QFileInfo::exists(ran));
    }
}

// The application's quit stops a child that has no deadline, or a long one,
// even one that ignores the polite request: it is ended and reaped, what it
// printed is kept; once stopped nothing starts.
TEST(ProcessRun, AStopRequestEndsTheChildAndStartsNoOther) {
    for (const std::optional<double> deadline : {std::optional<double>(), std::optional<double>(600.0)}) {
        SCOPED_TRACE(deadline ? "with a deadline" : "without a deadline");
        const QTemporaryDir folder;
        const QString printed = folder.filePath(QStringLiteral("printed"));
        std::stop_source stop;
        QElapsedTimer sinceAsked;
        // Asks once the child has printed, however long it took to start.
        std::thread asker([&stop, &printed, &sinceAsked] {
            const QDeadlineTimer hangGuard(30000);
            while (!QFileInfo::exists(printed) && !hangGuard.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sinceAsked.start();
            stop.request_stop();
        });
        const auto result = Process::run(
            kShell, {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo $$; : > \"$0\"; exec sleep 60"), printed},
            deadline, stop.get_token());
        asker.join();
        EXPECT_LT(sinceAsked.elapsed(), kEndsWithinMs);
        ASSERT_TRUE(result.started);
        EXPECT_TRUE(result.stopped);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, -1);
        const QByteArray pid = result.standardOutput.trimmed();
        ASSERT_FALSE(pid.isEmpty());
        EXPECT_FALSE(QFileInfo::exists("/proc/" + QString::fromLatin1(pid))); // ended and reaped
    }

    std::stop_source stopped;
    stopped.request_stop();
    const auto result = shell(QStringLiteral("printf ran"), 10.0, stopped.get_token());
    EXPECT_FALSE(result.started);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.standardOutput.isEmpty());
}

TEST(ProcessRun, MissingOrUnrunnableProgramDoesNotStart) {
    for (const QString& program : {QStringLiteral("/nonexistent/duskmere-tool"), QStringLiteral("/etc/hostname"),
                                   QStringLiteral("/tmp"), QString()}) {
        SCOPED_TRACE(program.toStdString());
        const auto result = Process::run(program, {QStringLiteral("-x")}, 2.0);
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_TRUE(result.standardOutput.isEmpty());
    }
}

TEST(ProcessRun, ArgumentsArePassedLiterally) {
    const QStringList arguments = {QStringLiteral("two words"),
                                   QStringLiteral("it's"),
                                   QStringLiteral("\"quoted\""),
                                   QStringLiteral("$HOME"),
                                   QStringLiteral("*"),
                                   QStringLiteral("a;b|c&&d"),
                                   QStringLiteral("`id`"),
                                   QString(),
                                   QStringLiteral("caf\u00e9 \u65e5\u672c")};
    QStringList printfArguments = {QStringLiteral("%s\\n")};
    printfArguments += arguments;
    const auto result = Process::run(QStringLiteral("/usr/bin/printf"), printfArguments, 10.0);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(result.standardOutput), arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Standard input is empty, so a tool that reads it does not hang.
TEST(ProcessRun, StandardInputIsEmpty) {
    const auto result = Process::run(QStringLiteral("/bin/cat"), {}, 10.0);
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.standardOutput.isEmpty());
}

TEST(ProcessRun, ChildKilledBySignalHasNoExitCode) {
    const auto result = shell(QStringLiteral("printf partial; kill -KILL $$"), 10.0);
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.standardOutput, "partial");
}

// A background grandchild keeps the pipe open for longer than the deadline;
// the run still ends with its child, before the deadline.
TEST(ProcessRun, EndsWithTheChildEvenWhenAGrandchildHoldsThePipe) {
    const auto result = shell(QStringLiteral("sleep 600 & echo $!; echo parent"), 60.0);
    const QList<QByteArray> lines = result.standardOutput.split('\n');
    if (const qint64 grandchild = lines.value(0).toLongLong(); grandchild > 0)
        ::kill(pid_t(grandchild), SIGKILL);
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(lines.value(1), "parent");
}

// Probes size several folders at once, each from its own thread.
TEST(ProcessRun, RunsFromSeveralThreadsAtOnce) {
    constexpr int kThreads = 6;
    std::vector<Process::Result> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&results, i] {
            for (int round = 0; round < 5; ++round)
                results[i] =
                    Process::run(QStringLiteral("/usr/bin/printf"), {QStringLiteral("%s"), QString::number(i)}, 30.0);
        });
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_TRUE(results[i].started);
        EXPECT_EQ(results[i].standardOutput, QByteArray::number(i));
    }
}
