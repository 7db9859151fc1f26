/*
 * Tests the storage map screen through the shared screen fixture. Each test puts a map, an empty
 * list or no map into the app state, then builds and shows the screen. It then reads the legend
 * rows, ring chart, detail card and measuring label. A click rebuilds the legend rows, so tests
 * call deleteRemovedViews afterwards to delete the replaced ones.
 */
#include "engine/app_format.h"
#include "platform/ui/text_label.h"
#include "screen_fixture.h"
#include "ui/theme/card_view.h"
#include "ui/theme/ring_chart_view.h"
#include "ui/theme/top_pinned_clip_view.h"
#include "ui/window/map_child_row.h"
#include "ui/window/map_legend_row.h"
#include "ui/window/screen_factory.h"
#include "ui/window/storage_map_screen.h"

namespace {

// Decimal gigabyte, held in qint64 so that products such as 150 * kGB (150 000 000 000, beyond a
// 32-bit int) don't overflow. 60 * kGB is expected to read "60 GB".
const qint64 kGB = 1'000'000'000;

class StorageMapScreenTest : public ScreenTest {
protected:
    // Four areas with Apps at index 1 and Free last. Apps' two parts add up to its 60 GB, while
    // Documents' one part covers only 30 of its 40 GB, so parts need not fill their area.
    QList<MapSlice> measuredMap() {
        return {slice("Documents", 40 * kGB, {MapChild{QUuid::createUuid(), "Projects", 30 * kGB}}),
                slice("Apps", 60 * kGB,
                      {MapChild{QUuid::createUuid(), "Xcode", 35 * kGB},
                       MapChild{QUuid::createUuid(), "Other apps", 25 * kGB}}),
                slice("System", 50 * kGB), slice("Free", 150 * kGB)};
    }

    // The map is stored before the screen is constructed, so the screen's first build already sees
    // it. std::nullopt means no map and starts a measurement; an empty list gives the Used/Free
    // view instead.
    StorageMapScreen* makeScreen(std::optional<QList<MapSlice>> map) {
        make();
        AppStateTestAccess::setMap(*state, std::move(map));
        return show(new StorageMapScreen(*state));
    }

    static QStringList legendNames(const StorageMapScreen* screen) {
        QStringList names;
        for (const MapLegendRow* row : screen->legendRows())
            names << row->nameLabel()->text();
        return names;
    }

    // Returns an empty list when there is no detail card, so it can be called whichever area is
    // selected.
    static QStringList partNames(const StorageMapScreen* screen) {
        QStringList names;
        if (screen->detailCard())
            for (const MapChildRow* row : screen->detailCard()->findChildren<MapChildRow*>())
                names << row->nameLabel()->text();
        return names;
    }

    // The click point is the centre of the name label's geometry, which is in the row's own
    // coordinates.
    static void clickRow(const StorageMapScreen* screen, int index) {
        MapLegendRow* row = screen->legendRows().at(index);
        click(row, row->nameLabel()->geometry().center());
    }
};

TEST_F(StorageMapScreenTest, TheFactoryMakesIt) {
    make();
    AppStateTestAccess::setMap(*state, QList<MapSlice>{});
    std::unique_ptr<ScreenView> view(ScreenFactory::view(AppScreen::storageMap, *state));
    EXPECT_NE(qobject_cast<StorageMapScreen*>(view.get()), nullptr);
}

// With no pick, the selection is Apps (index 1), not the first row. The ring's centre, highlight
// and outer parts and the detail card all follow that index, and only the selected row has a layer
// background.
TEST_F(StorageMapScreenTest, AppsIsSelectedUntilTheUserPicksAnotherArea) {
    StorageMapScreen* screen = makeScreen(measuredMap());
    EXPECT_EQ(screen->measuringLabel(), nullptr);
    EXPECT_EQ(legendNames(screen), (QStringList{"Documents", "Apps", "System", "Free"}));
    EXPECT_EQ(screen->selectedIndex(), 1);
    EXPECT_TRUE(screen->legendRows()[1]->isSelected());
    EXPECT_FALSE(screen->legendRows()[0]->isSelected());
    EXPECT_TRUE(screen->legendRows()[1]->layerBackground().isValid());
    EXPECT_FALSE(screen->legendRows()[0]->layerBackground().isValid());
    EXPECT_EQ(screen->legendRows()[1]->sizeLabel()->text(), "60 GB");

    RingChartView* ring = screen->ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->centerTitle(), AppFormat::mapSize(60 * kGB));
    EXPECT_EQ(ring->centerSubtitle(), "Apps");
    EXPECT_EQ(ring->highlightIndex(), 1);
    EXPECT_TRUE(ring->showOuterDetail());
    EXPECT_EQ(ring->size(), QSize(400, 400));
    ASSERT_EQ(ring->slices().size(), 4);
    EXPECT_EQ(ring->slices()[1].weight, double(60 * kGB));
    EXPECT_EQ(ring->slices()[1].children.size(), 2);
    EXPECT_EQ(ring->slices()[1].children[0].second, MapPalette::mapColor("Apps"));

    ASSERT_NE(screen->detailCard(), nullptr);
    EXPECT_EQ(screen->detailTitle()->text(), "Inside Apps");
    EXPECT_EQ(partNames(screen), (QStringList{"Xcode", "Other apps"}));

    // A click picks another area; later refreshes keep the pick.
    spy.clear();
    // spy was cleared just before, so the empty check below sees only posts from this click and
    // the refresh.
    clickRow(screen, 0);
    EXPECT_TRUE(screen->didPickSelection());
    EXPECT_EQ(screen->selectedIndex(), 0);
    EXPECT_EQ(screen->ring()->centerSubtitle(), "Documents");
    EXPECT_EQ(screen->detailTitle()->text(), "Inside Documents");
    // Once didPickSelection is set, a refresh keeps index 0 instead of returning to Apps.
    screen->refreshFromState();
    EXPECT_EQ(screen->selectedIndex(), 0);
    // The selection is the screen's own: nothing is announced.
    EXPECT_TRUE(spy.posts.empty());
    deleteRemovedViews();
}

// Free's parts are removed from the ring but stay in the data the card reads. Selecting an area
// without parts (System) leaves no card.
TEST_F(StorageMapScreenTest, FreeHasNoOuterRingAndNoCard) {
    QList<MapSlice> map = measuredMap();
    // Even parts recorded under Free are not drawn.
    map[3].children = {MapChild{QUuid::createUuid(), "Purgeable", 10 * kGB}};
    StorageMapScreen* screen = makeScreen(map);
    EXPECT_TRUE(screen->ring()->slices()[3].children.isEmpty());

    // A QPointer turns null when its widget is deleted, so the test can follow the old row across
    // the rebuild.
    QPointer<MapLegendRow> clicked = screen->legendRows()[2];
    clickRow(screen, 2); // System, without parts
    // The row was rebuilt within its own click: out of the screen at once, deleted afterwards.
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(clicked->isVisible());
    EXPECT_FALSE(screen->isAncestorOf(clicked));
    deleteRemovedViews();
    EXPECT_FALSE(clicked);
    EXPECT_EQ(screen->ring()->centerSubtitle(), "System");
    EXPECT_EQ(screen->detailCard(), nullptr);

    clickRow(screen, 3);
    deleteRemovedViews();
    EXPECT_EQ(screen->ring()->centerTitle(), AppFormat::mapSize(150 * kGB));
    EXPECT_EQ(screen->ring()->highlightIndex(), 3);
    EXPECT_TRUE(screen->legendRows()[3]->isSelected());
    // Free keeps its parts in the data, so the card lists them; the ring does not.
    EXPECT_EQ(partNames(screen), QStringList{"Purgeable"});
}

// A remembered pick past the new list is clamped to the last index: pick 3 with two areas becomes
// 1 (Free). Without a pick, the index is chosen again on refresh, so it returns to Apps once Apps
// exists.
TEST_F(StorageMapScreenTest, ARememberedPickIsClampedWhenTheAreasShrink) {
    StorageMapScreen* screen = makeScreen(measuredMap());
    clickRow(screen, 3);
    deleteRemovedViews();
    AppStateTestAccess::setMap(*state, QList<MapSlice>{slice("Used", 100 * kGB), slice("Free", 50 * kGB)});
    screen->refreshFromState();
    EXPECT_EQ(screen->selectedIndex(), 1);
    EXPECT_EQ(screen->ring()->centerSubtitle(), "Free");

    // No Apps and no pick: the index stays where it was, within the list.
    StorageMapScreen* fresh = makeScreen(QList<MapSlice>{slice("Documents", kGB), slice("Free", kGB)});
    EXPECT_EQ(fresh->selectedIndex(), 0);
    AppStateTestAccess::setMap(*state, measuredMap());
    fresh->refreshFromState();
    EXPECT_EQ(fresh->selectedIndex(), 1); // Apps again
}

// An empty map falls back to Used and Free from the disk info. Once the disk reports all zeros,
// nothing is drawn, not even the measuring label.
TEST_F(StorageMapScreenTest, WithoutAMapItShowsTheDiskAsUsedAndFree) {
    StorageMapScreen* screen = makeScreen(QList<MapSlice>{});
    EXPECT_EQ(legendNames(screen), (QStringList{"Used", "Free"}));
    EXPECT_EQ(screen->selectedIndex(), 0);
    EXPECT_EQ(screen->ring()->centerSubtitle(), "Used");
    EXPECT_EQ(screen->detailCard(), nullptr);

    world->disk = DiskInfo{0, 0, 0};
    AppStateTestAccess::setDisk(*state, world->disk);
    screen->refreshFromState();
    EXPECT_EQ(screen->ring(), nullptr);
    EXPECT_TRUE(screen->legendRows().isEmpty());
    EXPECT_EQ(screen->measuringLabel(), nullptr);
}

// A latch holds the measurement so the screen can be inspected while it runs. There is no ring,
// and the scroll area stays hidden.
TEST_F(StorageMapScreenTest, WhileTheMapIsMeasuredOneLineSaysWhatIsHappening) {
    // The first measurement starts with the screen and is held until released.
    auto release = std::make_shared<Latch>();
    services.measureStorageMap = heldBy(release, services.measureStorageMap);
    world->map = measuredMap();
    StorageMapScreen* screen = makeScreen(std::nullopt);
    EXPECT_TRUE(state->isMeasuringStorageMap());
    ASSERT_NE(screen->measuringLabel(), nullptr);
    EXPECT_EQ(screen->measuringLabel()->text(), "Finishing disk map…");
    EXPECT_EQ(screen->ring(), nullptr);
    EXPECT_TRUE(screen->scroll()->isHidden());

    struct Case {
        bool scanning;
        std::optional<QString> hint;
        QString expected;
    };
    // The hint is shown only while scanning and only when it is non-empty. An absent or empty hint
    // falls back to the progress title plus a note. Outside a scan, any hint is ignored.
    for (const Case& c : {Case{true, QString("12 items checked · 3 GB found · disk map 40%"),
                               "12 items checked · 3 GB found · disk map 40%"},
                          Case{true, std::nullopt, "Scanning your Mac… disk map is part of this progress."},
                          Case{true, QString(), "Scanning your Mac… disk map is part of this progress."},
                          Case{false, QString("a hint is for scans only"), "Finishing disk map…"}}) {
        AppStateTestAccess::setScanning(*state, c.scanning);
        AppStateTestAccess::setScanProgress(*state, ScanProgress{0.4, "Scanning your Mac…", 0, 0, c.hint});
        screen->refreshFromState();
        ASSERT_NE(screen->measuringLabel(), nullptr);
        EXPECT_EQ(screen->measuringLabel()->text(), c.expected);
    }
    AppStateTestAccess::setScanning(*state, false);

    // Opening the latch lets the held measurement finish. The test waits for that, then refreshes
    // so the screen picks up the new map.
    release->open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !state->isMeasuringStorageMap(); }));
    screen->refreshFromState();
    EXPECT_EQ(screen->measuringLabel(), nullptr);
    EXPECT_EQ(legendNames(screen), (QStringList{"Documents", "Apps", "System", "Free"}));
    // Exactly one measurement ran: none of the refreshes in the loop started another.
    EXPECT_EQ(world->mapMeasures.load(), 1);
}

// Twenty parts from 30 down to 11 GB add up to exactly 410 GB, and their rows make the card taller
// than the screen.
TEST_F(StorageMapScreenTest, ManyPartsScrollInsteadOfRunningOffTheScreen) {
    QList<MapChild> parts;
    for (int i = 0; i < 20; ++i)
        parts << MapChild{QUuid::createUuid(), QString("Application %1").arg(i), (30 - i) * kGB};
    StorageMapScreen* screen = makeScreen(QList<MapSlice>{slice("Apps", 410 * kGB, parts), slice("Free", 9 * kGB)});
    EXPECT_EQ(partNames(screen).size(), 20);
    QWidget* document = screen->scroll()->widget();
    EXPECT_GT(document->height(), screen->height());
    // The scroll document ends 12 points below the detail card's bottom edge.
    EXPECT_EQ(document->height(),
              screen->detailCard()->mapTo(document, QPoint(0, 0)).y() + screen->detailCard()->height() + 12);
}

// At the default size the ring is 400 points. At 710 x 535 it shrinks but stays square, so the
// legend rows keep at least kRightColumnMinimum of width.
TEST_F(StorageMapScreenTest, ANarrowScreenShrinksTheRingToKeepTheLegendReadable) {
    StorageMapScreen* screen = makeScreen(measuredMap());
    EXPECT_EQ(screen->ring()->width(), 400);
    host->resize(710, 535);
    screen->resize(710, 535);
    QCoreApplication::processEvents();
    EXPECT_LT(screen->ring()->width(), 400);
    EXPECT_EQ(screen->ring()->width(), screen->ring()->height());
    EXPECT_GE(screen->legendRows().first()->width(), StorageMapScreen::kRightColumnMinimum);
}

} // namespace
