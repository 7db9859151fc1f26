#pragma once

#include <QByteArray>
#include <QString>

// Space a folder or file takes on disk, measured by the system's disk-usage tool.
// Never fails outward: a tool that cannot start, a passed deadline or output that
// does not begin with a number all give 0.
namespace FolderSizer {

inline constexpr double defaultTimeout = 4.0;

// Allocated bytes at and below `path`, or 0.
qint64 bytes(const QString& path, double timeout);
qint64 bytes(const QString& path);

// The tool prints kilobytes first ("48\t/path"); this reads that figure as bytes.
qint64 parseOutput(const QByteArray& standardOutput);

} // namespace FolderSizer
