#pragma once

#include "engine/clean_group.h"
#include "engine/raw_value.h"

#include <QList>
#include <QString>

// Category of a finding. The raw value is both its display name and its JSON form.
enum class CacheCategory { browser, developer, apps, macos, optionalLarge };

// "Browser", "Developer", "Apps", "macOS", "Optional large files"
QString rawValue(CacheCategory category);
template <>
std::optional<CacheCategory> fromRawValue<CacheCategory>(const QString& raw);
// Developer and optional-large findings are the Builders group; the rest Everyday.
CleanGroup cleanGroup(CacheCategory category);
QList<CacheCategory> allCacheCategories(); // in declaration order
