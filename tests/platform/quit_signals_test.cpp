#include "platform/quit_signals.h"

#include "support/child_process.h"
#include "support/main_loop.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using testing_support::waitUntil;

struct Received {
    std::vector<int> numbers;
    bool allOnTheMainThread = true;
};

void record(QuitSignals& watcher, Received& received) {
    QObject::connect(&watcher, &QuitSignals::quitRequested, &watcher, [&received](int number) {
        received.numbers.push_back(number);
        received.allOnTheMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
    });
}

volatile sig_atomic_t g_earlierHandlerRan = 0;

// Run by hand from a script's background job, this process starts with SIGINT
// ignored, and the watcher would rightly leave it so.
void handleByDefault() {
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::signal(number, SIG_DFL);
}

} // namespace

TEST(QuitSignals, EachSignalBecomesOneRequestOnTheMainThread) {
    handleByDefault();
    QuitSignals watcher;
    ASSERT_TRUE(watcher.isWatching());
    Received received;
    record(watcher, received);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        received.numbers.clear();
        // Sent from another thread, as the system may deliver it to any.
        std::thread([number] { ::kill(::getpid(), number); }).join();
        ASSERT_TRUE(waitUntil([&] { return !received.numbers.empty(); }));
        EXPECT_EQ(received.numbers, std::vector<int>{number});
    }
    EXPECT_TRUE(received.allOnTheMainThread);
}

// A logout may repeat its SIGTERM while the quit waits for a removal: the
// process lives on and each is one more request.
TEST(QuitSignals, FurtherSignalsAreFurtherRequestsNeverAnAbruptEnd) {
    handleByDefault();
    QuitSignals watcher;
    ASSERT_TRUE(watcher.isWatching());
    Received received;
    record(watcher, received);
    for (int i = 0; i < 3; ++i)
        ::kill(::getpid(), SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return received.numbers.size() == 3; }));
    EXPECT_EQ(received.numbers, std::vector<int>(3, SIGTERM));
}

TEST(QuitSignals, EndingTheWatcherPutsTheEarlierHandlingBack) {
    struct sigaction earlier {};
    earlier.sa_handler = [](int) { g_earlierHandlerRan = 1; };
    sigemptyset(&earlier.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(::sigaction(SIGHUP, &earlier, &saved), 0);
    {
        QuitSignals watcher;
        ASSERT_TRUE(watcher.isWatching());
        QuitSignals second; // one watcher per process
        EXPECT_FALSE(second.isWatching());
    }
    // A request the old watcher never read does not reach a new one.
    {
        QuitSignals watcher;
        ::kill(::getpid(), SIGINT);
    }
    {
        QuitSignals watcher;
        Received received;
        record(watcher, received);
        QCoreApplication::processEvents();
        EXPECT_TRUE(received.numbers.empty());
    }
    ::kill(::getpid(), SIGHUP);
    EXPECT_TRUE(waitUntil([] { return g_earlierHandlerRan == 1; }));
    ::sigaction(SIGHUP, &saved, nullptr);
}

// Started under nohup or as a shell's background job, the program finds SIGHUP
// and SIGINT ignored: it must outlive its terminal, while a logout's SIGTERM
// still quits it. When the watcher ends, the ignored ones are still ignored and
// SIGTERM has its earlier handler back. In a child, so that this process keeps
// its own handling.
TEST(QuitSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    const std::optional<int> exit = testing_support::runInChild([] {
        testing_support::ChildChecks checks;
        ::signal(SIGHUP, SIG_IGN);
        ::signal(SIGINT, SIG_IGN);
        struct sigaction earlier {};
        earlier.sa_handler = [](int) { g_earlierHandlerRan = 1; };
        sigemptyset(&earlier.sa_mask);
        ::sigaction(SIGTERM, &earlier, nullptr);
        {
            QuitSignals watcher;
            checks.expect(watcher.isWatching(), QStringLiteral("the watcher watches"));
            Received received;
            record(watcher, received);
            // Each handler has run by the time raise() returns, so a request for
            // SIGHUP or SIGINT would be in the pipe before SIGTERM's.
            for (const int number : {SIGHUP, SIGINT, SIGTERM})
                ::raise(number);
            checks.expect(waitUntil([&] { return !received.numbers.empty(); }), QStringLiteral("SIGTERM asks to quit"));
            testing_support::drainMainQueue();
            checks.expect(received.numbers == std::vector<int>{SIGTERM},
                          QStringLiteral("%1 requests instead of SIGTERM's alone").arg(received.numbers.size()));
        }
        for (const int number : {SIGHUP, SIGINT}) {
            struct sigaction now {};
            ::sigaction(number, nullptr, &now);
            checks.expect(now.sa_handler == SIG_IGN, QStringLiteral("signal %1 is still ignored").arg(number));
        }
        ::raise(SIGTERM);
        checks.expect(g_earlierHandlerRan == 1, QStringLiteral("SIGTERM has its earlier handler back"));
        return checks.exitCode();
    });
    EXPECT_EQ(exit, 0);
}
