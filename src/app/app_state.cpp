#include "app/app_state.h"

#include "app/combined_scan.h"
#include "app/notifications.h"
#include "app/settings_store.h"
#include "engine/byte_count.h"
#include "engine/cache_cleaner.h"
#include "engine/map_shaping.h"
#include "platform/dispatch.h"
#include "platform/file_services.h"
#include "platform/user_defaults.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sum of the bytes of the findings that `keep` accepts.
qint64 bytesOf(const QList<CacheItem>& items, const std::function<bool(const CacheItem&)>& keep) {
    return ByteCount::sum(items, [&keep](const CacheItem& item) { return keep(item) ? item.bytes : 0; });
}

bool containsLower(const QString& text, const QString& loweredNeedle) { return text.toLower().contains(loweredNeedle); }

// A stored document that does not decode stays where it is, and a copy of its
// bytes is kept aside before a save can replace it (a newer build may have
// written it).
void keepUnreadable(const QString& key, const QByteArray& bytes) {
    const QString side = AppState::unreadableKey(key);
    if (UserDefaults::standard().data(side) != bytes)
        UserDefaults::standard().setData(side, bytes);
}

// The data stored under `key`. Something stored there in another form (text,
// a bare array, broken base64) is kept aside like a document that does not
// decode, in the form the preferences hold it.
std::optional<QByteArray> storedDocument(const QString& key) {
    if (std::optional<QByteArray> data = UserDefaults::standard().data(key))
        return data;
    if (const std::optional<QByteArray> form = UserDefaults::standard().storedForm(key))
        keepUnreadable(key, *form);
    return std::nullopt;
}

constexpr int historyLimit = 100;

QString summaryOf(const QStringList& names) {
    QString summary = names.mid(0, 2).join(QStringLiteral(", "));
    if (names.size() >= 3)
        summary += QStringLiteral(", ") + QString::number(names.size() - 2) + QStringLiteral(" more");
    return summary.isEmpty() ? QStringLiteral("Cleanup") : summary;
}

struct CleanupResult {
    QList<TrashRecord> records;
    QStringList names;
    qint64 total = 0;
    QStringList failures;
};

bool isInside(const QString& path, const QString& folder) { return path.startsWith(folder + QLatin1Char('/')); }

// One picked file handed to the recycle call.
struct PickedFile {
    QString path; // standardized
    QUuid id;
    qint64 bytes = 0;
    bool credited = false;
};

} // namespace

QString AppState::unreadableKey(const QString& key) { return key + QStringLiteral(".unreadable"); }

AppState& AppState::shared() {
    // Lives for the whole run; never destroyed, so late main-queue steps stay valid.
    static AppState* instance = new AppState(AppServices::live());
    return *instance;
}

AppState::AppState(AppServices services) : m_services(std::move(services)) {
    m_disk = m_services.currentDisk();
    loadHistory();
    loadScanCache();
    // The live figures always replace those the cache brought.
    m_disk = m_services.currentDisk();
    if (m_storageMapSlices)
        patchStorageMapDiskTotals();
}

AppState::~AppState() = default;

void AppState::setAlertPresenter(std::function<void(const QString&, const QString&)> presenter) {
    m_services.presentAlert = std::move(presenter);
}

void AppState::post() const { Notifications::postStateChanged(); }

NeverTouch::ProtectedPaths AppState::protectedPaths() {
    return NeverTouch::ProtectedPaths(SettingsStore::current().protectedPaths);
}

AppState::Hop AppState::mainHop() {
    const std::weak_ptr<int> alive = m_alive;
    AppState* self = this;
    return [alive, self](Step step) {
        Dispatch::mainAsync([alive, self, step = std::move(step)] {
            if (alive.lock())
                step(*self);
        });
    };
}

void AppState::inBackground(std::function<Step()> work) {
    Dispatch::globalAsync([hop = mainHop(), work = std::move(work)] { hop(work()); });
}

// ---- Derived values ----

QList<CacheItem> AppState::visibleItems() const {
    const QString needle = m_searchQuery.toLower();
    QList<CacheItem> kept;
    for (const CacheItem& item : m_items) {
        if (m_filterGroup && *m_filterGroup != item.group())
            continue;
        if (!needle.isEmpty() && !containsLower(item.name, needle) && !containsLower(item.genericName, needle) &&
            !containsLower(item.path, needle))
            continue;
        kept.append(item);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CacheItem& a, const CacheItem& b) {
        const bool aEveryday = a.group() == CleanGroup::everyday;
        const bool bEveryday = b.group() == CleanGroup::everyday;
        if (aEveryday != bEveryday)
            return aEveryday;
        return a.bytes > b.bytes;
    });
    return kept;
}

QList<CacheItem> AppState::pickedItems() const {
    QList<CacheItem> picked;
    for (const CacheItem& item : m_items)
        if (m_selected.contains(item.id))
            picked.append(item);
    return picked;
}

bool AppState::hasAskFirstSelected() const {
    return std::any_of(m_items.begin(), m_items.end(), [this](const CacheItem& item) {
        return m_selected.contains(item.id) && item.safety == CacheSafety::askFirst;
    });
}

qint64 AppState::selectedBytes() const {
    return bytesOf(m_items, [this](const CacheItem& item) { return m_selected.contains(item.id); });
}

qint64 AppState::totalFoundBytes() const {
    return bytesOf(m_items, [](const CacheItem&) { return true; });
}

qint64 AppState::safeBytes() const {
    return bytesOf(m_items, [](const CacheItem& item) { return item.safety == CacheSafety::safe; });
}

std::optional<CacheItem> AppState::selectedItem() const {
    if (m_selectedItemID) {
        for (const CacheItem& item : m_items)
            if (item.id == *m_selectedItemID)
                return item;
    }
    const QList<CacheItem> visible = visibleItems();
    if (visible.isEmpty())
        return std::nullopt;
    return visible.first();
}

qint64 AppState::largeFilesBytes() const {
    return ByteCount::sum(m_largeFiles, [](const LargeFileItem& file) { return file.bytes; });
}

qint64 AppState::appsBytes() const {
    return ByteCount::sum(m_apps, [this](const AppLeftover& app) {
        const bool nested = std::any_of(m_apps.begin(), m_apps.end(), [&app](const AppLeftover& other) {
            return isInside(app.bundlePath, other.bundlePath);
        });
        return nested ? 0 : app.appBytes;
    });
}

QList<AppLeftover> AppState::visibleApps() const {
    if (m_searchQuery.isEmpty())
        return m_apps;
    const QString needle = m_searchQuery.toLower();
    QList<AppLeftover> kept;
    for (const AppLeftover& app : m_apps)
        if (containsLower(app.name, needle))
            kept.append(app);
    return kept;
}

QList<CacheItem> AppState::buildersItems() const {
    QList<CacheItem> kept;
    for (const CacheItem& item : m_items)
        if (item.group() == CleanGroup::builders)
            kept.append(item);
    return kept;
}

QList<LargeFileItem> AppState::visibleLargeFiles() const {
    if (m_searchQuery.isEmpty())
        return m_largeFiles;
    const QString needle = m_searchQuery.toLower();
    QList<LargeFileItem> kept;
    for (const LargeFileItem& file : m_largeFiles)
        if (containsLower(file.name, needle) || containsLower(file.kind, needle) || containsLower(file.path, needle))
            kept.append(file);
    return kept;
}

qint64 AppState::everydayBytes() const {
    return bytesOf(m_items, [](const CacheItem& item) { return item.group() == CleanGroup::everyday; });
}

qint64 AppState::buildersBytes() const {
    return bytesOf(m_items, [](const CacheItem& item) { return item.group() == CleanGroup::builders; });
}

AppSettings AppState::settings() const { return SettingsStore::current(); }

// ---- User actions ----

void AppState::navigate(AppScreen screen) {
    m_screen = screen;
    if (screen == AppScreen::builders)
        m_filterGroup = CleanGroup::builders;
    else if (screen == AppScreen::clean)
        m_filterGroup.reset();
    if (screen == AppScreen::storageMap && !m_storageMapSlices && !m_isMeasuringStorageMap && !m_isScanning)
        beginStorageMapMeasure(false);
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
    if (!m_selected.remove(id))
        m_selected.insert(id);
    m_selectedItemID = id;
    post();
}

void AppState::selectSafeOnly() {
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

void AppState::showToast(const QString& message, bool undo) { Notifications::postToast(message, undo); }

void AppState::showSheet(SheetKind kind) { Notifications::postShowSheet(kind); }

void AppState::showQuickLook(const LargeFileItem& file) { Notifications::postQuickLook(file.id); }

void AppState::protectPath(const QString& path) {
    SettingsStore::update([&path](AppSettings& s) { s.addProtectedPath(path); });
    const auto found =
        std::find_if(m_items.begin(), m_items.end(), [&path](const CacheItem& item) { return item.path == path; });
    if (found != m_items.end()) {
        const QUuid id = found->id;
        m_selected.remove(id);
        m_items.removeIf([&id](const CacheItem& item) { return item.id == id; });
    }
    showToast(QStringLiteral("Protected. Duskmere will skip it from now on."));
    post();
}

// Picks every safe finding and inspects the first of them in list order (else
// the first finding, else none).
void AppState::pickSafeFindingsAndInspect() {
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

void AppState::loadHistory() {
    const std::optional<QByteArray> data = storedDocument(historyKey);
    if (!data)
        return;
    std::optional<QList<HistoryEntry>> decoded = decodeHistoryDocument(*data);
    if (!decoded) {
        keepUnreadable(historyKey, *data);
        return;
    }
    m_history = std::move(*decoded);
    // A restore removes its entry by id, so each entry needs one of its own.
    QSet<QUuid> seen;
    for (HistoryEntry& entry : m_history) {
        if (seen.contains(entry.id))
            entry.id = QUuid::createUuid();
        seen.insert(entry.id);
    }
}

void AppState::saveHistory() { UserDefaults::standard().setData(historyKey, encodeHistoryDocument(m_history)); }

void AppState::saveScanCache() {
    ScanCache cache;
    cache.savedAt = m_services.now();
    cache.items = m_items;
    if (m_storageMapSlices)
        cache.map = MapShaping::persisted(*m_storageMapSlices);
    cache.largeFiles = m_largeFiles;
    cache.apps = m_apps;
    cache.diskTotal = m_disk.total;
    cache.diskUsed = m_disk.used;
    cache.diskFree = m_disk.free;
    UserDefaults::standard().setData(scanCacheKey, encodeScanCacheDocument(cache));
}

void AppState::loadScanCache() {
    const std::optional<QByteArray> data = storedDocument(scanCacheKey);
    if (!data)
        return;
    const std::optional<ScanCache> cache = decodeScanCacheDocument(*data);
    if (!cache) {
        keepUnreadable(scanCacheKey, *data);
        return;
    }
    const double age = static_cast<double>(cache->savedAt.msecsTo(m_services.now())) / 1000.0;
    if (age > scanCacheMaxAge) {
        UserDefaults::standard().remove(scanCacheKey);
        return;
    }

    // A path the user protected after that scan must not come back picked.
    const NeverTouch::ProtectedPaths protectedSet = protectedPaths();
    m_items.clear();
    for (const CacheItem& item : cache->items)
        if (!protectedSet.contains(item.path))
            m_items.append(item);

    m_largeFiles = cache->largeFiles;
    m_apps = cache->apps;
    pickSafeFindingsAndInspect();

    m_storageMapSlices = MapShaping::restored(cache->map);

    if (cache->diskTotal > 0) {
        m_disk.total = cache->diskTotal;
        m_disk.used = cache->diskUsed;
        m_disk.free = cache->diskFree;
    }
    m_scanProgress = ScanProgress{1, QStringLiteral("Last scan"), totalFoundBytes(), int(m_items.size()), std::nullopt};
}

// ---- Disk bar and storage map ----

void AppState::patchStorageMapDiskTotals() {
    if (m_storageMapSlices)
        m_storageMapSlices = MapShaping::withLiveFreeSpace(*m_storageMapSlices, m_disk);
}

QList<MapSlice> AppState::mapSlices() const { return MapShaping::mapSlices(m_storageMapSlices, m_disk); }

QList<MapSlice> AppState::diskBarSlices() {
    ensureStorageMap();
    return MapShaping::diskBarSlices(m_storageMapSlices, m_disk);
}

// ---- Combined scan, storage-map measurement and the on-demand loaders ----

qint64 AppState::largeFileThreshold(qint64 largeFileMinMB) { return CombinedScan::largeFileThreshold(largeFileMinMB); }

void AppState::startScan() {
    if (m_isScanning || m_isCleaning)
        return;
    m_isScanning = true;
    m_items.clear();
    m_selected.clear();
    m_selectedItemID.reset();
    m_largeFiles.clear();
    m_largeFileSelection.clear();
    m_scanBlend.start();
    m_scanProgress = ScanProgress{0, QStringLiteral("Starting scan…"), 0, 0, std::nullopt};

    m_disk = m_services.currentDisk();
    post();
    publishScanProgress(true);
    beginStorageMapMeasure(true);

    const AppSettings settings = SettingsStore::current();
    CacheScanOptions options;
    options.home = m_services.homeDirectory();
    options.includeEveryday = settings.scanEveryday;
    options.includeBuilders = settings.scanBuilders;
    options.includeBackups = settings.scanBackups;
    options.protectedPaths = NeverTouch::ProtectedPaths(settings.protectedPaths);

    const Hop hop = mainHop();
    CombinedScan::ProbeReports reports;
    reports.cacheScanProgress = [hop](const ScanProgress& report) {
        hop([report](AppState& state) { state.publishScanProgress(state.m_scanBlend.cacheScanReported(report)); });
    };
    reports.largeFilesEnded = [hop] {
        hop([](AppState& state) {
            state.m_scanBlend.largeFilesEnded();
            state.publishScanProgress(true);
        });
    };
    reports.appsEnded = [hop](const QList<AppLeftover>& apps) {
        hop([apps](AppState& state) {
            state.m_apps = apps;
            state.m_scanBlend.appsEnded();
            state.publishScanProgress(true);
            state.post();
        });
    };
    reports.allEnded = [hop](const CombinedScan::Results& results) {
        hop([results](AppState& state) {
            state.m_items = results.findings;
            state.m_largeFiles = results.largeFiles;
            state.m_apps = results.apps;
            state.pickSafeFindingsAndInspect();
            state.m_scanBlend.probesEnded(state.totalFoundBytes(), state.m_items.size());
            state.publishScanProgress(true);
            state.finishScanIfReady();
        });
    };
    CombinedScan::runProbes(m_services, options, largeFileThreshold(settings.largeFileMinMB), std::move(reports));
}

void AppState::beginStorageMapMeasure(bool forCombinedScan) {
    m_isMeasuringStorageMap = true;
    if (forCombinedScan)
        m_scanBlend.mapStarted();
    const qint64 generation = ++m_storageMapGeneration;
    m_disk = m_services.currentDisk();
    post();

    // Every report carries its generation; one that is no longer current is dropped.
    auto hop = [mainHop = mainHop(), generation](Step step) {
        mainHop([generation, step = std::move(step)](AppState& state) {
            if (state.m_storageMapGeneration == generation)
                step(state);
        });
    };
    CombinedScan::MapReports reports;
    reports.progress = [hop](double fraction, const QString& label) {
        hop([fraction, label](AppState& state) {
            state.m_scanBlend.mapReported(fraction, label);
            if (state.m_isScanning)
                state.publishScanProgress(true);
            else
                state.post();
        });
    };
    reports.awaitingFinderAllow = [hop] {
        hop([](AppState& state) {
            state.m_scanBlend.setAwaitingFinderAllow(true);
            if (state.m_isScanning)
                state.publishScanProgress(true);
            state.showToast(QStringLiteral("If macOS asks to control Finder, click Allow — needed for Photos size."));
        });
    };
    reports.ended = [hop](const QList<MapSlice>& slices) {
        hop([slices](AppState& state) {
            state.m_storageMapSlices = slices;
            state.m_isMeasuringStorageMap = false;
            state.m_scanBlend.mapEnded();
            if (state.m_isScanning) {
                state.publishScanProgress(true);
                state.finishScanIfReady();
            } else {
                state.post();
            }
        });
    };
    CombinedScan::measureStorageMap(m_services, m_disk, std::move(reports));
}

void AppState::publishScanProgress(bool post) {
    m_scanProgress = m_scanBlend.progress();
    if (post)
        this->post();
}

void AppState::finishScanIfReady() {
    if (!m_isScanning || !m_scanBlend.bothEnded())
        return;
    m_isScanning = false;
    m_disk = m_services.currentDisk();
    post();
    patchStorageMapDiskTotals();
    m_scanProgress = m_scanBlend.finished(m_items.isEmpty());
    saveScanCache();
    post();
}

void AppState::ensureLargeFiles() {
    if (!m_largeFiles.isEmpty() || m_isScanning || m_isScanningLargeFiles)
        return;
    m_isScanningLargeFiles = true;
    const qint64 threshold = largeFileThreshold(SettingsStore::current().largeFileMinMB);
    post();
    const auto scanLargeFiles = m_services.scanLargeFiles;
    const QString home = m_services.homeDirectory();
    inBackground([scanLargeFiles, home, threshold]() -> Step {
        const QList<LargeFileItem> files = scanLargeFiles(threshold, home);
        return [files](AppState& state) {
            state.m_largeFiles = files;
            state.m_isScanningLargeFiles = false;
            state.saveScanCache();
            state.post();
        };
    });
}

void AppState::ensureApps(bool force) {
    if (!force && !m_apps.isEmpty())
        return;
    if (m_isScanning || m_isScanningApps)
        return;
    m_isScanningApps = true;
    post();
    const auto scanApps = m_services.scanApps;
    const QString home = m_services.homeDirectory();
    inBackground([scanApps, home]() -> Step {
        const QList<AppLeftover> apps = scanApps(home);
        return [apps](AppState& state) {
            state.m_apps = apps;
            state.m_isScanningApps = false;
            state.saveScanCache();
            state.post();
        };
    });
}

void AppState::ensureStorageMap() {
    if (!m_storageMapSlices && !m_isMeasuringStorageMap && !m_isScanning)
        beginStorageMapMeasure(false);
}

// ---- Cleanup of picked findings, the history of removals, undo and restore ----

AppState::CleanupGate AppState::cleanupGate() const {
    const QList<CacheItem> picked = pickedItems();
    if (picked.isEmpty())
        return {CleanupGate::Kind::empty, 0};
    const qint64 askFirst = std::count_if(picked.begin(), picked.end(),
                                          [](const CacheItem& item) { return item.safety == CacheSafety::askFirst; });
    if (askFirst > 0)
        return {CleanupGate::Kind::needsAskConfirm, askFirst};
    return {CleanupGate::Kind::ready, 0};
}

void AppState::performCleanup(bool acknowledgedAskFirst, Completion completion) {
    const CleanupGate gate = cleanupGate();
    const bool proceed = gate.kind == CleanupGate::Kind::ready ||
                         (gate.kind == CleanupGate::Kind::needsAskConfirm && acknowledgedAskFirst);
    const QList<CacheItem> picked = pickedItems();
    if (!proceed || picked.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    m_isCleaning = true;
    post();

    // A path protected after the scan is refused here, whatever the mover allows.
    const NeverTouch::ProtectedPaths protectedSet = protectedPaths();

    const auto moveToTrash = m_services.moveFindingToTrash;
    inBackground([moveToTrash, picked, protectedSet, completion]() -> Step {
        CleanupResult result;
        for (const CacheItem& item : picked) {
            TrashOutcome outcome;
            if (protectedSet.contains(item.path))
                outcome.error = CacheCleaner::CleanError::blocked(item.path).message();
            else
                outcome = moveToTrash(item.path);
            if (outcome.error) {
                result.failures.append(item.name + QStringLiteral(": ") + *outcome.error);
                continue;
            }
            if (!outcome.trashPath)
                continue;
            TrashRecord record;
            record.originalPath = item.path;
            record.trashURL = *outcome.trashPath;
            record.bytes = item.bytes;
            record.name = item.name;
            result.records.append(record);
            result.names.append(item.name);
            result.total = ByteCount::add(result.total, item.bytes);
        }
        return [picked, result, completion](AppState& state) {
            QSet<QUuid> moved;
            for (const TrashRecord& record : result.records) {
                for (const CacheItem& item : picked) {
                    if (item.path == record.originalPath) {
                        moved.insert(item.id);
                        break;
                    }
                }
            }
            state.m_items.removeIf([&moved](const CacheItem& item) { return moved.contains(item.id); });
            for (const QUuid& id : moved)
                state.m_selected.remove(id);
            state.recordCleanupHistory(result.records, result.names, result.total);
            state.m_isCleaning = false;
            state.m_disk = state.m_services.currentDisk();
            state.post();
            state.post();
            // Undo is offered only for a cleanup that moved something; otherwise
            // it would bring back an earlier, unrelated removal.
            state.showToast(QStringLiteral("Moved ") + AppFormat::bytes(result.total) +
                                QStringLiteral(" to the Trash."),
                            !result.records.isEmpty());
            if (!result.failures.isEmpty() && state.m_services.presentAlert)
                state.m_services.presentAlert(QStringLiteral("Some items could not be deleted"),
                                              result.failures.join(QLatin1Char('\n')));
            if (completion)
                completion();
        };
    });
}

void AppState::recordCleanupHistory(const QList<TrashRecord>& records, const QStringList& names, qint64 freed) {
    // A removal that moved something is recorded even at 0 bytes (an app whose
    // size was not measured is still in the Trash and must be undoable).
    if (records.isEmpty())
        return;
    QStringList entryNames = names;
    if (entryNames.size() != records.size()) {
        entryNames.clear();
        for (const TrashRecord& record : records)
            entryNames.append(record.name);
    }
    m_lastTrash = records;
    m_lastCleanupBytes = freed;

    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = m_services.now();
    entry.bytes = freed;
    entry.summary = summaryOf(entryNames);
    for (const TrashRecord& record : records) {
        entry.paths.append(record.originalPath);
        entry.trashPaths.append(record.trashURL);
    }
    entry.names = entryNames;
    entry.restored = false;
    m_lastTrashEntryID = entry.id;

    m_history.prepend(entry);
    if (m_history.size() > historyLimit)
        m_history.resize(historyLimit);
    saveHistory();
    post();
}

void AppState::undoLastCleanup() {
    if (m_lastTrash.isEmpty()) {
        showToast(QStringLiteral("Nothing to undo."));
        return;
    }
    // The removal recorded last in this run, not whichever entry is newest.
    if (m_lastTrashEntryID) {
        for (const HistoryEntry& entry : m_history) {
            if (entry.id == *m_lastTrashEntryID && !entry.restored) {
                restoreHistoryEntry(entry.id, true);
                return;
            }
        }
    }
    if (m_restoringLastTrash)
        return;
    restoreTrashRecords(m_lastTrash, m_lastCleanupBytes, std::nullopt);
}

void AppState::restoreHistoryEntry(const QUuid& id, bool /*fromUndo*/) {
    const auto found =
        std::find_if(m_history.begin(), m_history.end(), [&id](const HistoryEntry& e) { return e.id == id; });
    if (found == m_history.end())
        return;
    // A second press while this entry is being restored must not race the first.
    if (m_restoringEntries.contains(id))
        return;
    const HistoryEntry entry = *found;
    if (entry.restored) {
        showToast(QStringLiteral("Already restored."));
        return;
    }

    // A recorded Trash place counts only while the Trash's own record there
    // still names the item: once the Trash is emptied, another item may have
    // taken the name.
    const auto stillThere = [this](const TrashRecord& r) {
        return FileServices::itemExists(r.trashURL) &&
               m_services.recordedOriginal(r.trashURL) == QDir::cleanPath(r.originalPath);
    };
    const QList<TrashRecord> stored = entry.trashRecords();
    const bool allPresent = !stored.isEmpty() && std::all_of(stored.begin(), stored.end(), stillThere);
    QList<TrashRecord> records;
    if (allPresent) {
        records = stored;
    } else {
        for (const QString& path : entry.paths) {
            const auto present = std::find_if(stored.begin(), stored.end(), [&path, &stillThere](const TrashRecord& r) {
                return r.originalPath == path && stillThere(r);
            });
            if (present != stored.end()) {
                records.append(*present);
                continue;
            }
            if (const std::optional<QString> inTrash = m_services.findInTrash(path)) {
                TrashRecord record;
                record.originalPath = path;
                record.trashURL = *inTrash;
                record.bytes = 0;
                record.name = FileServices::lastPathComponent(path);
                records.append(record);
            }
        }
    }
    if (records.isEmpty()) {
        showToast(QStringLiteral("Those items are no longer in the Trash. Empty Trash may have removed them."));
        return;
    }
    restoreTrashRecords(records, entry.bytes, entry.id, entry.paths.size() - records.size());
}

void AppState::restoreTrashRecords(const QList<TrashRecord>& records, qint64 bytes, std::optional<QUuid> entryID,
                                   qint64 missing) {
    if (entryID)
        m_restoringEntries.insert(*entryID);
    else
        m_restoringLastTrash = true;
    const std::optional<QUuid> removal = entryID ? entryID : m_lastTrashEntryID;
    const auto restore = m_services.restoreFromTrash;
    inBackground([restore, records, bytes, entryID, removal, missing]() -> Step {
        RestoreCounts counts;
        counts.missing = missing;
        for (const TrashRecord& record : records) {
            if (!FileServices::itemExists(record.trashURL))
                ++counts.missing;
            else if (restore(record))
                ++counts.failed;
            else
                ++counts.restored;
        }
        return [counts, bytes, entryID, removal](AppState& state) {
            state.finishRestore(counts, bytes, entryID, removal);
        };
    });
}

void AppState::finishRestore(const RestoreCounts& counts, qint64 bytes, std::optional<QUuid> entryID,
                             std::optional<QUuid> removal) {
    if (entryID)
        m_restoringEntries.remove(*entryID);
    else
        m_restoringLastTrash = false;

    if (counts.restored == 0) {
        // Nothing came back: the history and the undo records stay as they were.
        showToast(counts.missing > 0 ? QStringLiteral("Those items are no longer in the Trash.")
                                     : QStringLiteral("Could not restore from Trash."));
    } else {
        if (entryID) {
            m_history.removeIf([&entryID](const HistoryEntry& e) { return e.id == *entryID; });
            saveHistory();
        }
        // The undo records go with the removal they describe, and only while
        // they still describe it: a removal recorded during this restore stays
        // undoable. The fallback (no entry) leaves unrelated history entries alone.
        if (m_lastTrashEntryID == removal) {
            m_lastTrash.clear();
            m_lastCleanupBytes = 0;
            m_lastTrashEntryID.reset();
        }
        showToast(QStringLiteral("Restored to the original locations · ") + AppFormat::bytes(bytes) +
                  QStringLiteral("."));
        startScan();
    }
    post();
}

// ---- Large-file removal and app uninstall ----

qint64 AppState::largeFileSelectedBytes() const {
    return ByteCount::sum(m_largeFiles, [this](const LargeFileItem& file) {
        return m_largeFileSelection.contains(file.id) ? file.bytes : 0;
    });
}

void AppState::toggleLargeFileSelection(const QUuid& id) {
    if (!m_largeFileSelection.remove(id))
        m_largeFileSelection.insert(id);
    post();
}

void AppState::trashSelectedLargeFiles(RemovalCompletion completion) {
    QList<LargeFileItem> picked;
    for (const LargeFileItem& file : m_largeFiles)
        if (m_largeFileSelection.contains(file.id))
            picked.append(file);
    if (picked.isEmpty()) {
        completion(0, QStringLiteral("Nothing selected."));
        return;
    }
    const QString home = FileServices::standardizedPath(m_services.homeDirectory());
    QStringList toRecycle;
    for (const LargeFileItem& file : picked) {
        const QString path = FileServices::standardizedPath(file.fullPath);
        if (path.isEmpty() || !QFileInfo::exists(path) || !isInside(path, home))
            continue;
        if (!toRecycle.contains(path))
            toRecycle.append(path);
    }
    if (toRecycle.isEmpty()) {
        completion(0, QStringLiteral("Those files are no longer on disk."));
        return;
    }
    const auto recycle = m_services.recycle;
    inBackground([recycle, toRecycle, picked, completion]() -> Step {
        const RecycleOutcome outcome = recycle(toRecycle);
        return [picked, outcome, completion](AppState& state) {
            state.finishLargeFileRemoval(picked, outcome, completion);
        };
    });
}

void AppState::finishLargeFileRemoval(const QList<LargeFileItem>& picked, const RecycleOutcome& outcome,
                                      const RemovalCompletion& completion) {
    const QString home = FileServices::standardizedPath(m_services.homeDirectory());
    // One entry per standardized path; a later pick of the same path replaces the earlier.
    QList<PickedFile> table;
    for (const LargeFileItem& file : picked) {
        const QString path = FileServices::standardizedPath(file.fullPath);
        if (path.isEmpty() || !isInside(path, home))
            continue;
        const auto same =
            std::find_if(table.begin(), table.end(), [&path](const PickedFile& f) { return f.path == path; });
        if (same != table.end())
            *same = {path, file.id, file.bytes, false};
        else
            table.append({path, file.id, file.bytes, false});
    }

    QSet<QUuid> movedIDs;
    QList<TrashRecord> records;
    QStringList names;
    qint64 total = 0;
    auto credit = [&](PickedFile& file, const QString& originalPath, const QString& trashPath, const QString& name) {
        file.credited = true;
        movedIDs.insert(file.id);
        total = ByteCount::add(total, file.bytes);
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
        if (match == table.end())
            continue;
        credit(*match, path, inTrash, FileServices::lastPathComponent(original));
    }

    if (movedIDs.isEmpty()) {
        // The recycle call moved nothing: try each file on its own.
        for (const LargeFileItem& file : picked) {
            const QString path = FileServices::standardizedPath(file.fullPath);
            if (!isInside(path, home) || !QFileInfo::exists(path))
                continue;
            const auto entry =
                std::find_if(table.begin(), table.end(), [&path](const PickedFile& f) { return f.path == path; });
            if (entry == table.end() || entry->credited)
                continue;
            const TrashOutcome moved = m_services.trashItem(path);
            if (moved.error || !moved.trashPath)
                continue;
            entry->id = file.id;
            entry->bytes = file.bytes;
            credit(*entry, path, *moved.trashPath, file.name);
        }
    }

    if (movedIDs.isEmpty()) {
        completion(0, outcome.error.value_or(QStringLiteral("macOS blocked Trash. Allow Files and Folders access for "
                                                            "Duskmere in System Settings → Privacy & Security.")));
        return;
    }
    m_largeFiles.removeIf([&movedIDs](const LargeFileItem& file) { return movedIDs.contains(file.id); });
    for (const QUuid& id : movedIDs)
        m_largeFileSelection.remove(id);
    recordCleanupHistory(records, names.isEmpty() ? QStringList{QStringLiteral("Large and old files")} : names, total);
    saveScanCache();
    post();
    completion(total, std::nullopt);
}

void AppState::removeAppRows(const AppLeftover& app, const QString& standardizedBundlePath) {
    m_apps.removeIf([&app](const AppLeftover& row) { return row.id == app.id; });
    m_apps.removeIf(
        [&standardizedBundlePath](const AppLeftover& row) { return isInside(row.bundlePath, standardizedBundlePath); });
}

void AppState::uninstallApp(AppLeftover app, RemovalCompletion completion) {
    const QString path = FileServices::standardizedPath(app.bundlePath);
    const QString home = FileServices::standardizedPath(m_services.homeDirectory());
    if (!path.startsWith(QLatin1String("/Applications/")) && !isInside(path, home + QStringLiteral("/Applications"))) {
        completion(0, QStringLiteral("System apps can’t be moved to the Trash from Duskmere."));
        return;
    }
    if (!QFileInfo::exists(path)) {
        removeAppRows(app, path);
        saveScanCache();
        post();
        completion(0, QStringLiteral("That app is no longer on disk."));
        return;
    }
    const TrashOutcome moved = m_services.trashItem(path);
    if (moved.error) {
        completion(0, *moved.error);
        return;
    }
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
