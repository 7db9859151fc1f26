#include "engine/folder_sizer.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct OutputCase {
    const char* name;
    QByteArray output;
    qint64 expected;
};

TEST(FolderSizerOutput, ReadsTheLeadingKilobyteFigure) {
    const OutputCase cases[] = {
        {"tab and path", "48\t/Users/a/Library/Caches\n", 49152},
        {"leading blank lines and spaces", "\n  \n 7   x", 7168},
        {"zero", "0\t/empty\n", 0},
        {"explicit sign", "+3\tp", 3072},
        {"nothing printed", "", 0},
        {"only white space", " \t\n", 0},
        {"not a number", "du: cannot access\n", 0},
        {"digits followed by letters", "12k\t/p", 0},
        {"decimal point", "1.5\t/p", 0},
        {"hexadecimal", "0x10\t/p", 0},
        {"too large to hold in bytes", "9223372036854775807\t/p", 0},
        {"not UTF-8", QByteArray("12\t/p\xff\xfe", 6), 0},
    };
    for (const OutputCase& c : cases)
        EXPECT_EQ(FolderSizer::parseOutput(c.output), c.expected) << c.name;
}

TEST(FolderSizer, MeasuresAllocatedSpaceOfARealTree) {
    testing_support::TempHome home;
    home.writeFile("tree/small.txt", 10);
    home.writeFile("tree/inner/medium.bin", 5000);
    home.writeFile("tree/inner/deeper/large.bin", 2 * 1000 * 1000);
    const qint64 size = FolderSizer::bytes(home.file("tree"), 30.0);
    EXPECT_EQ(size % 1024, 0);
    // Each file takes whole blocks, and the folders themselves take a few more.
    EXPECT_GE(size, 2 * 1000 * 1000 + 5000 + 10);
    EXPECT_LT(size, 2 * 1000 * 1000 + 256 * 1024);
    EXPECT_GE(FolderSizer::bytes(home.file("tree/small.txt"), 30.0), 1024);
}

TEST(FolderSizer, PathIsOneArgumentNeverAShellText) {
    testing_support::TempHome home;
    const QString odd = home.writeFile("odd $(touch pwned); name 'x'/file.bin", 300 * 1000);
    EXPECT_GE(FolderSizer::bytes(QFileInfo(odd).path(), 30.0), 300 * 1000);
    EXPECT_FALSE(QFile::exists(home.file("pwned")));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/pwned"));
}

TEST(FolderSizer, MissingPathGivesZero) {
    testing_support::TempHome home;
    EXPECT_EQ(FolderSizer::bytes(home.file("does/not/exist")), 0);
    EXPECT_EQ(FolderSizer::bytes(QString()), 0);
}

TEST(FolderSizer, PassedDeadlineOrAStopRequestGivesZero) {
    testing_support::TempHome home;
    for (int i = 0; i < 2000; ++i)
        home.writeFile(QStringLiteral("many/%1/f").arg(i % 50) + QString::number(i), 1);
    ASSERT_GT(FolderSizer::bytes(home.file("many"), 30.0), 0);
    // A deadline passed already: a short one would race the tool on a busy machine.
    EXPECT_EQ(FolderSizer::bytes(home.file("many"), 0.0), 0);
    std::stop_source stopped; // the application is quitting
    stopped.request_stop();
    EXPECT_EQ(FolderSizer::bytes(home.file("many"), 30.0, stopped.get_token()), 0);
}

// Many items at once, in more than one run of the tool: the sum of what one
// measure each gives; a missing item counts nothing; a passed deadline gives
// no figure at all rather than a wrong one, and so does the quit.
TEST(FolderSizer, TotalOfManyItems) {
    testing_support::TempHome home;
    QStringList paths;
    qint64 each = 0;
    for (int i = 0; i < 210; ++i) {
        paths << home.writeFile(QStringLiteral("items/%1 item").arg(i), 5000);
        each += FolderSizer::bytes(paths.last(), 30.0);
    }
    paths << home.writeFile("tree/inner/deeper/large.bin", 2 * 1000 * 1000);
    each += FolderSizer::bytes(home.file("tree"), 30.0);
    paths.last() = home.file("tree");
    EXPECT_EQ(FolderSizer::totalBytes(paths, 30.0), each);
    EXPECT_EQ(FolderSizer::totalBytes(paths + QStringList{home.file("gone"), "-x"}, 30.0), each);
    EXPECT_EQ(FolderSizer::totalBytes({}, 30.0), 0);
    EXPECT_EQ(FolderSizer::totalBytes({home.file("gone")}, 30.0), 0);
    EXPECT_EQ(FolderSizer::totalBytes(paths, 0.0), std::nullopt);
    std::stop_source quit;
    quit.request_stop();
    EXPECT_EQ(FolderSizer::totalBytes(paths, 30.0, quit.get_token()), std::nullopt);
}

TEST(FolderSizer, UnreadablePartsStillGiveTheReadableTotal) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not limit the superuser";
    testing_support::TempHome home;
    home.writeFile("mixed/readable.bin", 400 * 1000);
    // Thousands of unreadable folders make the tool print far more errors than a
    // pipe holds; the total must still come through.
    for (int i = 0; i < 3000; ++i) {
        const QString locked = home.makeDir(QStringLiteral("mixed/locked%1/inner").arg(i)).section('/', 0, -2);
        QFile::setPermissions(locked, QFileDevice::Permissions());
    }
    const qint64 size = FolderSizer::bytes(home.file("mixed"), 30.0);
    for (int i = 0; i < 3000; ++i)
        QFile::setPermissions(home.file(QStringLiteral("mixed/locked%1").arg(i)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_GE(size, 400 * 1000);
}

} // namespace
