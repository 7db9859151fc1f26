#pragma once

#include "platform/session_bus.h"
#include "ui/window/main_window.h"

#include <QObject>
#include <QPointer>

#include <functional>

class AppState;
class MainMenu;
class MainViewController;

// Builds the menu bar and the main window once the application has started,
// and decides when it may quit. Owned by the program's entry for the whole
// run; it owns the window, which owns the main view controller.
//
// Quitting (Quit, Close Window, the window's close button, and the quit
// signals once main() connects them to requestQuit) never asks. It stops the
// background work (a scan ends and is dropped), ends any open sheet and quits,
// except while a removal is still moving items to or from the Trash: a cleanup
// or a large-file removal then stops after the item in hand, and the window
// stays as it is, moving sheet and all, until the removal has reported back
// and saved its history; then the application quits by itself.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // `bus` (may be null) is the session bus the application holds: its
    // navigate requests and "come to the front" calls reach this window.
    // `quit` ends the application (QCoreApplication::quit when empty).
    AppDelegate(AppState& state, SessionBus* bus = nullptr, std::function<void()> quit = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Dark appearance, menu bar, controller, window (1280 x 800 content,
    // centred, never restored), alert presenter; shows the window in front.
    void applicationDidFinishLaunching();

    MainWindow* window() const { return m_window; }
    MainViewController* mainController() const { return m_controller; }
    MainMenu* menu() const { return m_menu; }

    void requestQuit();
    bool isQuitPending() const { return m_quitPending; }
    void endOpenSheets();
    void bringToFront();

private:
    // Default size, centred; fitted to a work area smaller than that.
    void placeWindow();
    bool windowShouldClose();
    // Stops the background work; true while a removal still has to report back.
    bool holdQuitForRemoval();
    void quitWhenSettled();
    void finishQuit();
    // The last step of every quit: what the preferences refused gets one more try.
    void endRun();

    AppState& m_state;
    QPointer<SessionBus> m_bus;
    std::function<void()> m_quit;
    QPointer<MainWindow> m_window;
    MainViewController* m_controller = nullptr;
    MainMenu* m_menu = nullptr;
    bool m_quitPending = false;
    bool m_quitting = false;
};
