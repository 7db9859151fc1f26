#pragma once

#include "app/app_state_fixture.h"
#include "platform/ui/view.h"
#include "ui/theme/theme.h"
#include "ui/window/screen_view.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>

// A screen standing alone, offscreen, in a host the size of the window's
// screen area, on an AppState with fake services.
class ScreenTest : public AppStateTest {
protected:
    void TearDown() override {
        // The screen holds the state; it goes first.
        host.reset();
        AppStateTest::TearDown();
    }

    // Shows `screen` in the host, laid out.
    template <typename Screen>
    Screen* show(Screen* screen, QSize size = {1010, 695}) {
        host = std::make_unique<View>();
        host->setAppearance(Appearance::dark);
        host->setLayerBackground(Theme::night());
        host->resize(size);
        screen->setParent(host.get());
        screen->setGeometry(QRect(QPoint(0, 0), size));
        host->show();
        QApplication::setActiveWindow(host.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        return screen;
    }

    // A press and release at `at` in `widget`, delivered as the window system
    // would: to the deepest view under the point, then up its parents.
    static void click(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at); }

    // Deletes the views that were removed while handling their own event.
    static void deleteRemovedViews() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<View> host;
};
