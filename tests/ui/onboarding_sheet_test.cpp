/*
 * Tests for the onboarding sheet, shown through the SheetTest fixture's presenter. The fixture
 * class opens the sheet and swaps its settings opener for one that only records each URL and
 * returns false, so no real settings window opens; a second helper clicks Continue to reach the
 * access page. The tests cover the welcome page's size and text, how Start waits on the access
 * switch, what finishing does to the settings and to scanning, and that the close button ends the
 * sheet before the queued quit runs.
 */
#include "app/settings_store.h"
#include "sheet_fixture.h"
#include "ui/sheets/onboarding_controller.h"
#include "ui/sheets/settings_toggle.h"

namespace {

class OnboardingSheetTest : public SheetTest {
protected:
    OnboardingController* open() {
        presenter->present(SheetKind::onboarding);
        auto* sheet = currentAs<OnboardingController>();
        // The replacement opener records each URL it is asked to open and returns false without
        // opening anything.
        sheet->setSettingsOpener([this](const QString& url) {
            openedURLs << url;
            return false;
        });
        return sheet;
    }
    OnboardingController* openOnAccessPage() {
        OnboardingController* sheet = open();
        click(sheet->continueButton());
        // Settling lets the queued page change finish before the test looks at the access page.
        settle();
        return sheet;
    }
    QStringList openedURLs;
};

TEST_F(OnboardingSheetTest, OpensOnTheWelcomePageFittedToItsContent) {
    OnboardingController* sheet = open();
    EXPECT_EQ(sheet->step(), 0);
    EXPECT_EQ(sheet->width(), 440);
    EXPECT_GE(sheet->height(), 240);
    EXPECT_TRUE(showsText(sheet, QStringLiteral("Welcome to Duskmere")));
    for (const char* bullet : {"See everything before anything moves", "Everything goes to the Trash, with Undo",
                               "Keychain and accounts can never be touched"})
        EXPECT_TRUE(showsText(sheet, QString::fromUtf8(bullet))) << bullet;
    // The content ends 28 points above the sheet's bottom.
    PillButton* button = sheet->continueButton();
    // The Continue button's bottom edge, mapped into the sheet, must lie 28 above the sheet's
    // bottom.
    EXPECT_EQ(sheet->height() - button->mapTo(sheet, QPoint(0, button->height())).y(), 28);

    // Continue leads to the access page; the sheet is resized and centred again.
    QPointer<PillButton> next = sheet->continueButton();
    click(next);
    EXPECT_EQ(sheet->step(), 1);
    settle();
    // The welcome page's Continue button is deleted once the page changes.
    EXPECT_TRUE(next.isNull());
    EXPECT_TRUE(showsText(sheet, QStringLiteral("Allow Full Disk Access")));
    EXPECT_EQ(sheet->width(), 440);
    // After the resize, the panel is centred in the host again.
    EXPECT_EQ(overlay()->panelGeometry().center(), QRect(QPoint(), host->size()).center());
}

TEST_F(OnboardingSheetTest, StartScanWaitsForTheSwitchWhichOpensTheSettingsOnce) {
    OnboardingController* sheet = openOnAccessPage();
    ASSERT_NE(sheet->startButton(), nullptr);
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    // Calling start() directly while the switch is off does nothing, just like the disabled
    // button: the sheet stays and no settings change is posted.
    sheet->start(); // checked again, not only by the button
    click(sheet->startButton());
    EXPECT_TRUE(presenter->hasSheet());
    EXPECT_EQ(spy.count(Notifications::settingsChanged), 0);

    // Turning the switch on enables Start and opens the access settings URL once; turning it off
    // again disables Start and opens nothing more.
    click(sheet->fdaSwitch());
    EXPECT_TRUE(sheet->fdaAllowed());
    EXPECT_TRUE(sheet->startButton()->isEnabled());
    EXPECT_EQ(openedURLs, QStringList{OnboardingController::fullDiskAccessURL});
    click(sheet->fdaSwitch());
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    EXPECT_EQ(openedURLs.size(), 1);
}

TEST_F(OnboardingSheetTest, StartScanCompletesOnboardingEndsTheSheetAndStartsOneScan) {
    OnboardingController* sheet = openOnAccessPage();
    click(sheet->fdaSwitch());
    QPointer<PillButton> start = sheet->startButton();
    spy.clear();
    click(start);
    EXPECT_FALSE(presenter->hasSheet());
    EXPECT_TRUE(state->isScanning());
    ASSERT_FALSE(start.isNull());
    // A second click on the kept button after the sheet has ended changes nothing: still one
    // settings change and one scan.
    click(start); // a late second click
    EXPECT_EQ(spy.count(Notifications::settingsChanged), 1);
    EXPECT_TRUE(SettingsStore::current().onboardingComplete);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    EXPECT_EQ(world->cacheScans.load(), 1);
    EXPECT_EQ(quits, 0);
}

TEST_F(OnboardingSheetTest, TheCloseButtonEndsTheSheetBeforeTheApplicationQuits) {
    // The close button is checked on both pages.
    for (bool accessPage : {false, true}) {
        OnboardingController* sheet = accessPage ? openOnAccessPage() : open();
        quits = 0;
        // The flag is set before closing and must read false after the quit, showing the sheet had
        // already ended when the quit ran.
        sheetShowingAtQuit = true;
        click(sheet->closeButton());
        EXPECT_FALSE(presenter->hasSheet());
        // The quit is queued behind the sheet's end, so it has not run yet.
        EXPECT_EQ(quits, 0); // queued behind the end
        settle();
        EXPECT_EQ(quits, 1);
        EXPECT_FALSE(sheetShowingAtQuit);
        EXPECT_FALSE(SettingsStore::current().onboardingComplete);
        EXPECT_FALSE(state->isScanning());
    }
}

} // namespace
