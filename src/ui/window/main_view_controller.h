#pragma once

#include "engine/app_screen.h"
#include "engine/cache_item.h"
#include "platform/ui/view.h"
#include "ui/sheets/sheet_presenter.h"
#include "ui/window/screen_view.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppState;
class CleanupBarView;
class GlassEffectView;
class PillButton;
class QTimer;
class SearchPillView;
class SidebarView;
class TextLabel;
class ToastView;

// The content of the main window: the glass shell with the sidebar and the
// rounded content panel (header with title, search field and Rescan; the
// shown screen; the floating cleanup bar), and the toast above everything.
//
// It is the only observer of the app-wide notifications. State and settings
// changes become one debounced refresh; sheet, quick-look and toast requests
// become calls on the sheet presenter and the toast. Screens never observe
// anything: a refresh asks the shown screen to bring itself up to date, or
// asks the screen factory for a new one when the screen changed.
class MainViewController : public View {
    Q_OBJECT

public:
    static constexpr int contentWidth = 1280;
    static constexpr int contentHeight = 800;
    static constexpr int minimumContentWidth = 980;
    static constexpr int minimumContentHeight = 640;
    // One refresh this long after the last change...
    static constexpr int reloadDelayMs = 50;
    // ...but never later than this after the first change it serves, so a
    // steady stream of changes (a fast scan) still shows progress.
    static constexpr int reloadMaximumDelayMs = 250;
    // The moving-to-Trash sheet stays up at least this long, however fast the move.
    static constexpr int movingSheetMinimumMs = 850;
    static constexpr int onboardingDelayMs = 200;
    static constexpr int firstScanDelayMs = 350;

    explicit MainViewController(AppState& state, QWidget* parent = nullptr);
    ~MainViewController() override;

    AppState& state() const { return m_state; }
    SheetPresenter* sheetPresenter() const { return m_sheets; }

    // Asks for one refresh 0.05 s from now, replacing one already asked for,
    // but no later than 0.25 s after the first change since the last refresh.
    void scheduleReload();
    // Brings everything shown up to date with the state; never re-entered.
    void reloadAll();
    bool hasPendingReload() const;
    // Time left before the refresh asked for, or -1 when none is pending.
    int pendingReloadMs() const;
    // Re-applies the colours that do not follow the appearance by themselves.
    void applyContentAppearance();

    // ---- Menu actions ----
    void menuRescan();
    void menuExport();
    void menuAddProtected();
    void menuUndo();
    void menuSelectSafe();
    void menuClearPicks();
    void menuGo(AppScreen screen);
    void menuToggleSidebar();
    void menuToggleInspector();
    void menuAbout();
    void menuSettings();
    void menuHelp();
    void menuRules();
    void menuKeys();

    // ---- Cleanup ----
    // The cleanup bar's button: large files on their screen, else the picked findings.
    void requestCleanup();
    // Shows the moving-to-Trash sheet and cleans the picked findings.
    void beginCleanupWithMovingSheet();

    // A screen asked for by name from outside (another process, or a
    // "DuskmereNavigate" post): only an exact screen raw value is obeyed.
    void navigateToScreenNamed(const QString& name);

    // "Duskmere report", an empty line, then name, size, safety and path of
    // every finding, tab-separated; lines joined by a line feed, none at the end.
    static QString reportText(const QList<CacheItem>& items);
    // Writes the report atomically; the system's reason on failure.
    static std::optional<QString> writeReport(const QString& path, const QString& text);

    // ---- Parts, for the window and its tests ----
    SidebarView* sidebar() const { return m_sidebar; }
    View* contentPanel() const { return m_contentPanel; }
    View* header() const { return m_header; }
    View* separator() const { return m_separator; }
    TextLabel* headerTitle() const { return m_headerTitle; }
    TextLabel* headerSubtitle() const { return m_headerSubtitle; }
    SearchPillView* searchPill() const { return m_searchPill; }
    PillButton* rescanButton() const { return m_rescanPill; }
    QWidget* screenHost() const { return m_screenHost; }
    ScreenView* currentScreenView() const { return m_currentScreenView; }
    std::optional<AppScreen> shownScreen() const { return m_shownScreen; }
    CleanupBarView* cleanupBar() const { return m_cleanupBar; }
    ToastView* toast() const { return m_toast; }

Q_SIGNALS:
    // A refresh has run.
    void reloaded();
    // A removal started here has reported back (its history is saved by then).
    void removalSettled();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void effectiveAppearanceChanged() override;

private:
    void buildLayout();
    void observe();
    void firstAppearance();
    void layoutPanel();
    void layoutToast();
    void showToast(const QString& message, bool undo);
    // A sheet began or ended: the toast's Undo and place follow.
    void sheetBeganOrEnded();
    void replaceScreenView(AppScreen screen);
    struct MovingSheet {
        SheetPresenter::Token token;
        QElapsedTimer shown;
    };
    MovingSheet showMovingSheet(qint64 bytes);
    // Ends that moving sheet once it has been up long enough, then runs `after`.
    void endMovingSheet(const MovingSheet& sheet, std::function<void()> after = {});
    void exportReport(const QString& path);

    AppState& m_state;
    GlassEffectView* m_shell = nullptr;
    SidebarView* m_sidebar = nullptr;
    QWidget* m_contentHost = nullptr;
    View* m_contentPanel = nullptr;
    View* m_header = nullptr;
    TextLabel* m_headerTitle = nullptr;
    TextLabel* m_headerSubtitle = nullptr;
    SearchPillView* m_searchPill = nullptr;
    PillButton* m_rescanPill = nullptr;
    View* m_separator = nullptr;
    QWidget* m_screenHost = nullptr;
    QPointer<ScreenView> m_currentScreenView;
    std::optional<AppScreen> m_shownScreen;
    ToastView* m_toast = nullptr;
    CleanupBarView* m_cleanupBar = nullptr;
    SheetPresenter* m_sheets = nullptr;

    QTimer* m_reloadTimer = nullptr;
    QElapsedTimer m_firstPendingChange;
    bool m_isReloading = false;
    bool m_didStartInitialScan = false;
    std::optional<Appearance> m_appliedAppearance;
};
