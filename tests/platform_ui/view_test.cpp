#include "platform/ui/shadows.h"
#include "platform/ui/view.h"
#include "support/main_loop.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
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

// A window that keeps every region it was asked to paint.
class PaintRecorder : public View {
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        View::paintEvent(event);
    }
};

void castShadow(View* view) { view->setShadow(QColor(Qt::black), 1.0, 4, QPointF(0, 6)); }

// Where `view` draws, in `window`'s coordinates; empty while it is hidden.
QRect spillIn(QWidget* window, View* view) {
    if (!view->isVisible())
        return {};
    return view->spillRect().toAlignedRect().translated(view->mapTo(window, QPoint(0, 0)));
}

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

// The shadow's reach is kept between calls: it still follows every change of
// the view's size and shadow, shown or not.
TEST(View, TheSpillFollowsTheViewsSizeAndShadow) {
    View view;
    view.resize(40, 20);
    view.setShadow(QColor(Qt::black), 0.3, 4, QPointF(0, 2));
    const double reach = Shadows::reach(4);
    EXPECT_EQ(view.spillRect(), QRectF(-reach, -reach + 2, 40 + 2 * reach, 20 + 2 * reach));
    view.resize(60, 30); // hidden: no resize event reaches it yet
    EXPECT_EQ(view.spillRect(), QRectF(-reach, -reach + 2, 60 + 2 * reach, 30 + 2 * reach));
    view.setShadow(QColor(Qt::black), 0.3, 8, QPointF(3, 0));
    const double wider = Shadows::reach(8);
    EXPECT_EQ(view.spillRect(), QRectF(-wider + 3, -wider, 60 + 2 * wider, 30 + 2 * wider));
    view.setCornerRadius(10);
    EXPECT_EQ(view.spillRect(), QRectF(-wider + 3, -wider, 60 + 2 * wider, 30 + 2 * wider));
    view.setShadowOpacity(0);
    EXPECT_EQ(view.spillRect(), QRectF(0, 0, 60, 30));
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

// Qt repaints a widget's own rectangle when it or an ancestor changes; the
// shadow beyond it is repainted, where it was and where it is now, by the view.
TEST(View, AShadowIsRepaintedWhereItWasAndIsWhenTheViewOrAnAncestorChanges) {
    struct Scene {
        QWidget* row; // a plain container exactly as large as the view
        View* caster;
        QWidget* elsewhere; // another container, far from the row
    };
    struct Case {
        const char* name;
        std::function<void(const Scene&)> change;
        std::function<void(const Scene&)> before = [](const Scene&) {};
    };
    // A widget given a new parent is hidden until shown again.
    static const auto moveUnder = [](QWidget* widget, QWidget* parent) {
        widget->setParent(parent);
        widget->show();
    };
    const Case cases[] = {
        {"the view moves", [](const Scene& s) { s.caster->move(10, 0); }},
        {"the view grows", [](const Scene& s) { s.caster->resize(100, 40); }},
        {"the view hides", [](const Scene& s) { s.caster->hide(); }},
        {"the view shows", [](const Scene& s) { s.caster->show(); }, [](const Scene& s) { s.caster->hide(); }},
        {"the view changes parent", [](const Scene& s) { moveUnder(s.caster, s.elsewhere); }},
        {"an ancestor moves", [](const Scene& s) { s.row->move(50, 90); }},
        {"an ancestor hides", [](const Scene& s) { s.row->hide(); }},
        {"an ancestor shows", [](const Scene& s) { s.row->show(); }, [](const Scene& s) { s.row->hide(); }},
        {"an ancestor changes parent", [](const Scene& s) { moveUnder(s.row, s.elsewhere); }},
        {"the new parent moves",
         [](const Scene& s) {
             moveUnder(s.row, s.elsewhere);
             s.elsewhere->move(150, 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintRecorder window;
        window.setLayerBackground(QColor(Qt::white));
        window.resize(300, 220);
        Scene scene;
        scene.row = new QWidget(&window);
        scene.row->setGeometry(50, 40, 100, 20);
        scene.caster = new View(scene.row);
        scene.caster->setGeometry(0, 0, 100, 20);
        castShadow(scene.caster);
        scene.elsewhere = new QWidget(&window);
        scene.elsewhere->setGeometry(150, 150, 100, 20);
        c.before(scene);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        testing_support::drainMainQueue();

        const QRect before = spillIn(&window, scene.caster);
        window.painted = {};
        c.change(scene);
        const QRect after = spillIn(&window, scene.caster);
        ASSERT_GT(std::max(before.height(), after.height()), 20 + 2 * 6); // well past the row
        testing_support::drainMainQueue();
        for (const QRect& spill : {before, after})
            EXPECT_TRUE((QRegion(spill & window.rect()) - window.painted).isEmpty()) << c.name;
    }
}

// The work for one widget's event, and for one View's paint, is that of the
// spilling views inside the widget: however many spill elsewhere, none of them
// is looked at.
TEST(View, AnEventOrAPaintLooksOnlyAtTheSpillingViewsInsideItsWidget) {
    std::vector<quint64> inside;
    for (const int crowd : {10, 300}) {
        SCOPED_TRACE(crowd);
        View window;
        window.resize(400, 300);
        auto* others = new QWidget(&window);
        others->setGeometry(0, 200, 400, 100);
        for (int i = 0; i < crowd; ++i) {
            auto* view = new View(others);
            view->setGeometry(i % 40 * 10, i / 40 * 10, 8, 8);
            castShadow(view);
        }
        auto* unrelated = new View(&window); // spills nothing, holds a plain child
        unrelated->setGeometry(10, 10, 50, 50);
        new QWidget(unrelated);
        auto* holder = new QWidget(&window); // holds one spilling view
        holder->setGeometry(100, 10, 50, 50);
        castShadow(new View(holder));
        auto* parking = new QWidget(&window);
        parking->setGeometry(200, 10, 50, 50);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        testing_support::drainMainQueue();

        // Each step is synchronous: no paint of the whole window runs between.
        const auto visitsFor = [](const std::function<void()>& steps) {
            const quint64 start = View::spillVisitsForTesting();
            steps();
            return View::spillVisitsForTesting() - start;
        };
        const auto everyEvent = [parking](QWidget* widget) {
            widget->move(widget->x() + 5, widget->y());
            widget->resize(widget->width() + 5, widget->height());
            widget->hide();
            widget->show();
            QWidget* home = widget->parentWidget();
            widget->setParent(parking);
            widget->show();
            widget->setParent(home);
            widget->show();
        };
        EXPECT_EQ(visitsFor([&] {
                      everyEvent(unrelated);
                      unrelated->grab();
                  }),
                  0u);
        const quint64 forHolder = visitsFor([&] { everyEvent(holder); });
        EXPECT_GT(forHolder, 0u);
        inside.push_back(forHolder);
    }
    EXPECT_EQ(inside.front(), inside.back());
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
