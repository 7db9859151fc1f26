/*
 * Tests SegmentBarView in two layers. The static functions sliceRects, hitSlice and tipFrame are
 * checked against hand-traced tables. A live bar in a shown window is then driven by mouse moves
 * and direct showTip calls. The live tests share BarWindow, whose bar is 300 wide at (4, 120) in a
 * 400 by 200 window, so slices totalling 300 units get one point per unit. Tip positions are
 * compared in window coordinates, because the tip's parent is the window, not the bar.
 */
#include "engine/app_format.h"
#include "pixels.h"
#include "platform/ui/text_label.h"
#include "ui/theme/segment_bar_tip_view.h"
#include "ui/theme/segment_bar_view.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Slice = SegmentBarView::Slice;

// Builds a slice with the Apps name and colour; the geometry tables vary only the size and the
// free flag.
Slice slice(qint64 bytes, bool isFree = false, const QString& name = QStringLiteral("Apps")) {
    return {name, bytes, MapPalette::mapApps(), isFree};
}

// How the expected rectangles are reached. Each positive slice takes the width times its share of
// the positive total. Every positive slice except the last one gives up 2 of that share as a gap,
// and the next slice starts 2 after the drawn right edge. For example, two equal slices at 200 get
// shares of 100: 0 to 98, a gap, then 100 to 200. Drawn widths are raised to at least 8 for a free
// slice and 3 for any other. A slice of 1 in 1000 has a share of 0.2 and is drawn 3 wide, so the
// 999 slice starts at 5.
TEST(SegmentBarGeometry, SliceRectangles) {
    struct Case {
        const char* name;
        QList<Slice> slices;
        double width;
        QList<QRectF> expected;
    };
    const double h = 10;
    // Zero and negative slices keep an empty rectangle at their index instead of being dropped, so
    // the result lines up with the input.
    const Case cases[] = {
        {"empty", {}, 200, {}},
        {"single fills the width", {slice(5)}, 200, {{0, 0, 200, h}}},
        {"two equal", {slice(1), slice(1)}, 200, {{0, 0, 98, h}, {100, 0, 100, h}}},
        // A negative size must not shrink the total the others are measured against.
        {"zero and negative take no room",
         {slice(1), slice(0), slice(-5), slice(1)},
         200,
         {{0, 0, 98, h}, {0, 0, 0, 0}, {0, 0, 0, 0}, {100, 0, 100, h}}},
        {"all zero", {slice(0), slice(0)}, 200, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"tiny free slice is 8 wide", {slice(999), slice(1, true)}, 200, {{0, 0, 197.8, h}, {199.8, 0, 8, h}}},
        {"tiny other slice is 3 wide", {slice(1), slice(999)}, 200, {{0, 0, 3, h}, {5, 0, 199.8, h}}},
        {"trailing zero leaves the last positive without gap",
         {slice(1), slice(1), slice(0)},
         200,
         {{0, 0, 98, h}, {100, 0, 100, h}, {0, 0, 0, 0}}},
    };
    // The y coordinate is not compared; x and width use a tolerance because shares such as 199.8
    // come from floating-point division.
    for (const Case& c : cases) {
        const QList<QRectF> rects = SegmentBarView::sliceRects(c.slices, QSizeF(c.width, h));
        ASSERT_EQ(rects.size(), c.expected.size()) << c.name;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            EXPECT_NEAR(rects[i].x(), c.expected[i].x(), 1e-9) << c.name << " #" << i;
            EXPECT_NEAR(rects[i].width(), c.expected[i].width(), 1e-9) << c.name << " #" << i;
            EXPECT_NEAR(rects[i].height(), c.expected[i].height(), 1e-9) << c.name << " #" << i;
        }
    }
}

// The rectangles here are 0 to 98 and 100 to 200, with an empty one between them. The 2-wide gap
// is split at its middle: [98, 99) answers the left slice and [99, 100) the right. The bounds are
// half-open too, so x 200 and y 10 miss. An empty rectangle list never hits.
TEST(SegmentBarGeometry, HitTestCoversTheGapsHalfOpen) {
    const QSizeF bounds(200, 10);
    const QList<QRectF> rects = SegmentBarView::sliceRects({slice(1), slice(0), slice(1)}, bounds);
    struct Case {
        QPointF point;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{0, 5}, 0},
        {{98.9, 5}, 0}, // gap, left half
        {{99, 5}, 2},   // the left one's widened right edge is not its own
        {{99.5, 5}, 2},
        {{199.9, 5}, 2},
        {{200, 5}, std::nullopt}, // outside the bounds
        {{-0.1, 5}, std::nullopt},
        {{50, 10}, std::nullopt},
        {{50, -1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentBarView::hitSlice(rects, bounds, c.point), c.expected) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(SegmentBarView::hitSlice({}, bounds, {10, 5}), std::nullopt);
}

// Expected frames follow x = anchor.x − width/2, with the bottom edge 10 above the anchor: y = 100
// − 10 − 40 = 50. x is then held between 8 and hostWidth − 8 − width, so at 595 the value 555
// becomes 600 − 88 = 512. With a 60-wide host the upper limit is −28, below 8, and the result is
// 8.
TEST(SegmentBarGeometry, TipFrameSitsTenAboveAndStaysEightInsideTheHost) {
    const QSizeF tip(80, 40);
    struct Case {
        QPointF anchor;
        double hostWidth;
        QRectF expected;
    };
    const Case cases[] = {
        {{200, 100}, 600, {160, 50, 80, 40}},
        {{10, 100}, 600, {8, 50, 80, 40}},    // near the left edge
        {{595, 100}, 600, {512, 50, 80, 40}}, // near the right edge
        {{40, 100}, 60, {8, 50, 80, 40}},     // host narrower than the tip: the left margin wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentBarView::tipFrame(c.anchor, tip, c.hostWidth), c.expected) << c.anchor.x();
}

// The slices total 300 billion bytes over 300 points: Apps covers 120, the zero slice none, the
// long-named folder 80 and Free 100. A window that never becomes active is reported but does not
// stop the test.
struct BarWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    SegmentBarView* bar = nullptr;

    BarWindow() {
        window->resize(400, 200);
        bar = new SegmentBarView(window.get());
        bar->setGeometry(4, 120, 300, 14);
        bar->setSlices({{QStringLiteral("Apps"), 120'000'000'000, MapPalette::mapApps(), false},
                        {QStringLiteral("Nothing"), 0, MapPalette::mapOther(), false},
                        {QStringLiteral("A folder with a rather long name indeed"), 80'000'000'000,
                         MapPalette::mapDocuments(), false},
                        {QStringLiteral("Free"), 100'000'000'000, QColor(), true}});
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Replaces the slices and opens the tip on `index` without moving the pointer; returns the
    // bar's current tip, which is null when nothing was shown.
    SegmentBarTipView* tipFor(const QList<Slice>& slices, int index) {
        bar->setSlices(slices);
        bar->showTip(index);
        return bar->tipView();
    }
};

// Apps is drawn 118 wide from 0, so its middle is 59 in the bar and 63 in the window. The tip's x
// plus its arrow offset must land on 63. Its bottom is at 110, 10 above the bar's top at 120.
TEST(SegmentBarView, HoverShowsTheSlicesNameAndMapSizeAboveTheBar) {
    BarWindow t;
    const QRectF apps = t.bar->sliceRects().at(0);
    QTest::mouseMove(t.bar, QPoint(int(apps.center().x()), 7));
    ASSERT_TRUE(t.bar->hoverIndex().has_value());
    EXPECT_EQ(*t.bar->hoverIndex(), 0);
    SegmentBarTipView* tip = t.bar->tipView();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->parentWidget(), t.window.get());
    EXPECT_EQ(tip->titleLabel()->text(), QStringLiteral("Apps"));
    EXPECT_EQ(tip->detailLabel()->text(), AppFormat::mapSize(120'000'000'000));
    EXPECT_EQ(tip->detailLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->geometry().bottom() + 1, 120 - 10); // bottom edge 10 above the bar
    EXPECT_GE(tip->x(), 8);
    EXPECT_EQ(tip->width(), 72);                                            // short name and size: the minimum width
    EXPECT_DOUBLE_EQ(tip->x() + tip->arrowOffset(), 4 + apps.center().x()); // arrow at the segment's middle

    // The long name makes the tip 20 wider than the name.
    const QRectF folder = t.bar->sliceRects().at(2);
    QTest::mouseMove(t.bar, QPoint(int(folder.center().x()), 7));
    EXPECT_EQ(*t.bar->hoverIndex(), 2);
    EXPECT_EQ(t.bar->tipView(), tip); // the same tip, moved and refilled
    EXPECT_NEAR(tip->width(), tip->titleLabel()->textSize().width() + 20, 1);

    // Leaving the bar removes the tip.
    QTest::mouseMove(t.window.get(), QPoint(350, 20));
    EXPECT_FALSE(t.bar->hoverIndex().has_value());
    EXPECT_EQ(t.bar->tipView(), nullptr);
}

// The arrow keeps pointing at the hovered segment when the bar is laid out anew
// while the pointer rests on it; the tip is refilled only for another slice.
TEST(SegmentBarView, TheTipFollowsTheBarWhenItMovesOrResizes) {
    BarWindow t;
    // Recomputed on every call, because each layout change moves the slice rectangles, the bar, or
    // both.
    const auto anchorX = [&](int index) {
        return t.bar->mapTo(t.window.get(), QPointF(t.bar->sliceRects().at(index).center().x(), 0)).x();
    };
    QTest::mouseMove(t.bar, QPoint(int(t.bar->sliceRects().at(0).center().x()), 7));
    SegmentBarTipView* tip = t.bar->tipView();
    ASSERT_NE(tip, nullptr);
    EXPECT_DOUBLE_EQ(tip->x() + tip->arrowOffset(), anchorX(0));

    // After the move to (54, 140) the tip's bottom follows the new top: 140 − 10 = 130.
    t.bar->setGeometry(54, 140, 300, 14); // moved
    EXPECT_DOUBLE_EQ(tip->x() + tip->arrowOffset(), anchorX(0));
    EXPECT_EQ(tip->geometry().bottom() + 1, 140 - 10);

    // At a width of 200, Apps has an 80 share and is drawn 78 wide, so its middle moves from 59 to
    // 39 in the bar.
    t.bar->resize(200, 14); // the slice's middle moves with the width
    EXPECT_DOUBLE_EQ(tip->x() + tip->arrowOffset(), anchorX(0));

    // A move of the pointer within the same slice re-anchors without refilling.
    t.bar->setGeometry(20, 120, 200, 14);
    // One point to the right is still inside Apps, so the tip keeps its object and title and is
    // only re-anchored.
    QTest::mouseMove(t.bar, QPoint(int(t.bar->sliceRects().at(0).center().x()) + 1, 7));
    EXPECT_EQ(t.bar->tipView(), tip);
    EXPECT_EQ(tip->titleLabel()->text(), QStringLiteral("Apps"));
    EXPECT_DOUBLE_EQ(tip->x() + tip->arrowOffset(), anchorX(0));
}

// Only the intermediate card moves, not the bar itself. The tip, parented to the window, must
// still follow once pending events are processed.
TEST(SegmentBarView, TheTipFollowsTheBarWhenAnAncestorMoves) {
    BarWindow t;
    auto* card = new QWidget(t.window.get());
    card->setGeometry(0, 0, 400, 200);
    t.bar->setParent(card);
    t.bar->setGeometry(4, 120, 300, 14);
    card->show();
    QTest::mouseMove(t.bar, QPoint(int(t.bar->sliceRects().at(2).center().x()), 7));
    SegmentBarTipView* tip = t.bar->tipView();
    ASSERT_NE(tip, nullptr);
    card->move(30, -20);
    QApplication::processEvents();
    const QPointF anchor = t.bar->mapTo(t.window.get(), QPointF(t.bar->sliceRects().at(2).center().x(), 0));
    EXPECT_DOUBLE_EQ(tip->x() + tip->arrowOffset(), anchor.x());
    // The anchor's y is the bar's top in window coordinates, truncated to whole points.
    EXPECT_EQ(tip->geometry().bottom() + 1, int(anchor.y()) - 10);
}

// Tiny is 1 of 1001 units over 300 points, about 0.3, so it is drawn at the 3-point minimum with
// its middle at 1.5, which is 5.5 in the window. Centring a 72-wide tip there gives −30.5, which
// is held at 8. arrowOffset still reports 5.5 − 8 = −2.5, while arrowCenter, where the arrow is
// drawn, stays at 10.
TEST(SegmentBarView, ATipNearTheLeftEdgeStartsAtEightWithTheArrowKeptInside) {
    BarWindow t;
    SegmentBarTipView* tip = t.tipFor({{QStringLiteral("Tiny"), 1, MapPalette::mapApps(), false},
                                       {QStringLiteral("Rest"), 1000, MapPalette::mapOther(), false}},
                                      0);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->x(), 8);
    EXPECT_NEAR(tip->arrowOffset(), 4 + 1.5 - 8, 0.01);
    EXPECT_EQ(tip->arrowCenter(), 10); // drawn no closer than 10 to the bubble's edge
}

// A 103-point share is drawn 101 wide after the gap, with its middle at 50.5, or 54.5 in the
// window. The tip's whole-point x plus its fractional offset must reproduce 54.5 exactly.
TEST(SegmentBarView, TheArrowPointsAtAMiddleBetweenWholePoints) {
    BarWindow t;
    // The first segment is 101 wide: its middle, 4 + 50.5, puts the tip's left edge at 18.5.
    SegmentBarTipView* tip = t.tipFor({{QStringLiteral("A"), 103, MapPalette::mapApps(), false},
                                       {QStringLiteral("B"), 197, MapPalette::mapOther(), false}},
                                      0);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->width(), 72);
    EXPECT_DOUBLE_EQ(tip->x() + tip->arrowOffset(), 54.5);
}

TEST(SegmentBarView, NewSlicesAndEmptyBarsShowNoTip) {
    BarWindow t;
    t.bar->showTip(0);
    ASSERT_NE(t.bar->tipView(), nullptr);
    t.bar->setSlices({});
    EXPECT_EQ(t.bar->tipView(), nullptr);
    QTest::mouseMove(t.bar, QPoint(100, 7));
    EXPECT_EQ(t.bar->tipView(), nullptr);
    t.bar->showTip(3); // out of range: nothing
    EXPECT_EQ(t.bar->tipView(), nullptr);
}

// Steps across the bar every 3 points; the zero-size slice at index 1 has an empty rectangle and
// must never be hovered.
TEST(SegmentBarView, AZeroSliceNeverShowsATip) {
    BarWindow t;
    for (int x = 0; x < 300; x += 3) {
        QTest::mouseMove(t.bar, QPoint(x, 7));
        if (t.bar->hoverIndex()) {
            EXPECT_NE(*t.bar->hoverIndex(), 1) << x;
        }
    }
}

// Rendered without showing the host. With two equal slices on 200, pixels 98 and 99 fall in the
// gap and show the track colour. The free slice is painted mapFree although its own colour is red.
TEST(SegmentBarView, TheGapShowsTheDarkTrack) {
    auto host = std::make_unique<QWidget>();
    auto* bar = new SegmentBarView(host.get());
    bar->setGeometry(0, 0, 200, 14);
    bar->setSlices({{QStringLiteral("Apps"), 1, MapPalette::mapApps(), false},
                    {QStringLiteral("Free"), 1, QColor(Qt::red), true}});
    const QImage image = testing_support::renderWidget(bar);
    EXPECT_EQ(image.pixelColor(98, 7).rgb(), MapPalette::mapCut().rgb());
    EXPECT_EQ(image.pixelColor(99, 7).rgb(), MapPalette::mapCut().rgb());
    EXPECT_EQ(image.pixelColor(50, 7).rgb(), MapPalette::mapApps().rgb());
    EXPECT_EQ(image.pixelColor(150, 7).rgb(), MapPalette::mapFree().rgb()); // a free slice ignores its colour
}

} // namespace
