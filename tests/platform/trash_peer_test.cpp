// Round trips with a second freedesktop.org Trash implementation (trash-cli):
// what one side puts in the Trash, the other lists and restores exactly.
#include "platform/trash.h"
#include "support/files.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Names with spaces, percent signs, sequences that look already escaped, non-ASCII letters, a
// trailing space and punctuation. Each must survive escaping in both directions between the two
// implementations.
const QStringList kNames = {QStringLiteral("two words.txt"),
                            QStringLiteral("100%"),
                            QStringLiteral("a%41b %20c"),
                            QStringLiteral("caf\u00e9 \u00fcber \u65e5\u672c\u8a9e"),
                            QStringLiteral("#hash#"),
                            QStringLiteral("trailing space "),
                            QStringLiteral("semi;colon,comma+plus=eq&amp@at")};

class TrashPeer : public ::testing::Test {
protected:
    void SetUp() override {
        // Both tools must be on the PATH, or every test in the fixture is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("trash-put")).isEmpty())
            GTEST_SKIP() << "trash-cli is not installed";
    }

    // Runs a trash-cli tool in this test's home; its standard output.
    static QByteArray run(const QString& tool, const QStringList& arguments = {}) {
        QProcess process;
        process.start(tool, arguments);
        // The 60 s limit only guards against a hang; output is still returned after a failure, so
        // the expectations above report it.
        EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // The original paths trash-list shows under this test's home.
    QStringList listed() const {
        QStringList paths;
        for (const QByteArray& line : run(QStringLiteral("trash-list")).split('\n')) {
            // Decoded as UTF-8, so non-ASCII paths compare equal to the QString originals.
            const QString path = QString::fromUtf8(line.mid(20)); // after "YYYY-MM-DD HH:MM:SS "
            // Keeps only paths under this test's home, which also drops the empty last line and
            // items from other homes.
            if (path.startsWith(home.path() + QLatin1Char('/')))
                paths << path;
        }
        return paths;
    }

    // A fresh home per test, so one test's Trash never shows up in another.
    testing_support::TempHome home;
};

TEST_F(TrashPeer, ThePeerListsWhatDuskmereMovedByItsExactPath) {
    QStringList originals;
    for (const QString& name : kNames) {
        const QString original = home.file(QStringLiteral("Library/Caches/") + name);
        writeFile(original, name.toUtf8());
        const auto moved = Trash::moveToTrash(original);
        ASSERT_TRUE(moved.ok) << moved.error.toStdString();
        originals << original;
    }
    // Both lists are sorted because the listing order is not defined.
    QStringList shown = listed();
    shown.sort();
    originals.sort();
    EXPECT_EQ(shown, originals);
}

TEST_F(TrashPeer, DuskmereFindsAndRestoresWhatThePeerMoved) {
    QStringList originals;
    for (const QString& name : kNames) {
        const QString original = home.file(QStringLiteral(".cache/peer/") + name);
        writeFile(original, name.toUtf8());
        originals << original;
    }
    const QString folder = home.file(QStringLiteral(".cache/peer folder"));
    writeFile(folder + QStringLiteral("/inner"), "inner");
    originals << folder;
    // "--" ends option parsing, so no name is taken as an option; all files and the folder go in
    // one run.
    run(QStringLiteral("trash-put"), QStringList{QStringLiteral("--")} + originals);

    for (const QString& original : originals) {
        SCOPED_TRACE(original.toStdString());
        ASSERT_FALSE(QFileInfo::exists(original));
        // findByOriginalPath must read the other tool's record and match the exact original path.
        const std::optional<QString> found = Trash::findByOriginalPath(original);
        ASSERT_TRUE(found);
        // Reading the record back gives the same bytes-for-bytes path the other tool stored.
        EXPECT_EQ(Trash::originalPathOf(*found), original);
        const auto restored = Trash::restore(*found, original);
        ASSERT_TRUE(restored.ok) << restored.error.toStdString();
    }
    // The first kNames.size() originals are the files in kNames order; the folder comes last.
    for (qsizetype i = 0; i < kNames.size(); ++i)
        EXPECT_EQ(readFile(originals[i]), kNames[i].toUtf8());
    EXPECT_EQ(readFile(folder + QStringLiteral("/inner")), "inner");
    // Nothing is left to list, so each restore also removed its record.
    EXPECT_TRUE(listed().isEmpty());
}

} // namespace
