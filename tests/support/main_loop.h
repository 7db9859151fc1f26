#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <functional>

namespace testing_support {

// Runs the main event loop until `done` holds or `timeoutMs` passes; returns
// whether it held. Work hopped onto the main queue runs while this waits.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    return QTest::qWaitFor(done, timeoutMs);
}

// Runs everything already queued on the main loop (and what that queues in turn, once).
inline void drainMainQueue() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace testing_support
