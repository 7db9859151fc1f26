/*
 * Checks how WindowPlacement fits the preferred 1280 x 824 window into a work area minus the
 * window frame, centres it, and lowers the minimum where the screen is too small. Each case
 * derives the minimum first, then places the window with that minimum.
 */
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
        QSize least;
        QRect expected;
    };
    // In the laptop case the frame leaves 1364 x 710, so the height drops to 710 and x is 1 +
    // (1364 − 1280) / 2 = 43.
    const Case cases[] = {
        {"a large screen changes nothing", QRect(0, 0, 1920, 1200), {}, minimum, QRect(320, 188, 1280, 824)},
        {"a work area below a top panel", QRect(0, 32, 1920, 1168), {}, minimum, QRect(320, 204, 1280, 824)},
        {"a laptop with a panel and a title bar", QRect(0, 27, 1366, 741), QMargins(1, 30, 1, 1), minimum,
         QRect(43, 57, 1280, 710)},
        {"narrower than the window", QRect(0, 0, 1100, 900), {}, minimum, QRect(0, 38, 1100, 824)},
        {"lower than the minimum: the minimum gives way in height only", QRect(0, 24, 1024, 576), QMargins(0, 28, 0, 0),
         QSize(980, 548), QRect(0, 52, 1024, 548)},
        {"smaller than the minimum both ways", QRect(0, 0, 800, 600), QMargins(2, 2, 2, 2), QSize(796, 596),
         QRect(2, 2, 796, 596)},
    };
    for (const Case& c : cases) {
        // In the low-screen case 576 − 28 gives 548, replacing the minimum height of 664, while
        // 980 still fits the width of 1024.
        const QSize least = WindowPlacement::minimumSize(minimum, c.available, c.frame);
        EXPECT_EQ(least, c.least) << c.name;
        const QRect placed = WindowPlacement::fitted(preferred, least, c.available, c.frame);
        EXPECT_EQ(placed, c.expected) << c.name;
        // The framed window must lie inside the available area, not just its content rectangle.
        EXPECT_TRUE(c.available.contains(placed.marginsAdded(c.frame))) << c.name;
    }
}
