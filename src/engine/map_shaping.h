#pragma once

#include "engine/disk_info.h"
#include "engine/map_slice.h"
#include "engine/scan_cache.h"

#include <QList>

#include <optional>

// How a measured storage map is shaped for the Storage Map screen, the disk
// bar and the scan cache: pure functions of a map and the disk figures.
// Every slice they make has a new id.
namespace MapShaping {

// The map with its "Free" area brought in line with the live free space:
// replaced where it is, else added at the end when there is free space. An
// empty map stays empty.
QList<MapSlice> withLiveFreeSpace(QList<MapSlice> slices, const DiskInfo& disk);

// The Storage Map screen's areas: the measured map when it has any, else the
// disk's "Used" and "Free".
QList<MapSlice> mapSlices(const std::optional<QList<MapSlice>>& measured, const DiskInfo& disk);

// The disk bar: Apps, Documents, Messages, Developer, Photos and System as
// measured ("Photos & Media" counts as Photos), every other area in one
// "Other", the difference to the used space given to System (or Other) or
// trimmed from them beyond a tolerance of a megabyte, then "Free". Without a
// usable map: "Used" and "Free".
QList<MapSlice> diskBarSlices(const std::optional<QList<MapSlice>>& measured, const DiskInfo& disk);

// The map as the scan cache keeps it (name, bytes, children), and back:
// restored slices get their colour by name, older areas included.
QList<ScanCache::PersistedMapSlice> persisted(const QList<MapSlice>& slices);
QList<MapSlice> restored(const QList<ScanCache::PersistedMapSlice>& slices);

} // namespace MapShaping
