/*
 * Tests loading of the game data, from the resource or from an override file, into the record that
 * DataCenter holds. Each test writes its own small file into a scratch resource folder and then
 * looks at the return value, the record and the log. A failed load must leave an empty record in
 * place, so callers can still follow gd but find no levels.
 */
#include "data/DataCenter.h"

#include "DataTestSupport.h"
#include "data/G.h"

#include <gtest/gtest.h>

namespace
{
using engine::Log;
using engine::LogLevel;

class DataCenterTest : public ::testing::Test
{
protected:
    // The override is static and outlives the fixture, so it is cleared here for the tests that
    // follow.
    void TearDown() override { DataCenter::SetOverrideFile({}); }

    // Declared before dc, so the scratch folder is ready before the DataCenter is made and goes
    // away after it.
    datatest::ScratchResources resources;
    DataCenter dc;
};

constexpr const char* kSmallData = R"({
  "globalLevelDatas": [{"id": 1, "type": 0, "levelDatasId": 1}],
  "levelDatas": [{"id": 1, "modelId": 10, "tasteOrder": "1"}],
  "popsicles": [{"id": 1, "tasteName": "strawberry", "tasteColor": "1,0.2,0.3"}]
})";

TEST_F(DataCenterTest, LoadReadsTheResourceAndBuildsIndexes)
{
    resources.Write("data/game_data.json", kSmallData);
    EXPECT_EQ(dc.gd, nullptr); // empty until the first load
    ASSERT_TRUE(dc.Load());
    EXPECT_TRUE(dc.IsLoaded());
    ASSERT_NE(dc.gd, nullptr);
    GlobalLevelData* level = dc.gd->globalLevelDict.Get(1);
    ASSERT_NE(level, nullptr);
    // The index points at the table's own element, so a change made through one is seen through
    // the other.
    EXPECT_EQ(level, &dc.gd->globalLevelDatas[0]);
    EXPECT_EQ(dc.gd->levelDatasDict.Get(1)->modelId, 10);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(DataCenterTest, EveryLoadGivesAFreshRecordWithEmptyCaches)
{
    resources.Write("data/game_data.json", kSmallData);
    ASSERT_TRUE(dc.Load());
    std::shared_ptr<GameData> first = dc.gd;
    // These two calls fill the caches of the first record, so that the next load can be seen to
    // start without them.
    first->levelDatasDict.Get(1)->TasteOrders();
    first->FindTaste(WaterType::PopsicleWater, 1)->GetColor();
    ASSERT_TRUE(dc.Load());
    // The first record is still held here, so the new one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(dc.gd, first);
    EXPECT_FALSE(dc.gd->levelDatasDict.Get(1)->tasteOrders.has_value());
    EXPECT_EQ(dc.gd->FindTaste(WaterType::PopsicleWater, 1)->_color, engine::Color::clear());
    // A record kept from the previous load stays valid while someone holds it.
    EXPECT_EQ(first->levelDatasDict.Get(1)->tasteOrders->size(), 1u);
}

struct BadDataCase
{
    const char* name;
    const char* text; // nullptr: no file at all
    std::vector<std::string> expectedInError;
};

class BadDataTest : public DataCenterTest, public ::testing::WithParamInterface<BadDataCase>
{
};

TEST_P(BadDataTest, IsLoggedWithItsPlaceAndLeavesNothingToPlay)
{
    const BadDataCase& c = GetParam();
    // Without a text no file is written, which makes the case of the missing resource.
    if (c.text) resources.Write("data/game_data.json", c.text);
    EXPECT_FALSE(dc.Load());
    EXPECT_FALSE(dc.IsLoaded());
    // The level sees an empty record, not half-read content.
    ASSERT_NE(dc.gd, nullptr);
    EXPECT_TRUE(dc.gd->globalLevelDict.empty());
    EXPECT_TRUE(dc.gd->levelDatasDict.empty());
    for (const std::string& fragment : c.expectedInError)
        EXPECT_TRUE(Log::Contains(LogLevel::Error, fragment)) << "no error mentions " << fragment;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDataTest,
    ::testing::Values(
        BadDataCase{"Missing", nullptr, {"data/game_data"}},
        BadDataCase{
            "Malformed", "{\n  \"levelDatas\": [\n    {\"id\": 1,}\n  ]\n}", {"data/game_data", "line 3"}},
        BadDataCase{"NotAnObject", "[]", {"data/game_data", "one JSON object"}},
        BadDataCase{"WrongFieldType",
                    R"({"globalLevelDatas": [{"id": 1}], "levelDatas": [{"id": 1, "modelId": "ten"}]})",
                    {"data/game_data", "levelDatas[0].modelId", "no level can start"}}),
    [](const ::testing::TestParamInfo<BadDataCase>& info) { return std::string(info.param.name); });

TEST_F(DataCenterTest, OverrideFileIsReadInsteadOfTheResource)
{
    // The resource has one level and the override two, so the size of the index tells which file
    // was read.
    resources.Write("data/game_data.json", kSmallData);
    resources.Write("other.json", R"({"globalLevelDatas": [{"id": 1}, {"id": 2}]})");
    DataCenter::SetOverrideFile(resources.dir / "other.json");
    ASSERT_TRUE(dc.Load());
    EXPECT_EQ(dc.gd->globalLevelDict.size(), 2u);

    // An absent override makes the load fail, although the resource is still there to be read.
    DataCenter::SetOverrideFile(resources.dir / "absent.json");
    EXPECT_FALSE(dc.Load());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "absent.json"));

    // An empty path removes the override, and the next load goes back to the resource.
    DataCenter::SetOverrideFile({});
    ASSERT_TRUE(dc.Load());
    EXPECT_EQ(dc.gd->globalLevelDict.size(), 1u);
}

TEST_F(DataCenterTest, GlobalHolderOwnsOneDataCenter)
{
    resources.Write("data/game_data.json", kSmallData);
    DataCenter* before = &G::dc;
    ASSERT_TRUE(G::dc.Load());
    EXPECT_EQ(&G::dc, before);
    EXPECT_EQ(G::dc.gd->levelDatasDict.size(), 1u);
}
} // namespace
