/*
 * Tests the Dispatch helpers: work posted to the main thread with mainAsync and mainAfter,
 * cancelling a WorkItem, the counting Group with enter, leave, wait, async and notifyMain,
 * concurrentPerform, and the retiring of idle background threads. Work posted to the main thread
 * does not run inline; it runs only when the main loop turns. For that reason the tests collect
 * its results with waitUntil or drainMainQueue instead of reading them right after posting.
 */
#include "platform/dispatch.h"

#include "support/main_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using testing_support::waitUntil;

namespace {

// Compares the calling thread with the thread that owns the application object.
bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

} // namespace

TEST(DispatchMain, HopsRunOnTheMainThreadInPostingOrder) {
    constexpr int kCount = 2000;
    // seen has no lock, so it only stays consistent if every push happens on the main thread;
    // offMain records any that did not.
    std::vector<int> seen; // touched on the main thread only
    std::atomic<bool> offMain{false};
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i)
            Dispatch::mainAsync([&seen, &offMain, i] {
                if (!onMainThread())
                    offMain = true;
                seen.push_back(i);
            });
    });
    // The poster thread is joined first, so all 2000 items are queued before the loop runs any of
    // them; the loop below then needs item i at position i.
    poster.join();
    ASSERT_TRUE(waitUntil([&] { return seen.size() == size_t(kCount); }));
    EXPECT_FALSE(offMain.load());
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(seen[size_t(i)], i);
}

TEST(DispatchMain, HopFromTheMainThreadWaitsForTheLoop) {
    bool ran = false;
    Dispatch::mainAsync([&] { ran = true; });
    EXPECT_FALSE(ran); // never run inline
    ASSERT_TRUE(waitUntil([&] { return ran; }));
}

TEST(DispatchMain, DelayedCallFiresAfterItsDelayNotBefore) {
    for (bool fromBackground : {false, true}) {
        SCOPED_TRACE(fromBackground ? "posted from a background thread" : "posted from the main thread");
        QElapsedTimer clock;
        // -1 means "not fired yet". The values are atomic because the background case schedules
        // from another thread.
        std::atomic<qint64> firedAfterMs{-1};
        std::atomic<bool> firedOnMain{false};
        auto schedule = [&] {
            Dispatch::mainAfter(0.3, [&] {
                firedOnMain = onMainThread();
                firedAfterMs = clock.elapsed();
            });
        };
        clock.start();
        if (fromBackground)
            std::thread(schedule).join();
        else
            schedule();
        // The clock started before the call, so an early firing shows however
        // busy the machine is.
        ASSERT_TRUE(waitUntil([&] { return firedAfterMs.load() >= 0; }));
        EXPECT_GE(firedAfterMs.load(), 300);
        EXPECT_TRUE(firedOnMain.load());
    }
}

TEST(DispatchMain, CancelledWorkItemDoesNotRun) {
    int cancelledRuns = 0;
    int keptRuns = 0;
    auto cancelled = Dispatch::WorkItem::make([&] { ++cancelledRuns; });
    auto kept = Dispatch::WorkItem::make([&] { ++keptRuns; });
    Dispatch::mainAfter(0.05, cancelled);
    Dispatch::mainAfter(0.05, kept);
    // Cancelled from another thread before its 0.05 s delay has passed.
    std::thread([&] { cancelled->cancel(); }).join();
    EXPECT_TRUE(cancelled->isCancelled());
    EXPECT_FALSE(kept->isCancelled());

    // Posted after the two 0.05 s items with a longer delay. The test relies on both of them
    // having had their turn by the time this one has run.
    bool later = false;
    Dispatch::mainAfter(0.2, [&] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_EQ(cancelledRuns, 0);
    EXPECT_EQ(keptRuns, 1);

    cancelled->perform(); // also when performed directly
    EXPECT_EQ(cancelledRuns, 0);
}

TEST(DispatchBackground, TasksBlockedOnEachOtherAllFinish) {
    // Each task waits for a gate that only the last task to start opens, so
    // all sixteen must run at once, whatever the number of cores.
    constexpr int kTasks = 16;
    Dispatch::Group gate;
    gate.enter();
    Dispatch::Group all;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < kTasks; ++i)
        all.async([&] {
            // fetch_add returns the old count, so only the sixteenth task sees 15 + 1 == kTasks
            // and opens the gate. If fewer than sixteen ran at once, the ones already started
            // would block and all.wait(60.0) would fail.
            if (started.fetch_add(1) + 1 == kTasks)
                gate.leave();
            gate.wait();
            ++finished;
        });
    ASSERT_TRUE(all.wait(60.0));
    EXPECT_EQ(finished.load(), kTasks);
}

TEST(DispatchBackground, CoordinatorWaitingInTheBackgroundIsNotStarved) {
    // Background tasks fan out into a group and wait for it, as a scan does.
    std::atomic<int> parts{0};
    bool notifiedOnMain = false;
    Dispatch::Group coordinators;
    for (int coordinator = 0; coordinator < 8; ++coordinator)
        coordinators.async([&] {
            Dispatch::Group inner;
            for (int i = 0; i < 4; ++i)
                inner.async([&] { ++parts; });
            // A background task blocking on its own inner group; eight coordinators times four
            // parts should give 32.
            inner.wait();
        });
    coordinators.notifyMain([&] { notifiedOnMain = onMainThread(); });
    ASSERT_TRUE(waitUntil([&] { return notifiedOnMain; }, 60000));
    EXPECT_EQ(parts.load(), 32);
}

TEST(DispatchGroup, WaitWithTimeoutAndNotify) {
    Dispatch::Group group;
    // A group that has never been entered counts as empty and reports done at once.
    EXPECT_TRUE(group.wait(0.0)); // empty at once

    group.enter();
    group.enter();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(group.wait(0.1));
    // Two members are still inside, so the wait times out; 90 rather than 100 allows for timer
    // slack.
    EXPECT_GE(clock.elapsed(), 90);

    int notified = 0;
    group.notifyMain([&] { ++notified; });
    group.leave();
    testing_support::drainMainQueue();
    // Even after the main queue is drained, the notification waits for the last member to leave.
    EXPECT_EQ(notified, 0); // one still inside
    EXPECT_FALSE(group.wait(0.0));

    // The lambda holds its own copy of the group, and the test relies on that copy leaving the
    // same count.
    std::thread([group]() mutable { group.leave(); }).join();
    EXPECT_TRUE(group.wait(0.0));
    ASSERT_TRUE(waitUntil([&] { return notified == 1; }));

    // A notification on an empty group still arrives through the main queue.
    group.notifyMain([&] { ++notified; });
    EXPECT_EQ(notified, 1);
    ASSERT_TRUE(waitUntil([&] { return notified == 2; }));

    group.enter();
    std::thread leaver([group]() mutable {
        QThread::msleep(50);
        group.leave();
    });
    // A timeout of 1e300 seconds must behave like waiting without a limit.
    EXPECT_TRUE(group.wait(1e300)); // an endless timeout is fine
    leaver.join();

    group.leave(); // unbalanced: ignored
    EXPECT_TRUE(group.wait(0.0));
    group.enter();
    // The ignored extra leave did not push the count below zero, so a single enter makes the group
    // busy again.
    EXPECT_FALSE(group.wait(0.0));
    group.leave();
}

TEST(DispatchGroup, WaitBlocksUntilBackgroundWorkIsDone) {
    Dispatch::Group group;
    std::atomic<int> done{0};
    for (int i = 0; i < 20; ++i)
        group.async([&] {
            QThread::msleep(5);
            ++done;
        });
    group.wait();
    EXPECT_EQ(done.load(), 20);
}

TEST(DispatchParallel, EveryIndexExactlyOnceIntoItsOwnSlot) {
    for (int iterations : {0, 1, 2, 7, 10000}) {
        SCOPED_TRACE(iterations);
        // Sized to at least one, so that zero iterations still gives valid vectors; the atomic
        // counters catch an index that is called twice.
        std::vector<std::atomic<int>> calls(size_t(std::max(iterations, 1)));
        std::vector<qint64> slots(size_t(std::max(iterations, 1)), -1);
        Dispatch::concurrentPerform(iterations, [&](int i) {
            calls[size_t(i)].fetch_add(1);
            slots[size_t(i)] = qint64(i) * i;
        });
        for (int i = 0; i < iterations; ++i) {
            ASSERT_EQ(calls[size_t(i)].load(), 1) << i;
            ASSERT_EQ(slots[size_t(i)], qint64(i) * i) << i;
        }
    }
}

TEST(DispatchParallel, WorksFromBackgroundWorkAndNested) {
    constexpr int kOuter = 6;
    constexpr int kInner = 50;
    // Twelve rows, one for each task and outer index pair: task 1 with o = 2 writes row 8, and its
    // values are 2 + i, which matches r % kOuter + i below.
    std::vector<std::vector<int>> results(kOuter * 2, std::vector<int>(kInner, 0));
    Dispatch::Group group;
    for (int task = 0; task < 2; ++task)
        group.async([&, task] {
            Dispatch::concurrentPerform(kOuter, [&](int o) {
                Dispatch::concurrentPerform(kInner,
                                            [&](int i) { results[size_t(task * kOuter + o)][size_t(i)] = o + i; });
            });
        });
    ASSERT_TRUE(group.wait(60.0));
    for (int r = 0; r < kOuter * 2; ++r)
        for (int i = 0; i < kInner; ++i)
            ASSERT_EQ(results[size_t(r)][size_t(i)], r % kOuter + i);
}

TEST(DispatchBackground, IdleThreadsRetire) {
    Dispatch::Group group;
    for (int i = 0; i < 4; ++i)
        group.async([] { QThread::msleep(20); });
    group.wait();
    // Right after the work at least one background thread exists; within 30 s all of them must
    // have gone.
    EXPECT_GE(Dispatch::backgroundThreadCount(), 1);
    EXPECT_TRUE(waitUntil([] { return Dispatch::backgroundThreadCount() == 0; }, 30000));
}
