/*
 * Tests the window's smaller pieces one at a time: the sidebar, the cleanup bar and the toast,
 * each built on its own with no main window. The sidebar and cleanup bar tests fill an AppState
 * directly through AppStateTestAccess, call reload, and read back the labels and buttons. Other
 * tests drive the pieces with QTest mouse events and watch their signals. The toast tests depend
 * on time: they bound pendingHideMs against a timer started just before show, and poll alphaValue
 * and isHidden with waitUntil while fades run.
 */
#include "window_fixture.h"

#include "engine/app_format.h"
#include "platform/ui/fonts.h"
#include "platform/ui/text_label.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_button.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/nav_row_view.h"
#include "ui/window/sidebar_view.h"
#include "ui/window/toast_view.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTest>

#include <cmath>

using testing_support::waitUntil;

namespace {

// Each call gets a new random id, so files that share a name are still selected and toggled on
// their own; the path under /nowhere/ is only for display.
LargeFileItem largeFile(const QString& name, qint64 bytes) {
    LargeFileItem file;
    file.id = QUuid::createUuid();
    file.name = name;
    file.fullPath = QStringLiteral("/nowhere/") + name;
    file.bytes = bytes;
    return file;
}

} // namespace

// ---- Sidebar ----

TEST_F(AppStateTest, SidebarShowsFourSizesAndNoneWhileScanning) {
    make();
    // Browser 3,000,000 plus Xcode 7,000,000 gives the Clean badge 10,000,000, while Builders
    // counts only the developer finding, 7,000,000.
    AppStateTestAccess::setItems(*state, {finding("Browser", 3'000'000, CacheSafety::safe, CacheCategory::browser),
                                          finding("Xcode", 7'000'000, CacheSafety::safe, CacheCategory::developer)});
    AppStateTestAccess::setLargeFiles(*state, {largeFile("a.iso", 600'000'000)});
    AppLeftover app;
    app.name = QStringLiteral("Editor");
    app.appBytes = 250'000'000;
    app.bundlePath = QStringLiteral("/Applications/Editor.app");
    AppStateTestAccess::setApps(*state, {app});
    // Showing Builders here is what the later check expects: its row, and no other, is the
    // selected one.
    state->navigate(AppScreen::builders);

    SidebarView sidebar;
    sidebar.reload(*state);
    // A hidden size label reads as an empty string, so "no badge" and "empty text" compare the
    // same below.
    const auto badge = [&](AppScreen screen) {
        NavRowView* row = sidebar.row(screen);
        return row->sizeLabel()->isHidden() ? QString() : row->sizeLabel()->text();
    };
    EXPECT_EQ(badge(AppScreen::clean), AppFormat::bytes(10'000'000));
    EXPECT_EQ(badge(AppScreen::builders), AppFormat::bytes(7'000'000));
    EXPECT_EQ(badge(AppScreen::largeFiles), AppFormat::bytes(600'000'000));
    EXPECT_EQ(badge(AppScreen::apps), AppFormat::bytes(250'000'000));
    for (AppScreen never : {AppScreen::overview, AppScreen::storageMap, AppScreen::history, AppScreen::duplicates,
                            AppScreen::maintenance})
        EXPECT_EQ(badge(never), QString()) << rawValue(never).toStdString();

    // Exactly one row is marked: the shown screen's.
    for (AppScreen screen : allAppScreens())
        EXPECT_EQ(sidebar.row(screen)->isSelected(), screen == AppScreen::builders) << rawValue(screen).toStdString();

    // While a scan runs, every badge goes, even the large-file and app sizes that were set apart
    // from the scan.
    AppStateTestAccess::setScanning(*state, true);
    sidebar.reload(*state);
    for (AppScreen screen : allAppScreens())
        EXPECT_EQ(badge(screen), QString()) << rawValue(screen).toStdString();

    // Nothing found: no size text at all, not a zero.
    AppStateTestAccess::setScanning(*state, false);
    // With no findings, the Clean and Builders labels are hidden rather than showing a zero size.
    AppStateTestAccess::setItems(*state, {});
    sidebar.reload(*state);
    EXPECT_TRUE(sidebar.row(AppScreen::clean)->sizeLabel()->isHidden());
    EXPECT_TRUE(sidebar.row(AppScreen::builders)->sizeLabel()->isHidden());
}

TEST(Sidebar, ListsEveryScreenInItsSectionsAndTagsOnlyTheComingOnes) {
    SidebarView sidebar;
    sidebar.resize(SidebarView::sidebarWidth, 700);
    sidebar.show();
    // Rows are inset 8 on each side of the 240-wide sidebar, so each row is 224 wide.
    EXPECT_EQ(sidebar.width(), 240);
    int lastTop = -1;
    for (AppScreen screen : allAppScreens()) {
        NavRowView* row = sidebar.row(screen);
        ASSERT_NE(row, nullptr);
        // Tops must rise strictly in allAppScreens order, so the sidebar lists screens in that
        // same order.
        EXPECT_GT(row->geometry().top(), lastTop) << "sidebar order";
        lastTop = row->geometry().top();
        EXPECT_EQ(row->height(), NavRowView::rowHeight);
        EXPECT_EQ(row->geometry().left(), 8);
        EXPECT_EQ(row->width(), 240 - 16);
        EXPECT_EQ(row->titleLabel()->text(), title(screen));
        EXPECT_EQ(row->badge()->screen(), screen);
        EXPECT_EQ(!row->soonPill()->isHidden(), isComingSoon(screen)) << rawValue(screen).toStdString();
    }
    EXPECT_EQ(sidebar.row(AppScreen::duplicates)->soonPill()->text(), "1.1");
    // Sections leave a gap: History starts a new one after Builders.
    EXPECT_GT(sidebar.row(AppScreen::history)->geometry().top() - sidebar.row(AppScreen::builders)->geometry().bottom(),
              10);
}

TEST(Sidebar, APressOnARowNavigatesWithoutWaitingForTheRelease) {
    SidebarView sidebar;
    sidebar.resize(SidebarView::sidebarWidth, 700);
    sidebar.show();
    QList<AppScreen> asked;
    QObject::connect(&sidebar, &SidebarView::navigate, [&](AppScreen screen) { asked << screen; });
    // The press alone must emit navigate. The right-button press checked below must add nothing,
    // and neither may the release.
    QTest::mousePress(sidebar.row(AppScreen::maintenance), Qt::LeftButton);
    EXPECT_EQ(asked, QList<AppScreen>{AppScreen::maintenance});
    QTest::mouseRelease(sidebar.row(AppScreen::maintenance), Qt::LeftButton);
    QTest::mousePress(sidebar.row(AppScreen::apps), Qt::RightButton);
    EXPECT_EQ(asked.size(), 1);
}

// ---- Cleanup bar ----

TEST_F(AppStateTest, CleanupBarSaysWhatThePicksFreeAndWhenItCanClean) {
    make();
    const CacheItem safe = finding("Safe", 2'000'000);
    AppStateTestAccess::setItems(*state, {safe});
    CleanupBarView bar;

    // With nothing picked, the amount shows a zero size and the button is disabled and drawn at
    // alpha 0.4.
    state->navigate(AppScreen::clean);
    bar.reload(*state);
    EXPECT_EQ(bar.caption()->text(), "You’ll free");
    EXPECT_EQ(bar.amount()->text(), AppFormat::bytes(0));
    EXPECT_EQ(bar.button()->title(), "Clean Up");
    EXPECT_FALSE(bar.button()->isEnabled());
    EXPECT_DOUBLE_EQ(bar.button()->alphaValue(), 0.4);

    AppStateTestAccess::setSelected(*state, {safe.id});
    bar.reload(*state);
    EXPECT_EQ(bar.amount()->text(), AppFormat::bytes(2'000'000));
    EXPECT_TRUE(bar.button()->isEnabled());
    // The first pass is scanning only and the second is cleaning only; each alone must disable the
    // button.
    for (bool scanning : {true, false}) {
        AppStateTestAccess::setScanning(*state, scanning);
        AppStateTestAccess::setCleaning(*state, !scanning);
        bar.reload(*state);
        EXPECT_FALSE(bar.button()->isEnabled()) << "busy";
    }
    AppStateTestAccess::setCleaning(*state, false);

    // The 3-byte file makes the sum exact: 100,000,000 + 200,000,000 + 3 = 300,000,003, which is
    // the value formatted in the amount.
    const LargeFileItem a = largeFile("a", 100'000'000), b = largeFile("b", 200'000'000), c = largeFile("c", 3);
    AppStateTestAccess::setLargeFiles(*state, {a, b, c});
    state->navigate(AppScreen::largeFiles);
    bar.reload(*state);
    EXPECT_EQ(bar.caption()->text(), "0 selected");
    EXPECT_EQ(bar.button()->title(), "Move to Trash");
    EXPECT_FALSE(bar.button()->isEnabled());
    // Toggling all three ids selects them all; the caption counts files, not bytes.
    for (const LargeFileItem& file : {a, b, c})
        state->toggleLargeFileSelection(file.id);
    bar.reload(*state);
    EXPECT_EQ(bar.caption()->text(), "3 selected");
    EXPECT_EQ(bar.amount()->text(), AppFormat::bytes(300'000'003));
    EXPECT_TRUE(bar.button()->isEnabled());
}

TEST_F(AppStateTest, CleanupBarWidthFollowsItsTexts) {
    make();
    CleanupBarView bar;
    // Widths are rounded up with ceil, matching how the bar measures its own labels.
    const auto textWidth = [](const TextLabel* label) {
        return int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
    };
    const auto buttonWidth = [](const QString& title) {
        const double w = QFontMetricsF(Fonts::system(13, FontWeight::semibold)).horizontalAdvance(title);
        // The button is the title's width plus 36, but never less than 132.
        return std::max(132, int(std::ceil(w)) + 36);
    };
    for (AppScreen screen : {AppScreen::clean, AppScreen::largeFiles}) {
        state->navigate(screen);
        bar.reload(*state);
        // The layout is a 22 left margin, the caption, an 8 gap, the amount, an 18 gap, the button
        // and a 14 right margin; with empty texts that is at least 22+8+18+132+14 = 194.
        const int expected =
            22 + textWidth(bar.caption()) + 8 + textWidth(bar.amount()) + 18 + buttonWidth(bar.button()->title()) + 14;
        EXPECT_EQ(bar.measuredWidth(), expected) << rawValue(screen).toStdString();
        EXPECT_EQ(bar.sizeHint(), QSize(expected, 52));
        EXPECT_GE(bar.measuredWidth(), 22 + 8 + 18 + 132 + 14);
        EXPECT_EQ(bar.width(), expected);
    }
    // The button keeps its room: the caption and the amount never run under it.
    bar.show();
    const QRect amount = bar.amount()->geometry();
    EXPECT_LE(amount.right() + 18, static_cast<QWidget*>(bar.button())->geometry().left());
    // QRect::right is inclusive, hence the extra 1 when measuring the 14 right margin.
    EXPECT_EQ(bar.width() - static_cast<QWidget*>(bar.button())->geometry().right() - 1, 14);
}

TEST(CleanupBar, ItsButtonAsksToClean) {
    CleanupBarView bar;
    bar.show();
    int asked = 0;
    QObject::connect(&bar, &CleanupBarView::cleanRequested, [&] { ++asked; });
    // No state reload happens here, so the button is enabled by hand; the later click on a
    // disabled button must not emit cleanRequested.
    bar.button()->setEnabled(true);
    QTest::mouseClick(bar.button(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    bar.button()->setEnabled(false);
    QTest::mouseClick(bar.button(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
}

// ---- Toast ----

TEST(Toast, StaysLongerWithUndoAndANewMessageRestartsTheTime) {
    ToastView toast;
    EXPECT_TRUE(toast.isHidden());
    // What is left of the time shown can only have run down by the time since
    // just before the toast was shown, however busy the machine.
    QElapsedTimer sinceShown;
    // The timer starts before show, so its elapsed time can only overstate how much of the hide
    // time has run down.
    sinceShown.start();
    toast.show(QStringLiteral("Moved 1 MB to the Trash."), true);
    EXPECT_FALSE(toast.isHidden());
    EXPECT_TRUE(toast.offersUndo());
    // The minus 1 allows for millisecond rounding between the two clocks.
    EXPECT_GE(toast.pendingHideMs(), ToastView::shownWithUndoMs - sinceShown.elapsed() - 1);
    EXPECT_LE(toast.pendingHideMs(), ToastView::shownWithUndoMs);
    EXPECT_EQ(ToastView::shownWithUndoMs, 6500);

    // After 300 ms the old 6500 ms countdown would still be near 6200, above shownMs, so the upper
    // bound on the next check proves the new message restarted the time.
    QTest::qWait(300);
    sinceShown.start();
    toast.show(QStringLiteral("Report exported."), false);
    EXPECT_EQ(toast.message(), "Report exported.");
    EXPECT_FALSE(toast.offersUndo());
    EXPECT_GE(toast.pendingHideMs(), ToastView::shownMs - sinceShown.elapsed() - 1);
    EXPECT_LE(toast.pendingHideMs(), ToastView::shownMs);
    EXPECT_EQ(ToastView::shownMs, 3200);
    // The toast fades in after show and reaches full opacity.
    EXPECT_TRUE(waitUntil([&] { return toast.alphaValue() == 1.0; }));
}

TEST(Toast, HidesByFadingOut) {
    ToastView toast;
    toast.show(QStringLiteral("Hello"), false);
    ASSERT_TRUE(waitUntil([&] { return toast.alphaValue() == 1.0; }));
    toast.hide();
    EXPECT_TRUE(toast.isFadingOut());
    // Hiding cancels the pending hide timer, which then reports -1.
    EXPECT_EQ(toast.pendingHideMs(), -1);
    EXPECT_FALSE(toast.isHidden()); // still fading
    ASSERT_TRUE(waitUntil([&] { return toast.isHidden(); }));
    EXPECT_EQ(toast.alphaValue(), 0.0);
    // A second hide on an already hidden toast must leave it hidden and start no fade.
    toast.hide(); // hiding a hidden toast changes nothing
    EXPECT_TRUE(toast.isHidden());
}

TEST(Toast, AMessageShownDuringAFadeOutIsNotLost) {
    ToastView toast;
    toast.show(QStringLiteral("First"), false);
    ASSERT_TRUE(waitUntil([&] { return toast.alphaValue() == 1.0; }));
    toast.hide();
    // Waiting a third of fadeMs lands in the middle of the fade-out.
    QTest::qWait(ToastView::fadeMs / 3);
    toast.show(QStringLiteral("Second"), true);
    EXPECT_FALSE(toast.isFadingOut());
    ASSERT_TRUE(waitUntil([&] { return toast.alphaValue() == 1.0; }));
    // Waiting twice fadeMs lets the interrupted fade's end time pass, so a late fade completion
    // would have hidden the toast.
    QTest::qWait(ToastView::fadeMs * 2); // well past the end of the old fade
    EXPECT_FALSE(toast.isHidden());
    EXPECT_EQ(toast.alphaValue(), 1.0);
    EXPECT_EQ(toast.message(), "Second");
    EXPECT_GT(toast.pendingHideMs(), 0);
}

TEST(Toast, UndoHidesTheToastBeforeAskingSoTheAnswerStaysVisible) {
    ToastView toast;
    toast.resize(400, 50);
    toast.show(QStringLiteral("Moved 1 MB to the Trash."), true);
    // What Undo does: say at once that there is nothing to undo.
    QObject::connect(&toast, &ToastView::undoRequested, [&] { toast.show(QStringLiteral("Nothing to undo."), false); });
    toast.resize(toast.sizeHint());
    QTest::mouseClick(toast.undoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toast.alphaValue() == 1.0; }));
    // This wait runs well past the end of the fade that the Undo click began, to show it left the
    // new message up.
    QTest::qWait(ToastView::fadeMs * 2); // well past the end of the fade Undo began
    EXPECT_FALSE(toast.isHidden());
    EXPECT_EQ(toast.message(), "Nothing to undo.");
    EXPECT_EQ(toast.alphaValue(), 1.0);
}
