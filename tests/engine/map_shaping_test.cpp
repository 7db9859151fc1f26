/*
 * Tests how a stored storage map is turned into bars against the disk's live figures. The helper
 * slice builds a slice coloured by its name, shape flattens slices to name:bytes text so whole
 * results compare as string lists, and bar runs diskBarSlices on a disk whose total is used plus
 * free. The scenarios cover overflowing sums, corrections toward the used figure, bucket order,
 * the fallback with no map, and replacing Free with the live free space.
 */
#include "engine/map_shaping.h"

#include "engine/map_palette.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Decimal units, so 50 * GB appears as 50000000000 in the expected strings.
constexpr qint64 GB = 1'000'000'000;
constexpr qint64 MB = 1'000'000;

// Each call draws a fresh random id; shape leaves out id and colour, so expected text depends only
// on names and bytes.
MapSlice slice(const QString& name, qint64 bytes, QList<MapChild> children = {}) {
    return MapSlice{QUuid::createUuid(), name, bytes, MapPalette::mapColor(name), std::move(children)};
}

// name:bytes of each slice, and of each child after a slash.
QStringList shape(const QList<MapSlice>& slices) {
    QStringList out;
    for (const MapSlice& s : slices) {
        QString text = s.name + ":" + QString::number(s.bytes);
        for (const MapChild& c : s.children)
            text += "/" + c.name + ":" + QString::number(c.bytes);
        out.append(text);
    }
    return out;
}

QString n(qint64 bytes) { return QString::number(bytes); }

// Free defaults to 100 GB and the disk total is used + free, so every scenario expects Free at 100
// GB whatever Free slice the map itself holds.
QStringList bar(const QList<MapSlice>& map, qint64 used, qint64 free = 100 * GB) {
    return shape(MapShaping::diskBarSlices(map, DiskInfo{used + free, used, free}));
}

TEST(MapShaping, DiskBarScenarios) {
    const MapChild kept{QUuid::createUuid(), "macOS", 10 * GB};
    struct Case {
        const char* what;
        QList<MapSlice> map;
        qint64 used;
        QStringList expected;
    };
    // Shortfall example: Apps 50 + Documents 20 + System 10 = 80 GB against 82 GB used, so 2 GB
    // goes into System as an Other system child after its kept macOS child, giving 12 GB. Excess
    // example: 50 + 2 + 5 = 57 GB against 54 GB used is 3 GB too much; System's 2 GB goes first,
    // then Other drops from 5 to 4 GB. A gap of 500000 bytes is left alone, while 1000001 bytes
    // becomes a new System slice. Two areas of 5e18 exceed the qint64 maximum of about 9.22e18, so
    // their sum saturates.
    const std::vector<Case> cases = {
        {"areas too large to add up: the sum saturates, nothing is left to trim",
         {slice("Apps", 5'000'000'000'000'000'000), slice("Documents", 5'000'000'000'000'000'000)},
         80 * GB,
         {"Apps:5000000000000000000", "Documents:5000000000000000000", "Free:" + n(100 * GB)}},
        {"areas too large to add up: Other is trimmed to what is used",
         {slice("iCloud Drive", 5'000'000'000'000'000'000), slice("Other", 5'000'000'000'000'000'000)},
         80 * GB,
         {"Other:" + n(80 * GB), "Free:" + n(100 * GB)}},
        {"exact fit, Free from the disk",
         {slice("Apps", 50 * GB), slice("Documents", 30 * GB), slice("Free", 1)},
         80 * GB,
         {"Apps:" + n(50 * GB), "Documents:" + n(30 * GB), "Free:" + n(100 * GB)}},
        {"shortfall goes into System after its own children",
         {slice("Apps", 50 * GB), slice("Documents", 20 * GB), slice("System", 10 * GB, {kept}),
          slice("Free", 100 * GB)},
         82 * GB,
         {"Apps:" + n(50 * GB), "Documents:" + n(20 * GB),
          "System:" + n(12 * GB) + "/macOS:" + n(10 * GB) + "/Other system:" + n(2 * GB), "Free:" + n(100 * GB)}},
        {"shortfall into Other when there is no System",
         {slice("Apps", 50 * GB), slice("Other", 5 * GB)},
         60 * GB,
         {"Apps:" + n(50 * GB), "Other:" + n(10 * GB), "Free:" + n(100 * GB)}},
        {"shortfall makes a new System",
         {slice("Apps", 50 * GB)},
         53 * GB,
         {"Apps:" + n(50 * GB), "System:" + n(3 * GB) + "/macOS & system data:" + n(3 * GB), "Free:" + n(100 * GB)}},
        {"half a megabyte either way is left alone",
         {slice("Apps", 50 * GB)},
         50 * GB + MB / 2,
         {"Apps:" + n(50 * GB), "Free:" + n(100 * GB)}},
        {"exactly the tolerance is corrected",
         {slice("Apps", 50 * GB)},
         50 * GB + 1'000'001,
         {"Apps:" + n(50 * GB), "System:1000001/macOS & system data:1000001", "Free:" + n(100 * GB)}},
        {"excess removes System, then trims Other",
         {slice("Apps", 50 * GB), slice("System", 2 * GB), slice("Other", 5 * GB)},
         54 * GB,
         {"Apps:" + n(50 * GB), "Other:" + n(4 * GB), "Free:" + n(100 * GB)}},
        {"excess trims System",
         {slice("Apps", 50 * GB), slice("System", 3500 * MB)},
         50500 * MB,
         {"Apps:" + n(50 * GB), "System:" + n(500 * MB), "Free:" + n(100 * GB)}},
        {"a remainder under the tolerance removes the slice",
         {slice("Apps", 50 * GB), slice("System", 3000500000)},
         50 * GB + 500000,
         {"Apps:" + n(50 * GB), "Free:" + n(100 * GB)}},
        {"excess with neither System nor Other ends",
         {slice("Apps", 50 * GB), slice("Documents", 20 * GB)},
         60 * GB,
         {"Apps:" + n(50 * GB), "Documents:" + n(20 * GB), "Free:" + n(100 * GB)}},
        {"excess beyond System and Other is dropped",
         {slice("Apps", 50 * GB), slice("System", 1 * GB), slice("Other", 1 * GB)},
         40 * GB,
         {"Apps:" + n(50 * GB), "Free:" + n(100 * GB)}},
        {"buckets in fixed order; Photos & Media is Photos; later replaces earlier",
         {slice("Photos & Media", 2 * GB), slice("Developer", 3 * GB), slice("Apps", 1 * GB), slice("Apps", 4 * GB)},
         9 * GB,
         {"Apps:" + n(4 * GB), "Developer:" + n(3 * GB), "Photos & Media:" + n(2 * GB), "Free:" + n(100 * GB)}},
        {"iCloud Drive folds into Other with its children; unknown names bring only bytes",
         {slice("Apps", 5 * GB), slice("iCloud Drive", 2 * GB, {kept}), slice("Games", 1 * GB, {kept})},
         8 * GB,
         {"Apps:" + n(5 * GB), "Other:" + n(3 * GB) + "/macOS:" + n(10 * GB), "Free:" + n(100 * GB)}},
        {"only Free and empty areas: the Used fallback",
         {slice("Free", 5 * GB), slice("Apps", 0)},
         70 * GB,
         {"Used:" + n(70 * GB), "Free:" + n(100 * GB)}},
    };
    // SCOPED_TRACE labels any failure with the case's description, since all scenarios share one
    // EXPECT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bar(c.map, c.used), c.expected);
    }
}

TEST(MapShaping, FallbackUsesTheAppsColourWhileTheMapScreenUsesOther) {
    // Without a map the bar shows only used and free: Used takes the Apps colour here while
    // mapSlices below colours it Other, and a default all-zero disk yields no slices at all.
    const QList<MapSlice> bar = MapShaping::diskBarSlices(std::nullopt, DiskInfo{10, 6, 4});
    ASSERT_EQ(shape(bar), QStringList({"Used:6", "Free:4"}));
    EXPECT_EQ(bar[0].color, MapPalette::mapApps());
    EXPECT_EQ(bar[1].color, MapPalette::mapFree());
    const QList<MapSlice> map = MapShaping::mapSlices(std::nullopt, DiskInfo{10, 6, 4});
    ASSERT_EQ(shape(map), QStringList({"Used:6", "Free:4"}));
    EXPECT_EQ(map[0].color, MapPalette::mapOther());
    EXPECT_TRUE(MapShaping::diskBarSlices(std::nullopt, DiskInfo{}).isEmpty());
    EXPECT_TRUE(MapShaping::mapSlices(std::nullopt, DiskInfo{}).isEmpty());
}

TEST(MapShaping, FreeFollowsTheLiveFreeSpace) {
    const MapSlice free = slice("Free", 7);
    // The stored Free slice of 7 bytes is replaced by a new one carrying the live 40, hence the
    // different id.
    QList<MapSlice> map = MapShaping::withLiveFreeSpace({slice("Apps", 5), free}, DiskInfo{100, 60, 40});
    EXPECT_EQ(shape(map), QStringList({"Apps:5", "Free:40"}));
    EXPECT_NE(map.at(1).id, free.id);

    // No free space means no Free slice is added; a later call with free space appends one at the
    // end.
    map = MapShaping::withLiveFreeSpace({slice("Apps", 5)}, DiskInfo{100, 100, 0});
    EXPECT_EQ(shape(map), QStringList({"Apps:5"}));
    map = MapShaping::withLiveFreeSpace(map, DiskInfo{100, 70, 30});
    EXPECT_EQ(shape(map), QStringList({"Apps:5", "Free:30"}));
    // Given a map that already carries the live Free, mapSlices returns it unchanged.
    EXPECT_EQ(MapShaping::mapSlices(map, DiskInfo{100, 70, 30}), map);

    // An empty map stays empty rather than gaining a lone Free slice.
    EXPECT_TRUE(MapShaping::withLiveFreeSpace({}, DiskInfo{100, 70, 30}).isEmpty());
}

} // namespace
