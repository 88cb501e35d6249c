// The level's HUD through the headless runner: what the dump's texts, images and notices show on the first
// level ever, on a reward level, in both languages and through the mould and taste choice.
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;
using nlohmann::json;

namespace
{
// Compared in full with both the notice records and the toast on the canvas.
const std::string kNoAds = "No ads now, try later :(";

// Tests fill this with designated initialisers, which must follow the declaration order: extra,
// seconds, script.
struct Run
{
    std::vector<std::string> extra;
    double seconds = 5.0;
    std::string script; // JSON Lines, empty for none
};

// Loads the level scene on the subfolder named by save. Repeating a name carries on with that
// save, as the second load of the first-level test needs; different names keep runs apart.
json Play(const TempDir& dir, const std::string& save, const Run& run)
{
    std::filesystem::path dump = dir / "out.json";
    // Without this, a run that wrote nothing could leave the previous run's dump to be checked in
    // its place.
    std::filesystem::remove(dump);
    std::vector<std::string> args{"--headless", "--save-dir", (dir / save).string(),       "--scene",
                                  "IndexScene", "--seconds",  std::to_string(run.seconds), "--dump",
                                  dump.string()};
    if (!run.script.empty())
    {
        dir.Write("script.jsonl", run.script);
        args.insert(args.end(), {"--script", (dir / "script.jsonl").string()});
    }
    args.insert(args.end(), run.extra.begin(), run.extra.end());
    RunResult r = RunGame(args, dump);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.dump.is_object()) << "no dump written";
    return r.dump;
}

// The result points into dump, so it is valid only while that object lives. Null means the image
// is not shown.
const json* Image(const json& dump, const std::string& path)
{
    for (const json& i : dump["images"])
        if (i["path"] == path) return &i;
    return nullptr;
}

// The fallback is a readable text instead of an empty one, so a failed comparison says that the
// element was absent.
std::string Text(const json& dump, const std::string& path)
{
    for (const json& t : dump["texts"])
        if (t["path"] == path) return t["text"];
    return "(not shown)";
}

bool AnyText(const json& dump, const std::string& value)
{
    for (const json& t : dump["texts"])
        if (t["text"] == value) return true;
    return false;
}

// Buttons that are not shown are skipped, so the size of the result tells how many of the three
// are visible, in button order.
std::vector<std::string> RowSprites(const json& dump, const std::string& row)
{
    std::vector<std::string> sprites;
    for (int i = 0; i < 3; ++i)
        if (const json* image =
                Image(dump, "Canvas/TapPanel/" + row + "/Button" + std::to_string(i) + "/Picture"))
            sprites.push_back((*image)["sprite"]);
    return sprites;
}

/// Errors about the HUD's own content: its sprites, fonts, template references and components.
std::vector<std::string> Errors(const json& dump)
{
    std::vector<std::string> out;
    for (const std::string& e : LogTexts(dump, "error"))
        for (const char* topic : {"sprite", "font", "Reference", "component", "Canvas", "row", "口味"})
            if (e.find(topic) != std::string::npos)
            {
                // One match is enough; without the break, a line that names two topics would be
                // listed twice.
                out.push_back(e);
                break;
            }
    return out;
}

const char* kUpgradeBtn = "Canvas/TapPanel/GoUpgradeBtn";
const char* kShopBtn = "Canvas/TapPanel/ShopButton";
const char* kLevelText = "Canvas/TapPanel/Level/levelText";
const char* kSkip = "Canvas/TapPanel/skipIt";
const char* kBanner = "Canvas/TapPanel/rewardPanel";
} // namespace

TEST(HudRun, FirstLevelEverHidesTheUpgradeAndShopButtonsAndTheSecondLoadShowsThem)
{
    TempDir dir;
    // The default five seconds end one second after the HUD appears, so a missing button is hidden
    // and not merely early.
    json first = Play(dir, "save", {});
    EXPECT_EQ(first["prefs"]["NoShowUpGradeBtn"], "show");
    EXPECT_EQ(Image(first, kUpgradeBtn), nullptr);
    EXPECT_EQ(Image(first, kShopBtn), nullptr);
    EXPECT_EQ(Text(first, kLevelText), "LEVEL 1");
    EXPECT_TRUE(AnyText(first, "TAP TO PLAY"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors(first).empty()) << Errors(first).front();

    // Same folder as the first load, so the NoShowUpGradeBtn value stored there is what brings the
    // buttons out.
    json second = Play(dir, "save", {});
    EXPECT_NE(Image(second, kUpgradeBtn), nullptr);
    EXPECT_NE(Image(second, kShopBtn), nullptr);
}

TEST(HudRun, HudShowsOnlyOnceTheGuestHasArrived)
{
    TempDir dir;
    // Half a second before the HUD is due at 4 s.
    json early = Play(dir, "save", {.seconds = 3.5});
    EXPECT_TRUE(early["texts"].empty());
    EXPECT_TRUE(early["images"].empty() || Image(early, "Canvas/TapPanel/Level") == nullptr);
}

TEST(HudRun, RewardLevelReadsRewardShowsNoTapToPlayAndOffersTheSkipAfterSixAndAHalfSeconds)
{
    TempDir dir;
    const std::vector<std::string> level{"--pref", "GameLevel=int:12"};
    // The three runs use separate folders, so each is a first load of level 12 and their times can
    // be compared.
    json banner = Play(dir, "a", {.extra = level, .seconds = 5.0});
    EXPECT_EQ(Text(banner, kLevelText), "REWARD");
    EXPECT_FALSE(AnyText(banner, "TAP TO PLAY"));
    EXPECT_NE(Image(banner, kBanner), nullptr);
    EXPECT_EQ(Text(banner, "Canvas/TapPanel/VipImage/Multiple"), "x3");
    EXPECT_EQ(Image(banner, kSkip), nullptr);
    EXPECT_EQ(Image(banner, "Canvas/TapPanel/ResetBtn/resetBtn"), nullptr);

    // The HUD starts when it is shown, 4 s after the load; the skip button follows 6.5 s later.
    json before = Play(dir, "b", {.extra = level, .seconds = 10.4});
    // The button is due at 4 + 6.5 = 10.5 s, so the runs of 10.4 and 10.7 s lie on either side of
    // it.
    EXPECT_EQ(Image(before, kSkip), nullptr);
    json after = Play(dir, "c", {.extra = level, .seconds = 10.7});
    EXPECT_NE(Image(after, kSkip), nullptr);
    EXPECT_EQ(Text(after, "Canvas/TapPanel/skipIt/vipSkipText"), "SKIP");
}

TEST(HudRun, RewardLevelStartWithoutAdvertisementsShowsTheNoticeTwiceAndKeepsTheBanner)
{
    TempDir dir;
    // The click at 5.0 s comes after the HUD is up at 4 s, and the run goes on for one more second
    // to collect the notices.
    json d = Play(dir, "save",
                  {.extra = {"--pref", "GameLevel=int:12", "--ads", "none"},
                   .seconds = 6.0,
                   .script = R"({"t": 5.0, "do": "click", "path": "StartBtn"})"
                             "\n"});
    ASSERT_EQ(d["notices"].size(), 2u) << d["notices"].dump();
    for (const json& n : d["notices"])
    {
        EXPECT_EQ(n["text"], kNoAds);
        EXPECT_EQ(n["seconds"], 1.0);
    }
    EXPECT_NE(Image(d, kBanner), nullptr);
    EXPECT_EQ(Text(d, "Canvas/Toast/Text"), kNoAds);
    // Without a video the start is refused: the phase is still the one that waits for the player.
    EXPECT_EQ(d["phase"], "StartOpenMould");
}

TEST(HudRun, RewardLevelStartWithARewardedVideoDropsTheBannerAndOpensTheMould)
{
    TempDir dir;
    // Same click as in the test without advertisements, with five seconds left after it for the
    // video to end and the mould to open.
    json d = Play(dir, "save",
                  {.extra = {"--pref", "GameLevel=int:12", "--ads", "ready"},
                   .seconds = 10.0,
                   .script = R"({"t": 5.0, "do": "click", "path": "StartBtn"})"
                             "\n"});
    EXPECT_TRUE(d["notices"].empty()) << d["notices"].dump();
    EXPECT_EQ(Image(d, kBanner), nullptr);
    EXPECT_NE(d["phase"], "StartOpenMould");
}

/// The result panel card's opacity in the dump after `frames` frames of a built-in player's level, or a
/// negative number while the panel is not shown.
double ResultCardAlpha(const TempDir& dir, int frames)
{
    std::filesystem::path dump = dir / "result.json";
    // Each measurement is a separate run from frame 0. The fresh save, fixed seed and built-in
    // player make the runs repeat the same level, so frame numbers from different runs can be
    // compared.
    std::filesystem::remove_all(dir / "result-save");
    RunResult r = RunGame({"--headless", "--save-dir", (dir / "result-save").string(), "--scene",
                           "IndexScene", "--autoplay", "1", "--seed", "3", "--frames", std::to_string(frames),
                           "--dump", dump.string()},
                          dump);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    if (const json* card = Image(r.dump, "Canvas/TapPanel/ResultPanel/Card")) return (*card)["alpha"];
    // Negative so that it differs from a card that is shown but still fully transparent, which
    // gives 0.
    return -1;
}

TEST(HudRun, ResultPanelOpacityRisesOverOneSecondAndIsExactlyFullAfterIt)
{
    TempDir dir;
    // The frame on which the panel opens: a coarse scan, then halving.
    int hidden = 300, shown = -1;
    // The step of 60 keeps the number of full game runs low. If the panel is first seen at frame
    // 1260, hidden is left at 1200 and the opening lies between the two.
    for (int f = hidden; f <= 3000 && shown < 0; f += 60)
        if (ResultCardAlpha(dir, f) >= 0)
            shown = f;
        else
            hidden = f;
    ASSERT_GT(shown, 0) << "the built-in player never reached the result panel";
    // The panel is absent at hidden and present at shown throughout, so the loop ends with shown
    // as the first frame that has it. A gap of 60 shrinks through 30, 15, 8, 4 and 2 to 1, at most
    // six runs.
    while (shown - hidden > 1)
    {
        // The conditional below picks which bound to overwrite, so mid replaces shown if the card
        // is there and hidden if it is not.
        int mid = (hidden + shown) / 2;
        (ResultCardAlpha(dir, mid) >= 0 ? shown : hidden) = mid;
    }
    // Taken long after the rise has ended. The card may have an opacity of its own below 1, so the
    // checks compare with this value and not with 1.
    double full = ResultCardAlpha(dir, shown + 60);
    ASSERT_GT(full, 0);
    EXPECT_LE(ResultCardAlpha(dir, shown), full * 0.1);
    // The one-second rise spans 30 frames, so frame 15 is the middle, 28 is just short of the end
    // and 31 is just past it.
    EXPECT_NEAR(ResultCardAlpha(dir, shown + 15), full * 0.5, full * 0.1);
    EXPECT_LT(ResultCardAlpha(dir, shown + 28), full);
    // Compared exactly, since a rise that stopped at 0.99 would pass a tolerance.
    EXPECT_EQ(ResultCardAlpha(dir, shown + 31), full) << "the panel's own opacity is exactly 1 after 1 s";
}

// One language with the texts it must show; code is both the stored Language pref and the name of
// the test case.
struct LanguageCase
{
    const char* code;
    const char* level;
    const char* tapToPlay;
    const char* chooseModel;
    const char* chooseTaste;
};

class HudLanguage : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(HudLanguage, MouldAndTasteChoiceShowTheirRowsAndPrompts)
{
    // Three runs stop at successive stages, before the tap, at the mould choice and at the taste
    // choice, because a dump shows only the moment at which its run ends.
    const LanguageCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> extra{"--pref", std::string("Language=string:") + c.code, "--seed", "3"};
    json start = Play(dir, "a", {.extra = extra, .seconds = 5.0});
    EXPECT_EQ(Text(start, kLevelText), c.level);
    EXPECT_TRUE(AnyText(start, c.tapToPlay));

    // Starts half a second after the HUD appears; an earlier tap would fall in the guest's
    // walk-in.
    const std::string tap = R"({"t": 4.5, "do": "down", "x": 0.5, "y": 0.6})"
                            "\n"
                            R"({"t": 4.6, "do": "up", "x": 0.5, "y": 0.6})"
                            "\n";
    json mould = Play(dir, "b", {.extra = extra, .seconds = 6.5, .script = tap});
    EXPECT_EQ(Text(mould, "Canvas/TapPanel/ModelTipsBox/modelTips"), c.chooseModel);
    std::vector<std::string> moulds = RowSprites(mould, "ModelButtons");
    ASSERT_EQ(moulds.size(), 3u) << mould["images"].dump(1);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    for (const std::string& sprite : moulds)
        EXPECT_EQ(sprite.rfind("SpritePrefab/Model/Model", 0), 0u) << sprite;
    EXPECT_NE(std::find(moulds.begin(), moulds.end(), "SpritePrefab/Model/Model1"), moulds.end())
        << "the first recipe's mould is offered";
    EXPECT_FALSE(AnyText(mould, c.tapToPlay));

    // Repeats the tap and then clicks the first mould at 6.5 s, the time at which the run above
    // found the row on screen.
    json taste =
        Play(dir, "c",
             {.extra = extra,
              .seconds = 9.0,
              .script = tap + R"({"t": 6.5, "do": "click", "path": "Canvas/TapPanel/ModelButtons/Button0"})"
                              "\n"});
    EXPECT_EQ(Text(taste, "Canvas/TapPanel/TasteTipsBox/tasteTips"), c.chooseTaste);
    std::vector<std::string> tastes = RowSprites(taste, "EmitterButtons");
    ASSERT_EQ(tastes.size(), 3u) << taste["images"].dump(1);
    // The tastes on offer are drawn by the game, so the expected sprites come from the prefs of
    // the same dump. Button i must show the taste stored under GameTasteWater followed by i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tastes[static_cast<size_t>(i)],
                  "SpritePrefab/Taste/" +
                      taste["prefs"]["GameTasteWater" + std::to_string(i)].get<std::string>());
    EXPECT_TRUE(Errors(taste).empty()) << Errors(taste).front();
}

// The last argument names the cases by language code, giving names such as en and cn instead of
// numbers; gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, HudLanguage,
                         ::testing::Values(LanguageCase{"en", "LEVEL 1", "TAP TO PLAY", "CHOOSE A MOULD",
                                                        "CHOOSE A FLAVOR"},
                                           LanguageCase{"cn", "关卡 1", "点击开始", "选择模具", "选择口味"}),
                         [](const auto& info) { return std::string(info.param.code); });
