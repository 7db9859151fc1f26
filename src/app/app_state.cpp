// AppState's own bookkeeping: the fields the window reads, the derived lists,
// the user actions and the main-thread half of every long operation. What has
// logic of its own lives in its own type (CombinedScan, RemovalHistory,
// TrashRestore, FindingRemoval, LargeFileRemoval, StoredScan, ListQueries,
// MapShaping); what stays is a short step for each member of an interface of
// some fifty, which is why this file runs past 450 lines.
#include "app/app_state.h"

#include "app/failure_alert.h"
#include "app/finding_removal.h"
#include "app/large_file_removal.h"
#include "app/notifications.h"
#include "app/settings_store.h"
#include "app/stored_document.h"
#include "app/trash_restore.h"
#include "engine/app_format.h"
#include "engine/list_queries.h"
#include "engine/map_shaping.h"
#include "platform/dispatch.h"
#include "platform/file_services.h"
#include "platform/user_defaults.h"

#include <QFileInfo>
#include <algorithm>

QString AppState::unreadableKey(const QString& key) { return StoredDocument::unreadableKey(key); }

AppState& AppState::shared() {
    // Lives for the whole run; never destroyed, so late main-queue steps stay valid.
    static AppState* instance = new AppState(AppServices::live());
    return *instance;
}

// Order matters: the history loads first, then the stored scan, which may bring map slices and
// disk figures; the live disk figures then overwrite those, and only then are the map's totals
// patched. m_scan was already built in the member initializers with scanOwner(), whose callbacks
// only capture this and run later.
AppState::AppState(AppServices services) : m_services(std::move(services)) {
    m_removals.load();
    loadScanCache();
    // The live figures always replace those the cache brought.
    m_disk = m_services.currentDisk();
    // Only a map restored from the cache is patched; with none, ensureStorageMap measures one when
    // it is asked for.
    if (m_storageMapSlices)
        patchStorageMapDiskTotals();
}

AppState::~AppState() = default;

const QList<TrashRecord>& AppState::lastTrash() const {
    // lastTrash returns a reference, so the no-undo case needs a static empty list that outlives
    // the call rather than a temporary.
    static const QList<TrashRecord> none;
    return m_removals.undo() ? m_removals.undo()->records : none;
}

// 0 exactly when there is no undo record, the same case in which lastTrash() is empty.
qint64 AppState::lastCleanupBytes() const { return m_removals.undo() ? m_removals.undo()->bytes : 0; }

// Replaces only the alert hook in the stored services; finishCleanup calls it only when one is
// set.
void AppState::setAlertPresenter(AppServices::AlertPresenter presenter) {
    m_services.presentAlert = std::move(presenter);
}

// Posts the same state-changed notification for every change; it carries no detail of what
// changed.
void AppState::post() const { Notifications::postStateChanged(); }

NeverTouch::ProtectedPaths AppState::protectedPaths() {
    // Read afresh from SettingsStore on each call, so a path protected a moment ago is included in
    // the next cleanup or cache load.
    return NeverTouch::ProtectedPaths(SettingsStore::current().protectedPaths);
}

void AppState::inBackground(std::function<Step()> work) {
    // The work lambda captures no AppState; only the Step it returns receives the state, through
    // the hop m_hop made for this object. Callers therefore copy every service and input they need
    // into the work.
    Dispatch::globalAsync([hop = m_hop.hopTo(*this), work = std::move(work)] { hop(work()); });
}

// ---- Derived values ----

QList<CacheItem> AppState::visibleItems() const {
    return ListQueries::visibleFindings(m_items, m_filterGroup, m_searchQuery);
}

QList<CacheItem> AppState::pickedItems() const { return ListQueries::picked(m_items, m_selected); }

bool AppState::hasAskFirstSelected() const {
    // Walks m_items rather than m_selected, so a picked ID whose finding has left the list does
    // not count.
    return std::any_of(m_items.begin(), m_items.end(), [this](const CacheItem& item) {
        return m_selected.contains(item.id) && item.safety == CacheSafety::askFirst;
    });
}

qint64 AppState::selectedBytes() const {
    return ListQueries::bytesWhere(m_items, [this](const CacheItem& item) { return m_selected.contains(item.id); });
}

qint64 AppState::totalFoundBytes() const {
    return ListQueries::bytesWhere(m_items, [](const CacheItem&) { return true; });
}

qint64 AppState::safeBytes() const {
    return ListQueries::bytesWhere(m_items, [](const CacheItem& item) { return item.safety == CacheSafety::safe; });
}

std::optional<CacheItem> AppState::selectedItem() const {
    // An inspected ID whose finding has since gone (cleaned or protected) falls through to the
    // first visible finding instead of giving nothing.
    if (m_selectedItemID)
        if (std::optional<CacheItem> inspected = ListQueries::withID(m_items, *m_selectedItemID))
            return inspected;
    const QList<CacheItem> visible = visibleItems();
    // nullopt only when the current filter and search hide every finding.
    return visible.isEmpty() ? std::nullopt : std::optional(visible.first());
}

qint64 AppState::largeFilesBytes() const { return ListQueries::largeFilesBytes(m_largeFiles); }

qint64 AppState::appsBytes() const { return ListQueries::appsBytes(m_apps); }

QList<AppLeftover> AppState::visibleApps() const { return ListQueries::visibleApps(m_apps, m_searchQuery); }

QList<CacheItem> AppState::buildersItems() const { return ListQueries::inGroup(m_items, CleanGroup::builders); }

QList<LargeFileItem> AppState::visibleLargeFiles() const {
    return ListQueries::visibleLargeFiles(m_largeFiles, m_searchQuery);
}

qint64 AppState::everydayBytes() const {
    return ListQueries::bytesWhere(m_items, [](const CacheItem& item) { return item.group() == CleanGroup::everyday; });
}

qint64 AppState::buildersBytes() const {
    return ListQueries::bytesWhere(m_items, [](const CacheItem& item) { return item.group() == CleanGroup::builders; });
}

AppSettings AppState::settings() const { return SettingsStore::current(); }

// ---- User actions ----

void AppState::navigate(AppScreen screen) {
    m_screen = screen;
    // The builders screen forces the builders filter and the clean screen clears it; any other
    // screen keeps whatever filter was set.
    if (screen == AppScreen::builders)
        m_filterGroup = CleanGroup::builders;
    else if (screen == AppScreen::clean)
        m_filterGroup.reset();
    // Opening the storage map starts a measurement only when none is stored or running.
    if (screen == AppScreen::storageMap)
        ensureStorageMap();
    post();
}

void AppState::setSearch(const QString& query) {
    m_searchQuery = query;
    post();
}

void AppState::setFilter(std::optional<CleanGroup> group) {
    m_filterGroup = group;
    post();
}

void AppState::selectItem(std::optional<QUuid> id) {
    m_selectedItemID = id;
    post();
}

void AppState::toggleSelection(const QUuid& id) {
    // QSet::remove returns false when the ID was absent, so one call both tests and unpicks; an
    // absent ID is inserted instead.
    if (!m_selected.remove(id))
        m_selected.insert(id);
    // The toggled finding becomes the inspected one whether it was just picked or unpicked.
    m_selectedItemID = id;
    post();
}

void AppState::selectSafeOnly() {
    // Replaces the picks rather than adding to them: an ask-first finding picked before is
    // unpicked.
    m_selected.clear();
    for (const CacheItem& item : m_items)
        if (item.safety == CacheSafety::safe)
            m_selected.insert(item.id);
    post();
}

void AppState::clearPicks() {
    m_selected.clear();
    post();
}

void AppState::toggleSidebar() {
    m_sidebarHidden = !m_sidebarHidden;
    post();
}

void AppState::toggleInspector() {
    m_inspectorHidden = !m_inspectorHidden;
    post();
}

void AppState::showToast(const QString& message, bool undo) {
    Notifications::postToast(message, undo);
    // A history save fails in the step that ends with its removal's or
    // restore's own toast; told after it, the failure is what stays on screen.
    if (const std::optional<QString> reason = m_removals.takeUntoldSaveFailure())
        Notifications::postToast(AppFormat::withReason(QStringLiteral("Couldn’t save the history: "), *reason));
}

void AppState::showSheet(SheetKind kind) { Notifications::postShowSheet(kind); }

void AppState::showQuickLook(const LargeFileItem& file) { Notifications::postQuickLook(file.id); }

void AppState::protectPath(const QString& path) {
    // addProtectedPath skips a path already listed, so protecting the same path twice stores it
    // once.
    const bool failureTold = SettingsStore::update([&path](AppSettings& s) { s.addProtectedPath(path); });
    // Only a finding with exactly this path text is dropped; findings below that path stay in the
    // list.
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&path](const CacheItem& item) { return item.path == path; });
    if (found != m_items.end()) {
        const QUuid id = found->id;
        // Unpicked before removal so m_selected keeps no ID without a finding; m_selectedItemID is
        // left as is, and selectedItem() then falls back to the first visible finding.
        m_selected.remove(id);
        m_items.removeIf([&id](const CacheItem& item) { return item.id == id; });
    }
    // A save failure just told stands in for the message.
    if (!failureTold)
        showToast(QStringLiteral("Protected. Duskmere will skip it from now on."));
    post();
}

// Picks every safe finding and inspects the first of them in list order (else
// the first finding, else none).
void AppState::pickSafeFindingsAndInspect() {
    // Both picks and inspection are reset first so nothing from an earlier list survives; this
    // posts nothing itself, which its callers rely on (the constructor posts nothing, and ended()
    // posts after the probes).
    m_selected.clear();
    m_selectedItemID.reset();
    for (const CacheItem& item : m_items) {
        if (item.safety != CacheSafety::safe)
            continue;
        m_selected.insert(item.id);
        if (!m_selectedItemID)
            m_selectedItemID = item.id;
    }
    if (!m_selectedItemID && !m_items.isEmpty())
        m_selectedItemID = m_items.first().id;
}

// ---- Persistence ----

void AppState::saveHistory() { m_removals.save(); }

// Stamps the cache with the current time, which restarts the stored scan's age; resaveScanCache
// keeps the older date instead.
void AppState::saveScanCache() { storeScanCache(m_services.now()); }

void AppState::saveLoadedList() {
    // A scan begun meanwhile has emptied the other lists; its end saves them all.
    if (m_storedScan.listsComplete())
        saveScanCache();
}

void AppState::resaveScanCache() {
    if (const std::optional<QDateTime> savedAt = m_storedScan.resaveDate())
        storeScanCache(*savedAt);
}

// Snapshots all three lists and the current disk figures; the map goes through
// MapShaping::persisted and is left out when none has been measured.
void AppState::storeScanCache(const QDateTime& savedAt) {
    ScanCache cache;
    cache.savedAt = savedAt;
    cache.items = m_items;
    if (m_storageMapSlices)
        cache.map = MapShaping::persisted(*m_storageMapSlices);
    cache.largeFiles = m_largeFiles;
    cache.apps = m_apps;
    cache.diskTotal = m_disk.total;
    cache.diskUsed = m_disk.used;
    cache.diskFree = m_disk.free;
    m_storedScan.save(cache);
}

void AppState::loadScanCache() {
    // A path the user protected after that scan must not come back picked.
    const std::optional<ScanCache> cache = m_storedScan.load(m_services.now(), protectedPaths());
    // When load gives nothing, every list stays empty and the progress keeps its default.
    if (!cache)
        return;
    m_items = cache->items;
    m_largeFiles = cache->largeFiles;
    m_apps = cache->apps;
    // The stored scan cannot tell a list found empty from one never looked
    // for; the loaders look again for an empty list when its screen opens.
    m_largeFilesLoaded = !m_largeFiles.isEmpty();
    m_appsLoaded = !m_apps.isEmpty();
    pickSafeFindingsAndInspect();
    m_storageMapSlices = MapShaping::restored(cache->map);
    // Cached disk figures are taken only when a total was stored; the constructor then overwrites
    // them with live ones anyway.
    if (cache->diskTotal > 0)
        m_disk = DiskInfo{cache->diskTotal, cache->diskUsed, cache->diskFree};
    // Shown as a finished scan (first field 1, where a new scan starts at 0) with the restored
    // total and count.
    m_scanProgress = ScanProgress{1, QStringLiteral("Last scan"), totalFoundBytes(), int(m_items.size()), std::nullopt};
}

// ---- Disk bar and storage map ----

void AppState::patchStorageMapDiskTotals() {
    // Keeps the measured slices but updates them to the figures in m_disk, so callers refresh
    // m_disk first.
    if (m_storageMapSlices)
        m_storageMapSlices = MapShaping::withLiveFreeSpace(*m_storageMapSlices, m_disk);
}

QList<MapSlice> AppState::mapSlices() const { return MapShaping::mapSlices(m_storageMapSlices, m_disk); }

// Not const because it may start the first measurement; while that runs, MapShaping receives no
// slices, only m_disk.
QList<MapSlice> AppState::diskBarSlices() {
    ensureStorageMap();
    return MapShaping::diskBarSlices(m_storageMapSlices, m_disk);
}

// ---- Combined scan, storage-map measurement and the on-demand loaders ----

qint64 AppState::largeFileThreshold(qint64 largeFileMinMB) { return CombinedScan::largeFileThreshold(largeFileMinMB); }

CombinedScan::Owner AppState::scanOwner() {
    CombinedScan::Owner owner;
    // The progress field is refreshed from the blend on every call, but a post is made only when
    // the scan asks for one.
    owner.progressChanged = [this](bool post) {
        m_scanProgress = m_scan.blend().progress();
        if (post)
            this->post();
    };
    owner.changed = [this] { post(); };
    // Apps may be listed before the probes end; probesEnded then replaces this list with the
    // results' own.
    owner.appsListed = [this](const QList<AppLeftover>& apps) {
        m_apps = apps;
        m_appsLoaded = true;
    };
    owner.probesEnded = [this](const CombinedScan::Results& results) {
        // The probes' lists replace the old ones wholesale and both count as loaded even when
        // empty, so an empty large-file list from here means found empty, not never looked for.
        m_items = results.findings;
        m_largeFiles = results.largeFiles;
        m_apps = results.apps;
        m_largeFilesLoaded = true;
        m_appsLoaded = true;
        // Picks and inspection are rebuilt from the new findings; the post comes later, from
        // ended().
        pickSafeFindingsAndInspect();
    };
    // The disk totals of these slices are patched only when ended() runs.
    owner.storageMapMeasured = [this](const QList<MapSlice>& slices) { m_storageMapSlices = slices; };
    owner.awaitingFinderAllow = [this] {
        showToast(QStringLiteral("If macOS asks to control Finder, click Allow — needed for Photos size."));
    };
    owner.ended = [this] {
        // Live disk figures first, so both the map patch and the saved cache use them;
        // saveScanCache stamps the current time, making this the new stored scan.
        m_disk = m_services.currentDisk();
        post();
        patchStorageMapDiskTotals();
        // finished is told whether the scan found nothing, and the second post shows that final
        // progress.
        m_scanProgress = m_scan.blend().finished(m_items.isEmpty());
        saveScanCache();
        post();
    };
    return owner;
}

void AppState::startScan() {
    // Refused during a combined scan, a cleanup or a quit; a large-file removal or a restore in
    // flight does not block it.
    if (m_scan.isScanning() || m_isCleaning || isStoppingForQuit())
        return;
    // Everything tied to the old findings and large files is cleared first, so no pick outlives
    // its row; apps stay until probesEnded replaces them.
    m_items.clear();
    m_selected.clear();
    m_selectedItemID.reset();
    m_largeFiles.clear();
    m_largeFilesLoaded = false;
    m_largeFileSelection.clear();
    // Marks the stored scan's lists as emptied, so resaveScanCache and saveLoadedList write
    // nothing until the scan's end saves.
    m_storedScan.listsEmptied();
    m_scanProgress = ScanProgress{0, QStringLiteral("Starting scan…"), 0, 0, std::nullopt};
    m_disk = m_services.currentDisk();
    m_scan.begin();
    beginStorageMapMeasure(true);

    // Settings are read once here, so a change made during the scan applies to the next one.
    const AppSettings settings = SettingsStore::current();
    CacheScanOptions options;
    options.home = m_services.homeDirectory();
    options.includeEveryday = settings.scanEveryday;
    options.includeBuilders = settings.scanBuilders;
    options.includeBackups = settings.scanBackups;
    options.protectedPaths = NeverTouch::ProtectedPaths(settings.protectedPaths);
    // The threshold is in bytes: largeFileMinMB 500 gives 500,000,000, and 20 is raised to the
    // floor, giving 50,000,000.
    m_scan.runProbes(options, largeFileThreshold(settings.largeFileMinMB));
}

void AppState::beginStorageMapMeasure(bool forCombinedScan) {
    m_disk = m_services.currentDisk();
    m_scan.measureStorageMap(m_disk, forCombinedScan);
}

void AppState::ensureLargeFiles() {
    // An empty list that was already loaded is looked for again, since only emptiness is tested; a
    // combined scan skips this load because its probes bring the list.
    if (!m_largeFiles.isEmpty() || m_scan.isScanning() || m_isScanningLargeFiles || isStoppingForQuit())
        return;
    m_isScanningLargeFiles = true;
    // The threshold is read on the main thread, before the hop, like every other input of the
    // work.
    const qint64 threshold = largeFileThreshold(SettingsStore::current().largeFileMinMB);
    post();
    const auto scan = m_services.scanLargeFiles;
    // The stop token lets a quit cut the walk short; what it found is then dropped by the check in
    // the step.
    inBackground([scan, home = m_services.homeDirectory(), threshold, stop = m_quit.get_token()]() -> Step {
        return [files = scan(threshold, home, stop)](AppState& state) {
            // stopForQuit has already cleared m_isScanningLargeFiles, so after a quit the step
            // only drops the files.
            if (state.isStoppingForQuit())
                return;
            state.m_largeFiles = files;
            state.m_largeFilesLoaded = true;
            state.m_isScanningLargeFiles = false;
            state.saveLoadedList();
            state.post();
        };
    });
}

void AppState::ensureApps(bool force) {
    // force reloads a list that already has rows; without it, rows present are kept.
    if ((!force && !m_apps.isEmpty()) || m_scan.isScanning() || m_isScanningApps || isStoppingForQuit())
        return;
    m_isScanningApps = true;
    post();
    const auto scan = m_services.scanApps;
    inBackground([scan, home = m_services.homeDirectory(), stop = m_quit.get_token()]() -> Step {
        return [apps = scan(home, stop)](AppState& state) {
            if (state.isStoppingForQuit())
                return;
            state.m_apps = apps;
            state.m_appsLoaded = true;
            state.m_isScanningApps = false;
            state.saveLoadedList();
            state.post();
        };
    });
}

void AppState::ensureStorageMap() {
    // A combined scan measures the map itself (see startScan), so none is started while one runs.
    if (!m_storageMapSlices && !m_scan.isMeasuringStorageMap() && !m_scan.isScanning() && !isStoppingForQuit())
        beginStorageMapMeasure(false);
}

// ---- Cleanup of picked findings, the history of removals, undo and restore ----

AppState::CleanupGate AppState::cleanupGate() const {
    const QList<CacheItem> picked = pickedItems();
    // Emptiness is tested before the ask-first count: 3 picks with 1 ask-first give
    // {needsAskConfirm, 1}, 2 safe picks give {ready, 0}.
    if (picked.isEmpty())
        return {CleanupGate::Kind::empty, 0};
    const qint64 askFirst = std::count_if(picked.begin(), picked.end(),
                                          [](const CacheItem& item) { return item.safety == CacheSafety::askFirst; });
    if (askFirst > 0)
        return {CleanupGate::Kind::needsAskConfirm, askFirst};
    return {CleanupGate::Kind::ready, 0};
}

bool AppState::hasRemovalInFlight() const {
    // Large-file removals are counted rather than flagged because several may be in flight at
    // once.
    return m_isCleaning || m_largeFileRemovals > 0 || m_removals.isRestoringAny();
}

void AppState::performCleanup(bool acknowledgedAskFirst, Completion completion) {
    // Even when refused, the completion runs, so the caller is answered on every path.
    if (isBusy() || isStoppingForQuit()) {
        if (completion)
            completion();
        return;
    }
    const CleanupGate gate = cleanupGate();
    // Ask-first picks need the acknowledgement: with acknowledgedAskFirst false and one ask-first
    // pick, nothing moves.
    const bool proceed = gate.kind == CleanupGate::Kind::ready ||
                         (gate.kind == CleanupGate::Kind::needsAskConfirm && acknowledgedAskFirst);
    const QList<CacheItem> picked = pickedItems();
    if (!proceed || picked.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    // Set before the hop so a second call is refused by isBusy until finishCleanup clears it.
    m_isCleaning = true;
    post();

    const auto moveToTrash = m_services.moveFindingToTrash;
    inBackground(
        [moveToTrash, picked, protectedSet = protectedPaths(), completion, stop = m_quit.get_token()]() -> Step {
            const FindingRemoval::Result result = FindingRemoval::moveAll(picked, protectedSet, moveToTrash, stop);
            return [picked, result, completion](AppState& state) { state.finishCleanup(picked, result, completion); };
        });
}

void AppState::finishCleanup(const QList<CacheItem>& picked, const FindingRemoval::Result& result,
                             const Completion& completion) {
    // Only findings that moved leave the list and the picks; one that failed stays listed and
    // picked for another try.
    const QSet<QUuid> moved = FindingRemoval::movedIDs(result, picked);
    m_items.removeIf([&moved](const CacheItem& item) { return moved.contains(item.id); });
    for (const QUuid& id : moved)
        m_selected.remove(id);
    recordCleanupHistory(result.records, result.names, result.total);
    m_isCleaning = false;
    // Live disk figures after the move, then the stored scan is rewritten under its old date so a
    // relaunch does not list what went to the Trash.
    m_disk = m_services.currentDisk();
    resaveScanCache();
    post();
    post();
    // Undo is offered only for a cleanup that moved something; otherwise it
    // would bring back an earlier, unrelated removal.
    showToast(QStringLiteral("Moved ") + AppFormat::bytes(result.total) + QStringLiteral(" to the Trash."),
              !result.records.isEmpty());
    // The alert follows the toast, and only when some item failed and a presenter is installed.
    if (!result.failures.isEmpty() && m_services.presentAlert) {
        const FailureAlert alert = FailureAlert::forCleanup(result.failures);
        m_services.presentAlert(alert.message, alert.informative, alert.details);
    }
    if (completion)
        completion();
}

void AppState::recordCleanupHistory(const QList<TrashRecord>& records, const QStringList& names, qint64 freed) {
    // A post follows only when record returns true.
    if (m_removals.record(records, names, freed, m_services.now()))
        post();
}

void AppState::undoLastCleanup() {
    // The removal recorded last in this run, not whichever entry is newest.
    if (const auto& undo = m_removals.undo())
        restoreHistoryEntry(undo->entryID);
    else
        showToast(QStringLiteral("Nothing to undo."));
}

void AppState::restoreHistoryEntry(const QUuid& id) {
    const std::optional<HistoryEntry> entry = m_removals.entry(id);
    // A second press while this entry is being restored must not race the first;
    // once the run is ending, nothing new starts.
    if (!entry || m_removals.isRestoring(id) || isStoppingForQuit())
        return;
    // A fully restored entry gets a toast and no background work.
    if (entry->restored) {
        showToast(QStringLiteral("Already restored."));
        return;
    }
    // Only the removal the undo record describes knows its items' sizes; for
    // any other, what stays in the Trash is measured there.
    const std::optional<QHash<QString, qint64>> knownBytes = m_removals.knownBytes(id);
    // The restoring mark is set before the hop and cleared first thing in finishRestore, whatever
    // the outcome.
    m_removals.setRestoring(id, true);
    // Every screen that shows the entry disables its Restore at once.
    post();
    // The Trash look-ups as well as the moves: a large Trash must not freeze the window.
    inBackground([services = m_services, entry = *entry, knownBytes, stop = m_quit.get_token()]() -> Step {
        // !knownBytes asks the restore to measure what stays in the Trash when the undo record
        // holds no sizes.
        const TrashRestore::Outcome outcome = TrashRestore::restore(entry, services, !knownBytes, stop);
        return [entry, outcome, knownBytes](AppState& state) { state.finishRestore(entry, outcome, knownBytes); };
    });
}

void AppState::finishRestore(const HistoryEntry& entry, const TrashRestore::Outcome& outcome,
                             const std::optional<QHash<QString, qint64>>& knownBytes) {
    using TrashRestore::Fate;
    m_removals.setRestoring(entry.id, false);
    const qsizetype restored = outcome.count(Fate::restored);
    const qsizetype all = outcome.items.size();
    if (restored == 0) {
        // Nothing came back: the history and the undo record stay as they were.
        if (outcome.count(Fate::notTried) == all) {
            // A quit came before any item was tried: that says nothing of the Trash.
        } else if (outcome.count(Fate::missing) == all) {
            // Every item missing (say 4 of 4) gets the Empty Trash hint; some missing among other
            // failures gets the shorter message.
            showToast(QStringLiteral("Those items are no longer in the Trash. Empty Trash may have removed them."));
        } else if (outcome.count(Fate::missing) > 0) {
            showToast(QStringLiteral("Those items are no longer in the Trash."));
        } else {
            showToast(QStringLiteral("Could not restore from Trash."));
        }
    } else {
        // Example: 3 of 5 restored and 2 failed keeps the 2 in History through partlyRestored, and
        // the toast reads "Restored 3 of 5 items…".
        if (restored == all) {
            m_removals.restored(entry.id);
            showToast(QStringLiteral("Restored to the original locations · ") + AppFormat::bytes(entry.bytes) +
                      QStringLiteral("."));
        } else {
            // What is still in the Trash stays restorable from History and by Undo.
            m_removals.partlyRestored(entry.id, outcome.remaining(),
                                      TrashRestore::bytesLeft(entry, outcome, knownBytes));
            showToast(QStringLiteral("Restored %1 of %2 items to the original locations.").arg(restored).arg(all));
        }
        // Before the scan empties the lists.
        resaveScanCache();
        // A fresh scan follows any restore that brought something back, so restored items show up
        // as findings again.
        startScan();
    }
    post();
}

// ---- Large-file removal and app uninstall ----

qint64 AppState::largeFileSelectedBytes() const {
    return ListQueries::largeFilesBytes(m_largeFiles, m_largeFileSelection);
}

void AppState::toggleLargeFileSelection(const QUuid& id) {
    if (!m_largeFileSelection.remove(id))
        m_largeFileSelection.insert(id);
    post();
}

void AppState::trashSelectedLargeFiles(RemovalCompletion completion) {
    // Picks keep m_largeFiles order; a selected ID with no row left is ignored.
    QList<LargeFileItem> picked;
    for (const LargeFileItem& file : m_largeFiles)
        if (m_largeFileSelection.contains(file.id))
            picked.append(file);
    if (picked.isEmpty()) {
        // Answered at once with zero bytes, before any background work starts.
        completion(0, QStringLiteral("Nothing selected."));
        return;
    }
    if (isStoppingForQuit()) {
        // During a quit the caller gets zero bytes and no message.
        completion(0, std::nullopt);
        return;
    }
    // LargeFileRemoval takes the picks and the standardized home path; pathsToRecycle gives the
    // paths it will try to move.
    LargeFileRemoval removal(picked, FileServices::standardizedPath(m_services.homeDirectory()));
    const QStringList toRecycle = removal.pathsToRecycle();
    if (toRecycle.isEmpty()) {
        completion(0, QStringLiteral("Those files are no longer on disk."));
        return;
    }
    // Counted before the hop so hasRemovalInFlight reports it until finishLargeFileRemoval
    // decrements it.
    ++m_largeFileRemovals;
    const auto recycle = m_services.recycle;
    const auto trashItem = m_services.trashItem;
    // mutable because removal is a copy the work updates with what moved, and the returned step
    // carries that copy back.
    inBackground([recycle, trashItem, toRecycle, removal, completion, stop = m_quit.get_token()]() mutable -> Step {
        const RecycleOutcome outcome = recycle(toRecycle, stop);
        removal.creditRecycled(outcome);
        // The fallback moves one file at a time, so it too stays off the main thread.
        if (removal.movedIDs().isEmpty())
            removal.moveEachAlone(trashItem, stop);
        return [removal, error = outcome.error, completion](AppState& state) {
            state.finishLargeFileRemoval(removal, error, completion);
        };
    });
}

void AppState::finishLargeFileRemoval(const LargeFileRemoval& removal, const std::optional<QString>& error,
                                      const RemovalCompletion& completion) {
    // Decremented first so every outcome below ends the in-flight count.
    --m_largeFileRemovals;
    const QSet<QUuid>& moved = removal.movedIDs();
    // Nothing moved: the recycle's own error is shown when it gave one, else the permissions hint;
    // lists and history stay untouched.
    if (moved.isEmpty()) {
        completion(0, error.value_or(QStringLiteral("macOS blocked Trash. Allow Files and Folders access for "
                                                    "Duskmere in System Settings → Privacy & Security.")));
        return;
    }
    // Only moved rows leave the list and the selection; a file that stayed keeps its row and its
    // check.
    m_largeFiles.removeIf([&moved](const LargeFileItem& file) { return moved.contains(file.id); });
    for (const QUuid& id : moved)
        m_largeFileSelection.remove(id);
    recordCleanupHistory(removal.records(), removal.names(), removal.total());
    resaveScanCache();
    post();
    // The completion reports the bytes the removal credited, with no message meaning success.
    completion(removal.total(), std::nullopt);
}

void AppState::removeAppRows(const AppLeftover& app, const QString& standardizedBundlePath) {
    // Drops the app's own row, then every row whose bundle path lies inside the removed bundle,
    // such as an app nested in it.
    m_apps.removeIf([&app](const AppLeftover& row) { return row.id == app.id; });
    m_apps.removeIf([&standardizedBundlePath](const AppLeftover& row) {
        return FileServices::isInside(row.bundlePath, standardizedBundlePath);
    });
}

void AppState::uninstallApp(AppLeftover app, RemovalCompletion completion) {
    const QString path = FileServices::standardizedPath(app.bundlePath);
    const QString home = FileServices::standardizedPath(m_services.homeDirectory());
    // Both paths are standardized before these tests; /System/Applications/X.app fails both and is
    // refused, while ~/Applications/X.app passes the second.
    if (!path.startsWith(QLatin1String("/Applications/")) &&
        !FileServices::isInside(path, home + QStringLiteral("/Applications"))) {
        completion(0, QStringLiteral("System apps can’t be moved to the Trash from Duskmere."));
        return;
    }
    // An app already gone from disk is dropped from the list and the stored scan and answered with
    // zero bytes.
    if (!QFileInfo::exists(path)) {
        removeAppRows(app, path);
        resaveScanCache();
        post();
        completion(0, QStringLiteral("That app is no longer on disk."));
        return;
    }
    // Moved directly on the main thread, unlike cleanups and large-file removals.
    const TrashOutcome moved = m_services.trashItem(path);
    if (moved.error) {
        completion(0, *moved.error);
        return;
    }
    // A move that gave no Trash location still counts as success but leaves no history entry, so
    // it cannot be restored.
    if (moved.trashPath) {
        TrashRecord record;
        record.originalPath = path;
        record.trashURL = *moved.trashPath;
        record.bytes = app.appBytes;
        record.name = app.name;
        recordCleanupHistory({record}, {app.name + QStringLiteral(" and leftovers")}, app.appBytes);
    }
    removeAppRows(app, path);
    resaveScanCache();
    post();
    completion(app.appBytes, std::nullopt);
}

// ---- Quitting ----

void AppState::stopForQuit() {
    // A second call returns before touching anything.
    if (isStoppingForQuit())
        return;
    // Every token this file hands to background work comes from m_quit, so this one request
    // reaches all of them.
    m_quit.request_stop();
    m_scan.stop();
    // Their results will be dropped; the loads count as ended.
    m_isScanningLargeFiles = false;
    m_isScanningApps = false;
}

void AppState::saveUnsavedForQuit() {
    // flush gives a reason only when it fails; the quit goes on regardless, leaving just a warning
    // in the log.
    if (const std::optional<QString> reason = UserDefaults::standard().flush())
        qWarning("AppState: quitting with changes the preferences could not take: %s", qPrintable(*reason));
}
