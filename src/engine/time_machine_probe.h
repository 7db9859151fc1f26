#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Process {
struct Result;
}

// When the last backup was made, and the two warning texts of an ask-first
// cleanup built from it. Called on the main thread each time a text is needed.
namespace TimeMachineProbe {

QString askFirstWarningMessage();
QString askConfirmSheetBody();

// The backup tool's answer ("/usr/bin/tmutil latestbackup"); absent when the
// tool cannot start, fails, runs past its deadline or prints nothing usable.
std::optional<QDateTime> dateFromLatestBackupPath();
// The newest date in the backup preference files (system file first, then the
// home folder's).
std::optional<QDateTime> dateFromPreferences();

QString relativeAge(const QDateTime& since, const QDateTime& now = QDateTime::currentDateTimeUtc());

// The steps above with their inputs handed in.
QString warningMessage(const std::optional<QDateTime>& lastBackup, const QDateTime& now);
QString sheetBody(const std::optional<QDateTime>& lastBackup, const QDateTime& now);
std::optional<QDateTime> dateFromToolResult(const Process::Result& result);
std::optional<QDateTime> dateFromPreferenceFiles(const QStringList& files);
// One parsed preference file: its date, or absent to go on with the next file.
std::optional<QDateTime> dateFromPreferenceValue(const QVariant& root);

} // namespace TimeMachineProbe
