/*
 * Tests for the Overview screen, its scan progress panel and ring, the screen factory and the
 * coming-soon screens. OverviewTest builds an OverviewScreen over the fixture's state at 1000 ×
 * 700, waits for the storage-map measurement to end, then refreshes and flushes deletes, so each
 * test starts from a settled build. The tests check the fingerprint string that decides whether a
 * refresh rebuilds, which visible label texts appear, which cards and buttons exist and where
 * clicks lead. The plain tests at the end exercise ScanProgressPanel and ScanRingView and their
 * static helpers directly, without the fixture.
 */
#include "window_fixture.h"

#include "engine/app_format.h"
#include "pixels.h"
#include "platform/ui/text_label.h"
#include "ui/theme/card_view.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/segment_bar_view.h"
#include "ui/theme/theme.h"
#include "ui/window/coming_soon_screen.h"
#include "ui/window/hero_card_view.h"
#include "ui/window/overview_screen.h"
#include "ui/window/scan_progress_panel.h"
#include "ui/window/scan_ring_view.h"
#include "ui/window/screen_factory.h"

#include <QPointer>
#include <QTest>

using testing_support::waitUntil;

namespace {

// The Overview on fake services, laid out at the content size, with its
// storage-map measurement finished.
class OverviewTest : public WindowTest {
protected:
    OverviewScreen& overview() {
        // The state is made here only when the test has not made it already, so a test can set up
        // the fake world and the state before building the screen.
        if (!state)
            make();
        m_overview = std::make_unique<OverviewScreen>(*state);
        m_overview->resize(1000, 700);
        m_overview->show();
        EXPECT_TRUE(waitUntil([this] { return !state->isMeasuringStorageMap(); }));
        // Refreshing after the measurement ends lets the screen show the finished storage map.
        refresh();
        flushDeletes();
        return *m_overview;
    }
    // A refresh, then the queued showing of whatever it built.
    void refresh() {
        m_overview->refreshFromState();
        // refreshFromState builds the new content; processing events runs the queued showing of
        // it.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The screen is destroyed first, before whatever the base fixture tears down.
        m_overview.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<OverviewScreen> m_overview;
};

// Collects the text of every TextLabel under root that is visible relative to root, so hidden
// labels, such as those in a replaced view still waiting for deletion, are left out.
QStringList texts(const QWidget* root) {
    QStringList out;
    for (const TextLabel* label : root->findChildren<TextLabel*>())
        if (label->isVisibleTo(root))
            out << label->text();
    return out;
}

} // namespace

TEST_F(OverviewTest, FingerprintJoinsWhatItShows) {
    world->disk = {500, 300, 200};
    make();
    AppStateTestAccess::setItems(*state,
                                 {finding("Safe", 3'000'000), finding("Ask", 2'000'000, CacheSafety::askFirst)});
    LargeFileItem file;
    file.bytes = 700;
    AppStateTestAccess::setLargeFiles(*state, {file, file});
    OverviewScreen& screen = overview();
    AppStateTestAccess::setMap(*state, std::nullopt);
    // Here 5000000 is 3,000,000 + 2,000,000 of findings and 3000000 the Safe part; -1 marks no
    // storage map; 1400 is the two 700-byte files and 2 their count.
    EXPECT_EQ(screen.fingerprint(), "false|0|0|0|Ready||5000000|3000000|200|300|500|false|-1|1400|2");
    AppStateTestAccess::setMap(*state, QList<MapSlice>{});
    // An empty map gives 0 instead of -1.
    EXPECT_TRUE(screen.fingerprint().contains("|false|0|1400|2"));
    AppStateTestAccess::setMap(*state, QList<MapSlice>{slice("Apps", 40), slice("Free", 2)});
    // Two slices give their summed size, 40 + 2 = 42.
    EXPECT_TRUE(screen.fingerprint().contains("|false|42|1400|2"));
}

TEST_F(OverviewTest, RebuildsOnlyWhenWhatItShowsChanges) {
    world->map = {slice("Apps", 100'000'000'000), slice("Free", 200'000'000'000)};
    make();
    const CacheItem safe = finding("Safe", 3'000'000);
    AppStateTestAccess::setItems(*state, {safe, finding("Ask", 2'000'000, CacheSafety::askFirst)});
    OverviewScreen& screen = overview();
    QPointer<HeroCardView> hero = screen.findChild<HeroCardView*>();
    ASSERT_TRUE(hero);

    // Selection, filter and search are not in the fingerprint, so the refresh after them keeps the
    // same hero card.
    state->toggleSelection(safe.id);
    state->setFilter(CleanGroup::builders);
    state->setSearch(QStringLiteral("sa"));
    screen.refreshFromState();
    EXPECT_EQ(screen.findChild<HeroCardView*>(), hero.data());
    EXPECT_TRUE(hero->isVisibleTo(&screen));

    // A change of disk figures changes the fingerprint, so the refresh rebuilds.
    AppStateTestAccess::setDisk(*state, {500'000'000'000, 310'000'000'000, 190'000'000'000});
    screen.refreshFromState();
    ASSERT_TRUE(hero);
    // The old hero is hidden at once and deleted only when deferred deletes run.
    EXPECT_FALSE(hero->isVisibleTo(&screen)); // replaced, and deleted later
    flushDeletes();
    EXPECT_FALSE(hero);
    // Running queued events shows the new build, whose sentence carries the new free space and the
    // Safe total.
    QApplication::processEvents();
    EXPECT_TRUE(texts(&screen).contains(AppFormat::bytes(190'000'000'000) + " free of " +
                                        AppFormat::bytes(500'000'000'000) + ". Clean the Safe items to gain " +
                                        AppFormat::bytes(3'000'000) + "."));
}

TEST_F(OverviewTest, WhileScanningShowsOnlyTheProgressAndRedrawsOnlyForVisibleSteps) {
    OverviewScreen& screen = overview();
    AppStateTestAccess::setScanning(*state, true);
    refresh();
    flushDeletes();
    QPointer<ScanProgressPanel> panel = screen.findChild<ScanProgressPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(screen.findChild<HeroCardView*>(), nullptr);
    EXPECT_EQ(panel->geometry(), screen.rect());

    const QString before = screen.fingerprint();
    AppStateTestAccess::setScanning(*state, false);
    EXPECT_NE(screen.fingerprint(), before);
    AppStateTestAccess::setScanning(*state, true);
    screen.refreshFromState();
    EXPECT_EQ(screen.findChild<ScanProgressPanel*>(), panel.data());
    AppStateTestAccess::setScanning(*state, false);
}

TEST_F(OverviewTest, HeroTilesAndDiskCardShowTheTotals) {
    world->map = {slice("Apps", 100'000'000'000), slice("Free", 200'000'000'000)};
    make();
    AppStateTestAccess::setItems(*state,
                                 {finding("Browser", 4'000'000, CacheSafety::safe, CacheCategory::browser),
                                  finding("Models", 9'000'000, CacheSafety::askFirst, CacheCategory::developer)});
    LargeFileItem file;
    file.bytes = 650'000'000;
    AppStateTestAccess::setLargeFiles(*state, {file});
    OverviewScreen& screen = overview();
    const QStringList shown = texts(&screen);
    EXPECT_TRUE(shown.contains("FOUND ON YOUR MAC"));
    // The total found is 4,000,000 + 9,000,000 = 13,000,000 bytes, and the sentence names the
    // 4,000,000-byte Safe part.
    EXPECT_TRUE(shown.contains(AppFormat::bytes(13'000'000)));
    EXPECT_TRUE(shown.contains(AppFormat::bytes(4'000'000) +
                               " of it is Safe to clear now. The rest needs a quick look from you."));
    EXPECT_TRUE(shown.contains("Your disk"));

    QStringList tiles;
    // Tiles are the cards with an object name, listed in the order they appear among the screen's
    // children.
    for (const CardView* card : screen.findChildren<CardView*>())
        if (!card->objectName().isEmpty())
            tiles << card->objectName();
    EXPECT_EQ(tiles, QStringList({"clean", "builders", "largeFiles"}));
    // Each tile shows its own total as the title: the Safe browser item, the Ask-first developer
    // item and the large file.
    for (const auto& [title, subtitle] : {std::pair{AppFormat::bytes(4'000'000), "Everyday junk"},
                                          std::pair{AppFormat::bytes(9'000'000), "Builders and AI tools"},
                                          std::pair{AppFormat::bytes(650'000'000), "Large and old files"}}) {
        EXPECT_TRUE(shown.contains(title)) << title.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(subtitle))) << subtitle;
    }

    // Only the slice named exactly "Free" is drawn as free space.
    const SegmentBarView* bar = screen.findChild<SegmentBarView*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 16);
    bool sawFree = false;
    for (const SegmentBarView::Slice& s : bar->slices()) {
        EXPECT_EQ(s.isFree, s.name == "Free") << s.name.toStdString();
        sawFree = sawFree || s.isFree;
    }
    EXPECT_TRUE(sawFree);
}

TEST_F(OverviewTest, NothingFoundStillShowsZerosThatWork) {
    OverviewScreen& screen = overview();
    // With nothing found the screen still shows zero bytes, and its tiles still navigate.
    EXPECT_TRUE(texts(&screen).contains(AppFormat::bytes(0)));
    screen.tileClicked(QStringLiteral("largeFiles"));
    EXPECT_EQ(state->screen(), AppScreen::largeFiles);
}

TEST_F(OverviewTest, TilesAndButtonsOpenTheirScreens) {
    make();
    const CacheItem safe = finding("Safe", 3'000'000);
    const CacheItem ask = finding("Ask", 2'000'000, CacheSafety::askFirst);
    AppStateTestAccess::setItems(*state, {safe, ask});
    AppStateTestAccess::setSelected(*state, {ask.id});
    OverviewScreen& screen = overview();

    CardView* builders = nullptr;
    for (CardView* card : screen.findChildren<CardView*>())
        if (card->objectName() == "builders")
            builders = card;
    ASSERT_NE(builders, nullptr);
    // The click lands inside the builders card and opens the builders screen with its filter set.
    QTest::mouseClick(builders, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(state->screen(), AppScreen::builders);
    EXPECT_EQ(state->filterGroup(), CleanGroup::builders);

    // Tile names must match exactly: "Builders" and an empty name are ignored and the screen
    // stays.
    screen.tileClicked(QStringLiteral("Builders"));
    screen.tileClicked(QString());
    EXPECT_EQ(state->screen(), AppScreen::builders);

    PillButton* review = nullptr;
    PillButton* cleanSafe = nullptr;
    for (PillButton* button : screen.findChildren<PillButton*>()) {
        if (button->title() == "Review everything")
            review = button;
        if (button->title() == "Clean Safe items")
            cleanSafe = button;
    }
    ASSERT_TRUE(review && cleanSafe);
    EXPECT_EQ(review->height(), 36);
    // Review everything opens the clean screen with no filter and leaves the picks as they were.
    QTest::mouseClick(review, Qt::LeftButton);
    EXPECT_EQ(state->screen(), AppScreen::clean);
    EXPECT_EQ(state->filterGroup(), std::nullopt);
    EXPECT_EQ(state->selected(), QSet<QUuid>{ask.id}); // picks unchanged

    // A filter is set first to show that Clean Safe items clears it; it also replaces the picks
    // with the Safe items only, which drops the Ask-first one.
    state->setFilter(CleanGroup::builders);
    QTest::mouseClick(cleanSafe, Qt::LeftButton);
    EXPECT_EQ(state->selected(), QSet<QUuid>{safe.id});
    EXPECT_EQ(state->screen(), AppScreen::clean);
    EXPECT_EQ(state->filterGroup(), std::nullopt);
}

TEST(ScanProgressPanel, ShowsTheLabelAndEitherTheHintOrTheCounts) {
    // The fields used below are the fraction, the label, the bytes found, the items checked and an
    // optional hint; here the label is empty and there is no hint.
    ScanProgress progress{0.125, QString(), 12'500'000, 1234, std::nullopt};
    {
        ScanProgressPanel panel(progress);
        // 0.125 is shown as 13%: the 12.5 is rounded up.
        EXPECT_EQ(panel.ring()->percentText(), "13%");
        // An empty label falls back to the generic title, and with no hint the detail line shows
        // the counts in the muted colour.
        EXPECT_EQ(panel.titleLabel()->text(), "Scanning your Mac…");
        EXPECT_EQ(panel.detailLabel()->text(), "1,234 items checked · " + AppFormat::bytes(12'500'000) + " found");
        EXPECT_EQ(panel.detailLabel()->textColor(), Theme::Colors::muted());
    }
    progress.label = QStringLiteral("Looking at npm cache");
    progress.hint = QString();
    {
        ScanProgressPanel panel(progress);
        EXPECT_EQ(panel.titleLabel()->text(), "Looking at npm cache");
        // An empty hint counts as no hint, so the counts are still shown.
        EXPECT_TRUE(panel.detailLabel()->text().endsWith(" found")); // an empty hint is no hint
    }
    progress.hint = QStringLiteral("Waiting for the file manager…");
    // A fraction above 1 is drawn as a full ring, and a hint replaces the counts in the accent
    // colour.
    progress.fraction = 1.7;
    {
        ScanProgressPanel panel(progress);
        EXPECT_EQ(panel.detailLabel()->text(), "Waiting for the file manager…");
        EXPECT_EQ(panel.detailLabel()->textColor(), Theme::Colors::accent());
        EXPECT_EQ(panel.ring()->progress(), 1.0);
    }
    // Rounding is to the nearest whole percent, so 0.995 already reads 100%.
    EXPECT_EQ(ScanProgressPanel::percentText(0.994), "99%");
    EXPECT_EQ(ScanProgressPanel::percentText(0.995), "100%");
    EXPECT_EQ(ScanProgressPanel::percentText(0), "0%");
}

TEST(ScanProgressPanel, CentresItsStackTwelvePointsAboveTheMiddle) {
    ScanProgressPanel panel(ScanProgress{});
    panel.resize(800, 700);
    panel.show();
    const QRect ring = panel.ring()->geometry();
    EXPECT_EQ(ring.size(), QSize(280, 280));
    // The ring is 280 wide on an 800-wide panel, so it spans x 260 to 539, whose centre QRect
    // gives as 399.
    EXPECT_EQ(ring.center().x(), 399);
    const int top = ring.top();
    const int bottom = panel.detailLabel()->geometry().bottom();
    // The midpoint between the ring's top and the detail label's bottom lies at 350 - 12 = 338,
    // within 1.5.
    EXPECT_NEAR((top + bottom) / 2.0, 350 - 12, 1.5);
    EXPECT_LE(panel.detailLabel()->width(), 420);
}

TEST(ScanRing, SegmentsAndColoursFollowTheProgress) {
    // Very small progress shows no segments, and a full ring has 120.
    for (const auto& [progress, segments] :
         {std::pair{0.0, 0}, std::pair{0.001, 0}, std::pair{0.1, 24}, std::pair{0.5, 60}, std::pair{1.0, 120}})
        EXPECT_EQ(ScanRingView::segmentCount(progress), segments) << progress;

    const QColor green = Theme::colorFromHex(0x3FA877);
    const QColor teal = Theme::colorFromHex(0x5FD0C8);
    const QColor blue = Theme::colorFromHex(0x7FB8E6);
    // The first argument is the position along the arc and the second the progress; at the start
    // of the arc the colour is green.
    EXPECT_TRUE(testing_support::sameRgb(ScanRingView::segmentColor(0, 0.5), green));
    // Below 99.5 % the arc only reaches halfway round the cycle, to blue.
    EXPECT_TRUE(testing_support::sameRgb(ScanRingView::segmentColor(0.5, 0.5), teal, 1));
    EXPECT_TRUE(testing_support::sameRgb(ScanRingView::segmentColor(0.999, 0.5), blue, 2));
    EXPECT_TRUE(testing_support::sameRgb(ScanRingView::segmentColor(0.5, 1.0), blue, 1));
    // At full progress the end of the arc comes back round to green.
    EXPECT_TRUE(testing_support::sameRgb(ScanRingView::segmentColor(0.999, 1.0), green, 2));

    // blend mixes linearly and clamps its amount to the range 0 to 1, so 3 gives white and -1
    // black.
    const QColor mid = ScanRingView::blend(Qt::black, Qt::white, 0.5);
    EXPECT_NEAR(mid.redF(), 0.5, 0.01);
    EXPECT_EQ(ScanRingView::blend(Qt::black, Qt::white, 3), QColor(Qt::white));
    EXPECT_EQ(ScanRingView::blend(Qt::black, Qt::white, -1), QColor(Qt::black));
}

TEST(ScanRing, DrawsClockwiseFromTheTop) {
    auto host = std::make_unique<View>();
    host->setLayerBackground(QColor(Qt::black));
    host->resize(280, 280);
    auto* ring = new ScanRingView(host.get());
    ring->setGeometry(0, 0, 280, 280);
    ring->setProgress(0.25);
    const QImage image = testing_support::renderWidget(host.get());
    // The sampled radius is (280 - 16) / 2 - 7 = 125 from the centre; at a quarter of progress,
    // drawn clockwise from the top, three o'clock has been reached and nine o'clock has not.
    const double r = (280 - 16) / 2.0 - 7;
    const QPoint centre(140, 140);
    const QColor right = image.pixelColor(centre + QPoint(int(r), 0)); // three o'clock: reached
    const QColor left = image.pixelColor(centre - QPoint(int(r), 0));  // nine o'clock: track only
    EXPECT_GT(right.green(), 120);
    EXPECT_GT(right.blue(), 120);
    // Only the faint track, white at 0.12 on black.
    EXPECT_NEAR(left.green(), 31, 8);
    EXPECT_NEAR(left.red(), left.blue(), 2);
}

TEST_F(WindowTest, TheFactoryMakesEachScreensView) {
    make();
    for (AppScreen screen : allAppScreens()) {
        // Each view the factory makes reports the screen it was asked for and refers to the same
        // state object.
        std::unique_ptr<ScreenView> view(ScreenFactory::view(screen, *state));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->screen(), screen);
        EXPECT_EQ(&view->state(), state.get());
        if (screen == AppScreen::overview) {
            EXPECT_NE(qobject_cast<OverviewScreen*>(view.get()), nullptr);
        } else if (isComingSoon(screen)) {
            EXPECT_NE(qobject_cast<ComingSoonScreen*>(view.get()), nullptr);
        }
    }
    // Waiting for the storage-map measurement, which the overview view sets going, keeps it from
    // running past the test.
    testing_support::waitUntil([this] { return !state->isMeasuringStorageMap(); });
}

TEST_F(WindowTest, ComingSoonScreensNameThemselvesAndOpenTheNote) {
    make();
    ComingSoonScreen screen(AppScreen::maintenance, *state);
    screen.resize(800, 600);
    screen.show();
    const QStringList shown = texts(&screen);
    EXPECT_TRUE(shown.contains("Maintenance · Coming in 1.1"));
    EXPECT_TRUE(shown.contains(subtitle(AppScreen::maintenance)));
    PillButton* button = screen.findChild<PillButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->title(), "What’s new in 1.1");
    // The button posts an alert panel request whose text and informative lines give the release
    // note.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(panelRequests.size(), 1);
    EXPECT_EQ(panelRequests.first().kind, Panels::Request::Kind::alert);
    EXPECT_EQ(panelRequests.first().text, "What’s new in 1.1");
    EXPECT_EQ(panelRequests.first().informative, "• Duplicate files finder\n• Menu bar monitor with low-space alerts\n"
                                                 "• Scheduled scans\n• Maintenance tasks");
}
