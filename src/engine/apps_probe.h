#pragma once

#include "engine/app_leftover.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

// Lists the applications in the application folders of the system and of the
// user and sizes each bundle. Stateless; never fails outward.
namespace AppsProbe {

inline constexpr double kSizeDeadline = 8.0;

// The folders looked at, in order. Only `applications` and `homeApplications`
// have their plain folders looked into.
struct Roots {
    QString applications = QStringLiteral("/Applications");
    QString systemApplications = QStringLiteral("/System/Applications");
    QString homeApplications;
};

// One thing to size: an application bundle, or a plain folder taken whole.
struct WorkEntry {
    QString key;  // "app:" + bundle name, or "folder:" + folder name
    QString path; // as listed, not resolved
    bool isFolder = false;
    bool operator==(const WorkEntry&) const = default;
};

// Largest first. `home` is the home folder's path. Once `stop` is requested
// the sizing ends within one polling step and the list is empty.
QList<AppLeftover> scan(const QString& home, std::stop_token stop = {});
QList<AppLeftover> scan();
QList<AppLeftover> scan(const Roots& roots, std::stop_token stop = {});

std::vector<WorkEntry> workList(const Roots& roots);
std::optional<QDateTime> bestLastOpened(const QString& bundlePath);
// Keeps a last-use date only inside its plausible window.
std::optional<QDateTime> plausibleLastUse(const std::optional<QDateTime>& date,
                                          const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace AppsProbe
