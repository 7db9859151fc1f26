#pragma once

#include "app/app_services.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <stop_token>

// The background part of a cleanup: moving the picked findings to the Trash.
namespace FindingRemoval {

struct Result {
    QList<TrashRecord> records; // one per moved finding, in list order
    QStringList names;
    qint64 total = 0;
    QStringList failures; // "<name>: <message>"
};

// Moves each finding in order, the others regardless of a failure. A path on
// the user's never-touch list is refused whatever the mover allows (it may
// have been protected after the scan). A move that reports no place in the
// Trash counts neither as moved nor as failed. Once `stop` is requested no
// further move begins: the result holds what moved up to the item in hand,
// and the findings not reached are neither moved nor failed.
Result moveAll(const QList<CacheItem>& picked, const NeverTouch::ProtectedPaths& protectedPaths,
               const std::function<TrashOutcome(const QString&)>& moveToTrash, std::stop_token stop = {});

// The ids of the picked findings that `result` moved.
QSet<QUuid> movedIDs(const Result& result, const QList<CacheItem>& picked);

} // namespace FindingRemoval
