/*
 * Entry point for widget test programs: after the gtest flags and a temporary home, it selects
 * offscreen rendering before QApplication reads the platform.
 */
#include "offscreen_screen.h"
#include "sanitizer_options.h"
#include "temp_home.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing_support::installProcessTempHome();
    testing_support::renderOffscreenUnlessTold();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
