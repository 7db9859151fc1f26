#include "engine/map_palette.h"

#include <gtest/gtest.h>

TEST(MapPalette, NineOpaqueColours) {
    struct Case {
        const QColor& color;
        int r, g, b;
    };
    const Case cases[] = {
        {Theme::mapApps(), 94, 99, 224},       {Theme::mapDeveloper(), 74, 93, 120}, {Theme::mapPhotos(), 52, 199, 89},
        {Theme::mapDocuments(), 255, 159, 10}, {Theme::mapSystem(), 142, 153, 164},  {Theme::mapICloud(), 10, 132, 255},
        {Theme::mapOther(), 184, 192, 200},    {Theme::mapFree(), 194, 204, 214},    {Theme::mapCut(), 14, 19, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.red(), c.r);
        EXPECT_EQ(c.color.green(), c.g);
        EXPECT_EQ(c.color.blue(), c.b);
        EXPECT_EQ(c.color.alpha(), 255);
    }
    EXPECT_EQ(&Theme::mapApps(), &Theme::mapApps());
}

TEST(MapPalette, ColourByExactAreaName) {
    struct Case {
        const char* name;
        const QColor& color;
    };
    const Case cases[] = {
        {"Apps", Theme::mapApps()},       {"Documents", Theme::mapDocuments()},
        {"Messages", Theme::mapICloud()}, {"Developer", Theme::mapDeveloper()},
        {"Photos", Theme::mapPhotos()},   {"System", Theme::mapSystem()},
        {"Free", Theme::mapFree()},       {"Other", Theme::mapOther()},
        {"apps", Theme::mapOther()},      {"Used", Theme::mapOther()},
        {"", Theme::mapOther()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Theme::mapColor(c.name), c.color) << c.name;
}

TEST(MapPalette, ColourFromHexIgnoresHighBitsAndTakesAlpha) {
    const QColor color = Theme::colorFromHex(0xFF123456, 0.5);
    EXPECT_EQ(color.red(), 0x12);
    EXPECT_EQ(color.green(), 0x34);
    EXPECT_EQ(color.blue(), 0x56);
    EXPECT_NEAR(color.alphaF(), 0.5, 0.01);
    EXPECT_EQ(Theme::colorFromHex(0xFFFFFF).alpha(), 255);
}
