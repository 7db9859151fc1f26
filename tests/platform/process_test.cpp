#include "platform/process.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

const QString kShell = QStringLiteral("/bin/sh");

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
// before the deadline is kept.
TEST(ProcessRun, StopsAChildThatOutlivesItsDeadline) {
    QElapsedTimer clock;
    clock.start();
    const auto result = shell(QStringLiteral("trap '' TERM; echo first; echo second; "
                                             "while :; do sleep 0.05; done"),
                              0.4);
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_EQ(result.standardOutput, "first\nsecond\n");
    EXPECT_GE(elapsed, 400);
    EXPECT_LT(elapsed, 10000);
}

TEST(ProcessRun, TerminatesAChildThatHonoursTheRequest) {
    const auto result = Process::run(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 0.1);
    ASSERT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    EXPECT_TRUE(result.standardOutput.isEmpty());
}

TEST(ProcessRun, ZeroDeadlineStopsAtTheFirstLook) {
    const auto result = Process::run(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 0.0);
    ASSERT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
}

// The application's quit stops a child that has no deadline, or a long one:
// it is ended and reaped, what it printed is kept; once stopped nothing starts.
TEST(ProcessRun, AStopRequestEndsTheChildAndStartsNoOther) {
    for (const std::optional<double> deadline : {std::optional<double>(), std::optional<double>(600.0)}) {
        SCOPED_TRACE(deadline ? "with a deadline" : "without a deadline");
        std::stop_source stop;
        QElapsedTimer clock;
        std::thread asker([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stop.request_stop();
        });
        clock.start();
        const auto result = shell(QStringLiteral("echo $$; exec sleep 60"), deadline, stop.get_token());
        const qint64 elapsed = clock.elapsed();
        asker.join();
        ASSERT_TRUE(result.started);
        EXPECT_TRUE(result.stopped);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_LT(elapsed, 30000);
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

// A background grandchild keeps the pipe open; the run still ends with its child.
TEST(ProcessRun, EndsWithTheChildEvenWhenAGrandchildHoldsThePipe) {
    QElapsedTimer clock;
    clock.start();
    const auto result = shell(QStringLiteral("sleep 20 & echo parent"), 60.0);
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "parent\n");
    EXPECT_LT(clock.elapsed(), 15000);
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
