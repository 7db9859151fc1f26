/*
 * Lists application bundles and plain folders from up to three application folders, keeping one
 * entry per bundle file name, then sizes every entry in parallel into an AppLeftover, largest
 * first. workList picks what is sized and which duplicate wins; scan sizes and names each entry. A
 * stop request empties the whole result rather than cutting it short.
 */
#include "engine/apps_probe.h"

#include "engine/app_format.h"
#include "engine/folder_sizer.h"
#include "engine/large_file_item.h"
#include "platform/dispatch.h"
#include "platform/file_services.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace AppsProbe {
namespace {

const QString kOwnBundle = QStringLiteral("Duskmere.app");

// Direct contents in listing order, hidden entries left out.
QStringList listNames(const QString& folder) {
    // Unsorted keeps the file system's own order, and that order carries through to ties after the
    // stable sort in scan.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
}

qsizetype indexOfKey(const std::vector<WorkEntry>& list, const QString& key) {
    for (qsizetype i = 0; i < qsizetype(list.size()); ++i)
        if (list[size_t(i)].key == key)
            return i;
    return -1;
}

} // namespace

std::vector<WorkEntry> workList(const Roots& roots) {
    std::vector<WorkEntry> list;
    const QString underApplications = roots.applications + QLatin1Char('/');
    const QString underSystem = roots.systemApplications + QLatin1Char('/');
    // Roots are visited in this order; an empty root, such as the default home root, is skipped.
    for (const QString& root : {roots.applications, roots.systemApplications, roots.homeApplications}) {
        if (root.isEmpty())
            continue;
        const bool looksIntoFolders = root == roots.applications || root == roots.homeApplications;
        for (const QString& name : listNames(root)) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = root + QLatin1Char('/') + name;
            if (name.endsWith(QLatin1String(".app"))) {
                if (name == kOwnBundle)
                    continue;
                const QString key = QStringLiteral("app:") + name;
                // A later copy replaces the held one unless the held one is under
                // roots.applications and the new one under roots.systemApplications. With the
                // defaults, /Applications beats /System/Applications, and ~/Applications beats
                // both because it is visited last.
                const qsizetype held = indexOfKey(list, key);
                if (held < 0) {
                    list.push_back({key, path, false});
                } else if (list[size_t(held)].path.startsWith(underApplications) && path.startsWith(underSystem)) {
                    // A system copy never replaces the one in the main application folder.
                } else {
                    list[size_t(held)] = {key, path, false};
                }
                continue;
            }
            if (!looksIntoFolders || !QFileInfo(path).isDir())
                continue;
            // The folder is sized whole; bundles directly inside it are added only under names not
            // yet held and never replace an entry.
            list.push_back({QStringLiteral("folder:") + name, path, true});
            for (const QString& child : listNames(path)) {
                if (child.startsWith(QLatin1Char('.')) || !child.endsWith(QLatin1String(".app")))
                    continue;
                const QString key = QStringLiteral("app:") + child;
                if (indexOfKey(list, key) < 0)
                    list.push_back({key, path + QLatin1Char('/') + child, false});
            }
        }
    }
    return list;
}

std::optional<QDateTime> plausibleLastUse(const std::optional<QDateTime>& date, const QDateTime& now) {
    if (!date || !date->isValid())
        return std::nullopt;
    // Dates at or before this are dropped, as are dates more than a day past now: with now at
    // noon, 11:00 the next day is kept and 13:00 is not.
    const qint64 earliestMs = 1104537600LL * 1000; // 2005-01-01T00:00:00Z, itself too early
    if (date->toMSecsSinceEpoch() <= earliestMs)
        return std::nullopt;
    if (*date > now.addSecs(86400))
        return std::nullopt;
    return date;
}

std::optional<QDateTime> bestLastOpened(const QString& bundlePath) {
    // No last-used metadata exists on this platform.
    Q_UNUSED(bundlePath);
    // With no date to give, this always returns nothing, so every scanned entry's lastUsed reads
    // "a while".
    return plausibleLastUse(std::nullopt);
}

QList<AppLeftover> scan(const Roots& roots, std::stop_token stop) {
    const std::vector<WorkEntry> entries = workList(roots);
    std::vector<AppLeftover> slots(entries.size());
    // Each iteration reads its own entry and writes only its own slot.
    Dispatch::concurrentPerform(int(entries.size()), [&entries, &slots, &stop](int i) {
        const WorkEntry& entry = entries[size_t(i)];
        // canonicalFilePath is empty for a path that no longer resolves, and such an entry gets 0
        // bytes without being sized.
        const QString resolved = QFileInfo(entry.path).canonicalFilePath();
        const qint64 size = resolved.isEmpty() ? 0 : FolderSizer::bytes(resolved, kSizeDeadline, stop);
        QString name = QFileInfo(entry.path).fileName();
        if (!entry.isFolder && name.endsWith(QLatin1String(".app")))
            name.chop(4);
        const auto date = bestLastOpened(resolved.isEmpty() ? entry.path : resolved);
        AppLeftover app;
        // The id uses the listed path, not the resolved one.
        app.id = LargeFileItem::stableID(entry.path);
        app.name = name;
        app.appBytes = size > 0 ? size : 0;
        app.leftoverBytes = 0;
        app.lastUsed = date ? AppFormat::openedAgo(*date) : QStringLiteral("a while");
        app.bundlePath = entry.path;
        slots[size_t(i)] = app;
    });
    // Stop is checked only after every iteration has run; the slots are read here, so
    // concurrentPerform must not return before all iterations finish.
    if (stop.stop_requested())
        return {};
    QList<AppLeftover> apps(slots.begin(), slots.end());
    std::stable_sort(apps.begin(), apps.end(),
                     [](const AppLeftover& a, const AppLeftover& b) { return a.appBytes > b.appBytes; });
    return apps;
}

QList<AppLeftover> scan(const QString& home, std::stop_token stop) {
    Roots roots;
    roots.homeApplications = home + QStringLiteral("/Applications");
    return scan(roots, std::move(stop));
}

QList<AppLeftover> scan() { return scan(FileServices::homeDirectory()); }

} // namespace AppsProbe
