// The built-in player's let-go on popsicle level 1, whose freezing marks are 0.5 (good from here),
// 0.7 (perfect from here) and 0.85 (good again after it) of a 4 s timer; held to the end, the mould opens
// by itself. The level played is what the dump reports afterwards.
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <optional>

using namespace sweet::test;

namespace
{
constexpr double kFrameOfTimer = 1.0 / 30 / 4; // one frame as a fraction of the 4 s timer

struct Case
{
    std::optional<std::string> release; // --autoplay-release, none for the default
    std::optional<double> letGo;        // where the judged let-go came; none: held to the end
    const char* title;
};
} // namespace

TEST(AutoplayRelease, TheFreezingIsLetGoWhereAskedAndGradedByTheMarks)
{
    const Case cases[] = {
        {"0.55", 0.55, "UISprites/title_good_en"},
        {"0.75", 0.75, "UISprites/title_perfect_en"},
        {"0.9", 0.9, "UISprites/title_good_en"},
        {"1", std::nullopt, "UISprites/title_good_en"}, // the automatic opening
        // Before the window nothing is judged; the player then plays on as a good player would.
        {"0.3", 0.775, "UISprites/title_perfect_en"},
        // Without the option: the middle of the perfect window.
        {std::nullopt, 0.775, "UISprites/title_perfect_en"},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.release.value_or("default"));
        std::filesystem::remove_all(dir / "save");
        std::vector<std::string> args{"--headless",
                                      "--autoplay",
                                      "1",
                                      "--pref",
                                      "GameLevel=int:1",
                                      "--save-dir",
                                      (dir / "save").string(),
                                      "--dump",
                                      (dir / "out.json").string()};
        if (c.release)
        {
            args.push_back("--autoplay-release");
            args.push_back(*c.release);
        }
        RunResult r = RunGame(args, dir / "out.json");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const nlohmann::json& played = r.dump["autoplay"];
        ASSERT_EQ(played.size(), 1u);
        ASSERT_EQ(played[0]["timings"].size(), 1u) << played.dump();
        const nlohmann::json& freezing = played[0]["timings"][0];
        EXPECT_EQ(freezing["stage"], "freezing");
        EXPECT_EQ(freezing["title"], c.title);
        if (c.letGo)
        {
            ASSERT_TRUE(freezing["release"].is_number()) << freezing.dump();
            // The let-go is fed a frame ahead of when the game reads it.
            EXPECT_GE(freezing["release"].get<double>(), *c.letGo - 0.001);
            EXPECT_LE(freezing["release"].get<double>(), *c.letGo + 2 * kFrameOfTimer);
        }
        else
            EXPECT_TRUE(freezing["release"].is_null()) << freezing.dump();

        // The dump shows the level just played, not the next one its last press opened.
        EXPECT_EQ(r.dump["level"]["recipeId"], 1);
        EXPECT_FLOAT_EQ(r.dump["level"]["openMouldMaxTimer"].get<float>(), 4.0f);
        EXPECT_TRUE(r.dump["popsicle"]["freezing"]["isOpened"].get<bool>());
        EXPECT_EQ(r.dump["prefs"]["GameLevel"], 2) << "the level was still left through its panels";
    }
}
