// The game run as a process over the taiyaki fixture (bake 4 s, limits 0.5 / 0.6 / 0.85): the built-in
// player lets the bake go where --autoplay-release asks, and the dump records the let-go, the title, the
// degree and the stars of the level played.
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <optional>

using namespace sweet::test;

namespace
{
constexpr double kFrameOfBake = 1.0 / 30 / 4; // one frame as a fraction of the 4 s bake

struct Case
{
    const char* release;         // --autoplay-release
    std::optional<double> letGo; // where the judged let-go came; none: held to the end
    const char* title;
    int degree;
    int stars;
};
} // namespace

TEST(TaiyakiRunner, TheBakeIsLetGoWhereAskedAndTheDumpShowsItsDegree)
{
    const Case cases[] = {
        {"0.55", 0.55, "UISprites/title_good_en", 0, 2},
        {"0.7", 0.7, "UISprites/title_perfect_en", 1, 3},
        {"0.9", 0.9, "UISprites/title_oops_en", 2, 2},
        {"1", std::nullopt, "UISprites/title_oops_en", 2, 2}, // the bake time runs out: the cake comes out
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.release);
        std::filesystem::remove_all(dir / "save");
        RunResult r = RunGame(
            {"--headless", "--game-data",
             (std::filesystem::path(SWEET_SOURCE_DIR) / "tests/e2e/taiyaki/fixtures/taiyaki_levels.json")
                 .string(),
             "--autoplay", "1", "--autoplay-release", c.release, "--pref", "GameLevel=int:1", "--save-dir",
             (dir / "save").string(), "--dump", (dir / "out.json").string()},
            dir / "out.json");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const nlohmann::json& played = r.dump["autoplay"];
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0]["dessert"], "SnapperBake");
        EXPECT_EQ(played[0]["stars"], c.stars);
        ASSERT_EQ(played[0]["timings"].size(), 1u) << played.dump();
        const nlohmann::json& bake = played[0]["timings"][0];
        EXPECT_EQ(bake["stage"], "bake");
        EXPECT_EQ(bake["title"], c.title);
        if (c.letGo)
        {
            ASSERT_TRUE(bake["release"].is_number()) << bake.dump();
            EXPECT_GE(bake["release"].get<double>(), *c.letGo - 0.001);
            EXPECT_LE(bake["release"].get<double>(), *c.letGo + 2 * kFrameOfBake);
        }
        else
            EXPECT_TRUE(bake["release"].is_null()) << bake.dump();
        EXPECT_EQ(r.dump["taiyaki"]["degree"], c.degree);
        EXPECT_EQ(r.dump["prefs"]["SnapperBakeDegree"], c.degree);
        // The cake was sliced and both halves carry the painted cut face.
        EXPECT_TRUE(r.dump["taiyaki"]["halves"]["headCutFace"].get<bool>()) << r.dump["taiyaki"].dump();
        EXPECT_TRUE(r.dump["taiyaki"]["halves"]["tailCutFace"].get<bool>());
        // The halves lie on the plate they are carried to the guest on (their middle half a cake above it).
        ASSERT_TRUE(r.dump["taiyaki"]["plateFloor"].is_number()) << r.dump["taiyaki"].dump();
        float floor = r.dump["taiyaki"]["plateFloor"].get<float>();
        for (const char* half : {"headPosition", "tailPosition"})
        {
            float y = r.dump["taiyaki"]["halves"][half][1].get<float>();
            EXPECT_GT(y, floor) << half;
            EXPECT_LT(y, floor + 0.3f) << half;
        }
        EXPECT_EQ(r.dump["prefs"]["GameLevel"], 2) << "the level was still left through its panels";
        EXPECT_TRUE(LogTexts(r.dump, "error").empty()) << r.dump["log"].dump();
    }
}
