#include "platform/quit_signals.h"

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

} // namespace

TEST(QuitSignals, EachSignalBecomesOneRequestOnTheMainThread) {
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
