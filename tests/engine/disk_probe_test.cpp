/*
 * Tests DiskProbe: fromCapacity turns a capacity and an available figure into total, used and
 * free, with used never below zero when free exceeds total; current is checked against the volume
 * QStorageInfo reports for the home folder.
 */
#include "engine/disk_probe.h"

#include <QDir>
#include <QStorageInfo>
#include <gtest/gtest.h>

namespace {

// Decimal gigabytes, so 500 GB total with 12 GB available gives exactly 488 GB used.
constexpr qint64 GB = 1000LL * 1000 * 1000;

TEST(DiskProbe, TotalsFromCapacity) {
    struct Case {
        const char* name;
        qint64 total, available;
        DiskInfo expected;
    };
    const Case cases[] = {
        {"ordinary volume", 500 * GB, 12 * GB, {500 * GB, 488 * GB, 12 * GB}},
        {"free larger than total", 100 * GB, 120 * GB, {100 * GB, 0, 120 * GB}},
        {"no free space reported", 100 * GB, 0, {100 * GB, 100 * GB, 0}},
        {"nothing measured", 0, 0, {0, 0, 0}},
        {"full but for one byte", 10, 9, {10, 1, 9}},
    };
    for (const Case& c : cases) {
        const DiskInfo info = DiskProbe::fromCapacity(c.total, c.available);
        EXPECT_EQ(info.total, c.expected.total) << c.name;
        EXPECT_EQ(info.used, c.expected.used) << c.name;
        EXPECT_EQ(info.free, c.expected.free) << c.name;
    }
}

TEST(DiskProbe, MeasuresTheVolumeOfTheHomeFolder) {
    // "/System/Volumes/Data" does not exist here, so the home folder's volume counts.
    const QStorageInfo volume(QDir::homePath());
    // Inside a chroot the mount table names no volume for the folder.
    if (!volume.isValid())
        GTEST_SKIP() << "the system knows no volume for the home folder";
    const DiskInfo info = DiskProbe::current();
    EXPECT_EQ(info.total, volume.bytesTotal());
    EXPECT_GT(info.free, 0);
    // Only the relation is fixed here, since free space can change between the two measurements.
    EXPECT_EQ(info.used, info.total - info.free);
}

} // namespace
