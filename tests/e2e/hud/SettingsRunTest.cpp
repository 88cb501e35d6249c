// The settings panel, the language drop-down and the rate prompt through the headless runner: scripted
// clicks on the HUD's buttons, a drop-down choice reloading the level in the other language, and the
// built-in player getting past the prompt.
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;
using nlohmann::json;

namespace
{
const std::string kPanel = "Canvas/TapPanel/SettingPanel/Panel/";
const std::string kOpen = R"({"t": 5.0, "do": "click", "path": "Canvas/TapPanel/SettingBtn"})"
                          "\n";

std::string Click(double t, const std::string& path)
{
    return R"({"t": )" + std::to_string(t) + R"(, "do": "click", "path": ")" + path + "\"}\n";
}

class SettingsRun : public ::testing::Test
{
protected:
    json Play(const std::string& save, double seconds, const std::string& script,
              const std::vector<std::string>& extra = {})
    {
        std::filesystem::path dump = dir / "out.json";
        std::filesystem::remove(dump);
        dir.Write("script.jsonl", script);
        std::vector<std::string> args{"--headless",
                                      "--save-dir",
                                      (dir / save).string(),
                                      "--scene",
                                      "IndexScene",
                                      "--seconds",
                                      std::to_string(seconds),
                                      "--script",
                                      (dir / "script.jsonl").string(),
                                      "--dump",
                                      dump.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = RunGame(args, dump);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.dump.is_object()) << "no dump written";
        return r.dump;
    }
    static std::string Sprite(const json& dump, const std::string& path)
    {
        for (const json& i : dump["images"])
            if (i["path"] == path) return i["sprite"].is_string() ? i["sprite"].get<std::string>() : "";
        return "(not shown)";
    }
    static std::string Text(const json& dump, const std::string& path)
    {
        for (const json& t : dump["texts"])
            if (t["path"] == path) return t["text"];
        return "(not shown)";
    }
    TempDir dir;
};

/// The autoplay run's arguments with game data whose rate prompt shows at the given levels (and whose
/// level 6, a wheel level, is a popsicle).
std::vector<std::string> RateLevels(const TempDir& dir, const std::vector<int>& levels)
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    json data = json::parse(in);
    data["rateGame"] = {{"masterSwitch", 1}, {"displayLevels", levels}};
    for (json& level : data["globalLevelDatas"])
        if (level["id"] == 6) level["type"] = 0;
    dir.Write("game_data.json", data.dump());
    return {"--game-data", (dir / "game_data.json").string()};
}

json Autoplay(const TempDir& dir, int levels, std::vector<std::string> extra)
{
    std::vector<std::string> args{
        "--headless",           "--save-dir", (dir / "save").string(),    "--autoplay",
        std::to_string(levels), "--dump",     (dir / "out.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunGame(args, dir / "out.json");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return r.dump;
}
} // namespace

TEST_F(SettingsRun, TheSwitchesWriteTheirKeysAndShowTheirPictures)
{
    json off = Play("save", 6.5, kOpen + Click(5.5, kPanel + "SoundBtn") + Click(5.8, kPanel + "ShakeBtn"));
    EXPECT_EQ(off["prefs"]["Audio"], 0);
    EXPECT_EQ(off["prefs"]["Haptic"], 0);
    EXPECT_EQ(Sprite(off, kPanel + "SoundBtn"), "UISprites/SoundOff");
    EXPECT_EQ(Sprite(off, kPanel + "ShakeBtn"), "UISprites/ShakeOff");

    // The next load opens the panel on the stored switches; pressing sound again turns it back on.
    json on = Play("save", 6.5, kOpen + Click(5.5, kPanel + "SoundBtn"));
    EXPECT_EQ(on["prefs"]["Audio"], 1);
    EXPECT_EQ(on["prefs"]["Haptic"], 0);
    EXPECT_EQ(Sprite(on, kPanel + "SoundBtn"), "UISprites/SoundOn");
    EXPECT_EQ(Sprite(on, kPanel + "ShakeBtn"), "UISprites/ShakeOff");

    // OK closes the panel.
    json closed = Play("save", 6.5, kOpen + Click(5.5, kPanel + "OkBtn"));
    EXPECT_EQ(Sprite(closed, kPanel + "SoundBtn"), "(not shown)");
}

TEST_F(SettingsRun, ChoosingTheOtherLanguageReloadsTheLevelInItAndTheStoredOneDoesNothing)
{
    const std::vector<std::string> english{"--pref", "Language=string:en"};
    const std::string select =
        R"({"t": 5.5, "do": "select", "path": ")" + kPanel + R"(LanguageDropdown", "index": )";

    // The stored language chosen again: no reload, so the panel is still open and the texts English.
    json same = Play("a", 10.5, kOpen + select + "0}\n", english);
    EXPECT_EQ(same["prefs"]["Language"], "en");
    EXPECT_EQ(Sprite(same, kPanel + "SoundBtn"), "UISprites/SoundOn");
    EXPECT_EQ(Text(same, kPanel + "soundText"), "SOUND");
    EXPECT_EQ(Text(same, "Canvas/TapPanel/Level/levelText"), "LEVEL 1");

    // Option 1: "cn" stored and a fresh level scene, its HUD up 4 s after the reload, in Chinese.
    json chinese = Play("b", 10.5, kOpen + select + "1}\n", english);
    EXPECT_EQ(chinese["prefs"]["Language"], "cn");
    EXPECT_EQ(chinese["scene"], "IndexScene");
    EXPECT_EQ(Sprite(chinese, kPanel + "SoundBtn"), "(not shown)") << "the reload closed the panel";
    EXPECT_NE(Text(chinese, "Canvas/TapPanel/Level/levelText").find("关卡"), std::string::npos)
        << Text(chinese, "Canvas/TapPanel/Level/levelText");

    // Opened again in Chinese, the panel reads Chinese and its drop-down shows the stored choice.
    json opened = Play("b", 6.0, kOpen);
    EXPECT_EQ(Text(opened, kPanel + "soundText"), "音效");
    EXPECT_EQ(Text(opened, kPanel + "LanguageDropdown/Label"), "中文");
}

TEST(RateRun, TheBuiltInPlayerAnswersTheRatePromptAndGoesOn)
{
    TempDir dir;
    json d = Autoplay(dir, 2, RateLevels(dir, {1}));
    EXPECT_EQ(d["prefs"]["GameLevel"], 3);
    EXPECT_EQ(d["autoplay"].size(), 2u);
}

TEST(RateRun, ALevelThatIsBothARateAndAWheelLevelIsPassed)
{
    // Shipped level 6 sends the player to the wheel; the prompt holds the first press back.
    TempDir dir;
    std::vector<std::string> extra = RateLevels(dir, {6});
    extra.insert(extra.end(), {"--pref", "GameLevel=int:6"});
    json d = Autoplay(dir, 1, extra);
    EXPECT_EQ(d["prefs"]["GameLevel"], 7);
    EXPECT_EQ(d["autoplay"].size(), 1u);
}

TEST(RateRun, AnUnlockPanelWithNothingToShowHeldByThePromptGoesOnOnceAnswered)
{
    // The unlock queue is used up, so the panel continues by itself, into the prompt.
    TempDir dir;
    std::vector<std::string> extra = RateLevels(dir, {3});
    extra.insert(extra.end(), {"--pref", "GameLevel=int:3", "--pref", "LastLevel=int:2", "--pref",
                               "UnlockOrder=int:999", "--pref", "UnlockDegree=int:0"});
    json d = Autoplay(dir, 1, extra);
    EXPECT_EQ(d["prefs"]["GameLevel"], 4);
    EXPECT_EQ(d["scene"], "IndexScene");
}
