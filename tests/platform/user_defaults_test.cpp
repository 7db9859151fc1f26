/*
 * Tests a key-value preferences store kept in a JSON file. Each test points UserDefaults at a file
 * in a temporary home, writes through one instance, and checks the result through a fresh instance
 * that reloads the file, or by parsing the file as JSON directly. Setters return an empty optional
 * on success and a reason text when the file could not be written. Some tests share one file
 * between threads, instances or child processes and check that no key is lost. Others make the
 * file unreadable, cap its size or fill the disk, then check that the previous file survives and
 * refused changes wait in memory for a later write.
 */
#include "platform/user_defaults.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/full_disk.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Lists the set-aside copies beside path, named after the file plus ".corrupt-" and any suffix.
// QDir::System is in the filter so entries a plain Files filter skips, such as broken links, are
// counted too.
QStringList asideFiles(const QString& path) {
    const QFileInfo info(path);
    return QDir(info.absolutePath()).entryList({info.fileName() + ".corrupt-*"}, QDir::Files | QDir::System);
}

// home is declared before path, so it is constructed before path's initializer calls home.file.
class UserDefaultsTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    QString path = home.file("config/preferences.json");
};

} // namespace

TEST_F(UserDefaultsTest, ValuesRoundTripExactlyAcrossInstances) {
    const qint64 ints[] = {0, -1, 500, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    // -0.0 compares equal to 0.0, so only the signbit check below proves the sign survived. 5e-324
    // is the smallest subnormal double, and the infinities have no JSON number form.
    const double doubles[] = {0.1,
                              -0.0,
                              1e308,
                              5e-324,
                              1.0 / 3.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    // The third blob is built with an explicit length of 3 so its leading zero byte does not end
    // the literal.
    const QByteArray blobs[] = {QByteArray(), QByteArray("{\"json\":true}"), QByteArray("\0\xff\x01", 3)};
    {
        // The scope destroys this instance before the reload, so the values below can only come
        // from the file.
        UserDefaults defaults(path);
        for (size_t i = 0; i < std::size(ints); ++i)
            defaults.setInteger(QString("int%1").arg(i), ints[i]);
        for (size_t i = 0; i < std::size(doubles); ++i)
            defaults.setDouble(QString("double%1").arg(i), doubles[i]);
        for (size_t i = 0; i < std::size(blobs); ++i)
            defaults.setData(QString("data%1").arg(i), blobs[i]);
        // NaN is unequal to itself, so after the reload it is checked with isnan rather than
        // EXPECT_EQ.
        defaults.setDouble("nan", std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(defaults.integer("int3"), std::numeric_limits<qint64>::min());
    }
    const UserDefaults reloaded(path);
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(reloaded.integer(QString("int%1").arg(i)), ints[i]) << i;
    for (size_t i = 0; i < std::size(doubles); ++i) {
        const auto value = reloaded.doubleValue(QString("double%1").arg(i));
        ASSERT_TRUE(value) << i;
        EXPECT_EQ(std::signbit(*value), std::signbit(doubles[i])) << i;
        EXPECT_EQ(*value, doubles[i]) << i;
    }
    for (size_t i = 0; i < std::size(blobs); ++i)
        EXPECT_EQ(reloaded.data(QString("data%1").arg(i)), blobs[i]) << i;
    ASSERT_TRUE(reloaded.doubleValue("nan"));
    EXPECT_TRUE(std::isnan(*reloaded.doubleValue("nan")));
}

// Each getter yields an empty optional when the key holds another kind, as well as when it is
// absent.
TEST_F(UserDefaultsTest, WrongKindOrMissingGivesNothing) {
    UserDefaults defaults(path);
    defaults.setInteger("count", 7);
    defaults.setDouble("ratio", 0.5);
    defaults.setData("blob", "abc");

    EXPECT_FALSE(defaults.data("count"));
    EXPECT_FALSE(defaults.doubleValue("count"));
    EXPECT_FALSE(defaults.integer("ratio"));
    EXPECT_FALSE(defaults.data("ratio"));
    EXPECT_FALSE(defaults.integer("blob"));
    EXPECT_FALSE(defaults.doubleValue("blob"));
    EXPECT_FALSE(defaults.integer("missing"));
    EXPECT_FALSE(defaults.contains("missing"));

    defaults.setData("count", "now data"); // a new kind replaces the old one
    EXPECT_FALSE(defaults.integer("count"));
    EXPECT_EQ(defaults.data("count"), QByteArray("now data"));
}

TEST_F(UserDefaultsTest, RemovalPersists) {
    {
        UserDefaults defaults(path);
        defaults.setInteger("keep", 1);
        defaults.setInteger("drop", 2);
        defaults.remove("drop");
        // Removing a key that was never set must not disturb the other keys.
        defaults.remove("never there");
        EXPECT_FALSE(defaults.contains("drop"));
        EXPECT_TRUE(defaults.contains("keep"));
    }
    const UserDefaults reloaded(path);
    EXPECT_FALSE(reloaded.contains("drop"));
    EXPECT_EQ(reloaded.integer("keep"), 1);
}

// Four threads share one instance, and each writes 40 distinct keys. Each thread also reads one of
// its own earlier keys (k/2, so key 2 at k=5), which makes reads interleave with the writes.
TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kKeys = 40;
    {
        UserDefaults defaults(path);
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&defaults, t] {
                for (int k = 0; k < kKeys; ++k) {
                    defaults.setInteger(QString("t%1.k%2").arg(t).arg(k), qint64(t) * 1000 + k);
                    (void)defaults.integer(QString("t%1.k%2").arg(t).arg(k / 2));
                }
            });
        for (auto& writer : writers)
            writer.join();
    }
    const UserDefaults reloaded(path);
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(reloaded.integer(QString("t%1.k%2").arg(t).arg(k)), qint64(t) * 1000 + k);
    // The final file must still parse as an object, so the overlapping saves left no torn file.
    EXPECT_TRUE(QJsonDocument::fromJson(readFile(path)).isObject());
}

// Two running copies share the file: each write changes only its own key,
// and each read sees what the other wrote.
TEST_F(UserDefaultsTest, CopiesSharingTheFileKeepEachOthersKeys) {
    // Neither instance is recreated, so each read must pick up what the other wrote to the file.
    UserDefaults first(path);
    UserDefaults second(path);
    first.setInteger("first", 1);
    second.setInteger("second", 2);
    first.setData("blob", "from first");
    EXPECT_EQ(second.integer("first"), 1);
    EXPECT_EQ(second.data("blob"), QByteArray("from first"));
    second.remove("first");
    EXPECT_FALSE(first.contains("first"));
    EXPECT_EQ(first.integer("second"), 2);

    const UserDefaults reloaded(path);
    EXPECT_EQ(reloaded.integer("second"), 2);
    EXPECT_EQ(reloaded.data("blob"), QByteArray("from first"));
    EXPECT_FALSE(reloaded.contains("first"));
}

TEST_F(UserDefaultsTest, WritersInSeparateProcessesLoseNothing) {
    constexpr int kProcesses = 3;
    constexpr int kKeys = 60;
    // The parent writes "before" first, so the children must merge into the existing file rather
    // than replace it.
    UserDefaults(path).setInteger("before", 1);
    // Every child returns 0 when its writes succeed, and every exit code is required to be 0
    // below.
    const auto exits = testing_support::runInChildren(
        kProcesses,
        [this](int process) {
            UserDefaults defaults(path);
            for (int k = 0; k < kKeys; ++k)
                defaults.setInteger(QString("p%1.k%2").arg(process).arg(k), k);
            return 0;
        },
        60000);
    for (const auto& exit : exits)
        ASSERT_EQ(exit, 0);
    const UserDefaults reloaded(path);
    EXPECT_EQ(reloaded.integer("before"), 1);
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(reloaded.integer(QString("p%1.k%2").arg(p).arg(k)), k) << p << " " << k;
}

TEST_F(UserDefaultsTest, StoredFormGivesAnyEntryAsTheFileHoldsIt) {
    // The hand-written file mixes typed entries with bare JSON values. storedForm returns each
    // entry's JSON in compact form, without the file's spacing, whatever its shape.
    writeFile(path, R"({"text": {"type": "string", "value": "[1]"}, "bare": [1, {"a": "b"}], "n": 5,
                       "data": {"type": "data", "value": "YWJj"}})");
    const UserDefaults defaults(path);
    EXPECT_EQ(defaults.storedForm("text"), QByteArray(R"({"type":"string","value":"[1]"})"));
    EXPECT_EQ(defaults.storedForm("bare"), QByteArray(R"([1,{"a":"b"}])"));
    EXPECT_EQ(defaults.storedForm("n"), QByteArray("5"));
    EXPECT_EQ(defaults.storedForm("data"), QByteArray(R"({"type":"data","value":"YWJj"})"));
    EXPECT_EQ(defaults.storedForm("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, UnreadableFileIsKeptAsideBeforeTheFirstWrite) {
    // Three cases: broken syntax, valid JSON that is not an object, and an empty file.
    const QByteArray cases[] = {"{not json", "[1, 2, 3]", ""};
    for (const QByteArray& garbage : cases) {
        SCOPED_TRACE(garbage.constData());
        // Copies set aside in the previous iteration are deleted, so the count of one below
        // belongs to this case.
        for (const QString& old : asideFiles(path))
            QFile::remove(QFileInfo(path).absolutePath() + "/" + old);
        writeFile(path, garbage);

        UserDefaults defaults(path);
        EXPECT_FALSE(defaults.contains("anything"));
        EXPECT_EQ(readFile(path), garbage); // loading alone changes nothing
        EXPECT_TRUE(asideFiles(path).isEmpty());

        // The first write moves the unreadable bytes unchanged into one set-aside copy, then
        // stores a fresh file.
        defaults.setInteger("fresh", 1);
        const QStringList aside = asideFiles(path);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readFile(QFileInfo(path).absolutePath() + "/" + aside.first()), garbage);
        EXPECT_EQ(UserDefaults(path).integer("fresh"), 1);

        defaults.setInteger("second", 2); // only the first write moves anything
        EXPECT_EQ(asideFiles(path).size(), 1);
    }
}

TEST_F(UserDefaultsTest, FileWithoutReadPermissionIsKeptAside) {
    // The super-user ignores the mode bits, so the file would stay readable.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    UserDefaults(path).setInteger("before", 1);
    const QByteArray original = readFile(path);
    // With only the owner write bit set, the store cannot read the file and loads nothing from it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));

    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.contains("before"));
    defaults.setInteger("after", 2);
    const QStringList aside = asideFiles(path);
    ASSERT_EQ(aside.size(), 1);
    const QString kept = QFileInfo(path).absolutePath() + "/" + aside.first();
    // The set-aside copy keeps the write-only mode, so it is made readable before its bytes are
    // compared.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(kept), original);
}

TEST_F(UserDefaultsTest, EntriesThisBuildCannotReadSurviveWrites) {
    // The entries are a known type with a bad value, an unknown type, and a bare number. integer
    // gives nothing for the first and third, but the unknown-typed entry still counts for
    // contains.
    writeFile(path, R"({"odd": {"type": "int", "value": "twelve"},
                       "future": {"type": "date", "value": "2030-01-01"},
                       "plain": 5,
                       "ok": {"type": "int", "value": "12"}})");
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.integer("odd"));
    EXPECT_FALSE(defaults.integer("plain"));
    EXPECT_EQ(defaults.integer("ok"), 12);
    EXPECT_TRUE(defaults.contains("future"));

    // After a write, all three unreadable entries remain in the file as they were. No copy is set
    // aside, because the file itself parsed.
    defaults.setInteger("new", 1);
    const QJsonObject stored = QJsonDocument::fromJson(readFile(path)).object();
    EXPECT_EQ(stored.value("future").toObject().value("type").toString(), "date");
    EXPECT_EQ(stored.value("odd").toObject().value("value").toString(), "twelve");
    EXPECT_EQ(stored.value("plain").toInt(), 5);
    EXPECT_TRUE(asideFiles(path).isEmpty());
}

// qint64 max needs 63 bits, more than a double's 53-bit mantissa holds exactly, so the value must
// be stored as text.
TEST_F(UserDefaultsTest, IntegersAreStoredAsExactText) {
    UserDefaults defaults(path);
    defaults.setInteger("big", std::numeric_limits<qint64>::max());
    const QJsonObject entry = QJsonDocument::fromJson(readFile(path)).object().value("big").toObject();
    EXPECT_EQ(entry.value("type").toString(), "int");
    EXPECT_EQ(entry.value("value").toString(), "9223372036854775807");
}

TEST(UserDefaultsStandard, LivesInTheConfigFolderAndFollowsTheEnvironment) {
    testing_support::TempHome first;
    // Dropping the shared instance makes the next standard() call use the current temporary home.
    UserDefaults::resetStandardForTesting();
    const QString firstPath = first.file(".config/duskmere/preferences.json");
    EXPECT_EQ(UserDefaults::standardFilePath(), firstPath);
    UserDefaults::standard().setInteger("duskmere.test", 1);
    EXPECT_TRUE(QFile::exists(firstPath));
    // Repeated calls return the same object.
    EXPECT_EQ(&UserDefaults::standard(), &UserDefaults::standard());

    testing_support::TempHome second;
    UserDefaults::resetStandardForTesting();
    EXPECT_FALSE(UserDefaults::standard().contains("duskmere.test"));
    EXPECT_EQ(UserDefaults::standard().filePath(), second.file(".config/duskmere/preferences.json"));
    // Reset once more so no later test keeps an instance tied to this home.
    UserDefaults::resetStandardForTesting();
}

// The disk fills up: the file stays byte for byte, the reason comes back,
// memory keeps the value and the first write with room stores everything.
TEST_F(UserDefaultsTest, AFullDiskLeavesThePreviousFileWhole) {
    const QString folder = QFileInfo(path).absolutePath();
    // The 64 KiB mount and the full disk stay inside a child process. kChildCannotRun lets the
    // parent skip where no mount is possible.
    const std::optional<int> exit = testing_support::runInChild([&] {
        if (!testing_support::mountPrivateTmpfs(folder, 64 * 1024))
            return testing_support::kChildCannotRun;
        testing_support::ChildChecks checks;
        UserDefaults defaults(path);
        checks.expect(defaults.setData("settings", "{\"onboardingComplete\":true}") == std::nullopt, "the first write");
        const QByteArray before = readFile(path);
        checks.expect(testing_support::fillUp(folder), "filling up");
        // Both the 100-byte write and the 20000-byte write must fail, so the failure does not
        // depend on payload size. Memory ends up holding the later, larger value.
        for (const int size : {100, 20000}) {
            const QString what = QString("%1-byte write: ").arg(size);
            const std::optional<QString> reason = defaults.setData("history", QByteArray(size, 'h'));
            checks.expect(reason == QString("No space left on device"), what + reason.value_or("no reason"));
            checks.expect(readFile(path) == before, what + QString("file now %1 bytes").arg(readFile(path).size()));
            checks.expect(defaults.data("history") == QByteArray(size, 'h'), what + "memory lost the value");
        }
        checks.expect(QFile::remove(folder + "/filler"), "removing the filler");
        // This write stores the new key and also carries the 20000-byte value the full disk
        // refused.
        checks.expect(defaults.setInteger("next", 1) == std::nullopt, "the write with room");
        const UserDefaults reloaded(path);
        checks.expect(reloaded.data("history") == QByteArray(20000, 'h'), "the value the full disk refused");
        checks.expect(reloaded.data("settings") == QByteArray("{\"onboardingComplete\":true}"), "the earlier value");
        checks.expect(reloaded.integer("next") == 1, "the new value");
        return checks.exitCode();
    });
    if (exit == testing_support::kChildCannotRun)
        GTEST_SKIP() << "no private tmpfs can be mounted here";
    EXPECT_EQ(exit, 0);
}

// A crash between a write's temporary file and its rename leaves that file
// beside the preferences; the next store of them removes it, and only it:
// another tool's temporary file or a user's copy named alike stays as it is,
// across the start and the next save.
TEST_F(UserDefaultsTest, TemporaryFilesOfAnInterruptedWriteGoAtTheNextStart) {
    UserDefaults(path).setInteger("kept", 1);
    const QDir folder = QFileInfo(path).absoluteDir();
    // Only these two names count as leftovers: a leading dot, the preferences file name, the
    // store's temporary marker and exactly six letters or digits. The others vary one of these
    // parts, or belong to another file or to the lock.
    const QStringList leftovers = {".preferences.json.duskmere-tmp-Ab3xY9", ".preferences.json.duskmere-tmp-000000"};
    const QStringList others = {".preferences.json.backup",
                                ".preferences.json.a1B2c3",
                                ".preferences.json.Ab3xY9",
                                "preferences.json.old",
                                ".preferences.json.swp",
                                ".preferences.json.duskmere-tmp-Ab3xY",
                                ".preferences.json.duskmere-tmp-Ab3xY90",
                                ".preferences.json.duskmere-tmp-Ab-xY9",
                                "preferences.json.duskmere-tmp-Ab3xY9",
                                ".other.json.duskmere-tmp-Ab3xY9",
                                "preferences.json.lock"};
    for (const QString& name : leftovers + others)
        writeFile(folder.filePath(name), "{\"half\": " + name.toUtf8());
    // A link whose name matches the leftover pattern but points at a missing target must also stay
    // untouched.
    const QString link = folder.filePath(".preferences.json.duskmere-tmp-L1nk00");
    ASSERT_TRUE(QFile::link(folder.filePath("elsewhere"), link));

    UserDefaults reopened(path);
    EXPECT_EQ(reopened.integer("kept"), 1);
    // The files are checked only after a save, so the opening and the save are covered together.
    EXPECT_EQ(reopened.setInteger("saved", 2), std::nullopt);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_EQ(readFile(folder.filePath(name)), "{\"half\": " + name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Quitting tries once more to store what the disk refused; with nothing
// refused it writes nothing.
TEST_F(UserDefaultsTest, FlushWritesOnlyWhatTheFileHasNotTaken) {
    UserDefaults defaults(path);
    defaults.setData("settings", "before");
    const QByteArray stored = readFile(path);
    {
        // The limit equals the current file's size, so any larger write fails with "File too
        // large". The limit lifts when the scope ends.
        const testing_support::FileSizeLimit limit(stored.size());
        EXPECT_EQ(defaults.setData("settings", QByteArray(500, 's')), QString("File too large"));
        EXPECT_EQ(defaults.flush(), QString("File too large"));
    }
    EXPECT_EQ(readFile(path), stored);
    // Once the limit is gone, flush stores the pending value and reports success.
    EXPECT_EQ(defaults.flush(), std::nullopt);
    EXPECT_EQ(UserDefaults(path).data("settings"), QByteArray(500, 's'));

    ASSERT_TRUE(QFile::remove(path));
    // With nothing pending, flush must not recreate the deleted file.
    EXPECT_EQ(defaults.flush(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Changes the file refused stay in memory, also when another writer replaces
// the file meanwhile, and go to the file with the next change that fits.
TEST_F(UserDefaultsTest, ChangesTheFileRefusedGoWithTheNextWrite) {
    UserDefaults first(path);
    UserDefaults second(path);
    first.setData("kept", "before");
    first.setData("dropped", "before");
    const QByteArray stored = readFile(path);
    {
        // Three kinds of change are refused: a replaced value, a removal and a new key.
        const testing_support::FileSizeLimit limit(stored.size());
        EXPECT_EQ(first.setData("kept", QByteArray(500, 'k')), QString("File too large"));
        EXPECT_EQ(first.remove("dropped"), QString("File too large"));
        EXPECT_EQ(first.setInteger("count", 7), QString("File too large"));
    }
    EXPECT_EQ(readFile(path), stored);
    // second rereads the unchanged file and still sees the old value.
    EXPECT_EQ(second.data("kept"), QByteArray("before"));

    second.setInteger("other", 2); // another copy replaces the file meanwhile
    // first merges second's new key with its own pending changes.
    EXPECT_EQ(first.integer("other"), 2);
    EXPECT_EQ(first.data("kept"), QByteArray(500, 'k'));
    EXPECT_FALSE(first.contains("dropped"));
    EXPECT_EQ(first.integer("count"), 7);

    // The next write that fits carries every pending change along with the new key.
    EXPECT_EQ(first.setDouble("ratio", 0.5), std::nullopt);
    const UserDefaults reloaded(path);
    EXPECT_EQ(reloaded.data("kept"), QByteArray(500, 'k'));
    EXPECT_FALSE(reloaded.contains("dropped"));
    EXPECT_EQ(reloaded.integer("count"), 7);
    EXPECT_EQ(reloaded.integer("other"), 2);
    EXPECT_EQ(reloaded.doubleValue("ratio"), 0.5);
    // QDir::Hidden includes dot-files, so any temporary file would show up here. Only the
    // preferences file and its lock may remain.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"preferences.json", "preferences.json.lock"}));
}
