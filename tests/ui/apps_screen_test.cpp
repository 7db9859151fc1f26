/*
 * Tests the apps screen and its rows against a test app state: when a reload must be forced, what
 * the looking, scanning, empty and listed states say, how a row lays out sizes and icons, and how
 * an uninstall goes from its confirmation to the Trash. The fixture installs a panels answerer
 * that records every request and answers "yes" or nothing depending on `answer`, and removes it
 * again on teardown. Tests set apps and flags by hand through AppStateTestAccess, open the screen
 * in a ScreenHost, then call refreshFromState and settle so queued work has run before anything is
 * checked.
 */
#include "ui/window/apps_screen.h"

#include "platform/ui/panels.h"
#include "platform/ui/symbol_image_view.h"
#include "ui/screen_host.h"
#include "ui/theme/pill_button.h"
#include "ui/window/app_row_view.h"
#include "ui/window/screen_scroll_view.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>

using namespace screen_testing;

namespace {

// The id comes from the bundle path, or from the name when the path is empty, so entries without a
// path still get distinct ids as long as their names differ.
AppLeftover app(const QString& name, const QString& bundlePath, qint64 bytes = 250'000'000,
                const QString& lastUsed = QStringLiteral("3 days")) {
    return AppLeftover{
        LargeFileItem::stableID(bundlePath.isEmpty() ? name : bundlePath), name, bytes, 0, lastUsed, bundlePath};
}

class AppsScreenTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        // Answering "yes" stands for the confirming button; returning nothing stands for Cancel,
        // which is how a test models a refusal by setting `answer` to false.
        Panels::setTestAnswerer([this](const Panels::Request& request) -> std::optional<QString> {
            requests.append(request);
            if (answer)
                return QStringLiteral("yes");
            return std::nullopt;
        });
    }
    void TearDown() override {
        // Cleared before the base teardown so no later test inherits an answerer that points at
        // this destroyed fixture.
        Panels::setTestAnswerer({});
        AppStateTest::TearDown();
    }

    AppsScreen* open() { return host.show(new AppsScreen(*state)); }
    static QList<AppRowView*> rows(QWidget* screen) { return screen->findChildren<AppRowView*>(); }
    // An app in ~/Applications, which may be moved to the Trash.
    AppLeftover installed(const QString& name, qint64 bytes = 250'000'000) {
        // A real directory under the temporary home, so an uninstall can actually move it and the
        // test can check that the path is gone.
        return app(name, home.makeDir("Applications/" + name + ".app"), bytes);
    }

    ScreenHost host;
    QList<Panels::Request> requests;
    bool answer = true;
};

// Every value gets " ago" except "today": "3 days" becomes "opened 3 days ago".
TEST(AppRowView, OpenedTextFollowsLastUse) {
    EXPECT_EQ(AppRowView::openedText("today"), "opened today");
    EXPECT_EQ(AppRowView::openedText("a while"), "opened a while ago");
    EXPECT_EQ(AppRowView::openedText("3 days"), "opened 3 days ago");
}

// A known list is matched by app name, not by path: Known.app here sits in the temporary folder,
// not in /Applications, yet it still counts as known, and a folder without the .app suffix is
// ignored.
TEST(AppsScreen, ReloadIsForcedByAnEmptyListOrANewAppInTheFolder) {
    QTemporaryDir folder;
    const QString root = folder.path();
    QDir(root).mkpath("Known.app");
    QDir(root).mkpath("Notes"); // not an app
    QDir(root).mkpath("Duskmere.app");
    const QList<AppLeftover> known = {app("Known", "/Applications/Known.app")};

    // An empty list forces a reload even when the folder cannot be read.
    EXPECT_TRUE(AppsScreen::shouldForceReload({}, root));
    EXPECT_TRUE(AppsScreen::shouldForceReload({}, root + "/missing"));
    EXPECT_FALSE(AppsScreen::shouldForceReload(known, root)) << "own bundle and non-apps never force";
    EXPECT_FALSE(AppsScreen::shouldForceReload(known, root + "/missing")) << "an unreadable folder forces nothing";
    QDir(root).mkpath("New.app");
    EXPECT_TRUE(AppsScreen::shouldForceReload(known, root));
}

// With no apps in the state, opening the screen starts exactly one scan and shows the waiting
// texts until it ends. Once a look has finished, an empty list during a scan says "Scanning…"
// instead.
TEST_F(AppsScreenTest, FirstVisitWithNoAppsLoadsThemAndWaitsMeanwhile) {
    world->apps = {installed("Editor")};
    make();
    AppsScreen* screen = open();
    EXPECT_EQ(world->appScans, 1);
    EXPECT_EQ(visibleTexts(screen),
              QStringList({"Looking for apps…", "Installed apps appear here when the scan finishes."}));
    // The scan runs in the background, so the test polls for its end; ASSERT stops the test if it
    // never ends.
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanningApps(); }));
    screen->refreshFromState();
    settle();
    ASSERT_EQ(rows(screen).size(), 1);

    AppStateTestAccess::setApps(*state, {});
    AppStateTestAccess::setScanning(*state, true);
    screen->refreshFromState();
    settle();
    EXPECT_EQ(visibleTexts(screen).value(0), "Scanning…");
    // The flag was set by hand, so it is turned off again before the fixture tears down.
    AppStateTestAccess::setScanning(*state, false);
}

// As on Linux, where the applications folders do not exist.
TEST_F(AppsScreenTest, ALookThatFindsNoAppsSaysSo) {
    make();
    AppsScreen* screen = open();
    const QStringList looking = {"Looking for apps…", "Installed apps appear here when the scan finishes."};
    // The none texts follow a finished look that found nothing, as on a system without application
    // folders.
    const QStringList none = {"No apps found", "Apps in /Applications and ~/Applications appear here."};
    EXPECT_EQ(visibleTexts(screen), looking);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanningApps(); }));
    screen->refreshFromState();
    settle();
    EXPECT_EQ(visibleTexts(screen), none);

    AppStateTestAccess::setScanning(*state, true);
    screen->refreshFromState();
    settle();
    EXPECT_EQ(visibleTexts(screen), QStringList({"Scanning…", "Installed apps appear here when the scan finishes."}));
    AppStateTestAccess::setScanning(*state, false);

    // Apps found, but the search hides them all: the look has ended all the same.
    AppStateTestAccess::setApps(*state, {installed("Editor")});
    // "zzz" matches no app, so the list is empty, but because a look has ended the screen says "No
    // apps found" instead of waiting.
    state->setSearch("zzz");
    screen->refreshFromState();
    settle();
    EXPECT_EQ(visibleTexts(screen), none);
}

// Sizes use decimal units: 1,430,000,000 bytes shows as "1.43 GB" and 5,400,000 as "5.4 MB", and
// the zero leftover size shows as "Zero KB".
TEST_F(AppsScreenTest, RowShowsSizesLastUseAndAnIconOrTheAppSymbol) {
    make();
    AppLeftover withBundle = installed("Editor", 1'430'000'000);
    withBundle.lastUsed = "today";
    AppStateTestAccess::setApps(
        *state, {withBundle, app("Gone", "/Applications/Gone.app", 5'400'000, "a while"), app("No path", "", 0)});
    const auto shown = rows(open());
    ASSERT_EQ(shown.size(), 3);
    const QStringList texts = visibleTexts(shown[0]);
    EXPECT_TRUE(texts.contains("Editor"));
    EXPECT_TRUE(texts.contains("1.43 GB app · Zero KB leftovers · opened today"));
    EXPECT_TRUE(texts.contains("1.43 GB"));
    EXPECT_TRUE(texts.contains("Uninstall"));
    EXPECT_TRUE(visibleTexts(shown[1]).contains("5.4 MB app · Zero KB leftovers · opened a while ago"));

    // Only direct children are searched; an empty name means the row has no symbol and shows the
    // bundle's own icon.
    const auto symbolOf = [](QWidget* row) -> QString {
        for (auto* symbol : row->findChildren<SymbolImageView*>(Qt::FindDirectChildrenOnly))
            return symbol->symbolName();
        return {};
    };
    EXPECT_EQ(symbolOf(shown[0]), QString()) << "an existing bundle shows its own icon";
    EXPECT_EQ(symbolOf(shown[1]), "app.fill");
    // Gone.app does not exist on disk and "No path" has no bundle, so both fall back to the
    // generic symbol.
    EXPECT_EQ(symbolOf(shown[2]), "app.fill");
}

// One confirmation with the app's name, then the bundle leaves the disk and a toast reports it;
// the row is destroyed only afterwards and the in-progress set is empty again.
TEST_F(AppsScreenTest, ConfirmedUninstallMovesTheAppAndReportsIt) {
    make();
    const AppLeftover editor = installed("Editor");
    AppStateTestAccess::setApps(*state, {editor, installed("Other")});
    AppsScreen* screen = open();
    EagerRefresh eager(screen);
    // A QPointer turns null when the row is destroyed, so the test can watch its deletion without
    // touching a dangling pointer.
    QPointer<AppRowView> row = rows(screen)[0];

    click(row->uninstallButton());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, Panels::Request::Kind::confirm);
    EXPECT_EQ(requests[0].text, "Uninstall Editor?");
    EXPECT_EQ(requests[0].informative, "Moves Editor to the Trash.");
    EXPECT_FALSE(QFileInfo::exists(editor.bundlePath));
    EXPECT_EQ(spy.toasts(), QStringList({"Editor moved to the Trash."}));
    // The row must outlive its own click handler; it goes away only once settle has run the
    // deferred deletion.
    EXPECT_FALSE(row.isNull()) << "deleted inside its own click";
    settle();
    EXPECT_TRUE(row.isNull());
    ASSERT_EQ(rows(screen).size(), 1);
    EXPECT_EQ(rows(screen)[0]->app().name, "Other");
    EXPECT_TRUE(AppRowView::uninstallsInProgress().isEmpty());
}

TEST_F(AppsScreenTest, CancelOrARefusalLeavesTheAppListed) {
    make();
    const AppLeftover editor = installed("Editor");
    // A path under /System/Applications counts as a system app, which is refused with a toast even
    // when the answer is yes.
    const AppLeftover system = app("Calculator", "/System/Applications/Calculator.app");
    AppStateTestAccess::setApps(*state, {editor, system});
    AppsScreen* screen = open();

    answer = false;
    click(rows(screen)[0]->uninstallButton());
    EXPECT_TRUE(QFileInfo::exists(editor.bundlePath));
    EXPECT_TRUE(spy.toasts().isEmpty());
    EXPECT_TRUE(AppRowView::uninstallsInProgress().isEmpty()) << "a cancelled app can be asked for again";

    answer = true;
    click(rows(screen)[1]->uninstallButton());
    EXPECT_EQ(spy.toasts(), QStringList({"System apps can’t be moved to the Trash from Duskmere."}));
    EXPECT_EQ(state->apps().size(), 2);
}

// The alert stays open while a refresh rebuilds the rows: the answer still
// uninstalls the app and reports it, and the rebuilt row cannot ask again.
TEST_F(AppsScreenTest, AConfirmationAnsweredAfterTheRowWasRebuiltStillUninstalls) {
    // With no answerer, a real QMessageBox opens and stays open, so the test can rebuild the rows
    // while it waits.
    Panels::setTestAnswerer({});
    make();
    const AppLeftover editor = installed("Editor");
    AppStateTestAccess::setApps(*state, {editor});
    AppsScreen* screen = open();
    click(rows(screen)[0]->uninstallButton());
    settle();
    const auto alerts = host.window.findChildren<QMessageBox*>();
    ASSERT_EQ(alerts.size(), 1) << "the alert belongs to the window";
    QMessageBox* alert = alerts[0];
    EXPECT_EQ(alert->text(), "Uninstall Editor?");
    EXPECT_TRUE(alert->isVisible());

    // A new list with the same app rebuilds every row.
    AppStateTestAccess::setApps(*state, {editor, installed("Other")});
    screen->refreshFromState();
    settle();
    ASSERT_EQ(rows(screen).size(), 2);
    // The rebuilt row's button must not open a second alert, because the app is still marked as
    // being uninstalled.
    click(rows(screen)[0]->uninstallButton());
    settle();
    EXPECT_EQ(host.window.findChildren<QMessageBox*>().size(), 1) << "asked once per app";

    QAbstractButton* moveToTrash = nullptr;
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == "Move to Trash")
            moveToTrash = button;
    ASSERT_NE(moveToTrash, nullptr);
    // Pressing the button on the old alert still acts on the app, even though the row that asked
    // no longer exists.
    moveToTrash->click();
    settle();
    EXPECT_FALSE(QFileInfo::exists(editor.bundlePath));
    EXPECT_EQ(spy.toasts(), QStringList({"Editor moved to the Trash."}));
    ASSERT_EQ(state->apps().size(), 1);
    EXPECT_TRUE(AppRowView::uninstallsInProgress().isEmpty());
}

// A rebuild caused by a new list keeps the scroll position; a new search scrolls back to the top.
TEST_F(AppsScreenTest, ANewSearchStartsTheListAtItsTopAndANewListKeepsThePlace) {
    make();
    QList<AppLeftover> many;
    for (int i = 0; i < 30; ++i)
        many << app(QStringLiteral("App %1").arg(i), QStringLiteral("/Applications/App %1.app").arg(i));
    AppStateTestAccess::setApps(*state, many);
    AppsScreen* screen = open();
    EagerRefresh eager(screen);
    QScrollBar* bar = screen->scrollView()->verticalScrollBar();
    // The thirty rows must be taller than the viewport, or there is no position to keep.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();

    // A refresh for another reason: one app fewer, rows rebuilt.
    many.removeFirst();
    AppStateTestAccess::setApps(*state, many);
    screen->refreshFromState();
    settle();
    EXPECT_EQ(rows(screen).size(), 29);
    EXPECT_EQ(bar->value(), place);

    // No refreshFromState call is needed here; the search change alone reaches the screen.
    // Matching ignores case, so with App 0 removed "app 1" matches App 1 and App 10 to App 19,
    // which is 11 rows.
    state->setSearch("app 1");
    settle();
    ASSERT_EQ(rows(screen).size(), 11);
    EXPECT_EQ(bar->value(), 0);
}

// Changing only a size keeps the same row widgets, with no settle needed, while a search rebuilds
// them.
TEST_F(AppsScreenTest, OnlyTheListOfIdsTheSearchAndTheScanRebuild) {
    make();
    AppStateTestAccess::setApps(*state, {installed("Editor"), installed("Other")});
    AppsScreen* screen = open();
    const auto before = rows(screen);
    QList<AppLeftover> resized = state->apps();
    resized[0].appBytes = 1;
    AppStateTestAccess::setApps(*state, resized);
    screen->refreshFromState();
    EXPECT_EQ(rows(screen), before);

    state->setSearch("edit");
    screen->refreshFromState();
    settle();
    ASSERT_EQ(rows(screen).size(), 1);
    EXPECT_EQ(rows(screen)[0]->app().name, "Editor");
}

} // namespace
