#pragma once

#include "app/app_state_fixture.h"
#include "platform/ui/appearance.h"
#include "platform/ui/panels.h"
#include "platform/ui/text_label.h"
#include "platform/ui/view.h"
#include "support/main_loop.h"
#include "ui/sheets/sheet_helpers.h"
#include "ui/sheets/sheet_overlay.h"
#include "ui/sheets/sheet_presenter.h"
#include "ui/theme/pill_button.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

// A 1280 x 800 host window with a presenter on it, over an AppState with fake
// services. The quit that sheets ask for is counted, never performed, and
// folder choosers answer from `chosenFolder` without showing anything.
class SheetTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        Appearances::setApplication(Appearance::dark);
        host = std::make_unique<View>();
        host->resize(1280, 800);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        presenter = std::make_unique<SheetPresenter>(host.get(), make());
        setSheetQuitHandler([this] {
            ++quits;
            sheetShowingAtQuit = presenter && presenter->hasSheet();
        });
        Panels::setTestAnswerer([this](const Panels::Request& request) -> std::optional<QString> {
            panelRequests.append(request);
            return chosenFolder;
        });
    }

    void TearDown() override {
        presenter.reset();
        host.reset();
        settle();
        setSheetQuitHandler({});
        Panels::setTestAnswerer({});
        Appearances::setApplication(Appearance::dark);
        AppStateTest::TearDown();
    }

    template <typename T>
    T* currentAs() const {
        return qobject_cast<T*>(presenter->current());
    }
    SheetOverlay* overlay() const { return SheetOverlay::enclosing(presenter->current()); }

    // Runs the main queue, then deletes what was deleted later.
    static void settle() {
        testing_support::drainMainQueue();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A press and release in the middle of `widget`, delivered to it directly.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // A key as the window system delivers it: shortcuts first, then the focus widget.
    void press(Qt::Key key) { QTest::keyClick(host->windowHandle(), key); }
    // A click at a point of the host, routed to whatever is on top there.
    void clickHostAt(QPoint point) { QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, point); }

    // The visible labels of a view's subtree, in creation order.
    static QList<TextLabel*> visibleLabels(QWidget* root) {
        QList<TextLabel*> shown;
        for (TextLabel* label : root->findChildren<TextLabel*>()) {
            if (label->isVisibleTo(root))
                shown << label;
        }
        return shown;
    }
    static QList<PillButton*> visibleButtons(QWidget* root, const QString& title) {
        QList<PillButton*> shown;
        for (PillButton* button : root->findChildren<PillButton*>()) {
            if (button->isVisibleTo(root) && button->title() == title)
                shown << button;
        }
        return shown;
    }
    static bool showsText(QWidget* root, const QString& text) {
        for (TextLabel* label : visibleLabels(root)) {
            if (label->text() == text)
                return true;
        }
        return false;
    }

    std::unique_ptr<View> host;
    std::unique_ptr<SheetPresenter> presenter;
    int quits = 0;
    bool sheetShowingAtQuit = false;
    std::optional<QString> chosenFolder;
    QList<Panels::Request> panelRequests;
};
