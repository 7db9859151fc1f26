/*
 * Tests the builders screen: which findings it lists and in what order, how the cards fill a
 * three-column grid, what it says when empty or scanning, where a card click leads, when the
 * scroll position survives, and which state changes rebuild the cards. Builder findings are made
 * as safe developer items with fresh random ids, and lists are compared by name. Screens open in a
 * ScreenHost, and tests call refreshFromState and settle before checking anything.
 */
#include "ui/window/builders_screen.h"

#include "ui/screen_host.h"
#include "ui/theme/card_view.h"
#include "ui/window/screen_scroll_view.h"

#include <QScrollBar>

using namespace screen_testing;

namespace {

CacheItem builder(const QString& name, qint64 bytes, const QString& path = {},
                  CacheCategory category = CacheCategory::developer) {
    CacheItem item = finding(name, bytes, CacheSafety::safe, category, path);
    // A fresh random id on each call keeps two builders from ever sharing an id.
    item.id = QUuid::createUuid();
    return item;
}

QStringList names(const QList<CacheItem>& items) {
    QStringList out;
    for (const CacheItem& item : items)
        out << item.name;
    return out;
}

class BuildersScreenTest : public AppStateTest {
protected:
    BuildersScreen* open() { return host.show(new BuildersScreen(*state)); }
    static QList<CardView*> cards(QWidget* screen) { return screen->findChildren<CardView*>(); }

    ScreenHost host;
};

TEST_F(BuildersScreenTest, ShowsBuilderFindingsLargestFirstMatchingTheSearch) {
    make();
    AppStateTestAccess::setItems(*state, {builder("npm", 2'000'000), finding("Chrome", 9'000'000),
                                          builder("Models", 5'000'000, {}, CacheCategory::optionalLarge),
                                          builder("Gradle", 2'000'000, "/home/me/.gradle/caches")});
    BuildersScreen screen(*state);
    // Chrome is left out as an everyday finding, Models is kept under its optionalLarge category,
    // and sizes sort largest first; npm and Gradle both have 2,000,000 bytes and keep their list
    // order.
    EXPECT_EQ(names(screen.visibleBuilderItems()), QStringList({"Models", "npm", "Gradle"}))
        << "everyday findings left out; equal sizes keep list order";
    // Matching ignores case and also looks at the path, which is the only place ".gradle" appears.
    state->setSearch(".GRADLE");
    EXPECT_EQ(names(screen.visibleBuilderItems()), QStringList({"Gradle"})) << "a match by path alone";
    state->setSearch("cache"); // every finding's kind
    EXPECT_EQ(screen.visibleBuilderItems().size(), 3);
}

TEST_F(BuildersScreenTest, CardsFillRowsOfThreeWithTheNoteBelow) {
    make();
    AppStateTestAccess::setItems(*state, {builder("a", 4), builder("b", 3), builder("c", 2), builder("d", 1)});
    BuildersScreen* screen = open();
    const auto shown = cards(screen);
    ASSERT_EQ(shown.size(), 4);
    QWidget* grid = shown[0]->parentWidget();
    // Each card gets a third of the width left after two gaps: a 620-pixel grid with a 10-pixel
    // gap gives 200-pixel cards, so card i starts at (i % 3) × 210 on row i / 3.
    const int width = (grid->width() - 2 * BuildersScreen::kGap) / 3;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect card = shown[i]->geometry();
        EXPECT_EQ(card.height(), BuildersScreen::kCardHeight);
        EXPECT_NEAR(card.width(), width, 1);
        EXPECT_NEAR(card.left(), (i % 3) * (width + BuildersScreen::kGap), 2);
        EXPECT_EQ(card.top(), (i / 3) * (BuildersScreen::kCardHeight + BuildersScreen::kGap));
    }
    // Four cards take two rows: two card heights and one gap between them.
    EXPECT_EQ(grid->height(), 2 * BuildersScreen::kCardHeight + BuildersScreen::kGap);
    EXPECT_NEAR(shown[2]->geometry().right(), grid->width() - 1, 1) << "three cards fill the width";

    const QStringList texts = visibleTexts(shown[0]);
    // The card shows the size first, then the name.
    EXPECT_EQ(texts, QStringList({"4 bytes", "a"}));
    const QStringList all = visibleTexts(screen);
    EXPECT_TRUE(all.contains("Logins stay blocked"));
    EXPECT_TRUE(all.contains("Duskmere never touches tokens, SSH keys, .env files or your git folders."));
}

TEST_F(BuildersScreenTest, EmptyGridSaysWhyAndKeepsTheNote) {
    make();
    AppStateTestAccess::setItems(*state, {finding("Chrome", 9'000'000)});
    BuildersScreen* screen = open();
    // The note about logins stays visible even when the grid is empty.
    EXPECT_EQ(visibleTexts(screen).value(0), "No builder leftovers found yet. Run Rescan.");
    EXPECT_TRUE(visibleTexts(screen).contains("Logins stay blocked"));
    AppStateTestAccess::setScanning(*state, true);
    screen->refreshFromState();
    settle();
    EXPECT_EQ(visibleTexts(screen).value(0), "Scanning builders…");
    AppStateTestAccess::setScanning(*state, false);
}

// A click first navigates to the clean screen with no filter, then sets the builders filter, so
// observers see two separate state changes in that order.
TEST_F(BuildersScreenTest, ACardClickOpensCleanThenSetsTheBuildersFilter) {
    make();
    AppStateTestAccess::setItems(*state, {builder("npm", 2'000'000), builder("Gradle", 1'000'000)});
    state->navigate(AppScreen::builders);
    BuildersScreen* screen = open();
    EagerRefresh eager(screen);
    QList<std::pair<AppScreen, std::optional<CleanGroup>>> seen;
    // The observer is registered against this object, so it can be removed by that same object
    // once the click has been checked.
    QObject context;
    NotificationCenter::shared().addObserver(&context, Notifications::stateChanged, [&](const QVariantMap&) {
        seen.append({state->screen(), state->filterGroup()});
    });

    click(cards(screen)[1]);
    settle();
    NotificationCenter::shared().removeObserver(&context);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], std::make_pair(AppScreen::clean, std::optional<CleanGroup>()));
    EXPECT_EQ(seen[1], std::make_pair(AppScreen::clean, std::optional<CleanGroup>(CleanGroup::builders)));
}

TEST_F(BuildersScreenTest, ANewSearchStartsTheGridAtItsTopAndNewSizesKeepThePlace) {
    make();
    QList<CacheItem> many;
    for (int i = 0; i < 60; ++i)
        many << builder((i % 2 ? QStringLiteral("beta %1") : QStringLiteral("alpha %1")).arg(i), 1'000'000 * (100 - i));
    AppStateTestAccess::setItems(*state, many);
    BuildersScreen* screen = open();
    EagerRefresh eager(screen);
    QScrollBar* bar = screen->scrollView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() - 10);
    const int place = bar->value();

    // The first item grows to 200 MB and stays first, so the grid is rebuilt without the position
    // moving.
    many[0].bytes = 200'000'000;
    AppStateTestAccess::setItems(*state, many);
    screen->refreshFromState();
    settle();
    EXPECT_EQ(bar->value(), place);
    // The top cards are made as they come into view, in list order.
    bar->setValue(0);
    settle();
    EXPECT_EQ(visibleTexts(cards(screen)[0]).value(0), "200 MB") << "rebuilt";

    state->setSearch("alpha");
    settle();
    // Half of the sixty names are alpha, so 30 cards remain.
    ASSERT_EQ(cards(screen).size(), 30);
    ASSERT_GT(bar->maximum(), 0) << "the matches still scroll";
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(BuildersScreenTest, OnlyShownIdsSizesSearchAndScanRebuild) {
    make();
    AppStateTestAccess::setItems(*state, {builder("npm", 2'000'000), finding("Chrome", 9'000'000)});
    BuildersScreen* screen = open();
    const auto before = cards(screen);
    // Picking and filtering change nothing the builders grid shows, so the same card widgets must
    // survive.
    state->selectSafeOnly();
    state->setFilter(CleanGroup::everyday);
    screen->refreshFromState();
    EXPECT_EQ(cards(screen), before);

    QList<CacheItem> grown = state->items();
    grown[0].bytes = 3'000'000;
    AppStateTestAccess::setItems(*state, grown);
    screen->refreshFromState();
    settle();
    // Chrome is never shown, so only npm has a card, and its new size replaces the old card.
    ASSERT_EQ(cards(screen).size(), 1);
    EXPECT_NE(cards(screen), before);
    EXPECT_EQ(visibleTexts(cards(screen)[0]).value(0), "3 MB");
}

} // namespace
