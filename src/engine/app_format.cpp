/*
 * Formats byte counts, counts, ages and size thresholds as short English text with en_US digit
 * grouping. bytes picks a decimal unit by magnitude and rounds in integer steps of that unit's
 * fraction digits. It moves to the next unit when rounding reaches 1,000, then trims trailing
 * zeros. The other formatters round doubles directly.
 */
#include "engine/app_format.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace AppFormat {

namespace {

const QLocale& englishUS() {
    // A fixed locale keeps the grouping as commas whatever the system locale is.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

struct ByteUnit {
    const char* name;
    quint64 divisor;
    int fractionDigits;
};

constexpr std::array<ByteUnit, 4> kByteUnits{{
    {"KB", 1000ULL, 0},
    {"MB", 1000000ULL, 1},
    {"GB", 1000000000ULL, 2},
    {"TB", 1000000000000ULL, 2},
}};

quint64 powerOfTen(int exponent) {
    quint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// `magnitude` in `unit`, as an integer count of 10^-digits steps, rounded
// half up. Integer arithmetic keeps 64-bit counts exact.
quint64 scaledCount(quint64 magnitude, const ByteUnit& unit) {
    const quint64 scale = powerOfTen(unit.fractionDigits);
    const quint64 whole = magnitude / unit.divisor;
    const quint64 rest = magnitude % unit.divisor;
    // Adding half the divisor before dividing rounds halves up: 1,550,000 bytes in MB gives whole
    // 1, rest 550,000, scale 10, so 10 + 12,000,000 / 2,000,000 = 16, shown as 1.6 MB.
    return whole * scale + (2 * rest * scale + unit.divisor) / (2 * unit.divisor);
}

} // namespace

QString bytes(qint64 byteCount) {
    if (byteCount == 0)
        return QStringLiteral("Zero KB");
    const QString sign = byteCount < 0 ? QStringLiteral("-") : QString();
    // Negating in unsigned arithmetic keeps the most negative qint64 representable.
    const quint64 magnitude = byteCount < 0 ? 0 - quint64(byteCount) : quint64(byteCount);
    if (magnitude < 1000)
        return sign + QString::number(magnitude) +
               (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));

    std::size_t index = 0;
    // Picks the largest unit whose divisor the magnitude reaches, so 5,000,000 bytes starts at MB.
    while (index + 1 < kByteUnits.size() && magnitude >= kByteUnits[index + 1].divisor)
        ++index;
    quint64 scaled = scaledCount(magnitude, kByteUnits[index]);
    // 999,999 bytes read "1 MB", not "1,000 KB".
    while (index + 1 < kByteUnits.size() && scaled / powerOfTen(kByteUnits[index].fractionDigits) >= 1000) {
        ++index;
        scaled = scaledCount(magnitude, kByteUnits[index]);
    }

    const ByteUnit& unit = kByteUnits[index];
    const quint64 scale = powerOfTen(unit.fractionDigits);
    QString text = sign + englishUS().toString(qulonglong(scaled / scale));
    quint64 fraction = scaled % scale;
    int digits = unit.fractionDigits;
    // Drops trailing zero digits, so 1.50 GB becomes 1.5 and 2.00 becomes 2.
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0)
        text += u'.' + QString::number(fraction).rightJustified(digits, u'0');
    return text + u' ' + QLatin1String(unit.name);
}

QString wholeGB(qint64 byteCount) {
    const double gigabytes = std::round(double(byteCount) / 1e9);
    const qint64 whole = gigabytes < 0 ? 0 : qint64(gigabytes);
    return QString::number(whole) + QStringLiteral(" GB");
}

QString mapSize(qint64 byteCount) {
    // From 500,000,000 bytes on, whole GB; exactly 0.5 GB rounds up to 1 GB.
    if (byteCount > 499999999)
        return wholeGB(byteCount);
    const double megabytes = double(byteCount) / 1e6;
    if (megabytes >= 0.5)
        return QString::number(std::max<qint64>(1, qint64(std::round(megabytes)))) + QStringLiteral(" MB");
    const qint64 kilobytes = qint64(std::round(double(byteCount) / 1e3));
    return QString::number(std::max<qint64>(0, kilobytes)) + QStringLiteral(" KB");
}

QString count(qint64 value) {
    const QString text = englishUS().toString(qlonglong(value));
    return text.isEmpty() ? QString::number(value) : text;
}

QString openedAgo(const QDateTime& since) { return openedAgo(since, QDateTime::currentDateTimeUtc()); }

QString openedAgo(const QDateTime& since, const QDateTime& now) {
    // A since after now counts as 0 seconds and gives "today".
    const double seconds = std::max(0.0, double(since.msecsTo(now)) / 1000.0);
    const qint64 days = qint64(seconds / 86400.0);
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("1 day");
    if (days <= 44)
        return QString::number(days) + QStringLiteral(" days");
    // Months use 30.4 days: 45 days gives round(1.48) = 1 month, the first case past the day
    // range.
    const qint64 months = qint64(std::round(double(days) / 30.4));
    if (months <= 17)
        return months < 2 ? QStringLiteral("1 month") : QString::number(months) + QStringLiteral(" months");
    // Past 17 months (about 532 days and up) years count by 365 days, and 532 days rounds to 1
    // year.
    const qint64 years = qint64(std::round(double(days) / 365.0));
    if (years <= 1)
        return QStringLiteral("1 year");
    if (years > 15)
        return QStringLiteral("a while");
    return QString::number(years) + QStringLiteral(" years");
}

QString sizeThreshold(qint64 byteCount) {
    const double megabytes = double(byteCount) / 1e6;
    // 999.5 MB and up would round to 1,000 MB, so it shows in GB instead: 1,500,000,000 bytes
    // gives 1.5 GB.
    if (megabytes >= 999.5)
        return QString::asprintf("%.1f GB", megabytes / 1000.0);
    // Anything within 25 MB of 500 MB, such as 480 MB, is labelled "500 MB".
    if (std::fabs(megabytes - 500.0) < 25.0)
        return QStringLiteral("500 MB");
    return QString::number(qint64(std::round(megabytes))) + QStringLiteral(" MB");
}

QString withReason(const QString& lead, const QString& reason) {
    QString text = reason.trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return lead + text + QLatin1Char('.');
}

} // namespace AppFormat
