#pragma once

#include <QString>

#include <optional>

// Conversion from a stored or transmitted raw value to an enumeration.
// Each enumeration header specialises it: fromRawValue<AppScreen>("clean").
// Matching is exact and case-sensitive; anything else yields nothing.
template <typename E>
std::optional<E> fromRawValue(const QString& raw);
