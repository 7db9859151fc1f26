/*
 * Checks that the map areas convert to and from their stored names exactly: the list order matches
 * the names, lookups are case-sensitive, and an unknown name yields no area.
 */
#include "engine/map_area.h"

#include <gtest/gtest.h>

namespace {

TEST(MapArea, RawValuesAreTheStoredNames) {
    const QStringList names = {"Apps", "Documents", "Messages", "Developer",      "Photos",      "System",
                               "Free", "Other",     "Used",     "Photos & Media", "iCloud Drive"};
    // The sizes are compared first, so the indexed loop below cannot run past either list.
    ASSERT_EQ(allMapAreas().size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rawValue(allMapAreas()[i]), names[i]);
        EXPECT_EQ(fromRawValue<MapArea>(names[i]), allMapAreas()[i]);
        EXPECT_TRUE(isArea(names[i], allMapAreas()[i]));
    }
    EXPECT_EQ(fromRawValue<MapArea>("apps"), std::nullopt);
    EXPECT_EQ(fromRawValue<MapArea>("Games"), std::nullopt);
    EXPECT_FALSE(isArea("free", MapArea::free));
}

} // namespace
