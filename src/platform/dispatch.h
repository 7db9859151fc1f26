#pragma once

#include <atomic>
#include <functional>
#include <memory>

// Work queues: the main (Qt event) loop, an elastic background executor,
// groups of background work and a parallel loop.
//
// Threading: every function here may be called from any thread. Work handed
// to the main queue runs on the thread of the QCoreApplication, in the order
// it was posted from any one thread. Work posted before a QCoreApplication
// exists, or after it is gone, is dropped.
namespace Dispatch {

// Whether the caller runs on the thread of the application object (false without one).
bool isMainThread();

// Runs `work` on the main loop after everything already queued there.
void mainAsync(std::function<void()> work);

// Runs `work` on the main loop no sooner than `seconds` from now
// (negative counts as 0).
void mainAfter(double seconds, std::function<void()> work);

// A unit of work that can be cancelled before it runs. cancel() and
// isCancelled() may be called from any thread; cancelling a work item that is
// already running does not stop it.
class WorkItem {
public:
    static std::shared_ptr<WorkItem> make(std::function<void()> work);

    void cancel();
    bool isCancelled() const;
    // Runs the work unless the item was cancelled, on the calling thread.
    void perform();

private:
    explicit WorkItem(std::function<void()> work);

    std::function<void()> m_work;
    std::atomic<bool> m_cancelled{false};
};

// Performs `item` on the main loop after `seconds` unless it is cancelled by then.
void mainAfter(double seconds, std::shared_ptr<WorkItem> item);

// Runs `work` on a background thread. The executor starts a new thread
// whenever no idle one is free, so work that blocks waiting for other work
// never starves it, whatever the number of cores. Idle threads retire after a
// few seconds; at exit (when the QCoreApplication is destroyed, or at the end
// of the process) every thread is joined, so running work is waited for.
void globalAsync(std::function<void()> work);

// Number of background threads alive now (for tests and diagnostics).
int backgroundThreadCount();
// Background work handed over and not yet returned (for tests). At zero,
// everything that work handed to the main queue is there already.
int unfinishedBackgroundWork();

// A count of outstanding work. Copies share one count, so a Group can be
// captured by value in the work it tracks. All members are thread-safe.
class Group {
public:
    Group();

    void enter();
    // Unbalanced calls (more leaves than enters) are ignored with a warning.
    void leave();
    // enter(), then runs `work` in the background and leaves when it returns.
    void async(std::function<void()> work);
    // Blocks until the count is zero. Never call it on the main thread while
    // the work it waits for needs the main loop.
    void wait();
    // As wait(), giving up after `timeoutSeconds`; true when the count reached zero.
    bool wait(double timeoutSeconds);
    // Runs `work` on the main loop once the count is zero (at once, through
    // the main queue, when it is zero already).
    void notifyMain(std::function<void()> work);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Calls body(i) for every i in [0, iterations), spread over one task per
// core; the calling thread takes part. Returns when every call has returned.
// Safe to call from background work. `body` must be thread-safe; typically
// each call writes only its own slot of a result array.
void concurrentPerform(int iterations, const std::function<void(int)>& body);

} // namespace Dispatch
