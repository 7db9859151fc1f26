#pragma once

#include <QDateTime>
#include <QString>

// Short texts for byte counts, counts and ages. Sizes are in decimal units
// (1 KB = 1,000 bytes). "Round" is to the nearest integer, halves away from zero.
namespace AppFormat {

// File-style byte count: "Zero KB", "1 byte", "999 bytes", "12 KB", "1.2 MB",
// "1.23 GB", "4.5 TB". KB shows no fraction digits, MB one, GB and TB two,
// trailing zeros dropped; a count that rounds up to 1,000 of a unit moves to
// the next unit. TB is the largest unit.
QString bytes(qint64 byteCount);
// "N GB", N = round(B / 1e9), never below 0.
QString wholeGB(qint64 byteCount);
// Storage map and disk-bar tip: whole GB from 500,000,000 bytes, else whole MB
// from half a megabyte (at least 1), else whole KB.
QString mapSize(qint64 byteCount);
// Digit grouping with commas, en_US style: "1,234,567".
QString count(qint64 value);
// "today", "1 day", "N days", "1 month", "N months", "1 year", "N years", "a while".
QString openedAgo(const QDateTime& since);
QString openedAgo(const QDateTime& since, const QDateTime& now);
// The large-file threshold label: "500 MB" near 500 MB, whole MB below
// 999.5 MB, else "%.1f GB".
QString sizeThreshold(qint64 byteCount);
// One sentence of `lead` and the system's `reason`: "Couldn’t save the
// history: " and "No space left on device." give "Couldn’t save the history:
// No space left on device.". The reason's own closing full stops go first.
QString withReason(const QString& lead, const QString& reason);

} // namespace AppFormat
