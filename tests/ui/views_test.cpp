/*
 * Tests the themed building-block views: icon badges, the search pill, pill labels, cards, glass
 * views and the scroll helpers. Most tests build a view under a host whose appearance is set, then
 * read geometry, colours or rendered pixels. The TopPinnedClipView tests share a helper that shows
 * a document of fixed-height rows in a 300 x 400 view. They check that short documents stay at the
 * top, that tall ones scroll, and how content and scroller insets change the scroll range.
 */
#include "pixels.h"
#include "platform/ui/symbol_image_view.h"
#include "platform/ui/text_label.h"
#include "ui/theme/card_view.h"
#include "ui/theme/flipped_view.h"
#include "ui/theme/glass_effect_view.h"
#include "ui/theme/icon_badge_view.h"
#include "ui/theme/pill_label.h"
#include "ui/theme/search_pill_view.h"
#include "ui/theme/theme.h"
#include "ui/theme/top_pinned_clip_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(IconBadgeView, SizeDecidesRadiusAndGlyphSizeWhileTheImageViewStaysFifteen) {
    struct Case {
        double size;
        double radius;
        double glyph;
    };
    // The step is at size 30: 24 and 29.9 give radius 7 and glyph 12.5, while 30 and 40 give 9 and
    // 15. The image view is 15 x 15 at every size.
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

// The symbol takes the glyph size current when setSymbol is called. Setting the symbol first keeps
// 12.5 even after the badge grows to 40; setting it after the size gives 15.
TEST(IconBadgeView, ASymbolKeepsTheGlyphSizeCurrentWhenItWasSet) {
    IconBadgeView before;
    before.setSymbol(QStringLiteral("trash"));
    before.setBadgeSize(40);
    EXPECT_EQ(before.imageView()->symbolPointSize(), 12.5);

    IconBadgeView after;
    after.setBadgeSize(40);
    after.setSymbol(QStringLiteral("trash"));
    EXPECT_EQ(after.imageView()->symbolPointSize(), 15);

    // An unknown symbol name leaves the image view without an image.
    after.setSymbol(QStringLiteral("no.such.symbol"));
    EXPECT_FALSE(after.imageView()->hasImage());
}

// Renders a 40-point badge and samples the column x 20 near the top (y 2) and near the bottom (y
// 38). The bottom must be within 12 of the gradient's bottom colour; at y 28 a looser tolerance of
// 70 applies.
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

// textEdited carries the whole field text after each keystroke: three keys give "a", "ab" and
// "abc", and a backspace gives "ab". Setting the text from code emits nothing.
TEST(SearchPillView, ReportsTheWholeTextOnEveryEdit) {
    auto window = std::make_unique<QWidget>();
    auto* pill = new SearchPillView(window.get());
    QSignalSpy spy(pill, &SearchPillView::textEdited);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pill->field()->setFocus();
    QTest::keyClicks(pill->field(), QStringLiteral("abc"));
    QStringList seen;
    for (const QList<QVariant>& call : spy)
        seen << call.at(0).toString();
    EXPECT_EQ(seen, (QStringList{"a", "ab", "abc"}));
    QTest::keyClick(pill->field(), Qt::Key_Backspace);
    ASSERT_EQ(spy.size(), 4);
    EXPECT_EQ(spy.last().at(0).toString(), QStringLiteral("ab"));

    pill->field()->setText(QStringLiteral("set by the program")); // not an edit
    EXPECT_EQ(spy.size(), 4);
}

// Showing and activating the window must leave the field unfocused. After a click gives it focus,
// switching to another window and back restores the focus.
TEST(SearchPillView, DoesNotTakeTheFocusWhenItsWindowIsShown) {
    auto window = std::make_unique<QWidget>();
    auto* pill = new SearchPillView(window.get());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QApplication::processEvents();
    EXPECT_FALSE(pill->field()->hasFocus());

    // A click gives it the focus, and the window gives it back when it returns.
    QTest::mouseClick(pill->field(), Qt::LeftButton, {}, QPoint(20, pill->field()->height() / 2));
    EXPECT_TRUE(pill->field()->hasFocus());
    auto other = std::make_unique<QWidget>();
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(pill->field()->hasFocus());
}

// The pill is 170 x 30 with radius 15, half its height. The icon sits at x 12 with width 13, and
// the field spans from x 31 to 158, which keeps a 12-point right margin.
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

// The caret of the empty field stands clear of the placeholder's first letter,
// which is drawn while the field is empty, focused or not.
TEST(SearchPillView, TheCaretStandsBeforeThePlaceholder) {
    // The old flash time is saved so it can be restored at the end. A flash time of 0 keeps the
    // caret drawn for every render.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // a steady caret, always drawn
    auto window = std::make_unique<View>();
    window->setAppearance(Appearance::light);
    window->setLayerBackground(QColor(Qt::white));
    window->resize(200, 50);
    auto* pill = new SearchPillView(window.get());
    pill->move(10, 10);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pill->field()->setFocus();
    QApplication::processEvents();
    TextLabel* placeholder = pill->placeholder();
    ASSERT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->text(), QStringLiteral("Search"));

    // The caret is the one dark column in the empty field.
    const auto darkest = [](const QImage& image, int x, int top, int bottom) {
        int darkest = 255;
        for (int y = top; y <= bottom; ++y)
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
        return darkest;
    };
    const QRect field = pill->field()->geometry();
    QImage image = testing_support::renderWidget(pill);
    int caretX = -1;
    for (int x = field.left(); x <= field.right() && caretX < 0; ++x) {
        if (darkest(image, x, field.top(), field.bottom()) < 80)
            caretX = x;
    }
    ASSERT_GE(caretX, field.left());
    // The placeholder's left edge is placed exactly placeholderInset to the right of the measured
    // caret column.
    EXPECT_EQ(placeholder->x(), caretX + SearchPillView::placeholderInset);

    // Without the caret, its column and the next hold no ink of the placeholder.
    pill->field()->clearFocus();
    image = testing_support::renderWidget(pill);
    for (int x : {caretX, caretX + 1})
        EXPECT_GT(darkest(image, x, field.top(), field.bottom()), 200) << x;
    int inkFrom = -1;
    for (int x = caretX; x <= field.right() && inkFrom < 0; ++x) {
        if (darkest(image, x, field.top(), field.bottom()) < 200)
            inkFrom = x;
    }
    EXPECT_GE(inkFrom, caretX + 2);
    EXPECT_LE(inkFrom, caretX + 4);

    // Typing hides the placeholder, and clearing the field shows it again.
    QTest::keyClicks(pill->field(), QStringLiteral("x"));
    EXPECT_FALSE(placeholder->isVisible());
    pill->field()->clear();
    EXPECT_TRUE(placeholder->isVisible());
    QApplication::setCursorFlashTime(flash);
}

// A safe pill uses the safe text and fill colours, with radius 8. Its intrinsic size is 16 wider
// and 4 taller than its text.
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

// A card has radius 20, a 1-point border and no shadow. Its background is the contentAlt pair,
// 0xF2F5F9 in light and 0x182028 in dark, and it follows the host's appearance change.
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

// The window-shell kind resolves to dark even under a light host, while the floating kind takes
// the host's light appearance and a translucent background.
TEST(GlassEffectView, TheShellIsAlwaysDarkAndTheFloatingKindInherits) {
    auto host = std::make_unique<View>();
    host->setAppearance(Appearance::light);
    auto* shell = new GlassEffectView(GlassEffectView::Kind::windowShell, host.get());
    auto* floating = new GlassEffectView(GlassEffectView::Kind::floating, host.get());
    EXPECT_EQ(shell->effectiveAppearance(), Appearance::dark);
    EXPECT_EQ(floating->effectiveAppearance(), Appearance::light);
    EXPECT_LT(floating->layerBackground().alpha(), 255); // translucent
}

// In a FlippedView, y 0 is the top edge. In constrainBoundsRect, when the middle argument is at or
// below the last (200 or 120 against 200), the proposed top of 40 becomes 0. When it is above
// (500) or absent, the 40 stays, and the size never changes.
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

// Rows of a fixed height stacked by a layout, as the screens build their documents.
FlippedView* rowsDocument(int rows, int rowHeight) {
    // With zero margins and spacing, the document's height is exactly rows times rowHeight: 3 rows
    // of 20 give 60, and 30 give 600.
    auto* document = new FlippedView();
    auto* layout = new QVBoxLayout(document);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < rows; ++i) {
        auto* row = new QWidget(document);
        row->setFixedHeight(rowHeight);
        layout->addWidget(row);
    }
    return document;
}

// A 300 x 400 view showing a document of rows of 20.
struct ShownRows {
    // The scroll view under test. The struct owns it, and setWidget hands the document to it.
    TopPinnedClipView clip;
    FlippedView* document = nullptr;

    // Events are processed after showing, so the layout and the document placement have settled
    // before any test reads geometry.
    explicit ShownRows(int rows) {
        clip.resize(300, 400);
        document = rowsDocument(rows, 20);
        clip.setWidget(document);
        clip.show();
        QApplication::processEvents();
    }
};

// A 60-point document in a 400-point view keeps its own height at y 0, takes the viewport's width
// and leaves no scroll range. Its background is left unfilled.
TEST(TopPinnedClipView, AShortDocumentKeepsItsOwnHeightAtTheTop) {
    ShownRows shown(3);
    TopPinnedClipView& clip = shown.clip;
    FlippedView* document = shown.document;
    EXPECT_EQ(document->height(), 60);
    EXPECT_EQ(document->y(), 0);
    EXPECT_EQ(document->width(), clip.viewport()->width());
    const auto rows = document->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i]->geometry(), QRect(0, 20 * i, document->width(), 20)) << i;
    EXPECT_EQ(clip.verticalScrollBar()->maximum(), 0);

    EXPECT_FALSE(document->autoFillBackground()); // see-through, like the screens behind it

    // A document placed by hand keeps the height it was given and takes the width.
    auto* manual = new FlippedView();
    manual->resize(120, 90);
    clip.setWidget(manual);
    QApplication::processEvents();
    EXPECT_EQ(manual->size(), QSize(clip.viewport()->width(), 90));
    EXPECT_EQ(manual->y(), 0);
    EXPECT_FALSE(manual->autoFillBackground());
}

// A 600-point document scrolls by 600 minus the viewport height. At the maximum, its top is at the
// viewport height minus 600, and a wider view only changes its width.
TEST(TopPinnedClipView, ATallDocumentScrollsAndFollowsTheWidth) {
    ShownRows shown(30);
    TopPinnedClipView& clip = shown.clip;
    FlippedView* document = shown.document;
    EXPECT_EQ(document->height(), 600);
    QScrollBar* bar = clip.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 600 - clip.viewport()->height());
    bar->setValue(bar->maximum());
    EXPECT_EQ(document->y(), clip.viewport()->height() - 600);

    clip.resize(360, 400);
    QApplication::processEvents();
    EXPECT_EQ(document->width(), clip.viewport()->width());
    EXPECT_EQ(document->height(), 600);
}

// A bottom content inset of 78 adds 78 to the scroll range, so the last row stops 78 above the
// bottom edge. The scroller inset shortens the scroll bar by the same 78 while its top stays level
// with the viewport.
TEST(TopPinnedClipView, ContentInsetsLetTheDocumentScrollPastItsEndAndKeepTheScrollerOutOfThem) {
    ShownRows shown(30);
    TopPinnedClipView& clip = shown.clip;
    FlippedView* document = shown.document;
    QScrollBar* bar = clip.verticalScrollBar();
    clip.setContentInsets(QMargins(0, 0, 0, 78));
    clip.setScrollerInsets(QMargins(0, 0, 0, 78));
    QApplication::processEvents();
    const int view = clip.viewport()->height();
    EXPECT_EQ(bar->maximum(), 600 + 78 - view);
    bar->setValue(bar->maximum());
    // The last row ends 78 points above the bottom; the document still runs beneath.
    EXPECT_EQ(document->y() + document->height(), view - 78);
    const QWidget* scroller = bar->parentWidget();
    EXPECT_EQ(scroller->geometry().bottom() + 1, clip.viewport()->geometry().bottom() + 1 - 78);
    EXPECT_EQ(scroller->y(), clip.viewport()->y());

    // A resize keeps the place within the new range.
    const int place = bar->value();
    clip.resize(360, 420);
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 600 + 78 - clip.viewport()->height());
    EXPECT_EQ(bar->value(), std::min(place, bar->maximum()));
    EXPECT_EQ(document->y(), -bar->value());
    EXPECT_EQ(bar->parentWidget()->geometry().bottom() + 1, clip.viewport()->geometry().bottom() + 1 - 78);

    // A top inset places the document below it.
    clip.setContentInsets(QMargins(0, 10, 0, 78));
    bar->setValue(0);
    EXPECT_EQ(document->y(), 10);
    EXPECT_EQ(bar->maximum(), 10 + 600 + 78 - clip.viewport()->height());
}

// 60 points of rows plus a 78-point inset still fit in the view, so there is no scroll range and
// the document stays at y 0.
TEST(TopPinnedClipView, AShortDocumentWithItsInsetsStaysPinned) {
    ShownRows shown(3);
    shown.clip.setContentInsets(QMargins(0, 0, 0, 78));
    QApplication::processEvents();
    EXPECT_EQ(shown.clip.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(shown.document->y(), 0);
}

} // namespace
