/*
 * Tests the backup probe piece by piece: the relative-age wording and its thresholds, the warning
 * and confirmation texts with and without a known backup, reading a date from the backup tool's
 * result, and reading a date from preference files. Most pieces take a fixed now, a prepared
 * process result or explicit file paths, so no real backup is needed. The ask functions and
 * dateFromPreferences read the temporary home set up by TempHome, and fall back to the no-backup
 * wording when no date is found.
 */
#include "engine/time_machine_probe.h"
#include "platform/process.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

// A fixed UTC now, so the ages do not depend on the clock.
const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

// Under an hour, including the future, is just now; then whole hours up to a day, whole days up to
// 30 days, months of 30 days up to 360 days, and years of 365 days after that. So 390 and 400 days
// both read 1 year ago, and 730 days is the first 2 years ago.
TEST(TimeMachineProbe, RelativeAgeBoundaries) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {-500, "just now"},
        {0, "just now"},
        {59 * 60, "just now"},
        {3599, "just now"},
        {3600, "1 hour ago"},
        {7199, "1 hour ago"},
        {7200, "2 hours ago"},
        {86399, "23 hours ago"},
        {86400, "1 day ago"},
        {172799, "1 day ago"},
        {2 * 86400 + 5 * 3600, "2 days ago"},
        {2591999, "29 days ago"},
        {2592000, "1 month ago"},
        {40 * 86400, "1 month ago"},
        {5183999, "1 month ago"},
        {5184000, "2 months ago"},
        {31103999, "11 months ago"},
        {31104000, "1 year ago"},
        {390LL * 86400, "1 year ago"},
        {400LL * 86400, "1 year ago"},
        {63071999, "1 year ago"},
        {63072000, "2 years ago"},
        {10LL * 31536000, "10 years ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeMachineProbe::relativeAge(kNow.addSecs(-c.seconds), kNow), QString::fromUtf8(c.text))
            << c.seconds;
    // Part of a second does not make a whole one.
    EXPECT_EQ(TimeMachineProbe::relativeAge(kNow.addMSecs(-3599999), kNow), "just now");
}

TEST(TimeMachineProbe, Texts) {
    const QDateTime twoDays = kNow.addSecs(-2 * 86400);
    EXPECT_EQ(TimeMachineProbe::warningMessage(twoDays, kNow),
              "You picked items that cannot always be rebuilt. Your last Time Machine backup was 2 days ago. "
              "Back up first if you are unsure.");
    EXPECT_EQ(TimeMachineProbe::warningMessage(std::nullopt, kNow),
              "You picked items that cannot always be rebuilt. No recent Time Machine backup was found on this "
              "Mac. Back up first if you are unsure.");
    EXPECT_EQ(TimeMachineProbe::sheetBody(twoDays, kNow),
              "Your last Time Machine backup was 2 days ago. Back up first, or continue. Everything still goes "
              "to the Trash.");
    EXPECT_EQ(TimeMachineProbe::sheetBody(std::nullopt, kNow),
              "No recent Time Machine backup was found on this Mac. Back up first, or continue. Everything still "
              "goes to the Trash.");
}

// The temporary home has no preference file and the tool is absent, so both texts use the
// no-backup wording.
TEST(TimeMachineProbe, WithoutTheToolOrPreferencesNoBackupIsKnown) {
    testing_support::TempHome home;
    // The backup tool does not exist here: the answer is immediate and absent.
    EXPECT_FALSE(TimeMachineProbe::dateFromLatestBackupPath());
    EXPECT_TRUE(TimeMachineProbe::askConfirmSheetBody().startsWith("No recent Time Machine backup"));
    EXPECT_TRUE(TimeMachineProbe::askFirstWarningMessage().contains("No recent Time Machine backup"));
}

// A started result with the given output and exit code; all other fields keep their defaults.
Process::Result toolResult(const QByteArray& output, int exitCode = 0) {
    Process::Result result;
    result.started = true;
    result.exitCode = exitCode;
    result.standardOutput = output;
    return result;
}

TEST(TimeMachineProbe, ToolAnswers) {
    using TimeMachineProbe::dateFromToolResult;
    // Rejected answers: a process that never started, a nonzero exit, literal (null) output, blank
    // output, output with invalid leading bytes, and a result that timed out even though its
    // output would parse.
    EXPECT_FALSE(dateFromToolResult(Process::Result{}));                       // cannot start
    EXPECT_FALSE(dateFromToolResult(toolResult("/x/2024-03-05-101112\n", 1))); // failed
    EXPECT_FALSE(dateFromToolResult(toolResult("(null)\n")));
    EXPECT_FALSE(dateFromToolResult(toolResult(" \n\t")));
    EXPECT_FALSE(dateFromToolResult(toolResult("\xff\xfe/x/2024-03-05-101112")));
    Process::Result late = toolResult("/x/2024-03-05-101112\n");
    late.timedOut = true;
    EXPECT_FALSE(dateFromToolResult(late));

    // Leading spaces and the newline are trimmed, and a last component in year-month-day-hhmmss
    // form is read as local time.
    const auto parsed = dateFromToolResult(toolResult("  /Volumes/B/Backups.backupdb/Mac/2024-03-05-101112\n"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::LocalTime));

    // A name that does not follow the pattern gives the folder's modification date.
    testing_support::TempHome home;
    // The suffix breaks the name pattern, so the folder's modification time, set with utime below,
    // is used instead.
    const QString folder = home.makeDir("Backups/2024-03-05-101112.inProgress");
    const QDateTime modified(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC);
    utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
    ASSERT_EQ(::utime(QFile::encodeName(folder).constData(), &times), 0);
    const auto fromFolder = dateFromToolResult(toolResult(folder.toUtf8() + "\n"));
    ASSERT_TRUE(fromFolder);
    EXPECT_EQ(fromFolder->toUTC(), modified);
    // A name that does not match, in a folder that does not exist, gives no date at all.
    EXPECT_FALSE(dateFromToolResult(toolResult(home.file("missing/2024-03").toUtf8())));
}

// UTC ISO text, the form a plist date element carries.
QString date(const QDateTime& d) { return d.toUTC().toString(Qt::ISODate); }

// Wraps the body in an XML plist header, creates the parent folders and writes the file under the
// temporary home.
QString writePlist(const testing_support::TempHome& home, const QString& relative, const QString& body) {
    const QString path = home.file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>").toUtf8());
    return path;
}

TEST(TimeMachineProbe, PreferenceDates) {
    testing_support::TempHome home;
    const QDateTime weekAgo = kNow.addDays(-7);
    const QDateTime yesterday = kNow.addDays(-1);
    const QDateTime older = kNow.addDays(-30);

    // Two destinations: a week-old success and yesterday's snapshot; yesterday wins.
    const QString twoDestinations = writePlist(home, "a.plist",
                                               QStringLiteral(R"(<dict><key>Destinations</key><array>
        <dict><key>LastSuccessfulDate</key><date>%1</date></dict>
        <dict><key>SnapshotDates</key><array><date>%2</date><string>x</string><date>%3</date></array></dict>
        </array><key>LastDestinationBackupDate</key><date>%3</date></dict>)")
                                                   .arg(date(weekAgo), date(older), date(yesterday)));
    // Non-date entries inside SnapshotDates are skipped, and the latest date across the
    // destinations is chosen over the week-old success.
    EXPECT_EQ(TimeMachineProbe::dateFromPreferenceFiles({twoDestinations}), yesterday);

    // No usable date among the destinations: the top-level date.
    const QString topLevel = writePlist(home, "b.plist",
                                        QStringLiteral(R"(<dict><key>Destinations</key><array>
        <dict><key>LastSuccessfulDate</key><string>soon</string></dict></array>
        <key>LastDestinationBackupDate</key><date>%1</date></dict>)")
                                            .arg(date(older)));
    // A string where a date belongs is not usable, so the top-level LastDestinationBackupDate is
    // used.
    EXPECT_EQ(TimeMachineProbe::dateFromPreferenceFiles({topLevel}), older);

    // A list that is not all dictionaries is not a list of destinations.
    const QString mixed = writePlist(home, "c.plist",
                                     QStringLiteral(R"(<dict><key>Destinations</key><array>
        <dict><key>LastSuccessfulDate</key><date>%1</date></dict><string>x</string></array>
        <key>LastDestinationBackupDate</key><date>%2</date></dict>)")
                                         .arg(date(yesterday), date(older)));
    // One non-dictionary element discards the whole destinations list, so yesterday's date inside
    // it is ignored.
    EXPECT_EQ(TimeMachineProbe::dateFromPreferenceFiles({mixed}), older);

    const QString noDate = writePlist(home, "d.plist", "<dict><key>AutoBackup</key><true/></dict>");
    const QString notADictionary = writePlist(home, "e.plist", "<array/>");
    const QString notAPlist = home.file("f.plist");
    QFile junk(notAPlist);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A binary plist header followed by junk, so the file cannot be parsed.
    junk.write("bplist00junk");
    junk.close();

    // Files without a usable date pass the question on; the first date stops the search.
    EXPECT_EQ(TimeMachineProbe::dateFromPreferenceFiles(
                  {home.file("missing.plist"), notAPlist, notADictionary, noDate, topLevel, twoDestinations}),
              older);
    // No file with a date gives no answer.
    EXPECT_FALSE(TimeMachineProbe::dateFromPreferenceFiles({noDate, notAPlist}));
}

TEST(TimeMachineProbe, ReadsTheHomePreferenceFile) {
    testing_support::TempHome home;
    const QDateTime when(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
    writePlist(home, "Library/Preferences/com.apple.TimeMachine.plist",
               QStringLiteral("<dict><key>LastDestinationBackupDate</key><date>%1</date></dict>").arg(date(when)));
    // dateFromPreferences reads this file in the home's Library/Preferences folder, so the
    // confirmation text then reports a known backup.
    EXPECT_EQ(TimeMachineProbe::dateFromPreferences(), when);
    EXPECT_TRUE(TimeMachineProbe::askConfirmSheetBody().startsWith("Your last Time Machine backup was "));
}

} // namespace
