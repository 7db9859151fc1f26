/*
 * Table tests for the formatting helpers: byte sizes in decimal units, whole gigabytes, map sizes,
 * digit grouping, size thresholds, sentences built from a failure reason, and how long ago
 * something was opened. Each size table runs through expectTable, which prints the input bytes
 * next to any mismatch.
 */
#include "engine/app_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

struct SizeCase {
    qint64 bytes;
    const char* expected;
};

// N is deduced from the array, so each table is passed without a separate length.
template <std::size_t N>
void expectTable(QString (*format)(qint64), const SizeCase (&cases)[N]) {
    for (const SizeCase& c : cases)
        EXPECT_EQ(format(c.bytes), c.expected) << c.bytes;
}

} // namespace

// Units step by 1000; MB shows one decimal, GB and TB two, and trailing zeros are dropped.
// 1005000000 is 1.005 GB and rounds to 1.01 GB, while 1004999999 gives 1 GB. TB is the largest
// unit, so 5e15 bytes reads 5,000 TB, and negative values keep their sign.
TEST(AppFormatBytes, FileStyleDecimalUnits) {
    const SizeCase cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999499, "999 KB"},
        {999500, "1 MB"}, // rounds up into the next unit
        {1000000, "1 MB"},
        {1049999, "1 MB"},
        {1050000, "1.1 MB"},
        {1234567, "1.2 MB"},
        {999949999, "999.9 MB"},
        {999950000, "1 GB"},
        {1000000000, "1 GB"},
        {1004999999, "1 GB"},
        {1005000000, "1.01 GB"},
        {1200000000, "1.2 GB"},
        {1234567890, "1.23 GB"},
        {12345678901, "12.35 GB"},
        {999995000000, "1 TB"},
        {1500000000000, "1.5 TB"},
        {5000000000000000, "5,000 TB"},
        {std::numeric_limits<qint64>::max(), "9,223,372.04 TB"},
        {-1, "-1 byte"},
        {-1500000, "-1.5 MB"},
        {std::numeric_limits<qint64>::min(), "-9,223,372.04 TB"},
    };
    expectTable(AppFormat::bytes, cases);
}

// Halves round up: 2500000000 is 2.5 GB and gives 3 GB. Any negative value gives 0 GB.
TEST(AppFormatWholeGB, RoundsHalvesUpAndNeverGoesNegative) {
    const SizeCase cases[] = {
        {0, "0 GB"},          {499999999, "0 GB"},   {500000000, "1 GB"},
        {1499999999, "1 GB"}, {1500000000, "2 GB"},  {2500000000, "3 GB"},
        {-1, "0 GB"},         {-5000000000, "0 GB"}, {std::numeric_limits<qint64>::max(), "9223372037 GB"},
    };
    expectTable(AppFormat::wholeGB, cases);
}

// The unit is chosen before rounding: 499999 is below 500000, so it stays in KB and becomes 500 KB
// rather than 1 MB. Negative values give 0 KB.
TEST(AppFormatMapSize, Boundaries) {
    const SizeCase cases[] = {
        {0, "0 KB"},          {499, "0 KB"},        {500, "1 KB"},         {499999, "500 KB"},
        {500000, "1 MB"},     {1500000, "2 MB"},    {499999999, "500 MB"}, {500000000, "1 GB"},
        {1499999999, "1 GB"}, {1500000000, "2 GB"}, {-1, "0 KB"},          {-600000, "0 KB"},
    };
    expectTable(AppFormat::mapSize, cases);
}

TEST(AppFormatCount, GroupsDigitsWithCommas) {
    const SizeCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
    };
    expectTable(AppFormat::count, cases);
}

// Values below 999500000 are shown in whole MB, and from there in GB with one decimal. The rows
// around 475 MB and 525 MB fix the exact results at those boundaries.
TEST(AppFormatSizeThreshold, Boundaries) {
    const SizeCase cases[] = {
        {500000000, "500 MB"}, {475000000, "475 MB"},  {475000001, "500 MB"},  {524999999, "500 MB"},
        {525000000, "525 MB"}, {50000000, "50 MB"},    {100500000, "101 MB"},  {999499999, "999 MB"},
        {999500000, "1.0 GB"}, {1500000000, "1.5 GB"}, {5000000000, "5.0 GB"},
    };
    expectTable(AppFormat::sizeThreshold, cases);
}

// The reason is trimmed, trailing dots collapse into one full stop, and a full stop is added when
// missing. An inner dot, as in e.g., is kept.
TEST(AppFormatWithReason, OneClosingFullStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"No space left on device", "Lead: No space left on device."},
        {"File too large.", "Lead: File too large."},
        {" Odd reason...\n", "Lead: Odd reason."},
        {"e.g. this", "Lead: e.g. this."},
    };
    for (const auto& [reason, expected] : cases)
        EXPECT_EQ(AppFormat::withReason("Lead: ", reason), expected) << reason;
}

TEST(AppFormatOpenedAgo, DaysMonthsYears) {
    // A fixed now keeps the table independent of the real clock.
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    constexpr qint64 day = 86400;
    struct Case {
        qint64 secondsAgo;
        const char* expected;
    };
    // Under one day reads today, and future times do too. 45 days is the first month, 532 days the
    // first year, and from 5658 days the text is a while.
    const Case cases[] = {
        {-10 * day, "today"},     {0, "today"},           {23 * 3600, "today"},     {day - 1, "today"},
        {day, "1 day"},           {2 * day - 1, "1 day"}, {2 * day, "2 days"},      {44 * day, "44 days"},
        {45 * day, "1 month"},    {46 * day, "2 months"}, {531 * day, "17 months"}, {532 * day, "1 year"},
        {547 * day, "1 year"},    {548 * day, "2 years"}, {5657 * day, "15 years"}, {5658 * day, "a while"},
        {40000 * day, "a while"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppFormat::openedAgo(now.addSecs(-c.secondsAgo), now), c.expected) << c.secondsAgo;
    // The one-argument form is checked against the real clock; a time one minute ahead still reads
    // today.
    EXPECT_EQ(AppFormat::openedAgo(QDateTime::currentDateTimeUtc().addSecs(60)), "today");
}
