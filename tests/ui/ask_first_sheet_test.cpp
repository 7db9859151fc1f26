/*
 * Tests the sheet that asks before trashing picked ask-first findings. The fixture writes one safe
 * and one ask-first file under the temporary home, picks both, and shows the sheet with a callback
 * that counts cleanups, notes whether the sheet was still up, and runs a real cleanup. The Trash
 * folder's entries are counted to see what actually moved. The tests check that only a click on
 * Move to Trash cleans, exactly once, after the sheet has ended, and never when the picks or the
 * busy state changed before the queued cleanup ran.
 */
#include "sheet_fixture.h"
#include "ui/sheets/ask_first_confirm_controller.h"

namespace {

// Picked findings on disk under the temporary home, one of them ask-first.
class AskFirstSheetTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        const QString safePath = home.writeFile(QStringLiteral("Library/Caches/app"), 1'000);
        const QString askPath = home.writeFile(QStringLiteral("Library/Backups/old"), 2'000);
        safe = finding(QStringLiteral("App cache"), 1'000, CacheSafety::safe, CacheCategory::apps, safePath);
        ask = finding(QStringLiteral("Old backup"), 2'000, CacheSafety::askFirst, CacheCategory::macos, askPath);
        AppStateTestAccess::setItems(*state, {safe, ask});
        AppStateTestAccess::setSelected(*state, {safe.id, ask.id});
    }

    // Shows the sheet; Move to Trash cleans the picks as the cleanup flow does.
    AskFirstConfirmController* showSheet() {
        presenter->presentAskFirstConfirm(1, [this] {
            ++cleanups;
            // Records whether the sheet is still shown when the cleanup runs; the tests expect it
            // to have ended first.
            sheetShowingAtTrash = presenter->hasSheet();
            state->performCleanup(true);
        });
        return currentAs<AskFirstConfirmController>();
    }
    int movedCount() const {
        // NoDotAndDotDot keeps "." and ".." out of the count, and AllEntries counts moved files
        // and folders alike.
        return int(QDir(world->trashFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    }

    CacheItem safe;
    CacheItem ask;
    int cleanups = 0;
    // Starts true, so the later check for false passes only if the callback really ran.
    bool sheetShowingAtTrash = true;
};

TEST_F(AskFirstSheetTest, GoBackNeverCleans) {
    click(showSheet()->goBackButton());
    EXPECT_FALSE(presenter->hasSheet());
    showSheet();
    press(Qt::Key_Escape);
    EXPECT_FALSE(presenter->hasSheet());
    settle();
    EXPECT_EQ(cleanups, 0);
    EXPECT_EQ(state->items().size(), 2);
}

// The cleanup is queued, so the count is still zero right after the click; a second click on the
// surviving button must not queue another.
TEST_F(AskFirstSheetTest, MoveToTrashCleansOnceAfterTheSheetHasEndedEvenOnADoubleClick) {
    QPointer<PillButton> move = showSheet()->moveToTrashButton();
    click(move);
    EXPECT_FALSE(presenter->hasSheet());
    EXPECT_EQ(cleanups, 0); // runs from the main queue, after the end
    ASSERT_FALSE(move.isNull());
    click(move);
    settle();
    EXPECT_EQ(cleanups, 1);
    EXPECT_FALSE(sheetShowingAtTrash);
    // The cleanup runs in the background, so the test waits until the state is no longer busy,
    // then expects both files in the Trash.
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isBusy(); }));
    EXPECT_EQ(movedCount(), 2);
    EXPECT_TRUE(state->items().isEmpty());
}

// Neither Return nor Enter triggers the move button, so the keyboard alone can never trash
// anything.
TEST_F(AskFirstSheetTest, ReturnNeverMovesAnything) {
    QPointer<PillButton> move = showSheet()->moveToTrashButton();
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    settle();
    EXPECT_TRUE(presenter->hasSheet());
    EXPECT_EQ(cleanups, 0);
    // Return, then a click: still one cleanup.
    click(move);
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(cleanups, 1);
}

// Each case changes the state between showing the sheet and clicking, and its undo restores the
// picks or flags so the next case starts from the fixture's state.
TEST_F(AskFirstSheetTest, NothingMovesWhenThePicksChangedOrAScanRuns) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::function<void()> undo;
    };
    const QList<Case> cases = {
        {"a pick added", [this] { state->toggleSelection(QUuid::createUuid()); },
         [this] {
             AppStateTestAccess::setSelected(*state, {safe.id, ask.id});
         }},
        {"a pick removed", [this] { state->toggleSelection(safe.id); },
         [this] {
             AppStateTestAccess::setSelected(*state, {safe.id, ask.id});
         }},
        {"a scan running", [this] { AppStateTestAccess::setScanning(*state, true); },
         [this] { AppStateTestAccess::setScanning(*state, false); }},
        {"a cleanup running", [this] { AppStateTestAccess::setCleaning(*state, true); },
         [this] { AppStateTestAccess::setCleaning(*state, false); }},
    };
    for (const Case& c : cases) {
        AskFirstConfirmController* sheet = showSheet();
        c.meanwhile();
        click(sheet->moveToTrashButton());
        settle();
        c.undo();
        EXPECT_EQ(cleanups, 0) << c.name;
        EXPECT_EQ(movedCount(), 0) << c.name;
        EXPECT_EQ(state->items().size(), 2) << c.name;
    }
    // A change that happens after the click, before the queued cleanup runs, counts too.
    AskFirstConfirmController* sheet = showSheet();
    click(sheet->moveToTrashButton());
    // Clearing the picks after the click but before settle must still cancel the queued cleanup.
    state->clearPicks();
    settle();
    EXPECT_EQ(cleanups, 0);
}

// Presenting another sheet ends this one without running its callback.
TEST_F(AskFirstSheetTest, AnotherRequestEndsTheSheetWithoutCleaning) {
    showSheet();
    presenter->present(SheetKind::about);
    presenter->dismissCurrent();
    settle();
    EXPECT_EQ(cleanups, 0);
}

TEST(AskFirstConfirmController, TitleCountsItems) {
    EXPECT_EQ(AskFirstConfirmController::titleText(1), QStringLiteral("1 item can’t always be rebuilt"));
    EXPECT_EQ(AskFirstConfirmController::titleText(2), QStringLiteral("2 items can’t always be rebuilt"));
    // Zero takes the plural form.
    EXPECT_EQ(AskFirstConfirmController::titleText(0), QStringLiteral("0 items can’t always be rebuilt"));
}

} // namespace
