#pragma once

#include "engine/large_file_item.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

// Finds the large files and packages in the home folder that have not been
// opened for two weeks: the metadata search merged with a bounded walk of
// nine home folders. Synchronous, stateless, never fails outward.
namespace LargeFilesProbe {

inline constexpr int kMaxResults = 40;
inline constexpr int kMaxEntriesPerRoot = 8000;
inline constexpr qint64 kStaleSeconds = 1209600; // 14 days
inline constexpr double kPackageSizeDeadline = 3.0;
inline constexpr double kSearchDeadline = 12.0;

// At most 40 records, largest first. `home` is the home folder's path. Once
// `stop` is requested it ends soon after (a child process within one polling
// step, the walk after the folder in hand) with no records.
QList<LargeFileItem> scan(qint64 minBytes, const QString& home, std::stop_token stop = {});
QList<LargeFileItem> scan(qint64 minBytes);

QStringList spotlightPaths(qint64 minBytes, const QString& home, std::stop_token stop = {});
QStringList walkFallbackPaths(qint64 minBytes, const QString& home, std::stop_token stop = {});
// The walk of one folder, examining at most `maxEntries` entries.
QStringList walkRoot(const QString& root, qint64 minBytes, int maxEntries = kMaxEntriesPerRoot);

bool isPackage(const QString& path);
std::optional<QDateTime> lastOpenedDate(const QString& path);
QString ageLabel(const QDateTime& since, const QDateTime& now = QDateTime::currentDateTimeUtc());
QString kind(const QString& path);

// Fragments that keep a path out of the list, in the order they are tested.
const QStringList& excludedFragments();
bool isExcluded(const QString& path);
// The folder shown for an item: "~" forms inside the home folder.
QString shownParent(const QString& fullPath, const QString& home);
// The lines of the metadata search's output, empty ones dropped.
QStringList splitLines(const QByteArray& output);

} // namespace LargeFilesProbe
