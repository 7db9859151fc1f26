/*
 * Runs work on the Qt main thread, on the main thread after a delay, or on a pool of background
 * threads, and tracks groups of such work. mainAsync posts through the application object's event
 * queue, and mainAfter starts a precise single-shot timer there. globalAsync hands work to one
 * shared Executor, whose threads live on for five idle seconds and are joined by whichever later
 * call comes first. Group keeps a shared count that async raises before queuing and lowers after
 * the work has run; reaching zero wakes waiters and posts stored notifications to the main thread.
 * concurrentPerform splits an index range between the caller and background helpers.
 */
#include "dispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Dispatch {
namespace {

// A thread pool that never makes work wait for a busy thread: when every
// thread is busy, submitting starts another one. Work that blocks on other
// work (a group wait inside a background task) therefore cannot deadlock.
class Executor {
public:
    static Executor& instance() {
        static Executor executor;
        return executor;
    }

    ~Executor() { shutdown(); }

    // A thread is started only when the queue holds more work than there are idle threads to take
    // it; otherwise one idle thread is woken. Threads that retired since an earlier call are
    // joined after the lock is released.
    void submit(std::function<void()> work) {
        std::vector<std::thread> done;
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(work));
            ++m_unfinished;
            if (static_cast<qsizetype>(m_queue.size()) > m_idle) {
                try {
                    // The new thread's run first takes the mutex held here, so its entry in
                    // m_threads exists before it can look for it on retiring.
                    std::thread thread([this] { run(); });
                    const auto id = thread.get_id();
                    m_threads.emplace(id, std::move(thread));
                } catch (const std::system_error&) {
                    // Out of threads: the work waits for one that is running.
                    qWarning("Dispatch: cannot start a background thread; work queued");
                }
            } else {
                m_wake.notify_one();
            }
            done.swap(m_finished);
        }
        for (std::thread& t : done)
            t.join();
    }

    int threadCount() {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_threads.size());
    }

    int unfinished() {
        std::lock_guard lock(m_mutex);
        return m_unfinished;
    }

    // Lets every thread finish the queued work and joins them all. Work that
    // is submitted meanwhile still runs; the executor stays usable afterwards.
    void shutdown() {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        const auto self = std::this_thread::get_id();
        // Repeats because work submitted during the joins can start new threads; the loop ends
        // only once no live or retired thread is left.
        for (;;) {
            std::vector<std::thread> joinable;
            joinable.swap(m_finished);
            for (auto& [id, thread] : m_threads)
                joinable.push_back(std::move(thread));
            m_threads.clear();
            if (joinable.empty())
                break;
            lock.unlock();
            for (std::thread& t : joinable) {
                if (t.get_id() == self)
                    t.detach(); // exit was reached from inside a task
                else
                    t.join();
            }
            lock.lock();
        }
        m_stopping = false;
    }

private:
    Executor() {
        // Join before the application object goes away, while work that
        // still hops onto the main queue has a target.
        if (QCoreApplication::instance())
            qAddPostRoutine([] { Executor::instance().shutdown(); });
    }

    // Each thread takes work from the shared queue until it has waited kIdleLifetime with nothing
    // to do, or shutdown finds the queue empty.
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_queue.empty()) {
                std::function<void()> work = std::move(m_queue.front());
                m_queue.pop_front();
                lock.unlock();
                work();
                work = nullptr; // captures die outside the lock
                lock.lock();
                // Lowered only after the work has returned, so unfinished counts running work as
                // well as queued.
                --m_unfinished;
                continue;
            }
            if (m_stopping)
                break;
            ++m_idle;
            // woken is false only after a timeout with an empty queue and no shutdown, which
            // retires the thread.
            const bool woken = m_wake.wait_for(lock, kIdleLifetime, [this] { return !m_queue.empty() || m_stopping; });
            --m_idle;
            if (!woken)
                break;
        }
        // Retire: someone else joins this thread (the next submit or shutdown).
        auto it = m_threads.find(std::this_thread::get_id());
        // A thread that shutdown has already moved out of m_threads is joined there and is not
        // found here.
        if (it != m_threads.end()) {
            m_finished.push_back(std::move(it->second));
            m_threads.erase(it);
        }
    }

    static constexpr std::chrono::seconds kIdleLifetime{5};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    qsizetype m_idle = 0;
    int m_unfinished = 0; // queued or running
    bool m_stopping = false;
    std::unordered_map<std::thread::id, std::thread> m_threads;
    std::vector<std::thread> m_finished;
};

// Rounds up so a short positive delay never becomes 0: 0.0004 seconds gives 1 ms, 1.2 gives 1200;
// zero, negative and NaN give 0, and very long delays stop at INT_MAX.
int milliseconds(double seconds) {
    if (!(seconds > 0)) // also NaN
        return 0;
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

} // namespace

bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void mainAsync(std::function<void()> work) {
    if (!work)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        qWarning("Dispatch::mainAsync: no application object; work dropped");
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void mainAfter(double seconds, std::function<void()> work) {
    if (!work)
        return;
    // The deadline counts from this call, also when the timer can only be
    // started after a hop onto the main thread.
    const QDeadlineTimer deadline(milliseconds(seconds), Qt::PreciseTimer);
    // The timer gets what remains of the deadline: asking for 2 seconds with a 30 ms hop starts a
    // 1970 ms timer, and a passed deadline starts one of 0.
    auto start = [deadline, work = std::move(work)]() mutable {
        QTimer::singleShot(int(deadline.remainingTime()), Qt::PreciseTimer, QCoreApplication::instance(),
                           std::move(work));
    };
    if (isMainThread())
        start();
    else
        mainAsync(std::move(start));
}

std::shared_ptr<WorkItem> WorkItem::make(std::function<void()> work) {
    return std::shared_ptr<WorkItem>(new WorkItem(std::move(work)));
}

WorkItem::WorkItem(std::function<void()> work) : m_work(std::move(work)) {}

void WorkItem::cancel() { m_cancelled.store(true); }

bool WorkItem::isCancelled() const { return m_cancelled.load(); }

// Cancelling stops only work that has not yet started; a cancel during m_work does not interrupt
// it.
void WorkItem::perform() {
    if (!isCancelled() && m_work)
        m_work();
}

void mainAfter(double seconds, std::shared_ptr<WorkItem> item) {
    if (!item)
        return;
    // The lambda holds the item until the timer fires, so any holder can still cancel it until
    // then.
    mainAfter(seconds, [item = std::move(item)] { item->perform(); });
}

void globalAsync(std::function<void()> work) {
    if (work)
        Executor::instance().submit(std::move(work));
}

int backgroundThreadCount() { return Executor::instance().threadCount(); }

int unfinishedBackgroundWork() { return Executor::instance().unfinished(); }

// Shared by every copy of a Group, including those captured by async, so all of them see one
// count.
struct Group::State {
    std::mutex mutex;
    std::condition_variable empty;
    qint64 count = 0;
    std::vector<std::function<void()>> notifications;
};

Group::Group() : m_state(std::make_shared<State>()) {}

void Group::enter() {
    std::lock_guard lock(m_state->mutex);
    ++m_state->count;
}

void Group::leave() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->count == 0) {
            qWarning("Dispatch::Group::leave without a matching enter; ignored");
            return;
        }
        // Waiters and stored notifications are released only when the count reaches zero.
        if (--m_state->count > 0)
            return;
        ready.swap(m_state->notifications);
        m_state->empty.notify_all();
    }
    for (auto& work : ready)
        mainAsync(std::move(work));
}

void Group::async(std::function<void()> work) {
    // enter comes before queuing, so a wait started right after async returns cannot see zero
    // while the work is pending.
    enter();
    globalAsync([group = *this, work = std::move(work)]() mutable {
        if (work)
            work();
        // The captures are destroyed before leave, so a waiter woken by it finds them gone.
        work = nullptr;
        group.leave();
    });
}

void Group::wait() {
    std::unique_lock lock(m_state->mutex);
    m_state->empty.wait(lock, [this] { return m_state->count == 0; });
}

bool Group::wait(double timeoutSeconds) {
    std::unique_lock lock(m_state->mutex);
    // Bounded so the deadline cannot overflow the clock.
    constexpr double kLongest = 365.0 * 24 * 3600;
    // A timeout of zero or less, or NaN, checks the count once without waiting; true means the
    // group was empty.
    const auto timeout = std::chrono::duration<double>(timeoutSeconds > 0 ? std::min(timeoutSeconds, kLongest) : 0.0);
    return m_state->empty.wait_for(lock, timeout, [this] { return m_state->count == 0; });
}

void Group::notifyMain(std::function<void()> work) {
    if (!work)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        // With work outstanding the notification waits for the last leave; with none it is posted
        // at once.
        if (m_state->count > 0) {
            m_state->notifications.push_back(std::move(work));
            return;
        }
    }
    mainAsync(std::move(work));
}

void concurrentPerform(int iterations, const std::function<void(int)>& body) {
    if (iterations <= 0 || !body)
        return;

    // Helpers that start late find the index exhausted and touch only this
    // shared state, never `body`, which lives in the caller's frame.
    struct Loop {
        std::atomic<int> next{0};
        std::atomic<int> finished{0};
        int iterations = 0;
        const std::function<void(int)>* body = nullptr;
        std::mutex mutex;
        std::condition_variable done;
    };
    auto loop = std::make_shared<Loop>();
    loop->iterations = iterations;
    loop->body = &body;

    auto drain = [](Loop& l) {
        for (;;) {
            const int i = l.next.fetch_add(1);
            if (i >= l.iterations)
                return;
            (*l.body)(i);
            // Only the call that completes the last index notifies, and it holds the mutex so the
            // caller cannot miss it between its check and its wait.
            if (l.finished.fetch_add(1) + 1 == l.iterations) {
                std::lock_guard lock(l.mutex);
                l.done.notify_all();
            }
        }
    };

    const int cores = std::max(1, QThread::idealThreadCount());
    // The caller drains too, so helpers is one fewer than the threads used: 3 iterations on 8
    // cores give 2 helpers, and 1 iteration gives none.
    const int helpers = std::min(iterations, cores) - 1;
    for (int h = 0; h < helpers; ++h)
        globalAsync([loop, drain] { drain(*loop); });
    drain(*loop);

    std::unique_lock lock(loop->mutex);
    // Returns only when every index has finished, so no helper is still running body once the
    // caller's frame is gone.
    loop->done.wait(lock, [&] { return loop->finished.load() == iterations; });
}

} // namespace Dispatch
