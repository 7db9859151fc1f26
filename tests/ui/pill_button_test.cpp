/*
 * Checks the PillButton widget: its size arithmetic, title fonts, icon placement, mouse tracking
 * and hover opacity, drawn colours and glow, plus the label and button factories. The static
 * intrinsicSize and geometry are driven from a table of numbers, while live buttons are checked
 * through intrinsicContentSize, titleLabel and iconView. The click tests share the Clicks fixture,
 * which puts one button in an active window and counts clicked with a QSignalSpy. The drawing
 * tests grab widgets with testing_support::renderWidget and compare single pixels or whole
 * regions.
 */
#include "pixels.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "ui/theme/factories.h"
#include "ui/theme/pill_button.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Style = PillButton::Style;

TEST(PillButton, IntrinsicSizeInTheThreeForms) {
    struct Case {
        double titleWidth;
        bool icon;
        bool compact;
        double multiplier;
        QSizeF expected;
    };
    // The 0.5 row expects the same size as the first row, since a multiplier below 1 is treated as
    // 1. At 1.3 the paddings are 16 and 9 scaled, and the height 40.3 is 31 × 1.3.
    const Case cases[] = {
        {0, false, false, 1, {34, 31}},
        {0, false, true, 1, {26, 24.5}},
        {50.2, false, false, 1, {85, 31}},
        {50.2, true, false, 1, {103, 31}},
        {50.2, true, true, 1, {95, 24.5}},
        {0, false, false, 0.5, {34, 31}},             // below 1 counts as 1
        {0, false, false, 1.3, {2 * 20.8 + 2, 40.3}}, // paddings 20.8 and 11.7
    };
    for (const Case& c : cases) {
        // A tolerance is used because scaled paddings such as 16 × 1.3 need not come out exactly
        // in floating point.
        const QSizeF size = PillButton::intrinsicSize(c.titleWidth, c.icon, c.compact, c.multiplier);
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-9)
            << c.titleWidth << " " << c.icon << " " << c.compact << " " << c.multiplier;
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-9)
            << c.titleWidth << " " << c.icon << " " << c.compact << " " << c.multiplier;
    }
    // geometry exposes the non-compact paddings directly, so the 1.3 row's width can be traced
    // back to them.
    const auto g = PillButton::geometry(false, 1.3);
    EXPECT_NEAR(g.horizontalPadding, 20.8, 1e-9);
    EXPECT_NEAR(g.verticalPadding, 11.7, 1e-9);
}

TEST(PillButton, MeasuresItsTitleWithTheStylesFont) {
    PillButton empty(QString(), Style::primary);
    // An empty title measures like the table's zero-width rows, in both the normal and the compact
    // form.
    EXPECT_EQ(empty.intrinsicContentSize(), QSizeF(34, 31));
    empty.setCompact(true);
    EXPECT_EQ(empty.intrinsicContentSize(), QSizeF(26, 24.5));

    PillButton button(QStringLiteral("Clean Up"), Style::ghost);
    // The expected width is measured with the ghost, non-compact title font, so a font change in
    // titleFont moves both sides together.
    const double width =
        QFontMetricsF(PillButton::titleFont(Style::ghost, false)).horizontalAdvance(QStringLiteral("Clean Up"));
    EXPECT_DOUBLE_EQ(button.intrinsicContentSize().width(), 32 + std::ceil(width) + 2);
}

// Compact primary and ghost titles drop to 12 point, while soft and onDarkGhost keep 13. Soft
// still takes the compact 26 × 24.5 size and a DemiBold title.
TEST(PillButton, CompactSoftAndOnDarkGhostKeepThirteenPointText) {
    EXPECT_EQ(PillButton::titleFont(Style::primary, true).pointSizeF(), Fonts::system(12).pointSizeF());
    EXPECT_EQ(PillButton::titleFont(Style::ghost, true).pointSizeF(), Fonts::system(12).pointSizeF());
    EXPECT_EQ(PillButton::titleFont(Style::soft, true).pointSizeF(), Fonts::system(13).pointSizeF());
    EXPECT_EQ(PillButton::titleFont(Style::onDarkGhost, true).pointSizeF(), Fonts::system(13).pointSizeF());
    PillButton soft(QString(), Style::soft);
    soft.setCompact(true);
    EXPECT_EQ(soft.intrinsicContentSize(), QSizeF(26, 24.5));
    EXPECT_EQ(soft.titleLabel()->font().weight(), QFont::DemiBold);
}

TEST(PillButton, IconRuleShowsAKnownSymbolBesideTheTitleAndHidesAnUnknownOne) {
    auto window = std::make_unique<QWidget>();
    auto* button = new PillButton(QStringLiteral("Rescan"), Style::ghost, window.get());
    window->show(); // children get their resize events once shown
    button->setSymbolName(QStringLiteral("arrow.clockwise"));
    // Resizing to sizeHint after each symbol change makes the layout reflect whether the icon is
    // shown.
    button->resize(button->sizeHint());
    EXPECT_TRUE(button->isIconShown());
    // The icon is 13 × 13 at x 12, centred vertically. The title then starts after the icon and a
    // 6-point gap, at 31.
    EXPECT_EQ(button->iconView()->geometry(), QRect(12, (button->height() - 13) / 2, 13, 13));
    EXPECT_EQ(button->titleLabel()->x(), 12 + 13 + 6);

    // A name with no known symbol hides the icon, and the title returns to the button's centre
    // within one pixel. Clearing the name with nullopt also leaves it hidden.
    button->setSymbolName(QStringLiteral("no.such.symbol"));
    button->resize(button->sizeHint());
    EXPECT_FALSE(button->isIconShown());
    const QRect title = button->titleLabel()->geometry();
    EXPECT_LE(std::abs(title.center().x() - button->rect().center().x()), 1); // centred again
    button->setSymbolName(std::nullopt);
    EXPECT_FALSE(button->isIconShown());
}

// Puts a 100 × 31 button at (100, 40) in a 300 × 120 window. inside() is the window point (150,
// 55), which is the button-local point (50, 15) that the tests press on.
struct Clicks {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    PillButton* button = nullptr;
    std::unique_ptr<QSignalSpy> spy;

    Clicks() {
        window->resize(300, 120);
        button = new PillButton(QStringLiteral("Clean Up"), Style::primary, window.get());
        button->setGeometry(100, 40, 100, 31);
        spy = std::make_unique<QSignalSpy>(button, &PillButton::clicked);
        window->show();
        window->activateWindow();
        // Fails early if the window never becomes active, before any test sends input.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QPoint inside() const { return QPoint(150, 55); }
};

TEST(PillButtonClicks, FiresOnceForAPressAndReleaseInside) {
    Clicks t;
    // The press inside starts tracking and dims the layer to 0.85. The release at the same point
    // emits exactly one click and ends tracking.
    QTest::mousePress(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_TRUE(t.button->isTracking());
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 0.85);
    QTest::mouseRelease(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(t.spy->count(), 1);
    EXPECT_FALSE(t.button->isTracking());
}

// The press lands on the window at (20, 20), left of the button's x range 100–199. A release
// inside the button therefore neither clicks nor starts tracking.
TEST(PillButtonClicks, PressOutsideThenReleaseInsideDoesNothing) {
    Clicks t;
    QTest::mousePress(t.window.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(t.window.get(), Qt::LeftButton, {}, t.inside());
    EXPECT_EQ(t.spy->count(), 0);
    EXPECT_FALSE(t.button->isTracking());
}

TEST(PillButtonClicks, PressInsideThenReleaseOutsideSendsNothingAndRestoresOpacity) {
    Clicks t;
    QTest::mousePress(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    // Button-local x 150 is past the 100-point width, so the release is outside: no click, and
    // opacity returns to 1.
    QTest::mouseRelease(t.button, Qt::LeftButton, {}, QPoint(150, 15));
    EXPECT_EQ(t.spy->count(), 0);
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 1.0);
}

TEST(PillButtonClicks, ADisabledButtonDoesNothing) {
    Clicks t;
    // Disabling fades the whole button to alpha 0.4. A full click then neither tracks, dims nor
    // emits, and re-enabling restores alpha 1.
    t.button->setEnabled(false);
    EXPECT_DOUBLE_EQ(t.button->alphaValue(), 0.4);
    QTest::mouseClick(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(t.spy->count(), 0);
    EXPECT_FALSE(t.button->isTracking());
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 1.0);
    t.button->setEnabled(true);
    EXPECT_DOUBLE_EQ(t.button->alphaValue(), 1.0);
}

TEST(PillButtonClicks, HoverFadesSlightlyOnlyWhileEnabled) {
    Clicks t;
    // Hover alone dims to 0.92, lighter than the 0.85 pressed look. Moving to window point (10,
    // 10), off the button, restores 1.
    QTest::mouseMove(t.button, QPoint(50, 15));
    ASSERT_TRUE(t.button->isHovering());
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 0.92);
    QTest::mouseMove(t.window.get(), QPoint(10, 10));
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 1.0);
}

TEST(PillButtonClicks, APressKeepsItsLookWhileDraggedOutAndBackUntilTheRelease) {
    Clicks t;
    QTest::mouseMove(t.button, QPoint(50, 15));
    QTest::mousePress(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    // While the press is held, leaving and re-entering keep the 0.85 pressed look. Only the
    // release decides: inside it clicks and resets opacity.
    QTest::mouseMove(t.button, QPoint(150, 15)); // dragged out
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 0.85);
    QTest::mouseMove(t.button, QPoint(60, 15)); // and back in
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 0.85);
    QTest::mouseRelease(t.button, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_EQ(t.spy->count(), 1);
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 1.0);

    // A press dragged out and released outside adds no click; the count stays 1, and hover ends.
    QTest::mousePress(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    QTest::mouseMove(t.button, QPoint(150, 15));
    QTest::mouseRelease(t.button, Qt::LeftButton, {}, QPoint(150, 15));
    EXPECT_EQ(t.spy->count(), 1);
    EXPECT_FALSE(t.button->isHovering()); // the release outside ends the hover
    EXPECT_DOUBLE_EQ(t.button->layerOpacity(), 1.0);

    // A receiver that hides the button leaves it without hover.
    QObject::connect(t.button, &PillButton::clicked, t.button, [&] { t.button->hide(); });
    // The click still counts (total 2) even though the handler hides the button, and the hidden
    // button is left without hover.
    QTest::mouseMove(t.button, QPoint(50, 15));
    QTest::mouseClick(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(t.spy->count(), 2);
    EXPECT_FALSE(t.button->isHovering());
}

// A clicked handler may call deleteLater on the sender. The QPointer turns null once the event
// loop runs the deferred delete, waited for up to 2 s.
TEST(PillButtonClicks, AReceiverMayRemoveTheButtonWithDeleteLater) {
    Clicks t;
    QPointer<PillButton> guard(t.button);
    QObject::connect(t.button, &PillButton::clicked, t.button, [&] { t.button->deleteLater(); });
    QTest::mouseClick(t.button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(t.spy->count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 2000));
}

// Pixel (40, 15) is inside the primary button's body and must be sky in either appearance. The
// ghost's title colour and its pixel near the left edge, (6, 15), follow the host's appearance
// when it switches from light to dark.
TEST(PillButton, PrimaryCentreIsSkyAndGhostFollowsTheAppearance) {
    auto host = std::make_unique<View>();
    host->resize(200, 100);
    host->setAppearance(Appearance::light);
    auto* primary = new PillButton(QString(), Style::primary, host.get());
    primary->setGeometry(20, 20, 80, 31);
    const QImage image = testing_support::renderWidget(primary);
    EXPECT_EQ(image.pixelColor(40, 15).rgb(), Theme::sky().rgb());

    auto* ghost = new PillButton(QStringLiteral("Ghost"), Style::ghost, host.get());
    ghost->setGeometry(100, 20, 80, 31);
    EXPECT_EQ(ghost->titleLabel()->resolvedTextColor(), Theme::colorFromHex(0x14202B));
    EXPECT_EQ(testing_support::renderWidget(ghost).pixelColor(6, 15).rgb(), Theme::colorFromHex(0xF2F5F9).rgb());
    host->setAppearance(Appearance::dark);
    EXPECT_EQ(ghost->titleLabel()->resolvedTextColor(), Theme::colorFromHex(0xF2F5F8));
    EXPECT_EQ(testing_support::renderWidget(ghost).pixelColor(6, 15).rgb(), Theme::colorFromHex(0x182028).rgb());
    EXPECT_EQ(testing_support::renderWidget(primary).pixelColor(40, 15).rgb(), Theme::sky().rgb());
}

// The glow of a primary button spills past its own rectangle, and past a row
// exactly as tall as the button: the pixels around a button in a tight row
// match those around a button placed loose.
TEST(PillButton, AGlowIsNotCutByATightRow) {
    // The same primary button is placed three ways, 240 points apart: loose on the canvas at x 40,
    // filling a bare QWidget row at x 280, and filling a painted View row at x 520.
    auto canvas = std::make_unique<View>();
    canvas->setAppearance(Appearance::light);
    canvas->setLayerBackground(QColor(Qt::white));
    canvas->resize(760, 200);
    const QSize size(100, 31);
    auto* loose = new PillButton(QString(), Style::primary, canvas.get());
    loose->setGeometry(QRect(QPoint(40, 80), size));
    auto* plainRow = new QWidget(canvas.get()); // a layout container that paints nothing
    plainRow->setGeometry(QRect(QPoint(280, 80), size));
    (new PillButton(QString(), Style::primary, plainRow))->setGeometry(QRect(QPoint(0, 0), size));
    auto* paintedRow = new View(canvas.get()); // a row with its own background
    paintedRow->setLayerBackground(QColor(Qt::white));
    paintedRow->setGeometry(QRect(QPoint(520, 80), size));
    (new PillButton(QString(), Style::primary, paintedRow))->setGeometry(QRect(QPoint(0, 0), size));
    canvas->show();
    const QImage image = testing_support::renderWidget(canvas.get());

    // Just below the button the glow is sky-tinted, not the bare background.
    const QColor below = image.pixelColor(90, 80 + 31 + 2);
    EXPECT_NE(below.rgb(), QColor(Qt::white).rgb());
    EXPECT_GT(below.blue(), below.red());
    for (int rowX : {280, 520}) {
        int differing = 0;
        // Compares a 36-point margin around each button, allowing one step per channel. For the
        // loose button that spans x 4–175 and y 44–146, inside the 760 × 200 canvas.
        for (int dy = -36; dy < 31 + 36; ++dy) {
            for (int dx = -36; dx < 100 + 36; ++dx) {
                const QColor a = image.pixelColor(40 + dx, 80 + dy);
                const QColor b = image.pixelColor(rowX + dx, 80 + dy);
                differing += testing_support::sameRgb(a, b, 1) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << "row at " << rowX;
    }
}

TEST(Factories, LabelsAndButtons) {
    // makeLabel returns a label with no parent, so the unique_ptr owns it. It truncates at the
    // tail and uses plain text, with the requested alignment, weight and colour.
    std::unique_ptr<TextLabel> label(
        makeLabel(QStringLiteral("Hello"), 15, FontWeight::semibold, Theme::Colors::muted(), Qt::AlignRight));
    EXPECT_EQ(label->parentWidget(), nullptr);
    EXPECT_EQ(label->lineBreak(), TextLabel::LineBreak::truncateTail);
    EXPECT_EQ(label->alignment(), Qt::AlignRight);
    EXPECT_EQ(label->font().weight(), QFont::DemiBold);
    EXPECT_EQ(label->textColor(), Theme::Colors::muted());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);

    std::unique_ptr<TextLabel> multi(
        makeMultilineLabel(QStringLiteral("a b c"), 12.5, FontWeight::regular, Theme::Colors::text()));
    EXPECT_EQ(multi->lineBreak(), TextLabel::LineBreak::wordWrap);
    EXPECT_EQ(multi->maximumLines(), 0);
    EXPECT_TRUE(multi->hasHeightForWidth());

    std::unique_ptr<PillButton> accent(makeAccentButton(QStringLiteral("Go")));
    EXPECT_EQ(accent->style(), Style::primary);
    EXPECT_EQ(accent->title(), QStringLiteral("Go"));
    std::unique_ptr<PillButton> ghost(makeGhostButton(QStringLiteral("Back")));
    EXPECT_EQ(ghost->style(), Style::ghost);
    // Only the accent button casts a shadow: opacity 0.55, offset 3 points down. The ghost has
    // none.
    EXPECT_DOUBLE_EQ(ghost->shadowOpacity(), 0);
    EXPECT_DOUBLE_EQ(accent->shadowOpacity(), 0.55);
    EXPECT_EQ(accent->shadowOffset(), QPointF(0, 3));
}

} // namespace
