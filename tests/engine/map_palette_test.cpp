/*
 * Pins the map colours: the nine fixed colours at full opacity, the lookup from an exact area name
 * to a colour, and the conversion of a packed hex value plus an alpha fraction into a colour.
 */
#include "engine/map_palette.h"

#include <gtest/gtest.h>

TEST(MapPalette, NineOpaqueColours) {
    struct Case {
        const QColor& color;
        int r, g, b;
    };
    const Case cases[] = {
        {MapPalette::mapApps(), 94, 99, 224},     {MapPalette::mapDeveloper(), 74, 93, 120},
        {MapPalette::mapPhotos(), 52, 199, 89},   {MapPalette::mapDocuments(), 255, 159, 10},
        {MapPalette::mapSystem(), 142, 153, 164}, {MapPalette::mapICloud(), 10, 132, 255},
        {MapPalette::mapOther(), 184, 192, 200},  {MapPalette::mapFree(), 194, 204, 214},
        {MapPalette::mapCut(), 14, 19, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.red(), c.r);
        EXPECT_EQ(c.color.green(), c.g);
        EXPECT_EQ(c.color.blue(), c.b);
        EXPECT_EQ(c.color.alpha(), 255);
    }
    // The same address on two calls shows the accessor hands back one shared colour rather than
    // building a new one each time.
    EXPECT_EQ(&MapPalette::mapApps(), &MapPalette::mapApps());
}

TEST(MapPalette, ColourByExactAreaName) {
    struct Case {
        const char* name;
        const QColor& color;
    };
    // Messages shares the mapICloud colour; any name not matched exactly, including lower-case
    // apps, Used and the empty string, falls back to the Other colour.
    const Case cases[] = {
        {"Apps", MapPalette::mapApps()},       {"Documents", MapPalette::mapDocuments()},
        {"Messages", MapPalette::mapICloud()}, {"Developer", MapPalette::mapDeveloper()},
        {"Photos", MapPalette::mapPhotos()},   {"System", MapPalette::mapSystem()},
        {"Free", MapPalette::mapFree()},       {"Other", MapPalette::mapOther()},
        {"apps", MapPalette::mapOther()},      {"Used", MapPalette::mapOther()},
        {"", MapPalette::mapOther()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapPalette::mapColor(c.name), c.color) << c.name;
}

TEST(MapPalette, ColourFromHexIgnoresHighBitsAndTakesAlpha) {
    // Only the low 24 bits are read, so 0xFF123456 gives red 0x12, green 0x34 and blue 0x56, and
    // the leading 0xFF does not become alpha.
    const QColor color = MapPalette::colorFromHex(0xFF123456, 0.5);
    EXPECT_EQ(color.red(), 0x12);
    EXPECT_EQ(color.green(), 0x34);
    EXPECT_EQ(color.blue(), 0x56);
    EXPECT_NEAR(color.alphaF(), 0.5, 0.01);
    // With no alpha argument the colour comes out fully opaque.
    EXPECT_EQ(MapPalette::colorFromHex(0xFFFFFF).alpha(), 255);
}
