/*
 * Tests how AppState moves picked large files to the Trash and uninstalls apps. It covers toggled
 * picks, refusals, partial or empty recycle results, how moved paths are matched to picks, a quit
 * during a recycle, and which folders an app may be removed from. It also checks the history
 * entries, undo and the stored scan that each removal updates. RemovalTest builds a state in
 * SetUp. Tests that replace services.recycle reset and make the state again so that the new
 * service is used. Result captures what a removal's completion callback reports.
 */
#include "app/app_state_fixture.h"
#include "engine/scan_cache.h"

namespace {

using A = AppStateTestAccess;

struct Result {
    bool called = false;
    // Starts at -1 so that a callback never made cannot pass for a report of 0 bytes.
    qint64 bytes = -1;
    std::optional<QString> message;
};

class RemovalTest : public AppStateTest {
protected:
    void SetUp() override {
        AppStateTest::SetUp();
        make();
    }
    // Writes a real file under home and lists it with an id from its path and the location "~".
    LargeFileItem file(const QString& relative, qint64 bytes) {
        const QString full = home.writeFile(relative, bytes);
        return LargeFileItem{
            LargeFileItem::stableID(full), QFileInfo(full).fileName(), "~", full, bytes, "1 year", "Movie"};
    }
    // Does not create the bundle. The name is completeBaseName, so "Studio.app.old" becomes
    // "Studio.app".
    AppLeftover app(const QString& bundlePath, qint64 bytes) {
        return AppLeftover{LargeFileItem::stableID(bundlePath),
                           QFileInfo(bundlePath).completeBaseName(),
                           bytes,
                           0,
                           "today",
                           bundlePath};
    }
    // Toggles every listed file, so it picks all of them only when none is picked yet.
    void pickAll() {
        for (const LargeFileItem& f : state->largeFiles())
            state->toggleLargeFileSelection(f.id);
    }
    // The large-file removal may report later, so this waits until its callback has run.
    Result trashLargeFiles() {
        Result r;
        state->trashSelectedLargeFiles([&r](qint64 bytes, const std::optional<QString>& message) {
            r = {true, bytes, message};
        });
        EXPECT_TRUE(testing_support::waitUntil([&r] { return r.called; }));
        return r;
    }
    Result uninstall(const AppLeftover& a) {
        Result r;
        state->uninstallApp(a, [&r](qint64 bytes, const std::optional<QString>& message) {
            r = {true, bytes, message};
        });
        // An uninstall reports before uninstallApp returns, so no wait is needed.
        EXPECT_TRUE(r.called); // before it returns
        return r;
    }
    // The lists of the stored scan, as names.
    static QStringList storedNames(const std::function<QStringList(const ScanCache&)>& names) {
        const std::optional<ScanCache> stored =
            decodeScanCacheDocument(UserDefaults::standard().data(AppState::scanCacheKey).value_or(QByteArray()));
        // With no decodable document, "(none stored)" is returned so that a comparison against
        // names fails visibly.
        return stored ? names(*stored) : QStringList{"(none stored)"};
    }
    static QStringList storedLargeFiles() {
        return storedNames([](const ScanCache& c) {
            QStringList out;
            for (const LargeFileItem& f : c.largeFiles)
                out.append(f.name);
            return out;
        });
    }
    static QStringList storedApps() {
        return storedNames([](const ScanCache& c) {
            QStringList out;
            for (const AppLeftover& a : c.apps)
                out.append(a.name);
            return out;
        });
    }
    QStringList largeFileNames() {
        QStringList out;
        for (const LargeFileItem& f : state->largeFiles())
            out.append(f.name);
        return out;
    }
};

TEST_F(RemovalTest, PicksToggleAndCountOnlyListedFiles) {
    const LargeFileItem a = file("Movies/a.mov", 100);
    A::setLargeFiles(*state, {a, file("Movies/b.mov", 20)});
    state->toggleLargeFileSelection(a.id);
    // An unlisted id is kept in the selection but adds no bytes. After a is toggled off, the
    // selection still holds 1 id.
    state->toggleLargeFileSelection(QUuid::createUuid());
    EXPECT_EQ(state->largeFileSelectedBytes(), 100);
    state->toggleLargeFileSelection(a.id);
    EXPECT_EQ(state->largeFileSelectedBytes(), 0);
    EXPECT_EQ(state->largeFileSelection().size(), 1);
    // The three toggles lead to three stateChanged notifications.
    EXPECT_EQ(spy.count(Notifications::stateChanged), 3);
}

TEST_F(RemovalTest, RefusalsChangeNothing) {
    // With nothing picked, the removal refuses before any other check.
    EXPECT_EQ(trashLargeFiles().message, "Nothing selected.");
    const LargeFileItem gone = file("Movies/gone.mov", 5);
    QFile::remove(gone.fullPath);
    QTemporaryDir outside;
    QFile(outside.filePath("x.mov")).open(QIODevice::WriteOnly);
    const LargeFileItem elsewhere{
        LargeFileItem::stableID(outside.filePath("x.mov")), "x.mov", "/", outside.filePath("x.mov"), 5, "", ""};
    A::setLargeFiles(*state, {gone, elsewhere});
    pickAll();
    const Result r = trashLargeFiles();
    EXPECT_EQ(r.bytes, 0);
    EXPECT_EQ(r.message, "Those files are no longer on disk.");
    EXPECT_EQ(state->largeFiles().size(), 2);
    EXPECT_TRUE(state->history().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("x.mov")));
}

TEST_F(RemovalTest, APartialRecycleRemovesWhatMovedAndKeepsTheRest) {
    const LargeFileItem a = file("Movies/a.mov", 100), b = file("Downloads/b.zip", 30), c = file("Movies/c.mov", 7);
    A::setLargeFiles(*state, {a, b, c});
    // Stores a scan first so the removal has a stored document to update.
    state->saveScanCache(); // as the load of the list does
    pickAll();
    world->refusedPaths = {b.fullPath};
    const Result r = trashLargeFiles();
    // b.zip is refused, so a.mov and c.mov move: 100 + 7 = 107 bytes.
    EXPECT_EQ(r.bytes, 107);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(largeFileNames(), QStringList({"b.zip"}));
    // The refused file stays listed and stays picked.
    EXPECT_EQ(state->largeFileSelection(), QSet<QUuid>{b.id});
    ASSERT_EQ(state->history().size(), 1);
    EXPECT_EQ(state->history().at(0).summary, "a.mov, c.mov");
    EXPECT_EQ(state->history().at(0).paths, QStringList({a.fullPath, c.fullPath}));
    EXPECT_EQ(state->lastTrash().at(0).bytes, 100);
    EXPECT_EQ(storedLargeFiles(), QStringList({"b.zip"}));
    // Undo brings them back like a cleanup.
    state->undoLastCleanup();
    // The restore runs asynchronously, so the test waits for the file to reappear and then for the
    // rescan that follows.
    ASSERT_TRUE(testing_support::waitUntil([] { return QFileInfo::exists(QDir::homePath() + "/Movies/a.mov"); }));
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
}

// Large-file removals set no busy flag of their own, but count as a removal in flight.
TEST_F(RemovalTest, ALargeFileRemovalIsInFlightUntilItReports) {
    Latch release;
    // The recycle service waits on the latch, keeping the removal in flight until release.open().
    services.recycle = heldBy(release, services.recycle);
    make();
    A::setLargeFiles(*state, {file("Movies/a.mov", 100)});
    pickAll();
    Result r;
    state->trashSelectedLargeFiles([this, &r](qint64 bytes, const std::optional<QString>& message) {
        // By the time the callback runs, the removal no longer counts as in flight.
        EXPECT_FALSE(state->hasRemovalInFlight());
        r = {true, bytes, message};
    });
    EXPECT_TRUE(state->hasRemovalInFlight());
    EXPECT_FALSE(state->isBusy());
    release.open();
    ASSERT_TRUE(testing_support::waitUntil([&r] { return r.called; }));
    EXPECT_EQ(r.bytes, 100);
    EXPECT_FALSE(state->hasRemovalInFlight());

    // A refusal never counts as in flight.
    state->trashSelectedLargeFiles([](qint64, const std::optional<QString>&) {});
    EXPECT_FALSE(state->hasRemovalInFlight());
}

// A quit while the recycle call is in hand must not set off the second pass,
// which would move every file one by one.
TEST_F(RemovalTest, AQuitDuringARecycleThatMovedNothingStartsNoSecondPass) {
    const LargeFileItem a = file("Movies/a.mov", 100), b = file("Movies/b.mov", 30);
    auto release = std::make_shared<Latch>();
    auto entered = std::make_shared<std::atomic<bool>>(false);
    // A stub that records entry, blocks until released, and then reports nothing moved with a
    // message, as a refused batch does.
    services.recycle = [release, entered](const QStringList&, std::stop_token) {
        *entered = true;
        release->wait();
        return RecycleOutcome{{}, QStringLiteral("The operation was refused.")};
    };
    make();
    A::setLargeFiles(*state, {a, b});
    pickAll();
    Result r;
    state->trashSelectedLargeFiles([&r](qint64 bytes, const std::optional<QString>& message) {
        r = {true, bytes, message};
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return entered->load(); }));
    state->stopForQuit();
    release->open();
    ASSERT_TRUE(testing_support::waitUntil([&r] { return r.called; }));
    EXPECT_EQ(r.bytes, 0);
    // world->origins stays empty, showing that no one-by-one move was made after the quit.
    EXPECT_TRUE(world->origins.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a.fullPath));
    EXPECT_TRUE(QFileInfo::exists(b.fullPath));
    EXPECT_TRUE(state->history().isEmpty());

    // The real recycle call begins no move once stopped either.
    std::stop_source stopped;
    stopped.request_stop();
    // The live service, given an already stopped token, moves nothing, and a.mov is left in place.
    EXPECT_TRUE(AppServices::live().recycle({a.fullPath}, stopped.get_token()).moved.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a.fullPath));
}

TEST_F(RemovalTest, RecycleResultsMatchAtPathBoundariesAndCreditEachFileOnce) {
    const LargeFileItem film = file("Movies/film2.mov", 50), other = file("Movies/other.mov", 9);
    home.writeFile("Movies/Project.fcpbundle/data", 40);
    const LargeFileItem bundle{LargeFileItem::stableID(home.file("Movies/Project.fcpbundle")),
                               "Project.fcpbundle",
                               "~/Movies",
                               home.file("Movies/Project.fcpbundle"),
                               40,
                               "",
                               "Package"};
    services.recycle = [this](const QStringList&, std::stop_token) {
        RecycleOutcome outcome;
        // Matches are expected at path boundaries only, so "Movies/film" does not count for
        // film2.mov.
        outcome.moved = {{home.file("Movies/film"), "/t/1"},                    // not film2.mov
                         {home.file("Movies/Project.fcpbundle/data"), "/t/2"},  // inside the picked package
                         {home.file("Movies/Project.fcpbundle/other"), "/t/3"}, // the same package again
                         {home.file("Movies/other.mov"), "/t/4"}};
        return outcome;
    };
    state.reset();
    make();
    A::setLargeFiles(*state, {film, bundle, other});
    pickAll();
    const Result r = trashLargeFiles();
    // The package is credited once with its 40 listed bytes, plus 9 for other.mov, giving 49.
    EXPECT_EQ(r.bytes, 49);
    EXPECT_EQ(largeFileNames(), QStringList({"film2.mov"}));
    const HistoryEntry entry = state->history().at(0);
    EXPECT_EQ(entry.names, QStringList({"data", "other.mov"}));
    // Only the package's first moved path, /t/2, is recorded. /t/3 goes unrecorded.
    EXPECT_EQ(entry.trashPaths, QStringList({"/t/2", "/t/4"}));
    EXPECT_EQ(entry.paths, QStringList({home.file("Movies/Project.fcpbundle/data"), home.file("Movies/other.mov")}));
}

TEST_F(RemovalTest, WhenTheRecycleCallMovesNothingEachFileIsTriedAlone) {
    const LargeFileItem a = file("Movies/a.mov", 100), b = file("Movies/b.mov", 30);
    // A recycle that moves nothing triggers the one-by-one pass through the world, where a.mov is
    // refused and b.mov moves.
    services.recycle = [](const QStringList&, std::stop_token) {
        return RecycleOutcome{{}, QStringLiteral("The operation was refused.")};
    };
    state.reset();
    make();
    A::setLargeFiles(*state, {a, b});
    pickAll();
    world->refusedPaths = {a.fullPath};
    Result r = trashLargeFiles();
    EXPECT_EQ(r.bytes, 30);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(state->history().at(0).names, QStringList({"b.mov"}));

    world->refusedPaths = {a.fullPath};
    // Only a.mov is left picked. The one-by-one pass refuses it too, so the recycle call's own
    // message is reported.
    r = trashLargeFiles();
    EXPECT_EQ(r.bytes, 0);
    EXPECT_EQ(r.message, "The operation was refused.");

    // An empty outcome, with nothing moved and no message, is reported as the Trash being blocked
    // by macOS privacy settings.
    services.recycle = [](const QStringList&, std::stop_token) { return RecycleOutcome{}; };
    state.reset();
    make();
    A::setLargeFiles(*state, {a});
    pickAll();
    r = trashLargeFiles();
    EXPECT_EQ(
        r.message,
        "macOS blocked Trash. Allow Files and Folders access for Duskmere in System Settings → Privacy & Security.");
    EXPECT_EQ(state->largeFiles().size(), 1);
}

TEST_F(RemovalTest, UninstallOnlyFromTheApplicationFolders) {
    const AppLeftover system = app("/System/Applications/Mail.app", 10);
    A::setApps(*state, {system});
    const Result r = uninstall(system);
    EXPECT_EQ(r.bytes, 0);
    EXPECT_EQ(r.message, "System apps can’t be moved to the Trash from Duskmere.");
    EXPECT_EQ(state->apps().size(), 1);
    // "Applications.old" under home is refused as well, so only the folder named exactly is
    // accepted.
    EXPECT_EQ(uninstall(app(home.file("Applications.old/X.app"), 1)).message,
              "System apps can’t be moved to the Trash from Duskmere.");
}

TEST_F(RemovalTest, UninstallMovesTheBundleAndTheAppsInsideIt) {
    home.writeFile("Applications/Studio.app/Contents/MacOS/studio", 100);
    home.writeFile("Applications/Studio.app/Contents/Helpers/Helper.app/x", 5);
    const AppLeftover studio = app(home.file("Applications/Studio.app"), 105);
    const AppLeftover helper = app(home.file("Applications/Studio.app/Contents/Helpers/Helper.app"), 5);
    const AppLeftover neighbour = app(home.file("Applications/Studio.app.old"), 3);
    A::setApps(*state, {studio, helper, neighbour});
    // Stores a scan first so the uninstall has a stored document to update.
    state->saveScanCache(); // as the load of the list does
    const Result r = uninstall(studio);
    // The result is Studio's listed 105 bytes; the helper's 5 bytes are not added.
    EXPECT_EQ(r.bytes, 105);
    EXPECT_FALSE(r.message);
    // The helper lies inside the removed bundle and leaves the list. The neighbour only shares a
    // name prefix and stays.
    EXPECT_EQ(state->apps(), QList<AppLeftover>{neighbour});
    EXPECT_FALSE(QFileInfo::exists(studio.bundlePath));
    ASSERT_EQ(state->history().size(), 1);
    EXPECT_EQ(state->history().at(0).summary, "Studio and leftovers");
    // The neighbour's name is "Studio.app", because completeBaseName drops only ".old".
    EXPECT_EQ(storedApps(), QStringList({"Studio.app"}));

    // The bundle is back before the restore reports on the main thread: wait for its toast.
    const qsizetype toasts = spy.toasts().size();
    state->undoLastCleanup();
    ASSERT_TRUE(testing_support::waitUntil([&] { return spy.toasts().size() > toasts; }));
    EXPECT_TRUE(QFileInfo::exists(studio.bundlePath));
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isScanning(); }));
    // After the undo, the restored entry has left the history.
    EXPECT_TRUE(state->history().isEmpty());
}

TEST_F(RemovalTest, UninstallOfARowPassedStraightFromTheList) {
    // The caller may hand over the listed row itself; removing rows must not
    // change the app this uninstall reports on.
    home.writeFile("Applications/First.app/x", 10);
    home.writeFile("Applications/Second.app/x", 20);
    A::setApps(*state, {app(home.file("Applications/First.app"), 10), app(home.file("Applications/Second.app"), 20)});
    const Result r = uninstall(state->apps().at(0));
    EXPECT_EQ(r.bytes, 10);
    ASSERT_EQ(state->apps().size(), 1);
    EXPECT_EQ(state->apps().at(0).name, "Second");
    ASSERT_EQ(state->history().size(), 1);
    EXPECT_EQ(state->history().at(0).summary, "First and leftovers");
}

TEST_F(RemovalTest, AnAppOfUnknownSizeIsStillUndoable) {
    home.writeFile("Applications/Big.app/x", 10);
    // A size of 0 still yields a history entry and a trash record, so the uninstall can be undone.
    const AppLeftover big = app(home.file("Applications/Big.app"), 0);
    A::setApps(*state, {big});
    EXPECT_EQ(uninstall(big).bytes, 0);
    ASSERT_EQ(state->history().size(), 1);
    EXPECT_EQ(state->lastTrash().size(), 1);
}

TEST_F(RemovalTest, AnAppAlreadyGoneLeavesTheList) {
    const AppLeftover gone = app(home.file("Applications/Gone.app"), 10);
    A::setApps(*state, {gone});
    // Stores a scan first so that dropping the app also shows in the stored document.
    state->saveScanCache(); // as the load of the list does
    const Result r = uninstall(gone);
    EXPECT_EQ(r.bytes, 0);
    // The missing bundle is reported and dropped from the list and the stored scan, with no
    // history entry.
    EXPECT_EQ(r.message, "That app is no longer on disk.");
    EXPECT_TRUE(state->apps().isEmpty());
    EXPECT_TRUE(state->history().isEmpty());
    EXPECT_EQ(storedApps(), QStringList());
}

TEST_F(RemovalTest, AFailedMoveReportsItsMessage) {
    home.writeFile("Applications/Locked.app/x", 10);
    const AppLeftover locked = app(home.file("Applications/Locked.app"), 10);
    A::setApps(*state, {locked});
    // The world refuses this bundle's move. Its message is passed on, and the app stays listed.
    world->refusedPaths = {locked.bundlePath};
    const Result r = uninstall(locked);
    EXPECT_EQ(r.message, "Refused: " + locked.bundlePath);
    EXPECT_EQ(state->apps().size(), 1);
    EXPECT_TRUE(state->history().isEmpty());
}

} // namespace
