#include "engine/folder_sizer.h"

#include "support/files.h"
#include "support/temp_home.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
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

// A tool ended by the deadline or the quit has printed only part of what it
// would: on a huge tree du prints the figures of the parts it has finished.
// Nothing it printed is ever given as the size.
TEST(FolderSizer, AToolEndedPartWayGivesNoFigure) {
    testing_support::TempHome home;
    const QString printed = home.file("printed");
    const QString tool = home.file("stalled-du");
    testing_support::writeFile(tool, "#!/bin/sh\nprintf '48\\t/part\\n48\\ttotal\\n'\n: > '" +
                                         QFile::encodeName(printed) + "'\nexec sleep 60\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString item = home.makeDir("item");

    struct Case {
        const char* what;
        std::function<std::optional<qint64>(double timeout, std::stop_token stop)> measure;
        std::optional<qint64> nothing;
    };
    const Case cases[] = {
        {"one item", [&](double t, std::stop_token stop) { return FolderSizer::bytes(item, t, stop, tool); }, 0},
        {"a total", [&](double t, std::stop_token stop) { return FolderSizer::totalBytes({item}, t, stop, tool); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A deadline is wall time: should a busy machine hold the tool back
        // until its end, so that it never printed, it is tried with a longer one.
        for (int deadlineMs = 400;; deadlineMs *= 2) {
            QFile::remove(printed);
            const std::optional<qint64> measured = c.measure(deadlineMs / 1000.0, {});
            if (QFileInfo::exists(printed) || deadlineMs >= 6400) {
                EXPECT_TRUE(QFileInfo::exists(printed)) << "the tool never printed";
                EXPECT_EQ(measured, c.nothing) << "ended by its deadline";
                break;
            }
        }

        QFile::remove(printed);
        std::stop_source quit;
        std::thread quitter([&quit, &printed] {
            const QDeadlineTimer hangGuard(30000);
            while (!QFileInfo::exists(printed) && !hangGuard.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            quit.request_stop();
        });
        const std::optional<qint64> measured = c.measure(600.0, quit.get_token());
        quitter.join();
        EXPECT_TRUE(QFileInfo::exists(printed)) << "the tool never printed";
        EXPECT_EQ(measured, c.nothing) << "ended by the quit";
    }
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
