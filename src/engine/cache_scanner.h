#pragma once

#include "engine/cache_item.h"
#include "engine/never_touch.h"
#include "engine/scan_progress.h"

#include <QList>
#include <QString>

#include <functional>
#include <stop_token>

// Turns the cache catalog into findings: walks its rows, breaks the expandable
// folders into one candidate per child, leaves out what the settings exclude,
// what the never-touch rules block (by name, and by where a location really
// is: a link never carries the scan elsewhere) and what the user protected, then measures
// each candidate and keeps those of at least 1,000,000 bytes.
namespace CacheScanner {

using ProgressHandler = std::function<void(const ScanProgress&)>;

inline constexpr qint64 minimumBytes = 1000 * 1000;
inline constexpr double measureTimeout = 4.0;

// Synchronous; runs on the caller's thread and calls `onProgress` there after
// every candidate and once more at the end. An empty `home` means the current
// user's home folder. Findings come largest first. A request on `stop` while
// it measures ends the scan within one polling step of the measuring tool,
// with no findings and no further report.
QList<CacheItem> scan(const QString& home, bool includeEveryday, bool includeBuilders, bool includeBackups,
                      const NeverTouch::ProtectedPaths& protectedPaths, const ProgressHandler& onProgress = {},
                      std::stop_token stop = {});

} // namespace CacheScanner
