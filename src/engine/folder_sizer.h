#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <stop_token>

// Space a folder or file takes on disk, measured by the system's disk-usage tool.
// Never fails outward: a tool that cannot start, a passed deadline or output that
// does not begin with a number all give 0.
namespace FolderSizer {

inline constexpr double defaultTimeout = 4.0;
// The tool, always by its full path; tests name a stand-in instead.
inline constexpr const char* diskUsageTool = "/usr/bin/du";

// Allocated bytes at and below `path`, or 0; also 0 once `stop` is requested,
// the tool then ended within one polling step. A tool ended by the deadline or
// the stop never gives the figure it printed so far.
qint64 bytes(const QString& path, double timeout, std::stop_token stop = {},
             const QString& tool = QLatin1String(diskUsageTool));
qint64 bytes(const QString& path);

// Allocated bytes of all of `paths` together, or nothing when the tool cannot
// tell (unlike bytes(), which gives 0); a missing path counts 0. `timeout`
// applies to each run of the tool. Once `stop` is requested the tool is ended
// within one polling step, and nothing is given.
std::optional<qint64> totalBytes(const QStringList& paths, double timeout, std::stop_token stop = {},
                                 const QString& tool = QLatin1String(diskUsageTool));

// The tool prints kilobytes first ("48\t/path"); this reads that figure as bytes.
qint64 parseOutput(const QByteArray& standardOutput);

} // namespace FolderSizer
