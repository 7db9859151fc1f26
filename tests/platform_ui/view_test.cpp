#include "platform/ui/shadows.h"
#include "platform/ui/view.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class HoverView : public View {
public:
    explicit HoverView(QWidget* parent = nullptr) : View(parent) { setHoverTracking(true); }
    int entered = 0;
    int moved = 0;
    int exited = 0;

protected:
    void hoverEntered(const QPointF&) override { ++entered; }
    void hoverMoved(const QPointF&) override { ++moved; }
    void hoverExited() override { ++exited; }
};

QImage render(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(View, PaintsBackgroundWithRoundedCornersAndABorderInside) {
    auto host = std::make_unique<QWidget>();
    host->resize(60, 60);
    auto* view = new View(host.get());
    view->setGeometry(10, 10, 40, 40);
    view->setLayerBackground(QColor(Qt::red));
    view->setCornerRadius(10);
    view->setBorder(2, QColor(Qt::blue));
    const QImage image = render(view);
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 0), QColor(Qt::blue)); // the border lies inside the bounds
    EXPECT_NE(image.pixelColor(0, 0), QColor(Qt::red));   // the corner is cut away
    EXPECT_NE(image.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(View, OpacityAndAlphaMultiplyAndAShadowNeedsAnUnclippedLayer) {
    View view;
    view.resize(40, 20);
    view.setLayerOpacity(0.5);
    view.setAlphaValue(0.4);
    ASSERT_NE(view.graphicsEffect(), nullptr);
    EXPECT_TRUE(view.graphicsEffect()->isEnabled());
    view.setLayerOpacity(1);
    view.setAlphaValue(1);
    EXPECT_FALSE(view.graphicsEffect()->isEnabled());

    EXPECT_FALSE(view.spills());
    view.setShadow(QColor(Qt::black), 0.3, 4, QPointF(0, 2));
    EXPECT_TRUE(view.castsShadow());
    EXPECT_TRUE(view.spills());
    const double reach = Shadows::reach(4);
    EXPECT_EQ(view.spillRect(), QRectF(-reach, -reach + 2, 40 + 2 * reach, 20 + 2 * reach));
    view.setClipsToBounds(true);
    EXPECT_FALSE(view.castsShadow());
    EXPECT_EQ(view.spillRect(), QRectF(0, 0, 40, 20));
}

// A shadow is drawn by the ancestors where it leaves the view, by the view under
// its own layer, and fades with the opacity of every view between.
TEST(View, AShadowSpillsPastItsParentAndFadesWithTheViewsOpacity) {
    auto canvas = std::make_unique<View>();
    canvas->setLayerBackground(QColor(Qt::white));
    canvas->resize(200, 120);
    auto* row = new QWidget(canvas.get());
    row->setGeometry(50, 40, 100, 20);
    auto* caster = new View(row);
    caster->setGeometry(0, 0, 100, 20);
    caster->setShadow(QColor(Qt::black), 1.0, 4, QPointF(0, 6));
    const QImage shown = render(canvas.get());
    const int below = 40 + 20 + 3;
    EXPECT_LT(shown.pixelColor(100, below).lightness(), 200);             // dark well past the row
    EXPECT_EQ(shown.pixelColor(100, 110).rgb(), QColor(Qt::white).rgb()); // beyond the blur's reach
    EXPECT_EQ(shown.pixelColor(100, 32).rgb(), QColor(Qt::white).rgb());  // the offset moves it down

    caster->setAlphaValue(0.5);
    const QImage faded = render(canvas.get());
    EXPECT_GT(faded.pixelColor(100, below).lightness(), shown.pixelColor(100, below).lightness());

    // An ancestor that clips ends it at its edge.
    auto* clipper = new View(canvas.get());
    clipper->setGeometry(0, 0, 200, 61);
    clipper->setClipsToBounds(true);
    row->setParent(clipper);
    row->show();
    caster->setAlphaValue(1);
    const QImage clipped = render(canvas.get());
    EXPECT_EQ(clipped.pixelColor(100, below).rgb(), QColor(Qt::white).rgb());
    EXPECT_LT(clipped.pixelColor(100, 60).lightness(), 200);
}

TEST(View, HoverIsReportedOnlyWhileItsWindowIsActive) {
    auto window = std::make_unique<QWidget>();
    window->resize(100, 100);
    auto* view = new HoverView(window.get());
    view->setGeometry(0, 0, 50, 50);
    auto other = std::make_unique<QWidget>();
    other->resize(50, 50);

    window->show();
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    ASSERT_FALSE(window->isActiveWindow());
    EXPECT_FALSE(view->isHovering());
    view->entered = view->moved = view->exited = 0;
    QTest::mouseMove(view, QPoint(10, 10));
    QTest::mouseMove(view, QPoint(20, 20));
    EXPECT_EQ(view->entered, 0);
    EXPECT_EQ(view->moved, 0);
    EXPECT_FALSE(view->isHovering());

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseMove(view, QPoint(25, 25));
    QTest::mouseMove(view, QPoint(30, 30));
    EXPECT_EQ(view->entered, 1);
    EXPECT_TRUE(view->isHovering());
    EXPECT_GE(view->moved, 1);

    // Losing the active window ends the hover.
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    EXPECT_FALSE(view->isHovering());
    EXPECT_EQ(view->exited, 1);
}

} // namespace
