/*
 * Tests for the main window controller, run on the WindowTest fixture with fake services. Each
 * test drives the controller through state changes, posted notifications and menu calls, then
 * checks its widgets, the shared state, the fake world's counters, and what the notification spy
 * and the panel-request log recorded. The tests fall into groups: how the refresh loop collapses
 * bursts of changes, what happens on first appearance, how notification payloads are checked, the
 * menu actions, exporting the report, and the layout geometry. Views are shown through queued
 * events and replaced views are deleted later rather than at once, so many steps call settle() or
 * flushDeletes() before checking.
 */
#include "window_fixture.h"

#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "ui/sheets/onboarding_controller.h"
#include "ui/sheets/quick_look_controller.h"
#include "ui/sheets/rules_controller.h"
#include "ui/sheets/settings_controller.h"
#include "ui/sheets/settings_tab.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/search_pill_view.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/screen_view.h"
#include "ui/window/sidebar_view.h"
#include "ui/window/toast_view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <algorithm>

using testing_support::waitUntil;

namespace {

// Maps the view's origin into root's coordinates and keeps the view's own size, giving the view's
// rectangle as root sees it across any number of parent levels; root must be an ancestor of view,
// as QWidget::mapTo requires.
QRect inRoot(const QWidget* view, const QWidget* root) { return {view->mapTo(root, QPoint(0, 0)), view->size()}; }

} // namespace

// ---- Refresh loop ----

TEST_F(WindowTest, ABurstOfChangesGivesOneRefreshAfterTheLast) {
    open();
    // The spy counts refreshes that really ran, which is what the debounce is judged by.
    QSignalSpy reloads(controller.get(), &MainViewController::reloaded);
    // burst times the whole run of changes and sinceLast restarts at each one, because how long
    // the last change may put the refresh off depends on how much of the cap the burst has already
    // used.
    QElapsedTimer burst, sinceLast;
    burst.start();
    // Ten changes are posted back to back, each one before the refresh put off by the one before
    // could run.
    for (int i = 0; i < 10; ++i) {
        sinceLast.start();
        Notifications::postStateChanged();
    }
    // Each change puts the refresh off again, by less once the burst nears the
    // cap (as it may when a busy machine holds this thread back).
    const qint64 putOff = std::clamp<qint64>(MainViewController::reloadMaximumDelayMs - burst.elapsed(), 0,
                                             MainViewController::reloadDelayMs);
    // Worked example for the expected wait: if the cap were 1000 ms and the burst took 950 ms, the
    // last change could put the refresh off by at most 50 ms, so putOff shrinks to that and the
    // check below stays true on a slow machine.
    ASSERT_TRUE(waitUntil([&] { return reloads.count() > 0; }, 20000));
    // The refresh must not run before the last change's put-off has passed, with 5 ms of slack.
    EXPECT_GE(sinceLast.elapsed(), putOff - 5);
    EXPECT_FALSE(controller->hasPendingReload());
    // Draining the queue and counting again catches a second refresh queued behind the first;
    // exactly one must have run for the whole burst.
    testing_support::drainMainQueue();
    EXPECT_EQ(reloads.count(), 1);

    // Settings changes are collapsed the same way.
    reloads.clear();
    // A settings write followed by a change notice goes through the same debounce and must also
    // give exactly one refresh.
    SettingsStore::update([](AppSettings& s) { s.scanBackups = false; });
    Notifications::postStateChanged();
    ASSERT_TRUE(waitUntil([&] { return reloads.count() > 0; }, 20000));
    EXPECT_FALSE(controller->hasPendingReload());
    testing_support::drainMainQueue();
    EXPECT_EQ(reloads.count(), 1);
}

// Changes that keep coming, each before the refresh it put off would run, for
// longer than the cap; the main loop runs only once they stop. Each stream's
// cap counts from its own first change, so a second stream is put off as the
// first was.
TEST_F(WindowTest, AStreamOfChangesPutsTheRefreshOffNoLongerThanItsCap) {
    open();
    QSignalSpy reloads(controller.get(), &MainViewController::reloaded);
    // The same stream runs twice, so the second pass shows that the cap's clock restarts after the
    // first stream's refresh instead of carrying over.
    for (const char* stream : {"the first stream", "a second stream"}) {
        SCOPED_TRACE(stream);
        reloads.clear();
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        Notifications::postStateChanged();
        // pendingReloadMs is sampled right after the first change and reports how long the refresh
        // is still put off.
        const int firstPutOff = controller->pendingReloadMs();
        // Unless a busy machine held this thread back meanwhile.
        if (sinceFirst.elapsed() < MainViewController::reloadDelayMs / 2) {
            EXPECT_GT(firstPutOff, 0) << "the stream's first change did not put the refresh off";
        }
        // Posting every half delay keeps each change ahead of the refresh it put off, and this
        // goes on until more than the cap has passed since the stream's first change.
        while (sinceFirst.elapsed() <= MainViewController::reloadMaximumDelayMs) {
            QThread::msleep(MainViewController::reloadDelayMs / 2);
            Notifications::postStateChanged();
        }
        // One more change after the cap has passed; it must not put the refresh off again.
        Notifications::postStateChanged();
        // Past the cap, the last change puts the refresh off no more: it runs at
        // the main loop's next turn.
        EXPECT_EQ(controller->pendingReloadMs(), 0);
        // Once queued events run, the stream yields a single refresh.
        testing_support::drainMainQueue();
        EXPECT_EQ(reloads.count(), 1);
    }
}

TEST_F(WindowTest, StayingOnAScreenRefreshesItsViewWhileChangingScreenBuildsANewOne) {
    open();
    // A QPointer turns null when its widget is deleted, so the test can tell a view that was
    // destroyed from one that is still alive.
    QPointer<ScreenView> overview = controller->currentScreenView();
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->screen(), AppScreen::overview);

    // A refresh that stays on the same screen must reuse the same view object.
    Notifications::postStateChanged();
    settle();
    EXPECT_EQ(controller->currentScreenView(), overview.data());

    state->navigate(AppScreen::history);
    // reloadAll runs at once, so the new screen's view is already in place when it returns.
    controller->reloadAll();
    QPointer<ScreenView> history = controller->currentScreenView();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->screen(), AppScreen::history);
    EXPECT_EQ(controller->shownScreen(), AppScreen::history);
    // The replaced view may be the one whose event led here: it goes later, never at once.
    ASSERT_TRUE(overview);
    EXPECT_TRUE(overview->isHidden());
    // Only after the deferred deletes are processed is the replaced view gone.
    flushDeletes();
    EXPECT_FALSE(overview);

    // Going back builds a fresh overview view, and the history view is then deleted in the same
    // deferred way.
    state->navigate(AppScreen::overview);
    settle();
    EXPECT_NE(controller->currentScreenView(), nullptr);
    EXPECT_EQ(controller->currentScreenView()->screen(), AppScreen::overview);
    flushDeletes();
    EXPECT_FALSE(history);
}

TEST_F(WindowTest, HeaderFollowsTheScreenAndRescanHidesWhileScanning) {
    open();
    state->navigate(AppScreen::largeFiles);
    settle();
    // Both header strings follow the screen that the settled refresh shows.
    EXPECT_EQ(controller->headerTitle()->text(), "Large & Old Files");
    EXPECT_EQ(controller->headerSubtitle()->text(), "Big files you have not opened in months");
    EXPECT_FALSE(controller->rescanButton()->isHidden());

    // The test access helper flips the scanning flag without starting a scan; the notification is
    // what makes the controller refresh and hide Rescan.
    AppStateTestAccess::setScanning(*state, true);
    Notifications::postStateChanged();
    settle();
    EXPECT_TRUE(controller->rescanButton()->isHidden());
    AppStateTestAccess::setScanning(*state, false);
    Notifications::postStateChanged();
    settle();
    EXPECT_FALSE(controller->rescanButton()->isHidden());
}

TEST_F(WindowTest, SidebarHidesAndShowsWithTheState) {
    open();
    // The state's toggle and the controller's menu toggle act on the same flag, so the second call
    // undoes the first.
    state->toggleSidebar();
    settle();
    EXPECT_TRUE(controller->sidebar()->isHidden());
    controller->menuToggleSidebar();
    settle();
    EXPECT_FALSE(controller->sidebar()->isHidden());
}

TEST_F(WindowTest, TypingInTheSearchFieldSetsTheSearchAtOnce) {
    open();
    QLineEdit* field = controller->searchPill()->field();
    field->setFocus();
    // Each keystroke writes the query to the state straight away, before any refresh runs.
    QTest::keyClicks(field, QStringLiteral("Np"));
    EXPECT_EQ(state->searchQuery(), "Np"); // no waiting for the refresh
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(state->searchQuery(), "N");
}

// ---- First appearance ----

TEST_F(WindowTest, FirstAppearanceWithoutOnboardingShowsItAndStartsNoScan) {
    // Onboarding is marked incomplete before make(), so the state built afterwards sees it.
    SettingsStore::update([](AppSettings& s) { s.onboardingComplete = false; });
    make();
    // The controller is built by hand instead of through open(), so the timer can start right
    // before show().
    controller = std::make_unique<MainViewController>(*state);
    QElapsedTimer shown;
    shown.start();
    controller->show();
    ASSERT_TRUE(waitUntil([this] { return spy.count(Notifications::showSheet) > 0; }));
    // The onboarding request must come no sooner than onboardingDelayMs after showing, with 20 ms
    // of slack.
    EXPECT_GE(shown.elapsed(), MainViewController::onboardingDelayMs - 20);
    EXPECT_EQ(spy.payloads(Notifications::showSheet).front().value("kind").toString(), "onboarding");
    EXPECT_NE(qobject_cast<OnboardingController*>(controller->sheetPresenter()->current()), nullptr);
    // Half a second later no scan has run: the onboarding sheet holds the first scan back.
    QTest::qWait(500);
    EXPECT_EQ(world->cacheScans, 0);
    EXPECT_FALSE(state->isScanning());
}

TEST_F(WindowTest, FirstAppearanceScansOnlyWhenNothingWasFound) {
    // With no findings in the state, showing the window starts a scan after firstScanDelayMs.
    make();
    controller = std::make_unique<MainViewController>(*state);
    QElapsedTimer shown;
    shown.start();
    controller->show();
    ASSERT_TRUE(waitUntil([this] { return world->cacheScans > 0; }));
    EXPECT_GE(shown.elapsed(), MainViewController::firstScanDelayMs - 20);
    EXPECT_EQ(spy.count(Notifications::showSheet), 0);
    // Showing the window again does not repeat it.
    ASSERT_TRUE(waitUntil([this] { return !state->isScanning(); }));
    // Hiding and showing again after the first scan has ended leaves the scan count at one.
    controller->hide();
    controller->show();
    QTest::qWait(500);
    EXPECT_EQ(world->cacheScans, 1);
}

TEST_F(WindowTest, FirstAppearanceWithFindingsFromTheLastScanStartsNothing) {
    make();
    // With findings already in the state, no scan is started within 600 ms of showing.
    AppStateTestAccess::setItems(*state, {finding("Cache", 5'000'000)});
    controller = std::make_unique<MainViewController>(*state);
    controller->show();
    QTest::qWait(600);
    EXPECT_EQ(world->cacheScans, 0);
}

// ---- Requests by notification; untrusted payloads ----

TEST_F(WindowTest, ToastRequestsShowTheToastAndOnlyATrueBoolOffersUndo) {
    open();
    // Each case gives a payload, the message the toast should show and whether it should offer
    // Undo.
    struct Case {
        const char* what;
        QVariantMap info;
        QString message;
        bool undo;
    };
    // Undo is offered only when the value is the bool true; the text "true" and the number 1 are
    // refused. A message that is not text leaves the message empty, yet the toast still shows and
    // still honours a true Undo.
    const QList<Case> cases = {
        {"message and undo",
         {{"message", "Moved 5 MB to the Trash."}, {"undo", true}},
         "Moved 5 MB to the Trash.",
         true},
        {"no undo", {{"message", "Report exported."}}, "Report exported.", false},
        {"undo as text", {{"message", "a"}, {"undo", "true"}}, "a", false},
        {"undo as number", {{"message", "b"}, {"undo", 1}}, "b", false},
        {"message not text", {{"message", 42}, {"undo", true}}, QString(), true},
    };
    for (const Case& c : cases) {
        // Posting is handled before post returns, since each check runs right after it with no
        // wait.
        NotificationCenter::shared().post(Notifications::toast, c.info);
        EXPECT_FALSE(controller->toast()->isHidden()) << c.what;
        EXPECT_EQ(controller->toast()->message(), c.message) << c.what;
        EXPECT_EQ(controller->toast()->offersUndo(), c.undo) << c.what;
    }
}

TEST_F(WindowTest, NavigateRequestsObeyOnlyAnExactScreenName) {
    open();
    const auto post = [](const QVariant& value) {
        NotificationCenter::shared().post(Notifications::navigate, {{"screen", value}});
    };
    // The exact lower-case screen name switches the screen.
    post(QStringLiteral("history"));
    EXPECT_EQ(state->screen(), AppScreen::history);
    // Other capitalisation, a name the request does not accept, an empty string, a number and a
    // list all leave the screen as it was.
    for (const QVariant& ignored : {QVariant(QStringLiteral("History")), QVariant(QStringLiteral("settings")),
                                    QVariant(QString()), QVariant(3), QVariant(QStringList{"apps"})}) {
        post(ignored);
        EXPECT_EQ(state->screen(), AppScreen::history) << ignored.toString().toStdString();
    }
    // A payload without the screen key is ignored too.
    NotificationCenter::shared().post(Notifications::navigate, {});
    EXPECT_EQ(state->screen(), AppScreen::history);
    // Called directly, navigateToScreenNamed also accepts these names and switches.
    controller->navigateToScreenNamed(QStringLiteral("apps"));
    EXPECT_EQ(state->screen(), AppScreen::apps);
    controller->navigateToScreenNamed(QStringLiteral("maintenance"));
    EXPECT_EQ(state->screen(), AppScreen::maintenance);
}

TEST_F(WindowTest, SheetAndQuickLookRequestsWithBadPayloadsDoNothing) {
    open();
    LargeFileItem file;
    file.id = QUuid::createUuid();
    file.name = QStringLiteral("movie.mov");
    AppStateTestAccess::setLargeFiles(*state, {file});
    QSignalSpy changes(controller->sheetPresenter(), &SheetPresenter::sheetChanged);

    // Sheet kinds with the wrong case, a safety name, a number and an empty value are all refused.
    for (const QVariant& kind :
         {QVariant(QStringLiteral("Settings")), QVariant(QStringLiteral("askFirst")), QVariant(2), QVariant()})
        NotificationCenter::shared().post(Notifications::showSheet, {{"kind", kind}});
    // A stale id (the file left the list after the request), an id that is no UUID, and no text.
    for (const QVariant& id : {QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                               QVariant(QStringLiteral("not-a-uuid")), QVariant(7)})
        NotificationCenter::shared().post(Notifications::quickLook, {{"id", id}});
    // sheetChanged never fired, so no bad request opened and then closed a sheet.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(controller->sheetPresenter()->hasSheet());

    // The same requests, well formed, open their sheets.
    NotificationCenter::shared().post(Notifications::quickLook,
                                      {{"id", file.id.toString(QUuid::WithoutBraces).toUpper()}});
    // The id above was sent upper-case and without braces and still found the file, so ids are
    // compared as UUIDs rather than as text.
    EXPECT_NE(qobject_cast<QuickLookController*>(controller->sheetPresenter()->current()), nullptr);
    NotificationCenter::shared().post(Notifications::showSheet, {{"kind", QStringLiteral("rules")}});
    EXPECT_NE(qobject_cast<RulesController*>(controller->sheetPresenter()->current()), nullptr);
}

TEST_F(WindowTest, SettingsAlwaysOpensOnGeneral) {
    open();
    // A tab left pending beforehand is not honoured: the menu path opens Settings on General.
    SettingsTabs::setPending(SettingsTab::protectedItems);
    controller->menuSettings();
    auto* settings = qobject_cast<SettingsController*>(controller->sheetPresenter()->current());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->initialTab(), SettingsTab::general);
}

// ---- Menu actions ----

TEST_F(WindowTest, RescanFromAnotherScreenGoesToTheOverviewAndScans) {
    open();
    // The baseline is taken after open(), so only the scan started by the rescan is counted.
    const int scans = world->cacheScans;
    state->navigate(AppScreen::history);
    controller->menuRescan();
    EXPECT_EQ(state->screen(), AppScreen::overview);
    // Waiting for the scan to finish keeps it from running into the second half of the test.
    ASSERT_TRUE(waitUntil([&] { return world->cacheScans == scans + 1 && !state->isScanning(); }));

    // While a cleanup runs it still switches, but starts nothing.
    state->navigate(AppScreen::history);
    // With a cleanup marked as running, the Rescan button still switches to the overview but
    // starts no scan.
    AppStateTestAccess::setCleaning(*state, true);
    controller->rescanButton()->clicked();
    EXPECT_EQ(state->screen(), AppScreen::overview);
    EXPECT_FALSE(state->isScanning());
    AppStateTestAccess::setCleaning(*state, false);
}

TEST_F(WindowTest, MenuActionsReachTheState) {
    // One Safe finding of 3,000,000 bytes and one Ask-first finding of 2,000,000 bytes, so
    // selecting only the Safe items comes to 3,000,000.
    world->findings = {finding("Safe", 3'000'000), finding("Ask", 2'000'000, CacheSafety::askFirst)};
    open();
    controller->menuClearPicks();
    EXPECT_TRUE(state->selected().isEmpty());
    controller->menuSelectSafe();
    EXPECT_EQ(state->selectedBytes(), 3'000'000);
    // Going to the builders screen from the menu also sets the builders filter.
    controller->menuGo(AppScreen::builders);
    EXPECT_EQ(state->screen(), AppScreen::builders);
    EXPECT_EQ(state->filterGroup(), CleanGroup::builders);
    controller->menuToggleInspector();
    EXPECT_TRUE(state->inspectorHidden());
    spy.clear();
    // With nothing done yet, Undo only reports that there is nothing to undo.
    controller->menuUndo();
    EXPECT_EQ(spy.toasts(), QStringList{"Nothing to undo."});
    controller->menuAbout();
    controller->menuSettings();
    controller->menuHelp();
    controller->menuRules();
    controller->menuKeys();
    QStringList kinds;
    // Each of the five menu calls posts one showSheet request, and the kinds are recorded in call
    // order.
    for (const QVariantMap& info : spy.payloads(Notifications::showSheet))
        kinds << info.value("kind").toString();
    EXPECT_EQ(kinds, QStringList({"about", "settings", "help", "rules", "keys"}));
}

TEST_F(WindowTest, NeverTouchPickerProtectsTheChosenPathAndCancelDoesNothing) {
    const CacheItem picked = fileFinding("Chosen", 4'000'000);
    world->findings = {picked, fileFinding("Other", 2'000'000)};
    open();
    // No panel answer is set, so the picker acts as cancelled: one chooseFileOrFolder request is
    // made and both findings stay.
    controller->menuAddProtected();
    ASSERT_EQ(panelRequests.size(), 1);
    EXPECT_EQ(panelRequests.first().kind, Panels::Request::Kind::chooseFileOrFolder);
    EXPECT_EQ(state->items().size(), 2); // cancelled

    // Answering with the chosen finding's path drops that finding, adds the path to the protected
    // paths and confirms with a toast.
    panelAnswer = picked.path;
    controller->menuAddProtected();
    EXPECT_EQ(state->items().size(), 1);
    EXPECT_TRUE(SettingsStore::current().protectedPaths.contains(picked.path));
    EXPECT_EQ(spy.toasts().last(), "Protected. Duskmere will skip it from now on.");
}

// ---- Report ----

TEST_F(WindowTest, ReportListsEveryFindingTabSeparatedWithoutAFinalLineFeed) {
    // With no findings the report is only the title line, and that line ends with a line feed.
    EXPECT_EQ(MainViewController::reportText({}), "Duskmere report\n");
    // A tab inside a name is written as it stands, not escaped.
    CacheItem tabbed = finding(QStringLiteral("Name\twith tab"), 1'500'000, CacheSafety::askFirst);
    tabbed.path = QStringLiteral("/home/u/.cache/odd");
    CacheItem plain = finding(QStringLiteral("npm cache"), 31'000'000);
    plain.path = QStringLiteral("/home/u/.npm");
    // A blank line follows the title, then one line per finding holding its name, its size
    // (1,500,000 bytes becomes 1.5 MB, 31,000,000 becomes 31 MB), its safety label and its path,
    // joined by tabs; the lines are joined by line feeds, with none at the end.
    EXPECT_EQ(MainViewController::reportText({plain, tabbed}),
              "Duskmere report\n\nnpm cache\t31 MB\tSafe\t/home/u/.npm\nName\twith tab\t1.5 MB\tAsk first\t"
              "/home/u/.cache/odd");
}

TEST_F(WindowTest, ExportWritesTheReportWhereTheUserChoseAndSaysSo) {
    world->findings = {finding(QStringLiteral("Über cache"), 12'000'000)};
    open();
    // A search that matches nothing does not shorten the report.
    state->setSearch(QStringLiteral("nothing matches")); // the report ignores the search
    // panelAnswer stands for the file the user picks in the save panel.
    panelAnswer = home.file(QStringLiteral("Duskmere-report.txt"));
    controller->menuExport();
    ASSERT_EQ(panelRequests.size(), 1);
    EXPECT_EQ(panelRequests.first().kind, Panels::Request::Kind::save);
    // The save panel suggests the report's file name and opens in the home folder.
    EXPECT_EQ(panelRequests.first().text, "Duskmere-report.txt");
    EXPECT_EQ(panelRequests.first().informative, QDir::homePath());

    QFile file(*panelAnswer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected =
        QStringLiteral("Duskmere report\n\nÜber cache\t12 MB\tSafe\t/nowhere/Über cache").toUtf8();
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_EQ(spy.toasts().last(), "Report exported.");
}

TEST_F(WindowTest, AFailedExportSaysWhyAndACancelledOneSaysNothing) {
    open();
    // No panel answer means the save panel was cancelled, and a cancelled export shows no toast.
    controller->menuExport(); // cancelled
    EXPECT_TRUE(spy.toasts().isEmpty());

    // A folder that does not exist, and a path that is a folder.
    for (const QString& path : {home.file(QStringLiteral("missing/Duskmere-report.txt")), home.makeDir("a-folder")}) {
        spy.clear();
        panelAnswer = path;
        controller->menuExport();
        ASSERT_EQ(spy.toasts().size(), 1) << path.toStdString();
        const QString toast = spy.toasts().first();
        // The toast starts with the fixed prefix, gives a reason after it and ends in exactly one
        // full stop.
        EXPECT_TRUE(toast.startsWith(QStringLiteral("Couldn’t export the report: "))) << toast.toStdString();
        EXPECT_TRUE(toast.endsWith(QLatin1Char('.')) && !toast.endsWith(QStringLiteral(".."))) << toast.toStdString();
        EXPECT_GT(toast.size(), QStringLiteral("Couldn’t export the report: .").size()) << toast.toStdString();
        // A failure toast never offers Undo.
        EXPECT_FALSE(spy.payloads(Notifications::toast).front().value("undo").toBool());
    }
    // The failed export did not create the missing folder.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("missing"))));
}

TEST_F(WindowTest, AnExportTheDiskRefusesLeavesTheEarlierReportWhole) {
    open();
    panelAnswer = home.file(QStringLiteral("Duskmere-report.txt"));
    // An earlier report is already at the chosen path.
    testing_support::writeFile(*panelAnswer, "the earlier report");
    spy.clear();
    {
        // The size limit holds only inside this block, so the export within it is refused with
        // "File too large".
        const testing_support::FileSizeLimit full(8);
        controller->menuExport();
    }
    EXPECT_EQ(spy.toasts(), QStringList({"Couldn’t export the report: File too large."}));
    // The refused export leaves the earlier report unchanged, and no other file matching the
    // report name, hidden ones included, is left in the home folder.
    EXPECT_EQ(testing_support::readFile(*panelAnswer), "the earlier report");
    EXPECT_EQ(QDir(home.path()).entryList({"*report*"}, QDir::Files | QDir::Hidden),
              QStringList({"Duskmere-report.txt"}));
}

// ---- Geometry ----

TEST_F(WindowTest, LayoutMatchesTheDesign) {
    open();
    QWidget* root = controller.get();
    const QRect sidebar = inRoot(controller->sidebar(), root);
    // The sidebar sits 10 in from the top and left, and its height is contentHeight minus 20,
    // which leaves 10 above and 10 below.
    EXPECT_EQ(sidebar.width(), SidebarView::sidebarWidth);
    EXPECT_EQ(sidebar.left(), 10);
    EXPECT_EQ(sidebar.top(), 10);
    EXPECT_EQ(sidebar.height(), MainViewController::contentHeight - 20);

    const QRect panel = inRoot(controller->contentPanel(), root);
    // The panel starts at 10 + 240 + 10 = 260. QRect::right is left + width - 1, so a right edge
    // 10 in from the window comes out as contentWidth - 11.
    EXPECT_EQ(panel.left(), 10 + 240 + 10);
    EXPECT_EQ(panel.right(), MainViewController::contentWidth - 10 - 1);
    EXPECT_EQ(panel.top(), 10);

    const QRect header = controller->header()->geometry();
    // The header is inset 22 on both sides (hence width minus 44), sits 18 from the panel's top
    // and is 56 tall.
    EXPECT_EQ(header, QRect(22, 18, panel.width() - 44, 56));
    const QRect separator = controller->separator()->geometry();
    // The separator lies 10 below the header, at y = 18 + 56 + 10 = 84, runs the full panel width
    // and is 1 tall.
    EXPECT_EQ(separator, QRect(0, 18 + 56 + 10, panel.width(), 1));
    // The screen host fills everything from just under the separator down to the panel's last row.
    EXPECT_EQ(controller->screenHost()->geometry().top(), separator.bottom() + 1);
    EXPECT_EQ(controller->screenHost()->geometry().bottom(), panel.height() - 1);

    // The search field and Rescan sit at the header's right end, centred in it.
    const QRect search = inRoot(controller->searchPill(), controller->header());
    const QRect rescan = inRoot(controller->rescanButton(), controller->header());
    EXPECT_EQ(search.size(), QSize(170, 30));
    EXPECT_EQ(rescan.height(), 30);
    // Rescan ends at the header's right edge, with an 8-point gap between it and the search field.
    EXPECT_EQ(rescan.right(), header.width() - 1);
    EXPECT_EQ(rescan.left() - search.right() - 1, 8);
    // The search field is centred vertically in the header, to within 1.
    EXPECT_NEAR(search.center().y(), header.height() / 2, 1);

    // Without the sidebar the panel takes its room.
    state->toggleSidebar();
    settle();
    EXPECT_EQ(inRoot(controller->contentPanel(), root).left(), 10);
}

TEST_F(WindowTest, CleanupBarFloatsAtItsPlaceAndOnlyOnTheTwoCleaningScreens) {
    open();
    // isVisibleTo the controller judges only the bar's own hidden state and its parents', whatever
    // the window's own visibility.
    const auto barShown = [this] { return controller->cleanupBar()->isVisibleTo(controller.get()); };
    EXPECT_FALSE(barShown());
    // Every screen is visited, and only clean and largeFiles show the bar.
    for (AppScreen screen : allAppScreens()) {
        state->navigate(screen);
        settle();
        EXPECT_EQ(barShown(), screen == AppScreen::clean || screen == AppScreen::largeFiles)
            << rawValue(screen).toStdString();
    }
    state->navigate(AppScreen::clean);
    settle();
    const QRect bar = controller->cleanupBar()->geometry();
    const QSize panel = controller->contentPanel()->size();
    // The bar's right edge stays 316 from the panel's right and its bottom 22 from the panel's
    // bottom; it is 52 tall and as wide as it measures itself.
    EXPECT_EQ(panel.width() - (bar.right() + 1), 316);
    EXPECT_EQ(panel.height() - (bar.bottom() + 1), 22);
    EXPECT_EQ(bar.height(), 52);
    EXPECT_EQ(bar.width(), controller->cleanupBar()->measuredWidth());
    // It floats above the screen.
    EXPECT_EQ(controller->cleanupBar()->parentWidget(), controller->contentPanel());
    // Among sibling widgets, later children paint over earlier ones, so a bar that comes after the
    // screen host floats above the screen.
    EXPECT_GT(controller->contentPanel()->children().indexOf(controller->cleanupBar()),
              controller->contentPanel()->children().indexOf(controller->screenHost()));
}

TEST_F(WindowTest, ToastSitsAtTheBottomCentreAtMostFourHundredTwentyWideAndClearOfTheBar) {
    open();
    state->showToast(QStringLiteral("Short."));
    QRect toast = controller->toast()->geometry();
    // The toast is centred across the window, with its bottom 28 above the window's bottom.
    EXPECT_EQ(toast.left(), (MainViewController::contentWidth - toast.width()) / 2);
    EXPECT_EQ(MainViewController::contentHeight - (toast.bottom() + 1), 28);

    // A 200-character message with Undo reaches the toast's maximum width and grows no wider.
    state->showToast(QString(200, QLatin1Char('x')), true);
    toast = controller->toast()->geometry();
    EXPECT_EQ(toast.width(), ToastView::maximumWidth);
    // The long message keeps one line inside the toast, cut at its end.
    const QRect label = controller->toast()->label()->geometry();
    // The label ends before the Undo button begins, and its height is one line of its text.
    EXPECT_LE(label.right(), static_cast<QWidget*>(controller->toast()->undoButton())->geometry().left());
    EXPECT_EQ(label.height(), int(controller->toast()->label()->textSize().height()));

    state->navigate(AppScreen::clean);
    settle();
    state->showToast(QStringLiteral("Moved 5 MB to the Trash."), true);
    const QRect bar = inRoot(controller->cleanupBar(), controller.get());
    // On the clean screen the toast sits wholly above the cleanup bar.
    EXPECT_LT(controller->toast()->geometry().bottom(), bar.top());
}

// A message that comes while a sheet is open (a setting the disk refused) is
// seen whole: inside the window and over the sheet, not under its panel, and
// clear of the panel where there is room. Once the sheet is gone, the toast is
// back at its own place.
TEST_F(WindowTest, AToastShownWhileTheSettingsSheetIsOpenIsSeenWholeOverIt) {
    open();
    const QString message = QStringLiteral("Couldn’t save the settings: No space left on device.");
    // Every case is run at the full content size and at the minimum size, on four screens
    // including the two that show the cleanup bar.
    for (const QSize size : {QSize(MainViewController::contentWidth, MainViewController::contentHeight),
                             QSize(MainViewController::minimumContentWidth, MainViewController::minimumContentHeight)})
        for (const AppScreen screen :
             {AppScreen::overview, AppScreen::clean, AppScreen::largeFiles, AppScreen::history}) {
            SCOPED_TRACE(rawValue(screen).toStdString() + " at " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            controller->resize(size);
            state->navigate(screen);
            settle();
            ToastView* toast = controller->toast();
            state->showToast(message);
            // The toast's place without a sheet is recorded so it can be compared after the sheet
            // closes.
            const QRect ownPlace = toast->geometry();

            controller->menuSettings();
            ASSERT_NE(qobject_cast<SettingsController*>(controller->sheetPresenter()->current()), nullptr);
            state->showToast(message);
            const QRect shown = toast->geometry();
            // With the settings sheet open, the toast must lie wholly inside the window.
            EXPECT_TRUE(controller->rect().contains(shown)) << testing::PrintToString(shown);
            // Where the window has the room, clear of the panel too.
            const QWidget* panel = controller->sheetPresenter()->current();
            // Only at the full size is there room to keep the toast off the sheet's panel, so that
            // check is skipped at the minimum size.
            if (size.height() == MainViewController::contentHeight) {
                EXPECT_FALSE(shown.intersects(inRoot(panel, controller.get()))) << testing::PrintToString(shown);
            }
            // Nothing lies over any part of it: what is found there is the toast.
            int covered = 0;
            // The toast's area is sampled every 4 pixels; childAt gives the topmost widget at each
            // point, and any hit that is neither the toast nor inside it counts as covered.
            for (int y = shown.top(); y <= shown.bottom(); y += 4)
                for (int x = shown.left(); x <= shown.right(); x += 4) {
                    QWidget* found = controller->childAt(x, y);
                    covered += found != toast && !toast->isAncestorOf(found);
                }
            EXPECT_EQ(covered, 0);

            // After the sheet is dismissed and its deletion has run, the toast returns to the
            // place recorded earlier.
            controller->sheetPresenter()->dismissCurrent();
            flushDeletes();
            EXPECT_EQ(toast->geometry(), ownPlace);
        }
}
