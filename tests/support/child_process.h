#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

// Runs `body` in a forked copy of this process and waits up to `timeoutMs`
// for it to end; a child still running then is killed. Returns the child's
// exit code, or nothing when it had to be killed or died of a signal. For
// work that may hang: the test fails instead of the suite stalling.
std::optional<int> runInChild(const std::function<int()>& body, int timeoutMs = 10000);

// The same for `count` children running at once; child i runs body(i).
std::vector<std::optional<int>> runInChildren(int count, const std::function<int(int)>& body, int timeoutMs = 10000);

// The exit code of a child that cannot set up what its test needs (a mount,
// say): the parent skips the test.
inline constexpr int kChildCannotRun = 77;

// Checks made in a forked child, whose own test assertions never reach the
// parent: each failure is printed, and the exit code tells the parent.
class ChildChecks {
public:
    void expect(bool ok, const QString& what);
    // 0 when every check held, else 1.
    int exitCode() const { return m_failed ? 1 : 0; }

private:
    bool m_failed = false;
};

} // namespace testing_support
