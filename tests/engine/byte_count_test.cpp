/*
 * Checks that byte sums and differences clamp to the qint64 limits instead of overflowing, and
 * that total and sum clamp at each step rather than once at the end.
 */
#include "engine/byte_count.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kMax = ByteCount::kMax;
constexpr qint64 kMin = ByteCount::kMin;

TEST(ByteCount, SumsAndDifferencesSaturate) {
    const struct {
        // Rows include 5e18 + 5e18, which clamps to kMax, and kMax + kMin, which is exactly -1
        // without overflow.
        qint64 a, b, sum, difference;
    } cases[] = {
        {2, 3, 5, -1},
        {5'000'000'000'000'000'000, 5'000'000'000'000'000'000, kMax, 0},
        {kMax, 1, kMax, kMax - 1},
        {kMin, -1, kMin, kMin + 1},
        {-5'000'000'000'000'000'000, 5'000'000'000'000'000'000, 0, kMin},
        {0, kMin, kMin, kMax},
        {kMax, kMin, -1, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByteCount::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(ByteCount::subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    EXPECT_EQ(ByteCount::total(kMax, 1, -5), kMax - 5); // saturates on the way, then goes on
    EXPECT_EQ(ByteCount::total(1, 2, 3, 4), 10);
    // Three halves of kMax together exceed the limit, so the sum stops at kMax.
    const QList<qint64> counts{kMax / 2, kMax / 2, kMax / 2};
    EXPECT_EQ(ByteCount::sum(counts, [](qint64 n) { return n; }), kMax);
    // An empty list sums to 0.
    EXPECT_EQ(ByteCount::sum(QList<qint64>{}, [](qint64 n) { return n; }), 0);
}

} // namespace
