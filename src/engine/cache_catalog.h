#pragma once

#include "engine/catalog_entry.h"

#include <QList>

// The known locations where caches, logs and rebuildable leftovers pile up.
// What may never be offered or moved is decided in engine/never_touch.
namespace CacheCatalog {

// The 25 rows, in the order the scanner visits them. Built once, never changed.
const QList<CatalogEntry>& entries();

} // namespace CacheCatalog
