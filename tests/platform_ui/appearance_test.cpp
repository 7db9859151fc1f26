/*
 * Tests how a widget's light or dark appearance is resolved. A View either takes an explicit
 * appearance or inherits the nearest explicit ancestor's, across plain QWidgets, falling back to
 * the application's. DynamicColor picks one of two colours for the appearance in effect. Colours
 * stored on a View are resolved again, and effectiveAppearanceChanged is called once, whenever the
 * effective appearance really changes: through an ancestor, a new parent or the application.
 */
#include "platform/ui/appearance.h"
#include "platform/ui/dynamic_color.h"
#include "platform/ui/view.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

const DynamicColor kRedOrBlue(QColor(Qt::red), QColor(Qt::blue));

class CountingView : public View {
public:
    using View::View;
    // Counts effectiveAppearanceChanged calls, so tests can check that it fires once per real
    // change and not for a repeated value.
    int changes = 0;

protected:
    void effectiveAppearanceChanged() override { ++changes; }
};

TEST(Appearance, ApplicationDefaultIsDarkAndViewsInheritFromTheNearestExplicitAncestor) {
    // Relies on the application appearance being dark here; the last test also leaves it dark.
    EXPECT_EQ(Appearances::application(), Appearance::dark);
    auto root = std::make_unique<View>();
    auto* middle = new QWidget(root.get()); // a plain widget in between still passes it on
    auto* leaf = new View(middle);
    EXPECT_EQ(leaf->effectiveAppearance(), Appearance::dark);

    root->setAppearance(Appearance::light);
    EXPECT_EQ(Appearances::effective(middle), Appearance::light);
    EXPECT_EQ(leaf->effectiveAppearance(), Appearance::light);

    leaf->setAppearance(Appearance::dark); // explicit override wins over the parent
    EXPECT_EQ(leaf->effectiveAppearance(), Appearance::dark);
    // nullopt clears the override, so the leaf inherits from the root again.
    leaf->setAppearance(std::nullopt);
    EXPECT_EQ(leaf->effectiveAppearance(), Appearance::light);
    EXPECT_FALSE(Appearances::explicitAppearance(leaf).has_value());
}

TEST(Appearance, DynamicColorResolvesPerAppearanceAndFixedColoursStayTheSame) {
    EXPECT_EQ(kRedOrBlue.resolve(Appearance::light), QColor(Qt::red));
    EXPECT_EQ(kRedOrBlue.resolve(Appearance::dark), QColor(Qt::blue));
    const DynamicColor fixed(QColor(Qt::green));
    EXPECT_EQ(fixed.resolve(Appearance::light), fixed.resolve(Appearance::dark));
    // withAlpha keeps the per-appearance choice and sets only alpha, so blue resolves with alpha
    // 0.5 within 0.001.
    EXPECT_NEAR(kRedOrBlue.withAlpha(0.5).resolve(Appearance::dark).alphaF(), 0.5, 0.001);
    // A default-constructed DynamicColor holds no colour and reports itself not valid.
    EXPECT_FALSE(DynamicColor().isValid());
}

TEST(Appearance, StoredLayerColoursAreResolvedAgainWhenTheAppearanceChanges) {
    auto root = std::make_unique<View>();
    root->setAppearance(Appearance::light);
    auto* child = new CountingView(root.get());
    child->setLayerBackground(kRedOrBlue);
    child->setBorder(1, kRedOrBlue);
    EXPECT_EQ(child->layerBackground(), QColor(Qt::red));

    root->setAppearance(Appearance::dark);
    EXPECT_EQ(child->layerBackground(), QColor(Qt::blue));
    EXPECT_EQ(child->borderColor(), QColor(Qt::blue));
    // Both background and border changed, yet the hook ran only once.
    EXPECT_EQ(child->changes, 1);

    root->setAppearance(Appearance::dark); // no change, no call
    EXPECT_EQ(child->changes, 1);
}

TEST(Appearance, MovingAViewUnderAnotherParentPicksUpThatParentsAppearance) {
    auto light = std::make_unique<View>();
    light->setAppearance(Appearance::light);
    auto dark = std::make_unique<View>();
    dark->setAppearance(Appearance::dark);
    auto* view = new CountingView(light.get());
    view->setLayerBackground(kRedOrBlue);
    // Reparenting must re-resolve: red under the light parent becomes blue under the dark one,
    // counting one change.
    view->setParent(dark.get());
    EXPECT_EQ(view->layerBackground(), QColor(Qt::blue));
    EXPECT_EQ(view->changes, 1);
}

TEST(Appearance, ChangingTheApplicationAppearanceReachesTopLevelTrees) {
    auto root = std::make_unique<View>();
    auto* child = new CountingView(root.get());
    child->setLayerBackground(kRedOrBlue);
    // Neither the root nor the child has an explicit appearance, so both follow the application.
    // The test ends on dark, the default the first test expects.
    Appearances::setApplication(Appearance::light);
    EXPECT_EQ(child->layerBackground(), QColor(Qt::red));
    Appearances::setApplication(Appearance::dark);
    EXPECT_EQ(child->layerBackground(), QColor(Qt::blue));
    // Two real changes, to light and then to dark, give two calls.
    EXPECT_EQ(child->changes, 2);
}

} // namespace
