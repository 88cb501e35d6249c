// The scene-upgrade view through the runner: the overview's pose and lens 0.5 s after opening, the saved
// camera exactly with the tap prompt back 0.5 s after cancelling (also during the opening move), and
// buying: with coins, for an advertisement, without one, and with advertisements switched off.
#include "support/RunGame.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using sweet::test::RunGame;
using sweet::test::RunResult;
using sweet::test::TempDir;

namespace
{
class UpgradeView : public ::testing::Test
{
protected:
    /// Level 2 (not the first level ever, which hides the button) with the given presses, dumped at
    /// `seconds`.
    /// `extra` adds runner options; `save` names a save folder to keep between runs (a fresh one when
    /// empty).
    json Run(const std::vector<std::pair<float, std::string>>& clicks, float seconds,
             const std::vector<std::string>& extra = {}, std::string save = {})
    {
        std::string script;
        for (const auto& [t, name] : clicks)
            script += json{{"t", t}, {"do", "click"}, {"path", name}}.dump() + "\n";
        dir.Write("script.jsonl", script);
        if (save.empty()) save = "save" + std::to_string(runs++);
        std::vector<std::string> args{"--headless",
                                      "--save-dir",
                                      (dir / save).string(),
                                      "--pref",
                                      "NoShowUpGradeBtn=string:show",
                                      "--script",
                                      (dir / "script.jsonl").string(),
                                      "--seconds",
                                      std::to_string(seconds),
                                      "--dump",
                                      (dir / "out.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = RunGame(args, dir / "out.json");
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        return r.dump;
    }
    /// Where the shipped content puts the price button of a step.
    static json Spot(int step, int dx = 0)
    {
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        json at = json::parse(in)["upgradeScene"][step - 1]["uiposition"];
        return json{at[0].get<int>() + dx, at[1].get<int>()};
    }
    /// The shipped content with the advertisements switched off, as a --game-data file.
    std::string AdsOff()
    {
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        json data = json::parse(in);
        data["adsConfig"]["masterSwitch"] = 0;
        dir.Write("ads_off.json", data.dump());
        return (dir / "ads_off.json").string();
    }
    static std::vector<json> UpgradeEvents(const json& dump)
    {
        std::vector<json> out;
        for (const json& e : dump["designEvents"])
            if (e["name"] == "um_g_upgrade_scene") out.push_back(e["params"]);
        return out;
    }
    static int Played(const json& dump, const std::string& clip)
    {
        int n = 0;
        for (const json& s : dump["sounds"])
            if (s.dump().find("\"" + clip + "\"") != std::string::npos) ++n;
        return n;
    }
    static std::vector<std::string> Notices(const json& dump)
    {
        std::vector<std::string> out;
        for (const json& n : dump["notices"])
            out.push_back(n["text"].get<std::string>());
        return out;
    }
    static void ExpectVector(const json& got, std::vector<double> want, double tolerance)
    {
        ASSERT_EQ(got.size(), want.size()) << got.dump();
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i].get<double>(), want[i], tolerance) << got.dump();
    }
    static bool PromptShown(const json& dump)
    {
        for (const json& t : dump["texts"])
            if (t["path"].get<std::string>().find("HoldToOpen") != std::string::npos) return true;
        for (const json& i : dump["images"])
            if (i["path"].get<std::string>().find("HoldToOpen") != std::string::npos) return true;
        return false;
    }
    TempDir dir;
    int runs = 0;
};

TEST_F(UpgradeView, OpeningMovesToTheOverviewAndCancellingComesBackExactly)
{
    json before = Run({}, 4.6f);
    ASSERT_EQ(before["phase"], "StartOpenMould");
    const json saved = before["view"]["camera"];
    EXPECT_EQ(saved["isPhysical"], true);
    EXPECT_TRUE(PromptShown(before));

    json open = Run({{4.5f, "GoUpgradeBtn"}}, 5.1f);
    EXPECT_EQ(open["phase"], "Prepare");
    const json& cam = open["view"]["camera"];
    ExpectVector(cam["position"], {-23.7, 13.3, 13.4}, 1e-3);
    ExpectVector(cam["rotation"], {4.3, 153.4, 0}, 1e-2);
    ExpectVector(cam["sensorSize"], {24.89, 18.66}, 1e-4);
    EXPECT_NEAR(cam["focalLength"].get<double>(), 25.56453, 1e-4);
    EXPECT_NEAR(cam["farClip"].get<double>(), 1000, 1e-3);
    EXPECT_FALSE(PromptShown(open));

    struct Case
    {
        const char* what;
        float cancelAt;
    };
    for (const Case& c : {Case{"after the opening", 5.2f}, Case{"during the opening", 4.7f}})
    {
        SCOPED_TRACE(c.what);
        json back = Run({{4.5f, "GoUpgradeBtn"}, {c.cancelAt, "CancelBtn"}}, c.cancelAt + 0.6f);
        EXPECT_EQ(back["phase"], "StartOpenMould");
        EXPECT_EQ(back["view"]["camera"], saved) << "the saved camera, exactly";
        EXPECT_TRUE(PromptShown(back));
    }
}
} // namespace

namespace
{
// The view opens at 4.5 s and its button has its look 0.5 s and two frames later.
constexpr float kOpen = 4.5f;
constexpr float kPress = 5.2f;
} // namespace

TEST_F(UpgradeView, CoinsBuyTheNextStepAndTheNextLoadRebuildsIt)
{
    json d = Run({{kOpen, "GoUpgradeBtn"}, {kPress, "UpgradeCotrol"}}, 6.0f, {"--pref", "GameCoin=int:500"},
                 "kept");
    EXPECT_EQ(d["prefs"]["GameCoin"], 300);
    EXPECT_EQ(d["prefs"]["SceneUpgrade"], 3);
    EXPECT_EQ(Played(d, "upgrade"), 1) << d["sounds"].dump();
    std::vector<json> events = UpgradeEvents(d);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (json{{"um_g_current_level", 1},
                               {"um_g_upgrade_times", 2},
                               {"um_g_current_coins", 500},
                               {"um_g_upgrade_cost", 200},
                               {"um_g_upgrade_show_ads", false}}));
    const json& up = d["upgrade"];
    EXPECT_EQ(up["parent"], "Upgrade Lv2");
    ASSERT_FALSE(up["items"].empty());
    EXPECT_EQ(up["items"].back()["name"], "awning_stripe(Clone)");
    // 400 for step 3 is more than the 300 left: the greyed look at step 3's spot.
    EXPECT_EQ(up["state"], "disable");
    EXPECT_EQ(up["price"], "400");
    EXPECT_EQ(up["position"], Spot(3));

    json next = Run({}, 4.6f, {}, "kept");
    // The same pieces with the same materials (where they show differs: the level camera looks elsewhere).
    auto pieces = [](const json& items)
    {
        std::vector<json> out;
        for (const json& i : items)
            out.push_back({i["name"], i["materials"]});
        return out;
    };
    EXPECT_EQ(pieces(next["upgrade"]["items"]), pieces(up["items"]))
        << "the next load rebuilds the same scenery";
    EXPECT_EQ(next["upgrade"]["parent"], "Upgrade Lv2");
}

TEST_F(UpgradeView, PlayedLongEnoughAndShortOfCoinsTheStepIsFree)
{
    const std::vector<std::string> due{"--pref", "GameCoin=int:10", "--pref", "UpgradeOnlineTime=float:400"};
    json d = Run({{kOpen, "GoUpgradeBtn"}}, 6.0f, due);
    EXPECT_EQ(d["upgrade"]["state"], "free");
    EXPECT_EQ(d["upgrade"]["price"], "");
    EXPECT_EQ(d["upgrade"]["pairs"], 1) << "one paid copy beside the free look";
    EXPECT_EQ(d["upgrade"]["position"], Spot(2, -90)) << "the free look 90 units left of the spot";
    EXPECT_EQ(d["upgrade"]["tips"], true);

    struct Case
    {
        const char* what;
        std::vector<std::string> options;
        int step;
        std::vector<bool> events; // um_g_upgrade_show_ads of each event
        std::vector<std::string> notices;
    };
    const std::string noAds = "No ads now, try later :(";
    const Case cases[] = {
        // The reward comes 3 s after the press; the step 1 s after it. The second press (while the
        // advertisement is up) and the third (in the second after the reward) buy nothing more.
        {"an advertisement with its reward", {"--ads", "ready", "--ads-reward", "yes"}, 3, {true}, {}},
        // Each press tells it twice, and the free look stays for the next try.
        {"no advertisement", {"--ads", "none"}, 2, {}, std::vector<std::string>(6, noAds)},
        {"advertisements switched off", {"--game-data", AdsOff()}, 3, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> options = due;
        options.insert(options.end(), c.options.begin(), c.options.end());
        json r = Run({{kOpen, "GoUpgradeBtn"},
                      {kPress, "UpgradeCotrol"},
                      {6.0f, "UpgradeCotrol"},
                      {8.7f, "UpgradeCotrol"}},
                     10.5f, options);
        EXPECT_EQ(r["prefs"].value("SceneUpgrade", 2), c.step) << "2 when never written";
        EXPECT_EQ(r["prefs"]["GameCoin"], 10) << "coins unchanged";
        std::vector<bool> shown;
        for (const json& e : UpgradeEvents(r))
            shown.push_back(e["um_g_upgrade_show_ads"].get<bool>());
        EXPECT_EQ(shown, c.events);
        EXPECT_EQ(Notices(r), c.notices);
        EXPECT_EQ(Played(r, "upgrade"), c.step == 3 ? 1 : 0);
        if (c.step == 3)
        {
            EXPECT_LT(r["adPlan"]["onlineTimer"].get<double>(), 6.0) << "the free step resets it";
        }
    }
}

TEST_F(UpgradeView, WithAdvertisementsOffThePlayTimeStandsStill)
{
    json d = Run({}, 6.0f, {"--pref", "UpgradeOnlineTime=float:12.5", "--game-data", AdsOff()});
    EXPECT_EQ(d["adPlan"]["onlineTimer"], 12.5);
    json on = Run({}, 6.0f, {"--pref", "UpgradeOnlineTime=float:12.5"});
    EXPECT_GT(on["adPlan"]["onlineTimer"].get<double>(), 17.0) << "it counts in every phase with them on";
}

TEST_F(UpgradeView, TheFreeStepComesOneSecondAfterTheReward)
{
    // The video shown at the press lasts 3 s: the reward comes at about 8.2 s, the step about 1 s later.
    struct Case
    {
        float at;
        size_t events;
        int step;
    };
    for (const Case& c : {Case{8.1f, 0, 2}, Case{9.0f, 1, 2}, Case{9.5f, 1, 3}})
    {
        SCOPED_TRACE(c.at);
        json d = Run({{kOpen, "GoUpgradeBtn"}, {kPress, "UpgradeCotrol"}}, c.at,
                     {"--pref", "GameCoin=int:10", "--pref", "UpgradeOnlineTime=float:400", "--ads", "ready",
                      "--ads-reward", "yes"});
        EXPECT_EQ(UpgradeEvents(d).size(), c.events);
        EXPECT_EQ(d["prefs"].value("SceneUpgrade", 2), c.step);
    }
}

TEST_F(UpgradeView, EachStepsButtonStandsOverItsPiecesInTheOverview)
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    const json steps = json::parse(in)["upgradeScene"];
    for (const json& step : steps)
    {
        const int id = step["id"].get<int>();
        if (id == 1) continue; // the scenery every player starts with: never on sale
        SCOPED_TRACE("step " + std::to_string(id));
        // Bought, so its pieces stand in the overview.
        json d =
            Run({{kOpen, "GoUpgradeBtn"}}, 5.2f, {"--pref", "SceneUpgrade=int:" + std::to_string(id + 1)});
        double x = 0, y = 0;
        int found = 0;
        for (const json& item : d["upgrade"]["items"])
            for (const json& name : step["itemNames"])
                if (item["name"] == name.get<std::string>() + "(Clone)" && item["onScreen"].is_array())
                {
                    x += item["onScreen"][0].get<double>();
                    y += item["onScreen"][1].get<double>();
                    ++found;
                }
        ASSERT_EQ(found, static_cast<int>(step["itemNames"].size())) << d["upgrade"].dump();
        x /= found;
        y /= found;
        // The free look's pair of buttons spans 200 units to each side: the spot keeps them on the screen.
        x = std::clamp(x, -175.0, 175.0);
        // Within half the button's height of the pieces' middle.
        EXPECT_NEAR(step["uiposition"][0].get<double>(), x, 48);
        EXPECT_NEAR(step["uiposition"][1].get<double>(), y, 48);
    }
}
