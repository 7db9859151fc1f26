#include "platform/quit_signals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe lives as long as the process, so a handler running while a watcher
// goes away never writes to a closed, perhaps reused, descriptor.
int g_readEnd = -1;
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

std::array<struct sigaction, kSignals.size()> g_earlier{};
// A signal ignored when the process started (nohup, a shell's background job)
// keeps being ignored: the user asked for the program to outlive it.
std::array<bool, kSignals.size()> g_replaced{};
bool g_installed = false;

void onSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    const int fd = g_writeEnd.load(std::memory_order_relaxed);
    // A full pipe already holds a request, so a failed write loses nothing.
    if (fd >= 0) {
        const ssize_t written = ::write(fd, &byte, 1);
        Q_UNUSED(written);
    }
    errno = savedErrno;
}

bool ensurePipe() {
    if (g_readEnd >= 0)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_readEnd = ends[0];
    g_writeEnd.store(ends[1]);
    return true;
}

// The signal numbers written since the last read.
std::vector<int> takePending() {
    std::vector<int> numbers;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = ::read(g_readEnd, bytes, sizeof bytes);
        if (n > 0) {
            numbers.insert(numbers.end(), bytes, bytes + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return numbers;
    }
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (g_installed) {
        qWarning("QuitSignals: the signals are watched already");
        return;
    }
    if (!ensurePipe()) {
        qWarning("QuitSignals: no pipe for the signal handler; signals keep their usual effect");
        return;
    }
    takePending(); // requests meant for an earlier watcher

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i)
        g_replaced[i] = ::sigaction(kSignals[i], nullptr, &g_earlier[i]) == 0 && g_earlier[i].sa_handler != SIG_IGN &&
                        ::sigaction(kSignals[i], &action, nullptr) == 0;
    g_installed = true;

    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPending);
    m_watching = true;
}

QuitSignals::~QuitSignals() {
    if (!m_watching)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (g_replaced[i])
            ::sigaction(kSignals[i], &g_earlier[i], nullptr);
    g_replaced = {};
    g_installed = false;
}

void QuitSignals::readPending() {
    for (const int number : takePending())
        Q_EMIT quitRequested(number);
}
