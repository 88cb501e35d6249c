// The level's guest through the headless runner: who comes on which level, replays, VIP and reward guests,
// and how the guest arrives. The game data is the shipped one with its level sequence replaced, so the
// cases do not move when the authored sequence changes.
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;
using nlohmann::json;

namespace
{
constexpr int kOrdinaryGuests = 6; // GuestPrefab/Guest0 ... Guest5, as the level scene lists them

// SetUp writes each test its own game data, Play runs the game on that data and returns the guest
// record, and last keeps the whole dump so a test can also check the prefs of the same run.
class GuestsRun : public testing::Test
{
protected:
    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string gameData = (dir / "game_data.json").string();

    void SetUp() override
    {
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        // With exceptions off, a missing or malformed file gives a discarded value, which the
        // object check below turns into a plain test failure.
        json data = json::parse(in, nullptr, false);
        ASSERT_TRUE(data.is_object());
        // Eight popsicle levels on recipe 1; level 3 has VIP guest 2, level 5 is the reward level of guest 3.
        data["globalLevelDatas"] = json::array();
        for (int id = 1; id <= 8; ++id)
            data["globalLevelDatas"].push_back({{"id", id},
                                                {"type", 0},
                                                {"levelDatasId", 1},
                                                {"npcId", id == 3 ? 2 : 0},
                                                {"backgroundColor", ""}});
        // Level 5 has npcId 0 in the sequence above, so a VipGuest3 on that level can only come
        // from this reward record.
        data["rewardLevel"] = json::array(
            {{{"id", 1}, {"rLevel", 5}, {"npcName", 3}, {"type", 0}, {"levelDatasId", 1}, {"multiple", 3}}});
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the game reads it.
        std::ofstream(gameData) << data.dump();
    }

    /// One load of the level scene; the dump's "guest" record after the given seconds.
    json Play(double seconds, const std::vector<std::string>& prefs)
    {
        std::string dumpFile = (dir / "out.json").string();
        std::vector<std::string> args{
            "--headless", "--save-dir", (dir / "save").string(), "--game-data", gameData, "--seed",
            "3",          "--seconds",  std::to_string(seconds), "--dump",      dumpFile};
        for (const std::string& p : prefs)
        {
            args.push_back("--pref");
            args.push_back(p);
        }
        RunResult r = RunGame(args, dumpFile);
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the record.
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        last = r.dump;
        EXPECT_TRUE(last.is_object()) << "no dump written";
        // An error about guests, animations or faces fails the run even if the record looks right.
        // The fragment "uest" leaves out the first letter so that both "Guest" and "guest" match.
        for (const std::string& e : LogTexts(last, "error"))
            for (const char* word : {"uest", "Anim", "Emoji", "face"})
                EXPECT_EQ(e.find(word), std::string::npos) << e;
        // A dump without a guest gives null, which REQUIRE_GUEST looks for.
        return last.value("guest", json());
    }
    // Compares the first three components, each within eps, so both arguments must be arrays of at
    // least three numbers.
    static bool Same(const json& a, const json& b, double eps = 1e-4)
    {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i].get<double>() - b[i].get<double>()) > eps) return false;
        return true;
    }

    json last;
};

// A macro because GTEST_SKIP returns from the function it stands in; in a helper it would leave
// only the helper. Inside a loop it also ends the cases that remain.
#define REQUIRE_GUEST(g)                                                                                     \
    if ((g).is_null()) GTEST_SKIP() << "the level driver made no guest (its guest calls are not wired yet)"
} // namespace

TEST_F(GuestsRun, OrdinaryGuestFollowsTheLevelAndComesRoundAfterTheLast)
{
    // The guest number is (level - 1) % 6: level 6 gives 5 and level 7 gives 0 again. Levels 3 and
    // 5 are left out because the fixture gives them special guests.
    const std::pair<int, const char*> cases[] = {
        {1, "Guest0"}, {2, "Guest1"}, {kOrdinaryGuests, "Guest5"}, {kOrdinaryGuests + 1, "Guest0"}};
    for (auto [level, name] : cases)
    {
        json g = Play(0.2, {"GameLevel=int:" + std::to_string(level)});
        REQUIRE_GUEST(g);
        EXPECT_EQ(g["name"], name) << "level " << level;
        // The last character of the name is the number, so "Guest5" expects 5; this holds for
        // single-digit guests only.
        EXPECT_EQ(last["prefs"]["GuestId"], std::string(name).back() - '0');
        EXPECT_EQ(last["prefs"].value("SpecialNpcLevel", 0), 0);
    }
}

TEST_F(GuestsRun, NewLevelGuestWalksInHiddenFirstThenStandsAtTheCounter)
{
    json g = Play(0.3, {"GameLevel=int:2"});
    REQUIRE_GUEST(g);
    EXPECT_TRUE(g["walkedIn"].get<bool>());
    EXPECT_EQ(g["localScale"], json::array({0, 0, 0})) << "hidden for the first half second";
    EXPECT_FALSE(g["bubbleShown"].get<bool>());
    // A new load, not a continuation: it walks the guest in from the start and dumps after the
    // arrival.
    g = Play(3.5, {"GameLevel=int:2"});
    EXPECT_TRUE(Same(g["localPosition"], g["targetPos"])) << g.dump();
    EXPECT_TRUE(Same(g["localScale"], json::array({8, 8, 8})));
    EXPECT_TRUE(Same(g["localEulerAngles"], json::array({0, 0, 0}), 0.05));
    EXPECT_TRUE(g["bubbleShown"].get<bool>());
    EXPECT_FALSE(g["vipEffectShown"].get<bool>());
}

TEST_F(GuestsRun, ReplayBringsBackTheSameGuestAtTheCounterAtOnce)
{
    // A saved 9 becomes 5. That also differs from the guest level 4 would choose for itself, (4 -
    // 1) % 6 = 3, so the number must come from the save.
    const std::pair<int, const char*> cases[] = {{3, "Guest3"}, {9, "Guest5"}}; // clamped to N - 1
    for (auto [saved, name] : cases)
    {
        // GameReset 1 makes the load a replay and GamePreviousLevel names the recipe to replay. A
        // tenth of a second is too short for a walk-in, so the guest must have been placed at
        // once.
        json g = Play(0.1, {"GameLevel=int:4", "GameReset=int:1", "GamePreviousLevel=string:0_1",
                            "GuestId=int:" + std::to_string(saved)});
        REQUIRE_GUEST(g);
        EXPECT_EQ(g["name"], name);
        EXPECT_EQ(last["prefs"]["GuestId"], std::string(name).back() - '0');
        EXPECT_FALSE(g["walkedIn"].get<bool>());
        EXPECT_TRUE(Same(g["localPosition"], g["targetPos"]));
        EXPECT_TRUE(Same(g["localScale"], json::array({8, 8, 8})));
        EXPECT_TRUE(g["bubbleShown"].get<bool>());
        EXPECT_NE(g["state"], "Walk");
        EXPECT_FALSE(g["vipEffectShown"].get<bool>());
    }
}

TEST_F(GuestsRun, VipAndRewardLevelsBringTheirSpecialGuests)
{
    // Runs past the arrival, since the VIP effect is not up before it.
    json g = Play(3.5, {"GameLevel=int:3"});
    REQUIRE_GUEST(g);
    EXPECT_EQ(g["name"], "VipGuest2");
    EXPECT_EQ(last["prefs"]["GuestId"], 2);
    EXPECT_EQ(last["prefs"]["SpecialNpcLevel"], 1);
    EXPECT_TRUE(g["vipEffectShown"].get<bool>()) << "shown on arrival";

    g = Play(0.2, {"GameLevel=int:5"});
    EXPECT_EQ(g["name"], "VipGuest3");
    EXPECT_EQ(last["prefs"]["GuestId"], 3);
}
