// Level choice and start: the recent-level history, the timing window, the shared fields set at start.
#include "LevelSceneFixture.h"
#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <sstream>

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using leveltest::LevelScene;
using leveltest::TenLevels;
using nlohmann::json;

namespace
{
// Splits a comma-separated history into numbers, skipping empty pieces: "5,7,3" gives {5, 7, 3}.
// std::stoi throws on a piece that is not a number, so this suits the history as saved after a
// start, not the damaged text fed in by a case.
std::vector<int> ParseIds(const std::string& text)
{
    std::vector<int> ids;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
        if (!piece.empty()) ids.push_back(std::stoi(piece));
    return ids;
}

/// Content with n popsicle global levels and the given unRepeatLevelCount.
json Levels(int n, int unRepeatLevelCount)
{
    json data = TenLevels();
    data["globalLevelDatas"] = json::array();
    // The recipe number cycles within 1 to 3: levels 1, 2 and 3 use recipes 2, 3 and 1.
    for (int id = 1; id <= n; ++id)
        data["globalLevelDatas"].push_back({{"id", id}, {"type", 0}, {"levelDatasId", 1 + id % 3}});
    data["userControl"]["unRepeatLevelCount"] = unRepeatLevelCount;
    // With no reward levels, the level started is the one chosen by the history rules.
    data["rewardLevel"] = json::array();
    return data;
}

class HistoryRules : public LevelScene
{
};

// A level number within the content plays that authored level; a higher one draws a random level
// outside the recent history. Either way the level joins the back of the history unless already
// there, and the oldest entries leave from the front once the count is exceeded.
TEST_F(HistoryRules, PickAvoidsTheHistoryAndTheHistoryKeepsItsNewestEntries)
{
    struct Case
    {
        const char* what;
        int n, unRepeat, level;
        // The history saved before the load, oldest entry first.
        const char* history;
        // The history after the load; 0 stands for the random pick.
        std::vector<int> expected;
        // The numbers a random pick may take: 1 to n without the usable entries of the history. It
        // stays empty where no expected entry is 0.
        std::vector<int> allowedPicks;
    };
    // The count is capped at n - 1 so that a pick stays possible. With n = 3 and a count of 3 the
    // cap is 2, so "1,3" plus level 2 becomes {3, 2}. With n = 4 and a count of 10 the cap is 3,
    // so "1,2,3" leaves 4 as the one free number, and the history becomes {2, 3, 4}.
    const Case cases[] = {
        {"authored level, first run", 10, 3, 1, "", {1}, {}},
        {"authored level already recent", 10, 3, 2, "1,2", {1, 2}, {}},
        {"authored level joins the history", 3, 3, 2, "1,3", {3, 2}, {}},
        {"random pick, history full", 10, 3, 11, "2,5,7", {5, 7, 0}, {1, 3, 4, 6, 8, 9, 10}},
        {"random pick, history not yet full", 10, 3, 11, "2,5", {2, 5, 0}, {1, 3, 4, 6, 7, 8, 9, 10}},
        {"count capped at N - 1 leaves one free number", 4, 10, 5, "1,2,3", {2, 3, 4}, {}},
        {"damaged entries are dropped", 10, 3, 11, "x,4,,9", {4, 9, 0}, {1, 2, 3, 5, 6, 7, 8, 10}},
    };
    // Several seeds are tried because one lucky draw could hide a pick from the history. Cases
    // without a 0 must give the same result under every seed.
    for (const Case& c : cases)
        for (uint32_t seed : {1u, 2u, 3u, 4u})
        {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            // The old engine goes before the new store opens, because a driver saves its online
            // time as it is destroyed and would otherwise write into the next case's store.
            engine.reset();
            PreferenceStore::OpenInMemory();
            Log::Clear();
            PreferenceStore::SetInt(G::GAME_LEVEL, c.level);
            if (*c.history) PreferenceStore::SetString(G::GAME_PREVIOUS_GLOBAL_LEVEL, c.history);
            // The seed must be set before the level starts, since the start makes the draw.
            engine::Random::InitState(seed);
            Load(Levels(c.n, c.unRepeat));
            Log::Clear(); // only what the level's start reports counts here
            Frames(1);
            std::vector<int> after = ParseIds(PreferenceStore::GetString(G::GAME_PREVIOUS_GLOBAL_LEVEL));
            // The sizes must agree before the loop, which indexes the expected list by the
            // position in the saved one.
            ASSERT_EQ(after.size(), c.expected.size());
            for (size_t i = 0; i < after.size(); ++i)
            {
                if (c.expected[i] != 0)
                    EXPECT_EQ(after[i], c.expected[i]) << "entry " << i;
                else
                {
                    EXPECT_NE(std::find(c.allowedPicks.begin(), c.allowedPicks.end(), after[i]),
                              c.allowedPicks.end())
                        << "picked " << after[i];
                    // The level being played must be the one just recorded, not a second draw.
                    EXPECT_EQ(gm()->globalLevelData.id, after[i]);
                }
            }
            // This holds for the damaged history too: its bad entries are dropped without an
            // error.
            EXPECT_EQ(Log::Count(LogLevel::Error), 0);
        }
}

TEST_F(HistoryRules, AHistoryCoveringEveryLevelCannotBlockThePick)
{
    // Saved under larger content: every number of the three levels is recent.
    PreferenceStore::SetInt(G::GAME_LEVEL, 9);
    // The level is past the content and all three numbers are recent, so no free number is left to
    // draw.
    PreferenceStore::SetString(G::GAME_PREVIOUS_GLOBAL_LEVEL, "1,2,3");
    Load(Levels(3, 2));
    Frames(1);
    // The logged message says that there are too few global levels and more should be added.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "当前全局的关卡数不够，请添加关卡"));
    std::vector<int> after = ParseIds(PreferenceStore::GetString(G::GAME_PREVIOUS_GLOBAL_LEVEL));
    // The start still goes on: 1 leaves the front and the pick joins the back, giving {2, 3,
    // pick}. The pick may repeat a recent number, so it is checked against the whole range 1 to 3.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], 2);
    EXPECT_EQ(after[1], 3);
    EXPECT_GE(after[2], 1);
    EXPECT_LE(after[2], 3);
    EXPECT_EQ(gm()->globalLevelData.id, after[2]);
    ASSERT_NE(gm()->levelData, nullptr);
}

class LevelStart : public LevelScene
{
};

// Checks where the mould timer and its limits come from. A recipe with a timer and filled limits
// gives exact values; otherwise they are drawn at random and can be checked against their ranges
// alone.
TEST_F(LevelStart, TimingWindowComesFromTheRecipeOrIsDrawn)
{
    struct Case
    {
        const char* what;
        int level;
        TargetFood food;
        float maxTimer;                            // < 0: drawn from [3.5, 5]
        // A 0 is an exact expectation, not a missing one: popsicles leave endBack at 0, and fail
        // is 0 in all four cases.
        float front, perfect, back, endBack, fail; // < 0: drawn from the userControl range
    };
    // A timer of 0 discards the whole recipe window, so level 6 draws its limits although the
    // recipe fills them in. The sundae and the cone have a fourth limit, endBack, which the
    // popsicle does not use.
    const Case cases[] = {
        {"popsicle with its own window", 1, TargetFood::Popsicle, 4.0f, 0.5f, 0.7f, 0.85f, 0, 0},
        {"popsicle with openMouldMaxTimer 0 ignores a filled limit", 6, TargetFood::Popsicle, -1, -1, -1, -1,
         0, 0},
        {"sundae with its own window", 4, TargetFood::McFlurry, 5.0f, 0.3f, 0.5f, 0.7f, 0.9f, 0},
        {"cone without a limit draws everything", 5, TargetFood::ConeIceCream, -1, -1, -1, -1, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine.reset();
        PreferenceStore::OpenInMemory();
        PreferenceStore::SetInt(G::GAME_LEVEL, c.level);
        PreferenceStore::SetInt(G::GAME_REWARDLEVEL_ID, 1); // level 4 is played as its normal level
        Load();
        Frames(1);
        GameManager* g = gm();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->curTargetFood, c.food);
        // Takes the exact value when expected is zero or more, and the inclusive range lo to hi
        // when it is negative.
        auto check = [](float actual, float expected, float lo, float hi)
        {
            if (expected >= 0)
                EXPECT_FLOAT_EQ(actual, expected);
            else
            {
                EXPECT_GE(actual, lo);
                EXPECT_LE(actual, hi);
            }
        };
        // The ranges passed here matter for the negative entries alone. They do not overlap, so
        // drawn limits come out in rising order: at most 0.55, then 0.62 to 0.72, 0.8 to 0.88 and
        // 0.9 to 0.95.
        check(g->openMouldMaxTimer, c.maxTimer, 3.5f, 5.0f);
        check(g->openMouldFrontGoodValue, c.front, 0.45f, 0.55f);
        check(g->openMouldPerfectValue, c.perfect, 0.62f, 0.72f);
        check(g->openMouldBackGoodValue, c.back, 0.8f, 0.88f);
        check(g->openMouldEndBackGoodValue, c.endBack, 0.9f, 0.95f);
        EXPECT_FLOAT_EQ(g->openMouldFailValue, c.fail);
    }
}

TEST_F(LevelStart, TaiyakiWindowComesFromItsBakeLimit)
{
    PreferenceStore::SetInt(G::GAME_LEVEL, 2);
    Load();
    Frames(1);
    ASSERT_EQ(gm()->curTargetFood, TargetFood::SnapperBake);
    EXPECT_EQ(gm()->curWaterType, WaterType::SnapperTasteOut);
    // For taiyaki the first openMouldLimit value is a bake limit's number counted from 1, not a
    // fraction of the bar. Number 1 therefore reads entry 0 of snapperBakeMouldLimits below.
    int k = static_cast<int>(gm()->levelData->openMouldLimit.at(0));
    const json limit = TenLevels()["snapperBakeMouldLimits"][k - 1];
    EXPECT_FLOAT_EQ(gm()->openMouldFrontGoodValue, limit["openMouldFrontGoodValue"].get<float>());
    EXPECT_FLOAT_EQ(gm()->openMouldPerfectValue, limit["openMouldPerfectValue"].get<float>());
    // Unlike the foods in the test above, taiyaki takes a fail value from its limit.
    EXPECT_FLOAT_EQ(gm()->openMouldFailValue, limit["openMouldFailValue"].get<float>());
    EXPECT_FLOAT_EQ(gm()->openMouldMaxTimer, 6.0f);
    EXPECT_EQ(gm()->bottle, Find("GameScene/Jars/SnapperJarAnchor/JiangLiaoGuanSnapper"));
}

TEST_F(LevelStart, AHalfWrittenWindowIsAContentErrorAndTheWindowIsDrawn)
{
    json data = TenLevels();
    // A single value is too few for a popsicle window, which needs front, perfect and back.
    data["levelDatas"][0]["openMouldLimit"] = {0.5};
    Load(data);
    Frames(1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "openMouldLimit values where 3 are needed"));
    // The recipe's timer of 4 still holds; the incomplete limits are what fall back to a draw, so
    // the front value must lie in 0.45 to 0.55.
    EXPECT_FLOAT_EQ(gm()->openMouldMaxTimer, 4.0f);
    EXPECT_GE(gm()->openMouldFrontGoodValue, 0.45f);
    EXPECT_LE(gm()->openMouldFrontGoodValue, 0.55f);
    // The content error does not stop the level from starting.
    EXPECT_EQ(gm()->gp, GamePhase::Prepare);
}

TEST_F(LevelStart, StartSetsTheSharedFieldsAndTheScene)
{
    // Stale non-zero values are saved first so that the resets can be seen. The star result and
    // the sauce touch must return to 0, while the online time and the scene upgrade must carry
    // over into the driver.
    PreferenceStore::SetInt(G::GAME_RESULT_STAR, 3);
    PreferenceStore::SetInt(G::GAME_SAUCE_TOUCH, 1);
    PreferenceStore::SetFloat(G::UPGRADE_ONLINE_TIME, 12.5f);
    PreferenceStore::SetInt(G::SCENE_UPGRADE, 3);
    Load();
    Frames(1);
    GameManager* g = gm();
    EXPECT_EQ(g->gp, GamePhase::Prepare);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_STAR), 0);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 0);
    // The sauce height restarts at 1000, not at 0 like the two values above.
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat(G::GAME_SAUCE_HEIGHT), 1000.0f);
    EXPECT_FLOAT_EQ(g->onlineTimer, 12.5f);
    EXPECT_EQ(g->curSceneUpgrade, 3);
    EXPECT_EQ(g->emitterColors.size(), 3u);
    EXPECT_EQ(g->EmitterTimes.size(), 3u);
    EXPECT_EQ(g->EmitterNums, std::vector<int>(6, 280));
    EXPECT_FLOAT_EQ(g->AddWaterMaxTime, 4.0f);
    EXPECT_EQ(g->AddSeasoningCount, 70);
    EXPECT_EQ(g->bottle, Find("GameScene/Jars/JiangLiaoGuanPopsicle"));
    EXPECT_EQ(g->length, 3) << "the dip curve's keys are taken";
    EXPECT_FALSE(Find("Canvas/TapPanel")->activeSelf()) << "the HUD waits for the guest";

    // The cameras sit at the popsicle's anchors; the food camera waits for the result.
    EXPECT_EQ(g->foodCamera->transform()->parent(),
              Find("GameScene/CameraAnchors/PopsicleCameraPos")->transform());
    EXPECT_FALSE(g->foodCamera->activeSelf());
    EXPECT_EQ(g->targetFoodCamera->transform()->parent(),
              Find("GameScene/TargetDisplay/TargetPopsicleCameraPos")->transform());
    // A zero local position puts the camera exactly on the anchor it was just parented to.
    EXPECT_EQ(g->targetFoodCamera->transform()->localPosition(), engine::Vector3::zero());
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // The driver's stored camera position must match where the main camera stands after the start
    // has placed it.
    EXPECT_EQ(g->origCameraPos, cam->transform()->position());
    EXPECT_FLOAT_EQ(g->mainCameraFieldOfView, 40.0f);
    EXPECT_EQ(g->mouldOriginPos, Find("GameScene/MouldShakePos")->transform()->position());
    EXPECT_EQ(g->GetCurFoodTargetDisplayParent(), Find("GameScene/TargetDisplay/TargetPopsicleParent"));
    EXPECT_TRUE(g->IsMakePopsicle());
    EXPECT_FALSE(g->IsVipGuest());
}

TEST_F(LevelStart, FixedToppingOfTheRecipeMaterialShows)
{
    PreferenceStore::SetInt(G::GAME_LEVEL, 6); // recipe 2, topping material 1
    Load();
    Frames(1);
    // One topping object shows and the other stays hidden, so the material number selects between
    // them.
    EXPECT_TRUE(Find("GameScene/FixedSeasoning/Material1")->activeSelf());
    EXPECT_FALSE(Find("GameScene/FixedSeasoning/Material2")->activeSelf());
}

// The machine shown for each saved pot number: the chosen one, and the standard one (logged, the saved value
// kept) for a number that names no machine.
TEST_F(LevelStart, ChosenPotsShowAndUnknownNumbersShowTheStandardMachine)
{
    // The popsicle machine is built from two halves, bottom and lid, and the saved number must
    // select the same child in both.
    const char* const popsicleContainers[] = {"GameScene/MouldShakePos/Mould/Bottom/PopsiclePotParts1",
                                              "GameScene/MouldShakePos/Mould/Lid/PopsiclePotParts2"};
    const char* const cyclones = "GameScene/McEmitterMachine/CyclonePotParts";
    struct Case
    {
        int saved, shown;
        bool isLogged;
    };
    // Each container has children 0 to 4, so 4 is the last valid number, while 99 and -1 fall
    // outside on either side and show child 0.
    const Case cases[] = {{0, 0, false}, {4, 4, false}, {99, 0, true}, {-1, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("saved pot " + std::to_string(c.saved));
        engine.reset();
        PreferenceStore::OpenInMemory();
        Log::Clear();
        PreferenceStore::SetInt(G::POPSICLE_POT, c.saved);
        PreferenceStore::SetInt(G::CYCLONE_POT, c.saved);
        Load();
        Frames(1);
        // Exactly one child may be active, the one numbered shown. A failed ASSERT inside the
        // lambda leaves the lambda alone, so the remaining containers are still checked.
        auto expectShown = [&](const std::string& container, const char* prefix)
        {
            engine::GameObject* parent = Find(container);
            ASSERT_NE(parent, nullptr) << container;
            ASSERT_EQ(parent->transform()->childCount(), 5);
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(Find(container + "/" + prefix + std::to_string(k))->activeSelf(), k == c.shown)
                    << container << " child " << k;
        };
        for (const char* container : popsicleContainers)
            expectShown(container, "Pot");
        expectShown(cyclones, "Cyclone");
        // Comparing with isLogged works both ways: an unknown number must be reported, and a valid
        // one must not be.
        EXPECT_EQ(Log::Contains(LogLevel::Error,
                                "Saved Popsicle_Pot " + std::to_string(c.saved) + " names no machine"),
                  c.isLogged);
        EXPECT_EQ(Log::Contains(LogLevel::Error,
                                "Saved CyclonePot " + std::to_string(c.saved) + " names no machine"),
                  c.isLogged);
        EXPECT_EQ(PreferenceStore::GetInt(G::POPSICLE_POT), c.saved) << "the saved choice is kept";
        EXPECT_EQ(PreferenceStore::GetInt(G::CYCLONE_POT), c.saved);
    }
}

// The pan texture for each saved "Taiyaki_Pot": the standard pan for its three spellings and for a value
// with no texture (logged), the pan's own texture otherwise.
TEST_F(LevelStart, TheSavedPanPaintsBothHalves)
{
    // The pan's bottom and its lid shell have separate renderers, so each must be checked for the
    // texture.
    const char* const halves[] = {"GameScene/BakeMould/ShakePart/Bottom",
                                  "GameScene/BakeMould/ShakePart/Lid/LidShell"};
    struct Case
    {
        const char* saved;
        const char* texture;
        bool isLogged;
    };
    const Case cases[] = {{"", "Pot/0_kaoguo", false},         {"0", "Pot/0_kaoguo", false},
                          {"0_kaoguo", "Pot/0_kaoguo", false}, {"3_kaoguo", "Pot/3_kaoguo", false},
                          {"7_kaoguo", "Pot/0_kaoguo", true},  {"x_kaoguo", "Pot/0_kaoguo", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("saved pan \"") + c.saved + "\"");
        engine.reset();
        PreferenceStore::OpenInMemory();
        Log::Clear();
        // The pan is saved before the load, since the level's start is what paints it.
        if (*c.saved) PreferenceStore::SetString(G::TAIYAKI_POT, c.saved);
        Load();
        Frames(1);
        for (const char* path : halves)
        {
            engine::GameObject* half = Find(path);
            ASSERT_NE(half, nullptr) << path;
            auto* renderer = half->GetComponent<engine::Renderer>();
            ASSERT_NE(renderer, nullptr) << path;
            std::shared_ptr<engine::Texture> texture = renderer->sharedMaterial()->mainTexture();
            ASSERT_NE(texture, nullptr) << path << " is never left without a texture";
            // The texture's name holds its resource path, which tells a fallback to the standard
            // pan from the pan's own picture.
            EXPECT_EQ(texture->name, c.texture) << path;
        }
        EXPECT_EQ(Log::Contains(LogLevel::Error,
                                std::string("Saved Taiyaki_Pot \"") + c.saved + "\" has no texture"),
                  c.isLogged);
        // Falling back changes what is shown, not what is saved.
        EXPECT_EQ(PreferenceStore::GetString(G::TAIYAKI_POT), c.saved);
    }
}

// The timer starts from the saved 7 seconds and runs for 2 more, so about 9 must be saved; the
// tolerance allows for whole frames.
TEST_F(LevelStart, OnlineTimeIsSavedWhenTheDriverGoes)
{
    PreferenceStore::SetFloat(G::UPGRADE_ONLINE_TIME, 7.0f);
    json data = TenLevels();
    data["adsConfig"]["masterSwitch"] = 1; // the upgrade offer timer only runs with advertisements on
    Load(data);
    Seconds(2.0f);
    // Destroying the engine destroys the driver, which writes the time. The store outlives the
    // engine, so it can be read afterwards.
    engine.reset();
    EXPECT_NEAR(PreferenceStore::GetFloat(G::UPGRADE_ONLINE_TIME), 9.0f, 0.05f);
}

TEST_F(LevelStart, ADriverThatCouldNotStartKeepsTheSavedOnlineTime)
{
    PreferenceStore::SetFloat(G::UPGRADE_ONLINE_TIME, 7.0f);
    // Empty content holds no level, so the driver stays in Prepare without level data.
    Load(json::object());
    Seconds(1.0f);
    EXPECT_EQ(gm()->levelData, nullptr);
    EXPECT_EQ(gm()->gp, GamePhase::Prepare);
    engine.reset();
    // A driver that did not start has no valid time to save, so its destruction must leave the
    // stored 7 seconds untouched.
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat(G::UPGRADE_ONLINE_TIME), 7.0f);
}

TEST_F(LevelStart, TheHudShowsWithTheFirstTap)
{
    Load();
    // The guest's arrival takes about 4 seconds: at 3.9 the phase is still Prepare, and at 4.1 it
    // is StartOpenMould. The two waits bracket the change without depending on its exact frame.
    Seconds(3.9f);
    EXPECT_EQ(gm()->gp, GamePhase::Prepare);
    EXPECT_FALSE(Find("Canvas/TapPanel")->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(gm()->gp, GamePhase::StartOpenMould);
    // The panel must appear with the phase change, since taps count from then on.
    EXPECT_TRUE(Find("Canvas/TapPanel")->activeSelf());
    // The reset flag is 1 after a retry, which skips the guest's walk; an ordinary start leaves it
    // at 0.
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESET), 0);
}
} // namespace
