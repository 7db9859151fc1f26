#pragma once

#include "support/bus_names.h"
#include "window_fixture.h"

#include "platform/session_bus.h"
#include "ui/window/app_delegate.h"
#include "ui/window/main_menu.h"

#include <QAction>
#include <QApplication>

#include <functional>
#include <memory>

// The whole application shell: delegate, menu bar, window and controller, on
// fake services unless a test puts others in `services` first. Quitting is
// recorded instead of ending the test process.
class DelegateTest : public WindowTest {
protected:
    AppDelegate& launch(SessionBus* bus = nullptr) {
        make();
        delegate = std::make_unique<AppDelegate>(*state, bus, [this] {
            ++quits;
            if (onQuit)
                onQuit();
        });
        delegate->applicationDidFinishLaunching();
        QApplication::setActiveWindow(delegate->window());
        if (state->items().isEmpty()) {
            EXPECT_TRUE(testing_support::waitUntil([this] { return firstScanEnded(); }, firstScanTimeoutMs));
        }
        testing_support::waitUntil([this] { return !delegate->mainController()->hasPendingReload(); });
        return *delegate;
    }
    void TearDown() override {
        delegate.reset();
        WindowTest::TearDown();
    }
    QAction* item(const QString& title) { return delegate->menu()->action(title); }

    // Whether the scan of the first appearance has run and ended.
    virtual bool firstScanEnded() const { return world->cacheScans > 0 && !state->isScanning(); }

    std::unique_ptr<AppDelegate> delegate;
    int quits = 0;
    std::function<void()> onQuit;
    int firstScanTimeoutMs = 10000;
};
