/*
 * Tests how the JSON text becomes a GameData: defaults for absent keys, the indexes built by Init,
 * the values that records parse on first use and keep, and the report of wrong or unknown entries.
 * Most tests go through Read, which parses a short text, builds the indexes and leaves the
 * findings in the fixture's report. Some checks compare addresses, because the indexes must refer
 * to the table's records and not to copies.
 */
#include "data/GameData.h"

#include "data/DataManager.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
class GameDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        // The log is shared by all tests, and some of them count its errors or search it.
        engine::Log::Clear();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    /// Parses text as the game data file and builds the indexes.
    std::shared_ptr<GameData> Read(const std::string& text)
    {
        // A fresh report for each call, so that a test which reads several texts does not add up
        // their errors.
        report = ContentReport{};
        report.source = "test_data";
        auto gd = DataManager::Parse<GameData>(text, report);
        // A text that cannot be read gives null, which is handed on for the test to check.
        if (gd) gd->Init();
        return gd;
    }

    ContentReport report;
};

// Gives the keys in the order in which the dictionary is walked, without sorting, so a test can
// check positions as well as content.
template <class Dict> std::vector<int> IdKeys(const Dict& dict)
{
    std::vector<int> keys;
    for (const auto& entry : dict)
        keys.push_back(entry.first);
    return keys;
}

TEST_F(GameDataTest, AbsentKeysKeepTheirDefaults)
{
    auto gd = Read(R"({"rewardLevel": [{"id": 1, "rLevel": 5}, {"id": 2, "multiple": 7}],
                       "levelDatas": [{"id": 2}],
                       "popsicles": [{"id": 1}]})");
    ASSERT_TRUE(gd);
    EXPECT_EQ(report.errorCount, 0);
    ASSERT_EQ(gd->rewardLevel.size(), 2u);
    // The first row leaves out multiple and keeps the default 3, while the second sets 7. A
    // default thus applies to a single field, not to a whole row.
    EXPECT_EQ(gd->rewardLevel[0].multiple, 3);
    EXPECT_EQ(gd->rewardLevel[0].rLevel, 5);
    EXPECT_EQ(gd->rewardLevel[1].multiple, 7);
    const LevelData& level = gd->levelDatas.at(0);
    EXPECT_EQ(level.modelId, 0);
    EXPECT_TRUE(level.tasteOrder.empty());
    EXPECT_TRUE(level.openMouldLimit.empty());
    // The optional shows that the order has not been parsed, which is different from an empty
    // list.
    EXPECT_FALSE(level.tasteOrders.has_value());
    EXPECT_EQ(gd->popsicles.at(0)._color, engine::Color::clear());
    // Tables and configuration objects missing from the file read as empty.
    EXPECT_TRUE(gd->globalLevelDatas.empty());
    EXPECT_TRUE(gd->userControl.singleStarGetCoinRange.empty());
    EXPECT_EQ(gd->adsConfig.masterSwitch, 0);
    EXPECT_TRUE(gd->rateGame.displayLevels.empty());
}

// A later element with the same key replaces the earlier one's value and keeps its position.
struct DuplicateCase
{
    // Also selects the branch in the test body, so a new name needs a branch of its own or it is
    // treated as a popsicle case.
    const char* name;
    const char* json;
    std::vector<int> expectedKeys;
    int keyOfReplaced;
    // The value of a field that differs between the duplicates and so shows which of them was
    // kept.
    const char* expectedMarker;
};

class DuplicateKeyTest : public GameDataTest, public ::testing::WithParamInterface<DuplicateCase>
{
};

// Reads a table with a repeated key, then collects the index's keys in order and one telling field
// of the repeated record.
TEST_P(DuplicateKeyTest, LaterElementWinsAtTheFirstPosition)
{
    const DuplicateCase& c = GetParam();
    auto gd = Read(c.json);
    ASSERT_TRUE(gd);
    std::string marker;
    std::vector<int> keys;
    if (std::string(c.name) == "levelDatas")
    {
        keys = IdKeys(gd->levelDatasDict);
        marker = gd->levelDatasDict.Get(c.keyOfReplaced)->targetIconName;
    }
    else if (std::string(c.name) == "unlockGoods")
    {
        keys = IdKeys(gd->unlockGoodsDict);
        marker = gd->unlockGoodsDict.Get(c.keyOfReplaced)->name;
    }
    else if (std::string(c.name) == "levelDegrees")
    {
        keys = IdKeys(gd->levelDegreesDict);
        marker = std::to_string(gd->levelDegreesDict.Get(c.keyOfReplaced)->startLevel);
    }
    else
    {
        // All kinds of taste share one dictionary with the pair of kind and id as key. Without the
        // filter, the same popsicle would appear again under the sundae's kind.
        for (const auto& entry : gd->tastesDict)
            if (entry.first.first == WaterType::PopsicleWater) keys.push_back(entry.first.second);
        marker = gd->FindTaste(WaterType::PopsicleWater, c.keyOfReplaced)->tasteName;
    }
    EXPECT_EQ(keys, c.expectedKeys);
    EXPECT_EQ(marker, c.expectedMarker);
}

// In the first case ids 1, 2 and 1 arrive with markers a, b and c. The index keeps the keys 1 and
// 2, and key 1 now leads to the record marked c.
INSTANTIATE_TEST_SUITE_P(
    Tables, DuplicateKeyTest,
    ::testing::Values(
        DuplicateCase{"levelDatas",
                      R"({"levelDatas": [{"id": 1, "targetIconName": "a"}, {"id": 2, "targetIconName": "b"},
                                          {"id": 1, "targetIconName": "c"}]})",
                      {1, 2},
                      1,
                      "c"},
        DuplicateCase{
            "unlockGoods",
            R"({"unlockGoods": [{"id": 3, "name": "x"}, {"id": 1, "name": "y"}, {"id": 3, "name": "z"}]})",
            {3, 1},
            3,
            "z"},
        // Level degrees are keyed by their stage, not by an id.
        DuplicateCase{"levelDegrees",
                      R"({"levelDegrees": [{"stage": 2, "startLevel": 1}, {"stage": 1, "startLevel": 6},
                                            {"stage": 2, "startLevel": 11}]})",
                      {2, 1},
                      2,
                      "11"},
        DuplicateCase{"popsicles",
                      R"({"popsicles": [{"id": 5, "tasteName": "a"}, {"id": 4, "tasteName": "b"},
                                         {"id": 5, "tasteName": "c"}]})",
                      {5, 4},
                      5,
                      "c"}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

// Ids are unique within a kind only, so 7 stands for three different records here, while popsicle
// and sundae share one of them.
TEST_F(GameDataTest, PopsicleTastesServeTheSundaeAsTheSameRecords)
{
    auto gd = Read(R"({"popsicles": [{"id": 3, "tasteName": "milk"}, {"id": 7, "tasteName": "mango"}],
                       "snapperBakeTasteOuts": [{"id": 7, "tasteName": "crust_matcha"}],
                       "snapperBakeTasteIns": [{"id": 7, "tasteName": "filling_custard"}]})");
    ASSERT_TRUE(gd);
    TasteBase* popsicle = gd->FindTaste(WaterType::PopsicleWater, 7);
    ASSERT_NE(popsicle, nullptr);
    // The index must give the table's element itself; a copy would fail here even with equal
    // fields.
    EXPECT_EQ(popsicle, &gd->popsicles[1]);
    EXPECT_EQ(gd->FindTaste(WaterType::McFlurryTaste, 7), popsicle);
    EXPECT_EQ(gd->FindTaste(WaterType::McFlurryTaste, std::string("mango")), popsicle);
    // A cache filled through one kind is seen through the other.
    popsicle->unlockNum = 999;
    EXPECT_EQ(gd->FindTaste(WaterType::McFlurryTaste, 7)->unlockNum, 999);
    // The same id in another kind is another record.
    EXPECT_EQ(gd->FindTaste(WaterType::SnapperTasteOut, 7)->tasteName, "crust_matcha");
    EXPECT_EQ(gd->FindTaste(WaterType::SnapperTasteIn, 7)->tasteName, "filling_custard");
    // A search by name also stays within its kind: "mango" exists, but not among the outer tastes.
    EXPECT_EQ(gd->FindTaste(WaterType::SnapperTasteOut, std::string("mango")), nullptr);
    EXPECT_EQ(gd->FindTaste(WaterType::PopsicleWater, 8), nullptr);
}

TEST_F(GameDataTest, IndexesHoldTheTableRecordsByKindAndKey)
{
    auto gd = Read(R"({"popsicleModels": [{"id": 10, "modelName": "Model1"}],
                       "snapperBakeModels": [{"id": 10, "modelName": "Model11", "sectionTextureType": 2}],
                       "prizeTypeSmallTurntable": [{"id": 1, "param": "100"}],
                       "prizeTypeBigTurntable": [{"id": 1, "param": "500"}],
                       "popsiclePot": [{"id": 0, "iconName": "pp0"}], "taiyakiPot": [{"id": 0, "iconName": "tp0"}],
                       "cyclonePot": [{"id": 0, "iconName": "cp0"}],
                       "upgradeScene": [{"id": 2, "cost": 300}]})");
    ASSERT_TRUE(gd);
    EXPECT_EQ(gd->FindModel(TargetFood::Popsicle, 10)->modelName, "Model1");
    // FindModel returns the common base for every food, so the cast both reaches
    // sectionTextureType and proves that the record has the derived type.
    auto* bake = dynamic_cast<SnapperBakeModel*>(gd->FindModel(TargetFood::SnapperBake, 10));
    ASSERT_NE(bake, nullptr);
    EXPECT_EQ(bake->sectionTextureType, 2);
    // Id 10 exists for two foods, but that does not make it valid for a third.
    EXPECT_EQ(gd->FindModel(TargetFood::McFlurry, 10), nullptr);
    // Both wheels have a slot 1, and the wheel in the key keeps them apart: 100 on the small one,
    // 500 on the big one.
    EXPECT_EQ(gd->prizeTypeDict.Get({TurntableType::SmallTurntable, 1})->param, "100");
    EXPECT_EQ(gd->prizeTypeDict.Get({TurntableType::BigTurntable, 1})->param, "500");
    EXPECT_EQ(gd->potDic.Get({PotType::Taiyaki, 0})->iconName, "tp0");
    EXPECT_EQ(gd->potDic.Get({PotType::CyclonePot, 0})->iconName, "cp0");
    EXPECT_EQ(gd->upgradeSceneDict.Get(2)->cost, 300);
    // The turntable changes a slot's record in place; the table sees it.
    gd->prizeTypeDict.Get({TurntableType::SmallTurntable, 1})->param = "250";
    // This holds because the dictionary refers to the table's element. With a copy, the table
    // would still say "100".
    EXPECT_EQ(gd->prizeTypeSmallTurntable[0].param, "250");
}

TEST_F(GameDataTest, TasteOrdersParsesOnceAndKeepsTheArray)
{
    LevelData level;
    level.id = 4;
    level.tasteOrder = "3,1,2";
    // The result is a pointer to the record's own cached list, so it must not be used after the
    // record is gone.
    const std::vector<int>* first = level.TasteOrders();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, (std::vector<int>{3, 1, 2}));
    level.tasteOrder = "9"; // the cache is not read again
    // The same address shows that the list was not built again. Code that changes tasteOrder after
    // the first call will not see the new order.
    EXPECT_EQ(level.TasteOrders(), first);
    EXPECT_EQ(*level.TasteOrders(), (std::vector<int>{3, 1, 2}));

    LevelData empty;
    // An empty order gives null rather than an empty list, so callers have to check before they
    // follow the pointer.
    EXPECT_EQ(empty.TasteOrders(), nullptr);

    LevelData broken;
    broken.id = 9;
    // The empty part between the two commas is not a number, and one bad part rejects the whole
    // order instead of leaving 3 and 1.
    broken.tasteOrder = "3,,1";
    EXPECT_EQ(broken.TasteOrders(), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "LevelData 9"));
    // A failed parse leaves the cache unset, so no half-read list is kept.
    EXPECT_FALSE(broken.tasteOrders.has_value());
}

TEST_F(GameDataTest, SnapperBakeTasteIsBatterFillingBatter)
{
    LevelData level;
    level.tasteOut = 4;
    level.tasteIn = 2;
    const std::vector<int>* tastes = level.GetSnapperBakeTaste();
    ASSERT_NE(tastes, nullptr);
    // The outer taste is placed on both sides of the inner one, so 4 and 2 become 4, 2, 4.
    EXPECT_EQ(*tastes, (std::vector<int>{4, 2, 4}));
    EXPECT_EQ(level.GetSnapperBakeTaste(), tastes);

    // A taste left at its default counts as not chosen, and either one missing gives null instead
    // of a partial list.
    LevelData noFilling;
    noFilling.tasteOut = 4;
    EXPECT_EQ(noFilling.GetSnapperBakeTaste(), nullptr);
    LevelData noBatter;
    noBatter.tasteIn = 2;
    EXPECT_EQ(noBatter.GetSnapperBakeTaste(), nullptr);
}

TEST_F(GameDataTest, GetColorParsesOnceAndCaches)
{
    TasteBase taste;
    taste.tasteColor = "1,0.5,0";
    // The text has three components, and the fourth, the opacity, is filled in as 1.
    EXPECT_EQ(taste.GetColor(), engine::Color(1, 0.5f, 0, 1));
    taste.tasteColor = "0,0,1";
    // The changed text is ignored, since the colour from the first call is kept in _color.
    EXPECT_EQ(taste.GetColor(), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(taste._color, engine::Color(1, 0.5f, 0, 1));
}

TEST_F(GameDataTest, PopsicleModelToStringFollowsItsFormat)
{
    PopsicleModel model;
    model.id = 50;
    model.modelName = "Model5";
    model.modelIcon = "icon5";
    model.param_ = "1;0:1;2;4;m";
    model.emitterSpeeds = {1.2f, 1.5f};
    model.unlockNum = 999;
    // Compared character by character, including the uneven spaces. The sizes were never set and
    // print as an empty pair of brackets.
    EXPECT_EQ(model.ToString(), " { id : 50 , modelName : Model5  modelIcon : icon5 param_ : 1;0:1;2;4;m  "
                                "emitterSpeeds : [1.2, 1.5] emitterSizes : [] unlockNum : 999");
}

TEST_F(GameDataTest, WrongTypesAreReportedWithTheirPlaceAndKeepDefaults)
{
    auto gd = Read(R"({"levelDatas": [{"id": 1}, {"id": "two", "modelId": 3.5, "openMouldLimit": [0.5, "x"]}],
                       "unlockGoods": [{"id": 1, "isUnlock": 1}],
                       "userControl": {"unRepeatLevelCount": 4000000000},
                       "adsConfig": [1]})");
    ASSERT_TRUE(gd);
    // Six fields are wrong, and openMouldLimit counts once although both of its elements are bad.
    // The 4000000000 is valid JSON but too large for a 32-bit int, whose limit is 2147483647.
    EXPECT_EQ(report.errorCount, 6);
    auto mentions = [&](const std::string& place)
    {
        return std::any_of(report.errors.begin(), report.errors.end(),
                           [&](const std::string& e) { return e.find(place) != std::string::npos; });
    };
    // The place starts with the report's source, so an error can be traced to its file as well as
    // to its row.
    EXPECT_TRUE(mentions("test_data: levelDatas[1].id"));
    EXPECT_TRUE(mentions("levelDatas[1].modelId"));
    EXPECT_TRUE(mentions("levelDatas[1].openMouldLimit"));
    EXPECT_TRUE(mentions("unlockGoods[0].isUnlock"));
    EXPECT_TRUE(mentions("userControl.unRepeatLevelCount"));
    EXPECT_TRUE(mentions("adsConfig"));
    EXPECT_EQ(gd->levelDatas[1].id, 0);
    // A value of 3.5 is refused and not cut down to 3, so the field keeps its default.
    EXPECT_EQ(gd->levelDatas[1].modelId, 0);
    EXPECT_TRUE(gd->levelDatas[1].openMouldLimit.empty());
    // Each error is written to the log as well as to the report, so the two counts agree.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 6);
}

TEST_F(GameDataTest, UnknownKeysAreIgnoredButCollected)
{
    auto gd =
        Read(R"({"levelDatas": [{"id": 1, "modelid": 3, "tasteOrders": [1]}], "pushMessage": {"time": [1]},
                       "extraTable": []})");
    ASSERT_TRUE(gd);
    EXPECT_EQ(report.errorCount, 0);
    // Keys are matched with their exact case: "modelid" does not fill modelId and is listed as
    // unknown instead.
    EXPECT_EQ(gd->levelDatas[0].modelId, 0);
    EXPECT_FALSE(gd->levelDatas[0].tasteOrders.has_value()); // a cache is never read from the file
    // Sorting a copy makes the comparison independent of the order in which the reader meets the
    // keys.
    std::vector<std::string> unknown = report.unknownKeys;
    std::sort(unknown.begin(), unknown.end());
    EXPECT_EQ(unknown,
              (std::vector<std::string>{"extraTable", "levelDatas[0].modelid", "levelDatas[0].tasteOrders"}));
}

TEST_F(GameDataTest, TextThatIsNotAnObjectGivesNothing)
{
    // An array, a text that breaks off, an empty text and a valid null. The first and last are
    // proper JSON, but the data must be an object.
    for (const char* text : {"[1, 2]", "{\"levelDatas\": [", "", "null"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Read(text), nullptr);
        // Each failure must also leave an error behind, so null never comes without a reason in
        // the report.
        EXPECT_GT(report.errorCount, 0);
    }
}
} // namespace
