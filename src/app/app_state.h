#pragma once

#include "app/app_services.h"
#include "app/app_settings.h"
#include "app/combined_scan.h"
#include "app/removal_history.h"
#include "app/sheet_kind.h"
#include "app/stored_scan.h"
#include "engine/app_leftover.h"
#include "engine/app_screen.h"
#include "engine/cache_item.h"
#include "engine/clean_group.h"
#include "engine/disk_info.h"
#include "engine/history_entry.h"
#include "engine/large_file_item.h"
#include "engine/map_slice.h"
#include "engine/scan_progress.h"
#include "engine/trash_record.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class AppStateTestAccess;
class LargeFileRemoval;
namespace FindingRemoval {
struct Result;
}
namespace TrashRestore {
struct Outcome;
}

// The one main-thread object that holds what was found and picked and through
// which every change reaches the window. Each change the window must show posts
// "DuskmereStateChanged". Long work runs in the background and comes back on the
// main queue; background code never touches this object.
class AppState {
public:
    // The answer of cleanupGate().
    struct CleanupGate {
        enum class Kind { needsAskConfirm, empty, ready };
        Kind kind = Kind::empty;
        qint64 count = 0; // picked ask-first findings, for needsAskConfirm
        bool operator==(const CleanupGate&) const = default;
    };
    using Completion = std::function<void()>;
    // Bytes moved and a message that is absent on success.
    using RemovalCompletion = std::function<void(qint64 bytes, const std::optional<QString>& message)>;

    static inline const QString historyKey = QStringLiteral("duskmere.history.v1");
    static inline const QString scanCacheKey = QStringLiteral("duskmere.scanCache.v1");
    static constexpr double scanCacheMaxAge = 172800.0;
    // Where an unreadable stored document is kept before it is replaced.
    static QString unreadableKey(const QString& key);

    // The process-wide instance with the real engine; created on first use.
    static AppState& shared();

    // Loads the history and the last scan and measures the disk; posts nothing.
    explicit AppState(AppServices services = AppServices::live());
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Installs the modal alert used when part of a cleanup fails.
    void setAlertPresenter(AppServices::AlertPresenter presenter);

    // ---- Fields the window reads ----
    AppScreen screen() const { return m_screen; }
    const QList<CacheItem>& items() const { return m_items; }
    const QSet<QUuid>& selected() const { return m_selected; }
    const DiskInfo& disk() const { return m_disk; }
    bool isScanning() const { return m_scan.isScanning(); }
    bool isCleaning() const { return m_isCleaning; }
    const ScanProgress& scanProgress() const { return m_scanProgress; }
    std::optional<QUuid> selectedItemID() const { return m_selectedItemID; }
    std::optional<CleanGroup> filterGroup() const { return m_filterGroup; }
    const QString& searchQuery() const { return m_searchQuery; }
    const QList<HistoryEntry>& history() const { return m_removals.entries(); }
    const QList<TrashRecord>& lastTrash() const;
    qint64 lastCleanupBytes() const;
    bool sidebarHidden() const { return m_sidebarHidden; }
    bool inspectorHidden() const { return m_inspectorHidden; }
    const QList<LargeFileItem>& largeFiles() const { return m_largeFiles; }
    const QList<AppLeftover>& apps() const { return m_apps; }
    const QSet<QUuid>& largeFileSelection() const { return m_largeFileSelection; }
    const std::optional<QList<MapSlice>>& storageMapSlices() const { return m_storageMapSlices; }
    bool isMeasuringStorageMap() const { return m_scan.isMeasuringStorageMap(); }
    bool isScanningLargeFiles() const { return m_isScanningLargeFiles; }
    bool isScanningApps() const { return m_isScanningApps; }
    // The list holds what a finished look found: the combined scan's, an
    // on-demand load's, or a non-empty stored one restored at launch. An empty
    // list that is not loaded has not been looked for yet.
    bool largeFilesLoaded() const { return m_largeFilesLoaded; }
    bool appsLoaded() const { return m_appsLoaded; }

    // ---- Derived values, recomputed on every read ----
    bool isBusy() const { return isScanning() || m_isCleaning; }
    // A cleanup, a large-file removal or a restore is moving items.
    bool hasRemovalInFlight() const;
    // The history entry `entryId` is being restored.
    bool isRestoring(const QUuid& entryId) const { return m_removals.isRestoring(entryId); }
    // Filtered by group and search; everyday before builders, larger first, stable.
    QList<CacheItem> visibleItems() const;
    bool hasAskFirstSelected() const;
    qint64 selectedBytes() const;
    qint64 totalFoundBytes() const;
    qint64 safeBytes() const;
    // The inspected finding, else the first visible one.
    std::optional<CacheItem> selectedItem() const;
    qint64 largeFilesBytes() const;
    // Apps inside another listed app's bundle are not counted again.
    qint64 appsBytes() const;
    QList<AppLeftover> visibleApps() const;
    QList<CacheItem> buildersItems() const;
    QList<LargeFileItem> visibleLargeFiles() const;
    qint64 everydayBytes() const;
    qint64 buildersBytes() const;
    AppSettings settings() const;

    // ---- User actions ----
    void navigate(AppScreen screen);
    void setSearch(const QString& query);
    void setFilter(std::optional<CleanGroup> group);
    void selectItem(std::optional<QUuid> id);
    void toggleSelection(const QUuid& id);
    void selectSafeOnly();
    void clearPicks();
    void toggleSidebar();
    void toggleInspector();
    // A history that could not be saved is told right after the toast it
    // comes with (the removal's or restore's own), once per run of failures.
    void showToast(const QString& message, bool undo = false);
    void showSheet(SheetKind kind);
    void showQuickLook(const LargeFileItem& file);
    void protectPath(const QString& path);

    // ---- Persistence ----
    void saveHistory();
    // Stores the current lists as the last scan, saved now.
    void saveScanCache();

    // ---- Disk bar and storage map ----
    void patchStorageMapDiskTotals();
    QList<MapSlice> mapSlices() const;
    // May start the first storage-map measurement.
    QList<MapSlice> diskBarSlices();

    // ---- Combined scan and on-demand loaders ----
    void startScan();
    void ensureLargeFiles();
    void ensureApps(bool force = false);
    void ensureStorageMap();
    // max(largeFileMinMB, 50) decimal megabytes, saturating at the qint64 limit.
    static qint64 largeFileThreshold(qint64 largeFileMinMB);

    // ---- Cleanup, history, undo and restore ----
    CleanupGate cleanupGate() const;
    // Refused (the completion is called, nothing moves) while a scan or a
    // cleanup runs, or unless the gate allows it.
    void performCleanup(bool acknowledgedAskFirst, Completion completion = {});
    void recordCleanupHistory(const QList<TrashRecord>& records, const QStringList& names, qint64 freed);
    void undoLastCleanup();
    // Undo and the History screen restore alike: the undo record is cleared
    // when the restored entry is the removal it describes.
    void restoreHistoryEntry(const QUuid& id);

    // ---- Large-file removal and app uninstall ----
    qint64 largeFileSelectedBytes() const;
    void toggleLargeFileSelection(const QUuid& id);
    void trashSelectedLargeFiles(RemovalCompletion completion);
    // Takes its own copy: the caller may pass a row of apps(), which this removes.
    void uninstallApp(AppLeftover app, RemovalCompletion completion);

    // ---- Quitting ----
    // Winds the background work down for the end of the run. A scan, a
    // storage-map measurement or a list load stops at once (its child
    // processes end with it) and what it found is dropped, so nothing
    // half-done is stored. A cleanup or a large-file removal stops after the
    // item in hand and reports what moved through its usual completion, which
    // records and saves the history; a restore finishes the item in hand and
    // keeps the others in History. No scan, load, cleanup or restore starts
    // afterwards.
    void stopForQuit();
    bool isStoppingForQuit() const { return m_quit.stop_requested(); }
    // The quit's last step, once nothing moves any more: one more try to
    // store what the preferences refused in this run (a settings change or
    // the history the disk had no room for).
    void saveUnsavedForQuit();

private:
    friend class AppStateTestAccess;

    void post() const;
    // The user's never-touch list, standardized once.
    static NeverTouch::ProtectedPaths protectedPaths();
    void loadScanCache();
    QList<CacheItem> pickedItems() const;
    void pickSafeFindingsAndInspect();
    void beginStorageMapMeasure(bool forCombinedScan);
    // How the combined scan hands its steps to this state.
    CombinedScan::Owner scanOwner();
    void finishCleanup(const QList<CacheItem>& picked, const FindingRemoval::Result& result,
                       const Completion& completion);
    void finishRestore(const HistoryEntry& entry, const TrashRestore::Outcome& outcome,
                       const std::optional<QHash<QString, qint64>>& knownBytes);
    void storeScanCache(const QDateTime& savedAt);
    // After an on-demand list load: the lists are saved now.
    void saveLoadedList();
    // After something moved to or from the Trash: the stored scan is saved
    // again from the current lists, under the date it already has, so a
    // relaunch never offers what is in the Trash and the 48 hours still count
    // from its scan. With no stored scan of this run, or once a scan has
    // emptied the lists (also one a quit stopped), nothing is written.
    void resaveScanCache();
    void finishLargeFileRemoval(const LargeFileRemoval& removal, const std::optional<QString>& error,
                                const RemovalCompletion& completion);
    void removeAppRows(const AppLeftover& app, const QString& standardizedBundlePath);

    using Step = std::function<void(AppState&)>;
    // Runs `work` on the background executor, then the step it returns on the main queue.
    void inBackground(std::function<Step()> work);

    AppServices m_services;
    CombinedScan m_scan{m_services, scanOwner()};

    AppScreen m_screen = AppScreen::overview;
    QList<CacheItem> m_items;
    QSet<QUuid> m_selected;
    DiskInfo m_disk;
    bool m_isCleaning = false;
    ScanProgress m_scanProgress;
    std::optional<QUuid> m_selectedItemID;
    std::optional<CleanGroup> m_filterGroup;
    QString m_searchQuery;
    RemovalHistory m_removals{historyKey};
    bool m_sidebarHidden = false;
    bool m_inspectorHidden = false;
    QList<LargeFileItem> m_largeFiles;
    QList<AppLeftover> m_apps;
    QSet<QUuid> m_largeFileSelection;
    std::optional<QList<MapSlice>> m_storageMapSlices;
    bool m_isScanningLargeFiles = false;
    bool m_isScanningApps = false;
    bool m_largeFilesLoaded = false;
    bool m_appsLoaded = false;
    int m_largeFileRemovals = 0; // in flight
    StoredScan m_storedScan{scanCacheKey, scanCacheMaxAge};
    // Requested once, when the application is about to quit.
    std::stop_source m_quit;

    MainHop m_hop;
};
