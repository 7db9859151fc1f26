#pragma once

#include <QtGlobal>

// Totals of the data volume in bytes; all zero when it cannot be measured.
// DiskInfo{} is three zeros; DiskInfo{total, used, free} takes all fields.
struct DiskInfo {
    qint64 total = 0;
    qint64 used = 0;
    qint64 free = 0;

    bool operator==(const DiskInfo&) const = default;
};
