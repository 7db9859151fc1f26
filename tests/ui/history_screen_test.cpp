/*
 * Tests the History screen on its own in a ScreenHost over the fixture's AppState: what it shows
 * for no entries and for stored entries, and how its Restore buttons drive a restore. Entries get
 * there in one of two ways. storeHistory writes encoded entries to UserDefaults before make()
 * builds the state. cleanUp moves a real file to the fixture's Trash and records it on the live
 * state. Tests then click, wait for state->history() or the toasts to change, and call settle()
 * before reading widgets, because cards are rebuilt and the old ones go away only afterwards. The
 * last test runs in the full window fixture instead.
 */
#include "ui/window/history_screen.h"

#include "ui/screen_host.h"
#include "ui/theme/card_view.h"
#include "ui/theme/pill_button.h"
#include "ui/window/screen_scroll_view.h"
#include "ui/window/toast_view.h"
#include "window_fixture.h"

#include <QPointer>
#include <QSemaphore>

using namespace screen_testing;

namespace {

class HistoryScreenTest : public AppStateTest {
protected:
    // The screen is built from *state, so every test calls make() before open(). The screen is
    // given to host, and the shown pointer is handed back.
    HistoryScreen* open() { return host.show(new HistoryScreen(*state)); }
    static QList<CardView*> cards(QWidget* screen) { return screen->findChildren<CardView*>(); }
    // Finds the button by its "Restore" title. It returns nullptr for a card that has none, which
    // is how a restored entry is recognised: such a card shows "Restored" as text instead.
    static PillButton* restoreButton(QWidget* card) {
        for (PillButton* button : card->findChildren<PillButton*>())
            if (button->title() == "Restore")
                return button;
        return nullptr;
    }
    // Moves a real file of the home to the fake Trash and records the removal.
    QString cleanUp(const QString& relative, qint64 bytes = 4'000) {
        // Default 4'000 bytes is what the toasts report as "4 KB".
        const QString path = home.writeFile(relative, bytes);
        const TrashOutcome moved = world->moveToTrash(path);
        // EXPECT rather than ASSERT because the helper returns a value. On failure the record is
        // still made, with an empty trash path from value_or.
        EXPECT_TRUE(moved.trashPath.has_value());
        const QString name = QFileInfo(path).fileName();
        // One TrashRecord, with the file name used both as the record's name and as the only item
        // named in the entry, and bytes as its total.
        state->recordCleanupHistory({TrashRecord{path, moved.trashPath.value_or(QString()), bytes, name}}, {name},
                                    bytes);
        return path;
    }
    // History entries stored before the state is made.
    void storeHistory(const QList<HistoryEntry>& entries) {
        // Only takes effect if called before make(), since the state reads AppState::historyKey
        // when it is created.
        UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument(entries));
    }

    ScreenHost host;
};

// The empty state must be centred within 1 px on both axes and no wider than 360, with the scroll
// view hidden.
TEST_F(HistoryScreenTest, EmptyHistoryShowsOnlyTheCentredExplanation) {
    make();
    HistoryScreen* screen = open();
    EXPECT_EQ(visibleTexts(screen),
              QStringList({"No cleanups yet",
                           "When you clean, uninstall, or move large files to the Trash, it appears here."}));
    EXPECT_FALSE(screen->scrollView()->isVisible());
    const QRect empty = screen->emptyState()->geometry();
    EXPECT_NEAR(empty.center().x(), screen->rect().center().x(), 1);
    EXPECT_NEAR(empty.center().y(), screen->rect().center().y(), 1);
    EXPECT_LE(empty.width(), 360);
}

// Stored order is kept: history()[0] is the newest entry and becomes the first card. 4'215'000'000
// bytes is shown as "4.22 GB". The older entry is marked restored, so its card has no button.
TEST_F(HistoryScreenTest, OneCardPerEntryNewestFirstWithRestoredEntriesLocked) {
    const QDateTime now = QDateTime::currentDateTime();
    storeHistory({HistoryEntry{.date = now, .bytes = 4'215'000'000, .summary = "Chrome cache, npm cache, 3 more"},
                  HistoryEntry{.date = now.addDays(-30), .bytes = 73'000, .summary = "Cleanup", .restored = true}});
    make();
    HistoryScreen* screen = open();
    const auto shown = cards(screen);
    ASSERT_EQ(shown.size(), 2);
    // The first text is the date line ("Today, …"), which is why the later checks use mid(1) to
    // skip it.
    const QStringList newest = visibleTexts(shown[0]);
    ASSERT_EQ(newest.size(), 4);
    EXPECT_TRUE(newest[0].startsWith("Today, "));
    EXPECT_EQ(newest.mid(1), QStringList({"Chrome cache, npm cache, 3 more", "4.22 GB", "Restore"}));
    // The button's object name is the entry's id without braces, which ties a click to its entry.
    EXPECT_EQ(restoreButton(shown[0])->objectName(), state->history()[0].id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(visibleTexts(shown[1]).mid(1), QStringList({"Cleanup", "73 KB", "Restored"}));
    EXPECT_EQ(restoreButton(shown[1]), nullptr);
    EXPECT_EQ(shown[0]->height(), HistoryScreen::kCardHeight);
}

TEST_F(HistoryScreenTest, RestoreBringsTheItemBackRemovesTheCardAndScans) {
    make();
    const QString path = cleanUp(".cache/tool/data.bin");
    HistoryScreen* screen = open();
    // spy.clear() below drops the notifications posted while the entry was recorded, so only the
    // restore's toast is counted.
    EagerRefresh eager(screen);
    spy.clear();
    // A QPointer is used because the card, and with it the button, is deleted by the rebuild after
    // the restore.
    QPointer<PillButton> restore = restoreButton(cards(screen)[0]);

    click(restore);
    ASSERT_TRUE(testing_support::waitUntil([this] { return state->history().isEmpty(); }));
    settle();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(spy.toasts(), QStringList({"Restored to the original locations · 4 KB."}));
    EXPECT_TRUE(cards(screen).isEmpty());
    EXPECT_TRUE(visibleTexts(screen).contains("No cleanups yet"));
    EXPECT_TRUE(restore.isNull());
    // A successful restore starts exactly one cache scan; the failure test below expects none.
    EXPECT_TRUE(testing_support::waitUntil([this] { return world->cacheScans == 1; }));
}

TEST_F(HistoryScreenTest, ASecondPressWhileRestoringDoesNothing) {
    // The latch holds restoreFromTrash inside its call until release->open(), so the restore is
    // still running while the second press is tried.
    auto release = std::make_shared<Latch>();
    services.restoreFromTrash = heldBy(release, services.restoreFromTrash);
    make();
    cleanUp(".cache/tool/data.bin");
    HistoryScreen* screen = open();
    spy.clear();

    QPointer<PillButton> first = restoreButton(cards(screen)[0]);
    click(first);
    EXPECT_TRUE(state->isRestoring(state->history()[0].id));
    settle();
    // After settle the card is rebuilt with a disabled Restore.
    EXPECT_TRUE(first.isNull()) << "the card is rebuilt with its button disabled";
    PillButton* again = restoreButton(cards(screen)[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isEnabled());
    // Both a click on the disabled button and a direct restoreTap are tried. The direct call
    // passes the id with braces, as QUuid::toString gives it. Neither may start a second restore
    // or a second toast.
    click(again);
    screen->restoreTap(state->history()[0].id.toString());
    release->open();
    ASSERT_TRUE(testing_support::waitUntil([this] { return state->history().isEmpty(); }));
    settle();
    EXPECT_EQ(world->restores, 1);
    EXPECT_EQ(spy.toasts().size(), 1);
}

TEST_F(HistoryScreenTest, AFailedRestoreKeepsTheCardAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(const QString& path, const QString& trashPath)> spoil;
        QString toast;
    };
    // Two ways for a restore to fail. The Trash copy is deleted, or an empty file is created again
    // at the original path.
    const QList<Case> cases = {
        {"emptied from the Trash", [](const QString&, const QString& trashPath) { QFile::remove(trashPath); },
         "Those items are no longer in the Trash. Empty Trash may have removed them."},
        {"its place taken meanwhile",
         [](const QString& path, const QString&) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "Could not restore from Trash."},
    };
    make();
    HistoryScreen* screen = open();
    EagerRefresh eager(screen);
    // One screen serves both cases, and each case adds a new entry. cards(screen)[0] is that
    // newest entry, and entries from failed earlier cases stay: by the second case there are 2
    // cards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = cleanUp(QStringLiteral(".cache/%1/data.bin").arg(c.what));
        // value(0) is the first trash path of the newest entry, or an empty string if it has none.
        c.spoil(path, state->history()[0].trashPaths.value(0));
        // settle() lets the screen show the new entry before the click.
        settle();
        spy.clear();
        CardView* card = cards(screen)[0];
        click(restoreButton(card));
        ASSERT_TRUE(testing_support::waitUntil([this] { return !spy.toasts().isEmpty(); }));
        settle();
        EXPECT_EQ(spy.toasts(), QStringList({c.toast}));
        EXPECT_EQ(cards(screen).size(), state->history().size());
        PillButton* restore = restoreButton(cards(screen)[0]);
        ASSERT_NE(restore, nullptr);
        EXPECT_TRUE(restore->isEnabled()) << "it can be tried again";
        // Failed restores never start a scan, checked across both cases.
        EXPECT_EQ(world->cacheScans, 0);
    }
}

TEST_F(HistoryScreenTest, AnIdentifierThatIsNoIdDoesNothing) {
    make();
    cleanUp(".cache/tool/data.bin");
    HistoryScreen* screen = open();
    spy.clear();
    // An empty string and a non-UUID string must post nothing and restore nothing.
    screen->restoreTap({});
    screen->restoreTap("not an id");
    settle();
    EXPECT_TRUE(spy.posts.empty());
    EXPECT_EQ(world->restores, 0);
}

// 20 entries make the list scroll. The offset is set 10 short of the end, and the test checks that
// the raw scroll value, not the distance from the end, survives a refresh that adds a card.
TEST_F(HistoryScreenTest, ANewEntryKeepsTheListsScrollOffset) {
    make();
    for (int i = 0; i < 20; ++i)
        cleanUp(QStringLiteral(".cache/tool-%1/data.bin").arg(i));
    HistoryScreen* screen = open();
    QScrollBar* bar = screen->scrollView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() - 10);
    const int offset = bar->value();
    cleanUp(".cache/one-more/data.bin");
    screen->refreshFromState();
    settle();
    EXPECT_EQ(cards(screen).size(), 21);
    EXPECT_EQ(bar->value(), offset);
    // The search leaves the history alone, and its place with it.
    state->setSearch("tool");
    screen->refreshFromState();
    settle();
    EXPECT_EQ(bar->value(), offset);
}

// A restore started elsewhere (the toast's Undo, Edit > Undo Last Cleanup)
// while History shows disables the card's Restore at the window's next
// refresh, and its end enables it again.
TEST_F(WindowTest, ARestoreStartedByUndoDisablesTheCardWhileItRuns) {
    // Each restore waits on the semaphore for up to 20 s before running the real restore. After
    // that timeout tryAcquire gives up, so a missing release() delays the test but does not hang
    // it.
    auto moveBack = std::make_shared<QSemaphore>();
    services.restoreFromTrash = [moveBack, restore = services.restoreFromTrash](const TrashRecord& record) {
        moveBack->tryAcquire(1, 20000);
        return restore(record);
    };
    open();
    state->navigate(AppScreen::history);
    // The button is looked up again each time because the window's refresh rebuilds the cards.
    const auto newestRestore = [this]() -> PillButton* {
        const QList<CardView*> cards = controller->currentScreenView()->findChildren<CardView*>();
        if (cards.isEmpty())
            return nullptr;
        for (PillButton* button : cards.first()->findChildren<PillButton*>())
            if (button->title() == "Restore")
                return button;
        return nullptr;
    };
    const QList<std::pair<const char*, std::function<void()>>> ways = {
        {"the toast's Undo", [this] { screen_testing::click(controller->toast()->undoButton()); }},
        {"Edit > Undo Last Cleanup", [this] { controller->menuUndo(); }},
    };
    // Each way adds its own entry; the newest is always the first card.
    for (const auto& [way, undo] : ways) {
        SCOPED_TRACE(way);
        // A removal whose place is taken again by now, so its card stays.
        const QString path = home.writeFile(QStringLiteral(".cache/%1/data.bin").arg(way), 4000);
        const TrashOutcome moved = world->moveToTrash(path);
        ASSERT_TRUE(moved.trashPath);
        state->recordCleanupHistory({TrashRecord{path, *moved.trashPath, 4000, "data.bin"}}, {"data.bin"}, 4000);
        // Rewriting the original path with 1 byte makes the restore fail with "Could not restore
        // from Trash.", so the card stays and its button can be checked again.
        home.writeFile(QStringLiteral(".cache/%1/data.bin").arg(way), 1);
        // A toast is shown first so the toast route has an Undo button to click.
        state->showToast("Moved 4 KB to the Trash.", true);
        settle();
        ASSERT_NE(newestRestore(), nullptr);
        ASSERT_TRUE(newestRestore()->isEnabled());
        spy.clear();

        undo();
        settle();
        ASSERT_NE(newestRestore(), nullptr);
        EXPECT_FALSE(newestRestore()->isEnabled());

        // One permit lets exactly this way's restore go on; the next iteration blocks again.
        moveBack->release();
        ASSERT_TRUE(testing_support::waitUntil([this] { return !spy.toasts().isEmpty(); }));
        EXPECT_EQ(spy.toasts(), QStringList({"Could not restore from Trash."}));
        settle();
        ASSERT_NE(newestRestore(), nullptr);
        EXPECT_TRUE(newestRestore()->isEnabled());
    }
}

} // namespace
