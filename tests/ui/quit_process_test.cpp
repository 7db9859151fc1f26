// The application ended from outside while it works, as a logout (SIGTERM) or
// Ctrl+C in its terminal (SIGINT) ends it. It must end soon, with a history
// entry that accounts for every item that left its folder, having written
// nothing half-done and leaving no child process behind. The program under
// test is main()'s set-up with the real engine and Trash (tests/quit_child), on
// this test's temporary home; how long it took to end is printed.
#include "app/app_state.h"
#include "engine/history_entry.h"
#include "platform/trash.h"
#include "platform/user_defaults.h"
#include "support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

// Generous: the child runs under the sanitizers on a shared machine.
constexpr int kStartMs = 60000;
constexpr int kEndMs = 20000;

QString childProgram() { return QStringLiteral(DUSKMERE_QUIT_CHILD); }

// Reads the child's output until `line` arrives; false when it ends or time runs out first.
bool waitForLine(QProcess& child, const QByteArray& line, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        while (child.canReadLine())
            if (child.readLine().trimmed() == line)
                return true;
        if (child.state() == QProcess::NotRunning)
            return false;
        child.waitForReadyRead(100);
    }
    return false;
}

struct Ending {
    bool ended = false;
    qint64 ms = -1;
};

Ending signalAndWait(QProcess& child, int signal) {
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(child.processId()), signal);
    Ending ending;
    ending.ended = child.waitForFinished(kEndMs);
    ending.ms = clock.elapsed();
    return ending;
}

// The preferences as the child left them.
UserDefaults& storedPreferences() {
    UserDefaults::resetStandardForTesting();
    return UserDefaults::standard();
}

bool isRunning(qint64 pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }

class QuitProcessTest : public ::testing::Test {
protected:
    void start(QProcess& child, const QString& program, const QStringList& arguments) {
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, arguments, QIODevice::ReadOnly);
        ASSERT_TRUE(child.waitForStarted(kStartMs)) << child.errorString().toStdString();
    }

    testing_support::TempHome home;
};

TEST_F(QuitProcessTest, ALogoutDuringACleanupEndsSoonAndRecordsEveryItemThatMoved) {
    // Sixty caches, some with names that need care, each of its own size.
    QStringList folders;
    for (int i = 0; i < 60; ++i) {
        const QString number = QString::number(i).rightJustified(2, QLatin1Char('0'));
        const QString name =
            i % 7 == 3 ? QStringLiteral("tool %1 – ü 'x'").arg(number) : QStringLiteral("tool-") + number;
        home.writeFile(QStringLiteral(".cache/") + name + QStringLiteral("/data.bin"), 1000 + i);
        folders.append(home.file(QStringLiteral(".cache/") + name));
    }

    QProcess child;
    start(child, childProgram(), {QStringLiteral("clean")});
    // Some items have moved, and the next is in hand until the quit.
    ASSERT_TRUE(waitForLine(child, "holding", kStartMs));
    const Ending ending = signalAndWait(child, SIGTERM);
    ASSERT_TRUE(ending.ended) << "still running " << kEndMs << " ms after SIGTERM";
    std::printf("SIGTERM during a cleanup: ended after %lld ms (goal: within 2 s)\n",
                static_cast<long long>(ending.ms));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    QStringList left;
    for (const QString& folder : folders)
        if (!QFileInfo::exists(folder))
            left.append(folder);
    EXPECT_FALSE(left.isEmpty());
    EXPECT_LT(left.size(), folders.size()); // it stopped instead of finishing

    const QList<HistoryEntry> history =
        decodeHistoryDocument(storedPreferences().data(AppState::historyKey).value_or(QByteArray("[]")))
            .value_or(QList<HistoryEntry>{});
    ASSERT_EQ(history.size(), 1);
    const HistoryEntry& entry = history.first();
    QStringList recorded = entry.paths;
    recorded.sort();
    left.sort();
    EXPECT_EQ(recorded, left);
    ASSERT_EQ(entry.trashPaths.size(), entry.paths.size());
    for (qsizetype i = 0; i < entry.paths.size(); ++i) {
        SCOPED_TRACE(entry.paths[i].toStdString());
        EXPECT_EQ(Trash::originalPathOf(entry.trashPaths[i]), entry.paths[i]);
        const qint64 size = QFileInfo(entry.trashPaths[i] + QStringLiteral("/data.bin")).size();
        EXPECT_EQ(size, 1000 + folders.indexOf(entry.paths[i]));
    }
    // Nothing else reached the Trash.
    const QString trashFiles = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    EXPECT_EQ(QDir(trashFiles).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), left.size());
}

// The measuring tool, for the child alone, is one that never ends by itself.
TEST_F(QuitProcessTest, CtrlCDuringAScanWithASlowToolEndsAtOnceAndLeavesNoToolRunning) {
    const QString pids = home.file(QStringLiteral("du.pids"));
    const QString fakeTool = home.file(QStringLiteral("slow-du"));
    {
        QFile script(fakeTool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ >> \"" + QFile::encodeName(pids) + "\"\nexec sleep 600\n");
    }
    QFile::setPermissions(fakeTool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    home.writeFile(QStringLiteral(".cache/pip/data.bin"), 2'000'000);
    home.writeFile(QStringLiteral("Documents/notes.txt"), 20'000);

    // In a private mount namespace the fake is bound over the real tool.
    QStringList unshare = {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")};
    if (::geteuid() != 0)
        unshare = QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user")} + unshare;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const auto inNamespace = [&](const QString& then) {
        return unshare + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                     QStringLiteral("mount --bind \"$0\" /usr/bin/du && ") + then, fakeTool,
                                     childProgram()};
    };
    QProcess probe;
    if (!tool.isEmpty())
        probe.start(tool, inNamespace(QStringLiteral("true")));
    if (tool.isEmpty() || !probe.waitForFinished(kStartMs) || probe.exitCode() != 0)
        GTEST_SKIP() << "no private mount namespace here";

    QProcess child;
    start(child, tool, inNamespace(QStringLiteral("exec \"$1\" scan")));
    ASSERT_TRUE(waitForLine(child, "scanning", kStartMs));
    const auto toolPids = [&pids] {
        QList<qint64> found;
        QFile file(pids);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    found.append(line.trimmed().toLongLong());
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolPids().isEmpty(); }, kStartMs));

    const Ending ending = signalAndWait(child, SIGINT);
    ASSERT_TRUE(ending.ended) << "still running " << kEndMs << " ms after SIGINT";
    std::printf("SIGINT during a scan: ended after %lld ms (goal: within 1 s)\n", static_cast<long long>(ending.ms));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    for (const qint64 pid : toolPids())
        EXPECT_FALSE(isRunning(pid)) << "tool " << pid << " outlived the application";
    EXPECT_FALSE(storedPreferences().contains(AppState::scanCacheKey)); // nothing of the half-done scan
}

} // namespace
