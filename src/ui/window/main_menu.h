#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class MainViewController;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

// The six menus of the menu bar. Command is Ctrl, Option is Alt, and a
// capital letter adds Shift. While a sheet, an alert or a panel is up, every
// action of the main view controller is disabled (Quit stays); Edit's text
// items act on the focused text field and are enabled only while one has focus.
// Ctrl+Z outside a text field is Undo Last Cleanup, as a file manager's Ctrl+Z
// brings back its last move to the Trash.
class MainMenu : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> quit;
        std::function<void()> closeWindow;
        std::function<void()> minimize;
        std::function<void()> bringAllToFront;
    };

    MainMenu(QMenuBar* bar, MainViewController* controller, Hooks hooks, QObject* parent = nullptr);

    QList<QMenu*> menus() const { return m_menus; }
    // The item with that title, or null.
    QAction* action(const QString& title) const;
    QAction* quitAction() const { return m_quit; }
    // Ctrl+Z while no text field has focus; in no menu.
    QAction* undoCleanupKey() const { return m_undoCleanupKey; }

    // Enables or disables the items for what is up now.
    void updateEnabled();
    // True while a sheet, an alert or a panel is up.
    bool isBlocked() const;

private:
    QMenu* addMenu(QMenuBar* bar, const QString& title);
    QAction* addControllerItem(QMenu* menu, const QString& title, std::function<void()> action,
                               const QString& key = {});
    QAction* addTextItem(QMenu* menu, const QString& title, const QString& key, void (*act)(QWidget*));
    QAction* addItem(QMenu* menu, const QString& title, std::function<void()> action, const QString& key = {});

    MainViewController* m_controller;
    QList<QMenu*> m_menus;
    QList<QAction*> m_controllerActions;
    QList<QAction*> m_textActions;
    QAction* m_quit = nullptr;
    QAction* m_undoCleanupKey = nullptr;
};
