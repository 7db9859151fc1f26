// The list screens in the window on the real engine and the real freedesktop
// Trash of a temporary home: a builder card into Clean, quick look, a large file
// moved to the Trash from the bar, and its removal restored from History.
#include "app/app_state.h"
#include "app/notification_spy.h"
#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "real_engine_window.h"
#include "support/main_loop.h"
#include "support/seeded_home.h"
#include "support/temp_home.h"
#include "ui/sheets/quick_look_controller.h"
#include "ui/sheets/sheet_presenter.h"
#include "ui/theme/card_view.h"
#include "ui/theme/check_box.h"
#include "ui/theme/pill_button.h"
#include "ui/window/builders_screen.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/history_screen.h"
#include "ui/window/large_file_row_view.h"
#include "ui/window/large_files_screen.h"
#include "ui/window/main_view_controller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() / 2, widget->height() / 2));
}

} // namespace

TEST(ListScreensEndToEnd, BuildersQuickLookTrashAndRestoreThroughTheWindow) {
    testing_support::TempHome home;
    testing_support::freshOnboardedPreferences();
    home.writeFile(".npm/_cacache/content/pkg.tgz", 1'200'000);
    const QString movie = testing_support::writeOldFile(home, "Downloads/Holiday film.mov", 600'000'000, 120);

    AppState state;
    NotificationSpy spy;
    MainViewController window(state);
    const auto settle = [&] {
        EXPECT_TRUE(waitUntil([&] { return !window.hasPendingReload(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(testing_support::showAndWaitForFirstScan(window, state));
    ASSERT_EQ(state.largeFiles().size(), 1);

    // A builder card opens Clean with the Builders filter.
    state.navigate(AppScreen::builders);
    settle();
    ASSERT_NE(qobject_cast<BuildersScreen*>(window.currentScreenView()), nullptr);
    const auto cards = window.currentScreenView()->findChildren<CardView*>();
    ASSERT_EQ(cards.size(), 1);
    click(cards[0]);
    settle();
    EXPECT_EQ(window.shownScreen(), AppScreen::clean);
    EXPECT_EQ(state.filterGroup(), CleanGroup::builders);

    // Quick look shows the file's card.
    state.navigate(AppScreen::largeFiles);
    settle();
    auto rows = window.currentScreenView()->findChildren<LargeFileRowView*>();
    ASSERT_EQ(rows.size(), 1);
    click(rows[0]->quickLookButton());
    settle();
    auto* card = qobject_cast<QuickLookController*>(window.sheetPresenter()->current());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->nameLabel()->text(), "Holiday film.mov");
    card->closeSheet();
    settle();
    ASSERT_FALSE(window.sheetPresenter()->hasSheet());

    // Picked on the screen, moved from the bar.
    click(rows[0]->checkBox());
    settle();
    spy.clear();
    click(window.cleanupBar()->button());
    ASSERT_TRUE(waitUntil([&] { return !spy.toasts().isEmpty(); }, 30000));
    EXPECT_EQ(spy.toasts(), QStringList({"Moved " + AppFormat::bytes(600'000'000) + " to the Trash."}));
    EXPECT_FALSE(QFileInfo::exists(movie));
    EXPECT_TRUE(QFileInfo::exists(home.file(".local/share/Trash/files/Holiday film.mov")));
    settle();
    EXPECT_TRUE(window.currentScreenView()->findChildren<LargeFileRowView*>().isEmpty());

    // History restores it.
    state.navigate(AppScreen::history);
    settle();
    const auto entries = window.currentScreenView()->findChildren<CardView*>();
    ASSERT_EQ(entries.size(), 1);
    PillButton* restore = entries[0]->findChild<PillButton*>();
    spy.clear();
    click(restore);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(movie); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return !spy.toasts().isEmpty(); }, 30000));
    EXPECT_EQ(spy.toasts().first(), "Restored to the original locations · " + AppFormat::bytes(600'000'000) + ".");
    EXPECT_TRUE(state.history().isEmpty());
    settle();
    EXPECT_TRUE(window.currentScreenView()->findChildren<CardView*>().isEmpty());
    // The restore starts a new scan; let it end before the window goes.
    ASSERT_TRUE(waitUntil([&] { return !state.isScanning() && !state.isMeasuringStorageMap(); }, 90000));
}
