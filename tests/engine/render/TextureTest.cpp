#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using namespace engine;

TEST(Texture2D, PixelsReadBackAndOutOfRangeIsHarmless)
{
    Texture2D t(4, 2);
    t.SetPixel(3, 1, Color(1, 0, 0, 1));
    t.SetPixel(9, 9, Color(0, 1, 0, 1)); // outside: nothing
    EXPECT_EQ(t.GetPixel(3, 1), Color(1, 0, 0, 1));
    t.wrapMode = TextureWrapMode::Repeat;
    // Column -1 wraps to 3 in a width of 4.
    EXPECT_EQ(t.GetPixel(-1, 1), Color(1, 0, 0, 1)) << "repeat wraps round";
    t.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(t.GetPixel(10, 5), Color(1, 0, 0, 1)) << "clamp holds the edge";
    unsigned v = t.version();
    t.Apply();
    EXPECT_GT(t.version(), v);
}

TEST(Texture2D, SetPixelsMustMatchTheSize)
{
    Log::SetEcho(false);
    Log::Clear();
    Texture2D t(2, 2);
    // Three colours for four pixels: refused with one error.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(3, Color::white())));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(t.SetPixels({Color::red(), Color::green(), Color::blue(), Color::white()}));
    // Index 2 is the first pixel of the upper row, as rows are two wide.
    EXPECT_EQ(t.GetPixels()[2], Color::blue());
    // Texel centres lie at (i + 0.5) / 2, so u = 0.5 falls midway between the columns and v = 0.25
    // exactly on the bottom row.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.25f).r, 0.5f, 0.01f) << "half way between red and green";
}

TEST(Texture2D, PngKeepsRowZeroAtTheBottom)
{
    Texture2D t(3, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1)); // bottom-left
    t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    std::vector<uint8_t> png = t.EncodeToPNG();
    int w = 0, h = 0, n = 0;
    unsigned char* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[(1 * 3 + 0) * 4 + 0], 255)
        << "files list the top row first, so bottom-left is in the last row";
    stbi_image_free(raw);
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_NEAR(back.GetPixel(2, 1).a, 0.5f, 0.01f);
    EXPECT_FALSE(back.LoadImage({1, 2, 3})) << "not an image";
    // The failed load left the earlier image in place.
    EXPECT_EQ(back.width(), 3);
}

TEST(Texture2D, MissingTexturesGiveThePlaceholderAndOneError)
{
    Log::SetEcho(false);
    Log::Clear();
    auto a = Texture2D::LoadOrPlaceholder("Textures/NotThere");
    auto b = Texture2D::LoadOrPlaceholder("Textures/NotThere");
    EXPECT_EQ(a, Texture2D::Placeholder());
    EXPECT_EQ(b, a);
    // The second request for the same path adds no further error.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Textures/NotThere"));
    EXPECT_EQ(a->GetPixel(1, 0), Color(1, 0, 1, 1)) << "magenta squares";
}
