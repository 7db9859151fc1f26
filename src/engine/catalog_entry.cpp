/*
 * Resolves a catalog entry's path against a home folder, joining with exactly one slash.
 */
#include "engine/catalog_entry.h"

namespace {

// An empty rest gives the folder itself. A folder already ending in '/' gets no second slash, so
// "/h/" and "x" give "/h/x".
QString appendingComponent(const QString& folder, const QString& rest) {
    if (rest.isEmpty())
        return folder;
    if (folder.endsWith(u'/'))
        return folder + rest;
    return folder + u'/' + rest;
}

} // namespace

QString CatalogEntry::resolvedPath(const QString& home) const {
    if (relativePath.startsWith(u'/'))
        return relativePath;
    if (relativePath.startsWith(QStringLiteral("~/")))
        return appendingComponent(home, relativePath.mid(2));
    return appendingComponent(home, relativePath);
}
