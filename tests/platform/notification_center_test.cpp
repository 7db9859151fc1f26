/*
 * Tests NotificationCenter, where each observer is a callback for one notification name that is
 * tied to a QObject context. A post on the main thread calls the matching callbacks at once, in
 * the order they were registered. A post from another thread is delivered later on the main
 * thread. An observer goes away through removeObserver or when its context is destroyed. During a
 * delivery, removals take effect at once, while observers added during it first run on the next
 * post.
 */
#include "platform/notification_center.h"

#include "support/main_loop.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

using testing_support::waitUntil;

TEST(NotificationCenter, DeliversSynchronouslyInRegistrationOrder) {
    NotificationCenter center;
    QObject first, second;
    QStringList calls;
    // "second" is registered first so that delivery order can be told apart from declaration
    // order.
    center.addObserver(&second, "Changed",
                       [&](const QVariantMap& info) { calls << "second:" + info.value("kind").toString(); });
    center.addObserver(&first, "Changed",
                       [&](const QVariantMap& info) { calls << "first:" + info.value("kind").toString(); });
    center.addObserver(&first, "Other", [&](const QVariantMap&) { calls << "other"; });

    center.post("Changed", {{"kind", "settings"}});
    EXPECT_EQ(calls, QStringList({"second:settings", "first:settings"}));

    calls.clear();
    center.post("Unobserved");
    // Name matching is case-sensitive, so "changed" reaches no "Changed" observer.
    center.post("changed"); // names compare exactly
    EXPECT_TRUE(calls.isEmpty());
}

TEST(NotificationCenter, ObserverGoesWithItsContext) {
    NotificationCenter center;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    center.addObserver(context.get(), "Ping", [&](const QVariantMap&) { ++calls; });
    // The same context and name registered twice gives two observers, with no merging.
    center.addObserver(context.get(), "Ping", [&](const QVariantMap&) { ++calls; });
    center.post("Ping");
    EXPECT_EQ(calls, 2);

    // Destroying the context removes both of its observers.
    context.reset();
    center.post("Ping");
    EXPECT_EQ(calls, 2);
}

// The centre is destroyed first; the context's later destruction must not reach the destroyed
// centre.
TEST(NotificationCenter, ContextMayOutliveTheCentre) {
    QObject context;
    {
        NotificationCenter center;
        center.addObserver(&context, "Ping", [](const QVariantMap&) {});
    }
    // Destroying the context afterwards must not reach the gone centre.
}

TEST(NotificationCenter, ExplicitRemoval) {
    NotificationCenter center;
    QObject a, b;
    QStringList calls;
    center.addObserver(&a, "One", [&](const QVariantMap&) { calls << "a1"; });
    center.addObserver(&a, "Two", [&](const QVariantMap&) { calls << "a2"; });
    center.addObserver(&b, "One", [&](const QVariantMap&) { calls << "b1"; });

    // Removal with a name drops only that name for that context; removal without one drops every
    // observer of the context.
    center.removeObserver(&a, "One");
    center.post("One");
    center.post("Two");
    EXPECT_EQ(calls, QStringList({"b1", "a2"}));

    calls.clear();
    center.removeObserver(&a);
    center.removeObserver(&a); // twice is harmless
    center.post("One");
    center.post("Two");
    EXPECT_EQ(calls, QStringList({"b1"}));

    // Re-adding after removal works and is still tied to the context.
    center.addObserver(&a, "Two", [&](const QVariantMap&) { calls << "a2 again"; });
    center.post("Two");
    EXPECT_EQ(calls, QStringList({"b1", "a2 again"}));
}

TEST(NotificationCenter, ChangesDuringDelivery) {
    NotificationCenter center;
    QObject self, later, added, nested;
    auto doomed = std::make_unique<QObject>();
    QStringList calls;

    center.addObserver(&self, "Go", [&](const QVariantMap&) {
        calls << "self";
        center.removeObserver(&self);  // removes itself while running
        center.removeObserver(&later); // and one that has not run yet
        center.addObserver(&added, "Go", [&](const QVariantMap&) { calls << "added"; });
    });
    center.addObserver(&later, "Go", [&](const QVariantMap&) { calls << "later"; });
    center.addObserver(doomed.get(), "Go", [&](const QVariantMap&) {
        calls << "doomed";
        doomed.reset(); // destroys its own context while running
        center.post("Nested");
    });
    center.addObserver(&nested, "Nested", [&](const QVariantMap&) { calls << "nested"; });

    // Trace: "self" runs and removes itself and "later", so "later" is skipped; "doomed" destroys
    // its own context and posts "Nested", which is delivered at once inside this post; "added" was
    // registered during the post and does not run yet.
    center.post("Go");
    EXPECT_EQ(calls, QStringList({"self", "doomed", "nested"}));

    calls.clear();
    // Only "added" is left for "Go", since the other three observers were removed or lost their
    // context.
    center.post("Go");
    EXPECT_EQ(calls, QStringList({"added"}));
}

TEST(NotificationCenter, PostFromAnotherThreadIsDeliveredOnTheMainThread) {
    NotificationCenter center;
    QObject context;
    QVariantMap received;
    bool onMain = false;
    center.addObserver(&context, "Done", [&](const QVariantMap& info) {
        received = info;
        onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    // The thread is joined before waiting, and the callback can only run once waitUntil spins the
    // main loop, which also lets onMain check the thread.
    std::thread([&] { center.post("Done", {{"bytes", qint64(42)}}); }).join();
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(received.value("bytes").toLongLong(), 42);
}

TEST(NotificationCenter, QueuedPostToAGoneCentreIsDropped) {
    auto center = std::make_unique<NotificationCenter>();
    // The post is queued for the main thread, and the centre is destroyed before the queue is
    // drained; the test passes if draining delivers nothing to the destroyed centre.
    std::thread([&] { center->post("Late"); }).join();
    center.reset();
    testing_support::drainMainQueue();
}

TEST(NotificationCenter, SharedIsOneCentre) {
    EXPECT_EQ(&NotificationCenter::shared(), &NotificationCenter::shared());
    QObject context;
    int calls = 0;
    // A distinct name keeps other observers of the shared centre from being reached.
    NotificationCenter::shared().addObserver(&context, "DuskmereTestPing", [&](const QVariantMap&) { ++calls; });
    NotificationCenter::shared().post("DuskmereTestPing");
    EXPECT_EQ(calls, 1);
}
