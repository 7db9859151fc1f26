#pragma once

#include <QString>
#include <QtGlobal>

// Paths, the home folder and the capacity of the volume that holds the user's data.
namespace FileServices {

// The standard form used wherever paths are compared: a leading "~" or "~/"
// becomes the home folder; "." components and repeated or trailing slashes go;
// in an absolute path each ".." goes to the real parent of what precedes it
// (symbolic links in that part are followed; a part that does not exist is
// shortened as text); a relative path keeps its ".."; and a leading "/private"
// is dropped when the rest still names an existing item.
QString standardizedPath(const QString& path);

// `path` without trailing slashes; "/" stays "/".
QString withoutTrailingSlashes(QString path);

// The last component of `path`, ignoring trailing slashes; "/" stays "/".
QString lastPathComponent(const QString& path);

// Whether `path` lies below `folder`, at a component boundary; never below an
// empty folder. Both are compared as text, so pass standardized paths.
bool isInside(const QString& path, const QString& folder);

// Whether anything is at `path`, a link that leads nowhere included.
bool itemExists(const QString& path);

// The current user's home folder, without a trailing slash.
QString homeDirectory();

struct VolumeCapacity {
    qint64 total = 0;
    qint64 available = 0;
};

// "/System/Volumes/Data" when it exists, otherwise the volume that holds the
// home folder; both figures are 0 when the volume cannot be measured.
VolumeCapacity dataVolumeCapacity();

} // namespace FileServices
