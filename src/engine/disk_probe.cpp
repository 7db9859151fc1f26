#include "engine/disk_probe.h"

#include "platform/file_services.h"

namespace DiskProbe {

DiskInfo current() {
    const FileServices::VolumeCapacity capacity = FileServices::dataVolumeCapacity();
    return fromCapacity(capacity.total, capacity.available);
}

DiskInfo fromCapacity(qint64 total, qint64 available) {
    DiskInfo info;
    info.total = total > 0 ? total : 0;
    info.free = available > 0 ? available : 0;
    // Some volumes report more free space than their total.
    const qint64 used = info.total - info.free;
    info.used = used >= 1 ? used : 0;
    return info;
}

} // namespace DiskProbe
