// The prize wheel through the headless runner: scripted presses of its buttons by name, the prize and
// its timing, the sounds, the advertisement spins, and the built-in player's visit after a wheel level.
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;
using nlohmann::json;

namespace
{
// Each call reads the file afresh, so a test can change its copy freely. A missing or broken file
// makes the parse throw.
json ShippedData()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return json::parse(in);
}

/// The small wheel paying only its first slot, set to 120 coins.
json OnlySlotOne(json data = ShippedData())
{
    for (json& p : data["prizeTypeSmallTurntable"])
    {
        if (p["id"] == 1) p["param"] = "120";
        // Ids 1 to 6 get weight 1 for the first slot and 0 for the others, which leaves the draw a
        // single outcome. Rows with higher ids keep their shipped weights.
        if (p["id"].get<int>() <= 6) p["weight"] = p["id"] == 1 ? 1 : 0;
    }
    return data;
}

// Makes one script line, ending in a newline so that calls can be joined with +. Times get six
// decimals, 1.5 becoming 1.500000.
std::string Click(double t, const std::string& name)
{
    return R"({"t": )" + std::to_string(t) + R"(, "do": "click", "path": ")" + name + "\"}\n";
}

class LuckRun : public ::testing::Test
{
protected:
    // Opens the wheel scene directly on an empty save. Calls within one test are therefore
    // independent, and a starting value has to come in through extra as a --pref.
    json Play(double seconds, const std::string& script, const json& data,
              std::vector<std::string> extra = {})
    {
        std::filesystem::path dump = dir / "out.json";
        // A dump left by an earlier call must not pass for this run's result.
        std::filesystem::remove(dump);
        dir.Write("game_data.json", data.dump());
        dir.Write("script.jsonl", script);
        std::vector<std::string> args{"--headless",
                                      "--save-dir",
                                      (dir / "save").string(),
                                      "--scene",
                                      "LuckScene",
                                      "--seconds",
                                      std::to_string(seconds),
                                      "--game-data",
                                      (dir / "game_data.json").string(),
                                      "--script",
                                      (dir / "script.jsonl").string(),
                                      "--dump",
                                      dump.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = RunGame(args, dump);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_TRUE(r.dump.is_object()) << "no dump written";
        // Clears the save for the next call; otherwise its spin count and coins would start where
        // this run stopped.
        std::filesystem::remove_all(dir / "save");
        return r.dump;
    }
    // The marker tells a text that is absent from one that is shown but empty.
    static std::string Text(const json& dump, const std::string& path)
    {
        for (const json& t : dump["texts"])
            if (t["path"] == path) return t["text"];
        return "(not shown)";
    }
    // Looks through the images only, so a path that carries just a text counts as not shown.
    static bool Shown(const json& dump, const std::string& path)
    {
        for (const json& i : dump["images"])
            if (i["path"] == path) return true;
        return false;
    }
    // Counts the sounds whose clip name contains part, so several different clips may add to one
    // count.
    static int Sounds(const json& dump, const std::string& part)
    {
        int n = 0;
        for (const json& s : dump["sounds"])
            n += s["clip"].get<std::string>().find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    static int Notices(const json& dump) { return static_cast<int>(dump["notices"].size()); }
    // Counts the rewarded kind alone; shows of other kinds are left out.
    static int Rewarded(const json& dump)
    {
        int n = 0;
        for (const json& s : dump["ads"]["shows"])
            n += s["kind"] == "rewarded" ? 1 : 0;
        return n;
    }
    TempDir dir;
};

const std::string kPrizePanel = "Canvas/prizePanel";
const std::string kBalance = "Canvas/Balance/coinsText";
} // namespace

TEST_F(LuckRun, ACoinPrizeIsPaidAtOnceShownAfterTheSpinAndCountedWhenItsCoinsLand)
{
    const json data = OnlySlotOne();
    // The press at 1.5 s puts the end of the blinks at about 1.5 + 7.37 = 8.87 s; the dumps at 8.8
    // s and 9.3 s lie on either side of it.
    const std::string go = Click(1.5, "go");
    // The spin (170 frames) and the five blinks take 7.37 s.
    json spinning = Play(8.8, go, data);
    EXPECT_EQ(spinning["prefs"]["GameCoin"], 120) << "paid when the spin starts";
    // The count stands at 1 before the first spin, so one spin makes it 2.
    EXPECT_EQ(spinning["prefs"]["SmallTurntable"], 2);
    EXPECT_FALSE(Shown(spinning, kPrizePanel));
    // The balance on screen lags behind the saved coins, which are already 120.
    EXPECT_EQ(Text(spinning, kBalance), "0");

    json shown = Play(9.3, go, data);
    EXPECT_TRUE(Shown(shown, kPrizePanel));
    EXPECT_EQ(Text(shown, "Canvas/prizePanel/PrizeText"), "X120");
    EXPECT_GE(Sounds(shown, "luck"), 1);
    EXPECT_EQ(Sounds(shown, "upgrade"), 1);
    // Replays at 10.3 s and 12.3 s bracket the landing of the coins.
    EXPECT_EQ(Text(Play(10.3, go, data), kBalance), "0") << "the coins are still flying";
    EXPECT_EQ(Text(Play(12.3, go, data), kBalance), "120");

    // Sound off: the spin's ticks still play, the prize's sound does not.
    json quiet = Play(9.3, go, data, {"--pref", "Audio=int:0"});
    EXPECT_GE(Sounds(quiet, "luck"), 1);
    EXPECT_EQ(Sounds(quiet, "upgrade"), 0);
}

TEST_F(LuckRun, AnItemDueOnThisSpinIsWonUnlockedAndItsPotSelected)
{
    json data = ShippedData();
    // The item is due on spin 2, and the run below starts with the stored count at 2, so its first
    // press is that spin.
    data["luckGoodsSmallTurntable"][0]["winNum"] = 2; // popsicle pot 2
    int id = 0;
    for (const json& u : data["unlockGoods"])
        if (u["type"] == "PopsiclePot" && u["typeId"] == 2) id = u["id"];
    // The id stays 0 when no row matches, and the index computed from it below would be out of
    // range.
    ASSERT_GT(id, 0);
    // At 3.0 s the wheel is still turning, so these values are saved at the start of the spin, not
    // at the claim.
    json d = Play(3.0, Click(1.5, "go"), data, {"--pref", "SmallTurntable=int:2"});
    EXPECT_EQ(d["prefs"]["Popsicle_Pot"], 2);
    // The flags are single characters with a separator between them, so id 1 is at index 0 and id
    // 3 at index 4.
    EXPECT_EQ(d["prefs"]["IsUnlock"].get<std::string>()[static_cast<size_t>(2 * (id - 1))], '1');
    EXPECT_EQ(d["prefs"]["SmallTurntable"], 3);
}

TEST_F(LuckRun, ThreeSpinsWithAdvertisementsThenBackToTheLevel)
{
    // Free spin, claim; advertisement spin, claim; the big wheel's advertisement spin, claim.
    const std::string script = Click(1.5, "go") + Click(10, "resetButton") + Click(11, "lookAdButton") +
                               Click(11.2, "lookAdButton") + Click(24, "resetButton") +
                               Click(26, "lookAdButton") + Click(39, "resetButton");
    json d = Play(40, script, OnlySlotOne(), {"--ads", "ready", "--ads-reward", "yes"});
    EXPECT_EQ(d["scene"], "IndexScene");
    // Two turns of the small wheel, 1 to 3, and one of the big wheel, 1 to 2.
    EXPECT_EQ(d["prefs"]["SmallTurntable"], 3);
    EXPECT_EQ(d["prefs"]["BigTurntable"], 2);
    // There are three advertisement presses, at 11, 11.2 and 26 s, and the one at 11.2 s does not
    // count.
    EXPECT_EQ(Rewarded(d), 2) << "the second press during the first advertisement starts none";
    int paid = d["prefs"]["GameCoin"];
    // Only the small wheel's prize is fixed by the data, so the total has a lower bound and no
    // exact value.
    EXPECT_GE(paid, 240) << "two small prizes of 120 and a big one";
}

TEST_F(LuckRun, WithoutAdvertisementsEachPressGivesTwoNoticesAndOnlyTheFreeSpinTurns)
{
    const std::string script =
        Click(1.5, "go") + Click(10, "resetButton") + Click(11, "lookAdButton") + Click(13, "lookAdButton");
    json d = Play(16, script, OnlySlotOne(), {"--ads", "none"});
    // Two presses, at 11 s and 13 s, with two notices each.
    EXPECT_EQ(Notices(d), 4);
    // Still the count after the free spin: a press that finds no advertisement neither turns the
    // wheel nor pays.
    EXPECT_EQ(d["prefs"]["SmallTurntable"], 2);
    EXPECT_EQ(d["prefs"]["GameCoin"], 120);
    EXPECT_EQ(d["scene"], "LuckScene");
}

TEST_F(LuckRun, WithAdvertisementsSwitchedOffTheFirstClaimGoesBack)
{
    json data = OnlySlotOne();
    data["adsConfig"]["masterSwitch"] = 0;
    json d = Play(11, Click(1.5, "go") + Click(10, "resetButton"), data);
    EXPECT_EQ(d["scene"], "IndexScene");
    EXPECT_EQ(d["prefs"]["SmallTurntable"], 2);
    // The key is first stored by a spin of the big wheel, so its absence shows that none took
    // place.
    EXPECT_FALSE(d["prefs"].contains("BigTurntable"));
}

TEST_F(LuckRun, NoThanksOffersTheBigWheelAndThenGoesBack)
{
    // After the free spin, no advertisement spin: "NO,THANKS" comes up 1.5 s after the claim.
    const std::string script =
        Click(1.5, "go") + Click(10, "resetButton") + Click(12, "noThanks") + Click(14.5, "noThanks");
    // One script cut at two times: 13 s falls between the two "noThanks" presses at 12 s and 14.5
    // s, and 15 s after both. The first press can work because the button is up by 10 + 1.5 = 11.5
    // s.
    json big = Play(13, script, OnlySlotOne(), {"--ads", "none"});
    EXPECT_TRUE(Shown(big, "Canvas/superturntable_title"));
    EXPECT_TRUE(Shown(big, "Canvas/turntablePanel/bigBg"));
    json back = Play(15, script, OnlySlotOne(), {"--ads", "none"});
    EXPECT_EQ(back["scene"], "IndexScene");
    // The big wheel was on screen but never turned, so nothing is stored for it.
    EXPECT_FALSE(back["prefs"].contains("BigTurntable"));
}

TEST(LuckVisit, TheBuiltInPlayerTakesEverySpinAfterAWheelLevelAndPlaysOn)
{
    // Shipped level 6 sends the player to the wheel; made a popsicle level here.
    TempDir dir;
    json data = ShippedData();
    for (json& level : data["globalLevelDatas"])
        if (level["id"] == 6) level["type"] = 0;
    // Keeps the rate prompt out of the run, whatever levels the shipped data lists for it.
    data["rateGame"]["masterSwitch"] = 0;
    dir.Write("game_data.json", data.dump());
    RunResult r = RunGame({"--headless", "--save-dir", (dir / "save").string(), "--game-data",
                           (dir / "game_data.json").string(), "--pref", "GameLevel=int:6", "--autoplay", "1",
                           "--ads", "ready", "--ads-reward", "yes", "--dump", (dir / "out.json").string()},
                          dir / "out.json");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json& d = r.dump;
    EXPECT_EQ(d["scene"], "IndexScene");
    EXPECT_EQ(d["prefs"]["GameLevel"], 7);
    // The same counts as in the scripted visit with three spins: the free one and one
    // advertisement spin here, and one on the big wheel.
    EXPECT_EQ(d["prefs"]["SmallTurntable"], 3);
    EXPECT_EQ(d["prefs"]["BigTurntable"], 2);
    EXPECT_EQ(d["autoplay"].size(), 1u);
}
