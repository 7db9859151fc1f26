/*
 * Checks AppState's derived views over findings, apps and large files put straight into the state,
 * with no probe: filter, search and order, byte sums, picks and the cleanup gate, the inspected
 * item, navigation, protected paths and notification payloads. The fixture sets five findings
 * after make() and clears the spy, so each test counts only the posts its own calls cause. The
 * helpers derive IDs from paths with stableID.
 */
#include "app/app_state_fixture.h"

namespace {

using A = AppStateTestAccess;

// Names in list order, so an order of findings can be compared in one line.
QStringList names(const QList<CacheItem>& items) {
    QStringList out;
    for (const CacheItem& item : items)
        out.append(item.name);
    return out;
}

// The name is the bundle's file name without its last suffix, so /Applications/Xcode.app gives
// Xcode.
AppLeftover appAt(const QString& bundlePath, qint64 bytes) {
    return AppLeftover{LargeFileItem::stableID(bundlePath),
                       QFileInfo(bundlePath).completeBaseName(),
                       bytes,
                       0,
                       QStringLiteral("today"),
                       bundlePath};
}

// The full path is folder/name and the ID comes from it, so equal folder and name give equal IDs.
LargeFileItem largeFile(const QString& name, const QString& kind, const QString& folder, qint64 bytes) {
    const QString full = folder + "/" + name;
    return LargeFileItem{LargeFileItem::stableID(full), name, folder, full, bytes, QStringLiteral("3 months"), kind};
}

class AppStateCoreTest : public AppStateTest {
protected:
    // Everyday: Safari 10, Slack 30, Spotify 30 (ask first); Builders: npm 50, Xcode 20.
    void SetUp() override {
        AppStateTest::SetUp();
        make();
        A::setItems(
            *state,
            {
                finding("Safari", 10, CacheSafety::safe, CacheCategory::browser, "/u/Library/Caches/com.apple.Safari"),
                finding("npm cache", 50, CacheSafety::safe, CacheCategory::developer, "/u/.npm/_cacache"),
                finding("Slack", 30, CacheSafety::safe, CacheCategory::apps, "/u/Library/Caches/com.tinyspeck.slack"),
                finding("Xcode DerivedData", 20, CacheSafety::askFirst, CacheCategory::optionalLarge,
                        "/u/Library/Developer/Xcode"),
                finding("Spotify", 30, CacheSafety::askFirst, CacheCategory::apps,
                        "/u/Library/Caches/com.spotify.client"),
            });
        spy.clear();
    }
    // Throws when no finding has that name, because a reference must point at a real item.
    const CacheItem& item(const QString& name) {
        for (const CacheItem& i : state->items())
            if (i.name == name)
                return i;
        throw std::runtime_error("no such finding");
    }
};

// Browser and apps findings form the everyday group, and developer and optionalLarge ones form the
// builders group. Everyday comes first, each group by size descending, so Slack and Spotify at 30
// keep their list order.
TEST_F(AppStateCoreTest, VisibleItemsFilterSearchAndOrder) {
    struct Case {
        const char* what;
        std::optional<CleanGroup> filter;
        QString search;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"everyday by size then builders, ties keep list order",
         std::nullopt,
         "",
         {"Slack", "Spotify", "Safari", "npm cache", "Xcode DerivedData"}},
        {"builders filter", CleanGroup::builders, "", {"npm cache", "Xcode DerivedData"}},
        {"everyday filter", CleanGroup::everyday, "", {"Slack", "Spotify", "Safari"}},
        {"upper-case search matches lower-case name", std::nullopt, "SLACK", {"Slack"}},
        {"search in the kind name",
         std::nullopt,
         "CACH",
         {"Slack", "Spotify", "Safari", "npm cache", "Xcode DerivedData"}},
        {"search in the path", std::nullopt, "tinyspeck", {"Slack"}},
        {"search within the filter", CleanGroup::builders, "Xcode", {"Xcode DerivedData"}},
        {"spaces only match texts holding spaces", std::nullopt, " ", {"npm cache", "Xcode DerivedData"}},
        {"two spaces match nothing", std::nullopt, "  ", {}},
    };
    // Search is case-insensitive and not trimmed: one space matches only texts holding a space,
    // and two match nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state->setFilter(c.filter);
        state->setSearch(c.search);
        EXPECT_EQ(names(state->visibleItems()), c.expected);
    }
}

TEST_F(AppStateCoreTest, SumsAndGroups) {
    // 140 is all five; safe 90 = Safari 10 + npm 50 + Slack 30; everyday 70 = 10 + 30 + 30;
    // builders 70 = 50 + 20.
    EXPECT_EQ(state->totalFoundBytes(), 140);
    EXPECT_EQ(state->safeBytes(), 90);
    EXPECT_EQ(state->everydayBytes(), 70);
    EXPECT_EQ(state->buildersBytes(), 70);
    EXPECT_EQ(names(state->buildersItems()), QStringList({"npm cache", "Xcode DerivedData"}));
    // An ID with no finding adds nothing: 40 is Safari 10 + Spotify 30, and the gate counts the
    // one ask-first pick.
    A::setSelected(*state, {item("Safari").id, item("Spotify").id, QUuid::createUuid()});
    EXPECT_EQ(state->selectedBytes(), 40);
    EXPECT_TRUE(state->hasAskFirstSelected());
    EXPECT_EQ(state->cleanupGate(), (AppState::CleanupGate{AppState::CleanupGate::Kind::needsAskConfirm, 1}));
    // Safe only picks Safari, npm and Slack and drops Spotify.
    state->selectSafeOnly();
    EXPECT_EQ(state->selected().size(), 3);
    EXPECT_FALSE(state->selected().contains(item("Spotify").id));
    EXPECT_FALSE(state->hasAskFirstSelected());
    EXPECT_EQ(state->cleanupGate().kind, AppState::CleanupGate::Kind::ready);
    state->clearPicks();
    EXPECT_EQ(state->cleanupGate().kind, AppState::CleanupGate::Kind::empty);
}

TEST_F(AppStateCoreTest, SelectedItemFallsBackToTheFirstVisible) {
    // With nothing chosen, the first visible item, Slack, is inspected. An unknown ID falls back
    // the same way, and an empty visible list gives none.
    EXPECT_EQ(state->selectedItem()->name, "Slack");
    state->selectItem(item("npm cache").id);
    state->setFilter(CleanGroup::everyday);
    EXPECT_EQ(state->selectedItem()->name, "npm cache"); // hidden by the filter, still inspected
    state->selectItem(QUuid::createUuid());
    EXPECT_EQ(state->selectedItem()->name, "Slack");
    state->setSearch("nothing like this");
    EXPECT_FALSE(state->selectedItem());
}

TEST_F(AppStateCoreTest, ToggleSelectionPicksAndInspects) {
    const QUuid safari = item("Safari").id;
    // Toggling also inspects the item, even when it removes the pick; the three calls give three
    // posts.
    state->toggleSelection(safari);
    EXPECT_TRUE(state->selected().contains(safari));
    state->selectItem(item("Slack").id);
    state->toggleSelection(safari);
    EXPECT_FALSE(state->selected().contains(safari));
    EXPECT_EQ(state->selectedItemID(), safari);
    EXPECT_EQ(spy.count(Notifications::stateChanged), 3);
}

TEST_F(AppStateCoreTest, NavigationSetsTheFilterByScreen) {
    // Overview keeps the builders filter, while the clean screen clears it.
    state->navigate(AppScreen::builders);
    EXPECT_EQ(state->filterGroup(), CleanGroup::builders);
    state->navigate(AppScreen::overview);
    EXPECT_EQ(state->filterGroup(), CleanGroup::builders);
    state->navigate(AppScreen::clean);
    EXPECT_FALSE(state->filterGroup());
    EXPECT_EQ(state->screen(), AppScreen::clean);
    EXPECT_EQ(spy.count(Notifications::stateChanged), 3);
}

TEST_F(AppStateCoreTest, StorageMapScreenMeasuresOnlyWhenNothingIsThereOrRunning) {
    // An empty slice list counts as a map and a running scan blocks the measure, so the generation
    // stays 0. Only a missing map starts one, and repeats while it runs start no more.
    A::setScanning(*state, true);
    state->navigate(AppScreen::storageMap);
    A::setScanning(*state, false);
    A::setMap(*state, QList<MapSlice>{});
    state->navigate(AppScreen::storageMap);
    EXPECT_EQ(A::storageMapGeneration(*state), 0);

    A::setMap(*state, std::nullopt);
    state->navigate(AppScreen::storageMap);
    EXPECT_TRUE(state->isMeasuringStorageMap());
    state->navigate(AppScreen::storageMap);
    state->ensureStorageMap();
    EXPECT_EQ(A::storageMapGeneration(*state), 1);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isMeasuringStorageMap(); }));
    EXPECT_EQ(world->mapMeasures, 1);
    EXPECT_TRUE(state->storageMapSlices());
}

TEST_F(AppStateCoreTest, ProtectPathDropsTheFindingAndRemembersThePath) {
    const QUuid slack = item("Slack").id;
    state->selectItem(slack);
    A::setSelected(*state, {slack});
    spy.clear();
    // Protecting twice stores the path once but toasts and posts each time. Slack is gone, so
    // inspection falls to the first visible item, Spotify.
    state->protectPath("/u/Library/Caches/com.tinyspeck.slack");
    state->protectPath("/u/Library/Caches/com.tinyspeck.slack");
    EXPECT_EQ(state->items().size(), 4);
    EXPECT_TRUE(state->selected().isEmpty());
    EXPECT_EQ(state->selectedItem()->name, "Spotify");
    EXPECT_EQ(SettingsStore::current().protectedPaths, QStringList({"/u/Library/Caches/com.tinyspeck.slack"}));
    EXPECT_EQ(spy.toasts(), QStringList({"Protected. Duskmere will skip it from now on.",
                                         "Protected. Duskmere will skip it from now on."}));
    EXPECT_EQ(spy.count(Notifications::settingsChanged), 2);
    EXPECT_EQ(spy.count(Notifications::stateChanged), 2);
}

TEST_F(AppStateCoreTest, RequestsPostOnlyTheirOwnNotification) {
    // Toasts, sheets and quick looks go out as their own notifications with payloads and leave
    // stateChanged alone; the sidebar and inspector toggles do post it.
    state->showToast("Hi");
    state->showSheet(SheetKind::keys);
    const LargeFileItem file = largeFile("film.mov", "Movie", "/u/Movies", 9);
    state->showQuickLook(file);
    EXPECT_EQ(spy.count(Notifications::stateChanged), 0);
    EXPECT_EQ(spy.payloads(Notifications::toast).at(0).value("undo"), QVariant(false));
    EXPECT_EQ(spy.payloads(Notifications::showSheet).at(0).value("kind"), QVariant("keys"));
    EXPECT_EQ(spy.payloads(Notifications::quickLook).at(0).value("id"), QVariant(Json::uuidText(file.id)));
    state->toggleSidebar();
    state->toggleInspector();
    EXPECT_TRUE(state->sidebarHidden());
    EXPECT_TRUE(state->inspectorHidden());
    EXPECT_EQ(spy.count(Notifications::stateChanged), 2);
}

TEST_F(AppStateCoreTest, AppsBytesSkipsAppsInsideAnotherListedBundle) {
    // Sim.app lies inside Xcode.app and is left out. Xcode.app.backup shares only a prefix, not a
    // path segment, so X.app counts. Both Dup rows count: 100 + 5 + 3 + 3 = 111.
    A::setApps(*state, {appAt("/Applications/Xcode.app", 100),
                        appAt("/Applications/Xcode.app/Contents/Applications/Sim.app", 7),
                        appAt("/Applications/Xcode.app.backup/X.app", 5), appAt("/Applications/Dup.app", 3),
                        appAt("/Applications/Dup.app", 3)});
    EXPECT_EQ(state->appsBytes(), 100 + 5 + 3 + 3);
    state->setSearch("XCODE");
    EXPECT_EQ(state->visibleApps().size(), 1);
}

// A stored row without a bundle path holds no other app.
TEST_F(AppStateCoreTest, AppsBytesCountsEveryAppBesideARowWithoutBundlePath) {
    // The empty-path row adds its 1 and excludes nothing: 1 + 100 + 3 = 104.
    A::setApps(*state, {appAt("", 1), appAt("/Applications/Xcode.app", 100), appAt("/Applications/Dup.app", 3)});
    EXPECT_EQ(state->appsBytes(), 1 + 100 + 3);
}

TEST_F(AppStateCoreTest, VisibleLargeFilesSearchNameKindAndFolder) {
    A::setLargeFiles(*state,
                     {largeFile("a.mov", "Movie", "~/Movies", 1), largeFile("b.zip", "Archive", "~/Downloads", 2)});
    // 1 + 2 = 3. Search is case-insensitive over name, kind and folder, so ~/movies finds
    // ~/Movies.
    EXPECT_EQ(state->largeFilesBytes(), 3);
    for (const auto& [query, count] :
         std::vector<std::pair<QString, int>>{{"", 2}, {"A.MOV", 1}, {"archive", 1}, {"~/movies", 1}, {"x", 0}}) {
        state->setSearch(query);
        EXPECT_EQ(state->visibleLargeFiles().size(), count) << query.toStdString();
    }
}

} // namespace
