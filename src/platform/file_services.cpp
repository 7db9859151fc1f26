/*
 * Normalises path text so paths can be compared, tests whether an item exists, and measures the
 * data volume. standardizedPath does the main work: it expands a leading tilde and drops "."
 * components. For absolute paths it resolves each ".." against the real file system through
 * realParent, and it strips a leading "/private" only when itemExists confirms the shorter path.
 * isInside and lastPathComponent work on the text alone.
 */
#include "platform/file_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

#include <sys/stat.h>

#include <algorithm>

namespace FileServices {
namespace {

const QString kPrivatePrefix = QStringLiteral("/private/");
const QString kDataVolume = QStringLiteral("/System/Volumes/Data");

QString joinAbsolute(const QStringList& components) { return QLatin1Char('/') + components.join(QLatin1Char('/')); }

// The folder that ".." after `components` leads to. The kernel follows
// symbolic links before it takes the parent, so the text form alone could
// point somewhere else than the file system does.
QStringList realParent(QStringList components) {
    if (components.isEmpty())
        return components;
    const QString real = QFileInfo(joinAbsolute(components)).canonicalFilePath();
    // canonicalFilePath is empty when the item does not exist, and the components are then
    // shortened as text. For example, if /x/a is a link to /y/z, the parent of [x, a] is [y].
    if (!real.isEmpty())
        components = real.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!components.isEmpty())
        components.removeLast();
    return components;
}

} // namespace

QString standardizedPath(const QString& path) {
    if (path.isEmpty())
        return path;

    QString expanded = path;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        expanded = homeDirectory() + path.mid(1);

    const bool absolute = expanded.startsWith(QLatin1Char('/'));
    QStringList components;
    for (const QString& component : expanded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..") && absolute)
            components = realParent(components);
        else
            components.append(component);
    }

    if (!absolute)
        return components.isEmpty() ? QStringLiteral(".") : components.join(QLatin1Char('/'));

    QString result = joinAbsolute(components);
    if (result.startsWith(kPrivatePrefix)) {
        // kPrivatePrefix is 9 characters, so mid(8) keeps the slash: "/private/var/f" becomes
        // "/var/f".
        const QString rest = result.mid(kPrivatePrefix.size() - 1);
        if (itemExists(rest))
            result = rest;
    }
    return result;
}

QString withoutTrailingSlashes(QString path) {
    // The size check keeps a lone "/", so "///" becomes "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString lastPathComponent(const QString& path) {
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    // With no slash, lastIndexOf gives -1, so the whole text is returned.
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isInside(const QString& path, const QString& folder) {
    // The slash at the folder's length is tested alongside the prefix, so "/a/bc" is not inside
    // "/a/b", and a path equal to the folder is not inside it.
    return !folder.isEmpty() && path.size() > folder.size() && path.at(folder.size()) == QLatin1Char('/') &&
           path.startsWith(folder);
}

bool itemExists(const QString& path) {
    struct stat info;
    // lstat does not follow a final symbolic link, which is why a dangling link still counts as
    // existing.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString homeDirectory() { return QDir::homePath(); }

VolumeCapacity dataVolumeCapacity() {
    const QString where = QFileInfo::exists(kDataVolume) ? kDataVolume : homeDirectory();
    const QStorageInfo volume(where);
    if (!volume.isValid() || !volume.isReady())
        return {};
    return {std::max<qint64>(0, volume.bytesTotal()), std::max<qint64>(0, volume.bytesAvailable())};
}

} // namespace FileServices
