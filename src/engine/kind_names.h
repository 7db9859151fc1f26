#pragma once

#include "engine/cache_category.h"

#include <QString>

// Plain kind names ("Browser cache", "App log files") for findings made from
// the children of an expanded catalog folder.
namespace KindNames {

QString genericName(const QString& name, CacheCategory category, const QString& path);

} // namespace KindNames
