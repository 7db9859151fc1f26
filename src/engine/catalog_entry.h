#pragma once

#include "engine/cache_category.h"
#include "engine/cache_safety.h"

#include <QString>

// One known location of the cache catalog. Make it with all fields in order
// (CatalogEntry{name, relativePath, category, safety, detail, willComeBack,
// genericName, expandChildren}). No JSON form.
struct CatalogEntry {
    QString name{};
    QString relativePath{}; // "/..." absolute, or "~/..." under the home folder
    CacheCategory category = CacheCategory::apps;
    CacheSafety safety = CacheSafety::safe;
    QString detail{};
    QString willComeBack{};
    QString genericName{};
    bool expandChildren = false; // one finding per child instead of one for the folder

    // "/x" stays "/x"; "~/x" and any other relative text are taken under `home`.
    QString resolvedPath(const QString& home) const;

    bool operator==(const CatalogEntry&) const = default;
};
