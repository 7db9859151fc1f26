/*
 * Checks that the test process has a temporary home and a data folder beneath it.
 */
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(TestProcess, HomeIsATemporaryFolder) {
    EXPECT_TRUE(QDir::homePath().contains("duskmere-home-"));
    EXPECT_TRUE(qgetenv("XDG_DATA_HOME").startsWith(QFile::encodeName(QDir::homePath())));
}
