#include "app/app_state.h"

#include "app/notifications.h"
#include "app/settings_store.h"
#include "engine/map_palette.h"
#include "platform/dispatch.h"
#include "platform/file_services.h"
#include "platform/user_defaults.h"

#include <algorithm>

namespace {

MapSlice makeSlice(const QString& name, qint64 bytes, const QColor& color, QList<MapChild> children = {}) {
    MapSlice slice;
    slice.id = QUuid::createUuid();
    slice.name = name;
    slice.bytes = bytes;
    slice.color = color;
    slice.children = std::move(children);
    return slice;
}

MapChild makeChild(const QString& name, qint64 bytes) {
    MapChild child;
    child.id = QUuid::createUuid();
    child.name = name;
    child.bytes = bytes;
    return child;
}

// Colour of a slice given back from the scan cache, by its exact name.
QColor restoredSliceColor(const QString& name) {
    if (name == QLatin1String("Apps")) return Theme::mapApps();
    if (name == QLatin1String("Documents")) return Theme::mapDocuments();
    if (name == QLatin1String("Messages")) return Theme::mapICloud();
    if (name == QLatin1String("Developer")) return Theme::mapDeveloper();
    if (name == QLatin1String("Photos") || name == QLatin1String("Photos & Media")) return Theme::mapPhotos();
    if (name == QLatin1String("System")) return Theme::mapSystem();
    if (name == QLatin1String("iCloud Drive")) return Theme::mapICloud();
    if (name == QLatin1String("Free")) return Theme::mapFree();
    return Theme::mapOther();
}

// Sum of the bytes of the findings that `keep` accepts.
qint64 bytesOf(const QList<CacheItem>& items, const std::function<bool(const CacheItem&)>& keep) {
    qint64 sum = 0;
    for (const CacheItem& item : items)
        if (keep(item)) sum += item.bytes;
    return sum;
}

bool containsLower(const QString& text, const QString& loweredNeedle) {
    return text.toLower().contains(loweredNeedle);
}

// A stored document that does not decode stays where it is, and a copy of its
// bytes is kept aside before a save can replace it (a newer build may have
// written it).
void keepUnreadable(const QString& key, const QByteArray& bytes) {
    const QString side = AppState::unreadableKey(key);
    if (UserDefaults::standard().data(side) != bytes) UserDefaults::standard().setData(side, bytes);
}

} // namespace

QString AppState::unreadableKey(const QString& key) {
    return key + QStringLiteral(".unreadable");
}

AppState& AppState::shared() {
    // Lives for the whole run; never destroyed, so late main-queue steps stay valid.
    static AppState* instance = new AppState(AppServices::live());
    return *instance;
}

AppState::AppState(AppServices services) : services_(std::move(services)) {
    disk_ = services_.currentDisk();
    loadHistory();
    loadScanCache();
    // The live figures always replace those the cache brought.
    disk_ = services_.currentDisk();
    if (storageMapSlices_) patchStorageMapDiskTotals();
}

AppState::~AppState() = default;

void AppState::setAlertPresenter(std::function<void(const QString&, const QString&)> presenter) {
    services_.presentAlert = std::move(presenter);
}

void AppState::post() const {
    Notifications::postStateChanged();
}

QSet<QString> AppState::protectedPathSet() {
    QSet<QString> paths;
    for (const QString& path : SettingsStore::current().protectedPaths) paths.insert(FileServices::standardizedPath(path));
    return paths;
}

AppState::Hop AppState::mainHop() {
    const std::weak_ptr<int> alive = alive_;
    AppState* self = this;
    return [alive, self](Step step) {
        Dispatch::mainAsync([alive, self, step = std::move(step)] {
            if (alive.lock()) step(*self);
        });
    };
}

void AppState::inBackground(std::function<Step()> work) {
    Dispatch::globalAsync([hop = mainHop(), work = std::move(work)] { hop(work()); });
}

// ---- Derived values ----

QList<CacheItem> AppState::visibleItems() const {
    const QString needle = searchQuery_.toLower();
    QList<CacheItem> kept;
    for (const CacheItem& item : items_) {
        if (filterGroup_ && *filterGroup_ != item.group()) continue;
        if (!needle.isEmpty() && !containsLower(item.name, needle) && !containsLower(item.genericName, needle)
            && !containsLower(item.path, needle))
            continue;
        kept.append(item);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CacheItem& a, const CacheItem& b) {
        const bool aEveryday = a.group() == CleanGroup::everyday;
        const bool bEveryday = b.group() == CleanGroup::everyday;
        if (aEveryday != bEveryday) return aEveryday;
        return a.bytes > b.bytes;
    });
    return kept;
}

QList<CacheItem> AppState::pickedItems() const {
    QList<CacheItem> picked;
    for (const CacheItem& item : items_)
        if (selected_.contains(item.id)) picked.append(item);
    return picked;
}

bool AppState::hasAskFirstSelected() const {
    return std::any_of(items_.begin(), items_.end(), [this](const CacheItem& item) {
        return selected_.contains(item.id) && item.safety == CacheSafety::askFirst;
    });
}

qint64 AppState::selectedBytes() const {
    return bytesOf(items_, [this](const CacheItem& item) { return selected_.contains(item.id); });
}

qint64 AppState::totalFoundBytes() const {
    return bytesOf(items_, [](const CacheItem&) { return true; });
}

qint64 AppState::safeBytes() const {
    return bytesOf(items_, [](const CacheItem& item) { return item.safety == CacheSafety::safe; });
}

std::optional<CacheItem> AppState::selectedItem() const {
    if (selectedItemID_) {
        for (const CacheItem& item : items_)
            if (item.id == *selectedItemID_) return item;
    }
    const QList<CacheItem> visible = visibleItems();
    if (visible.isEmpty()) return std::nullopt;
    return visible.first();
}

qint64 AppState::largeFilesBytes() const {
    qint64 sum = 0;
    for (const LargeFileItem& file : largeFiles_) sum += file.bytes;
    return sum;
}

qint64 AppState::appsBytes() const {
    qint64 sum = 0;
    for (const AppLeftover& app : apps_) {
        const bool nested = std::any_of(apps_.begin(), apps_.end(), [&app](const AppLeftover& other) {
            return other.bundlePath != app.bundlePath && app.bundlePath.startsWith(other.bundlePath + QLatin1Char('/'));
        });
        if (!nested) sum += app.appBytes;
    }
    return sum;
}

QList<AppLeftover> AppState::visibleApps() const {
    if (searchQuery_.isEmpty()) return apps_;
    const QString needle = searchQuery_.toLower();
    QList<AppLeftover> kept;
    for (const AppLeftover& app : apps_)
        if (containsLower(app.name, needle)) kept.append(app);
    return kept;
}

QList<CacheItem> AppState::buildersItems() const {
    QList<CacheItem> kept;
    for (const CacheItem& item : items_)
        if (item.group() == CleanGroup::builders) kept.append(item);
    return kept;
}

QList<LargeFileItem> AppState::visibleLargeFiles() const {
    if (searchQuery_.isEmpty()) return largeFiles_;
    const QString needle = searchQuery_.toLower();
    QList<LargeFileItem> kept;
    for (const LargeFileItem& file : largeFiles_)
        if (containsLower(file.name, needle) || containsLower(file.kind, needle) || containsLower(file.path, needle))
            kept.append(file);
    return kept;
}

qint64 AppState::everydayBytes() const {
    return bytesOf(items_, [](const CacheItem& item) { return item.group() == CleanGroup::everyday; });
}

qint64 AppState::buildersBytes() const {
    return bytesOf(items_, [](const CacheItem& item) { return item.group() == CleanGroup::builders; });
}

AppSettings AppState::settings() const {
    return SettingsStore::current();
}

// ---- User actions ----

void AppState::navigate(AppScreen screen) {
    screen_ = screen;
    if (screen == AppScreen::builders) filterGroup_ = CleanGroup::builders;
    else if (screen == AppScreen::clean) filterGroup_.reset();
    if (screen == AppScreen::storageMap && !storageMapSlices_ && !isMeasuringStorageMap_ && !isScanning_)
        beginStorageMapMeasure(false);
    post();
}

void AppState::setSearch(const QString& query) {
    searchQuery_ = query;
    post();
}

void AppState::setFilter(std::optional<CleanGroup> group) {
    filterGroup_ = group;
    post();
}

void AppState::selectItem(std::optional<QUuid> id) {
    selectedItemID_ = id;
    post();
}

void AppState::toggleSelection(const QUuid& id) {
    if (!selected_.remove(id)) selected_.insert(id);
    selectedItemID_ = id;
    post();
}

void AppState::selectSafeOnly() {
    selected_.clear();
    for (const CacheItem& item : items_)
        if (item.safety == CacheSafety::safe) selected_.insert(item.id);
    post();
}

void AppState::clearPicks() {
    selected_.clear();
    post();
}

void AppState::toggleSidebar() {
    sidebarHidden_ = !sidebarHidden_;
    post();
}

void AppState::toggleInspector() {
    inspectorHidden_ = !inspectorHidden_;
    post();
}

void AppState::showToast(const QString& message, bool undo) {
    Notifications::postToast(message, undo);
}

void AppState::showSheet(SheetKind kind) {
    Notifications::postShowSheet(kind);
}

void AppState::showQuickLook(const LargeFileItem& file) {
    Notifications::postQuickLook(file.id);
}

void AppState::protectPath(const QString& path) {
    SettingsStore::update([&path](AppSettings& s) { s.addProtectedPath(path); });
    const auto found = std::find_if(items_.begin(), items_.end(), [&path](const CacheItem& item) { return item.path == path; });
    if (found != items_.end()) {
        const QUuid id = found->id;
        selected_.remove(id);
        items_.removeIf([&id](const CacheItem& item) { return item.id == id; });
    }
    showToast(QStringLiteral("Protected. Duskmere will skip it from now on."));
    post();
}

// Picks every safe finding and inspects the first of them in list order (else
// the first finding, else none).
void AppState::pickSafeFindingsAndInspect() {
    selected_.clear();
    selectedItemID_.reset();
    for (const CacheItem& item : items_) {
        if (item.safety != CacheSafety::safe) continue;
        selected_.insert(item.id);
        if (!selectedItemID_) selectedItemID_ = item.id;
    }
    if (!selectedItemID_ && !items_.isEmpty()) selectedItemID_ = items_.first().id;
}

// ---- Persistence ----

void AppState::loadHistory() {
    const std::optional<QByteArray> data = UserDefaults::standard().data(historyKey);
    if (!data) return;
    std::optional<QList<HistoryEntry>> decoded = decodeHistoryDocument(*data);
    if (!decoded) {
        keepUnreadable(historyKey, *data);
        return;
    }
    history_ = std::move(*decoded);
}

void AppState::saveHistory() {
    UserDefaults::standard().setData(historyKey, encodeHistoryDocument(history_));
}

void AppState::saveScanCache() {
    ScanCache cache;
    cache.savedAt = services_.now();
    cache.items = items_;
    if (storageMapSlices_) {
        for (const MapSlice& slice : *storageMapSlices_) {
            ScanCache::PersistedMapSlice persisted;
            persisted.name = slice.name;
            persisted.bytes = slice.bytes;
            persisted.children = slice.children;
            cache.map.append(persisted);
        }
    }
    cache.largeFiles = largeFiles_;
    cache.apps = apps_;
    cache.diskTotal = disk_.total;
    cache.diskUsed = disk_.used;
    cache.diskFree = disk_.free;
    UserDefaults::standard().setData(scanCacheKey, encodeScanCacheDocument(cache));
}

void AppState::loadScanCache() {
    UserDefaults& defaults = UserDefaults::standard();
    const std::optional<QByteArray> data = defaults.data(scanCacheKey);
    if (!data) return;
    const std::optional<ScanCache> cache = decodeScanCacheDocument(*data);
    if (!cache) {
        keepUnreadable(scanCacheKey, *data);
        return;
    }
    const double age = static_cast<double>(cache->savedAt.msecsTo(services_.now())) / 1000.0;
    if (age > scanCacheMaxAge) {
        defaults.remove(scanCacheKey);
        return;
    }

    // A path the user protected after that scan must not come back picked.
    const QSet<QString> protectedSet = protectedPathSet();
    items_.clear();
    for (const CacheItem& item : cache->items)
        if (!protectedSet.contains(FileServices::standardizedPath(item.path))) items_.append(item);

    largeFiles_ = cache->largeFiles;
    apps_ = cache->apps;
    pickSafeFindingsAndInspect();

    QList<MapSlice> slices;
    for (const ScanCache::PersistedMapSlice& persisted : cache->map)
        slices.append(makeSlice(persisted.name, persisted.bytes, restoredSliceColor(persisted.name), persisted.children));
    storageMapSlices_ = slices;

    if (cache->diskTotal > 0) {
        disk_.total = cache->diskTotal;
        disk_.used = cache->diskUsed;
        disk_.free = cache->diskFree;
    }
    scanProgress_ = ScanProgress{1, QStringLiteral("Last scan"), totalFoundBytes(), int(items_.size()), std::nullopt};
}

// ---- Disk bar and storage map ----

void AppState::patchStorageMapDiskTotals() {
    if (!storageMapSlices_ || storageMapSlices_->isEmpty()) return;
    QList<MapSlice>& slices = *storageMapSlices_;
    for (MapSlice& slice : slices) {
        if (slice.name == QLatin1String("Free")) {
            slice = makeSlice(QStringLiteral("Free"), std::max<qint64>(0, disk_.free), slice.color);
            return;
        }
    }
    if (disk_.free > 0) slices.append(makeSlice(QStringLiteral("Free"), disk_.free, Theme::mapFree()));
}

QList<MapSlice> AppState::mapSlices() const {
    if (storageMapSlices_ && !storageMapSlices_->isEmpty()) return *storageMapSlices_;
    QList<MapSlice> fallback;
    if (disk_.used >= 1) fallback.append(makeSlice(QStringLiteral("Used"), disk_.used, Theme::mapOther()));
    if (disk_.free > 0) fallback.append(makeSlice(QStringLiteral("Free"), disk_.free, Theme::mapFree()));
    return fallback;
}

QList<MapSlice> AppState::diskBarSlices() {
    if (!storageMapSlices_ && !isMeasuringStorageMap_ && !isScanning_) beginStorageMapMeasure(false);

    static const QStringList bucketNames = {QStringLiteral("Apps"), QStringLiteral("Documents"), QStringLiteral("Messages"),
                                            QStringLiteral("Developer"), QStringLiteral("Photos"), QStringLiteral("System")};
    std::optional<MapSlice> buckets[6];
    qint64 otherBytes = 0;
    QList<MapChild> otherChildren;
    for (const MapSlice& slice : storageMapSlices_.value_or(QList<MapSlice>{})) {
        if (slice.name == QLatin1String("Free") || slice.name == QLatin1String("Used") || slice.bytes <= 0) continue;
        const QString bucket = slice.name == QLatin1String("Photos & Media") ? QStringLiteral("Photos") : slice.name;
        const qsizetype index = bucketNames.indexOf(bucket);
        if (index >= 0) {
            buckets[index] = slice;
        } else if (slice.name == QLatin1String("iCloud Drive") || slice.name == QLatin1String("Other")) {
            otherBytes += slice.bytes;
            otherChildren.append(slice.children);
        } else {
            otherBytes += slice.bytes;
        }
    }

    QList<MapSlice> bar;
    for (const std::optional<MapSlice>& bucket : buckets)
        if (bucket) bar.append(*bucket);
    if (otherBytes > 0) bar.append(makeSlice(QStringLiteral("Other"), otherBytes, Theme::mapOther(), otherChildren));

    qint64 sum = 0;
    for (const MapSlice& slice : bar) sum += slice.bytes;
    const qint64 used = disk_.used;

    if (used < 1 || sum < 1) {
        QList<MapSlice> fallback;
        if (used >= 1) fallback.append(makeSlice(QStringLiteral("Used"), used, Theme::mapApps()));
        if (disk_.free > 0) fallback.append(makeSlice(QStringLiteral("Free"), disk_.free, Theme::mapFree()));
        return fallback;
    }

    constexpr qint64 tolerance = 1'000'001;
    const qint64 difference = used - sum;
    auto findNamed = [&bar](const QString& name) {
        return std::find_if(bar.begin(), bar.end(), [&name](const MapSlice& s) { return s.name == name; });
    };

    if (difference >= tolerance) {
        if (auto system = findNamed(QStringLiteral("System")); system != bar.end()) {
            QList<MapChild> children = system->children;
            children.append(makeChild(QStringLiteral("Other system"), difference));
            *system = makeSlice(system->name, system->bytes + difference, system->color, children);
        } else if (auto other = findNamed(QStringLiteral("Other")); other != bar.end()) {
            *other = makeSlice(other->name, other->bytes + difference, other->color, other->children);
        } else {
            bar.append(makeSlice(QStringLiteral("System"), difference, Theme::mapSystem(),
                                 {makeChild(QStringLiteral("macOS & system data"), difference)}));
        }
    } else if (difference <= -tolerance) {
        // Each of the two names is visited once; what cannot be trimmed is dropped.
        qint64 excess = -difference;
        for (const QString& name : {QStringLiteral("System"), QStringLiteral("Other")}) {
            if (excess <= 0) break;
            auto slice = findNamed(name);
            if (slice == bar.end()) continue;
            const qint64 taken = std::min(excess, slice->bytes);
            excess -= taken;
            const qint64 remaining = slice->bytes - taken;
            if (remaining < tolerance) bar.erase(slice);
            else *slice = makeSlice(slice->name, remaining, slice->color, slice->children);
        }
    }

    if (disk_.free >= 1) bar.append(makeSlice(QStringLiteral("Free"), disk_.free, Theme::mapFree()));
    return bar;
}
