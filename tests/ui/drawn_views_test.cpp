/*
 * Checks the geometry and drawing of three custom-painted views. The ring chart tests call its
 * static planning helpers directly with hand-built slices and check angles, radii and alphas.
 * Offscreen renders are then sampled at computed points to confirm the plan reaches the pixels.
 * ProgressTrack is checked through its fill-width rule and by counting accent pixels in a rendered
 * row. The glass bead is checked through its frame mapping and through colours sampled in both
 * appearances. Each rendered view is parented to a host View, whose appearance decides the
 * resolved theme colours.
 */
#include "pixels.h"
#include "ui/theme/liquid_glass_bead_view.h"
#include "ui/theme/progress_track.h"
#include "ui/theme/ring_chart_view.h"
#include "ui/theme/theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

using Slice = RingChartView::Slice;
using Segment = RingChartView::Segment;
constexpr double pi = std::numbers::pi;

// Filters a plan down to one ring, keeping its order, so tests can index inner and outer segments
// separately.
QList<Segment> ring(const QList<Segment>& plan, bool outer) {
    QList<Segment> out;
    for (const Segment& s : plan) {
        if (s.outer == outer)
            out << s;
    }
    return out;
}

// Two equal weights give each slice a π sweep, starting at -π/2 (12 o'clock) and going clockwise.
// Each end is trimmed by 0.012 rad to leave a gap. Highlight index 0 keeps alpha 1.0, the other
// slice gets 0.78, and at scale 1.0 the inner ring spans radii 56 to 124.
TEST(RingChartPlan, TwoEqualSlicesSplitTheInnerRingRightHalfFirst) {
    const QList<Segment> plan = RingChartView::segmentPlan({{1, Qt::red, {}}, {1, Qt::blue, {}}}, 0, true, 1.0);
    ASSERT_EQ(plan.size(), 2);
    EXPECT_FALSE(plan[0].outer);
    EXPECT_NEAR(plan[0].startAngle, -pi / 2 + 0.012, 1e-12);
    EXPECT_NEAR(plan[0].endAngle, pi / 2 - 0.012, 1e-12);
    EXPECT_NEAR(plan[1].startAngle, pi / 2 + 0.012, 1e-12);
    EXPECT_NEAR(plan[1].endAngle, 3 * pi / 2 - 0.012, 1e-12);
    EXPECT_EQ(plan[0].innerRadius, 56);
    EXPECT_EQ(plan[0].outerRadius, 124);
    EXPECT_EQ(plan[0].alpha, 1.0);
    EXPECT_EQ(plan[1].alpha, 0.78);
}

TEST(RingChartPlan, SegmentsNoWiderThanTheirTrimsDisappear) {
    // Slice 1 sweeps 0.02 rad (under 0.024); the first child of slice 0 sweeps 0.01 rad (under 0.012).
    const double tiny = 0.02 / (2 * pi);
    const double big = 1 - tiny;
    // big × 2π is slice 0's sweep, so a child with this share of it sweeps exactly 0.01 rad.
    const double share = 0.01 / (big * 2 * pi);
    const QList<Segment> plan = RingChartView::segmentPlan(
        {{big, Qt::red, {{share, Qt::green}, {1 - share, Qt::green}}}, {tiny, Qt::blue, {{1, Qt::blue}}}}, 0, true,
        1.0);
    const QList<Segment> inner = ring(plan, false);
    ASSERT_EQ(inner.size(), 1);
    EXPECT_EQ(inner[0].slice, 0);
    const QList<Segment> outer = ring(plan, true);
    ASSERT_EQ(outer.size(), 2); // the 0.01-rad child is gone; slice 1's child (0.02 rad) stays
    // Child 0 of slice 0 is dropped, so the first outer segment left is its child 1.
    EXPECT_EQ(outer[0].child, 1);
    EXPECT_EQ(outer[1].slice, 1);
}

// With slice 1 highlighted and detail on, the other slice's children take 0.78. The highlighted
// slice's eight children step down by 0.06 from 0.95 and stop at a floor of 0.7: 0.95, 0.89, 0.83,
// 0.77, 0.71, then 0.7 three times.
TEST(RingChartPlan, OuterAlphasFollowTheHighlightAndTheDetailSwitch) {
    QList<std::pair<double, QColor>> children;
    for (int k = 0; k < 8; ++k)
        children.append({1, Qt::green});
    const QList<Slice> slices = {{1, Qt::red, {{1, Qt::red}, {1, Qt::red}}}, {1, Qt::blue, children}};
    const QList<Segment> outer = ring(RingChartView::segmentPlan(slices, 1, true, 1.0), true);
    ASSERT_EQ(outer.size(), 10);
    EXPECT_EQ(outer[0].alpha, 0.78);
    EXPECT_EQ(outer[1].alpha, 0.78);
    const double expected[] = {0.95, 0.89, 0.83, 0.77, 0.71, 0.7, 0.7, 0.7};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(outer[2 + k].alpha, expected[k], 1e-9) << k;
    EXPECT_EQ(outer[2].outerRadius, 188);
    EXPECT_EQ(outer[2].innerRadius, 132);

    // With detail off, every outer segment is dimmed to 0.18, while the inner ring keeps its
    // highlight alphas.
    const QList<Segment> dim = RingChartView::segmentPlan(slices, 1, false, 1.0);
    for (const Segment& s : ring(dim, true))
        EXPECT_EQ(s.alpha, 0.18);
    const QList<Segment> inner = ring(dim, false);
    ASSERT_EQ(inner.size(), 2);
    EXPECT_EQ(inner[0].alpha, 0.78);
    EXPECT_EQ(inner[1].alpha, 1.0);
}

TEST(RingChartPlan, NothingToDrawWithoutWeight) {
    EXPECT_TRUE(RingChartView::segmentPlan({}, 0, true, 1.0).isEmpty());
    // All-zero slice weights still give an empty plan, even when a zero-weight slice has weighted
    // children.
    EXPECT_TRUE(RingChartView::segmentPlan({{0, Qt::red, {{1, Qt::red}}}, {0, Qt::blue, {}}}, 0, true, 1.0).isEmpty());
}

// The expected scales match (smaller side − 4) / 400, floored at 0: 396/400 = 0.99, 120/400 = 0.3,
// 200/400 = 0.5, and 2×2 gives 0. The title size then lies between 22 and 32.
TEST(RingChartPlan, TitleSizeIsClampedBetween22And32) {
    struct Case {
        QSizeF bounds;
        double scale;
        double title;
    };
    const Case cases[] = {
        {{400, 400}, 0.99, 32},
        {{124, 124}, 0.3, 22},
        {{204, 300}, 0.5, 26.6},
        {{2, 2}, 0, 22},
    };
    for (const Case& c : cases) {
        const double s = RingChartView::unitScale(c.bounds);
        EXPECT_NEAR(s, c.scale, 1e-12) << c.bounds.width();
        EXPECT_NEAR(RingChartView::titleFontSize(s), c.title, 1e-9) << c.bounds.width();
    }
}

// At scale 2 around the centre (402, 402), the inner ring (112 to 248) is sampled at radius 180
// and the outer (264 to 376) at 320. The two columns straddling the centre line at 12 o'clock must
// show the white layer background through the gap.
TEST(RingChartView, TheGapAtTwelveOClockShowsTheBackground) {
    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::light);
    auto* chart = new RingChartView(host.get());
    chart->setLayerBackground(QColor(Qt::white));
    chart->setGeometry(0, 0, 804, 804); // s = 2, centre (402, 402)
    chart->setSlices({{1, Qt::red, {{1, Qt::red}, {1, Qt::red}}}, {1, Qt::blue, {{1, Qt::blue}}}});
    const QImage image = testing_support::renderWidget(chart);
    for (int x : {401, 402}) {
        EXPECT_EQ(image.pixelColor(x, 402 - 180).rgb(), QColor(Qt::white).rgb()) << x; // inner ring
        EXPECT_EQ(image.pixelColor(x, 402 - 320).rgb(), QColor(Qt::white).rgb()) << x; // outer ring
    }
    // Right of the gap the first slice starts (clockwise), left of it the last one ends.
    EXPECT_TRUE(testing_support::sameRgb(image.pixelColor(420, 402 - 180), QColor(Qt::red)));
    // Tolerance 60 because the blue slice is drawn at 0.78 over white, which lifts red and green
    // equally; the next check pins that down.
    EXPECT_TRUE(testing_support::sameRgb(image.pixelColor(384, 402 - 180), QColor(Qt::blue), 60));
    EXPECT_EQ(image.pixelColor(384, 402 - 180).red(),
              image.pixelColor(384, 402 - 180).green()); // blue at 0.78 over white
}

// The colours carry alpha 128, but drawing uses the segment's alpha in their place. The right half
// at 1.0 is pure red. The left half at 0.78 over white gives green and blue of 255 × 0.22 ≈ 56,
// and the first outer child at 0.95 gives 255 × 0.05 ≈ 13.
TEST(RingChartView, ASegmentsAlphaReplacesTheColoursOwn) {
    auto host = std::make_unique<View>();
    auto* chart = new RingChartView(host.get());
    chart->setLayerBackground(QColor(Qt::white));
    chart->setGeometry(0, 0, 804, 804); // s = 2, centre (402, 402)
    const QColor halfRed(255, 0, 0, 128);
    chart->setSlices({{1, halfRed, {{1, halfRed}}}, {1, halfRed, {}}});
    const QImage image = testing_support::renderWidget(chart);
    // The highlighted slice (right half) is opaque; the other (left half) is at 0.78, not 0.78 x 0.5.
    EXPECT_EQ(image.pixelColor(402 + 180, 402).rgb(), QColor(Qt::red).rgb());
    EXPECT_TRUE(testing_support::sameRgb(image.pixelColor(402 - 180, 402), QColor(255, 56, 56), 2));
    EXPECT_TRUE(
        testing_support::sameRgb(image.pixelColor(402 + 320, 402), QColor(255, 13, 13), 2)); // first child at 0.95
}

// Scans a central band 104 px wide for pixels near the dark appearance's text and muted colours.
// Title ink must lie between 60 px and 2 px above the centre. Subtitle ink must reach below the
// centre, but no further than 0.72 × 32 + 1 px beneath it.
TEST(RingChartView, CentreTextSitsAroundTheCentreInTheAppearancesColours) {
    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::dark);
    auto* chart = new RingChartView(host.get());
    chart->setGeometry(0, 0, 404, 404);
    chart->setCenterTitle(QStringLiteral("888"));
    chart->setCenterSubtitle(QStringLiteral("HHHH"));
    const QImage image = testing_support::renderWidget(chart);
    const QColor title = Theme::Colors::text().resolve(Appearance::dark);
    const QColor subtitle = Theme::Colors::muted().resolve(Appearance::dark);
    int titleRows = 0, subtitleRows = 0, minTitle = 404, maxTitle = 0, maxSubtitle = 0;
    for (int y = 0; y < 404; ++y) {
        for (int x = 150; x < 254; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (testing_support::sameRgb(pixel, title, 3)) {
                ++titleRows;
                minTitle = std::min(minTitle, y);
                maxTitle = std::max(maxTitle, y);
            } else if (testing_support::sameRgb(pixel, subtitle, 3)) {
                ++subtitleRows;
                maxSubtitle = std::max(maxSubtitle, y);
            }
        }
    }
    EXPECT_GT(titleRows, 0);
    EXPECT_GT(subtitleRows, 0);
    EXPECT_LT(maxTitle, 202 - 2); // the title ends above the centre
    EXPECT_GT(minTitle, 202 - 60);
    EXPECT_GT(maxSubtitle, 202); // the subtitle lies below it
    EXPECT_LE(maxSubtitle, 202 + int(0.72 * 32) + 1);
}

// A centre title wider than the hole shrinks until its ink clears the ring;
// one that fits keeps its specified size.
TEST(RingChartView, ACentreTitleNeverOverlapsTheRing) {
    const double s = RingChartView::unitScale(QSizeF(404, 404)); // 1
    // The text radius at scale 1 must fall inside the inner ring's 56 px inner radius.
    const double radius = RingChartView::textRadius(s);
    EXPECT_LT(radius, 56);
    // fittedSize returns the requested 32 when the ink fits within the radius, and a smaller size
    // for wider text. "310 GB" must shrink but stay at 20 or more, and a longer title must shrink
    // further still.
    EXPECT_EQ(RingChartView::fittedSize(QStringLiteral("9 GB"), 32, FontWeight::bold, -0.03, -2, radius), 32);
    const double fitted = RingChartView::fittedSize(QStringLiteral("310 GB"), 32, FontWeight::bold, -0.03, -2, radius);
    EXPECT_LT(fitted, 32);
    EXPECT_GE(fitted, 20);
    EXPECT_LT(RingChartView::fittedSize(QStringLiteral("A much longer title"), 32, FontWeight::bold, -0.03, -2, radius),
              fitted);

    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::light);
    auto* chart = new RingChartView(host.get());
    chart->setLayerBackground(QColor(Qt::white));
    chart->setGeometry(0, 0, 404, 404); // centre (202, 202)
    chart->setSlices({{1, Qt::red, {}}});
    chart->setCenterTitle(QStringLiteral("310 GB"));
    chart->setCenterSubtitle(QStringLiteral("Photos & Media"));
    const QImage image = testing_support::renderWidget(chart);
    // Every inner-ring pixel (radii 57 to 123, skipping 3 px either side of the gap) must be pure
    // red, so no title ink crossed the ring. The hole inside radius 55 must hold over 200
    // non-white text pixels.
    int ringPixels = 0, textPixels = 0;
    for (int y = 0; y < 404; ++y) {
        for (int x = 0; x < 404; ++x) {
            const double d = std::hypot(x + 0.5 - 202, y + 0.5 - 202);
            const QColor pixel = image.pixelColor(x, y);
            if (d > 57 && d < 123 && std::abs(x - 202) > 3) { // the inner ring, less the gap at 12 o'clock
                ++ringPixels;
                EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb()) << x << "," << y;
            } else if (d < 55) {
                textPixels += pixel.rgb() != QColor(Qt::white).rgb() ? 1 : 0;
            }
        }
    }
    EXPECT_GT(ringPixels, 10000);
    EXPECT_GT(textPixels, 200);
}

// The expected fills follow width × progress, clamped to [0, width], with a floor of 4. So 200 ×
// 0.5 = 100, 200 × 7 clamps to 200, and 200 × 0.01 = 2 rises to 4. A 3-wide track still yields 4.
TEST(ProgressTrack, FillWidthIsClampedAndAtLeastFour) {
    struct Case {
        double width;
        double progress;
        double fill;
    };
    for (const Case& c : {Case{200, -1, 4}, Case{200, 0, 4}, Case{200, 0.5, 100}, Case{200, 7, 200}, Case{3, 0.5, 4},
                          Case{200, 0.01, 4}}) {
        EXPECT_DOUBLE_EQ(ProgressTrack::fillWidth(c.width, c.progress), c.fill) << c.width << " " << c.progress;
    }
    ProgressTrack track;
    track.setProgress(7);
    EXPECT_EQ(track.progress(), 7); // kept as given
    EXPECT_EQ(track.fillColor(), Theme::Colors::accent());
}

// Renders a 200×8 track and counts accent pixels along row 4, allowing one pixel of edge slack.
// With the gradient on and full progress, the two ends are compared with the gradient's two
// colours.
TEST(ProgressTrack, TheDrawnFillCoversItsShareOfTheWidth) {
    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::light);
    auto* track = new ProgressTrack(host.get());
    track->setGeometry(0, 0, 200, 8);
    const QColor accent = Theme::Colors::accent().resolve(Appearance::light);
    for (const auto& [progress, expected] :
         {std::pair{0.5, 100}, std::pair{-1.0, 4}, std::pair{7.0, 200}, std::pair{0.25, 50}}) {
        track->setProgress(progress);
        const QImage image = testing_support::renderWidget(track);
        int filled = 0;
        for (int x = 0; x < 200; ++x)
            filled += testing_support::sameRgb(image.pixelColor(x, 4), accent, 40) ? 1 : 0;
        EXPECT_NEAR(filled, expected, 1) << progress;
    }
    track->setUsesGradient(true);
    track->setProgress(1);
    const QImage image = testing_support::renderWidget(track);
    EXPECT_TRUE(testing_support::sameRgb(image.pixelColor(4, 4), Theme::colorFromHex(0x7FB8E6), 8));
    EXPECT_TRUE(testing_support::sameRgb(image.pixelColor(195, 4), Theme::colorFromHex(0x3FA877), 8));
}

TEST(LiquidGlassBead, ArtworkIsCentredAndScaledByTheBounds) {
    // A square of the smaller side (140) is centred in 300×140, so ox = (300 − 140) / 2 = 80 and
    // oy = 0. The unit 0.625 equals 140 / 224.
    const auto frame = LiquidGlassBeadView::frame(QSizeF(300, 140));
    EXPECT_EQ(frame.ox, 80);
    EXPECT_EQ(frame.oy, 0);
    EXPECT_EQ(frame.side, 140);
    EXPECT_DOUBLE_EQ(frame.unit, 0.625);

    // Intrinsic size defaults to 140 square. setDiameter changes both the intrinsic size and the
    // size hint.
    LiquidGlassBeadView bead;
    EXPECT_EQ(bead.intrinsicContentSize(), QSizeF(140, 140));
    bead.setDiameter(72);
    EXPECT_EQ(bead.intrinsicContentSize(), QSizeF(72, 72));
    EXPECT_EQ(bead.sizeHint(), QSize(72, 72));
    EXPECT_DOUBLE_EQ(bead.shadowOpacity(), 0.35);
    EXPECT_EQ(bead.shadowOffset(), QPointF(0, 10)); // below, on screen
}

// Draws the bead at 224×224 in each appearance. toView maps artwork point (100, 76) to (100, 148),
// so artwork y grows upward, and both tick points must be pure white.
TEST(LiquidGlassBead, TheTickIsWhiteAndTheBeadLooksTheSameInBothAppearances) {
    QImage images[2];
    int i = 0;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto host = std::make_unique<View>();
        host->setAppearance(appearance);
        auto* bead = new LiquidGlassBeadView(host.get());
        bead->setDiameter(72); // the preferred size does not change the drawing scale
        bead->setGeometry(0, 0, 224, 224);
        images[i] = testing_support::renderWidget(bead);
        const QPoint tick = LiquidGlassBeadView::toView(QSizeF(224, 224), QPointF(100, 76)).toPoint();
        EXPECT_EQ(tick, QPoint(100, 148));
        EXPECT_EQ(images[i].pixelColor(tick).rgb(), QColor(Qt::white).rgb());
        EXPECT_EQ(
            images[i].pixelColor(LiquidGlassBeadView::toView(QSizeF(224, 224), QPointF(156, 140)).toPoint()).rgb(),
            QColor(Qt::white).rgb());
        // The glass below the tick is blue.
        const QColor glass = images[i].pixelColor(112, 200);
        EXPECT_GT(glass.blue(), glass.red());
        ++i;
    }
    // The two renders must match exactly at the sampled glass points, so the appearance does not
    // change the bead's drawing there.
    EXPECT_EQ(images[0].pixelColor(112, 200), images[1].pixelColor(112, 200));
    EXPECT_EQ(images[0].pixelColor(60, 60), images[1].pixelColor(60, 60));
}

} // namespace
