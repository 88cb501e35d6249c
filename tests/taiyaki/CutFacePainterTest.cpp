// Painting a taiyaki's cut face from its cross-section map.
#include "taiyaki/CutFacePainter.h"

#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;
using engine::Texture2D;

// Reads the rule off a one-column-per-case map: red 10 to 19 takes the first palette entry, 20 to
// 29 the second, 30 to 39 the third, and a red below 10 or from 40 up gives white. The pairs 9 and
// 10, 39 and 40 pin both ends of the palette.
TEST(CutFacePainter, TheRedOfTheMapPicksThePaletteEntryOrWhite)
{
    const Color crust = Color::FromBytes(0xF7, 0xDF, 0xA8, 0xFF),
                filling = Color::FromBytes(0x7A, 0x2E, 0x2A, 0xFF),
                shadow = Color::FromBytes(0x4E, 0x1A, 0x18, 0xFF), white = Color::white();
    struct Case
    {
        int red;
        Color want;
    };
    const Case cases[] = {{5, white},   {9, white},   {10, crust}, {19, crust}, {25, filling},
                          {30, shadow}, {39, shadow}, {40, white}, {255, white}};
    // Two rows, and green and blue in the map that must not matter.
    Texture2D map(static_cast<int>(std::size(cases)), 2);
    // Both rows carry the same reds while green is 0 in row 0 and 40 in row 1, so a painter that
    // looked at green would give the rows different colours.
    for (int y = 0; y < 2; ++y)
        for (size_t i = 0; i < std::size(cases); ++i)
            map.SetPixel(
                static_cast<int>(i), y,
                Color::FromBytes(static_cast<uint8_t>(cases[i].red), static_cast<uint8_t>(40 * y), 200, 255));
    auto out = CutFacePainter::Paint(map, {crust, filling, shadow});
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->width(), map.width());
    EXPECT_EQ(out->height(), map.height());
    EXPECT_EQ(out->format(), engine::TextureFormat::RGB24);
    EXPECT_FALSE(out->mipChain());
    for (int y = 0; y < 2; ++y)
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            SCOPED_TRACE(testing::Message() << "red " << cases[i].red << " row " << y);
            // Pixels lie row after row: with nine cases, column 2 of row 1 is index 11.
            EXPECT_EQ(out->GetPixels32()[static_cast<size_t>(y * out->width()) + i],
                      Color32::From(cases[i].want));
        }
    // The map itself is left as it was.
    EXPECT_EQ(map.GetPixels32()[2].r, 10);
}
