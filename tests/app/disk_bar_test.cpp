/*
 * Checks that two quick requests for disk bar slices start only one storage map measurement. A
 * latch holds the first measurement open until both requests have returned, and the counter
 * checked at the end confirms the measuring function ran once.
 */
#include "app/app_state_fixture.h"

namespace {

using A = AppStateTestAccess;
using DiskBarTest = AppStateTest;

TEST_F(DiskBarTest, TheFirstCallStartsOneMeasurement) {
    Latch release;
    services.measureStorageMap = [this, &release](const DiskInfo&, const AppServices::MapProgressHandler&,
                                                  const std::function<void()>&, std::stop_token) {
        ++world->mapMeasures;
        release.wait();
        return QList<MapSlice>{slice("Apps", 5)};
    };
    make();
    state->diskBarSlices();
    state->diskBarSlices();
    // Both calls happen while the measurement is blocked, so a generation of 1 shows that the
    // second call started nothing new.
    EXPECT_EQ(A::storageMapGeneration(*state), 1);
    release.open();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !state->isMeasuringStorageMap(); }));
    EXPECT_EQ(world->mapMeasures, 1);
}

} // namespace
