/*
 * Tests for SheetPresenter on the SheetTest fixture. Each present call returns a token, and the
 * sheet it shows sits centred on the host inside a SheetOverlay that covers the host. While a
 * moving-to-trash sheet shows, other requests wait in a single slot that the latest request takes
 * over, and ending a sheet by a stale token changes nothing. Other tests cover Esc, scrim clicks,
 * focus, host resizing and late dismisses from sheets that have already ended. Quits are only
 * counted by the fixture's handler, so the tests can check how often one was asked for.
 */
#include "sheet_fixture.h"
#include "ui/sheets/ask_first_confirm_controller.h"
#include "ui/sheets/moving_to_trash_controller.h"
#include "ui/sheets/onboarding_controller.h"
#include "ui/sheets/quick_look_controller.h"
#include "ui/sheets/rules_controller.h"
#include "ui/sheets/settings_controller.h"
#include "ui/sheets/settings_nav_button.h"
#include "ui/sheets/settings_tab.h"
#include "ui/sheets/simple_sheet_controller.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QSlider>

namespace {

using Token = SheetPresenter::Token;

// Builds a large-file item for the quick-look sheet; its id comes from stableID over the full
// path, so the same name always gives the same id.
LargeFileItem largeFile(const QString& name) {
    LargeFileItem file;
    file.name = name;
    file.path = QStringLiteral("~/Movies");
    file.fullPath = QStringLiteral("/home/someone/Movies/") + name;
    file.bytes = 2'400'000'000;
    file.ageLabel = QStringLiteral("3 months");
    file.kind = QStringLiteral("Movie");
    file.id = LargeFileItem::stableID(file.fullPath);
    return file;
}

// Each case starts and ends with no sheet, because dismissCurrent runs before the next present, so
// one sheet never hides the next case's checks.
TEST_F(SheetTest, EachSheetShowsAtItsSizeCentredOnTheHost) {
    struct Case {
        const char* name;
        std::function<Token(SheetPresenter&)> present;
        QSize size;
    };
    const QList<Case> cases = {
        {"settings", [](SheetPresenter& p) { return p.present(SheetKind::settings); }, {860, 600}},
        {"about", [](SheetPresenter& p) { return p.present(SheetKind::about); }, {460, 440}},
        {"help", [](SheetPresenter& p) { return p.present(SheetKind::help); }, {460, 440}},
        {"keys", [](SheetPresenter& p) { return p.present(SheetKind::keys); }, {460, 440}},
        {"rules", [](SheetPresenter& p) { return p.present(SheetKind::rules); }, {560, 540}},
        {"ask-first", [](SheetPresenter& p) { return p.presentAskFirstConfirm(2, {}); }, {420, 220}},
        {"moving", [](SheetPresenter& p) { return p.presentMovingToTrash(1'000); }, {400, 240}},
        {"quick look", [](SheetPresenter& p) { return p.presentQuickLook(largeFile("a.mov")); }, {440, 420}},
    };
    for (const Case& c : cases) {
        const Token token = c.present(*presenter);
        EXPECT_NE(token, 0u) << c.name;
        ASSERT_TRUE(presenter->hasSheet()) << c.name;
        EXPECT_EQ(presenter->currentToken(), token) << c.name;
        EXPECT_EQ(presenter->current()->size(), c.size) << c.name;
        const QRect panel = overlay()->panelGeometry();
        // For example, settings at 860 x 600 on the 1280 x 800 host sits at (210, 100); both QRect
        // centres are then (639, 399).
        EXPECT_EQ(panel.center(), QRect(QPoint(), host->size()).center()) << c.name;
        EXPECT_EQ(overlay()->geometry(), host->rect()) << c.name;
        presenter->dismissCurrent();
        EXPECT_FALSE(presenter->hasSheet()) << c.name;
    }

    presenter->present(SheetKind::onboarding);
    // Onboarding's height is only bounded below, so this case is checked apart from the table.
    const QSize onboarding = presenter->current()->size();
    EXPECT_EQ(onboarding.width(), 440);
    EXPECT_GE(onboarding.height(), 240);
}

// Replacing a sheet hides the old one at once but deletes it only later, and it leaves exactly one
// overlay on the host.
TEST_F(SheetTest, ANewRequestEndsTheSheetShowingAndReportsEachChange) {
    QSignalSpy changes(presenter.get(), &SheetPresenter::sheetChanged);
    presenter->present(SheetKind::settings);
    QPointer<QWidget> settings = presenter->current();
    presenter->present(SheetKind::about);
    ASSERT_NE(currentAs<SimpleSheetController>(), nullptr);
    EXPECT_EQ(currentAs<SimpleSheetController>()->texts().sheetTitle, QStringLiteral("Duskmere"));
    // Passes whether the old settings sheet is already gone or only hidden.
    EXPECT_TRUE(!settings || !settings->isVisible());
    EXPECT_EQ(changes.count(), 3); // settings began, settings ended, about began
    settle();
    EXPECT_TRUE(settings.isNull()); // deleted once the event loop came round
    EXPECT_EQ(host->findChildren<SheetOverlay*>().size(), 1);
}

// With the host deleted under the presenter, every present call must return token 0 and show
// nothing.
TEST_F(SheetTest, WithoutAHostNothingIsShown) {
    presenter->present(SheetKind::about);
    QWidget* about = presenter->current();
    host.reset();
    EXPECT_EQ(presenter->present(SheetKind::settings), 0u);
    EXPECT_EQ(presenter->presentMovingToTrash(10), 0u);
    EXPECT_FALSE(presenter->hasSheet());
    Q_UNUSED(about);
}

// The pending tab is used once: presenting it resets pending to general, so the second present
// opens on general.
TEST_F(SheetTest, TheSettingsSheetOpensOnThePendingTabOnce) {
    SettingsTabs::setPending(SettingsTab::scanning);
    presenter->present(SheetKind::settings);
    ASSERT_NE(currentAs<SettingsController>(), nullptr);
    EXPECT_EQ(currentAs<SettingsController>()->tab(), SettingsTab::scanning);
    EXPECT_EQ(SettingsTabs::pending(), SettingsTab::general);
    presenter->present(SheetKind::settings);
    EXPECT_EQ(currentAs<SettingsController>()->tab(), SettingsTab::general);
}

// While a move shows, a new request gets a real token but only waits; ending the move by its token
// brings the waiting sheet in.
TEST_F(SheetTest, AnEndByTokenEndsOnlyThatSheetAndRequestsWaitWhileTheMoveRuns) {
    const Token moving = presenter->presentMovingToTrash(5'000'000);
    const Token about = presenter->present(SheetKind::about);
    EXPECT_NE(about, 0u);
    // The move is still covering the window; About waits for it.
    ASSERT_NE(currentAs<MovingToTrashController>(), nullptr);
    EXPECT_EQ(presenter->waitingToken(), about);

    presenter->dismiss(moving); // the cleanup flow's timed end
    ASSERT_NE(currentAs<SimpleSheetController>(), nullptr);
    EXPECT_EQ(presenter->currentToken(), about);
    // The same token again is stale and must leave About showing.
    presenter->dismiss(moving); // a second, late end of the same sheet
    EXPECT_EQ(presenter->currentToken(), about);

    // The latest request wins; a dropped waiting request never shows.
    presenter->dismissCurrent();
    const Token moving2 = presenter->presentMovingToTrash(1);
    const Token help = presenter->present(SheetKind::help);
    const Token rules = presenter->present(SheetKind::rules);
    EXPECT_EQ(presenter->waitingToken(), rules);
    // Help was pushed out of the single waiting slot by Rules, so ending Help by its token changes
    // nothing.
    presenter->dismiss(help);
    EXPECT_EQ(presenter->waitingToken(), rules);
    presenter->dismiss(moving2);
    EXPECT_NE(currentAs<RulesController>(), nullptr);

    // A waiting request that is ended by its token never shows.
    presenter->dismissCurrent();
    const Token moving3 = presenter->presentMovingToTrash(1);
    const Token keys = presenter->present(SheetKind::keys);
    // Ending the waiting Keys request empties the slot, so nothing shows once the move ends.
    presenter->dismiss(keys);
    presenter->dismiss(moving3);
    EXPECT_FALSE(presenter->hasSheet());
}

// A second move replaces the first in place; the settings request keeps waiting and shows once the
// second move ends.
TEST_F(SheetTest, ANewMoveReplacesTheOneShowingAndKeepsWhatWaits) {
    const Token first = presenter->presentMovingToTrash(1);
    const Token settings = presenter->present(SheetKind::settings);
    const Token second = presenter->presentMovingToTrash(2);
    EXPECT_EQ(currentAs<MovingToTrashController>()->bytes(), 2);
    // The first move's token no longer matches what is showing.
    presenter->dismiss(first); // late: ends nothing
    EXPECT_EQ(presenter->currentToken(), second);
    presenter->dismiss(second);
    EXPECT_EQ(presenter->currentToken(), settings);
}

// A button sits under the scrim at (20, 20, 100, 30), so (40, 30) lands on it; the scrim must
// swallow that click.
TEST_F(SheetTest, NeitherEscNorAScrimClickEndsTheMovingSheet) {
    auto* below = new PillButton(QStringLiteral("Below"), PillButton::Style::primary, host.get());
    below->setGeometry(20, 20, 100, 30);
    below->show();
    int belowClicks = 0;
    QObject::connect(below, &PillButton::clicked, [&] { ++belowClicks; });

    const Token moving = presenter->presentMovingToTrash(42);
    press(Qt::Key_Escape);
    clickHostAt({40, 30}); // on the scrim, over the button below
    clickHostAt(overlay()->panelGeometry().center());
    EXPECT_EQ(presenter->currentToken(), moving);
    EXPECT_EQ(belowClicks, 0);

    // After the move ends, the same point reaches the button, which shows the earlier zero came
    // from the overlay.
    presenter->dismiss(moving);
    clickHostAt({40, 30});
    EXPECT_EQ(belowClicks, 1);
}

// Esc must end exactly the sheets whose own buttons end them; onboarding and the move stay. No Esc
// may reach the host's own shortcut or ask to quit.
TEST_F(SheetTest, EscActsAsTheSheetsOwnDismissingButton) {
    struct Case {
        const char* name;
        std::function<void(SheetPresenter&)> present;
        bool ends;
    };
    const QList<Case> cases = {
        {"settings", [](SheetPresenter& p) { p.present(SheetKind::settings); }, true},
        {"about", [](SheetPresenter& p) { p.present(SheetKind::about); }, true},
        {"help", [](SheetPresenter& p) { p.present(SheetKind::help); }, true},
        {"keys", [](SheetPresenter& p) { p.present(SheetKind::keys); }, true},
        {"rules", [](SheetPresenter& p) { p.present(SheetKind::rules); }, true},
        {"quick look", [](SheetPresenter& p) { p.presentQuickLook(largeFile("a.mov")); }, true},
        {"ask-first", [](SheetPresenter& p) { p.presentAskFirstConfirm(1, {}); }, true},
        {"onboarding", [](SheetPresenter& p) { p.present(SheetKind::onboarding); }, false},
        {"moving", [](SheetPresenter& p) { p.presentMovingToTrash(1); }, false},
    };
    // A shortcut of the window below must not take the key from the sheet.
    int windowEscapes = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), host.get());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++windowEscapes; });
    for (const Case& c : cases) {
        c.present(*presenter);
        // Focus must already be inside the overlay, or the key would go to the host rather than to
        // the sheet.
        ASSERT_TRUE(overlay()->isAncestorOf(QApplication::focusWidget()) || overlay()->hasFocus()) << c.name;
        press(Qt::Key_Escape);
        EXPECT_EQ(!presenter->hasSheet(), c.ends) << c.name;
        presenter->dismissCurrent();
        // Runs deferred deletes, so the next case's findChildren and focus checks see only its own
        // sheet.
        settle();
    }
    EXPECT_EQ(windowEscapes, 0);
    EXPECT_EQ(quits, 0);
}

// The sheet takes focus from the host's field, keeps typed keys and Tab inside the overlay, and
// hands focus back to the field when it ends.
TEST_F(SheetTest, TheSheetTakesTheFocusAndGivesItBack) {
    auto* field = new QLineEdit(host.get());
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    presenter->present(SheetKind::settings);
    EXPECT_FALSE(field->hasFocus());
    press(Qt::Key_A);
    press(Qt::Key_Tab);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(overlay()->isAncestorOf(QApplication::focusWidget()) || overlay()->hasFocus());
    presenter->dismissCurrent();
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(SheetTest, TheSheetFollowsTheHostsSizeAndStaysOnTop) {
    presenter->present(SheetKind::about);
    host->resize(1000, 700);
    EXPECT_EQ(overlay()->geometry(), host->rect());
    EXPECT_EQ(overlay()->panelGeometry().center(), QRect(0, 0, 1000, 700).center());
    // A host lower than the sheet: the sheet gives way, still centred, and
    // has its own height back once the host grows again.
    host->resize(980, 400);
    // About is 460 x 440. A 400-high host leaves 16 above and below, so the panel is 368 high, and
    // its left is (980 - 460) / 2 = 260.
    EXPECT_EQ(overlay()->panelGeometry(), QRect(260, 16, 460, 368));
    host->resize(1000, 700);
    // Back at 700 the panel regains its 440, with its top at (700 - 440) / 2 = 130.
    EXPECT_EQ(overlay()->panelGeometry(), QRect(270, 130, 460, 440));
    // Lower than its content: the sheet keeps what its content needs, its top in sight.
    host->resize(980, 100);
    // At 100 high the panel does not shrink below its content's heightForWidth; it is pinned to
    // the top instead.
    EXPECT_EQ(overlay()->panelGeometry().top(), 0);
    EXPECT_GE(overlay()->panelGeometry().height(), presenter->current()->heightForWidth(460));
    host->resize(1000, 700);

    // A view added to the host after the sheet still lies below the overlay: the deepest widget at
    // the host's centre is the overlay's own.
    auto* later = new View(host.get());
    later->setGeometry(host->rect());
    later->show();
    EXPECT_EQ(host->childAt(host->rect().center()),
              overlay()->childAt(overlay()->mapFrom(host.get(), host->rect().center())))
        << "a view added later covers the sheet";
}

// A window on a small screen (1024 x 600 less a title bar, a top panel and the
// menu bar) is lower than some sheets: each fits it, every control in reach.
TEST_F(SheetTest, EverySheetFitsALowWindowWithItsControlsInReach) {
    // Every sheet is presented in a 1020 x 500 host. The panel must keep the 16-pixel margins, 16
    // + 468 + 16 = 500, and every visible label, button and slider not inside a scroll area must
    // lie within the sheet.
    struct Case {
        const char* name;
        std::function<void(SheetPresenter&)> present;
    };
    const QList<Case> cases = {
        {"settings", [](SheetPresenter& p) { p.present(SheetKind::settings); }},
        {"settings, never touch",
         [](SheetPresenter& p) {
             // Opens settings on its protected-items tab instead of the default one.
             SettingsTabs::setPending(SettingsTab::protectedItems);
             p.present(SheetKind::settings);
         }},
        {"about", [](SheetPresenter& p) { p.present(SheetKind::about); }},
        {"help", [](SheetPresenter& p) { p.present(SheetKind::help); }},
        {"keys", [](SheetPresenter& p) { p.present(SheetKind::keys); }},
        {"rules", [](SheetPresenter& p) { p.present(SheetKind::rules); }},
        {"ask-first", [](SheetPresenter& p) { p.presentAskFirstConfirm(2, {}); }},
        {"moving", [](SheetPresenter& p) { p.presentMovingToTrash(1'000); }},
        {"quick look", [](SheetPresenter& p) { p.presentQuickLook(largeFile("a.mov")); }},
        {"onboarding", [](SheetPresenter& p) { p.present(SheetKind::onboarding); }},
        {"onboarding, access",
         [](SheetPresenter& p) {
             p.present(SheetKind::onboarding);
             // Moves onboarding on to its second page, so that page's layout is checked too.
             qobject_cast<OnboardingController*>(p.current())->showNextPage();
         }},
    };
    host->resize(1020, 500);
    for (const Case& c : cases) {
        c.present(*presenter);
        QWidget* sheet = presenter->current();
        ASSERT_NE(sheet, nullptr) << c.name;
        const QRect panel = overlay()->panelGeometry();
        EXPECT_TRUE(QRect(0, 16, 1020, 468).contains(panel)) << c.name;
        // Whatever scrolls may run on below; everything else lies on the sheet.
        for (QWidget* view : sheet->findChildren<QWidget*>()) {
            // Only controls a user reads or operates are checked; other containers are skipped.
            if (!view->isVisibleTo(sheet) || (!qobject_cast<TextLabel*>(view) && !qobject_cast<PillButton*>(view) &&
                                              !qobject_cast<QAbstractButton*>(view) && !qobject_cast<QSlider*>(view)))
                continue;
            bool scrolls = false;
            // Walks from the view up to the sheet; any scroll-area ancestor frees the view from
            // the bounds check.
            for (QWidget* w = view->parentWidget(); w != sheet; w = w->parentWidget())
                scrolls = scrolls || qobject_cast<QAbstractScrollArea*>(w);
            if (!scrolls) {
                EXPECT_TRUE(sheet->rect().contains(QRect(view->mapTo(sheet, QPoint()), view->size())))
                    << c.name << ": " << view->metaObject()->className();
            }
        }
        // In settings the content host must reach the sheet's bottom, and the last nav button must
        // sit above Done, so the nav column cannot run into Done.
        if (auto* settings = qobject_cast<SettingsController*>(sheet)) {
            EXPECT_EQ(settings->contentHost()->geometry().bottom(), sheet->rect().bottom()) << c.name;
            EXPECT_LT(settings->navButtons().last()->mapTo(sheet, QPoint()).y(),
                      settings->doneButton()->mapTo(sheet, QPoint()).y())
                << c.name;
        }
        presenter->dismissCurrent();
        settle();
    }
}

// Once the OK button has ended About, a second click and direct calls on the ended sheet or on a
// non-sheet view must end nothing and ask for no quit.
TEST_F(SheetTest, ALateDismissFromAnEndedSheetLeavesTheWindowAndTheApplication) {
    presenter->present(SheetKind::about);
    QPointer<PillButton> ok = currentAs<SimpleSheetController>()->button();
    QPointer<QWidget> about = presenter->current();
    click(ok);
    EXPECT_FALSE(presenter->hasSheet());
    // The button is only deleted later, so a second click can still reach it.
    ASSERT_FALSE(ok.isNull()); // deleted later, so a queued second click can still arrive
    click(ok);
    EXPECT_FALSE(dismissSheet(about));
    EXPECT_FALSE(quitOrDismissSheet(about));
    // A view in no sheet at all closes nothing either.
    EXPECT_FALSE(dismissSheet(host.get()));
    EXPECT_FALSE(quitOrDismissSheet(host.get()));
    settle();
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(quits, 0);

    // The onboarding close button, clicked twice: one end, one quit.
    presenter->present(SheetKind::onboarding);
    QPointer<SheetCloseButton> close = currentAs<OnboardingController>()->closeButton();
    const Token onboarding = presenter->currentToken();
    // Settings replaces onboarding; each showing gets its own token.
    const Token settings = presenter->present(SheetKind::settings);
    EXPECT_NE(onboarding, settings);
    presenter->dismissCurrent();
    presenter->present(SheetKind::onboarding);
    close = currentAs<OnboardingController>()->closeButton();
    // The first click ends onboarding. The second asks for one quit, and the fixture records that
    // no sheet was showing when it ran.
    click(close);
    click(close);
    settle();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(sheetShowingAtQuit);
    EXPECT_TRUE(host->isVisible());
}

// Destroying the presenter while a sheet shows must also remove the overlay from the host once
// deferred deletes run.
TEST_F(SheetTest, ASheetThatIsDestroyedWithItsPresenterLeavesTheHost) {
    presenter->present(SheetKind::settings);
    presenter.reset();
    settle();
    EXPECT_TRUE(host->findChildren<SheetOverlay*>().isEmpty());
}

} // namespace
