#pragma once

#include "engine/disk_info.h"

// Total, used and free bytes of the data volume. Never fails outward: a volume
// that cannot be measured gives three zeros.
namespace DiskProbe {

DiskInfo current();

// The totals for a volume of `total` bytes with `available` bytes free.
DiskInfo fromCapacity(qint64 total, qint64 available);

} // namespace DiskProbe
