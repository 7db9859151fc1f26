// The window on the real engine and the real freedesktop Trash of a temporary
// home: scan, Clean Up, and Undo from the toast.
#include "app/app_state.h"
#include "app/notification_spy.h"
#include "engine/app_format.h"
#include "platform/ui/panels.h"
#include "real_engine_window.h"
#include "support/main_loop.h"
#include "support/temp_home.h"
#include "ui/sheets/sheet_presenter.h"
#include "ui/theme/pill_button.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/main_view_controller.h"
#include "ui/window/toast_view.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

TEST(WindowEndToEnd, ScanCleanUpAndUndoThroughTheWindow) {
    testing_support::TempHome home;
    testing_support::freshOnboardedPreferences();
    const QString editor = home.writeFile("Library/Caches/com.example.editor/blob", 1'500'000);
    const QString npm = home.writeFile(".npm/_cacache/content/pkg.tgz", 1'200'000);

    AppState state;
    NotificationSpy spy;
    {
        MainViewController window(state);
        ASSERT_TRUE(testing_support::showAndWaitForFirstScan(window, state));
        ASSERT_EQ(state.items().size(), 2);

        state.navigate(AppScreen::clean);
        ASSERT_TRUE(waitUntil([&] { return !window.hasPendingReload(); }));
        PillButton* cleanUp = window.cleanupBar()->button();
        ASSERT_TRUE(cleanUp->isEnabled());
        QTest::mouseClick(cleanUp, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !spy.toasts().isEmpty(); }, 30000));
        EXPECT_EQ(spy.toasts().first(), "Moved " + AppFormat::bytes(state.history().value(0).bytes) + " to the Trash.");
        EXPECT_FALSE(QFileInfo::exists(editor));
        EXPECT_FALSE(QFileInfo::exists(npm));
        ASSERT_TRUE(window.toast()->offersUndo());
        // Undo can be pressed once the moving sheet is gone.
        ASSERT_TRUE(waitUntil([&] { return !window.sheetPresenter()->hasSheet(); }, 30000));

        QTest::mouseClick(window.toast()->undoButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(editor) && QFileInfo::exists(npm); }, 30000));
        ASSERT_TRUE(waitUntil(
            [&] { return window.toast()->message().startsWith("Restored to the original locations · "); }, 30000));
        EXPECT_TRUE(state.history().isEmpty());
        // The restore starts a new scan; let it end before the window goes.
        ASSERT_TRUE(waitUntil([&] { return !state.isScanning() && !state.isMeasuringStorageMap(); }, 90000));
    }
}
