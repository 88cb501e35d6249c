// Whole runs of the built-in player against records kept under fixtures/regression: a reshaping of the
// level driver must leave what the game does unchanged. Each record holds the run's arguments and what it
// gave: stars and coins per level, the saved values, the reports and design events, the sounds, the
// notices and every phase change with its frame (a phase may begin one frame earlier or later).
//
// After a change that is meant to alter these runs, record them again with
//   SWEET_RECORD_REGRESSION=1 build/tests/test_e2e_level --gtest_filter='Regression*'
// and review the difference of the fixture files before committing it.
#include "support/RunGame.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sweet::test;
using nlohmann::json;

namespace
{
const std::string kRecords = std::string(SWEET_SOURCE_DIR) + "/tests/e2e/level/fixtures/regression/";
const std::string kShippedData = std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json";
// The keys of the dump a record keeps; the rest (log, view, texts) may change with a reshaping.
const std::vector<std::string> kKept{"autoplay", "prefs",   "reports", "designEvents",
                                     "sounds",   "notices", "phases"};
// Saved values that count time: they follow the phases, so they may move by the phases' one frame each.
const std::vector<std::string> kTimeValues{"UpgradeOnlineTime"};

json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

/// Runs the record's arguments in a fresh save folder; a record may patch tables of the shipped game data.
json RunRecord(const json& record, const TempDir& dir)
{
    std::vector<std::string> args = record["args"].get<std::vector<std::string>>();
    if (record.contains("gameDataPatch"))
    {
        json data = ReadJson(kShippedData);
        for (auto& [key, value] : record["gameDataPatch"].items())
            data[key] = value;
        dir.Write("game_data.json", data.dump());
        args.insert(args.end(), {"--game-data", (dir / "game_data.json").string()});
    }
    args.insert(args.end(),
                {"--headless", "--save-dir", (dir / "save").string(), "--dump", (dir / "out.json").string()});
    RunResult r = RunGame(args, dir / "out.json");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return r.dump;
}

void ExpectSameValue(const std::string& key, const json& want, const json& got)
{
    bool isTime = std::find(kTimeValues.begin(), kTimeValues.end(), key) != kTimeValues.end();
    if (want.is_number_float() && got.is_number())
        EXPECT_NEAR(got.get<double>(), want.get<double>(), isTime ? 0.2 : 1e-4) << "saved value " << key;
    else
        EXPECT_EQ(got, want) << "saved value " << key;
}

void ExpectSamePhases(const json& want, const json& got)
{
    ASSERT_EQ(got.size(), want.size()) << "phase changes differ:\nrecorded " << want << "\nnow " << got;
    for (size_t i = 0; i < want.size(); ++i)
    {
        SCOPED_TRACE("phase change " + std::to_string(i));
        EXPECT_EQ(got[i][1], want[i][1]);
        EXPECT_LE(std::abs(got[i][0].get<int>() - want[i][0].get<int>()), 1)
            << want[i][1] << " began at frame " << got[i][0] << ", recorded " << want[i][0];
    }
}

class Regression : public testing::TestWithParam<std::string>
{
};

TEST_P(Regression, RunGivesTheRecordedResult)
{
    const std::string path = kRecords + GetParam() + ".json";
    json record = ReadJson(path);
    ASSERT_TRUE(record.is_object() && record.contains("args")) << "unreadable record " << path;
    TempDir dir;
    json dump = RunRecord(record, dir);
    ASSERT_TRUE(dump.is_object()) << "no dump written";
    // Every record plays whole levels; a run that stalls is a fault of its own, whatever was recorded.
    ASSERT_TRUE(dump["autoplay"].is_array() && !dump["autoplay"].empty()) << "the player finished no level";

    if (std::getenv("SWEET_RECORD_REGRESSION"))
    {
        json expect;
        for (const std::string& key : kKept)
            expect[key] = dump.value(key, json());
        record["expect"] = expect;
        std::ofstream(path) << record.dump(1) << "\n";
        GTEST_SKIP() << "recorded " << path;
    }

    const json& want = record["expect"];
    EXPECT_EQ(dump["autoplay"], want["autoplay"]) << "stars and coins per level";
    for (auto& [key, value] : want["prefs"].items())
    {
        if (!dump["prefs"].contains(key))
        {
            ADD_FAILURE() << "saved value " << key << " is gone";
            continue;
        }
        ExpectSameValue(key, value, dump["prefs"][key]);
    }
    for (auto& [key, value] : dump["prefs"].items())
        EXPECT_TRUE(want["prefs"].contains(key)) << "new saved value " << key << " = " << value;
    for (const char* key : {"reports", "designEvents", "sounds", "notices"})
        EXPECT_EQ(dump[key], want[key]) << key;
    ExpectSamePhases(want["phases"], dump["phases"]);
}

INSTANTIATE_TEST_SUITE_P(Runs, Regression,
                         testing::Values("seed1_en", "seed2_en", "seed3_cn", "seed4_cn", "reward_level",
                                         "ads_none"));
} // namespace
