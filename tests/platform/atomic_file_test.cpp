/*
 * Tests AtomicFile::write, which returns std::nullopt on success and an error text otherwise,
 * against a temporary home made for each test. Every case checks that the target ends up holding
 * either the new bytes or the old ones unchanged, and uses strays to confirm that no extra entry
 * is left beside it. The full-disk and file-size-limit cases run their body through runInChild,
 * and the parent test checks the exit code that ChildChecks produces.
 */
#include "platform/atomic_file.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// What the folder of `path` holds besides `path` and `keep`: a temporary
// file left behind shows here.
QStringList strays(const QString& path, const QStringList& keep = {}) {
    // Lists every entry, including hidden and system ones but not "." and "..", then removes the
    // file's own name and each kept name. An empty result means only those names remain; for
    // example, a folder holding preferences.json and filler, with keep {"filler"}, gives an empty
    // list.
    const QFileInfo info(path);
    QStringList names =
        QDir(info.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(info.fileName());
    for (const QString& name : keep)
        names.removeAll(name);
    return names;
}

// The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits. The stat result is not checked, so a path that cannot be read gives 0 from the zeroed
// struct.
mode_t modeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Members are initialised in declaration order, so home exists before folder is made inside it,
// and path is built from folder.
class AtomicFileTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    QString folder = home.makeDir("store");
    QString path = folder + "/preferences.json";
};

} // namespace

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
    // The umask can only be read by setting it, so it is set to 022 and put straight back; mask
    // then holds the process's own value, and a new file is expected to get 0666 & ~mask, for
    // example 0644 under 022.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(AtomicFile::write(path, "first"), std::nullopt);
    EXPECT_EQ(readFile(path), "first");
    EXPECT_EQ(modeOf(path), 0666 & ~mask);

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    EXPECT_EQ(AtomicFile::write(path, QByteArray(100000, 'x')), std::nullopt);
    EXPECT_EQ(readFile(path), QByteArray(100000, 'x'));
    // 0640 is the ReadOwner | WriteOwner | ReadGroup set just above; this write replaces a file
    // that already exists.
    EXPECT_EQ(modeOf(path), 0640u); // a replaced file keeps its permissions

    EXPECT_EQ(AtomicFile::write(path, QByteArray()), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(readFile(path), QByteArray());
    EXPECT_EQ(strays(path), QStringList());

    // The temporary file's name fits beside the longest name a file may have.
    const QString longest = folder + "/" + QString(255, 'n');
    EXPECT_EQ(AtomicFile::write(longest, "long"), std::nullopt);
    EXPECT_EQ(readFile(longest), "long");
    // preferences.json from the earlier writes is still in the folder, so it is kept out of the
    // stray list.
    EXPECT_EQ(strays(longest, {QFileInfo(path).fileName()}), QStringList());
}

// Writing through a symbolic link must update the file it points at and leave the link itself a
// link, with nothing left in either folder.
TEST_F(AtomicFileTest, ALinkKeepsPointingAtTheFileItNames) {
    const QString target = home.makeDir("dotfiles") + "/preferences.json";
    writeFile(target, "old");
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(AtomicFile::write(path, "new"), std::nullopt);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(strays(path), QStringList());
    EXPECT_EQ(strays(target), QStringList());
}

TEST_F(AtomicFileTest, AFolderOrAMissingFolderIsNotReplaced) {
    const QString folderTarget = home.makeDir("store/a-folder");
    writeFile(folderTarget + "/inside", "kept");
    // Failures are reported as system error texts and compared exactly; the folder's contents must
    // be untouched.
    EXPECT_EQ(AtomicFile::write(folderTarget, "text"), QString("Is a directory"));
    EXPECT_EQ(readFile(folderTarget + "/inside"), "kept");
    EXPECT_EQ(strays(folderTarget), QStringList());

    EXPECT_EQ(AtomicFile::write(home.file("missing/preferences.json"), "text"), QString("No such file or directory"));
    // A missing parent folder is reported, not created.
    EXPECT_FALSE(QFileInfo::exists(home.file("missing")));
}

TEST_F(AtomicFileTest, AReadOnlyFileOrFolderStaysAsItWas) {
    // The super-user ignores these permission bits, so the expected failures would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    writeFile(path, "read-only");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_EQ(AtomicFile::write(path, "text"), QString("Permission denied"));
    EXPECT_EQ(readFile(path), "read-only");
    const QString locked = home.makeDir("locked");
    // Read and execute only, so no entry can be created in the folder.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(AtomicFile::write(locked + "/new", "text"), QString("Permission denied"));
    EXPECT_EQ(strays(path), QStringList());
}

// A file system with no room, or only part of the room, for the new bytes:
// the short write is noticed and the previous file stays byte for byte.
TEST_F(AtomicFileTest, AFullDiskLeavesThePreviousFileWhole) {
    // A 64 KiB private tmpfs is mounted over the folder so that it can be filled. The cases are no
    // room for 100 bytes, no room for 20000, and 8192 bytes free for 20000, which is room for only
    // part of the write.
    const std::optional<int> exit = testing_support::runInChild([this] {
        if (!testing_support::mountPrivateTmpfs(folder, 64 * 1024))
            return testing_support::kChildCannotRun;
        testing_support::ChildChecks checks;
        const QByteArray previous = "{\n    \"previous\": true\n}\n";
        checks.expect(AtomicFile::write(path, previous) == std::nullopt, "the first write");
        struct Case {
            qint64 free;
            qsizetype size;
        };
        for (const Case& c : {Case{0, 100}, Case{0, 20000}, Case{8192, 20000}}) {
            const QString what = QString("%1 bytes with %2 free").arg(c.size).arg(c.free);
            checks.expect(testing_support::fillUp(folder, c.free), what + ": filling up");
            const std::optional<QString> reason = AtomicFile::write(path, QByteArray(c.size, 'n'));
            checks.expect(reason == QString("No space left on device"), what + ": " + reason.value_or("no reason"));
            checks.expect(readFile(path) == previous, what + ": the previous file changed");
            // "filler" is the file that fillUp creates, so it is expected and excluded from the
            // strays.
            checks.expect(strays(path, {"filler"}).isEmpty(), what + ": left " + strays(path, {"filler"}).join(' '));
        }
        // What the failed writes took is given back: with room again, the write goes through.
        checks.expect(QFile::remove(folder + "/filler"), "removing the filler");
        checks.expect(AtomicFile::write(path, QByteArray(20000, 'n')) == std::nullopt, "the write with room");
        checks.expect(readFile(path) == QByteArray(20000, 'n'), "the new contents");
        return checks.exitCode();
    });
    // kChildCannotRun tells a setup the machine does not allow apart from a failed check.
    if (exit == testing_support::kChildCannotRun)
        GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(exit, 0);
}

TEST_F(AtomicFileTest, AFileSizeLimitLeavesThePreviousFileWhole) {
    writeFile(path, "previous");
    const std::optional<int> exit = testing_support::runInChild([this] {
        // With a limit of 4096 bytes, 4097 is one byte over the limit and 20000 is well over it; a
        // write of exactly 4096 bytes must still succeed.
        const testing_support::FileSizeLimit limit(4096);
        testing_support::ChildChecks checks;
        for (const qsizetype size : {4097, 20000}) {
            const std::optional<QString> reason = AtomicFile::write(path, QByteArray(size, 'n'));
            checks.expect(reason == QString("File too large"), reason.value_or("no reason"));
            checks.expect(readFile(path) == "previous", QString("%1 bytes: the previous file changed").arg(size));
            checks.expect(strays(path).isEmpty(), QString("%1 bytes: left ").arg(size) + strays(path).join(' '));
        }
        checks.expect(AtomicFile::write(path, QByteArray(4096, 'n')) == std::nullopt, "a write within the limit");
        return checks.exitCode();
    });
    EXPECT_EQ(exit, 0);
    // The child's last write is visible to the parent on the shared file system.
    EXPECT_EQ(readFile(path), QByteArray(4096, 'n'));
}
