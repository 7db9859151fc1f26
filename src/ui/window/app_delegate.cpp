#include "ui/window/app_delegate.h"

#include "app/app_state.h"
#include "app/notifications.h"
#include "platform/notification_center.h"
#include "platform/session_bus.h"
#include "platform/ui/fonts.h"
#include "platform/ui/panels.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/theme/palette.h"
#include "ui/window/application_style.h"
#include "ui/window/main_menu.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/main_window.h"
#include "ui/window/window_placement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace {

// Time the window manager gets to frame a new window before its frame is measured.
constexpr int kFrameSettleMs = 250;

} // namespace

AppDelegate::AppDelegate(AppState& state, SessionBus* bus, std::function<void()> quit, QObject* parent) :
    QObject(parent), m_state(state), m_bus(bus), m_quit(std::move(quit)) {
    if (!m_quit)
        m_quit = [] { QCoreApplication::quit(); };
}

AppDelegate::~AppDelegate() {
    NotificationCenter::shared().removeObserver(this);
    m_state.setAlertPresenter({});
    setSheetQuitHandler({});
    delete m_window;
}

void AppDelegate::applicationDidFinishLaunching() {
    QApplication::setStyle(new ApplicationStyle());
    // Menus, alerts and panels in the interface's typeface.
    QApplication::setFont(Fonts::system(13));
    // Always dark at launch; the stored appearance applies only when the user changes it.
    Theme::setApplicationAppearance(Appearance::dark);

    m_window = new MainWindow();
    m_window->setWindowTitle(QStringLiteral("Duskmere"));
    m_controller = new MainViewController(m_state);
    m_window->setCentralWidget(m_controller);
    m_window->shouldClose = [this] { return windowShouldClose(); };

    MainMenu::Hooks hooks;
    hooks.quit = [this] { requestQuit(); };
    hooks.closeWindow = [this] { m_window->close(); };
    hooks.minimize = [this] { m_window->showMinimized(); };
    hooks.bringAllToFront = [this] { bringToFront(); };
    m_menu = new MainMenu(m_window->menuBar(), m_controller, hooks, this);

    // Closing the onboarding sheet quits, through the same rules as Quit.
    setSheetQuitHandler([this] { requestQuit(); });

    // A failed cleanup's alert: window-modal, opened without waiting.
    const QPointer<MainWindow> window = m_window;
    m_state.setAlertPresenter([window](const QString& message, const QString& informative, const QString& details) {
        Panels::showAlert(window, message, informative, details);
    });

    // The content is 1280 x 800 below the menu bar, opened centred every time.
    placeWindow();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();

    if (m_bus) {
        connect(m_bus, &SessionBus::navigateRequested, m_controller, &MainViewController::navigateToScreenNamed);
        connect(m_bus, &SessionBus::activateRequested, this, &AppDelegate::bringToFront);
        m_bus->listenForNavigate();
    }
    NotificationCenter::shared().addObserver(this, Notifications::stateChanged,
                                             [this](const QVariantMap&) { quitWhenSettled(); });
    connect(m_controller, &MainViewController::removalSettled, this, &AppDelegate::quitWhenSettled);
}

void AppDelegate::placeWindow() {
    const int menuBar = m_window->menuBar()->sizeHint().height();
    const QSize preferred(MainViewController::contentWidth, MainViewController::contentHeight + menuBar);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        m_window->resize(preferred); // nowhere to fit it yet
        return;
    }
    const QSize minimum(MainViewController::minimumContentWidth, MainViewController::minimumContentHeight + menuBar);
    const QRect available = screen->availableGeometry();
    const auto fit = [this, preferred, minimum, menuBar, available] {
        const QRect frame = m_window->frameGeometry(), inner = m_window->geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                               frame.bottom() - inner.bottom());
        // On a screen smaller than the minimum, the minimum gives way, so that
        // the whole window (the cleanup bar, a sheet's buttons) stays in reach.
        const QSize least = WindowPlacement::minimumSize(minimum, available, margins);
        m_controller->setMinimumSize(least.width(), std::max(0, least.height() - menuBar));
        m_window->layout()->activate(); // the window's own minimum follows at once
        m_window->setGeometry(WindowPlacement::fitted(preferred, least, available, margins));
    };
    fit();
    // The window manager's frame is known only once the window is up: a frame
    // that then runs past the work area is placed again, once.
    QTimer::singleShot(kFrameSettleMs, m_window, [this, available, fit] {
        if (!available.contains(m_window->frameGeometry()) && !m_window->isMaximized() && !m_window->isFullScreen())
            fit();
    });
}

void AppDelegate::bringToFront() {
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AppDelegate::endOpenSheets() {
    if (m_controller)
        m_controller->sheetPresenter()->dismissCurrent();
}

void AppDelegate::requestQuit() {
    if (m_quitting || holdQuitForRemoval())
        return;
    finishQuit();
}

bool AppDelegate::windowShouldClose() {
    if (m_quitting)
        return true;
    if (holdQuitForRemoval())
        return false;
    m_quitting = true;
    endOpenSheets();
    endRun();
    return true;
}

bool AppDelegate::holdQuitForRemoval() {
    m_state.stopForQuit();
    if (!m_state.hasRemovalInFlight())
        return false;
    m_quitPending = true;
    return true;
}

void AppDelegate::quitWhenSettled() {
    if (!m_quitPending || m_quitting || m_state.hasRemovalInFlight())
        return;
    // Let the removal's own completion finish its turn (toast, alert) first.
    QTimer::singleShot(0, this, [this] {
        if (m_quitting || m_state.hasRemovalInFlight())
            return;
        finishQuit();
    });
}

void AppDelegate::finishQuit() {
    m_quitting = true;
    m_quitPending = false;
    endOpenSheets();
    if (m_window)
        m_window->close();
    endRun();
}

void AppDelegate::endRun() {
    m_state.saveUnsavedForQuit();
    m_quit();
}
