/*
 * Finds the size of the Pictures folder by running a Finder script through an injected runner,
 * turns the answer into a byte count, and caches it in user defaults with a timestamp. measure
 * checks that the folder exists, calls onAwaitingAllow, runs the script, and on success stores the
 * bytes and the time. On any failure it falls back to rememberedBytes. The one-argument measure
 * passes an empty runner, so it returns only the remembered size or 0.
 */
#include "engine/photos_sizer.h"

#include "platform/file_services.h"
#include "platform/user_defaults.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace PhotosSizer {
namespace {

std::optional<qint64> parseDecimal(const QString& text) {
    // \A and \z anchor the whole text, so " 42" and "42\n" are refused. toLongLong still fails on
    // digit runs beyond the 64-bit range.
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Fractional seconds since the epoch, the form stored under kDateKey.
double secondsSince1970(const QDateTime& date) { return double(date.toMSecsSinceEpoch()) / 1000.0; }

} // namespace

// Backslashes are doubled before quotes are escaped, so the backslash added for each quote is not
// doubled again. For example, a"b\c becomes a\"b\\c.
QString escapeForScriptText(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return escaped;
}

// The script returns "0" on any error or missing size. sizeFromAnswer treats that as no answer,
// because it accepts only positive values.
QString sizeScript(const QString& picturesPath) {
    const QStringList lines = {
        QStringLiteral("tell application \"Finder\""),
        QStringLiteral("  try"),
        QStringLiteral("    set p to (POSIX file \"") + escapeForScriptText(picturesPath) +
            QStringLiteral("\") as alias"),
        QStringLiteral("    set s to size of p"),
        QStringLiteral("    if s is missing value then return \"0\""),
        QStringLiteral("    return (s as integer) as string"),
        QStringLiteral("  on error"),
        QStringLiteral("    return \"0\""),
        QStringLiteral("  end try"),
        QStringLiteral("end tell"),
    };
    return lines.join(QLatin1Char('\n'));
}

std::optional<qint64> sizeFromAnswer(const ScriptAnswer& answer) {
    if (answer.stringValue && !answer.stringValue->isEmpty()) {
        // The text reading is tried first. A "0" or non-numeric string falls through to the
        // numeric readings.
        if (const auto value = parseDecimal(*answer.stringValue); value && *value > 0)
            return value;
    }
    // Only a finite number inside the 64-bit range can be a byte count.
    const double d = std::trunc(answer.doubleValue);
    // 9223372036854775808.0 is 2^63, the first value a qint64 cannot hold. For example, 1.5e9
    // truncates to 1500000000.
    if (std::isfinite(d) && d >= 1 && d < 9223372036854775808.0)
        return qint64(d);
    // The 32-bit reading is the last resort.
    if (answer.int32Value >= 1)
        return qint64(answer.int32Value);
    return std::nullopt;
}

qint64 rememberedBytes(const UserDefaults& defaults, const QDateTime& now) {
    const auto bytes = defaults.integer(kBytesKey);
    // A missing or non-positive stored size means nothing is remembered.
    if (!bytes || *bytes <= 0)
        return 0;
    const double storedAt = defaults.doubleValue(kDateKey).value_or(0.0);
    // A missing date reads as 0, which makes the stored size too old to use. A size stored 100000
    // seconds ago is returned; one stored 700000 seconds ago is not.
    if (secondsSince1970(now) - storedAt < kRememberSeconds)
        return *bytes;
    return 0;
}

qint64 measure(const QString& picturesPath, const std::function<void()>& onAwaitingAllow, const ScriptRunner& runner,
               UserDefaults& defaults, const std::function<QDateTime()>& now) {
    // When there is no folder, the result is 0 without consulting the cache.
    if (!QFileInfo::exists(picturesPath))
        return 0;
    // Without a scripting host no permission prompt can be waiting.
    if (!runner)
        return rememberedBytes(defaults, now());
    if (onAwaitingAllow)
        onAwaitingAllow();
    // Checked again after the callback has run and before the script is built.
    if (!QFileInfo::exists(picturesPath))
        return rememberedBytes(defaults, now());
    const auto answer = runner(sizeScript(picturesPath));
    if (!answer)
        return rememberedBytes(defaults, now());
    const auto size = sizeFromAnswer(*answer);
    if (!size)
        return rememberedBytes(defaults, now());
    // Only a fresh positive size is stored, with a time from the same clock that is used to judge
    // its age.
    defaults.setInteger(kBytesKey, *size);
    defaults.setDouble(kDateKey, secondsSince1970(now()));
    return *size;
}

qint64 measure(const std::function<void()>& onAwaitingAllow) {
    // This platform has no scripting host, so no script can be created.
    return measure(FileServices::homeDirectory() + QStringLiteral("/Pictures"), onAwaitingAllow, ScriptRunner{},
                   UserDefaults::standard(), [] { return QDateTime::currentDateTimeUtc(); });
}

} // namespace PhotosSizer
