/*
 * Checks Texture2D on small textures built in memory and on PNG files written to a temporary
 * directory. In-memory cases set pixels, read them back and round-trip them through EncodeToPNG
 * and LoadImage. File cases go through LoadFromFile, which gives the size at once and leaves the
 * pixels undecoded until something asks for them. Failures are judged by return value and by the
 * number of errors in the shared Log, so tests that count errors clear it first.
 */
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

using namespace engine;

TEST(Texture2D, PixelsReadBackAndOutOfRangeIsHarmless)
{
    Texture2D t(4, 2);
    t.SetPixel(3, 1, Color(1, 0, 0, 1));
    t.SetPixel(9, 9, Color(0, 1, 0, 1)); // outside: nothing
    EXPECT_EQ(t.GetPixel(3, 1), Color(1, 0, 0, 1));
    t.wrapMode = TextureWrapMode::Repeat;
    // With a width of 4, x = -1 wraps to 3, the red pixel.
    EXPECT_EQ(t.GetPixel(-1, 1), Color(1, 0, 0, 1)) << "repeat wraps round";
    t.wrapMode = TextureWrapMode::Clamp;
    // Both coordinates are held: (10, 5) becomes (3, 1) in a 4 x 2 texture.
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
    // Three colours for four pixels are refused, and the refusal logs one error.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(3, Color::white())));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(t.SetPixels({Color::red(), Color::green(), Color::blue(), Color::white()}));
    // Pixels run row by row from the bottom, so index 2 of a 2 x 2 texture is (0, 1).
    EXPECT_EQ(t.GetPixels()[2], Color::blue());
    // v = 0.25 is the centre of the bottom row and u = 0.5 lies midway between its two texel
    // centres, so red's 1 and green's 0 average to 0.5.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.25f).r, 0.5f, 0.01f) << "half way between red and green";
}

TEST(Texture2D, PngKeepsRowZeroAtTheBottom)
{
    Texture2D t(3, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1)); // bottom-left
    t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    std::vector<uint8_t> png = t.EncodeToPNG();
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image return four bytes per pixel whatever the file holds, which the
    // index below relies on.
    unsigned char* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[(1 * 3 + 0) * 4 + 0], 255)
        << "files list the top row first, so bottom-left is in the last row";
    stbi_image_free(raw);
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.GetPixel(0, 0), Color(1, 0, 0, 1));
    // Alpha is stored in eight bits, so 0.5 comes back as a nearby step of 1/255 and needs the
    // tolerance.
    EXPECT_NEAR(back.GetPixel(2, 1).a, 0.5f, 0.01f);
    // A failed load must leave the earlier picture in place, which the width below confirms.
    EXPECT_FALSE(back.LoadImage({1, 2, 3})) << "not an image";
    EXPECT_EQ(back.width(), 3);
}

TEST(Texture2D, FilesAreDecodedWhenTheirPixelsAreFirstWanted)
{
    Log::SetEcho(false);
    Log::Clear();
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sweet_texture_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes)
    {
        // The stream is a temporary, so the file is flushed and closed before the path is returned
        // to the loader.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    };
    Texture2D source(3, 2);
    source.SetPixel(0, 0, Color(1, 0, 0, 1));
    source.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    std::vector<uint8_t> png = source.EncodeToPNG();

    // Every way in to the pixels decodes them first.
    struct Case
    {
        const char* way;
        std::function<Color(Texture2D&)> read;
    };
    const Case cases[] = {
        {"GetPixel", [](Texture2D& t) { return t.GetPixel(0, 0); }},
        {"GetPixels", [](Texture2D& t) { return t.GetPixels()[0]; }},
        {"GetPixels32", [](Texture2D& t) { return t.GetPixels32()[0].ToColor(); }},
        {"data", [](Texture2D& t) { return t.data()->ToColor(); }},
        {"EncodeToPNG",
         [](Texture2D& t)
         {
             Texture2D back;
             EXPECT_TRUE(back.LoadImage(t.EncodeToPNG()));
             return back.GetPixel(0, 0);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.way);
        // Each way needs a freshly loaded texture, because the first read ends the pending state.
        // The size is checked before that read for the same reason.
        auto t = Texture2D::LoadFromFile(write("ok.png", png));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isDecodePending());
        EXPECT_EQ(t->width(), 3) << "the size is known before the pixels";
        EXPECT_EQ(t->height(), 2);
        EXPECT_EQ(c.read(*t), Color(1, 0, 0, 1));
        EXPECT_FALSE(t->isDecodePending());
        EXPECT_NEAR(t->GetPixel(2, 1).a, 0.5f, 0.01f);
    }
    // A write lands on the decoded picture, not on a blank one.
    auto painted = Texture2D::LoadFromFile(write("ok.png", png));
    painted->SetPixel(1, 0, Color(0, 1, 0, 1));
    EXPECT_EQ(painted->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(painted->GetPixel(1, 0), Color(0, 1, 0, 1));

    // Unrecognised or absent files give null quietly; reporting is left to the caller, so the
    // error count is still zero here.
    EXPECT_EQ(Texture2D::LoadFromFile(write("text.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'})), nullptr);
    EXPECT_EQ(Texture2D::LoadFromFile(dir / "absent.png"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    // A good header over a damaged body: the size stands, the pixels stay clear, one error says so.
    std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
    // The first 40 bytes cover the PNG signature (8) and the header chunk (25), enough for the 3 x
    // 2 size but not for the pixels.
    auto damaged = Texture2D::LoadFromFile(write("cut.png", cut));
    ASSERT_NE(damaged, nullptr);
    // The name must be set before the first read, since the decode error quotes it.
    damaged->name = "cut";
    EXPECT_EQ(damaged->GetPixel(0, 0), Color::clear());
    EXPECT_EQ(damaged->GetPixels().size(), 6u);
    // Two reads have been made by now, yet the failed decode is reported once.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Texture cut could not be decoded"));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(Texture2D, MissingTexturesGiveThePlaceholderAndOneError)
{
    Log::SetEcho(false);
    Log::Clear();
    // The second request for the same missing path must return the same placeholder without
    // logging again.
    auto a = Texture2D::LoadOrPlaceholder("Textures/NotThere");
    auto b = Texture2D::LoadOrPlaceholder("Textures/NotThere");
    EXPECT_EQ(a, Texture2D::Placeholder());
    EXPECT_EQ(b, a);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Textures/NotThere"));
    EXPECT_EQ(a->GetPixel(1, 0), Color(1, 0, 1, 1)) << "magenta squares";
}
