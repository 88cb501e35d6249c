/*
 * Runs the game headless for two seconds, once with the Audio pref at 1 and once at 0, and
 * compares the clip and source pairs that each dump lists in playing order. Both runs use the same
 * folder, so each wipes the save first and the pref is the only thing that differs between them.
 */
#include "support/RunGame.h"

#include <gtest/gtest.h>

using namespace sweet::test;

namespace
{
std::vector<std::pair<std::string, std::string>> Sounds(const nlohmann::json& dump)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& s : dump["sounds"])
        out.emplace_back(s["clip"], s["source"]);
    return out;
}
} // namespace

TEST(SoundsDump, StartUpStartsAmbienceThenMusicAndSilenceKeepsEffectsOut)
{
    TempDir dir;
    auto run = [&](const std::string& audio)
    {
        std::filesystem::remove_all(dir / "save");
        return RunGame({"--headless", "--save-dir", (dir / "save").string(), "--now", "2024-01-01 12:00:00",
                        "--seconds", "2", "--pref", "Audio=int:" + audio, "--dump",
                        (dir / "out.json").string()},
                       dir / "out.json");
    };
    auto on = run("1");
    ASSERT_EQ(on.exitCode, 0) << on.stderrText;
    auto sounds = Sounds(on.dump);
    // Asserted, not expected, because the next two lines index the list directly.
    ASSERT_GE(sounds.size(), 3u);
    EXPECT_EQ(sounds[0], (std::pair<std::string, std::string>{"gentleWaveClip", "ambience1"}));
    EXPECT_EQ(sounds[1], (std::pair<std::string, std::string>{"amibienceClip", "ambience2"}));
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), std::pair<std::string, std::string>{"bgm", "loop"}),
              sounds.end());

    auto off = run("0");
    ASSERT_EQ(off.exitCode, 0) << off.stderrText;
    // Only effects and bgm are ruled out here; ambience clips may still be listed.
    for (auto& [clip, source] : Sounds(off.dump))
    {
        EXPECT_NE(source, "sfx") << clip << " is an effect played with the sound off";
        EXPECT_NE(clip, "bgm") << "silenced start-up does not start the music";
    }
}
