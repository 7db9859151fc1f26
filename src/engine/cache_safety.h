#pragma once

#include "engine/raw_value.h"

#include <QList>
#include <QString>

// Whether a finding is rebuilt by its owner (safe) or cannot always be rebuilt
// (askFirst, so a cleanup that includes it asks the user first).
// The raw value is also the JSON form.
enum class CacheSafety { safe, askFirst };

QString rawValue(CacheSafety safety); // "safe", "askFirst"
template <>
std::optional<CacheSafety> fromRawValue<CacheSafety>(const QString& raw);
QString label(CacheSafety safety); // "Safe", "Ask first"
QList<CacheSafety> allCacheSafeties();
