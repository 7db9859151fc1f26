#pragma once

#include "platform/dispatch.h"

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

// Waits until background work has returned, all but the `held` pieces a test
// holds on purpose, and the main loop has run what it handed back: a result
// that is to be dropped has been dropped by then, however slow the machine.
// False when that did not come within `timeoutMs`.
inline bool settle(int held = 0, int timeoutMs = 20000) {
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (!waitUntil([held] { return Dispatch::unfinishedBackgroundWork() <= held; }, int(deadline.remainingTime())))
            return false;
        drainMainQueue();
        // What ran on the main loop may have handed out more.
    } while (Dispatch::unfinishedBackgroundWork() > held);
    return true;
}

} // namespace testing_support
