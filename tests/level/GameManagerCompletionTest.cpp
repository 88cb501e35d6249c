// The end of a level: the show-off, the layers of the result display and the result panel's buttons.
#include "LevelSceneFixture.h"
#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using leveltest::LevelScene;

namespace
{
// Each test acts on one driver and then inspects the next: a button handler or Reset writes its
// outcome to PreferenceStore and asks for IndexScene, and the freshly loaded driver reads it back.
// NextLoad has to come between the two, because the load only happens when a frame runs.
class LevelEnd : public LevelScene
{
protected:
    /// Lets the reload asked for this frame happen and the next level start.
    GameManager* NextLoad()
    {
        EXPECT_EQ(engine->pendingScene(), "IndexScene");
        // This frame replaces the scene, so a driver pointer fetched earlier is stale afterwards.
        // Callers go on with the returned one.
        Frames(1);
        EXPECT_TRUE(engine->pendingScene().empty());
        EXPECT_EQ(gm()->gp, GamePhase::Prepare) << "the level scene was loaded anew";
        return gm();
    }
};

TEST_F(LevelEnd, PreviousLevelNeverGoesBelowOne)
{
    struct Case
    {
        int level, expected;
    };
    // Level 1 would step to 0 and is held at 1, 5 steps plainly to 4, and 2 reaches the floor
    // without being held.
    for (Case c : {Case{1, 1}, Case{5, 4}, Case{2, 1}})
    {
        SCOPED_TRACE(c.level);
        // The previous case's engine goes before the store is replaced, so nothing from its scene
        // carries over into the new case.
        engine.reset();
        PreferenceStore::OpenInMemory();
        PreferenceStore::SetInt(G::GAME_LEVEL, c.level);
        PreferenceStore::SetInt(G::GAME_REWARDLEVEL_ID, 1);
        // Seeded non-zero so that the 0 read after the tap shows it was cleared.
        PreferenceStore::SetInt(G::SPECIAL_NPC_LEVEL, 1);
        LoadToFirstTap();
        gm()->BtnOnClickLastLevel();
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_LEVEL), c.expected);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESET), 0);
        EXPECT_EQ(PreferenceStore::GetInt(G::SPECIAL_NPC_LEVEL), 0);
        GameManager* next = NextLoad();
        Frames(1);
        EXPECT_EQ(next->globalLevelData.id, c.expected);
    }
}

TEST_F(LevelEnd, NextAdvancesTheLevel)
{
    LoadToFirstTap();
    // True moves on to the next level, false replays the current one. No level is stored yet,
    // which counts as level 1, so 2 is written.
    gm()->Reset(true);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_LEVEL), 2);
    EXPECT_FALSE(PreferenceStore::HasKey(G::GAME_REWARDLEVEL_ID));
    GameManager* next = NextLoad();
    Frames(1);
    EXPECT_EQ(next->globalLevelData.id, 2);
    EXPECT_EQ(next->curTargetFood, TargetFood::SnapperBake);
    // The walk-in still holds the phase after 3.9 seconds, while a retry leaves Prepare in about
    // 0.6.
    Seconds(3.9f);
    EXPECT_EQ(next->gp, GamePhase::Prepare) << "the next level's guest walks in";
}

TEST_F(LevelEnd, NextAfterARewardLevelKeepsTheLevelNumber)
{
    PreferenceStore::SetInt(G::GAME_LEVEL, 4);
    LoadToFirstTap();
    ASSERT_TRUE(gm()->IsRewardLevel());
    gm()->BtnOnClickNextLevel();
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_LEVEL), 4);
    // The stored id marks the reward as played. That is why level 4 loads as a reward level the
    // first time and as a normal one the second, without the number moving.
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_REWARDLEVEL_ID), 1);
    GameManager* next = NextLoad();
    Frames(1);
    EXPECT_FALSE(next->IsRewardLevel());
    EXPECT_EQ(next->globalLevelData.id, 4) << "the same number comes back as its normal level";
    EXPECT_EQ(next->curTargetFood, TargetFood::McFlurry);
}

TEST_F(LevelEnd, RetryReplaysTheRecipeWithoutTheWalkIn)
{
    PreferenceStore::SetInt(G::GAME_LEVEL, 2); // a taiyaki with a recipe drawn at random
    LoadToFirstTap();
    int recipe = gm()->levelData->id;
    gm()->Reset(false);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESET), 1);
    EXPECT_EQ(PreferenceStore::GetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT), 2) << "counted under the first plan";
    // Every pass consumes the reload requested before it: the first from Reset(false), the later
    // ones from the retry tap that ends the loop body.
    for (uint32_t seed = 2; seed < 6; ++seed)
    {
        // Seeded before the load, since a recipe drawn anew would be drawn while loading. Four
        // different seeds make an accidental match unlikely.
        engine::Random::InitState(seed);
        GameManager* next = NextLoad();
        Frames(1);
        EXPECT_EQ(next->curTargetFood, TargetFood::SnapperBake);
        EXPECT_EQ(next->levelData->id, recipe);
        Seconds(0.5f);
        EXPECT_EQ(next->gp, GamePhase::Prepare);
        Seconds(0.1f);
        EXPECT_EQ(next->gp, GamePhase::StartOpenMould);
        next->BtnOnClickRetryLevel();
    }
}

TEST_F(LevelEnd, RetryInterstitialIsDueAfterTheConfiguredRetries)
{
    nlohmann::json data = leveltest::TenLevels();
    data["adsConfig"]["masterSwitch"] = 1;
    LoadToFirstTap(data);
    // retryLevelCount 3: the counter reads 1, then 2, and the third tap is the advertisement's.
    std::vector<bool> reloaded;
    for (int tap = 0; tap < 4; ++tap)
    {
        gm()->BtnOnClickRetryLevel();
        // Sampled before the next frame, which would carry out the reload and empty the pending
        // scene.
        reloaded.push_back(!engine->pendingScene().empty());
        Frames(1);
        Seconds(0.7f);
    }
    EXPECT_EQ(reloaded, (std::vector<bool>{true, true, false, true}));
    // The stored counter runs 1, 2, 3 over the first two retries, drops to 0 on the third tap, and
    // the fourth tap retries and leaves 1.
    EXPECT_EQ(PreferenceStore::GetInt(G::FIRST_PLAN_RETRY_LEVEL_COUNT), 1);
}

TEST_F(LevelEnd, LayersChangeBelowTheParentButNotInsideEffects)
{
    LoadToFirstTap();
    GameObject* parent = GameObject::Create("Cup");
    parent->layer = 3;
    GameObject* a = GameObject::Create("A", parent->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* fx = GameObject::Create("Fx", parent->transform());
    GameObject* fx1 = GameObject::Create("Spark", fx->transform());
    // A layer of its own shows whether the walk went below Fx. Fx itself is still changed.
    fx1->layer = 7;
    GameObject* b = GameObject::Create("B", parent->transform());
    GameManager::FindAllSubObjectToChangeLayer(parent, "targetMcFlurry2");
    EXPECT_EQ(parent->layer, 3);
    EXPECT_EQ(a->layer, 13);
    EXPECT_EQ(a1->layer, 13);
    EXPECT_EQ(fx->layer, 13);
    EXPECT_EQ(fx1->layer, 7);
    EXPECT_EQ(b->layer, 13);

    GameManager::FindAllSubObjectToChangeLayer(parent, "noSuchLayer");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "noSuchLayer"));
    // An unknown layer name is logged and changes nothing: the 13 from the first call stays.
    EXPECT_EQ(a->layer, 13);
}

TEST_F(LevelEnd, ShowOffBringsTheCameraHomeAndEndsAtTheResult)
{
    LoadToFirstTap();
    engine::Camera* cam = engine::Camera::main();
    engine::Vector3 home = gm()->origCameraPos;
    // Camera and guest are both put out of place first, so that their return can be observed.
    cam->transform()->SetPosition(home + engine::Vector3{2, -3, 1});
    Find("Guests")->SetActive(false);
    gm()->gp = GamePhase::Waiting;
    gm()->ShowOffPopsicle();
    // Times add up from the call: at 3.0 seconds the camera is still travelling, at 3.7 it is
    // home, and at 6.8 the food camera is on.
    Seconds(3.0f);
    EXPECT_GT(engine::Vector3::Distance(cam->transform()->position(), home), 0.01f) << "still on its way";
    Seconds(0.7f);
    EXPECT_LT(engine::Vector3::Distance(cam->transform()->position(), home), 1e-3f);
    EXPECT_TRUE(Find("Guests")->activeSelf()) << "the guest comes back for the hand-over";
    EXPECT_FALSE(gm()->foodCamera->activeSelf());
    Seconds(3.1f);
    EXPECT_TRUE(gm()->foodCamera->activeSelf()) << "the dessert is staged for the result";
    EXPECT_FALSE(Find("Canvas/EmojiBox")->activeSelf());
}
} // namespace
