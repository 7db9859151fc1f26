#pragma once

#include <QString>

#include <optional>

// Conversion from a stored or transmitted raw value to an enumeration.
// Each enumeration header specialises it: fromRawValue<AppScreen>("clean").
// Matching is exact and case-sensitive; anything else yields nothing.
template <typename E>
std::optional<E> fromRawValue(const QString& raw);

// The member of `all` whose rawValue() is exactly `raw`.
template <typename E, typename List>
std::optional<E> matchRawValue(const List& all, const QString& raw) {
    for (const E member : all) {
        if (rawValue(member) == raw)
            return member;
    }
    return std::nullopt;
}
