#pragma once

#include "engine/disk_info.h"
#include "engine/map_child.h"
#include "engine/map_slice.h"

#include <QList>
#include <QString>

#include <functional>
#include <stop_token>

// Splits the used space of the disk into areas with their largest parts.
// Synchronous and slow (one size-measuring child at a time); both callbacks
// run on the calling thread.
namespace StorageMapProbe {

struct Result {
    QList<MapSlice> slices;
};

using ProgressCallback = std::function<void(double fraction, const QString& label)>;

// The folders measured. The defaults are the fixed system folders and the
// current user's home folder.
struct Locations {
    QString home;
    QString applications = QStringLiteral("/Applications");
    QString systemApplications = QStringLiteral("/System/Applications");
    QString libraryApplicationSupport = QStringLiteral("/Library/Application Support");
    QString libraryFrameworks = QStringLiteral("/Library/Frameworks");
    QString libraryDeveloper = QStringLiteral("/Library/Developer");
    // How the Pictures size is found; the default asks the Pictures-size probe.
    std::function<qint64(const std::function<void()>& onAwaitingAllow)> picturesBytes;
};

// The locations of this process: the current user's home folder and the system folders.
Locations defaultLocations();

Result measure(const DiskInfo& disk, const ProgressCallback& onProgress = {},
               const std::function<void()>& onAwaitingFinderAllow = {});
// Once `stop` is requested every measurement still to come gives 0 at once
// and the one running ends within one polling step; the result is empty.
Result measure(const DiskInfo& disk, const ProgressCallback& onProgress,
               const std::function<void()>& onAwaitingFinderAllow, const Locations& locations,
               std::stop_token stop = {});

QList<MapChild> applicationChildren(int limit);
QList<MapChild> applicationChildren(int limit, const Locations& locations, std::stop_token stop = {});

QList<MapChild> reconcile(const QList<MapChild>& children, qint64 total, const QString& otherName);

} // namespace StorageMapProbe
