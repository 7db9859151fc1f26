#pragma once

#include "engine/catalog_entry.h"

#include <QList>
#include <QStringList>

// The known locations where caches, logs and rebuildable leftovers pile up, and
// the path fragments that nothing in the engine may ever offer or move.
namespace CacheCatalog {

// The 25 rows, in the order the scanner visits them. Built once, never changed.
const QList<CatalogEntry>& entries();

// The 24 never-touch fragments (case-sensitive substrings). Built once, never changed.
const QStringList& blockedPathFragments();

// Whether `path` contains any never-touch fragment.
bool containsBlockedFragment(const QString& path);

} // namespace CacheCatalog
