#include "support/qt_printers.h"
#include "ui/window/window_placement.h"

#include <gtest/gtest.h>

// The default window is 1280 x 824 (content and menu bar), at least 980 x 664.
TEST(WindowPlacement, FitsTheWorkAreaWithItsFrameAndStaysCentred) {
    const QSize preferred(1280, 824), minimum(980, 664);
    struct Case {
        const char* name;
        QRect available;
        QMargins frame;
        QRect expected;
    };
    const Case cases[] = {
        {"a large screen changes nothing", QRect(0, 0, 1920, 1200), {}, QRect(320, 188, 1280, 824)},
        {"a work area below a top panel", QRect(0, 32, 1920, 1168), {}, QRect(320, 204, 1280, 824)},
        {"a laptop with a panel and a title bar", QRect(0, 27, 1366, 741), QMargins(1, 30, 1, 1),
         QRect(43, 57, 1280, 710)},
        {"narrower than the window", QRect(0, 0, 1100, 900), {}, QRect(0, 38, 1100, 824)},
        {"too small for the minimum keeps the title bar on the screen", QRect(0, 24, 1024, 576), QMargins(0, 28, 0, 0),
         QRect(0, 52, 1024, 664)},
    };
    for (const Case& c : cases) {
        const QRect placed = WindowPlacement::fitted(preferred, minimum, c.available, c.frame);
        EXPECT_EQ(placed, c.expected) << c.name;
        if (placed.size().grownBy(c.frame).height() <= c.available.height()) {
            EXPECT_TRUE(c.available.contains(placed.marginsAdded(c.frame))) << c.name;
        }
    }
}
