#pragma once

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

} // namespace testing_support
