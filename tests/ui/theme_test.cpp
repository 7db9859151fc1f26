/*
 * Checks the theme's colour tables, per-screen gradients and symbols, the content panel style and
 * appearance refresh. Colours are compared through Theme::colorFromHex and through
 * DynamicColor::resolve, which resolves either for an appearance or for a view. A paint-counting
 * view shows that an appearance refresh reaches every nested widget.
 */
#include "platform/ui/symbols.h"
#include "platform/ui/view.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Shorthand for Theme::colorFromHex with the alpha defaulting to opaque.
QColor hex(quint32 value, double alpha = 1.0) { return Theme::colorFromHex(value, alpha); }

// 0x2F6FA6 splits into bytes 0x2F, 0x6F and 0xA6, that is 47, 111 and 166. The top byte of
// 0xFF2F6FA6 has no effect on the result.
TEST(Theme, FixedColoursAndHexDecoding) {
    EXPECT_EQ(Theme::sky().rgba(), hex(0x7FB8E6).rgba());
    EXPECT_EQ(Theme::night().rgba(), qRgba(0x0E, 0x13, 0x18, 255));
    const QColor accent = hex(0x2F6FA6);
    EXPECT_EQ(accent.red(), 47);
    EXPECT_EQ(accent.green(), 111);
    EXPECT_EQ(accent.blue(), 166);
    EXPECT_EQ(accent.alpha(), 255);
    EXPECT_EQ(hex(0xFF2F6FA6), accent); // bits above 23 are ignored
}

// Each dynamic colour must resolve to the expected pair for the light and dark appearances. The
// failure message prints the expected colour as ARGB hex.
TEST(Theme, AppearanceColoursHaveTheirLightAndDarkVariants) {
    struct Row {
        const DynamicColor& color;
        QColor light;
        QColor dark;
    };
    // Builds colours from float components, so translucent expectations use the same float-based
    // construction that fractional alpha needs.
    const auto rgba = [](int r, int g, int b, double a) {
        return QColor::fromRgbF(r / 255.f, g / 255.f, b / 255.f, float(a));
    };
    const Row rows[] = {
        {Theme::Colors::text(), hex(0x14202B), hex(0xF2F5F8)},
        {Theme::Colors::muted(), hex(0x667585), hex(0x9AA8B6)},
        {Theme::Colors::separator(), rgba(20, 40, 60, 0.10), rgba(255, 255, 255, 0.10)},
        {Theme::Colors::content(), hex(0xFFFFFF), hex(0x0E1318)},
        {Theme::Colors::contentAlt(), hex(0xF2F5F9), hex(0x182028)},
        {Theme::Colors::accent(), hex(0x2F6FA6), hex(0x7FB8E6)},
        {Theme::Colors::onAccent(), hex(0xFFFFFF), hex(0x06131F)},
        {Theme::Colors::safeText(), hex(0x1F8A5B), hex(0x6FD0A2)},
        {Theme::Colors::safeFill(), rgba(63, 168, 119, 0.16), rgba(111, 208, 162, 0.16)},
        {Theme::Colors::askText(), hex(0xA35A00), hex(0xF2B34D)},
        {Theme::Colors::askFill(), rgba(242, 179, 77, 0.24), rgba(242, 179, 77, 0.20)},
        {Theme::Colors::overlay(), rgba(255, 255, 255, 0.35), rgba(0, 0, 0, 0.35)},
        {Theme::Colors::navSelected(), rgba(120, 150, 180, 0.28), rgba(255, 255, 255, 0.14)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.resolve(Appearance::light), row.light) << row.light.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(row.color.resolve(Appearance::dark), row.dark) << row.dark.name(QColor::HexArgb).toStdString();
    }
    // Address equality: ink() and muted() return the very objects held in Theme::Colors, not
    // copies.
    EXPECT_EQ(&Theme::ink(), &Theme::Colors::text());
    EXPECT_EQ(&Theme::muted(), &Theme::Colors::muted());
}

// Resolving against a view uses that view's own appearance, so two siblings in one window get
// different text colours.
TEST(Theme, OneColourDrawsDifferentlyInALightAndADarkViewOfTheSameWindow) {
    auto window = std::make_unique<View>();
    auto* light = new View(window.get());
    light->setAppearance(Appearance::light);
    auto* dark = new View(window.get());
    dark->setAppearance(Appearance::dark);
    EXPECT_NE(Theme::Colors::text().resolve(light), Theme::Colors::text().resolve(dark));
    EXPECT_EQ(Theme::Colors::text().resolve(light), hex(0x14202B));
}

// Checks nine screens. Each gradient is lighter at the top and fully opaque, and each screen's
// symbol name is non-empty and known to the system.
TEST(Theme, EveryScreenHasALighterTopGradientColourAndASymbolWithAnImage) {
    ASSERT_EQ(allAppScreens().size(), 9);
    for (AppScreen screen : allAppScreens()) {
        const Theme::GradientPair pair = Theme::sectionGradient(screen);
        EXPECT_GT(pair.top.lightnessF(), pair.bottom.lightnessF()) << rawValue(screen).toStdString();
        EXPECT_EQ(pair.top.alpha(), 255);
        const QString symbol = SFSymbol::forScreen(screen);
        EXPECT_FALSE(symbol.isEmpty());
        EXPECT_TRUE(SystemSymbols::exists(symbol)) << symbol.toStdString();
    }
    EXPECT_EQ(Theme::sectionGradient(AppScreen::largeFiles).top, hex(0xF6C36B));
    EXPECT_EQ(Theme::sectionGradient(AppScreen::maintenance).bottom, hex(0x6F7B88));
    EXPECT_EQ(SFSymbol::forScreen(AppScreen::builders), QStringLiteral("chevron.left.forwardslash.chevron.right"));
    EXPECT_EQ(SFSymbol::forScreen(AppScreen::clean), QStringLiteral("trash"));
}

// Applying the style twice must give the same properties. The positive y offset puts the shadow
// under the panel.
TEST(Theme, ContentPanelStyleIsRoundedUnclippedWithAShadowBelowAndRepeatable) {
    View panel;
    panel.setAppearance(Appearance::light);
    for (int pass = 0; pass < 2; ++pass) {
        Theme::applyContentPanelStyle(&panel);
        EXPECT_EQ(panel.cornerRadius(), 20);
        EXPECT_FALSE(panel.clipsToBounds());
        EXPECT_EQ(panel.layerBackground(), Theme::night());
        EXPECT_EQ(panel.borderWidth(), 0.5);
        EXPECT_EQ(panel.borderColor(), Theme::Colors::separator().resolve(Appearance::light));
        EXPECT_EQ(panel.shadowColor(), QColor(Qt::black));
        EXPECT_DOUBLE_EQ(panel.shadowOpacity(), 0.28);
        EXPECT_DOUBLE_EQ(panel.shadowRadius(), 18);
        EXPECT_EQ(panel.shadowOffset(), QPointF(0, 4)); // below the panel on screen
    }
}

// Counts paint events and then paints normally, so a test can see which widgets were repainted.
class PaintCounter : public View {
public:
    using View::View;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        View::paintEvent(event);
    }
};

// The counters are reset only after the window has been exposed and pending events processed, so
// later paints come from the refresh. The wait covers the nested child and the second sibling for
// up to 5000 ms.
TEST(Theme, RefreshAppearanceRepaintsTheWholeSubtree) {
    auto root = std::make_unique<PaintCounter>();
    root->resize(200, 200);
    auto* a = new PaintCounter(root.get());
    a->setGeometry(0, 0, 100, 100);
    auto* deep = new PaintCounter(a);
    deep->setGeometry(10, 10, 50, 50);
    auto* b = new PaintCounter(root.get());
    b->setGeometry(100, 100, 100, 100);
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    QApplication::processEvents();
    for (PaintCounter* view : {root.get(), a, deep, b})
        view->paints = 0;
    Theme::refreshAppearance(root.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return deep->paints > 0 && b->paints > 0; }, 5000));
    EXPECT_GT(root->paints, 0);
    EXPECT_GT(a->paints, 0);
}

} // namespace
