// The ad plan through the headless runner, from the boot start-up on: the master switch, the plan chosen
// from the first-start moment and a stand-in without advertisements.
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
constexpr const char* kNow = "2024-03-10 12:00:00";
constexpr long long kTicksPerDay = 864000000000LL;

/// The ten-level content with the switch on, the idle interstitial after two seconds and the given ad
/// settings, written into dir.
std::string GameData(const TempDir& dir, const json& adsConfig)
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/tests/e2e/level/fixtures/ten_levels.json");
    json data = json::parse(in);
    data["adsConfig"]["masterSwitch"] = 1;
    data["adsConfig"]["noOperateOnline"] = 2;
    for (const auto& [key, value] : adsConfig.items())
        data["adsConfig"][key] = value;
    std::string file = (dir / "game_data.json").string();
    std::ofstream(file) << data.dump();
    return file;
}

/// A fresh install started at kNow, left untouched for the given seconds.
json PlayFresh(const TempDir& dir, const json& adsConfig, double seconds,
               const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args{"--headless", "--now", kNow, "--seconds", std::to_string(seconds)};
    args.insert(args.end(), {"--save-dir", (dir / "save").string(), "--game-data", GameData(dir, adsConfig)});
    args.insert(args.end(), {"--dump", (dir / "out.json").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunGame(args, dir / "out.json");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(r.dump.is_object()) << "no dump written";
    return r.dump;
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

std::vector<std::string> Scenarios(const json& dump)
{
    std::vector<std::string> out;
    for (const auto& s : dump["ads"]["shows"])
        out.push_back(s["scenario"].get<std::string>());
    return out;
}

/// The notices the player was shown, with how long each stays up.
std::vector<std::pair<std::string, double>> Notices(const json& dump)
{
    std::vector<std::pair<std::string, double>> out;
    for (const auto& n : dump["notices"])
        out.emplace_back(n["text"].get<std::string>(), n["seconds"].get<double>());
    return out;
}

const std::vector<std::string> kIdleAd{SDKManager::SCENARIO_NO_OPERATE};
} // namespace

TEST(AdsRun, MasterSwitchOffShowsNothingAndStopsTheIdleAndUpgradeTimers)
{
    struct Case
    {
        int masterSwitch;
        std::vector<std::string> shown;
        const char* banner;
    };
    for (const Case& c : {Case{1, kIdleAd, "shown"}, Case{0, {}, "loaded"}})
    {
        SCOPED_TRACE(c.masterSwitch);
        TempDir dir;
        // A second-plan player (level rule); the content has no upgrade steps, so the offer never falls due
        // and the upgrade timer runs for as long as it may.
        json d = PlayFresh(dir, {{"masterSwitch", c.masterSwitch}, {"switchAdsPlanLevel", 1}}, 3.0);
        EXPECT_EQ(d["adPlan"]["plan"], "SecondPlan");
        EXPECT_EQ(Scenarios(d), c.shown);
        EXPECT_EQ(d["ads"]["banner"], c.banner);
        if (c.masterSwitch == 1)
            EXPECT_GT(d["adPlan"]["onlineTimer"].get<double>(), 1.0);
        else
        {
            EXPECT_EQ(d["adPlan"]["noOperateTimer"].get<double>(), 0.0) << "the idle timer does not count";
            EXPECT_EQ(d["adPlan"]["onlineTimer"].get<double>(), 0.0) << "nor does the upgrade timer";
        }
        EXPECT_TRUE(LogTexts(d, "warning").empty()) << d["log"].dump(1);
    }
}

TEST(AdsRun, TheFirstStartMomentChoosesThePlan)
{
    // switchAdsPlanDays 1: one whole day after the first start the second plan applies.
    struct Case
    {
        const char* name;
        long long firstStartOffset; // ticks from kNow
        const char* plan;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"a month ahead: the clock was set back", 30 * kTicksPerDay, "FirstPlan", {}},
        {"half a day ago", -kTicksPerDay / 2, "FirstPlan", {}},
        {"one day ago", -kTicksPerDay, "SecondPlan", kIdleAd},
    };
    long long now = NowTicks();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        json d = PlayFresh(dir, {{"switchAdsPlanDays", 1}, {"switchAdsPlanLevel", 1000}}, 3.0,
                           {"--pref", "first_login_time=string:" + std::to_string(now + c.firstStartOffset)});
        EXPECT_EQ(d["prefs"]["first_login_time"], std::to_string(now + c.firstStartOffset))
            << "the boot start-up keeps an existing first start";
        EXPECT_EQ(d["prefs"]["login_time"], std::to_string(now));
        EXPECT_EQ(d["adPlan"]["plan"], c.plan);
        EXPECT_EQ(Scenarios(d), c.shown);
    }
}

TEST(AdsRun, WithoutAdvertisementsThePlayerOnlySeesTheNotice)
{
    struct Case
    {
        const char* ads;
        std::vector<std::pair<std::string, double>> notices;
        std::vector<std::string> shown;
        const char* phase; // time stops only for a shown advertisement
    };
    const std::pair<std::string, double> none{"No ads now, try later :(", 1.0};
    for (const Case& c :
         {Case{"none", {none, none}, {}, "StartOpenMould"}, Case{"ready", {}, kIdleAd, "Prepare"}})
    {
        SCOPED_TRACE(c.ads);
        TempDir dir;
        // Idle interstitials are asked for at 2 s and, with none shown, again at 4 s; the guest arrives at 4
        // s.
        json d = PlayFresh(dir, {{"switchAdsPlanLevel", 1}}, 5.0, {"--ads", c.ads});
        EXPECT_EQ(Notices(d), c.notices);
        EXPECT_EQ(Scenarios(d), c.shown);
        EXPECT_EQ(d["phase"], c.phase);
        EXPECT_EQ(d["reports"], json::array({{{"event", "newbie_guide"}, {"json", R"({"stepid":"101"})"}},
                                             {{"event", "login"}, {"json", R"({"uuid":"0"})"}}}))
            << "no other report goes out";
        EXPECT_TRUE(LogTexts(d, "warning").empty()) << d["log"].dump(1);
    }
}
