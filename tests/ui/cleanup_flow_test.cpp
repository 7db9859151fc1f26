/*
 * Drives the window's cleanup flow end to end on the fixture's fake world. Each test seeds
 * findings or large files, opens the window, goes to a screen and asks the controller for a
 * cleanup. It then watches the moving-to-Trash sheet, the toasts posted through the notification
 * center and the files on disk. ToastClock times toasts from the moment it is built, so it is
 * created just before the request it measures. Slow moves are held back by a latch, so sheet
 * timing can be checked against MainViewController::movingSheetMinimumMs.
 */
#include "window_fixture.h"

#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "ui/sheets/ask_first_confirm_controller.h"
#include "ui/sheets/moving_to_trash_controller.h"
#include "ui/sheets/simple_sheet_controller.h"
#include "ui/theme/pill_button.h"
#include "ui/window/cleanup_bar_view.h"
#include "ui/window/toast_view.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

using testing_support::waitUntil;

namespace {

// Times the toasts that follow a request.
struct ToastClock {
    // Starts the clock before adding the observer, so each entry in at is milliseconds since
    // construction. The lambda captures this, so the clock must stay alive while toasts can
    // arrive. The observer is registered with context as its object.
    explicit ToastClock(QObject* context) {
        clock.start();
        NotificationCenter::shared().addObserver(context, Notifications::toast, [this](const QVariantMap& info) {
            at.append(clock.elapsed());
            messages.append(info.value("message").toString());
            undo.append(info.value("undo").toBool());
        });
    }
    QElapsedTimer clock;
    // Parallel lists: entry k of at, messages and undo all describe the k-th toast. A toast
    // without a message key records an empty string, and one without an undo key records false,
    // since QVariantMap::value returns an invalid QVariant.
    QList<qint64> at;
    QStringList messages;
    QList<bool> undo;
};

} // namespace

// Adds to WindowTest shortcuts for the current sheet and for pill buttons. It also holds context,
// the QObject handed to every notification observer the tests add.
class CleanupFlowTest : public WindowTest {
protected:
    SheetPresenter* sheets() { return controller->sheetPresenter(); }
    template <typename Sheet>
    Sheet* shown() {
        // Null when no sheet shows or the current sheet is of another type, because qobject_cast
        // yields null on a mismatch. Tests use this both to find a sheet and to wait for it to go.
        return qobject_cast<Sheet*>(sheets()->current());
    }
    static PillButton* button(QWidget* sheet, const QString& title) {
        // Searches every descendant PillButton and returns the first whose title matches exactly,
        // or null when none does.
        for (PillButton* button : sheet->findChildren<PillButton*>())
            if (button->title() == title)
                return button;
        return nullptr;
    }
    // Waits for the moving-to-Trash sheet to end; its time on screen in ms.
    qint64 movingSheetTime(const QElapsedTimer& since) {
        // Polls for up to 20 s. A timeout records a failure but still returns the elapsed time, so
        // the caller's minimum-time check still runs.
        EXPECT_TRUE(waitUntil([this] { return !shown<MovingToTrashController>(); }, 20000));
        return since.elapsed();
    }
    // Writes a real 2048-byte file under Downloads so the move has something to trash. bytes is
    // the size the app reports, which need not match the file. A fresh UUID lets selection toggles
    // address each item.
    LargeFileItem largeFile(const QString& name, qint64 bytes) {
        LargeFileItem file;
        file.id = QUuid::createUuid();
        file.name = name;
        file.fullPath = home.writeFile(QStringLiteral("Downloads/") + name, 2048);
        file.bytes = bytes;
        return file;
    }
    QObject context;
};

// The scan picks both safe findings, so one press of the cleanup bar's button trashes 3,000,000 +
// 4,000,000 = 7,000,000 bytes. It posts a single toast offering Undo, empties the items and
// records one history entry.
TEST_F(CleanupFlowTest, ReadyPicksGoToTheTrashWithAnUndoToast) {
    const CacheItem a = fileFinding("Alpha", 3'000'000), b = fileFinding("Beta", 4'000'000);
    world->findings = {a, b};
    open();
    ASSERT_EQ(state->selectedBytes(), 7'000'000); // the scan picked the safe findings
    state->navigate(AppScreen::clean);
    settle();
    ASSERT_TRUE(controller->cleanupBar()->button()->isEnabled());

    ToastClock toasts(&context);
    QTest::mouseClick(controller->cleanupBar()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !toasts.messages.isEmpty(); }));
    EXPECT_EQ(toasts.messages, QStringList{"Moved " + AppFormat::bytes(7'000'000) + " to the Trash."});
    EXPECT_EQ(toasts.undo, QList<bool>{true});
    EXPECT_FALSE(QFileInfo::exists(a.path));
    EXPECT_FALSE(QFileInfo::exists(b.path));
    EXPECT_TRUE(state->items().isEmpty());
    EXPECT_EQ(state->history().size(), 1);
    // Settles again so the toast view has taken the posted toast before its visibility and Undo
    // state are read.
    settle();
    EXPECT_FALSE(controller->toast()->isHidden());
    EXPECT_TRUE(controller->toast()->offersUndo());
    EXPECT_FALSE(controller->cleanupBar()->button()->isEnabled()); // nothing picked any more
}

// After a cleanup, the toast's Undo puts the file back and replaces the message with a restore
// notice that does not fade away. A second Undo, with the history now empty, answers "Nothing to
// undo." and also stays.
TEST_F(CleanupFlowTest, TheToastsUndoBringsTheItemsBackAndItsAnswerStaysVisible) {
    const CacheItem a = fileFinding("Alpha", 3'000'000);
    world->findings = {a};
    open();
    state->navigate(AppScreen::clean);
    controller->requestCleanup();
    // Waits on both conditions so the cleanup has fully ended, not just moved the file, before the
    // toast is checked.
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(a.path) && !state->isCleaning(); }));
    settle();
    ASSERT_TRUE(controller->toast()->offersUndo());
    // Undo can be pressed once the moving sheet is gone.
    ASSERT_TRUE(waitUntil([&] { return !sheets()->hasSheet(); }, 20000));

    QTest::mouseClick(controller->toast()->undoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(a.path); }));
    const QString restored = "Restored to the original locations · " + AppFormat::bytes(3'000'000) + ".";
    ASSERT_TRUE(waitUntil([&] { return controller->toast()->message() == restored; }));
    // Waits for full opacity first, so the later check shows the toast stays rather than catching
    // it in the middle of a fade.
    ASSERT_TRUE(waitUntil([&] { return controller->toast()->alphaValue() == 1.0; }));
    QTest::qWait(ToastView::fadeMs * 2); // well past the end of the fade Undo began
    EXPECT_FALSE(controller->toast()->isHidden());
    EXPECT_EQ(controller->toast()->alphaValue(), 1.0);
    EXPECT_TRUE(state->history().isEmpty());

    // Undo again: nothing left, and that answer stays too.
    settle();
    // Posts an undo-offering toast by hand because the history is now empty; this gives the undo
    // button something to press.
    state->showToast(QStringLiteral("Moved 1 MB to the Trash."), true);
    QTest::mouseClick(controller->toast()->undoButton(), Qt::LeftButton);
    QTest::qWait(ToastView::fadeMs * 2);
    EXPECT_EQ(controller->toast()->message(), "Nothing to undo.");
    EXPECT_FALSE(controller->toast()->isHidden());
}

// Undo waits while a sheet is up, as Edit › Undo Last Cleanup does: the
// cleanup's own toast comes while its moving sheet still shows, and a toast
// can be up while the user opens the settings. A press then restores nothing;
// once the sheet is gone, one press restores the cleanup, once.
TEST_F(CleanupFlowTest, TheToastsUndoWaitsWhileASheetIsUp) {
    const CacheItem a = fileFinding("Alpha", 3'000'000);
    world->findings = {a};
    open();
    state->navigate(AppScreen::clean);
    settle();
    ToastView* toast = controller->toast();
    struct {
        bool seen = false;
        bool overTheMovingSheet = false;
        bool undoEnabled = true;
    } atToast;
    // Acts on the first toast only. It records whether the moving sheet was still up and whether
    // Undo was enabled at that moment, then presses Undo, which must restore nothing.
    NotificationCenter::shared().addObserver(&context, Notifications::toast, [&](const QVariantMap&) {
        if (atToast.seen)
            return;
        atToast = {true, shown<MovingToTrashController>() != nullptr, toast->undoButton()->isEnabled()};
        QTest::mouseClick(toast->undoButton(), Qt::LeftButton);
    });
    controller->requestCleanup();
    ASSERT_TRUE(waitUntil([&] { return atToast.seen; }));
    EXPECT_TRUE(atToast.overTheMovingSheet);
    EXPECT_FALSE(atToast.undoEnabled);
    ASSERT_TRUE(waitUntil([&] { return !sheets()->hasSheet(); }, 20000));
    EXPECT_TRUE(toast->undoButton()->isEnabled());

    // Opening Settings puts a sheet up, which disables Undo again. The click below must leave the
    // file in the Trash, the history entry in place and no new toast.
    controller->menuSettings();
    ASSERT_TRUE(sheets()->hasSheet());
    EXPECT_FALSE(toast->undoButton()->isEnabled());
    QTest::mouseClick(toast->undoButton(), Qt::LeftButton);
    testing_support::settle();
    EXPECT_FALSE(QFileInfo::exists(a.path));
    EXPECT_EQ(state->history().size(), 1);
    EXPECT_EQ(spy.toasts().size(), 1); // only the cleanup's own
    EXPECT_TRUE(toast->offersUndo());

    // Dismissing the Settings sheet re-enables Undo. One press now restores the file and posts
    // exactly one more toast.
    sheets()->dismissCurrent();
    ASSERT_TRUE(toast->undoButton()->isEnabled());
    QTest::mouseClick(toast->undoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return spy.toasts().size() > 1; }, 20000));
    testing_support::settle();
    EXPECT_TRUE(QFileInfo::exists(a.path));
    EXPECT_TRUE(state->history().isEmpty());
    const QString restored = "Restored to the original locations · " + AppFormat::bytes(3'000'000) + ".";
    // mid(1) drops the cleanup's own toast, so the remaining list must hold only the restore
    // message.
    EXPECT_EQ(spy.toasts().mid(1), QStringList{restored});
}

// With nothing picked, a request on either screen shows no toast, removes nothing and leaves no
// removal in flight. The wait outlasts the sheet minimum by 200 ms, so a late toast would still be
// caught.
TEST_F(CleanupFlowTest, NothingPickedDoesNothing) {
    world->findings = {fileFinding("Alpha", 3'000'000)};
    open();
    state->clearPicks();
    state->navigate(AppScreen::clean);
    controller->requestCleanup();
    state->navigate(AppScreen::largeFiles);
    controller->requestCleanup();
    QTest::qWait(MainViewController::movingSheetMinimumMs + 200);
    EXPECT_TRUE(spy.toasts().isEmpty());
    EXPECT_EQ(state->items().size(), 1);
    EXPECT_FALSE(state->hasRemovalInFlight());
}

// A large-file removal posts its toast only after the moving sheet's minimum. The message gives
// the sum of the two sizes (600,000,000 + 700,000,000 = 1,300,000,000) and offers no Undo.
TEST_F(CleanupFlowTest, LargeFilesMoveWithAToastAfterTheSheetsMinimumTime) {
    open();
    const LargeFileItem a = largeFile("a.iso", 600'000'000), b = largeFile("b.mov", 700'000'000);
    // Large files are set through the test accessor rather than found by a scan, so each one is
    // selected by hand below.
    AppStateTestAccess::setLargeFiles(*state, {a, b});
    state->navigate(AppScreen::largeFiles);
    state->toggleLargeFileSelection(a.id);
    state->toggleLargeFileSelection(b.id);
    settle();
    EXPECT_EQ(controller->cleanupBar()->caption()->text(), "2 selected");

    ToastClock toasts(&context);
    controller->requestCleanup();
    EXPECT_TRUE(state->hasRemovalInFlight());
    ASSERT_TRUE(waitUntil([&] { return !toasts.messages.isEmpty(); }));
    // toasts.at.first() counts from the ToastClock built just before the request, with 10 ms of
    // slack below the minimum tolerated.
    EXPECT_GE(toasts.at.first(), MainViewController::movingSheetMinimumMs - 10);
    EXPECT_EQ(toasts.messages, QStringList{"Moved " + AppFormat::bytes(1'300'000'000) + " to the Trash."});
    EXPECT_EQ(toasts.undo, QList<bool>{false});
    EXPECT_FALSE(state->hasRemovalInFlight());
    EXPECT_FALSE(QFileInfo::exists(a.fullPath));
    EXPECT_TRUE(state->largeFiles().isEmpty());
    EXPECT_EQ(state->history().size(), 1);
}

// The file is deleted before the request, so the removal answers before requestCleanup returns.
// The sheet still shows for its minimum, and only then does a toast say the files are gone.
TEST_F(CleanupFlowTest, ALargeFileRemovalRefusedAtOnceStillWaitsAndSaysWhy) {
    open();
    LargeFileItem gone = largeFile("gone.iso", 600'000'000);
    QFile::remove(gone.fullPath);
    AppStateTestAccess::setLargeFiles(*state, {gone});
    state->navigate(AppScreen::largeFiles);
    state->toggleLargeFileSelection(gone.id);

    ToastClock toasts(&context);
    controller->requestCleanup(); // the removal answers before this returns
    EXPECT_FALSE(state->hasRemovalInFlight());
    EXPECT_TRUE(toasts.messages.isEmpty());
    EXPECT_NE(shown<MovingToTrashController>(), nullptr); // the sheet still shows its minimum, then ends
    ASSERT_TRUE(waitUntil([&] { return !toasts.messages.isEmpty(); }));
    EXPECT_GE(toasts.at.first(), MainViewController::movingSheetMinimumMs - 10);
    EXPECT_EQ(toasts.messages, QStringList{"Those files are no longer on disk."});
    EXPECT_EQ(toasts.undo, QList<bool>{false});
    EXPECT_FALSE(sheets()->hasSheet());
}

// Both trash services are faked to return default outcomes, so nothing moves and no reason comes
// back. The toast must still carry some text, and the file stays on disk.
TEST_F(CleanupFlowTest, ALargeFileRemovalThatMovesNothingWithoutAReasonSaysSoPlainly) {
    services.recycle = [](const QStringList&, std::stop_token) { return RecycleOutcome{}; };
    services.trashItem = [](const QString&) { return TrashOutcome{}; };
    open();
    const LargeFileItem a = largeFile("a.iso", 600'000'000);
    AppStateTestAccess::setLargeFiles(*state, {a});
    state->navigate(AppScreen::largeFiles);
    state->toggleLargeFileSelection(a.id);
    controller->requestCleanup();
    ASSERT_TRUE(waitUntil([&] { return !spy.toasts().isEmpty(); }));
    // The removal's own reason when it gives one; this fake gives the platform's.
    EXPECT_FALSE(spy.toasts().first().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a.fullPath));
}

// An ask-first pick brings up a confirm sheet. "Go back" leaves both files in place with both
// still picked (3,000,000 + 2,000,000 = 5,000,000 bytes). "Move to Trash" trashes both under one
// toast after the moving sheet's minimum.
TEST_F(CleanupFlowTest, AskFirstGoBackMovesNothingAndMoveToTrashMovesEveryPick) {
    const CacheItem safe = fileFinding("Safe", 3'000'000);
    const CacheItem ask = fileFinding("Models", 2'000'000, CacheSafety::askFirst, CacheCategory::developer);
    world->findings = {safe, ask};
    open();
    // The toggle adds the ask-first finding to the safe one the scan already picked.
    state->toggleSelection(ask.id); // the scan picked the safe one
    state->navigate(AppScreen::clean);
    settle();

    controller->requestCleanup();
    AskFirstConfirmController* confirm = shown<AskFirstConfirmController>();
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(button(confirm, "Go back"), Qt::LeftButton);
    QTest::qWait(MainViewController::movingSheetMinimumMs + 200);
    EXPECT_FALSE(sheets()->hasSheet());
    EXPECT_TRUE(spy.toasts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(safe.path));
    EXPECT_TRUE(QFileInfo::exists(ask.path));
    EXPECT_EQ(state->selectedBytes(), 5'000'000);

    controller->requestCleanup();
    confirm = shown<AskFirstConfirmController>();
    ASSERT_NE(confirm, nullptr);
    // Timed from the confirm click, so the measured span covers the switch from the confirm sheet
    // to the moving sheet as well.
    QElapsedTimer since;
    since.start();
    QTest::mouseClick(button(confirm, "Move to Trash"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return shown<MovingToTrashController>() != nullptr; }));
    EXPECT_GE(movingSheetTime(since), MainViewController::movingSheetMinimumMs - 10);
    EXPECT_FALSE(QFileInfo::exists(safe.path));
    EXPECT_FALSE(QFileInfo::exists(ask.path));
    EXPECT_EQ(spy.toasts(), QStringList{"Moved " + AppFormat::bytes(5'000'000) + " to the Trash."});
}

// A move that finishes at once still keeps the moving sheet up for at least its minimum before the
// file is gone.
TEST_F(CleanupFlowTest, TheMovingSheetStaysItsMinimumAndEndsAsSoonAsASlowMoveIsDone) {
    const CacheItem fast = fileFinding("Fast", 3'000'000);
    world->findings = {fast};
    open();
    state->navigate(AppScreen::clean);
    QElapsedTimer since;
    since.start();
    controller->requestCleanup();
    ASSERT_NE(shown<MovingToTrashController>(), nullptr);
    EXPECT_GE(movingSheetTime(since), MainViewController::movingSheetMinimumMs - 10);
    EXPECT_FALSE(QFileInfo::exists(fast.path));
}

// heldBy wraps the move service behind the latch, so the move is still unfinished 400 ms past the
// minimum. Once the gate opens and removalSettled fires, draining the main queue must be enough to
// remove the sheet.
TEST_F(CleanupFlowTest, ASlowMoveEndsTheSheetWhenItIsDone) {
    const CacheItem slow = fileFinding("Slow", 3'000'000);
    world->findings = {slow};
    auto gate = std::make_shared<Latch>();
    services.moveFindingToTrash = heldBy(gate, services.moveFindingToTrash);
    open();
    state->navigate(AppScreen::clean);
    controller->requestCleanup();
    QTest::qWait(MainViewController::movingSheetMinimumMs + 400);
    ASSERT_NE(shown<MovingToTrashController>(), nullptr); // still moving
    // The spy is attached before the gate opens so the settled signal cannot be missed.
    QSignalSpy settled(controller.get(), &MainViewController::removalSettled);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return settled.count() > 0; }, 20000));
    // Its minimum has passed: the sheet ends with the move, not a wait later.
    testing_support::drainMainQueue();
    EXPECT_EQ(shown<MovingToTrashController>(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(slow.path));
}

// The About sheet is requested while the move is held. After the move ends and another minimum
// passes, that sheet must still be the current one.
TEST_F(CleanupFlowTest, ASheetAskedForDuringTheMoveOutlivesTheMovingSheet) {
    const CacheItem slow = fileFinding("Slow", 3'000'000);
    world->findings = {slow};
    auto gate = std::make_shared<Latch>();
    services.moveFindingToTrash = heldBy(gate, services.moveFindingToTrash);
    open();
    state->navigate(AppScreen::clean);
    controller->requestCleanup();
    ASSERT_NE(shown<MovingToTrashController>(), nullptr);
    controller->menuAbout();
    gate->open();
    ASSERT_TRUE(waitUntil([this] { return shown<SimpleSheetController>() != nullptr; }, 20000));
    QTest::qWait(MainViewController::movingSheetMinimumMs);
    EXPECT_NE(shown<SimpleSheetController>(), nullptr); // ending the moving sheet ended only that one
}

// With a scan marked running the cleanup refuses. Even so, the moving sheet shown by
// beginCleanupWithMovingSheet lasts its minimum and then ends, with the file untouched and no
// toast.
TEST_F(CleanupFlowTest, ACleanupRefusedAtOnceStillEndsItsMovingSheet) {
    const CacheItem a = fileFinding("Alpha", 3'000'000);
    world->findings = {a};
    open();
    state->navigate(AppScreen::clean);
    AppStateTestAccess::setScanning(*state, true); // a cleanup refuses while a scan runs
    QElapsedTimer since;
    since.start();
    controller->beginCleanupWithMovingSheet();
    ASSERT_NE(shown<MovingToTrashController>(), nullptr);
    EXPECT_GE(movingSheetTime(since), MainViewController::movingSheetMinimumMs - 10);
    EXPECT_TRUE(QFileInfo::exists(a.path));
    EXPECT_TRUE(spy.toasts().isEmpty());
    // Resets the scanning flag set above before the fixture tears down.
    AppStateTestAccess::setScanning(*state, false);
}
