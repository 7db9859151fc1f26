/*
 * Builds the menu bar's six menus and keeps each item's enabled state in step with what is up.
 * Every item goes through addItem, which sets its shortcut with window context and connects its
 * callable. addControllerItem and addTextItem also record the action in one of two lists, and
 * updateEnabled walks those lists: controller items follow isBlocked, text items follow whether a
 * QLineEdit has focus. Hook items (Quit, Close Window, Minimize, Bring All to Front) are in
 * neither list, so nothing here ever disables them. The constructor creates every menu through
 * addMenu before the loop near its end connects each one's aboutToShow.
 */
#include "ui/window/main_menu.h"

#include "engine/app_screen.h"
#include "ui/window/main_view_controller.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

namespace {

// Null both when nothing has focus and when the focused widget is not a QLineEdit; text items use
// this for their enabled state and again at trigger time.
QLineEdit* focusedField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

} // namespace

MainMenu::MainMenu(QMenuBar* bar, MainViewController* controller, Hooks hooks, QObject* parent) :
    QObject(parent), m_controller(controller) {
    // Each lambda below captures this pointer by value, so a triggered item calls straight into
    // the controller.
    MainViewController* c = controller;

    QMenu* app = addMenu(bar, QStringLiteral("Duskmere"));
    addControllerItem(app, QStringLiteral("About Duskmere"), [c] { c->menuAbout(); });
    app->addSeparator();
    addControllerItem(
        app, QStringLiteral("Settings…"), [c] { c->menuSettings(); }, QStringLiteral("Ctrl+,"));
    app->addSeparator();
    m_quit = addItem(app, QStringLiteral("Quit Duskmere"), hooks.quit, QStringLiteral("Ctrl+Q"));
    // NoRole keeps Qt from moving the item into a platform application menu by its text, so it
    // stays where it was added.
    m_quit->setMenuRole(QAction::NoRole);

    QMenu* file = addMenu(bar, QStringLiteral("File"));
    addControllerItem(
        file, QStringLiteral("Rescan"), [c] { c->menuRescan(); }, QStringLiteral("Ctrl+R"));
    addControllerItem(
        file, QStringLiteral("Export Report…"), [c] { c->menuExport(); }, QStringLiteral("Ctrl+Shift+E"));
    file->addSeparator();
    addControllerItem(file, QStringLiteral("Add Folder to Never Touch…"), [c] { c->menuAddProtected(); });
    file->addSeparator();
    addItem(file, QStringLiteral("Close Window"), hooks.closeWindow, QStringLiteral("Ctrl+W"));

    QMenu* edit = addMenu(bar, QStringLiteral("Edit"));
    // The cast holds because addTextItem only calls these with focusedField's non-null result.
    addTextItem(edit, QStringLiteral("Undo"), QStringLiteral("Ctrl+Z"),
                [](QWidget* w) { static_cast<QLineEdit*>(w)->undo(); });
    addTextItem(edit, QStringLiteral("Redo"), QStringLiteral("Ctrl+Shift+Z"),
                [](QWidget* w) { static_cast<QLineEdit*>(w)->redo(); });
    edit->addSeparator();
    addTextItem(edit, QStringLiteral("Cut"), QStringLiteral("Ctrl+X"),
                [](QWidget* w) { static_cast<QLineEdit*>(w)->cut(); });
    addTextItem(edit, QStringLiteral("Copy"), QStringLiteral("Ctrl+C"),
                [](QWidget* w) { static_cast<QLineEdit*>(w)->copy(); });
    addTextItem(edit, QStringLiteral("Paste"), QStringLiteral("Ctrl+V"),
                [](QWidget* w) { static_cast<QLineEdit*>(w)->paste(); });
    addTextItem(edit, QStringLiteral("Select All"), QStringLiteral("Ctrl+A"),
                [](QWidget* w) { static_cast<QLineEdit*>(w)->selectAll(); });
    edit->addSeparator();
    // This menu item has no shortcut of its own; the key lives on the separate action below.
    addControllerItem(edit, QStringLiteral("Undo Last Cleanup"), [c] { c->menuUndo(); });
    // Shares Ctrl+Z with the text Undo; the two are never enabled together, so
    // the key is never ambiguous.
    m_undoCleanupKey = new QAction(QStringLiteral("Undo Last Cleanup"), controller);
    m_undoCleanupKey->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    m_undoCleanupKey->setShortcutContext(Qt::WindowShortcut);
    connect(m_undoCleanupKey, &QAction::triggered, this, [c] { c->menuUndo(); });
    controller->addAction(m_undoCleanupKey);
    addControllerItem(
        edit, QStringLiteral("Select Safe Only"), [c] { c->menuSelectSafe(); }, QStringLiteral("Ctrl+Shift+S"));
    addControllerItem(
        edit, QStringLiteral("Clear Picks"), [c] { c->menuClearPicks(); }, QStringLiteral("Ctrl+Shift+D"));

    QMenu* view = addMenu(bar, QStringLiteral("View"));
    // Coming-soon screens are dropped before numbering, so keys count only listed screens: with
    // four left they get Ctrl+1 to Ctrl+4 in allAppScreens order.
    QList<AppScreen> screens = allAppScreens();
    screens.removeIf(isComingSoon);
    for (int i = 0; i < screens.size(); ++i) {
        // Copied so each lambda captures its own screen rather than the loop index.
        const AppScreen screen = screens[i];
        addControllerItem(
            view, title(screen), [c, screen] { c->menuGo(screen); }, QStringLiteral("Ctrl+") + QString::number(i + 1));
    }
    view->addSeparator();
    addControllerItem(
        view, QStringLiteral("Show or Hide Sidebar"), [c] { c->menuToggleSidebar(); }, QStringLiteral("Ctrl+Alt+S"));
    addControllerItem(
        view, QStringLiteral("Show or Hide Inspector"), [c] { c->menuToggleInspector(); },
        QStringLiteral("Ctrl+Alt+I"));

    QMenu* window = addMenu(bar, QStringLiteral("Window"));
    addItem(window, QStringLiteral("Minimize"), hooks.minimize, QStringLiteral("Ctrl+M"));
    addItem(window, QStringLiteral("Bring All to Front"), hooks.bringAllToFront);

    QMenu* help = addMenu(bar, QStringLiteral("Help"));
    addControllerItem(help, QStringLiteral("Duskmere Help"), [c] { c->menuHelp(); });
    addControllerItem(help, QStringLiteral("Cleanup Rules…"), [c] { c->menuRules(); });
    addControllerItem(help, QStringLiteral("Keyboard Shortcuts"), [c] { c->menuKeys(); });

    // What is up changes with sheets, with dialogs taking and giving back the
    // focus, and with the focused field; a menu is checked again as it opens.
    connect(controller->sheetPresenter(), &SheetPresenter::sheetChanged, this, &MainMenu::updateEnabled);
    // Deferred with a zero timer so the check runs once control returns to the event loop, after
    // the event that moved the focus has been handled.
    connect(qApp, &QApplication::focusChanged, this, [this] { QTimer::singleShot(0, this, &MainMenu::updateEnabled); });
    for (QMenu* menu : std::as_const(m_menus))
        connect(menu, &QMenu::aboutToShow, this, &MainMenu::updateEnabled);
    // Sets the starting state before any signal has fired.
    updateEnabled();
}

QMenu* MainMenu::addMenu(QMenuBar* bar, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    m_menus.append(menu);
    return menu;
}

QAction* MainMenu::addItem(QMenu* menu, const QString& title, std::function<void()> action, const QString& key) {
    QAction* item = menu->addAction(title);
    // An empty key leaves the item without a shortcut; the window context is set either way.
    if (!key.isEmpty())
        item->setShortcut(QKeySequence(key));
    item->setShortcutContext(Qt::WindowShortcut);
    // An empty callable (a hook left unset) leaves the item in the menu but connected to nothing.
    if (action)
        connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    return item;
}

QAction* MainMenu::addControllerItem(QMenu* menu, const QString& title, std::function<void()> action,
                                     const QString& key) {
    QAction* item = addItem(menu, title, std::move(action), key);
    m_controllerActions.append(item);
    return item;
}

QAction* MainMenu::addTextItem(QMenu* menu, const QString& title, const QString& key, void (*act)(QWidget*)) {
    QAction* item = addItem(
        menu, title,
        [act] {
            // Does nothing if focus left the line edit between enabling and triggering.
            if (QLineEdit* field = focusedField())
                act(field);
        },
        key);
    m_textActions.append(item);
    return item;
}

// Linear search in menu order; the first exact text match wins, ellipsis character included. The
// Ctrl+Z key action is in no menu, so it is never returned.
QAction* MainMenu::action(const QString& title) const {
    for (QMenu* menu : m_menus)
        for (QAction* item : menu->actions())
            if (item->text() == title)
                return item;
    return nullptr;
}

bool MainMenu::isBlocked() const {
    // A modal widget covers alerts and panels that the sheet presenter does not track.
    return m_controller->sheetPresenter()->hasSheet() || QApplication::activeModalWidget() != nullptr;
}

void MainMenu::updateEnabled() {
    // Example: the search field has focus and no sheet is up, so controller items and text items
    // are on and the key action is off, leaving Ctrl+Z to the text Undo.
    const bool blocked = isBlocked();
    for (QAction* item : std::as_const(m_controllerActions))
        item->setEnabled(!blocked);
    const bool editing = focusedField() != nullptr;
    for (QAction* item : std::as_const(m_textActions))
        item->setEnabled(editing);
    m_undoCleanupKey->setEnabled(!blocked && !editing);
}
