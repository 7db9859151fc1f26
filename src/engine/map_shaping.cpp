/*
 * Shapes measured storage slices for two views. The storage map shows the slices as measured. The
 * disk bar gathers them into the named areas plus one Other, then corrects the total against the
 * disk's used space. Free space is handled separately: withLiveFreeSpace refreshes it on a map,
 * and the bar appends it after the correction. persisted and restored convert to and from the scan
 * cache's form, which drops ids and colours, so both are rebuilt; every rebuilt slice gets a new
 * random id.
 */
#include "engine/map_shaping.h"

#include "engine/byte_count.h"
#include "engine/map_area.h"
#include "engine/map_palette.h"

#include <algorithm>
#include <array>

namespace MapShaping {
namespace {

// How far the bar may differ from the used space before it is corrected.
constexpr qint64 kTolerance = 1'000'001;

// The disk bar's named areas, in bar order.
constexpr std::array kBarAreas{MapArea::apps,      MapArea::documents, MapArea::messages,
                               MapArea::developer, MapArea::photos,    MapArea::system};

// Each call creates a fresh UUID, so a slice rebuilt here is a new slice to anything that tracked
// the old id.
MapSlice makeSlice(const QString& name, qint64 bytes, const QColor& color, QList<MapChild> children = {}) {
    return MapSlice{QUuid::createUuid(), name, bytes, color, std::move(children)};
}

MapSlice makeSlice(MapArea area, qint64 bytes, const QColor& color, QList<MapChild> children = {}) {
    return makeSlice(rawValue(area), bytes, color, std::move(children));
}

MapChild makeChild(const QString& name, qint64 bytes) { return MapChild{QUuid::createUuid(), name, bytes}; }

// Colour of a slice given back from the scan cache, by its exact name.
// Two areas of older scans come on top of the palette's own choice.
QColor restoredColor(const QString& name) {
    if (isArea(name, MapArea::photosAndMedia))
        return MapPalette::mapPhotos();
    if (isArea(name, MapArea::iCloudDrive))
        return MapPalette::mapICloud();
    return MapPalette::mapColor(name);
}

// Builds a total-used slice and a Free slice, each only when its figure is positive; the caller
// chooses the used colour.
QList<MapSlice> usedAndFree(const DiskInfo& disk, const QColor& usedColor) {
    QList<MapSlice> slices;
    if (disk.used >= 1)
        slices.append(makeSlice(MapArea::used, disk.used, usedColor));
    if (disk.free > 0)
        slices.append(makeSlice(MapArea::free, disk.free, MapPalette::mapFree()));
    return slices;
}

// The named areas in bar order, then one "Other" for everything else.
QList<MapSlice> gathered(const QList<MapSlice>& measured) {
    // One slot per bar area; a later slice of the same area replaces an earlier one.
    std::array<std::optional<MapSlice>, kBarAreas.size()> named;
    qint64 otherBytes = 0;
    QList<MapChild> otherChildren;
    for (const MapSlice& slice : measured) {
        if (isArea(slice.name, MapArea::free) || isArea(slice.name, MapArea::used) || slice.bytes <= 0)
            continue;
        // An old "Photos & Media" slice takes the Photos slot but keeps its own name and colour.
        const MapArea area = isArea(slice.name, MapArea::photosAndMedia)
                                 ? MapArea::photos
                                 : fromRawValue<MapArea>(slice.name).value_or(MapArea::other);
        const auto place = std::find(kBarAreas.begin(), kBarAreas.end(), area);
        if (place != kBarAreas.end()) {
            named[size_t(place - kBarAreas.begin())] = slice;
            continue;
        }
        // Any area outside the bar list, including "Other", "iCloud Drive" and names that match no
        // area, adds its bytes to the single Other slice.
        otherBytes = ByteCount::add(otherBytes, slice.bytes);
        // Only the known catch-all areas bring their parts along.
        if (isArea(slice.name, MapArea::iCloudDrive) || isArea(slice.name, MapArea::other))
            otherChildren.append(slice.children);
    }
    QList<MapSlice> bar;
    for (const std::optional<MapSlice>& slice : named)
        if (slice)
            bar.append(*slice);
    // The Other slice is built new, with the Other colour and the gathered parts.
    if (otherBytes > 0)
        bar.append(makeSlice(MapArea::other, otherBytes, MapPalette::mapOther(), otherChildren));
    return bar;
}

// Gives a shortfall to System (as a part of its own), else to Other, else to a new System.
void addShortfall(QList<MapSlice>& bar, qint64 shortfall) {
    const auto named = [&bar](MapArea area) {
        return std::find_if(bar.begin(), bar.end(), [area](const MapSlice& s) { return isArea(s.name, area); });
    };
    // System keeps its parts and gains one "Other system" part the size of the shortfall; Other
    // only grows in bytes.
    if (const auto system = named(MapArea::system); system != bar.end()) {
        QList<MapChild> children = system->children;
        children.append(makeChild(QStringLiteral("Other system"), shortfall));
        *system = makeSlice(system->name, ByteCount::add(system->bytes, shortfall), system->color, children);
    } else if (const auto other = named(MapArea::other); other != bar.end()) {
        *other = makeSlice(other->name, ByteCount::add(other->bytes, shortfall), other->color, other->children);
    } else {
        bar.append(makeSlice(MapArea::system, shortfall, MapPalette::mapSystem(),
                             {makeChild(QStringLiteral("macOS & system data"), shortfall)}));
    }
}

// Takes an excess from System, then Other, each visited once; a slice left
// below the tolerance goes, and what cannot be trimmed stays.
void trimExcess(QList<MapSlice>& bar, qint64 excess) {
    // Example: an excess of 4,000,000 with System at 3,000,000 and Other at 5,000,000 erases
    // System, which has 0 left, and leaves Other at 4,000,000.
    for (const MapArea area : {MapArea::system, MapArea::other}) {
        if (excess <= 0)
            break;
        const auto slice =
            std::find_if(bar.begin(), bar.end(), [area](const MapSlice& s) { return isArea(s.name, area); });
        if (slice == bar.end())
            continue;
        const qint64 taken = std::min(excess, slice->bytes);
        excess -= taken;
        const qint64 remaining = slice->bytes - taken;
        // A remainder under the tolerance is dropped, so no sliver stays. Each area's slice is
        // searched for anew, so the erase does not disturb the next step.
        if (remaining < kTolerance)
            bar.erase(slice);
        else
            *slice = makeSlice(slice->name, remaining, slice->color, slice->children);
    }
}

} // namespace

// An empty map stays empty. Otherwise the first Free slice takes the disk's current free space,
// clamped at 0, and keeps its colour. Without a Free slice, one is appended when the free space is
// positive.
QList<MapSlice> withLiveFreeSpace(QList<MapSlice> slices, const DiskInfo& disk) {
    if (slices.isEmpty())
        return slices;
    for (MapSlice& slice : slices) {
        if (isArea(slice.name, MapArea::free)) {
            slice = makeSlice(MapArea::free, std::max<qint64>(0, disk.free), slice.color);
            return slices;
        }
    }
    if (disk.free > 0)
        slices.append(makeSlice(MapArea::free, disk.free, MapPalette::mapFree()));
    return slices;
}

// Measured slices are shown as they are; with none, the map falls back to used and free, with used
// in the Other colour.
QList<MapSlice> mapSlices(const std::optional<QList<MapSlice>>& measured, const DiskInfo& disk) {
    if (measured && !measured->isEmpty())
        return *measured;
    return usedAndFree(disk, MapPalette::mapOther());
}

// Example with the tolerance of 1,000,001: used 500,000,000 and a gathered sum of 497,000,000 give
// a 3,000,000 shortfall, which goes to System. A difference of 800,000 either way is left alone.
// With nothing measured or nothing used, the bar is just used and free, with used in the Apps
// colour.
QList<MapSlice> diskBarSlices(const std::optional<QList<MapSlice>>& measured, const DiskInfo& disk) {
    QList<MapSlice> bar = gathered(measured.value_or(QList<MapSlice>{}));
    const qint64 sum = ByteCount::sum(bar, [](const MapSlice& slice) { return slice.bytes; });
    if (disk.used < 1 || sum < 1)
        return usedAndFree(disk, MapPalette::mapApps());

    const qint64 difference = ByteCount::subtract(disk.used, sum);
    if (difference >= kTolerance)
        addShortfall(bar, difference);
    else if (difference <= -kTolerance)
        trimExcess(bar, ByteCount::subtract(0, difference));

    // Free is appended after the correction, so it never counts in the comparison with used space.
    if (disk.free >= 1)
        bar.append(makeSlice(MapArea::free, disk.free, MapPalette::mapFree()));
    return bar;
}

// Keeps the name, bytes and parts; the id and colour are not stored.
QList<ScanCache::PersistedMapSlice> persisted(const QList<MapSlice>& slices) {
    QList<ScanCache::PersistedMapSlice> kept;
    for (const MapSlice& slice : slices)
        kept.append({slice.name, slice.bytes, slice.children});
    return kept;
}

// Colours come back from each name through restoredColor, and every slice gets a new id.
QList<MapSlice> restored(const QList<ScanCache::PersistedMapSlice>& slices) {
    QList<MapSlice> map;
    for (const ScanCache::PersistedMapSlice& slice : slices)
        map.append(makeSlice(slice.name, slice.bytes, restoredColor(slice.name), slice.children));
    return map;
}

} // namespace MapShaping
