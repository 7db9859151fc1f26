/*
 * Builds the main window's content, lays it out by hand, and routes app-wide notifications to the
 * sheet presenter, the toast and the state. The constructor builds the layout, then the sheet
 * presenter, then the observers, and ends with one synchronous refresh. After that, state and
 * settings changes go through scheduleReload, a single-shot timer that debounces into reloadAll.
 * reloadAll updates the sidebar, header, screen view and cleanup bar, then re-places the panel's
 * parts and the toast. layoutPanel runs on the content panel's own resize and layout events
 * through the event filter, and layoutToast runs whenever the window, the bar or a sheet changes.
 * Cleanups show a moving-to-Trash sheet that stays up at least movingSheetMinimumMs.
 */
#include "ui/window/main_view_controller.h"

#include "app/app_state.h"
#include "app/notifications.h"
#include "engine/app_format.h"
#include "platform/atomic_file.h"
#include "platform/notification_center.h"
#include "platform/ui/panels.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/settings_tab.h"
#include "ui/theme/factories.h"
#include "ui/theme/glass_effect_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/search_pill_view.h"
#include "ui/theme/theme.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/screen_factory.h"
#include "ui/window/screen_view.h"
#include "ui/window/sidebar_view.h"
#include "ui/window/toast_view.h"
#include "ui/window/view_removal.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// The header box starts 22 in and 18 down inside the panel and is 56 tall; the separator sits 10
// below it, at y 84.
constexpr int kHeaderInset = 22;
constexpr int kHeaderTop = 18;
constexpr int kHeaderHeight = 56;
constexpr int kSeparatorGap = 10;
// The cleanup bar ends 316 in from the panel's right edge and 22 up from its bottom, and never
// starts less than 36 in.
constexpr int kBarTrailing = 316;
constexpr int kBarBottom = 22;
constexpr int kBarMinimumLeading = 36;
// The toast ends 28 above the window's bottom, or 12 above the cleanup bar when that is higher.
constexpr int kToastBottom = 28;
constexpr int kToastAboveBar = 12;

// Bottom centre, and never over the cleanup bar: its button is what the user
// reaches for next. Under a sheet the bar is out of reach, so the toast keeps
// that place only while it is clear of the sheet's panel; otherwise it goes
// low, clear of the panel wherever the window has the room.
QRect toastPlace(const QSize& area, const QSize& hint, const std::optional<QRect>& bar,
                 const std::optional<QRect>& sheetPanel) {
    // The smallest of the hint, the toast's maximum and the area less a 20-point margin each side,
    // never negative. Example: a 1280-wide area and a 500-wide hint below the maximum give width
    // 500 at x 390.
    const int width = std::min({hint.width(), int(ToastView::maximumWidth), std::max(0, area.width() - 40)});
    const auto endingAt = [&](int bottom) {
        return QRect((area.width() - width) / 2, bottom - hint.height(), width, hint.height());
    };
    // Example: an 800-high area puts the low place's bottom at 772.
    const QRect low = endingAt(area.height() - kToastBottom);
    if (!bar)
        return low;
    // Example: a bar with top 720 gives a bottom of min(772, 708) = 708. The min keeps a low-lying
    // bar from pushing the toast below its low place.
    const QRect aboveBar = endingAt(std::min(area.height() - kToastBottom, bar->top() - kToastAboveBar));
    // It drops to the low place only when there is a sheet panel and it overlaps the above-bar
    // place.
    return sheetPanel && aboveBar.intersects(*sheetPanel) ? low : aboveBar;
}

QFont titleFont() { return Fonts::withKerning(Fonts::system(23, FontWeight::bold), -0.575); }

// A payload value only counts when it has exactly the expected type.
std::optional<QString> textValue(const QVariantMap& info, const QString& key) {
    const auto value = info.constFind(key);
    // A value stored under the key with any other type, such as a number or byte array, is treated
    // as absent rather than converted.
    if (value == info.constEnd() || value->metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value->toString();
}

bool boolValue(const QVariantMap& info, const QString& key) {
    const auto value = info.constFind(key);
    // A missing key or a non-bool value reads as false.
    return value != info.constEnd() && value->metaType().id() == QMetaType::Bool && value->toBool();
}

} // namespace

MainViewController::MainViewController(AppState& state, QWidget* parent) : View(parent), m_state(state) {
    resize(contentWidth, contentHeight);
    setMinimumSize(minimumContentWidth, minimumContentHeight);
    // Clicking the background takes the focus out of the search field; nothing
    // is focused when the window opens.
    setFocusPolicy(Qt::ClickFocus);

    // Single-shot, so each scheduleReload restarts one pending refresh. PreciseTimer keeps the 50
    // and 250 ms delays near millisecond accuracy.
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setTimerType(Qt::PreciseTimer);
    connect(m_reloadTimer, &QTimer::timeout, this, &MainViewController::reloadAll);

    buildLayout();
    // The presenter is created after buildLayout; layoutToast checks it for null because resize
    // events can arrive before this point.
    m_sheets = new SheetPresenter(this, m_state, this);
    connect(m_sheets, &SheetPresenter::sheetChanged, this, &MainViewController::sheetBeganOrEnded);
    // The observers call into m_sheets, so they are registered only once it exists.
    observe();

    connect(m_sidebar, &SidebarView::navigate, this, [this](AppScreen screen) { m_state.navigate(screen); });
    connect(m_cleanupBar, &CleanupBarView::cleanRequested, this, &MainViewController::requestCleanup);
    // The toast's Undo calls the state directly, bypassing the menu's isBlocked check;
    // sheetBeganOrEnded disables it under a sheet instead.
    connect(m_toast, &ToastView::undoRequested, this, [this] { m_state.undoLastCleanup(); });
    connect(m_searchPill, &SearchPillView::textEdited, this, [this](const QString& text) {
        m_state.setSearch(text);
        // The Clean list follows the typing at once; everything else waits for the refresh.
        if (m_currentScreenView && m_currentScreenView->screen() == AppScreen::clean)
            m_currentScreenView->refreshFromState();
    });
    // Same path as the File menu's Rescan.
    connect(m_rescanPill, &PillButton::clicked, this, &MainViewController::menuRescan);

    // Runs synchronously so every part holds state before the first show.
    reloadAll();
}

// Removing the observers here keeps a notification posted later from calling a lambda that
// captured a destroyed controller.
MainViewController::~MainViewController() { NotificationCenter::shared().removeObserver(this); }

// ---- Layout ----

void MainViewController::buildLayout() {
    // The shell is in no layout, so resizeEvent sizes it to the whole controller.
    m_shell = new GlassEffectView(GlassEffectView::Kind::windowShell, this);
    auto* rootStack = new QHBoxLayout(m_shell);
    rootStack->setContentsMargins(10, 10, 10, 10);
    rootStack->setSpacing(10);

    m_sidebar = new SidebarView();
    rootStack->addWidget(m_sidebar);

    m_contentHost = new QWidget();
    m_contentHost->setMinimumWidth(640);
    m_contentHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rootStack->addWidget(m_contentHost, 1);
    auto* hostLayout = new QVBoxLayout(m_contentHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_contentPanel = new View();
    hostLayout->addWidget(m_contentPanel);
    Theme::applyContentPanelStyle(m_contentPanel);
    // The filter lets layoutPanel run when the panel is resized or relaid out.
    m_contentPanel->installEventFilter(this);

    // Header: title and subtitle on the left, the search field and Rescan on the right.
    m_header = new View(m_contentPanel);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(16);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    m_headerTitle = makeLabel(title(AppScreen::overview), 23, FontWeight::bold, Theme::Colors::text());
    // Replaces the font makeLabel set with the kerned title font.
    m_headerTitle->setFont(titleFont());
    m_headerSubtitle = makeLabel(subtitle(AppScreen::overview), 12.5, FontWeight::regular, Theme::Colors::muted());
    for (TextLabel* label : {m_headerTitle, m_headerSubtitle}) {
        // Ignored horizontal policy lets a long title be clipped instead of widening the header.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        titles->addWidget(label);
    }
    headerRow->addLayout(titles, 1);
    headerRow->setAlignment(titles, Qt::AlignVCenter);

    auto* pills = new QHBoxLayout();
    pills->setSpacing(8);
    m_searchPill = new SearchPillView();
    m_rescanPill = new PillButton(QStringLiteral("Rescan"), PillButton::Style::ghost);
    m_rescanPill->setCompact(true);
    m_rescanPill->setSymbolName(QStringLiteral("arrow.clockwise"));
    m_rescanPill->setFixedHeight(30);
    pills->addWidget(m_searchPill, 0, Qt::AlignVCenter);
    pills->addWidget(m_rescanPill, 0, Qt::AlignVCenter);
    headerRow->addLayout(pills, 0);
    headerRow->setAlignment(pills, Qt::AlignVCenter);

    // The separator, header, screen host and bar are panel children with no layout; layoutPanel
    // sets their geometry.
    m_separator = new View(m_contentPanel);
    m_separator->setLayerBackground(Theme::Colors::separator());

    m_screenHost = new QWidget(m_contentPanel);
    auto* screenLayout = new QVBoxLayout(m_screenHost);
    screenLayout->setContentsMargins(0, 0, 0, 0);

    // Added after the screen host, so it floats above the screen.
    m_cleanupBar = new CleanupBarView(m_contentPanel);
    // Stays hidden until reloadAll shows it on the Clean or Large Files screen.
    m_cleanupBar->hide();

    // Above everything, the sidebar included.
    m_toast = new ToastView(this);
}

void MainViewController::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    m_shell->setGeometry(rect());
    // The toast is placed in controller coordinates, so a window resize moves it.
    layoutToast();
}

bool MainViewController::eventFilter(QObject* watched, QEvent* event) {
    // LayoutRequest reaches the panel when a child's size hint changes, so a bar whose measured
    // width changed is placed again.
    if (watched == m_contentPanel && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        layoutPanel();
    return View::eventFilter(watched, event);
}

void MainViewController::layoutPanel() {
    const int width = m_contentPanel->width();
    const int height = m_contentPanel->height();
    // Example: a 900×700 panel gives a header at (22, 18, 856, 56), the separator at y 84, and a
    // screen host from y 85 that is 615 high.
    m_header->setGeometry(kHeaderInset, kHeaderTop, std::max(0, width - 2 * kHeaderInset), kHeaderHeight);
    const int separatorTop = kHeaderTop + kHeaderHeight + kSeparatorGap;
    m_separator->setGeometry(0, separatorTop, width, 1);
    m_screenHost->setGeometry(0, separatorTop + 1, width, std::max(0, height - separatorTop - 1));

    // The bar ends 316 points in from the panel's right edge; when it is wider
    // than the room left of that, it keeps its width and starts 36 in.
    const int barWidth = m_cleanupBar->measuredWidth();
    const int barRight = width - kBarTrailing;
    // Example: panel width 900 gives barRight 584. A 400-wide bar starts at 184; a 600-wide bar
    // would start at -16, so it starts at 36 and runs to 636.
    const int barLeft = std::max(kBarMinimumLeading, barRight - barWidth);
    m_cleanupBar->setGeometry(barLeft, height - kBarBottom - CleanupBarView::barHeight, barWidth,
                              CleanupBarView::barHeight);
}

void MainViewController::layoutToast() {
    std::optional<QRect> bar;
    // Only a bar shown within this widget counts, so on other screens the toast drops to its low
    // place.
    if (m_cleanupBar->isVisibleTo(this))
        bar = QRect(m_cleanupBar->mapTo(this, QPoint(0, 0)), m_cleanupBar->size());
    std::optional<QRect> panel;
    // m_sheets is still null during construction-time resizes; current() being null means no sheet
    // is up.
    if (const QWidget* sheet = m_sheets ? m_sheets->current() : nullptr)
        panel = QRect(sheet->mapTo(this, QPoint(0, 0)), sheet->size());
    // The width comes from the toast's size hint, so a new message changes its place.
    m_toast->setGeometry(toastPlace(size(), m_toast->sizeHint(), bar, panel));
}

void MainViewController::mousePressEvent(QMouseEvent* event) {
    // The window moves when dragged by its background (the shell, the sidebar's
    // free space, the header); presses that no view took arrive here.
    if (event->button() == Qt::LeftButton && window() && window()->windowHandle()) {
        // Presses inside the screen area never start a window move, even if no child took them.
        const QPoint inHost = m_screenHost->mapFrom(this, event->position().toPoint());
        // If the platform refuses the system move, the press falls through to default handling.
        if (!m_screenHost->rect().contains(inHost) && window()->windowHandle()->startSystemMove()) {
            event->accept();
            return;
        }
    }
    View::mousePressEvent(event);
}

// ---- Observers ----

void MainViewController::observe() {
    // Observers are keyed by this and removed together in the destructor.
    NotificationCenter& center = NotificationCenter::shared();
    // State and settings changes both collapse into one debounced refresh.
    center.addObserver(this, Notifications::stateChanged, [this](const QVariantMap&) { scheduleReload(); });
    center.addObserver(this, Notifications::settingsChanged, [this](const QVariantMap&) { scheduleReload(); });
    center.addObserver(this, Notifications::showSheet, [this](const QVariantMap& info) {
        const std::optional<QString> raw = textValue(info, Notifications::kindKey);
        if (!raw)
            return;
        // An unknown kind string is ignored.
        if (const std::optional<SheetKind> kind = fromRawValue<SheetKind>(*raw))
            m_sheets->present(*kind);
    });
    center.addObserver(this, Notifications::quickLook, [this](const QVariantMap& info) {
        const std::optional<QString> raw = textValue(info, Notifications::idKey);
        if (!raw)
            return;
        const QUuid id = QUuid::fromString(*raw);
        // A malformed id parses to the null UUID and is ignored.
        if (id.isNull())
            return;
        // The list may have changed since the request was posted.
        for (const LargeFileItem& file : m_state.largeFiles()) {
            // If no file still carries the id, nothing is shown.
            if (file.id == id) {
                m_sheets->presentQuickLook(file);
                return;
            }
        }
    });
    center.addObserver(this, Notifications::toast, [this](const QVariantMap& info) {
        // A missing message shows an empty toast; Undo appears only for a real bool true.
        showToast(textValue(info, Notifications::messageKey).value_or(QString()),
                  boolValue(info, Notifications::undoKey));
    });
    center.addObserver(this, Notifications::navigate, [this](const QVariantMap& info) {
        if (const std::optional<QString> name = textValue(info, Notifications::screenKey))
            navigateToScreenNamed(*name);
    });
}

void MainViewController::navigateToScreenNamed(const QString& name) {
    // A name that is not exactly a screen's raw value is ignored.
    if (const std::optional<AppScreen> screen = fromRawValue<AppScreen>(name))
        m_state.navigate(*screen);
}

void MainViewController::showToast(const QString& message, bool undo) {
    m_toast->show(message, undo);
    // Shown while a sheet is up, it tells of something done there (a setting
    // the disk refused): over the sheet, then, not under its panel.
    if (m_sheets->hasSheet())
        m_toast->raise();
    // A new message may change the size hint, so the toast is placed again.
    layoutToast();
}

void MainViewController::sheetBeganOrEnded() {
    // As Edit › Undo Last Cleanup does, Undo waits while a sheet is up: nothing
    // shown over a sheet starts a restore behind it.
    m_toast->setUndoEnabled(!m_sheets->hasSheet());
    layoutToast();
}

// ---- Refresh ----

void MainViewController::scheduleReload() {
    // An idle timer means this is the first change since the last refresh, so its time is
    // recorded.
    if (!m_reloadTimer->isActive())
        m_firstPendingChange.start();
    const qint64 waited = m_firstPendingChange.elapsed();
    // Example: the first change gives clamp(250−0, 0, 50) = 50. A change 230 ms after it gives 20,
    // so the refresh still lands at 250. At 260 ms it gives 0, and the refresh runs on the next
    // event-loop pass.
    const qint64 delay = std::clamp<qint64>(reloadMaximumDelayMs - waited, 0, reloadDelayMs);
    m_reloadTimer->start(int(delay));
}

bool MainViewController::hasPendingReload() const { return m_reloadTimer->isActive(); }

int MainViewController::pendingReloadMs() const {
    return m_reloadTimer->isActive() ? m_reloadTimer->remainingTime() : -1;
}

void MainViewController::reloadAll() {
    // A nested call is dropped, not queued; the outer refresh is already reading the state.
    if (m_isReloading)
        return;
    m_isReloading = true;
    // Any pending scheduled refresh is cancelled, since this one covers those changes.
    m_reloadTimer->stop();

    m_sidebar->reload(m_state);
    m_sidebar->setVisible(!m_state.sidebarHidden());

    const AppScreen screen = m_state.screen();
    m_headerTitle->setText(title(screen));
    m_headerSubtitle->setText(subtitle(screen));
    m_rescanPill->setVisible(!m_state.isScanning());

    // The view is reused only if both the recorded screen and the view's own screen match. A
    // deleted view nulls the QPointer and forces a new one.
    if (m_currentScreenView && m_shownScreen == screen && m_currentScreenView->screen() == screen) {
        // The coming-soon screens have nothing to refresh.
        if (!isComingSoon(screen))
            m_currentScreenView->refreshFromState();
    } else {
        replaceScreenView(screen);
    }

    // The bar is reloaded even while hidden, so it holds current totals when it next appears.
    m_cleanupBar->setVisible(screen == AppScreen::clean || screen == AppScreen::largeFiles);
    m_cleanupBar->reload(m_state);
    // The bar's visibility and width may have just changed, so the panel and then the toast are
    // placed again.
    layoutPanel();
    layoutToast();

    // The flag is cleared before the signal, so a receiver of reloaded may call reloadAll again.
    m_isReloading = false;
    Q_EMIT reloaded();
}

void MainViewController::replaceScreenView(AppScreen screen) {
    // Recorded before the view is built, so the next refresh compares against this screen.
    m_shownScreen = screen;
    ScreenView* view = ScreenFactory::view(screen, m_state);
    // The old view may be the one whose own event led here.
    ViewRemoval::removeLater(m_currentScreenView);
    m_currentScreenView = view;
    m_screenHost->layout()->addWidget(view);
    view->show();
}

void MainViewController::applyContentAppearance() {
    // Called on an appearance change and when shown. Re-applying repaints the
    // whole panel, so an appearance already applied is left as it is.
    const Appearance appearance = effectiveAppearance();
    // The optional starts empty, so the first call always applies.
    if (m_appliedAppearance != appearance) {
        m_appliedAppearance = appearance;
        Theme::applyContentPanelStyle(m_contentPanel);
        m_headerTitle->setTextColor(Theme::Colors::text());
        m_headerSubtitle->setTextColor(Theme::Colors::muted());
        m_separator->setLayerBackground(Theme::Colors::separator());
        Theme::refreshAppearance(this);
    }
}

void MainViewController::effectiveAppearanceChanged() { applyContentAppearance(); }

// ---- First appearance ----

void MainViewController::showEvent(QShowEvent* event) {
    View::showEvent(event);
    // The appearance is checked on every show; the initial-scan path below runs only once.
    applyContentAppearance();
    if (m_didStartInitialScan)
        return;
    m_didStartInitialScan = true;
    // The controller takes the focus, so no text field starts focused and the menu's text items
    // start disabled.
    setFocus();
    firstAppearance();
}

void MainViewController::firstAppearance() {
    if (!m_state.settings().onboardingComplete) {
        // The onboarding sheet starts the first scan itself.
        QTimer::singleShot(onboardingDelayMs, this, [this] { m_state.showSheet(SheetKind::onboarding); });
        return;
    }
    // An existing list or a running scan means no first scan is needed.
    if (!m_state.items().isEmpty() || m_state.isScanning())
        return;
    QTimer::singleShot(firstScanDelayMs, this, [this] { m_state.startScan(); });
}

// ---- Menu actions ----

void MainViewController::menuRescan() {
    // Rescan always shows the overview while scanning.
    if (m_state.screen() != AppScreen::overview)
        m_state.navigate(AppScreen::overview);
    m_state.startScan();
}

void MainViewController::menuExport() {
    // The QPointer covers a panel that reports back after the controller is gone; a cancelled
    // panel gives nullopt and nothing happens.
    const QPointer<MainViewController> self(this);
    Panels::chooseSaveLocation(window(), QStringLiteral("Duskmere-report.txt"), QDir::homePath(),
                               [self](const std::optional<QString>& path) {
                                   if (self && path)
                                       self->exportReport(*path);
                               });
}

void MainViewController::menuAddProtected() {
    const QPointer<MainViewController> self(this);
    Panels::chooseExisting(window(), Panels::Choose::fileOrFolder, [self](const std::optional<QString>& path) {
        if (self && path)
            self->m_state.protectPath(*path);
    });
}

void MainViewController::menuUndo() { m_state.undoLastCleanup(); }
void MainViewController::menuSelectSafe() { m_state.selectSafeOnly(); }
void MainViewController::menuClearPicks() { m_state.clearPicks(); }
void MainViewController::menuGo(AppScreen screen) { m_state.navigate(screen); }
void MainViewController::menuToggleSidebar() { m_state.toggleSidebar(); }
void MainViewController::menuToggleInspector() { m_state.toggleInspector(); }
void MainViewController::menuAbout() { m_state.showSheet(SheetKind::about); }
void MainViewController::menuSettings() {
    // Set before the sheet is asked for, so the settings sheet can pick up the general tab.
    SettingsTabs::setPending(SettingsTab::general);
    m_state.showSheet(SheetKind::settings);
}
void MainViewController::menuHelp() { m_state.showSheet(SheetKind::help); }
void MainViewController::menuRules() { m_state.showSheet(SheetKind::rules); }
void MainViewController::menuKeys() { m_state.showSheet(SheetKind::keys); }

// ---- Cleanup ----

void MainViewController::requestCleanup() {
    if (m_state.screen() == AppScreen::largeFiles) {
        const qint64 bytes = m_state.largeFileSelectedBytes();
        // With nothing selected, no sheet is shown and nothing is moved.
        if (bytes < 1)
            return;
        const MovingSheet sheet = showMovingSheet(bytes);
        const QPointer<MainViewController> self(this);
        // The completion may come at once (nothing left to move) or later.
        m_state.trashSelectedLargeFiles([self, sheet](qint64 moved, const std::optional<QString>& message) {
            if (!self)
                return;
            // Emitted as soon as the removal reports back, before the sheet's minimum time runs
            // out.
            Q_EMIT self->removalSettled();
            self->endMovingSheet(sheet, [self, moved, message] {
                if (!self)
                    return;
                // Zero or fewer bytes moved counts as failure and shows the state's message, or a
                // default one.
                if (moved <= 0)
                    self->m_state.showToast(
                        message.value_or(QStringLiteral("Couldn’t move those files to the Trash.")));
                else
                    self->m_state.showToast(QStringLiteral("Moved ") + AppFormat::bytes(moved) +
                                            QStringLiteral(" to the Trash."));
            });
        });
        return;
    }
    const AppState::CleanupGate gate = m_state.cleanupGate();
    switch (gate.kind) {
    // Nothing picked: no sheet and no cleanup.
    case AppState::CleanupGate::Kind::empty: return;
    case AppState::CleanupGate::Kind::needsAskConfirm: {
        const QPointer<MainViewController> self(this);
        // The cleanup starts only from the presenter's callback, after the confirm sheet; the
        // QPointer covers a controller destroyed meanwhile.
        m_sheets->presentAskFirstConfirm(gate.count, [self] {
            if (self)
                self->beginCleanupWithMovingSheet();
        });
        return;
    }
    case AppState::CleanupGate::Kind::ready: beginCleanupWithMovingSheet(); return;
    }
}

void MainViewController::beginCleanupWithMovingSheet() {
    const qint64 bytes = m_state.selectedBytes();
    // Same guard as large files: nothing selected means no sheet.
    if (bytes < 1)
        return;
    const MovingSheet sheet = showMovingSheet(bytes);
    const QPointer<MainViewController> self(this);
    m_state.performCleanup(true, [self, sheet] {
        if (!self)
            return;
        Q_EMIT self->removalSettled();
        self->endMovingSheet(sheet);
    });
}

MainViewController::MovingSheet MainViewController::showMovingSheet(qint64 bytes) {
    MovingSheet sheet{m_sheets->presentMovingToTrash(bytes), {}};
    // The timer starts right after presenting, so endMovingSheet measures how long the sheet has
    // been up.
    sheet.shown.start();
    return sheet;
}

void MainViewController::endMovingSheet(const MovingSheet& sheet, std::function<void()> after) {
    // Example: a sheet up 300 ms waits 550 ms more, while one up 1000 ms gets 0 and ends on the
    // next event-loop pass. Using this as the timer's context means a destroyed controller never
    // runs the callback.
    const int remaining = std::max<qint64>(0, movingSheetMinimumMs - sheet.shown.elapsed());
    const SheetPresenter::Token token = sheet.token;
    // Ends only this sheet: one the user opened meanwhile stays.
    QTimer::singleShot(remaining, this, [this, token, after = std::move(after)] {
        m_sheets->dismiss(token);
        if (after)
            after();
    });
}

// ---- Report ----

QString MainViewController::reportText(const QList<CacheItem>& items) {
    // A header line and a blank line; an empty list still yields those two lines joined by one
    // line feed.
    QStringList lines = {QStringLiteral("Duskmere report"), QString()};
    for (const CacheItem& item : items) {
        const QStringList fields = {item.name, item.formattedSize(), label(item.safety), item.path};
        lines.append(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> MainViewController::writeReport(const QString& path, const QString& text) {
    // Encodes as UTF-8; nullopt means success, and a string is the failure reason.
    return AtomicFile::write(path, text.toUtf8());
}

void MainViewController::exportReport(const QString& path) {
    // Either outcome ends in a toast, so the user always hears back.
    if (const std::optional<QString> reason = writeReport(path, reportText(m_state.items()))) {
        m_state.showToast(AppFormat::withReason(QStringLiteral("Couldn’t export the report: "), *reason));
        return;
    }
    m_state.showToast(QStringLiteral("Report exported."));
}
