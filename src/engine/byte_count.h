#pragma once

#include <QtGlobal>

#include <limits>

// Arithmetic on byte counts. A stored count can be any 64-bit number (a scan
// cache or a history written by anything), so sums and differences saturate
// at the 64-bit limits instead of overflowing. Every total of byte counts in
// the engine and the application state goes through these.
namespace ByteCount {

inline constexpr qint64 kMax = std::numeric_limits<qint64>::max();
inline constexpr qint64 kMin = std::numeric_limits<qint64>::min();

constexpr qint64 add(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return a > 0 ? kMax : kMin;
    return result;
}

constexpr qint64 subtract(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return a >= 0 ? kMax : kMin;
    return result;
}

// a + b + … saturating.
template <typename... Rest>
constexpr qint64 total(qint64 first, Rest... rest) {
    qint64 sum = first;
    ((sum = add(sum, qint64(rest))), ...);
    return sum;
}

// The saturating sum of bytesOf(element) over `range`.
template <typename Range, typename BytesOf>
qint64 sum(const Range& range, BytesOf bytesOf) {
    qint64 result = 0;
    for (const auto& element : range)
        result = add(result, bytesOf(element));
    return result;
}

} // namespace ByteCount
