// Painting the popsicle's surface from a region map and the colours picked in pouring order.
#include "popsicle/PopsiclePainter.h"

#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <memory>

using engine::Color;
using engine::Texture2D;

namespace
{
/// A one-row map whose texels carry the given red values (0..255).
std::unique_ptr<Texture2D> Map(const std::vector<int>& reds)
{
    // One texel for each value, so texel i of a painted result answers to reds[i].
    auto map = std::make_unique<Texture2D>(static_cast<int>(reds.size()), 1);
    for (size_t i = 0; i < reds.size(); ++i)
        map->SetPixel(static_cast<int>(i), 0, Color::FromBytes(static_cast<uint8_t>(reds[i]), 0, 0, 255));
    return map;
}

// Allows one byte step per channel for rounding. Alpha is not compared.
void ExpectColor(Color got, Color want)
{
    EXPECT_NEAR(got.r, want.r, 1.0f / 255);
    EXPECT_NEAR(got.g, want.g, 1.0f / 255);
    EXPECT_NEAR(got.b, want.b, 1.0f / 255);
}

const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1, 1, 1, 1);

TEST(PopsiclePainter, RegionsTakeThePickedColoursInOrder)
{
    struct Case
    {
        int red;
        Color want;
    };
    // Each region owns ten red values: 10 to 19 take the first colour, 20 to 29 the second, 30 to
    // 39 the third. The cases sit on the edges, so a shift by one shows up: 9 is background, 19 is
    // still red, 20 is green. 40 would be a fourth region, which has no colour here.
    const Case cases[] = {{10, red},  {19, red},  {20, green}, {29, green},
                          {30, blue}, {0, white}, {9, white},  {40, white}};
    std::vector<int> reds;
    for (const Case& c : cases)
        reds.push_back(c.red);
    auto out = PopsiclePainter::Paint(*Map(reds), {red, green, blue});
    ASSERT_EQ(out->width(), static_cast<int>(reds.size()));
    EXPECT_EQ(out->format(), engine::TextureFormat::RGB24);
    EXPECT_FALSE(out->mipChain());
    for (size_t i = 0; i < reds.size(); ++i)
    {
        SCOPED_TRACE(cases[i].red);
        ExpectColor(out->GetPixel(static_cast<int>(i), 0), cases[i].want);
    }
}

// Regions two and three exist in the map while one colour was picked; they must fall back to
// white, not read past the list.
TEST(PopsiclePainter, RegionsBeyondThePickedColoursStayWhite)
{
    auto out = PopsiclePainter::Paint(*Map({10, 20, 30}), {green});
    ExpectColor(out->GetPixel(0, 0), green);
    ExpectColor(out->GetPixel(1, 0), white);
    ExpectColor(out->GetPixel(2, 0), white);
}

// With a last argument of 0 or 1 the model does not matter and 0_0 is used. From 2 on, the name
// joins the model's number and the middle argument. "Model10" must give 10, so the whole number
// counts, not its last digit.
TEST(PopsiclePainter, MapPathUsesTheSharedMapBelowTwoColours)
{
    EXPECT_EQ(PopsiclePainter::MapPath("Model5", 1, 1), "PopsiclePrefab/Textures/0_0");
    EXPECT_EQ(PopsiclePainter::MapPath("Model5", 1, 0), "PopsiclePrefab/Textures/0_0");
    EXPECT_EQ(PopsiclePainter::MapPath("Model5", 1, 2), "PopsiclePrefab/Textures/5_1");
    EXPECT_EQ(PopsiclePainter::MapPath("Model10", 2, 3), "PopsiclePrefab/Textures/10_2");
}
} // namespace

// The lid's decal takes the painted surface's bands: its lowest opaque rows (the stick end) the first
// region's colour, its highest the last's; shading of the decal is kept and the clear surround stays clear.
TEST(PopsiclePainter, TheDecalTakesTheBandsFromTheStickEndUp)
{
    Texture2D decal(8, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x)
        {
            bool inside = x >= 2 && x <= 5 && y >= 1 && y <= 8;
            decal.SetPixel(x, y,
                           inside ? Color(y == 8 ? 0.5f : 1.0f, y == 8 ? 0.5f : 1.0f, y == 8 ? 0.5f : 1.0f, 1)
                                  : Color(0, 0, 0, 0));
        }
    // The surface: u runs along the texture's width from the stick end; two bands.
    auto surface = PopsiclePainter::Paint(*Map({10, 10, 10, 10, 20, 20, 20, 20}), {red, green});
    auto out = PopsiclePainter::PaintDecal(decal, *surface);
    ExpectColor(out->GetPixel(3, 1), red);
    ExpectColor(out->GetPixel(4, 2), red);
    ExpectColor(out->GetPixel(3, 7), green);
    ExpectColor(out->GetPixel(3, 8), Color(0, 0.5f, 0, 1));
    EXPECT_EQ(out->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(out->GetPixel(7, 5).a, 0.0f);
}
