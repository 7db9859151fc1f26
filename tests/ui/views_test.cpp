#include "pixels.h"
#include "platform/ui/symbol_image_view.h"
#include "ui/theme/card_view.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/glass_effect_view.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_label.h"
#include "ui/theme/search_pill_view.h"
#include "ui/theme/theme.h"
#include "ui/theme/top_pinned_clip_view.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(IconBadgeView, SizeDecidesRadiusAndGlyphSizeWhileTheImageViewStaysFifteen) {
    struct Case {
        double size;
        double radius;
        double glyph;
    };
    for (const Case& c : {Case{24, 7, 12.5}, Case{29.9, 7, 12.5}, Case{30, 9, 15}, Case{40, 9, 15}}) {
        IconBadgeView badge;
        badge.setBadgeSize(c.size);
        EXPECT_EQ(badge.cornerRadius(), c.radius) << c.size;
        EXPECT_EQ(badge.glyphPointSize(), c.glyph) << c.size;
        EXPECT_EQ(badge.intrinsicContentSize(), QSizeF(c.size, c.size));
        badge.resize(int(c.size), int(c.size));
        badge.show();
        EXPECT_EQ(badge.imageView()->size(), QSize(15, 15));
    }
}

TEST(IconBadgeView, ASymbolKeepsTheGlyphSizeCurrentWhenItWasSet) {
    IconBadgeView before;
    before.setSymbol(QStringLiteral("trash"));
    before.setBadgeSize(40);
    EXPECT_EQ(before.imageView()->symbolPointSize(), 12.5);

    IconBadgeView after;
    after.setBadgeSize(40);
    after.setSymbol(QStringLiteral("trash"));
    EXPECT_EQ(after.imageView()->symbolPointSize(), 15);

    after.setSymbol(QStringLiteral("no.such.symbol"));
    EXPECT_FALSE(after.imageView()->hasImage());
}

TEST(IconBadgeView, DrawsTheScreensGradientLighterAtTheTop) {
    for (AppScreen screen : {AppScreen::overview, AppScreen::largeFiles, AppScreen::maintenance}) {
        auto host = std::make_unique<QWidget>();
        auto* badge = new IconBadgeView(host.get());
        badge->setScreen(screen);
        badge->setBadgeSize(40);
        badge->setGeometry(0, 0, 40, 40);
        const QImage image = testing_support::renderWidget(badge);
        const Theme::GradientPair pair = Theme::sectionGradient(screen);
        const QColor top = image.pixelColor(20, 2);
        const QColor bottom = image.pixelColor(20, 38);
        EXPECT_GT(top.lightnessF(), bottom.lightnessF());
        EXPECT_TRUE(testing_support::sameRgb(bottom, pair.bottom, 12)) << rawValue(screen).toStdString();
        EXPECT_TRUE(testing_support::sameRgb(image.pixelColor(20, 28), pair.bottom, 70));
    }
}

TEST(SearchPillView, ReportsTheWholeTextOnEveryEdit) {
    auto window = std::make_unique<QWidget>();
    auto* pill = new SearchPillView(window.get());
    QStringList seen;
    pill->onChange = [&](const QString& text) { seen << text; };
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pill->field()->setFocus();
    QTest::keyClicks(pill->field(), QStringLiteral("abc"));
    EXPECT_EQ(seen, (QStringList{"a", "ab", "abc"}));
    QTest::keyClick(pill->field(), Qt::Key_Backspace);
    EXPECT_EQ(seen.last(), QStringLiteral("ab"));
    EXPECT_EQ(seen.size(), 4);

    pill->onChange = nullptr; // nothing to call: nothing happens
    QTest::keyClicks(pill->field(), QStringLiteral("d"));
    EXPECT_EQ(pill->text(), QStringLiteral("abd"));
}

TEST(SearchPillView, ChromeAndLayout) {
    auto window = std::make_unique<QWidget>();
    auto* pill = new SearchPillView(window.get());
    window->show();
    EXPECT_EQ(pill->size(), QSize(170, 30));
    EXPECT_EQ(pill->intrinsicContentSize(), QSizeF(170, 30));
    EXPECT_EQ(pill->cornerRadius(), 15);
    EXPECT_TRUE(pill->clipsToBounds());
    EXPECT_EQ(pill->borderWidth(), 1);
    EXPECT_EQ(pill->icon()->geometry(), QRect(12, 8, 13, 13));
    EXPECT_EQ(pill->icon()->accessibleName(), QStringLiteral("Search"));
    EXPECT_EQ(pill->field()->x(), 31);
    EXPECT_EQ(pill->field()->geometry().right() + 1, 170 - 12);
    EXPECT_EQ(pill->field()->placeholderText(), QStringLiteral("Search"));
}

TEST(PillLabel, ColoursSizeAndTheSafeReadingOnAnAppearanceChange) {
    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::light);
    auto* safe = new PillLabel(QStringLiteral("Safe"), true, host.get());
    EXPECT_EQ(safe->resolvedTextColor(), Theme::Colors::safeText().resolve(Appearance::light));
    EXPECT_EQ(safe->layerBackground(), Theme::Colors::safeFill().resolve(Appearance::light));
    EXPECT_EQ(safe->cornerRadius(), 8);
    EXPECT_EQ(safe->intrinsicContentSize(), safe->textSize() + QSizeF(16, 4));

    // Built as ask-first but reading "Safe": takes the safe colours at the next change.
    auto* misfiled = new PillLabel(QStringLiteral("Safe"), false, host.get());
    auto* ask = new PillLabel(QStringLiteral("Ask first"), false, host.get());
    EXPECT_EQ(misfiled->layerBackground(), Theme::Colors::askFill().resolve(Appearance::light));
    host->setAppearance(Appearance::dark);
    EXPECT_EQ(misfiled->layerBackground(), Theme::Colors::safeFill().resolve(Appearance::dark));
    EXPECT_EQ(misfiled->resolvedTextColor(), Theme::Colors::safeText().resolve(Appearance::dark));
    EXPECT_EQ(ask->layerBackground(), Theme::Colors::askFill().resolve(Appearance::dark));
    EXPECT_EQ(safe->layerBackground(), Theme::Colors::safeFill().resolve(Appearance::dark));
}

TEST(CardView, ChromeFollowsTheAppearance) {
    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::light);
    auto* card = new CardView(host.get());
    EXPECT_EQ(card->cornerRadius(), 20);
    EXPECT_EQ(card->borderWidth(), 1);
    EXPECT_DOUBLE_EQ(card->shadowOpacity(), 0);
    EXPECT_FALSE(card->clipsToBounds());
    EXPECT_EQ(card->layerBackground(), Theme::colorFromHex(0xF2F5F9));
    host->setAppearance(Appearance::dark);
    EXPECT_EQ(card->layerBackground(), Theme::colorFromHex(0x182028));
    EXPECT_EQ(card->borderColor(), Theme::Colors::separator().resolve(Appearance::dark));
}

TEST(GlassEffectView, TheShellIsAlwaysDarkAndTheFloatingKindInherits) {
    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::light);
    auto* shell = new GlassEffectView(GlassEffectView::Kind::windowShell, host.get());
    auto* floating = new GlassEffectView(GlassEffectView::Kind::floating, host.get());
    EXPECT_EQ(shell->effectiveAppearance(), Appearance::dark);
    EXPECT_EQ(floating->effectiveAppearance(), Appearance::light);
    EXPECT_LT(floating->layerBackground().alpha(), 255); // translucent
}

TEST(ScrollHelpers, FlippedViewGrowsDownAndShortDocumentsPinToTheTop) {
    auto flipped = std::make_unique<FlippedView>();
    EXPECT_TRUE(flipped->isFlipped());
    flipped->resize(100, 100);
    auto* child = new QWidget(flipped.get());
    child->setGeometry(0, 0, 100, 10);
    EXPECT_EQ(flipped->childAt(5, 5), child); // y 0 is the top edge

    const QRectF proposed(0, 40, 300, 200);
    EXPECT_EQ(TopPinnedClipView::constrainBoundsRect(proposed, 200, 200).top(), 0);  // exactly as tall
    EXPECT_EQ(TopPinnedClipView::constrainBoundsRect(proposed, 120, 200).top(), 0);  // shorter
    EXPECT_EQ(TopPinnedClipView::constrainBoundsRect(proposed, 500, 200).top(), 40); // taller scrolls
    EXPECT_EQ(TopPinnedClipView::constrainBoundsRect(proposed, std::nullopt, 200).top(), 40);
    EXPECT_EQ(TopPinnedClipView::constrainBoundsRect(proposed, 120, 200).size(), proposed.size());
}

} // namespace
