/*
 * Checks the shipped game data and language files, and checks that ContentChecker notices when
 * they are damaged. One fixture parses the shipped data into GameData and asserts minimum amounts
 * and links between tables. A parameterised suite loads the same data as raw JSON, plants one
 * fault per case, writes the result to a scratch folder and looks for the matching problem there.
 * The last two tests cover language keys, using a tiny GameData built by hand, and files that are
 * absent or do not parse. Because the fault cases address rows by index, reordering the shipped
 * tables can break them without any change to the checker.
 */
#include "data/ContentChecker.h"

#include "DataTestSupport.h"
#include "data/DataManager.h"
#include "data/RegionDescription.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace
{
using nlohmann::json;

// Built from the source directory through ShippedResources, so it does not depend on the search
// paths that other tests redirect.
std::filesystem::path ShippedData()
{
    return datatest::ShippedResources() / "data" / "game_data.json";
}
std::filesystem::path ShippedLanguages()
{
    return datatest::ShippedResources() / "data" / "languages";
}

// Yields a discarded value instead of throwing when the text does not parse. A file that cannot be
// opened gives an empty stream and ends the same way, so callers test is_discarded() before they
// edit the result.
json ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// Builds the failure text for the assertions below. Each problem starts on a new line, and an
// empty list gives an empty string.
std::string Listed(const std::vector<ContentProblem>& problems)
{
    std::string text;
    for (const ContentProblem& p : problems)
        text += "\n  " + p.ToString();
    return text;
}

// Parses the shipped data afresh for each test, since gtest builds a new fixture object every
// time. A change one test makes to gd therefore cannot reach another.
class ShippedContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TearDown turns the echo on again. gtest runs it even when an assertion in SetUp has
        // failed, so the setting does not leak into later tests.
        engine::Log::SetEcho(false);
        std::string text;
        ASSERT_TRUE(DataManager::LoadFileText(ShippedData(), text));
        ContentReport report;
        report.source = "game_data.json";
        gd = DataManager::Parse<GameData>(text, report);
        // A fatal assertion, because the lines below and the tests themselves dereference gd.
        ASSERT_TRUE(gd);
        // The streamed text is evaluated on failure alone, so front() is not called on an empty
        // list when the count is 0.
        ASSERT_EQ(report.errorCount, 0) << report.errors.front();
        // Called once the tables have parsed without errors. The tests read the lookup
        // dictionaries as well as the tables.
        gd->Init();
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    std::shared_ptr<GameData> gd;
};

TEST_F(ShippedContentTest, PassesEveryCheck)
{
    // Works from the two paths and reads the files itself. The gd parsed in SetUp plays no part in
    // this test.
    std::vector<ContentProblem> problems = ContentChecker::CheckFiles(ShippedData(), ShippedLanguages());
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST_F(ShippedContentTest, HoldsAGamesWorthOfLevels)
{
    ASSERT_GE(gd->globalLevelDatas.size(), 40u);
    std::set<int> desserts;
    int vipLevels = 0;
    for (const GlobalLevelData& g : gd->globalLevelDatas)
    {
        desserts.insert(g.type);
        // The comparison adds 1 for a level with a guest and 0 for one without.
        vipLevels += g.npcId > 0;
    }
    // Comparing whole sets checks both directions: a dessert type that no level uses fails, and so
    // does a level with a type outside 0 to 3.
    EXPECT_EQ(desserts, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GE(vipLevels, 2);
    // The first levels teach the popsicle, starting with a single region and no extras.
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(gd->globalLevelDict.Get(id)->type, 0) << "level " << id;
    // Two look-ups in a row: global level 1 names its recipe through levelDatasId, and that id
    // finds the row in levelDatas.
    const LevelData* first = gd->levelDatasDict.Get(gd->globalLevelDict.Get(1)->levelDatasId);
    ASSERT_NE(first, nullptr);
    // tasteOrder is a comma-separated list with one taste per region, so "1" passes and "1,2"
    // would mean a second region.
    EXPECT_EQ(first->tasteOrder.find(','), std::string::npos);
    EXPECT_EQ(first->materialType, 0);
    EXPECT_EQ(first->sauceType, 0);

    EXPECT_GE(gd->levelDatas.size(), 12u);
    // The auto parameters let one helper take a different predicate type at each call.
    auto count = [](const auto& table, auto pred) { return std::count_if(table.begin(), table.end(), pred); };
    EXPECT_GE(count(gd->levelDatas, [](const LevelData& l) { return l.materialType > 0; }), 2);
    EXPECT_GE(count(gd->levelDatas, [](const LevelData& l) { return l.sauceType == 1; }), 2);
    EXPECT_GE(gd->snapperBakeLevelDatas.size(), 6u);
    EXPECT_GE(gd->mcFlurryLevelDatas.size(), 8u);
    EXPECT_GE(gd->coneIceCreamLevelDatas.size(), 8u);
    // An exact count, unlike the minimums above: a second special cone recipe fails as surely as
    // none.
    EXPECT_EQ(count(gd->coneIceCreamLevelDatas, [](const LevelData& l) { return l.isSpecialCone == 1; }), 1);
}

TEST_F(ShippedContentTest, HoldsEnoughItemsForEveryChoice)
{
    EXPECT_GE(gd->popsicles.size(), 12u);
    EXPECT_GE(gd->snapperBakeTasteOuts.size(), 6u);
    EXPECT_GE(gd->snapperBakeTasteIns.size(), 6u);
    ASSERT_GE(gd->popsicleModels.size(), 8u);
    std::set<int> layouts, regionCounts;
    for (const PopsicleModel& m : gd->popsicleModels)
    {
        std::optional<RegionDescription> d = RegionDescription::Parse(m.param_);
        // Stops the test at the first param_ that does not parse, because d is dereferenced on the
        // following lines.
        ASSERT_TRUE(d) << m.param_;
        layouts.insert(d->layout);
        regionCounts.insert(static_cast<int>(d->RegionCount()));
        // Each region has its own emitter speed, so a model with three regions needs three
        // entries.
        EXPECT_EQ(m.emitterSpeeds.size(), d->RegionCount()) << m.modelName;
    }
    EXPECT_EQ(layouts, (std::set<int>{0, 1, 2}));
    // Regions of 1, 2 and 3 must each occur in some model, and a model with 4 would fail.
    EXPECT_EQ(regionCounts, (std::set<int>{1, 2, 3}));
    EXPECT_GE(gd->snapperBakeModels.size(), 4u);
    // The list holds pointers so that the tables are not copied into it. This works because both
    // tables have the same type.
    for (const auto* table : {&gd->mcGlasses, &gd->coneIceCreamGlasses})
        EXPECT_GE(table->size(), 5u);
    for (const auto* table : {&gd->mcSpoons, &gd->coneIceCreamSpoons})
        EXPECT_GE(table->size(), 5u);
    EXPECT_GE(gd->mcSeasonings.size(), 5u);
    // Counts the materials that cost nothing; at least four must be free.
    EXPECT_GE(std::count_if(gd->material_s.begin(), gd->material_s.end(),
                            [](const Material_& m) { return m.price == 0; }),
              4);
    EXPECT_GE(gd->popsiclePot.size(), 4u);
    EXPECT_GE(gd->taiyakiPot.size(), 4u);
    EXPECT_GE(gd->cyclonePot.size(), 4u);
}

TEST_F(ShippedContentTest, ProgressionRewardsAndConfiguration)
{
    // Rows with an unlockOrder of 0 or less are left out of the count, so the table itself may be
    // longer than the 30 asked for here.
    long queued = std::count_if(gd->unlockGoods.begin(), gd->unlockGoods.end(),
                                [](const UnlockGoods& u) { return u.unlockOrder > 0; });
    EXPECT_GE(queued, 30);
    int luckVisits = 0;
    // Counts occurrences and not stages: a stage that lists "Luck" twice adds 2.
    for (const LevelDegree& d : gd->levelDegrees)
        luckVisits += static_cast<int>(std::count(d.type.begin(), d.type.end(), "Luck"));
    EXPECT_GE(luckVisits, 3);
    // Two wheels with slots 1 to 9 make 18 look-ups by the pair of wheel and slot. The check is
    // not fatal, so one run names all the empty slots.
    for (TurntableType wheel : {TurntableType::SmallTurntable, TurntableType::BigTurntable})
        for (int slot = 1; slot <= 9; ++slot)
            EXPECT_TRUE(gd->prizeTypeDict.Contains({wheel, slot})) << TurntableTypeName(wheel) << " " << slot;
    EXPECT_FALSE(gd->luckGoodsSmallTurntable.empty());
    EXPECT_FALSE(gd->luckGoodsBigTurntable.empty());
    ASSERT_GE(gd->rewardLevel.size(), 2u);
    for (const RewardLevel& r : gd->rewardLevel)
    {
        // A reward level is tied to its tastes by the guest: some popsicle must carry the level's
        // npcName as its VIPname. One match is enough here, while the RewardGuestWithoutTastes
        // case below expects the checker to ask for three.
        bool hasOwnItems = std::any_of(gd->popsicles.begin(), gd->popsicles.end(),
                                       [&](const Popsicle& t) { return t.VIPname == r.npcName; });
        EXPECT_TRUE(hasOwnItems) << "reward level " << r.id;
    }
    EXPECT_GE(gd->upgradeScene.size(), 6u);
    EXPECT_EQ(gd->adsConfig.masterSwitch, 1);
    EXPECT_EQ(gd->rateGame.masterSwitch, 1);
    EXPECT_FALSE(gd->rateGame.displayLevels.empty());
}

// Each fault, planted in a copy of the shipped data, is reported with its table and row.
struct FaultCase
{
    // Becomes part of the gtest test name, so it has to be unique in the suite and made of letters
    // and digits.
    const char* name;
    // Edits the parsed JSON in place. It runs on a copy read for that one test, so faults do not
    // pile up.
    std::function<void(json&)> plant;
    // Compared in full with the problem's place. Rows are written with their index from 0 followed
    // by their id, as in "levelDatas[0] id 1".
    const char* where;
    // A fragment to be found anywhere in the message, so the wording around it may change freely.
    const char* message;
};

class CheckerFaultTest : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    // A new folder for each case, as the fixture object is created anew, so the altered files do
    // not overwrite each other.
    sweet::test::TempDir dir;
};

// Takes the shipped JSON through plant, a scratch file and CheckFiles, the same route real data
// takes. The fault therefore has to survive parsing before the checks can see it.
TEST_P(CheckerFaultTest, IsReportedWithItsPlace)
{
    json data = ReadJson(ShippedData());
    // Without this stop, a missing or broken shipped file would surface as a confusing error
    // inside plant.
    ASSERT_FALSE(data.is_discarded());
    GetParam().plant(data);
    dir.Write("game_data.json", data.dump(1));
    // The languages stay the shipped ones, so the planted change in the data is the sole
    // difference from the run in PassesEveryCheck.
    std::vector<ContentProblem> problems =
        ContentChecker::CheckFiles(dir / "game_data.json", ShippedLanguages());
    // One matching problem is enough. A single fault can upset several checks, and the additional
    // problems are accepted.
    bool isFound = std::any_of(problems.begin(), problems.end(),
                               [&](const ContentProblem& p) {
                                   // Both parts must match on the same problem. A right message at
                                   // the wrong row does not count.
                                   return p.where == GetParam().where &&
                                          p.message.find(GetParam().message) != std::string::npos;
                               });
    EXPECT_TRUE(isFound) << "expected " << GetParam().where << ": ..." << GetParam().message << "..., got"
                         << Listed(problems);
}

// Each case relies on what the shipped rows hold. For example, globalLevelDatas[4] must be the row
// with id 5, so that changing its id to 99 leaves "5 is missing", and erasing levelDatas[2] must
// remove id 3. A new case needs a name, an edit, the exact place and a fragment of the message.
// When shipped rows move, the indices and ids here have to move with them.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckerFaultTest,
    ::testing::Values(
        FaultCase{"GlobalLevelGap", [](json& d) { d["globalLevelDatas"][4]["id"] = 99; }, "globalLevelDatas",
                  "5 is missing"},
        FaultCase{"RecipeGap", [](json& d) { d["levelDatas"].erase(2); }, "levelDatas", "3 is missing"},
        FaultCase{"UnknownRecipe", [](json& d) { d["globalLevelDatas"][0]["levelDatasId"] = 300; },
                  "globalLevelDatas[0] id 1", "levelDatasId 300"},
        FaultCase{"MissingModel", [](json& d) { d["levelDatas"][0]["modelId"] = 11; }, "levelDatas[0] id 1",
                  "modelId 11"},
        FaultCase{"RegionCountMismatch", [](json& d) { d["levelDatas"][0]["tasteOrder"] = "1,2"; },
                  "levelDatas[0] id 1", "has 1 regions"},
        FaultCase{"UnknownTaste", [](json& d) { d["mcFlurryLevelDatas"][0]["tasteOrder"] = "2,77"; },
                  "mcFlurryLevelDatas[0] id 1", "taste 77"},
        FaultCase{"MissingBakeLimit",
                  [](json& d) { d["snapperBakeLevelDatas"][0]["openMouldLimit"] = json::array({9}); },
                  "snapperBakeLevelDatas[0] id 1", "openMouldLimit[0] 9"},
        FaultCase{"MalformedParam", [](json& d) { d["popsicleModels"][0]["param_"] = "0;0:0.9;2.5;4"; },
                  "popsicleModels[0] id 10", "not 5"},
        FaultCase{"BadEmitterPoint", [](json& d) { d["popsicleModels"][0]["param_"] = "0;0-0.9;2.5;4;m"; },
                  "popsicleModels[0] id 10", "is not x:z"},
        FaultCase{"PerRegionValues",
                  [](json& d) {
                      // The model in this row has three regions, so two scales leave one region
                      // without a value.
                      d["popsicleModels"][5]["particleScales"] = json::array({1.0, 1.0});
                  },
                  "popsicleModels[5] id 60", "particleScales has 2 values for 3 regions"},
        FaultCase{"DuplicateTasteName", [](json& d) { d["popsicles"][1]["tasteName"] = "strawberry"; },
                  "popsicles[1] id 2", "used by an earlier taste"},
        FaultCase{"BadTasteColour", [](json& d) { d["snapperBakeTasteIns"][0]["sectionColor"] = "red"; },
                  "snapperBakeTasteIns[0] id 1", "sectionColor"},
        FaultCase{"UnlockIdsOutOfOrder", [](json& d) { std::swap(d["unlockGoods"][0], d["unlockGoods"][1]); },
                  "unlockGoods[0] id 2", "must have id 1"},
        FaultCase{"UnlockQueueGap", [](json& d) { d["unlockGoods"][20]["unlockOrder"] = 90; }, "unlockGoods",
                  "without gaps"},
        FaultCase{"UnlockOfNothing", [](json& d) { d["unlockGoods"][1]["typeId"] = 55; },
                  "unlockGoods[1] id 2", "typeId 55"},
        FaultCase{"MissingSlot", [](json& d) { d["prizeTypeBigTurntable"].erase(3); },
                  "prizeTypeBigTurntable", "slot 4 is missing"},
        FaultCase{"WheelWeightsAllZero",
                  [](json& d)
                  {
                      // All the rows are changed, because a single positive weight would keep the
                      // sum above zero and the fault would vanish.
                      for (json& p : d["prizeTypeSmallTurntable"])
                          p["weight"] = 0;
                  },
                  "prizeTypeSmallTurntable", "add up to nothing"},
        FaultCase{"NegativeWheelAmount", [](json& d) { d["prizeTypeSmallTurntable"][0]["param"] = "-5"; },
                  "prizeTypeSmallTurntable[0] id 1", "at least 0"},
        FaultCase{"WheelPrizesShareAPictureName",
                  [](json& d) { d["cyclonePot"][3]["iconName"] = "popsicle_pot_3"; },
                  "luckGoodsBigTurntable[1] id 2", "tells its prizes apart"},
        FaultCase{"LuckGoodsOfNothing", [](json& d) { d["luckGoodsSmallTurntable"][0]["type"] = "Hat"; },
                  "luckGoodsSmallTurntable[0] id 1", "Hat"},
        FaultCase{"PotNumberInIcon", [](json& d) { d["taiyakiPot"][2]["iconName"] = "taiyaki_pot"; },
                  "taiyakiPot[2] id 2", "must end with the pot's number"},
        FaultCase{"UpgradeButtonOffScreen",
                  [](json& d) {
                      // 900 is smaller than the full height of 1334 and still has to be reported,
                      // so the limit is not a plain comparison with that height.
                      d["upgradeScene"][2]["uiposition"] = json::array({0, 900});
                  },
                  "upgradeScene[2] id 3", "outside the 750 x 1334 interface"},
        FaultCase{"UpgradePieceTwice", [](json& d) { d["upgradeScene"][4]["itemNames"][1] = "shelf_large"; },
                  "upgradeScene id 5", "\"shelf_large\", which is in the scenery already"},
        FaultCase{"StartingPotLocked", [](json& d) { d["unlockGoods"][15]["unlockOrder"] = 44; },
                  "cyclonePot", "unlocked from the start"},
        FaultCase{"TooFewCups",
                  [](json& d) { d["coneIceCreamGlasses"] = json::array({d["coneIceCreamGlasses"][0]}); },
                  "coneIceCreamGlasses", "at least 3"},
        FaultCase{"ConeCurveOfOneRadius",
                  [](json& d) { d["coneIceCreamCurves"][0]["curveDatas"] = json::array({1.0}); },
                  "coneIceCreamCurves[0] id 1", "2"},
        FaultCase{"ConeLimitBelowATaste",
                  [](json& d) { d["coneIceCreamLevelDatas"][1]["curveMaxTime"] = 1.5; },
                  "coneIceCreamLevelDatas[1] id 2", "curveMaxTime is shorter"},
        FaultCase{"ConeTimesPerTaste",
                  [](json& d) {
                      // Three entries are a fault because this recipe has a different number of
                      // tastes. If it gained or lost tastes to reach three, the case would stop
                      // failing the check.
                      d["coneIceCreamLevelDatas"][1]["curveTimes"] = json::array({2, 2, 2});
                  },
                  "coneIceCreamLevelDatas[1] id 2", "curveTimes needs one time per taste"},
        FaultCase{"ConeHeightsPerTaste",
                  [](json& d) { d["coneIceCreamLevelDatas"][1]["tasteTipsHeights"] = json::array({0}); },
                  "coneIceCreamLevelDatas[1] id 2", "tasteTipsHeights needs one height per taste"},
        FaultCase{"ConeTargetBandsWithoutLengths",
                  [](json& d)
                  { d["coneIceCreamLevelDatas"][1]["targetConeColorIds"] = json::array({1, 2, 3}); },
                  "coneIceCreamLevelDatas[1] id 2", "differ in length"},
        FaultCase{"ConeTargetOfNoTaste",
                  [](json& d)
                  { d["coneIceCreamLevelDatas"][1]["targetConeColorIds"] = json::array({1, 99}); },
                  "coneIceCreamLevelDatas[1] id 2", "taste 99"},
        FaultCase{"MisspeltKey", [](json& d) { d["levelDatas"][0]["tasteorder"] = "1"; },
                  "levelDatas[0].tasteorder", "no field"},
        FaultCase{"WrongType", [](json& d) { d["levelDatas"][2]["materialType"] = "1"; }, "game_data.json",
                  "levelDatas[2].materialType"},
        FaultCase{"RewardGuestWithoutTastes", [](json& d) { d["rewardLevel"][0]["npcName"] = 7; },
                  "rewardLevel[0] id 1", "at least 3 tastes"},
        FaultCase{"StageOutsideRange", [](json& d) { d["levelDegrees"][0]["rewardLevel"][0] = 30; },
                  "levelDegrees[0] stage 1", "outside the stage"},
        FaultCase{"OverlappingMarkRanges",
                  [](json& d)
                  {
                      // Each pair ascends by itself; the fault lies between them. The front good
                      // range starts at 0.65, after the perfect range has ended at 0.6, and the
                      // checker names the perfect range as the one out of order. A braced list of
                      // two numbers becomes a JSON array.
                      d["userControl"]["globalRandomOpenMouldFrontGoodValue"] = {0.65, 0.7};
                      d["userControl"]["globalRandomOpenMouldPerfectValue"] = {0.55, 0.6};
                  },
                  "userControl.globalRandomOpenMouldPerfectValue", "out of order"},
        FaultCase{"BakeLimitOutOfOrder",
                  [](json& d) { d["snapperBakeMouldLimits"][1]["openMouldPerfectValue"] = 0.9; },
                  "snapperBakeMouldLimits[1] id 2", "openMouldPerfectValue < openMouldFailValue"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Uses one unlock row and one prize instead of the shipped data, so the names that must turn up
// among the keys are known exactly.
TEST(ContentCheckerLanguageTest, EveryLookedUpKeyIsInBothLanguages)
{
    GameData gd;
    UnlockGoods goods;
    goods.id = 1;
    goods.type = "PopsiclePot";
    goods.typeId = 2;
    goods.name = "Mint Freezer";
    gd.unlockGoods.push_back(goods);
    LuckGoodsSmallTurntable prize;
    // Points at the same pot as the unlock row, by type and typeId. The pot's name is then
    // expected among the keys in two spellings, as written and in capitals.
    prize.type = "PopsiclePot";
    prize.typeId = 2;
    gd.luckGoodsSmallTurntable.push_back(prize);
    // Called after both rows are in place, in the same order as for parsed data: fill the tables,
    // then Init.
    gd.Init();

    std::vector<std::string> keys = ContentChecker::RequiredTextKeys(gd);
    // The first four are fixed texts that are required although gd is nearly empty. The last two
    // come from the name of the goods.
    for (const char* key : {"FONT", "LANGUAGE1", "HOLD TO DIP", "NO,THANKS", "Mint Freezer", "MINT FREEZER"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    ContentChecker::Texts en, cn;
    // Gives both languages precisely the required keys, so the next check proves that a complete
    // pair yields no problem. The three edits after it then account for what is reported.
    for (const std::string& key : keys)
        en[key] = cn[key] = "x";
    EXPECT_TRUE(ContentChecker::CheckLanguages(gd, en, cn).empty());

    cn.erase("MINT FREEZER");
    cn["FONT"] = "";
    en["ONLY ENGLISH"] = "only";
    std::vector<ContentProblem> problems = ContentChecker::CheckLanguages(gd, en, cn);
    // Reads problems by reference and looks for one entry with exactly this place and this
    // fragment in its message.
    auto has = [&](const char* where, const char* fragment)
    {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const ContentProblem& p)
                           { return p.where == where && p.message.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(has("languages/cn.json", "\"MINT FREEZER\" is missing")) << Listed(problems);
    EXPECT_TRUE(has("languages/cn.json", "\"FONT\" is empty")) << Listed(problems);
    EXPECT_TRUE(has("languages/en.json", "\"ONLY ENGLISH\" is missing from the other language"))
        << Listed(problems);
    // The one key erased from cn is reported twice: cn lacks a required text, and en holds a key
    // that its partner does not.
    EXPECT_TRUE(has("languages/en.json", "\"MINT FREEZER\" is missing from the other language"))
        << Listed(problems);
}

TEST(ContentCheckerFileTest, UnreadableFilesAreProblemsNotCrashes)
{
    engine::Log::SetEcho(false);
    sweet::test::TempDir dir;
    // The folder given for the languages holds no files either, yet exactly one problem is
    // expected. Unreadable data ends the check before the languages are reported.
    std::vector<ContentProblem> missing = ContentChecker::CheckFiles(dir / "none.json", dir.path);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].message.find("cannot be read"), std::string::npos);

    dir.Write("broken.json", "{\n\"levelDatas\": [}\n");
    std::vector<ContentProblem> broken = ContentChecker::CheckFiles(dir / "broken.json", dir.path);
    ASSERT_FALSE(broken.empty());
    EXPECT_NE(broken[0].message.find("line 2"), std::string::npos) << Listed(broken);
    engine::Log::SetEcho(true);
}
} // namespace
