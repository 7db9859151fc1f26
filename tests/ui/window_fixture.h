#pragma once

#include "app/app_state_fixture.h"
#include "platform/ui/panels.h"
#include "ui/window/main_view_controller.h"

#include <QApplication>
#include <QSignalSpy>

#include <memory>

// The main window's content on fake services: a fresh temporary home and
// preferences, onboarding done, every panel answered by the test (nothing by
// default) and the requests recorded.
class WindowTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        SettingsStore::completeOnboarding();
        Panels::setTestAnswerer([this](const Panels::Request& request) -> std::optional<QString> {
            panelRequests.append(request);
            return panelAnswer;
        });
    }

    void TearDown() override {
        controller.reset(); // it holds the state
        Panels::setTestAnswerer({});
        AppStateTest::TearDown();
    }

    // Creates the state and the window content, shows it at 1280 x 800 and
    // lets the first appearance run its scan of what the world holds.
    MainViewController& open() {
        make();
        controller = std::make_unique<MainViewController>(*state);
        controller->resize(MainViewController::contentWidth, MainViewController::contentHeight);
        controller->show();
        if (state->items().isEmpty()) {
            EXPECT_TRUE(testing_support::waitUntil([this] { return world->cacheScans > 0 && !state->isScanning(); }));
        }
        settle();
        return *controller;
    }

    // Waits until no refresh is pending.
    void settle() {
        testing_support::waitUntil([this] { return !controller->hasPendingReload(); });
        QApplication::processEvents();
    }

    // Lets deferred deletions run.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // A real file in the home folder and the finding for it.
    CacheItem fileFinding(const QString& name, qint64 bytes, CacheSafety safety = CacheSafety::safe,
                          CacheCategory category = CacheCategory::apps) {
        return finding(name, bytes, safety, category, home.writeFile(QStringLiteral("caches/") + name, 1024));
    }

    std::unique_ptr<MainViewController> controller;
    QList<Panels::Request> panelRequests;
    std::optional<QString> panelAnswer;
};
