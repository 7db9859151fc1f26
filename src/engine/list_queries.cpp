/*
 * Provides filters, lookups and byte totals over the finding, app and large-file lists. A search
 * lower-cases both sides and tests by substring. matching does this for the app and file lists,
 * while visibleFindings adds a group filter and its own sort. Every function returns a new list or
 * a sum and leaves its inputs unchanged, and totals go through ByteCount::sum.
 */
#include "engine/list_queries.h"

#include "engine/byte_count.h"
#include "platform/file_services.h"

#include <algorithm>

namespace ListQueries {
namespace {

// The text is lower-cased on every call; callers lower-case the needle once.
bool holds(const QString& text, const QString& loweredNeedle) { return text.toLower().contains(loweredNeedle); }

// The entries of `list` that `holdsNeedle` accepts for the lower-cased search; all of them for no search.
template <typename T, typename HoldsNeedle>
QList<T> matching(const QList<T>& list, const QString& search, HoldsNeedle holdsNeedle) {
    // An empty search returns the whole list as given.
    if (search.isEmpty())
        return list;
    const QString needle = search.toLower();
    QList<T> kept;
    for (const T& entry : list)
        if (holdsNeedle(entry, needle))
            kept.append(entry);
    return kept;
}

} // namespace

QList<CacheItem> visibleFindings(const QList<CacheItem>& items, std::optional<CleanGroup> group,
                                 const QString& search) {
    // Lower-cased once for all items; an empty needle turns the text test off.
    const QString needle = search.toLower();
    QList<CacheItem> kept;
    for (const CacheItem& item : items) {
        if (group && *group != item.group())
            continue;
        if (!needle.isEmpty() && !holds(item.name, needle) && !holds(item.genericName, needle) &&
            !holds(item.path, needle))
            continue;
        kept.append(item);
    }
    // Everyday findings come before all others, then larger before smaller; the stable sort keeps
    // list order for pairs that tie.
    std::stable_sort(kept.begin(), kept.end(), [](const CacheItem& a, const CacheItem& b) {
        const bool aEveryday = a.group() == CleanGroup::everyday;
        const bool bEveryday = b.group() == CleanGroup::everyday;
        if (aEveryday != bEveryday)
            return aEveryday;
        return a.bytes > b.bytes;
    });
    return kept;
}

QList<CacheItem> picked(const QList<CacheItem>& items, const QSet<QUuid>& ids) {
    QList<CacheItem> kept;
    for (const CacheItem& item : items)
        if (ids.contains(item.id))
            kept.append(item);
    return kept;
}

QList<CacheItem> inGroup(const QList<CacheItem>& items, CleanGroup group) {
    QList<CacheItem> kept;
    for (const CacheItem& item : items)
        if (item.group() == group)
            kept.append(item);
    return kept;
}

std::optional<CacheItem> withID(const QList<CacheItem>& items, const QUuid& id) {
    // If several findings share the id, the first one wins.
    const auto found = std::find_if(items.begin(), items.end(), [&id](const CacheItem& item) { return item.id == id; });
    if (found == items.end())
        return std::nullopt;
    return *found;
}

qint64 bytesWhere(const QList<CacheItem>& items, const std::function<bool(const CacheItem&)>& keep) {
    return ByteCount::sum(items, [&keep](const CacheItem& item) { return keep(item) ? item.bytes : 0; });
}

QList<AppLeftover> visibleApps(const QList<AppLeftover>& apps, const QString& search) {
    return matching(apps, search,
                    [](const AppLeftover& app, const QString& needle) { return holds(app.name, needle); });
}

QList<LargeFileItem> visibleLargeFiles(const QList<LargeFileItem>& files, const QString& search) {
    return matching(files, search, [](const LargeFileItem& file, const QString& needle) {
        return holds(file.name, needle) || holds(file.kind, needle) || holds(file.path, needle);
    });
}

qint64 appsBytes(const QList<AppLeftover>& apps) {
    // Every listed app is scanned for each app, so the cost grows with the square of the list. An
    // app whose bundle path isInside reports as inside a listed bundle adds 0.
    return ByteCount::sum(apps, [&apps](const AppLeftover& app) {
        const bool nested = std::any_of(apps.begin(), apps.end(), [&app](const AppLeftover& other) {
            return FileServices::isInside(app.bundlePath, other.bundlePath);
        });
        return nested ? 0 : app.appBytes;
    });
}

qint64 largeFilesBytes(const QList<LargeFileItem>& files, const std::optional<QSet<QUuid>>& ids) {
    // With no set every file counts; with an empty set none does.
    return ByteCount::sum(
        files, [&ids](const LargeFileItem& file) { return !ids || ids->contains(file.id) ? file.bytes : 0; });
}

} // namespace ListQueries
