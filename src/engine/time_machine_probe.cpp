/*
 * Finds when the last Time Machine backup was made and words the two ask-first warning texts
 * around it. The date comes from the backup tool's latestbackup answer: its last path component is
 * read as a dated folder name, or else the printed path's modification time is used. Only when the
 * tool gives nothing are the preference files read. The two ask functions fetch the date and the
 * current UTC time on every call; warningMessage and sheetBody take both as inputs, and
 * relativeAge turns the gap into words.
 */
#include "engine/time_machine_probe.h"

#include "platform/file_services.h"
#include "platform/process.h"
#include "platform/property_list.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>

namespace TimeMachineProbe {
namespace {

const QString kBackupTool = QStringLiteral("/usr/bin/tmutil");
// The main thread must never wait on a child without a deadline; a tool that
// hangs past this counts as no answer.
constexpr double kToolDeadlineSeconds = 5.0;

// The fragments are joined directly, so kNoBackup keeps its trailing space for the sentence that
// follows it.
const QString kBackUpFirst = QStringLiteral("Back up first if you are unsure.");
const QString kBackUpOrContinue = QStringLiteral("Back up first, or continue. Everything still goes to the Trash.");
const QString kNoBackup = QStringLiteral("No recent Time Machine backup was found on this Mac. ");

// Any date from the tool wins, even one older than the preferences hold; the preference files are
// read only when the tool yields no date.
std::optional<QDateTime> lastBackupDate() {
    if (auto date = dateFromLatestBackupPath())
        return date;
    return dateFromPreferences();
}

// Only a valid date value counts; a date stored as text or a number gives nothing.
std::optional<QDateTime> dateOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString warningMessage(const std::optional<QDateTime>& lastBackup, const QDateTime& now) {
    if (lastBackup)
        return QStringLiteral("You picked items that cannot always be rebuilt. Your last Time Machine backup was ") +
               relativeAge(*lastBackup, now) + QStringLiteral(". ") + kBackUpFirst;
    return QStringLiteral("You picked items that cannot always be rebuilt.") + QStringLiteral(" ") + kNoBackup +
           kBackUpFirst;
}

QString sheetBody(const std::optional<QDateTime>& lastBackup, const QDateTime& now) {
    if (lastBackup)
        return QStringLiteral("Your last Time Machine backup was ") + relativeAge(*lastBackup, now) +
               QStringLiteral(". ") + kBackUpOrContinue;
    return kNoBackup + kBackUpOrContinue;
}

QString askFirstWarningMessage() { return warningMessage(lastBackupDate(), QDateTime::currentDateTimeUtc()); }

QString askConfirmSheetBody() { return sheetBody(lastBackupDate(), QDateTime::currentDateTimeUtc()); }

std::optional<QDateTime> dateFromLatestBackupPath() {
    return dateFromToolResult(Process::run(kBackupTool, {QStringLiteral("latestbackup")}, kToolDeadlineSeconds));
}

// A failed start, a timeout or a non-zero exit gives no date before the output is looked at.
std::optional<QDateTime> dateFromToolResult(const Process::Result& result) {
    if (!result.started || result.timedOut || result.exitCode != 0)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(result.standardOutput);
    // Output that is not valid UTF-8 is dropped whole rather than used in part, and so ends as no
    // date below.
    if (decoder.hasError())
        text.clear();
    text = text.trimmed();
    // The literal text (null) is treated like empty output.
    if (text.isEmpty() || text == QLatin1String("(null)"))
        return std::nullopt;
    const QString name = FileServices::lastPathComponent(text);
    // The C locale keeps the parse independent of the user's language; a name not in the
    // yyyy-MM-dd-HHmmss form falls through to the path's modification time, and that is used only
    // when the path exists here.
    const QDateTime parsed = QLocale::c().toDateTime(name, QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (parsed.isValid())
        return parsed;
    const QFileInfo info(text);
    if (!info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return std::nullopt;
    return modified;
}

std::optional<QDateTime> dateFromPreferenceValue(const QVariant& root) {
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap top = root.toMap();
    // The newest date seen over all destinations; consider replaces it only with a later
    // candidate.
    std::optional<QDateTime> kept;
    const auto consider = [&kept](const std::optional<QDateTime>& candidate) {
        if (candidate && (!kept || *candidate > *kept))
            kept = candidate;
    };
    const QVariant destinations = top.value(QStringLiteral("Destinations"));
    if (destinations.typeId() == QMetaType::QVariantList) {
        const QVariantList list = destinations.toList();
        // A list holding anything but dictionaries is not a usable list of destinations.
        const bool allDictionaries = std::all_of(
            list.cbegin(), list.cend(), [](const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; });
        if (allDictionaries) {
            for (const QVariant& entry : list) {
                const QVariantMap destination = entry.toMap();
                // Each destination offers its last successful date and the newest of its snapshot
                // dates; snapshot entries of the wrong type are skipped one by one.
                consider(dateOf(destination.value(QStringLiteral("LastSuccessfulDate"))));
                const QVariant snapshots = destination.value(QStringLiteral("SnapshotDates"));
                if (snapshots.typeId() == QMetaType::QVariantList) {
                    std::optional<QDateTime> latest;
                    for (const QVariant& value : snapshots.toList()) {
                        const auto date = dateOf(value);
                        if (date && (!latest || *date > *latest))
                            latest = date;
                    }
                    consider(latest);
                }
            }
        }
    }
    // The top-level date is a fallback used only when no destination gave a date; it is never
    // compared with them.
    if (kept)
        return kept;
    return dateOf(top.value(QStringLiteral("LastDestinationBackupDate")));
}

std::optional<QDateTime> dateFromPreferenceFiles(const QStringList& files) {
    // The first file that yields a date decides, even if a later file holds a newer one; an
    // unreadable file is skipped.
    for (const QString& file : files) {
        const auto root = PropertyList::readFile(file);
        if (!root)
            continue;
        if (auto date = dateFromPreferenceValue(*root))
            return date;
    }
    return std::nullopt;
}

std::optional<QDateTime> dateFromPreferences() {
    return dateFromPreferenceFiles(
        {QStringLiteral("/Library/Preferences/com.apple.TimeMachine.plist"),
         FileServices::homeDirectory() + QStringLiteral("/Library/Preferences/com.apple.TimeMachine.plist")});
}

// Buckets the gap in seconds: 5000 gives 1 hour ago, 7200 gives 2 hours ago, 200000 gives 2 days
// ago. A since later than now makes the gap negative and so gives just now.
QString relativeAge(const QDateTime& since, const QDateTime& now) {
    const qint64 s = since.secsTo(now);
    if (s < 3600)
        return QStringLiteral("just now");
    if (s < 3600 + 3600)
        return QStringLiteral("1 hour ago");
    if (s < 86400)
        return QString::number(s / 3600) + QStringLiteral(" hours ago");
    if (s < 172800)
        return QStringLiteral("1 day ago");
    if (s < 2592000)
        return QString::number(s / 86400) + QStringLiteral(" days ago");
    if (s < 2592000 + 2592000)
        return QStringLiteral("1 month ago");
    // Months are whole 30-day steps, so the most shown is 11 months; then 1 year ago until
    // 63072000 seconds, after that whole 365-day years.
    if (s <= 31103999)
        return QString::number(s / 2592000) + QStringLiteral(" months ago");
    if (s < 63072000)
        return QStringLiteral("1 year ago");
    return QString::number(s / 31536000) + QStringLiteral(" years ago");
}

} // namespace TimeMachineProbe
