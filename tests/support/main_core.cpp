/*
 * Entry point for non-widget test programs: it takes the gtest flags, gives the process a
 * temporary home, then runs every test.
 */
#include "sanitizer_options.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing_support::installProcessTempHome();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
