// The poured liquid in the window: one smooth surface by default, separate spheres when asked.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <stb_image.h>
#include <string>

namespace fs = std::filesystem;

namespace
{
struct Pool
{
    double pink = 0;  // share of the pool's pixels in the poured taste's colour
    double edges = 0; // share of pixels whose brightness jumps against a neighbour
};

class FluidSurfaceScreenshot : public ::testing::Test
{
protected:
    fs::path dir;
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "fluid-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Level 1 played by the built-in player, shot at the end of its only pour.
    bool Shoot(const std::string& fluid, Pool& pool, std::string& output)
    {
        fs::path shot = dir / (fluid + ".png"), log = dir / (fluid + ".log");
        std::string cmd = "xvfb-run -a -s '-screen 0 800x1400x24' '" + std::string(SWEET_GAME_EXE) +
                          "' --windowed 750x1334 --autoplay 1 --fluid " + fluid + " --screenshot '" +
                          shot.string() + "' --at 8.8 --save-dir '" + (dir / fluid).string() + "' > '" +
                          log.string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(log);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) return false;
        int w = 0, h = 0, n = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(shot.string().c_str(), &w, &h, &n, 3),
                                                           stbi_image_free);
        if (!px || w != 750 || h != 1334) return false;
        auto lum = [&](int x, int y)
        {
            const unsigned char* p = px.get() + (static_cast<size_t>(y) * w + x) * 3;
            return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        };
        int total = 0, pink = 0, edges = 0;
        // The middle of the bar mould's cavity, seen from the camera of the pour.
        for (int y = 650; y < 800; y += 2)
            for (int x = 200; x < 500; ++x, ++total)
            {
                const unsigned char* p = px.get() + (static_cast<size_t>(y) * w + x) * 3;
                pink += p[0] > p[1] + 40 && p[0] > p[2] + 10;
                edges += std::abs(lum(x, y) - lum(x + 1, y)) > 10 || std::abs(lum(x, y) - lum(x, y + 1)) > 10;
            }
        pool.pink = static_cast<double>(pink) / total;
        pool.edges = static_cast<double>(edges) / total;
        return true;
    }
};
} // namespace

TEST_F(FluidSurfaceScreenshot, ThePoolIsOneSmoothSurfaceNotBalloons)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    Pool surface, spheres;
    std::string out;
    ASSERT_TRUE(Shoot("surface", surface, out)) << out;
    ASSERT_TRUE(Shoot("spheres", spheres, out)) << out;
    std::printf("pool in pink: surface %.3f, spheres %.3f; edge pixels: surface %.4f, spheres %.4f\n",
                surface.pink, spheres.pink, surface.edges, spheres.edges);
    // Both fill the cavity with the poured pink.
    EXPECT_GT(surface.pink, 0.9) << "surface";
    EXPECT_GT(spheres.pink, 0.6) << "spheres";
    // The spheres show their outlines and highlights; the surface almost none.
    EXPECT_LT(surface.edges, 0.02);
    EXPECT_GT(spheres.edges, 4 * surface.edges + 0.02);
}

TEST(FluidOption, ABadValueIsRefused)
{
    std::string cmd =
        "'" + std::string(SWEET_GAME_EXE) + "' --headless --fluid bubbles --frames 1 > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}
