#pragma once

#include "app/app_state_fixture.h"
#include "platform/notification_center.h"
#include "platform/ui/text_label.h"
#include "platform/ui/view.h"
#include "ui/window/screen_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace screen_testing {

// Lays out what is pending and deletes what was deleted later.
inline void settle() {
    testing_support::drainMainQueue();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testing_support::drainMainQueue();
}

// A shown, active window of the main window's screen-host size, offscreen.
class ScreenHost {
public:
    ScreenHost() {
        window.resize(1010, 695);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    template <class Screen>
    Screen* show(Screen* screen) {
        screen->setParent(&window);
        screen->setGeometry(window.rect());
        screen->show();
        settle();
        return screen;
    }

    View window;
};

// Refreshes the screen on every state change, at once, as an eager main view
// controller would: a view's own click may then rebuild it away.
class EagerRefresh {
public:
    explicit EagerRefresh(ScreenView* screen) {
        NotificationCenter::shared().addObserver(&m_context, Notifications::stateChanged,
                                                 [screen](const QVariantMap&) { screen->refreshFromState(); });
    }
    ~EagerRefresh() { NotificationCenter::shared().removeObserver(&m_context); }

private:
    QObject m_context;
};

// The texts of the labels shown under `root`, in the order they were made.
inline QStringList visibleTexts(QWidget* root) {
    QStringList texts;
    for (TextLabel* label : root->findChildren<TextLabel*>())
        if (label->isVisibleTo(root))
            texts << label->text();
    return texts;
}

inline void click(QWidget* widget) {
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace screen_testing
