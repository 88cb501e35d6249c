// The next-level interstitial through whole runs of the game: the built-in player completes levels from
// boot through the result and unlock panels, and the shows of the ad stand-in tell after which levels an
// interstitial came.
#include "data/SavedProgress.h"
#include "engine/platform/WallClock.h"
#include "sdk/SDKManager.h"
#include "support/RunGame.h"

#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>

using namespace sweet::test;
using nlohmann::json;

namespace
{
constexpr const char* kNow = "2024-01-01 12:00:00";
constexpr long long kTicksPerDay = 864000000000LL;
constexpr int kLevels = 8;

/// The shipped content with the first levels all popsicles without a dip (what the built-in player
/// completes with three stars), the switch on, and only the rules under test able to show anything.
json GameData(const json& adsConfig)
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    json data = json::parse(in);
    json& levels = data["globalLevelDatas"];
    for (int i = 0; i < kLevels + 1 && i < static_cast<int>(levels.size()); ++i)
    {
        levels[i]["type"] = 0;
        levels[i]["levelDatasId"] = i % 4 + 1;
        levels[i]["npcId"] = 0;
    }
    // The rate prompt would hold level 6 back; these runs count advertisements only.
    data["rateGame"]["masterSwitch"] = 0;
    json& ads = data["adsConfig"];
    ads.update({{"masterSwitch", 1},
                {"switchAdsPlanDays", 1},
                {"switchAdsPlanLevel", 1000},
                {"firstPlanAdLevel", json::array()},
                {"secondPlanIntervalLevel", 1000},
                {"retryLevelCount", 1000},
                {"clickbuttonCount", 1000000},
                {"noOperateOnline", 1000000},
                {"upgradAdsOnline", 1000000}});
    ads.update(adsConfig);
    return data;
}

/// The moment kNow in the stored form of the login keys, as the pinned game sees it.
long long NowTicks()
{
    std::tm tm{};
    std::istringstream(kNow) >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    tm.tm_isdst = -1;
    engine::WallClock::pinned = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    long long ticks = SavedProgress::NowDateTime();
    engine::WallClock::pinned.reset();
    return ticks;
}

/// A first start two days before kNow: with switchAdsPlanDays 1 the player is on the second plan.
std::vector<std::string> SecondPlanPlayer()
{
    return {"--pref", "first_login_time=string:" + std::to_string(NowTicks() - 2 * kTicksPerDay)};
}

/// A fresh install started at kNow whose built-in player completes the given number of levels.
json Play(int levels, const json& adsConfig, const std::vector<std::string>& extra = {})
{
    TempDir dir;
    dir.Write("game_data.json", GameData(adsConfig).dump());
    std::vector<std::string> args{"--headless", "--now", kNow, "--autoplay", std::to_string(levels)};
    args.insert(args.end(), {"--save-dir", (dir / "save").string(), "--dump", (dir / "out.json").string()});
    args.insert(args.end(), {"--game-data", (dir / "game_data.json").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunGame(args, dir / "out.json");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.dump.is_object()) << "no dump written";
    return r.dump;
}

/// Every level asked for was completed, with three stars, and went on through the panels.
void ExpectAllCompleted(const json& dump, int levels)
{
    ASSERT_TRUE(dump.contains("autoplay"));
    ASSERT_EQ(dump["autoplay"].size(), static_cast<size_t>(levels));
    for (const json& level : dump["autoplay"])
        EXPECT_EQ(level["stars"], 3) << level.dump();
    EXPECT_EQ(dump["prefs"]["GameLevel"], levels + 1);
    EXPECT_TRUE(LogTexts(dump, "error").empty()) << dump["log"].dump(1);
}

/// How many shows named the scenario.
int CountShows(const json& dump, const char* scenario)
{
    int n = 0;
    for (const json& s : dump["ads"]["shows"])
        if (s["scenario"] == scenario) ++n;
    return n;
}

/// The levels after which a next-level interstitial came, from one run per number of levels: a show
/// that the run of n levels has and the run of n - 1 has not came after level n. Each run also checks
/// that the show of every earlier level closed and nothing else was shown.
std::vector<int> LevelsFollowedByAd(const json& adsConfig, const std::vector<std::string>& extra = {})
{
    std::vector<int> out;
    int before = 0;
    for (int n = 1; n <= kLevels; ++n)
    {
        SCOPED_TRACE("levels " + std::to_string(n));
        json d = Play(n, adsConfig, extra);
        ExpectAllCompleted(d, n);
        // The wheel after a wheel level offers its spins for rewarded videos, which the built-in player
        // takes; every other show is a next-level interstitial.
        json shows = json::array();
        for (const json& s : d["ads"]["shows"])
        {
            if (s["kind"] == "rewarded" && (s["scenario"] == SDKManager::SCENARIO_LUCK_SMALL ||
                                            s["scenario"] == SDKManager::SCENARIO_LUCK_BIG))
                continue;
            shows.push_back(s);
        }
        int now = static_cast<int>(shows.size());
        for (int i = 0; i < now; ++i)
        {
            EXPECT_EQ(shows[i]["kind"], "interstitial");
            EXPECT_EQ(shows[i]["scenario"], SDKManager::SCENARIO_NEXT_LEVEL);
            // The run ends as the last level is left, so only that level's interstitial may still be up.
            bool isLastLevels = i == now - 1 && now > before;
            if (!isLastLevels)
            {
                EXPECT_EQ(shows[i]["result"], "closed") << i;
            }
        }
        EXPECT_LE(now - before, 1) << "one next-level interstitial at most per level";
        if (now > before) out.push_back(n);
        before = now;
    }
    return out;
}
} // namespace

TEST(AdsAutoplay, SecondPlanIntervalShowsAfterTwoLevelsThenEveryThree)
{
    // The counter starts at 1, so the first interval is one level short.
    EXPECT_EQ(LevelsFollowedByAd({{"secondPlanIntervalLevel", 3}}, SecondPlanPlayer()),
              (std::vector<int>{2, 5, 8}));
}

TEST(AdsAutoplay, FirstPlanShowsAfterTheListedLevelsOnly)
{
    // A player started at kNow stays on the first plan; an interval of 1 would show after every level if
    // the second plan's rule were used.
    EXPECT_EQ(LevelsFollowedByAd({{"firstPlanAdLevel", {2, 5}}, {"secondPlanIntervalLevel", 1}}),
              (std::vector<int>{2, 5}));
}

TEST(AdsAutoplay, MasterSwitchOffShowsNoInterstitialOverSeveralLevels)
{
    // Every interstitial rule as eager as it goes: with the switch on each level is followed by one.
    const json eager{
        {"switchAdsPlanLevel", 1}, {"secondPlanIntervalLevel", 1}, {"firstPlanAdLevel", {1, 2, 3, 4}},
        {"retryLevelCount", 1},    {"clickbuttonCount", 1},        {"noOperateOnline", 1}};
    struct Case
    {
        int masterSwitch;
        int nextLevelShows;
        const char* banner;
    };
    constexpr int levels = 4;
    for (const Case& c : {Case{1, levels, "shown"}, Case{0, 0, "loaded"}})
    {
        SCOPED_TRACE(c.masterSwitch);
        json config = eager;
        config["masterSwitch"] = c.masterSwitch;
        json d = Play(levels, config);
        ExpectAllCompleted(d, levels);
        EXPECT_EQ(CountShows(d, SDKManager::SCENARIO_NEXT_LEVEL), c.nextLevelShows);
        if (c.masterSwitch == 0)
        {
            EXPECT_EQ(d["ads"]["shows"], json::array()) << "nor any other";
        }
        EXPECT_EQ(d["ads"]["banner"], c.banner);
    }
}
