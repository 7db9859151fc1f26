/*
 * Exercises AppState's cleanup and restore paths against findings that are real folders of a
 * temporary home: moving picked items to the Trash, recording and saving history, Undo, restores
 * from History, and stopping for a quit. The CleanupTest fixture records every alert, seeds three
 * findings, and offers helpers that run a cleanup or a restore and wait for its completion or its
 * toast. Most tests drive the fixture's scripted world; some swap in the live Trash services and
 * rebuild the state with remake(). Latches and counters hold background steps, so a test can act
 * while a removal is in flight.
 */
#include "app/app_state_fixture.h"
#include "engine/app_format.h"
#include "platform/trash.h"
#include "support/full_disk.h"

#include <QThread>

#include <unistd.h>

#include <stop_token>

namespace {

using A = AppStateTestAccess;
using Gate = AppState::CleanupGate;

// Reads a whole file for comparison; a file that cannot be opened reads as empty, because readAll
// on a closed device returns nothing.
QByteArray contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Blocks a background step until the quit asks it to stop; false (the test
// then fails, not hangs) when no quit comes.
bool waitForQuit(const std::stop_token& stop) {
    Latch quit;
    // A stop_callback runs at once when the stop was already requested, so a quit that came before
    // this call still opens the latch.
    std::stop_callback onQuit(stop, [&quit] { quit.open(); });
    return quit.wait();
}

// Findings that are real folders of the temporary home, and a presenter that
// records the alert.
class CleanupTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        make();
        // Each alert is recorded as message|informative, with its details kept alongside, so tests
        // can match both and see whether it came before completion.
        state->setAlertPresenter([this](const QString& message, const QString& informative, const QString& details) {
            alerts.append(message + "|" + informative);
            alertDetails.append(details);
        });
        // Three findings of 3000, 2000 and 5000 bytes, the last one ask-first, which the gate test
        // relies on; the spy is then cleared, so only notifications sent by the test itself are
        // counted.
        A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000), cache("Xcode", 5000, CacheSafety::askFirst)});
        spy.clear();
    }
    CacheItem cache(const QString& name, qint64 bytes, CacheSafety safety = CacheSafety::safe) {
        // Writes a data file of exactly `bytes` bytes, so the folder's real size matches the
        // finding's recorded size.
        home.writeFile("Library/Caches/" + name + "/data.bin", bytes);
        return finding(name, bytes, safety, CacheCategory::apps, home.file("Library/Caches/" + name));
    }
    const CacheItem& item(const QString& name) {
        for (const CacheItem& i : state->items())
            if (i.name == name)
                return i;
        // A misspelt name fails the test here instead of quietly matching nothing.
        throw std::runtime_error("no such finding");
    }
    void pick(const QStringList& names) {
        QSet<QUuid> ids;
        for (const QString& name : names)
            ids.insert(item(name).id);
        // Replaces the whole selection with the named findings.
        A::setSelected(*state, ids);
    }
    // Runs a cleanup and waits for its completion.
    void clean(bool acknowledged = true) {
        bool done = false;
        state->performCleanup(acknowledged, [&done, this] {
            // Counts alerts when completion runs: a 1 here proves the failure alert was shown
            // before the completion handler ran.
            completionSawAlerts = alerts.size();
            done = true;
        });
        // The assertion ends the test if waitUntil gives up before completion arrives.
        ASSERT_TRUE(testing_support::waitUntil([&done] { return done; }));
    }
    void waitForRestore() {
        // A restore reports itself with one toast; undo() and restore() note the toast count
        // first, so only a toast posted after they start ends the wait.
        ASSERT_TRUE(testing_support::waitUntil([this] { return spy.toasts().size() > toastsBefore; }));
    }
    void undo() {
        toastsBefore = spy.toasts().size();
        state->undoLastCleanup();
    }
    void restore(const QUuid& id) {
        toastsBefore = spy.toasts().size();
        state->restoreHistoryEntry(id);
    }

    // The same findings, moved by the real Trash mover into the real Trash.
    void useTheRealTrash() {
        // Only the four Trash-related services become live; scanning and measuring stay as the
        // fixture set them, and remake() builds a state that uses the new set.
        const AppServices live = AppServices::live();
        services.moveFindingToTrash = live.moveFindingToTrash;
        services.restoreFromTrash = live.restoreFromTrash;
        services.findInTrash = live.findInTrash;
        services.recordedOriginal = live.recordedOriginal;
        remake();
    }
    static QString recordOf(const QString& trashPath) {
        const QFileInfo item(trashPath);
        // Maps a Trash item to its record in the sibling info folder, for example /T/files/x to
        // /T/info/x.trashinfo.
        return QFileInfo(item.path()).path() + "/info/" + item.fileName() + ".trashinfo";
    }

    QStringList alerts;
    QStringList alertDetails;
    // Stays -1 when completion never ran.
    qsizetype completionSawAlerts = -1;
    qsizetype toastsBefore = 0;
};

TEST_F(CleanupTest, TheGateDecidesWhetherAnythingMoves) {
    // A cleanup with nothing picked still calls completion, so clean() returns, and the gate then
    // reports empty with a count of 0.
    clean();
    EXPECT_EQ(state->cleanupGate(), (Gate{Gate::Kind::empty, 0}));
    pick({"Chrome", "Xcode"});
    // Picking the 3000-byte safe item together with the 5000-byte ask-first one needs
    // confirmation; the count is the single ask-first item.
    EXPECT_EQ(state->cleanupGate(), (Gate{Gate::Kind::needsAskConfirm, 1}));
    clean(false);
    EXPECT_EQ(state->items().size(), 3);
    EXPECT_TRUE(spy.toasts().isEmpty());
    EXPECT_EQ(spy.count(Notifications::stateChanged), 0);
    // Acknowledged, both picked items move, and only the 2000-byte finding stays listed.
    clean(true);
    EXPECT_EQ(state->items().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home.file("Library/Caches/Xcode")));
}

TEST_F(CleanupTest, MovedItemsLeaveTheListAndFailuresStayPicked) {
    // The scripted world refuses the 2000-byte item's path, so one of the two picked moves fails.
    world->refusedPaths = {item("Slack").path};
    pick({"Chrome", "Slack"});
    const QUuid slack = item("Slack").id;
    clean();
    EXPECT_FALSE(state->isCleaning());
    EXPECT_EQ(state->items().size(), 2);
    // Only the failed item stays picked; the moved one leaves both the list and the selection.
    EXPECT_EQ(state->selected(), QSet<QUuid>{slack});
    ASSERT_EQ(state->history().size(), 1);
    const HistoryEntry entry = state->history().at(0);
    EXPECT_EQ(entry.summary, "Chrome");
    EXPECT_EQ(entry.bytes, 3000);
    EXPECT_EQ(entry.paths, QStringList({home.file("Library/Caches/Chrome")}));
    // The entry holds only what moved: one name, its 3000 bytes and original path, dated by the
    // world's clock.
    EXPECT_EQ(entry.date, world->now);
    EXPECT_EQ(state->lastCleanupBytes(), 3000);
    // History is saved as soon as the cleanup ends, and no scan cache is stored afterwards.
    EXPECT_EQ(decodeHistoryDocument(*UserDefaults::standard().data(AppState::historyKey))->size(), 1);
    EXPECT_FALSE(UserDefaults::standard().contains(AppState::scanCacheKey));

    const auto toasts = spy.payloads(Notifications::toast);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].value("message"), QVariant("Moved " + AppFormat::bytes(3000) + " to the Trash."));
    // Undo is offered because something moved.
    EXPECT_EQ(toasts[0].value("undo"), QVariant(true));
    // Each failure becomes one line of name, error and path under a single alert.
    EXPECT_EQ(alerts, QStringList({"Some items could not be deleted|Slack: Refused: " + item("Slack").path}));
    EXPECT_EQ(completionSawAlerts, 1);
}

TEST_F(CleanupTest, WhenEveryMoveFailsNothingIsRecordedAndUndoIsNotOffered) {
    world->refusedPaths = {item("Chrome").path, item("Slack").path};
    pick({"Chrome", "Slack"});
    clean();
    EXPECT_TRUE(state->history().isEmpty());
    EXPECT_TRUE(state->lastTrash().isEmpty());
    const auto toasts = spy.payloads(Notifications::toast);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].value("message"), QVariant("Moved " + AppFormat::bytes(0) + " to the Trash."));
    // With nothing moved the toast still reports 0 bytes, but offers no Undo, and neither an entry
    // nor an undo record exists.
    EXPECT_EQ(toasts[0].value("undo"), QVariant(false));
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(CleanupTest, AnAlertOfManyFailuresListsTenAndKeepsEveryLineInItsDetails) {
    QList<CacheItem> many;
    QStringList lines;
    // Thirteen findings, every one refused; selectSafeOnly picks them all, since cache() makes
    // each one safe.
    for (int i = 0; i < 13; ++i) {
        many.append(cache("Cache " + QString::number(i), 1000 + i));
        world->refusedPaths.append(many.last().path);
        lines.append(many.last().name + ": Refused: " + many.last().path);
    }
    A::setItems(*state, many);
    A::setSelected(*state, {});
    state->selectSafeOnly();
    clean();
    ASSERT_EQ(alerts.size(), 1);
    // The informative text shows the first 10 lines and a count of the rest, here 13 − 10 = 3.
    EXPECT_EQ(alerts[0], "Some items could not be deleted|" + lines.mid(0, 10).join('\n') + "\n…and 3 more.");
    // The details keep all thirteen lines, joined by newlines.
    EXPECT_EQ(alertDetails[0], lines.join('\n'));
    EXPECT_EQ(completionSawAlerts, 1);
}

TEST_F(CleanupTest, APathProtectedAfterTheScanIsRefused) {
    // Protected with a trailing slash after the findings were made; the cleanup still refuses that
    // path, so the slash does not defeat the match.
    SettingsStore::update([&](AppSettings& s) { s.addProtectedPath(item("Chrome").path + "/"); });
    pick({"Chrome", "Slack"});
    clean();
    EXPECT_TRUE(QFileInfo::exists(item("Chrome").path));
    EXPECT_EQ(alerts,
              QStringList({"Some items could not be deleted|Chrome: Duskmere refused to delete a protected path: " +
                           item("Chrome").path}));
    // The other picked item moves as usual and alone makes the entry.
    EXPECT_EQ(state->history().at(0).summary, "Slack");
}

TEST_F(CleanupTest, SummariesAndTheHundredEntryCap) {
    // Builds n Trash records named r0, r1 and so on; recordCleanupHistory gets them together with
    // a separate list of display names.
    auto records = [](int n) {
        QList<TrashRecord> out;
        for (int i = 0; i < n; ++i)
            out.append(
                TrashRecord{"/o/" + QString::number(i), "/t/" + QString::number(i), 1, "r" + QString::number(i)});
        return out;
    };
    struct Case {
        int count;
        QStringList names;
        QString summary;
    };
    // Two names and then a count of the rest, e.g. five names give A, B, 3 more; a single empty
    // name becomes Cleanup; and with one name for two records the records' own names are used
    // instead.
    for (const Case& c : std::vector<Case>{{5, {"A", "B", "C", "D", "E"}, "A, B, 3 more"},
                                           {3, {"A", "B", "C"}, "A, B, 1 more"},
                                           {2, {"A", "B"}, "A, B"},
                                           {1, {"A"}, "A"},
                                           {1, {""}, "Cleanup"},
                                           {2, {"only one name"}, "r0, r1"}}) {
        state->recordCleanupHistory(records(c.count), c.names, 10);
        EXPECT_EQ(state->history().at(0).summary, c.summary);
    }
    // No records: nothing is added.
    state->recordCleanupHistory({}, {}, 10);
    state->recordCleanupHistory(records(1), {"Zero"}, 0); // moved, though nothing was measured
    // Six cases plus the zero-byte one make 7; the empty call added none, while a zero size is
    // still recorded.
    EXPECT_EQ(state->history().size(), 7);
    EXPECT_EQ(state->history().at(0).summary, "Zero");

    for (int i = 0; i < 93; ++i)
        state->recordCleanupHistory(records(1), {"n" + QString::number(i)}, 1);
    // 93 more fill the list to its cap of 100, the oldest entry last.
    EXPECT_EQ(state->history().size(), 100);
    EXPECT_EQ(state->history().last().summary, "A, B, 3 more");
    state->recordCleanupHistory(records(1), {"newest"}, 1);
    EXPECT_EQ(state->history().size(), 100);
    EXPECT_EQ(state->history().first().summary, "newest");
    // At the cap the newest goes first and the oldest falls off, so the second case's entry
    // becomes the last.
    EXPECT_EQ(state->history().last().summary, "A, B, 1 more");
}

// A full disk refuses the history: memory keeps every entry, the user is told
// once until a save succeeds, and the next save that fits stores it all,
// together with a settings change the disk refused meanwhile.
TEST_F(CleanupTest, AHistoryTheDiskRefusesIsToldOnceAndSavedByTheNextChange) {
    const QString file = UserDefaults::standardFilePath();
    const QString kept = home.file("Library/Caches/Keep");
    const QString told = "Couldn’t save the history: File too large.";
    state->saveHistory();
    // The history is saved once, so the file exists; its size becomes the limit below, under which
    // every save fails with File too large.
    const QByteArray stored = contents(file);
    {
        const testing_support::FileSizeLimit full(stored.size());
        pick({"Chrome"});
        clean();
        state->protectPath(kept);
        pick({"Slack"});
        // Two cleanups and a protect under the limit: the first history failure and the settings
        // failure are each told, but the second history failure is not told again.
        clean();
    }
    EXPECT_EQ(spy.toasts(), QStringList({"Moved " + AppFormat::bytes(3000) + " to the Trash.", told,
                                         "Couldn’t save the settings: File too large.",
                                         "Moved " + AppFormat::bytes(2000) + " to the Trash."}));
    // The stored file is unchanged, while memory still holds both entries and the protected path.
    EXPECT_EQ(contents(file), stored);
    ASSERT_EQ(state->history().size(), 2);
    EXPECT_EQ(state->history().at(1).summary, "Chrome");
    EXPECT_TRUE(SettingsStore::current().protectedPaths.contains(kept));

    spy.clear();
    pick({"Xcode"});
    clean();
    // With the limit gone this cleanup saves quietly, and that save writes all three entries and
    // the settings change the disk refused earlier.
    EXPECT_EQ(spy.toasts(), QStringList({"Moved " + AppFormat::bytes(5000) + " to the Trash."}));
    const UserDefaults reloaded(file);
    const std::optional<QList<HistoryEntry>> saved = decodeHistoryDocument(*reloaded.data(AppState::historyKey));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, state->history());
    EXPECT_EQ(saved->size(), 3);
    EXPECT_TRUE(AppSettings::decode(*reloaded.data(SettingsStore::preferenceKey))->protectedPaths.contains(kept));

    // Told again once a save has succeeded in between, here after a restore.
    const testing_support::FileSizeLimit fullAgain(stored.size());
    undo();
    waitForRestore();
    // The restore's own toast comes first; its history save then fails and is told again, since a
    // save succeeded in between.
    EXPECT_EQ(spy.toasts().mid(1),
              QStringList({"Restored to the original locations · " + AppFormat::bytes(5000) + ".", told}));
    // The restored entry is gone from memory even though that could not be saved.
    EXPECT_EQ(state->history().size(), 2);
}

TEST_F(CleanupTest, UndoRightAfterLaunchHasNothingToUndo) {
    state->recordCleanupHistory({TrashRecord{"/o", "/t", 1, "o"}}, {"o"}, 1);
    // Resetting and making the state again stands for a relaunch: the history is reloaded, but the
    // undo record is not.
    state.reset();
    make();
    ASSERT_EQ(state->history().size(), 1);
    state->undoLastCleanup();
    EXPECT_EQ(spy.toasts().last(), "Nothing to undo.");
}

TEST_F(CleanupTest, UndoBringsTheFilesBackAndStartsAScan) {
    const QString chromeFile = item("Chrome").path + "/data.bin";
    const QByteArray before = contents(chromeFile);
    pick({"Chrome", "Slack"});
    clean();
    EXPECT_FALSE(QFileInfo::exists(chromeFile));
    undo();
    waitForRestore();
    // The toast sums both items: 3000 + 2000 = 5000 bytes.
    EXPECT_EQ(spy.toasts().last(), "Restored to the original locations · " + AppFormat::bytes(5000) + ".");
    // The restored file has its original content byte for byte.
    EXPECT_EQ(contents(chromeFile), before);
    EXPECT_TRUE(QFileInfo::exists(home.file("Library/Caches/Slack/data.bin")));
    EXPECT_TRUE(state->history().isEmpty());
    EXPECT_TRUE(state->lastTrash().isEmpty());
    EXPECT_EQ(state->lastCleanupBytes(), 0);
    // A full restore clears the entry and the undo record and starts a rescan at once.
    EXPECT_TRUE(state->isScanning());
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    undo();
    // With the undo record cleared, a second Undo has nothing to do.
    EXPECT_EQ(spy.toasts().last(), "Nothing to undo.");
}

TEST_F(CleanupTest, UndoOfItemsGoneFromTheTrashKeepsEverything) {
    pick({"Chrome"});
    clean();
    // Deleting the whole scripted Trash leaves nothing to bring back.
    QDir(world->trashFolder).removeRecursively();
    undo();
    waitForRestore();
    EXPECT_EQ(spy.toasts().last(), "Those items are no longer in the Trash. Empty Trash may have removed them.");
    EXPECT_EQ(state->history().size(), 1);
    EXPECT_EQ(state->lastTrash().size(), 1);
    // Nothing came back, so the entry and undo record stay and no scan starts.
    EXPECT_FALSE(state->isScanning());
}

TEST_F(CleanupTest, RestoreCountsMissingAndFailedItems) {
    pick({"Chrome", "Slack", "Xcode"});
    clean();
    const HistoryEntry entry = state->history().at(0);
    // Chrome is gone from the Trash; something new sits where Slack was.
    QDir(entry.trashPaths.at(0)).removeRecursively();
    // A new file at the 2000-byte item's original place blocks its move back; the other two Trash
    // copies are deleted.
    home.writeFile("Library/Caches/Slack/new.bin", 1);
    QDir(entry.trashPaths.at(2)).removeRecursively();
    restore(entry.id);
    waitForRestore();
    // Unlike the case where every item is missing, a mix of missing and blocked items gets the
    // message without the Empty Trash hint.
    EXPECT_EQ(spy.toasts().last(), "Those items are no longer in the Trash.");
    EXPECT_EQ(state->history().size(), 1);
    // The entry and the undo record keep all three items.
    EXPECT_EQ(state->lastTrash().size(), 3);
}

TEST_F(CleanupTest, RestoreWhereEveryMoveBackFails) {
    pick({"Slack"});
    clean();
    // The original place is taken, so the single move back fails and the generic failure toast is
    // shown.
    home.writeFile("Library/Caches/Slack/new.bin", 1);
    restore(state->history().at(0).id);
    waitForRestore();
    EXPECT_EQ(spy.toasts().last(), "Could not restore from Trash.");
    EXPECT_EQ(state->history().size(), 1);
}

// A three-item cleanup (Chrome 3000, Slack 2000, Xcode 5000 bytes) restored
// when some items cannot come back.
TEST_F(CleanupTest, APartialRestoreKeepsWhatDidNotComeBack) {
    struct Case {
        const char* what;
        QStringList occupied; // something new sits at the original place (npm rebuilt ~/.npm)
        QStringList gone;     // emptied from the Trash
        bool relaunched;      // restored from History in a later run: sizes are measured
        QString toast;
        QStringList kept; // what the entry still holds
        qint64 bytes;     // its size then
    };
    // The full-restore toast sums all three: 3000 + 2000 + 5000 = 10000 bytes.
    const QString all = "Restored to the original locations · " + AppFormat::bytes(10000) + ".";
    // For this run's own entry the kept size is the sum of the recorded sizes, e.g. 3000 + 5000 =
    // 8000; after a relaunch the kept items are measured in the Trash, where only the 3000-byte
    // copy still exists, giving 3000.
    const QList<Case> cases = {
        {"all back", {}, {}, false, all, {}, 0},
        {"all back after a relaunch", {}, {}, true, all, {}, 0},
        {"one place occupied",
         {"Slack"},
         {},
         false,
         "Restored 2 of 3 items to the original locations.",
         {"Slack"},
         2000},
        {"one gone from the Trash",
         {},
         {"Xcode"},
         false,
         "Restored 2 of 3 items to the original locations.",
         {"Xcode"},
         5000},
        {"one occupied, one gone",
         {"Chrome"},
         {"Xcode"},
         false,
         "Restored 1 of 3 items to the original locations.",
         {"Chrome", "Xcode"},
         8000},
        {"one occupied, one gone, after a relaunch",
         {"Chrome"},
         {"Xcode"},
         true,
         "Restored 1 of 3 items to the original locations.",
         {"Chrome", "Xcode"},
         3000},
        {"nothing back",
         {"Chrome", "Slack"},
         {"Xcode"},
         false,
         "Those items are no longer in the Trash.",
         {"Chrome", "Slack", "Xcode"},
         10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new state, empty caches, an empty Trash and no saved history.
        state.reset();
        QDir(home.file("Library/Caches")).removeRecursively();
        QDir(world->trashFolder).removeRecursively();
        UserDefaults::standard().remove(AppState::historyKey);
        make();
        A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000), cache("Xcode", 5000)});
        pick({"Chrome", "Slack", "Xcode"});
        clean();
        const HistoryEntry before = state->history().at(0);
        // A file at the original place blocks that item's move back.
        for (const QString& name : c.occupied)
            home.writeFile("Library/Caches/" + name + "/rebuilt.bin", 1);
        // Deletes the named item's Trash copy, found by the item's position in the entry.
        for (const QString& name : c.gone)
            QDir(before.trashPaths.at(before.names.indexOf(name))).removeRecursively();
        if (c.relaunched)
            remake();
        const int scansBefore = world->cacheScans;
        const int measuresBefore = world->measures;
        restore(before.id);
        waitForRestore();
        EXPECT_EQ(spy.toasts().last(), c.toast);
        // A measure runs only after a relaunch and only when something stays; otherwise the sizes
        // are already known from the cleanup.
        EXPECT_EQ(world->measures - measuresBefore, c.relaunched && !c.kept.isEmpty() ? 1 : 0);
        for (const QString& name : QStringList{"Chrome", "Slack", "Xcode"})
            EXPECT_EQ(QFileInfo::exists(home.file("Library/Caches/" + name + "/data.bin")), !c.kept.contains(name))
                << name.toStdString();
        if (c.kept.isEmpty()) {
            EXPECT_TRUE(state->history().isEmpty());
            EXPECT_TRUE(state->lastTrash().isEmpty());
        } else {
            ASSERT_EQ(state->history().size(), 1);
            const HistoryEntry& after = state->history().at(0);
            EXPECT_EQ(after.id, before.id);
            // The entry keeps its id and, in their original order, only the items left, with paths
            // and Trash paths matching position for position.
            EXPECT_EQ(after.names, c.kept);
            EXPECT_EQ(after.bytes, c.bytes);
            for (qsizetype i = 0; i < c.kept.size(); ++i) {
                const qsizetype was = before.names.indexOf(c.kept.at(i));
                EXPECT_EQ(after.paths.value(i), before.paths.at(was));
                EXPECT_EQ(after.trashPaths.value(i), before.trashPaths.at(was));
            }
            // The trimmed entry is saved as well.
            EXPECT_EQ(decodeHistoryDocument(*UserDefaults::standard().data(AppState::historyKey)), state->history());
            // Undo brings back what is left of this run's last removal.
            QStringList undoNames;
            for (const TrashRecord& record : state->lastTrash())
                undoNames.append(record.name);
            // After a relaunch there is no undo record; otherwise it shrinks to the same items and
            // size as the entry.
            EXPECT_EQ(undoNames, c.relaunched ? QStringList() : c.kept);
            EXPECT_EQ(state->lastCleanupBytes(), c.relaunched ? 0 : c.bytes);
        }
        // Whatever came back is looked for again.
        ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
        // A rescan follows whenever at least one item came back.
        EXPECT_EQ(world->cacheScans > scansBefore, c.kept.size() < 3);
    }
}

// Once the place is free again, Undo brings back the rest, at the size left.
TEST_F(CleanupTest, AfterAPartialUndoTheNextUndoBringsBackTheRest) {
    pick({"Chrome", "Slack", "Xcode"});
    clean();
    // A file blocks the 2000-byte item, so the first Undo brings back two of three.
    home.writeFile("Library/Caches/Slack/rebuilt.bin", 1);
    undo();
    waitForRestore();
    EXPECT_EQ(spy.toasts().last(), "Restored 2 of 3 items to the original locations.");
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    // Clearing the blocked place lets the next Undo take back the one remaining item, at its 2000
    // bytes.
    QDir(home.file("Library/Caches/Slack")).removeRecursively();
    undo();
    waitForRestore();
    EXPECT_EQ(spy.toasts().last(), "Restored to the original locations · " + AppFormat::bytes(2000) + ".");
    EXPECT_EQ(contents(home.file("Library/Caches/Slack/data.bin")).size(), 2000);
    EXPECT_TRUE(state->history().isEmpty());
    EXPECT_TRUE(state->lastTrash().isEmpty());
}

// After a relaunch the sizes of the items are not known: what stays in the
// Trash is measured there, and a measure that fails or runs high never
// raises the entry's size.
TEST_F(CleanupTest, WhatStaysIsMeasuredInTheTrashAfterARelaunch) {
    struct Case {
        const char* what;
        std::optional<qint64> measured;
        qint64 bytes;
    };
    // A measured size below the record replaces it; a failed measure, or one above the recorded
    // 10000, leaves 10000.
    for (const Case& c : QList<Case>{{"measured", 1234, 1234},
                                     {"cannot be measured", std::nullopt, 10000},
                                     {"measured above the recorded size", 99999, 10000}}) {
        SCOPED_TRACE(c.what);
        state.reset();
        QDir(home.file("Library/Caches")).removeRecursively();
        UserDefaults::standard().remove(AppState::historyKey);
        QStringList asked;
        // Records the paths asked for and returns the case's figure.
        services.measure = [&c, &asked](const QStringList& paths, std::stop_token) {
            asked = paths;
            return c.measured;
        };
        make();
        A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000), cache("Xcode", 5000)});
        pick({"Chrome", "Slack", "Xcode"});
        clean();
        const QString slackInTrash = state->history().at(0).trashPaths.at(1);
        // Only the 2000-byte item is blocked, so after the relaunch only its Trash copy is
        // measured.
        home.writeFile("Library/Caches/Slack/rebuilt.bin", 1);
        remake();
        restore(state->history().at(0).id);
        waitForRestore();
        EXPECT_EQ(asked, QStringList{slackInTrash});
        ASSERT_EQ(state->history().size(), 1);
        EXPECT_EQ(state->history().at(0).bytes, c.bytes);
        ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    }
}

TEST_F(CleanupTest, UndoNeverTakesAnEarlierUnrelatedRemoval) {
    // An entry from an earlier run, whose item is still in the Trash.
    home.writeFile(".fake-trash/old", 10);
    // A day-old entry whose item still sits in the scripted Trash; no undo record of this run
    // points to it.
    const HistoryEntry earlier{QUuid::createUuid(), world->now.addDays(-1),         10,      "old",
                               {home.file("old")},  {home.file(".fake-trash/old")}, {"old"}, false};
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument({earlier}));
    state.reset();
    make();
    A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000)});
    pick({"Chrome", "Slack"});
    clean();
    ASSERT_EQ(state->history().size(), 2);
    // Restored from the History screen: the entry goes, and the undo record with it.
    restore(state->history().at(0).id);
    waitForRestore();
    ASSERT_EQ(state->history().size(), 1);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    undo();
    EXPECT_EQ(spy.toasts().last(), "Nothing to undo.");
    // Undo must not fall back to the older entry: its item stays in the Trash.
    EXPECT_FALSE(QFileInfo::exists(home.file("old")));
}

TEST_F(CleanupTest, ARemovalRecordedWhileAnUndoRunsStaysUndoable) {
    Latch release;
    // Moves back wait on the latch, so the Undo stays in flight while a second cleanup runs.
    services.restoreFromTrash = heldBy(release, services.restoreFromTrash);
    state.reset();
    make();
    A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000)});
    pick({"Chrome"});
    clean();
    state->undoLastCleanup(); // Chrome's move back waits
    pick({"Slack"});
    clean();
    toastsBefore = spy.toasts().size();
    release.open();
    waitForRestore();
    // Finishing the older Undo must not clear the undo record the newer cleanup set.
    EXPECT_EQ(spy.toasts().last(), "Restored to the original locations · " + AppFormat::bytes(3000) + ".");
    // The newer removal is still the one Undo brings back.
    ASSERT_EQ(state->lastTrash().size(), 1);
    EXPECT_EQ(state->lastTrash().at(0).name, "Slack");
    EXPECT_EQ(state->lastCleanupBytes(), 2000);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    undo();
    waitForRestore();
    // Undo then brings back the newer removal, and both entries are gone.
    EXPECT_EQ(spy.toasts().last(), "Restored to the original locations · " + AppFormat::bytes(2000) + ".");
    EXPECT_TRUE(QFileInfo::exists(home.file("Library/Caches/Slack/data.bin")));
    EXPECT_TRUE(state->history().isEmpty());
}

TEST_F(CleanupTest, AlreadyRestoredAndUnknownEntries) {
    // An entry saved as already restored, its last field set.
    const HistoryEntry done{QUuid::createUuid(), world->now, 10, "done", {"/a"}, {"/t/a"}, {"a"}, true};
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument({done}));
    state.reset();
    make();
    state->restoreHistoryEntry(QUuid::createUuid());
    // An unknown id is ignored without a toast.
    EXPECT_TRUE(spy.toasts().isEmpty());
    state->restoreHistoryEntry(done.id);
    EXPECT_EQ(spy.toasts(), QStringList({"Already restored."}));
}

// Items moved inside the Trash (renamed, or trashed from there by another
// tool) are found by their original paths, with one look-up for the restore.
TEST_F(CleanupTest, ItemsWhoseTrashPathIsGoneAreLookedUpByOriginalPath) {
    pick({"Chrome", "Slack", "Xcode"});
    clean();
    const HistoryEntry entry = state->history().at(0);
    QHash<QString, QString> places;
    // Renames two of the three Trash copies and tells the scripted world their originals, so the
    // Trash's records still name them.
    for (const int i : {0, 2}) {
        const QString renamed = entry.trashPaths.at(i) + " renamed";
        ASSERT_TRUE(QDir().rename(entry.trashPaths.at(i), renamed));
        world->origins.insert(renamed, entry.paths.at(i));
        places.insert(entry.paths.at(i), renamed);
    }
    QList<QStringList> lookups;
    // The look-up finds items by original path and logs the paths of each call.
    services.findInTrash = [&lookups, places](const QStringList& originals, std::stop_token) {
        lookups.append(originals);
        QHash<QString, QString> found;
        for (const QString& original : originals)
            if (places.contains(original))
                found.insert(original, places.value(original));
        return found;
    };
    // A relaunch, so the restore has only the saved entry to go by.
    state.reset();
    make();
    restore(entry.id);
    waitForRestore();
    for (const QString& path : entry.paths)
        EXPECT_TRUE(QFileInfo::exists(path + "/data.bin")) << path.toStdString();
    EXPECT_TRUE(state->history().isEmpty());
    // A single look-up covered every path of the entry.
    EXPECT_EQ(lookups, QList<QStringList>{entry.paths});
}

// What the Trash says is checked again before an item moves: a look-up that
// names an item the Trash no longer records for that path moves nothing.
TEST_F(CleanupTest, AnItemFoundByLookUpMovesOnlyWhileItsRecordStillNamesIt) {
    pick({"Chrome"});
    clean();
    const HistoryEntry entry = state->history().at(0);
    const QString renamed = entry.trashPaths.at(0) + " renamed";
    ASSERT_TRUE(QDir().rename(entry.trashPaths.at(0), renamed));
    // The look-up names the renamed copy, but the world was never told its original, so the check
    // against the Trash's record fails.
    services.findInTrash = [&entry, renamed](const QStringList&, std::stop_token) {
        return QHash<QString, QString>{{entry.paths.at(0), renamed}};
    };
    state.reset();
    make();
    restore(entry.id);
    waitForRestore();
    EXPECT_EQ(spy.toasts().last(), "Those items are no longer in the Trash. Empty Trash may have removed them.");
    EXPECT_TRUE(QFileInfo::exists(renamed + "/data.bin"));
    // Not one move back was attempted.
    EXPECT_EQ(world->restores, 0);
}

// The preparation of a restore (existence checks, the Trash's records, the
// look-ups) and its moves all run off the main thread.
TEST_F(CleanupTest, ARestoreLeavesTheMainThreadFree) {
    pick({"Chrome", "Slack"});
    clean();
    // One Trash copy is deleted, so the restore must look it up and count it as missing.
    QDir(state->history().at(0).trashPaths.at(1)).removeRecursively();
    std::atomic<int> onMain = 0;
    // Wraps a service so each call counts whether it ran on the application's main thread.
    const auto offMain = [&onMain]<typename R, typename... Args>(std::function<R(Args...)> work) {
        return std::function<R(Args...)>([&onMain, work](Args... args) {
            onMain += QThread::currentThread() == QCoreApplication::instance()->thread();
            return work(args...);
        });
    };
    services.recordedOriginal = offMain(services.recordedOriginal);
    services.findInTrash = offMain(services.findInTrash);
    services.restoreFromTrash = offMain(services.restoreFromTrash);
    services.measure = offMain(services.measure);
    remake();
    restore(state->history().at(0).id);
    waitForRestore();
    // Only the 3000-byte item comes back; the deleted copy is counted as missing.
    EXPECT_EQ(spy.toasts().last(), "Restored 1 of 2 items to the original locations.");
    EXPECT_GE(world->trashLookups, 1);
    EXPECT_EQ(onMain, 0);
}

// Once the Trash is emptied, an unrelated item may take the freed name: the
// entry's recorded place then holds someone else's item, which stays put.
TEST_F(CleanupTest, ARestoreNeverTakesAnotherItemThatReusedTheTrashName) {
    useTheRealTrash();
    pick({"Slack"});
    clean();
    const HistoryEntry entry = state->history().at(0);
    const QString trashPath = entry.trashPaths.at(0);
    // Removing the item and its record frees that name in the Trash, which the next item of the
    // same name takes.
    ASSERT_TRUE(QDir(trashPath).removeRecursively());
    ASSERT_TRUE(QFile::remove(recordOf(trashPath)));
    home.writeFile("Documents/Slack/notes.txt", 10);
    // A different folder with the same name is trashed and lands at exactly the entry's recorded
    // place.
    ASSERT_EQ(Trash::moveToTrash(home.file("Documents/Slack")).trashPath, trashPath);

    restore(entry.id);
    waitForRestore();
    ASSERT_TRUE(testing_support::settle());
    EXPECT_EQ(spy.toasts().last(), "Those items are no longer in the Trash. Empty Trash may have removed them.");
    EXPECT_FALSE(QFileInfo::exists(home.file("Library/Caches/Slack")));
    EXPECT_TRUE(QFileInfo::exists(trashPath + "/notes.txt"));
    // The other item and its record are left in place, and the entry stays.
    EXPECT_TRUE(QFileInfo::exists(recordOf(trashPath)));
    EXPECT_EQ(state->history().size(), 1);
}

// A link goes to the Trash as the link, and a relative one that leads nowhere
// from there still comes back.
TEST_F(CleanupTest, ATrashedLinkComesBack) {
    // A relative link beside its target folder; inside the Trash its target would lead nowhere.
    ASSERT_TRUE(QFile::link("Chrome", home.file("Library/Caches/current")));
    A::setItems(*state,
                {finding("current", 10, CacheSafety::safe, CacheCategory::apps, home.file("Library/Caches/current"))});
    useTheRealTrash();
    state->selectSafeOnly();
    clean();
    ASSERT_EQ(state->history().size(), 1);
    EXPECT_FALSE(QFileInfo(home.file("Library/Caches/current")).isSymLink());

    undo();
    waitForRestore();
    EXPECT_EQ(spy.toasts().last(), "Restored to the original locations · " + AppFormat::bytes(10) + ".");
    // Back as a link that again resolves to the sibling folder, whose data is untouched.
    EXPECT_EQ(QFileInfo(home.file("Library/Caches/current")).symLinkTarget(), home.file("Library/Caches/Chrome"));
    EXPECT_TRUE(QFileInfo::exists(home.file("Library/Caches/Chrome/data.bin")));
}

// From Undo the sizes of what came back are known; after a relaunch they are
// not, and the run is ending, so nothing is measured and the size stays.
TEST_F(CleanupTest, AQuitStopsARestoreAfterTheItemInHandAndKeepsTheRestInHistory) {
    for (const bool afterRelaunch : {false, true}) {
        SCOPED_TRACE(afterRelaunch ? "after a relaunch" : "from Undo");
        UserDefaults::standard().remove(AppState::historyKey);
        // A name with non-ASCII characters and a tab goes through the live Trash like the others.
        A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000), cache("Odd name – ü\tx", 4000)});
        pick({"Chrome", "Slack", "Odd name – ü\tx"});
        useTheRealTrash();
        auto gate = std::make_shared<Latch>();
        auto begun = std::make_shared<std::atomic<int>>(0);
        // Each move back counts itself in begun and then waits on the gate.
        services.restoreFromTrash = heldBy(gate, begun, services.restoreFromTrash);
        remake();
        clean();
        ASSERT_EQ(state->history().size(), 1);
        const HistoryEntry cleaned = state->history().first();
        ASSERT_EQ(cleaned.paths.size(), 3);
        if (afterRelaunch) // the undo record of the cleanup goes with the run
            remake();
        const int measuresBefore = world->measures;
        restore(cleaned.id);
        // The first item's move back has started and is held.
        ASSERT_TRUE(testing_support::waitUntil([&] { return *begun == 1; }));
        state->stopForQuit();
        EXPECT_TRUE(state->hasRemovalInFlight()); // the quit waits for it
        gate->open();
        // Opening the gate lets the item in hand finish; the quit stops the rest.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !state->hasRemovalInFlight(); }));

        EXPECT_EQ(*begun, 1);
        EXPECT_TRUE(QFileInfo::exists(cleaned.paths[0] + "/data.bin"));
        ASSERT_EQ(state->history().size(), 1);
        const HistoryEntry kept = state->history().first();
        EXPECT_EQ(kept.id, cleaned.id);
        EXPECT_EQ(kept.paths, cleaned.paths.mid(1));
        EXPECT_EQ(kept.trashPaths, cleaned.trashPaths.mid(1));
        // From Undo the sizes are known, so 9000 − 3000 = 6000; after a relaunch the recorded 9000
        // stays, because measuring is skipped.
        EXPECT_EQ(kept.bytes, afterRelaunch ? 9000 : 6000);
        EXPECT_EQ(world->measures, measuresBefore);
        EXPECT_EQ(decodeHistoryDocument(*UserDefaults::standard().data(AppState::historyKey)),
                  QList<HistoryEntry>{kept}); // saved
        for (const QString& trashPath : kept.trashPaths)
            EXPECT_TRUE(QFileInfo::exists(trashPath + "/data.bin")) << trashPath.toStdString();
        // Nothing new starts once the run is ending.
        restore(kept.id);
        // The restore asked for after the quit did not start, nor did a rescan.
        EXPECT_FALSE(state->hasRemovalInFlight());
        EXPECT_FALSE(state->isScanning());
        // A new state for the next pass, whose run has not been stopped.
        remake();
    }
}

// After a relaunch, with the entry's Trash places lost, each item is looked up
// by its original path in a Trash of 100,000 records. The quit comes while
// that reading is under way: the reading goes no further, and a look-up cut
// short never passes for items missing from the Trash.
TEST_F(CleanupTest, AQuitWhileARestoreReadsALargeTrashEndsTheReadingAndMovesNothing) {
    A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000), cache("Odd name – ü\tx", 4000)});
    pick({"Chrome", "Slack", "Odd name – ü\tx"});
    useTheRealTrash();
    clean();
    ASSERT_EQ(state->history().size(), 1);
    // The entry is saved without its Trash paths, so after the relaunch every item must be found
    // by its original path.
    HistoryEntry entry = state->history().first();
    ASSERT_EQ(entry.paths.size(), 3);
    const QStringList trashPaths = entry.trashPaths;
    entry.trashPaths.clear();
    UserDefaults::standard().setData(AppState::historyKey, encodeHistoryDocument({entry}));

    // Records of other items, as hard links of a few records (a file system
    // allows some 65,000 links to one): a large Trash without the disk space
    // of one.
    constexpr int kRecords = 100000;
    // One real record for every 50,000 names, the rest hard links to it: 100,000 / 50,000 = 2 real
    // files.
    constexpr int kLinksPerRecord = 50000;
    const QString info = QFileInfo(recordOf(trashPaths.first())).path();
    QByteArray other;
    for (int i = 0; i < kRecords; ++i) {
        const QByteArray name = QFile::encodeName(info + QStringLiteral("/other %1.trashinfo").arg(i));
        if (i % kLinksPerRecord == 0) {
            QFile record(QFile::decodeName(name));
            ASSERT_TRUE(record.open(QIODevice::WriteOnly));
            record.write("[Trash Info]\nPath=" + QFile::encodeName(home.file("gone/other")) +
                         "\nDeletionDate=2024-01-01T00:00:00\n");
            other = name;
        } else {
            // ::link returns 0 on success; on failure the index is printed.
            ASSERT_EQ(::link(other.constData(), name.constData()), 0) << i;
        }
    }

    constexpr int kHeldAt = 1000;
    auto read = std::make_shared<std::atomic<int>>(0);
    auto quitSeen = std::make_shared<std::atomic<bool>>(false);
    // Uses the live reader, whose per-record callback counts reads and, at the 1000th, blocks
    // until the quit.
    services.findInTrash = [read, quitSeen](const QStringList& originals, std::stop_token stop) {
        return Trash::detail::findByOriginalPaths(originals, stop, [read, quitSeen, stop] {
            if (++*read == kHeldAt)
                *quitSeen = waitForQuit(stop);
        });
    };
    const int measuresBefore = world->measures;
    remake();
    restore(entry.id);
    // The reading is held at 1000 records when the quit comes.
    ASSERT_TRUE(testing_support::waitUntil([&] { return *read >= kHeldAt; }));
    state->stopForQuit();
    EXPECT_TRUE(state->hasRemovalInFlight());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->hasRemovalInFlight(); }));

    EXPECT_TRUE(*quitSeen);
    // Fewer than 2000 reads means the reading stopped soon after the quit, far short of 100,000.
    EXPECT_LT(*read, 2 * kHeldAt); // of more than 100,000
    // The entry and its saved copy are unchanged, still without Trash paths.
    EXPECT_EQ(state->history(), QList<HistoryEntry>{entry});
    EXPECT_EQ(decodeHistoryDocument(*UserDefaults::standard().data(AppState::historyKey)), QList<HistoryEntry>{entry});
    for (qsizetype i = 0; i < entry.paths.size(); ++i) {
        SCOPED_TRACE(entry.paths[i].toStdString());
        EXPECT_FALSE(QFileInfo::exists(entry.paths[i]));
        EXPECT_TRUE(QFileInfo::exists(trashPaths[i] + "/data.bin"));
        // Every item stays in the Trash, and its record still names its original path.
        EXPECT_EQ(Trash::originalPathOf(trashPaths[i]), entry.paths[i]);
    }
    // The quit came before any item was tried: no word on what the Trash holds.
    for (const QString& toast : spy.toasts())
        EXPECT_FALSE(toast.contains("no longer in the Trash") || toast.contains("Could not restore"))
            << toast.toStdString();
    // Nothing was measured, and no rescan was started.
    EXPECT_EQ(world->measures, measuresBefore);
    EXPECT_FALSE(state->isScanning());
}

// After a relaunch what stays in the Trash is measured there; the quit ends
// that measuring, and the entry keeps its recorded size.
TEST_F(CleanupTest, AQuitWhileARestoreMeasuresWhatStayedEndsTheMeasuring) {
    pick({"Chrome", "Slack", "Xcode"});
    clean();
    const HistoryEntry cleaned = state->history().first();
    ASSERT_EQ(cleaned.bytes, 10000);
    home.writeFile("Library/Caches/Slack/rebuilt.bin", 1); // Slack's place is taken
    auto begun = std::make_shared<std::atomic<int>>(0);
    auto quitSeen = std::make_shared<std::atomic<bool>>(false);
    // Starts at -1, so a nullopt afterwards proves the measure ran and gave no figure.
    auto figure = std::make_shared<std::optional<qint64>>(-1);
    services.measure = [begun, quitSeen, figure](const QStringList& paths, std::stop_token stop) {
        ++*begun;
        *quitSeen = waitForQuit(stop);
        *figure = AppServices::live().measure(paths, stop);
        return *figure;
    };
    remake();
    restore(cleaned.id);
    ASSERT_TRUE(testing_support::waitUntil([&] { return *begun == 1; }));
    state->stopForQuit();
    EXPECT_TRUE(state->hasRemovalInFlight());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->hasRemovalInFlight(); }));

    EXPECT_TRUE(*quitSeen);
    EXPECT_EQ(*figure, std::nullopt); // the tool was ended, or never started
    ASSERT_EQ(state->history().size(), 1);
    const HistoryEntry kept = state->history().first();
    EXPECT_EQ(kept.paths, QStringList{cleaned.paths.at(1)});
    // The kept entry holds only the blocked item and keeps the recorded 10000, as the measure gave
    // no figure.
    EXPECT_EQ(kept.bytes, 10000);
    EXPECT_TRUE(QFileInfo::exists(kept.trashPaths.value(0) + "/data.bin"));
}

TEST_F(CleanupTest, AQuitStopsTheCleanupAfterTheItemInHandAndRecordsWhatMoved) {
    A::setItems(*state, {cache("Chrome", 3000), cache("Slack", 2000), cache("Odd name – ü\tx", 4000)});
    pick({"Chrome", "Slack", "Odd name – ü\tx"});
    useTheRealTrash();
    auto gate = std::make_shared<Latch>();
    auto begun = std::make_shared<std::atomic<int>>(0);
    // Each move to the Trash counts itself and waits on the gate.
    services.moveFindingToTrash = heldBy(gate, begun, services.moveFindingToTrash);
    remake();
    bool done = false;
    state->performCleanup(true, [&done] { done = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return *begun == 1; }));
    state->stopForQuit();
    EXPECT_TRUE(state->hasRemovalInFlight()); // it still has to report what moved
    gate->open();
    ASSERT_TRUE(testing_support::waitUntil([&done] { return done; }));

    // Only the first move began; the quit stopped the rest.
    EXPECT_EQ(*begun, 1);
    EXPECT_FALSE(state->isCleaning());
    const QString chrome = home.file("Library/Caches/Chrome");
    ASSERT_EQ(state->history().size(), 1);
    const HistoryEntry entry = state->history().first();
    EXPECT_EQ(entry.paths, QStringList{chrome});
    EXPECT_EQ(entry.bytes, 3000);
    EXPECT_EQ(decodeHistoryDocument(*UserDefaults::standard().data(AppState::historyKey)),
              QList<HistoryEntry>{entry}); // saved
    // The run's undo record covers the one moved item.
    EXPECT_EQ(state->lastTrash().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(chrome));
    EXPECT_TRUE(QFileInfo::exists(entry.trashPaths.value(0) + "/data.bin"));
    // What the cleanup did not reach stays where it was, listed and picked.
    for (const QString name : {"Slack", "Odd name – ü\tx"}) {
        EXPECT_TRUE(QFileInfo::exists(home.file("Library/Caches/" + name + "/data.bin"))) << name.toStdString();
        EXPECT_TRUE(state->selected().contains(item(name).id));
    }
    // Items the quit left untouched are no failures: one toast and no alert.
    EXPECT_EQ(spy.toasts(), QStringList{"Moved " + AppFormat::bytes(3000) + " to the Trash."});
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(CleanupTest, ACleanupRefusesWhileAScanRuns) {
    pick({"Chrome", "Slack"});
    Latch release;
    // The scan is held, so the cleanup is asked for while it runs.
    services.scanCaches = heldBy(release, services.scanCaches);
    remake();
    const QList<CacheItem> items = state->items();
    const QSet<QUuid> picks = state->selected();
    state->startScan();
    A::setItems(*state, items); // the scan cleared them
    A::setSelected(*state, picks);
    bool called = false;
    state->performCleanup(true, [&called] { called = true; });
    // Completion is called at once, and nothing starts.
    EXPECT_TRUE(called);
    EXPECT_FALSE(state->isCleaning());
    release.open();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    EXPECT_TRUE(state->history().isEmpty());
    // Once the scan ends, nothing has been moved or recorded.
    EXPECT_TRUE(QFileInfo::exists(home.file("Library/Caches/Chrome/data.bin")));
}

TEST_F(CleanupTest, ASecondCleanupWhileOneRunsMovesNothing) {
    pick({"Chrome"});
    Latch release;
    // The first cleanup's move is held, keeping it in flight.
    services.moveFindingToTrash = heldBy(release, services.moveFindingToTrash);
    remake();
    bool first = false;
    state->performCleanup(true, [&first] { first = true; });
    EXPECT_TRUE(state->hasRemovalInFlight());
    bool second = false;
    state->performCleanup(true, [&second] { second = true; });
    // The second request completes at once while the first is still waiting.
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    release.open();
    ASSERT_TRUE(testing_support::waitUntil([&first] { return first; }));
    // The scripted world recorded one move, the first cleanup's.
    EXPECT_EQ(world->origins.size(), 1);
    EXPECT_FALSE(state->hasRemovalInFlight());
    EXPECT_EQ(state->history().size(), 1);
}

TEST_F(CleanupTest, ARestoreInFlightIsVisibleForItsEntryOnly) {
    pick({"Chrome", "Slack"});
    clean();
    const QUuid id = state->history().at(0).id;
    Latch release;
    services.restoreFromTrash = heldBy(release, services.restoreFromTrash);
    remake();
    EXPECT_FALSE(state->hasRemovalInFlight());
    restore(id);
    // In flight only for the restored entry's id, and counted as a removal in flight.
    EXPECT_TRUE(state->isRestoring(id));
    EXPECT_FALSE(state->isRestoring(QUuid::createUuid()));
    EXPECT_TRUE(state->hasRemovalInFlight());
    release.open();
    waitForRestore();
    EXPECT_FALSE(state->isRestoring(id));
    EXPECT_FALSE(state->hasRemovalInFlight());
}

TEST_F(CleanupTest, ASecondPressWhileRestoringIsIgnored) {
    pick({"Chrome", "Slack"});
    clean();
    Latch release;
    services.restoreFromTrash = heldBy(release, services.restoreFromTrash);
    const QList<HistoryEntry> history = state->history();
    remake();
    restore(history.at(0).id);
    // A second press for the same entry while the first restore waits.
    state->restoreHistoryEntry(history.at(0).id);
    release.open();
    waitForRestore();
    ASSERT_TRUE(testing_support::settle()); // a second restore would have told by now
    // Two moves back, one for each of the entry's two items, show the second press started none,
    // and only one toast came.
    EXPECT_EQ(world->restores, 2);
    EXPECT_EQ(spy.toasts().size(), toastsBefore + 1);
}

} // namespace
