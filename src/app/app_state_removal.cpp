// Large-file removal and app uninstall.
#include "app/app_state.h"

#include "platform/file_services.h"

#include <QFileInfo>

namespace {

QString lastPathComponent(const QString& path) {
    return QFileInfo(path).fileName();
}

// Matching requires a trailing slash: "/Users/a/x" is inside "/Users/a" but "/Users/ab" is not. A
// path equal to the folder returns false.
bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

// One picked file handed to the recycle call.
struct PickedFile {
    QString path; // standardized
    QUuid id;
    qint64 bytes = 0;
    // Set once a recycle result or a single move has been matched to this pick, so no pick is
    // credited twice.
    bool credited = false;
};

} // namespace

// Counts only ids that are still in largeFiles_; selected ids with no matching row add nothing.
qint64 AppState::largeFileSelectedBytes() const {
    qint64 sum = 0;
    for (const LargeFileItem& file : largeFiles_)
        if (largeFileSelection_.contains(file.id)) sum += file.bytes;
    return sum;
}

void AppState::toggleLargeFileSelection(const QUuid& id) {
    // QSet::remove returns false when the id was absent, in which case it is added. So each call
    // flips membership.
    if (!largeFileSelection_.remove(id)) largeFileSelection_.insert(id);
    post();
}

void AppState::trashSelectedLargeFiles(RemovalCompletion completion) {
    QList<LargeFileItem> picked;
    for (const LargeFileItem& file : largeFiles_)
        if (largeFileSelection_.contains(file.id)) picked.append(file);
    if (picked.isEmpty()) {
        // The completion is called synchronously here, before any background work.
        completion(0, QStringLiteral("Nothing selected."));
        return;
    }
    const QString home = FileServices::standardizedPath(services_.homeDirectory());
    QStringList toRecycle;
    for (const LargeFileItem& file : picked) {
        const QString path = FileServices::standardizedPath(file.fullPath);
        // Only existing files under the home folder are sent; paths that standardize to the same
        // string are sent once.
        if (path.isEmpty() || !QFileInfo::exists(path) || !isInside(path, home)) continue;
        if (!toRecycle.contains(path)) toRecycle.append(path);
    }
    if (toRecycle.isEmpty()) {
        completion(0, QStringLiteral("Those files are no longer on disk."));
        return;
    }
    const auto recycle = services_.recycle;
    inBackground([recycle, toRecycle, picked, completion]() -> Step {
        // One batch call for every path. The outcome is applied on the main thread.
        const RecycleOutcome outcome = recycle(toRecycle);
        return [picked, outcome, completion](AppState& state) { state.finishLargeFileRemoval(picked, outcome, completion); };
    });
}

void AppState::finishLargeFileRemoval(const QList<LargeFileItem>& picked, const RecycleOutcome& outcome,
                                      const RemovalCompletion& completion) {
    // The home folder is read again on the main thread, and picks outside it are left out of the
    // table just as they were left out of the batch.
    const QString home = FileServices::standardizedPath(services_.homeDirectory());
    // One entry per standardized path; a later pick of the same path replaces the earlier.
    QList<PickedFile> table;
    for (const LargeFileItem& file : picked) {
        const QString path = FileServices::standardizedPath(file.fullPath);
        if (path.isEmpty() || !isInside(path, home)) continue;
        const auto same = std::find_if(table.begin(), table.end(), [&path](const PickedFile& f) { return f.path == path; });
        if (same != table.end()) *same = {path, file.id, file.bytes, false};
        else table.append({path, file.id, file.bytes, false});
    }

    QSet<QUuid> movedIDs;
    QList<TrashRecord> records;
    QStringList names;
    qint64 total = 0;
    // Records one successful move: marks the pick credited, collects its id and bytes, and builds
    // the undo record with the given original and trash paths.
    auto credit = [&](PickedFile& file, const QString& originalPath, const QString& trashPath, const QString& name) {
        file.credited = true;
        movedIDs.insert(file.id);
        total += file.bytes;
        TrashRecord record;
        record.originalPath = originalPath;
        record.trashURL = trashPath;
        record.bytes = file.bytes;
        record.name = name;
        records.append(record);
        names.append(name);
    };

    // Results are matched to picks at path-component boundaries, each pick once.
    for (const auto& [original, inTrash] : outcome.moved) {
        const QString path = FileServices::standardizedPath(original);
        auto match = std::find_if(table.begin(), table.end(),
                                  [&path](const PickedFile& f) { return !f.credited && f.path == path; });
        if (match == table.end())
            match = std::find_if(table.begin(), table.end(), [&path](const PickedFile& f) {
                return !f.credited && (isInside(f.path, path) || isInside(path, f.path));
            });
        // A moved path that matches no pick is ignored; its size is not counted.
        if (match == table.end()) continue;
        credit(*match, path, inTrash, lastPathComponent(original));
    }

    // Reached only when no batch result matched; each file is then trashed on its own.
    if (movedIDs.isEmpty()) {
        // The recycle call moved nothing: try each file on its own.
        for (const LargeFileItem& file : picked) {
            const QString path = FileServices::standardizedPath(file.fullPath);
            if (!isInside(path, home) || !QFileInfo::exists(path)) continue;
            const auto entry = std::find_if(table.begin(), table.end(), [&path](const PickedFile& f) { return f.path == path; });
            // Only paths present in the table are tried, and a path already credited by an earlier
            // duplicate pick is skipped.
            if (entry == table.end() || entry->credited) continue;
            const TrashOutcome moved = services_.trashItem(path);
            if (moved.error || !moved.trashPath) continue;
            // The table row takes this pick's id and size, so the item that was actually moved is
            // the one removed from the list.
            entry->id = file.id;
            entry->bytes = file.bytes;
            credit(*entry, path, *moved.trashPath, file.name);
        }
    }

    if (movedIDs.isEmpty()) {
        // The batch call's own error is preferred; the fixed message is shown only when the batch
        // reported none.
        completion(0, outcome.error.value_or(QStringLiteral(
                          "macOS blocked Trash. Allow Files and Folders access for Duskmere in System Settings → Privacy & Security.")));
        return;
    }
    // Rows and selection entries are dropped only for ids actually credited; picks that failed
    // stay listed and selected.
    largeFiles_.removeIf([&movedIDs](const LargeFileItem& file) { return movedIDs.contains(file.id); });
    for (const QUuid& id : movedIDs) largeFileSelection_.remove(id);
    recordCleanupHistory(records, names.isEmpty() ? QStringList{QStringLiteral("Large and old files")} : names, total);
    // The trimmed lists are saved so the removed rows do not reappear from the cache.
    saveScanCache();
    post();
    completion(total, std::nullopt);
}

void AppState::removeAppRows(const AppLeftover& app, const QString& standardizedBundlePath) {
    apps_.removeIf([&app](const AppLeftover& row) { return row.id == app.id; });
    // Also drops rows whose bundle lies inside the removed bundle, such as apps nested in it. Row
    // paths are compared as stored.
    apps_.removeIf([&standardizedBundlePath](const AppLeftover& row) { return isInside(row.bundlePath, standardizedBundlePath); });
}

void AppState::uninstallApp(const AppLeftover& app, RemovalCompletion completion) {
    const QString path = FileServices::standardizedPath(app.bundlePath);
    const QString home = FileServices::standardizedPath(services_.homeDirectory());
    // Only bundles under the system or the user Applications folder may be trashed; anything else
    // is refused before touching disk.
    if (!path.startsWith(QLatin1String("/Applications/")) && !isInside(path, home + QStringLiteral("/Applications"))) {
        completion(0, QStringLiteral("System apps can’t be moved to the Trash from Duskmere."));
        return;
    }
    // A bundle already gone is treated as removed: its rows are dropped and saved, but no history
    // entry is made and zero bytes are reported.
    if (!QFileInfo::exists(path)) {
        removeAppRows(app, path);
        saveScanCache();
        post();
        completion(0, QStringLiteral("That app is no longer on disk."));
        return;
    }
    const TrashOutcome moved = services_.trashItem(path);
    if (moved.error) {
        completion(0, *moved.error);
        return;
    }
    // A move that reports no trash location still removes the rows and reports the app's bytes,
    // but leaves nothing to undo.
    if (moved.trashPath) {
        TrashRecord record;
        record.originalPath = path;
        record.trashURL = *moved.trashPath;
        record.bytes = app.appBytes;
        record.name = app.name;
        recordCleanupHistory({record}, {app.name + QStringLiteral(" and leftovers")}, app.appBytes);
    }
    removeAppRows(app, path);
    saveScanCache();
    post();
    completion(app.appBytes, std::nullopt);
}
