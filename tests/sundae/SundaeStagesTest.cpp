// The sundae's stages played in a headless level scene: taste instructions, the lever, the toppings and the
// stirring, with the finger on the real mouse path.
#include "data/L.h"
#include "engine/core/Log.h"
#include "engine/fluid/FluidSolver.h"
#include "popsicle/SeasoningController.h"
#include "sundae/McCupSetting.h"
#include "sundae/SundaeFixture.h"
#include "ui/TapPanel.h"

#include <set>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Vector3;
using nlohmann::json;
using sundaetest::Recipe;
using sundaetest::SundaeScene;
using sundaetest::WithLevel;

namespace
{
float LocalY(GameObject* go)
{
    return go->transform()->localPosition().y;
}
} // namespace

// The recipe's order is replaced before the level loads. "3,1" is not in rising order, so the
// stored taste string also shows that the order is kept and not sorted. EmitterTimes has three
// slots whatever the number of tastes: two tastes fill two with 3 s and leave the last at 0.
TEST_F(SundaeScene, TwoTastesShowTwoInstructionsAtOneSpotAndTwoThreeSecondPours)
{
    json d = WithLevel(2, 1);
    Recipe(d, "mcFlurryLevelDatas", 1)["tasteOrder"] = "3,1";
    Open(d);
    ASSERT_EQ(st().tasteInstructions.size(), 2u);
    Vector3 a = st().tasteInstructions[0]->transform()->localPosition();
    Vector3 b = st().tasteInstructions[1]->transform()->localPosition();
    EXPECT_LT((a - b).Magnitude(), 1e-3f) << "sundae instructions stand at one spot";
    EXPECT_EQ(PreferenceStore::GetString(G::GAME_CUR_TASTE), "3,1");
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_MODEL), 1);
    EXPECT_EQ(gm()->EmitterTimes, (std::vector<float>{3, 3, 0}));
    EXPECT_EQ(gm()->emitterPosXZ.size(), 2u);
}

// One case: the heights written into the cone's recipe, and whether the log must then hold the
// error about tasteTipsHeights.
struct ConeHeights
{
    std::vector<float> heights;
    bool isError;
};

class ConeInstructions : public SundaeScene, public testing::WithParamInterface<ConeHeights>
{
};

// The recipe has three tastes, so {0, 60} leaves the third without a height. It must still stand
// at 120, the same place as with the full list. Heights are measured from the first instruction,
// so the position of the whole stack doesn't matter.
TEST_P(ConeInstructions, StackSixtyApartAndAMissingHeightStillPlays)
{
    json d = WithLevel(3, 5); // three tastes "1,3,4"
    Recipe(d, "coneIceCreamLevelDatas", 5)["tasteTipsHeights"] = GetParam().heights;
    Open(d);
    ASSERT_EQ(st().tasteInstructions.size(), 3u);
    float y0 = LocalY(st().tasteInstructions[0]);
    EXPECT_NEAR(LocalY(st().tasteInstructions[1]) - y0, 60, 1e-3f);
    EXPECT_NEAR(LocalY(st().tasteInstructions[2]) - y0, 120, 1e-3f);
    EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Error, "请配置levelData.tasteTipsHeights"),
              GetParam().isError);
    EXPECT_TRUE(gm()->stageHud.isTasteButtonsShown) << "the level keeps its taste buttons";
    EXPECT_EQ(PreferenceStore::GetString(G::GAME_CUR_TASTE), "1,3,4");
}

INSTANTIATE_TEST_SUITE_P(Heights, ConeInstructions,
                         testing::Values(ConeHeights{{0, 60, 120}, false}, ConeHeights{{0, 60}, true}));

// The fourth taste is dropped with a logged error and the level plays on: three instructions, and
// all three time slots filled.
TEST_F(SundaeScene, TooManyTastesPourTheFirstThree)
{
    json d = WithLevel(2, 1);
    Recipe(d, "mcFlurryLevelDatas", 1)["tasteOrder"] = "1,2,3,4";
    Open(d);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "多于3个"));
    EXPECT_EQ(st().tasteInstructions.size(), 3u);
    EXPECT_EQ(gm()->EmitterTimes, (std::vector<float>{3, 3, 3}));
}

// Taste 99 keeps its place in the order: there are still two instructions and two emitter
// positions, so one bad id doesn't shift or shorten the pours.
TEST_F(SundaeScene, AnUnknownTasteIsLoggedAndTheLevelStillPours)
{
    json d = WithLevel(2, 1);
    Recipe(d, "mcFlurryLevelDatas", 1)["tasteOrder"] = "2,99";
    Open(d);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "99"));
    EXPECT_EQ(st().tasteInstructions.size(), 2u);
    EXPECT_EQ(gm()->emitterPosXZ.size(), 2u);
}

// Follows one press from start to end. The limit is 3 x 1.4 = 4.2 s when the taste is picked and
// 4.05 s once pouring has begun. Holding for 2 s, twice the opening time, also shows that the
// lever stops at 100.
TEST_F(SundaeScene, TheLeverOpensWhileHeldAndSwingsBackFromItsAngle)
{
    Open(WithLevel(2, 1));
    PickTaste(0);
    EXPECT_NEAR(gm()->AddWaterMaxTime, 4.2f, 1e-4f) << "3 s x 1.4";
    Down();
    Frames(60); // 2 s
    GameObject* lever = gm()->LeverCurrent();
    ASSERT_NE(lever, nullptr);
    EXPECT_NEAR(gm()->leverAngles.x, 100, 1e-3f) << "fully open after 1 s";
    EXPECT_NEAR(gm()->emitterTimer, 2.0f, 0.05f);
    EXPECT_NEAR(gm()->AddWaterMaxTime, 4.05f, 1e-4f) << "a new colour takes 0.15 s off";
    Up();
    EXPECT_TRUE(gm()->mcCaozuoganCo);
    Seconds(0.5f);
    EXPECT_NEAR(gm()->leverAngles.x, 0, 1e-3f) << "back at zero within 0.5 s";
    EXPECT_TRUE(gm()->mcCaozuoganCo) << "the routine runs while emitterTimer runs down";
    // About 2 s stood on emitterTimer at the lift. With the 0.5 s above this makes 2.1 s, just
    // enough for it to run out and the routine to end.
    Seconds(1.6f);
    EXPECT_FALSE(gm()->mcCaozuoganCo);
    EXPECT_LE(gm()->emitterTimer, 0.0f);
}

// The two checks close in on the moment of thinning: 112 frames are 3.73 s and 114 are 3.8 s.
// Against the 4.05 s limit seen in the lever test, that is about 0.32 s and 0.25 s before the end.
TEST_F(SundaeScene, TheLastOfATasteThinsToAThread)
{
    Open(WithLevel(2, 1));
    PickTaste(0);
    Down();
    Frames(112); // 3.73 s
    EXPECT_FLOAT_EQ(gm()->lastEmitterRadius, 0.22f);
    Frames(2);
    EXPECT_FLOAT_EQ(gm()->lastEmitterRadius, 0.01f);
    Up();
}

TEST_F(SundaeScene, TheLevelsToppingIsAlwaysOneOfThreeDifferentBottles)
{
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8})
    {
        SCOPED_TRACE(seed);
        // The previous round's engine goes first, then the progress and the seed are renewed, all
        // before Open, so that each round loads its level from a clean start.
        engine.reset();
        engine::PreferenceStore::OpenInMemory();
        engine::Random::InitState(static_cast<uint32_t>(seed));
        json d = WithLevel(2, 3); // topping 3
        Open(d);
        PourAll();
        std::set<std::string> names;
        for (GameObject* b : gm()->curSeasoningBottles)
        {
            ASSERT_NE(b, nullptr);
            names.insert(SundaeStages::BottleName(b->name));
            EXPECT_NEAR(b->transform()->localScale().x, 0.8f, 1e-4f);
        }
        // The set drops repeated names, so a size of three proves that the bottles differ.
        EXPECT_EQ(names.size(), 3u);
        EXPECT_TRUE(names.contains("3"));
        EXPECT_EQ(PreferenceStore::GetString(G::GAME_MC_SEASONING + std::string("3")), "Seasoning3");
        EXPECT_TRUE(st().hud.isChooseAnyDipShown);
        EXPECT_EQ(st().hud.chooseAnyDipText, L::_("CHOOSE A ACCESSORY"));
    }
}

// One case: the dessert type (2 sundae, 3 cone), its recipe id, and whether a second bottle may
// replace the first once shaking has begun.
struct SecondBottle
{
    int type, recipe;
    bool isAllowed;
};

class BottleChoice : public SundaeScene, public testing::WithParamInterface<SecondBottle>
{
};

// Takes the bottle in slot 0, shakes it over the cup, then taps slot 1. The shake has to count at
// least one step first, since the refusal is about a bottle already used. The sundae must not
// switch to slot 1; the cone must.
TEST_P(BottleChoice, ASecondBottleAfterShakingIsRefusedOnASundaeOnly)
{
    Open(WithLevel(GetParam().type, GetParam().recipe));
    if (GetParam().type == 3)
    {
        // The cone reaches its toppings after the cup and decoration: bring the shelf in directly.
        st().EnterToppings();
        Seconds(0.9f);
    }
    else
        PourAll();
    TapBottle(0);
    Seconds(0.9f);
    EXPECT_EQ(gm()->curMcSeasoningBottle, gm()->curSeasoningBottles[0]);
    ASSERT_TRUE(gm()->isSelectMcBottle);
    PointAtCup();
    Hold(10); // some shake steps
    EXPECT_GT(gm()->curAddMcSeasoningCount, 0);
    TapBottle(1);
    Seconds(0.9f);
    EXPECT_EQ(gm()->curMcSeasoningBottle == gm()->curSeasoningBottles[1], GetParam().isAllowed);
}

INSTANTIATE_TEST_SUITE_P(Desserts, BottleChoice,
                         testing::Values(SecondBottle{2, 1, false}, SecondBottle{3, 3, true}));

// A topping step falls on every third held frame, so 50 steps need 150 frames. At frame 146 only
// 48 are done and the phase must hold; four more frames reach 50 and end the toppings with the
// finger still down.
TEST_F(SundaeScene, FiftyStepsEndTheToppingsAndStirringAddsUpToTheCupChoice)
{
    Open(WithLevel(2, 2));
    PourAll();
    TapBottle(1);
    Seconds(0.8f);
    PointAtCup();
    Down();
    Frames(146);
    EXPECT_EQ(gm()->gp, GamePhase::AddMcSeasoning);
    Frames(4);
    EXPECT_EQ(gm()->curAddMcSeasoningCount, 50);
    EXPECT_EQ(gm()->gp, GamePhase::Waiting);
    Up();
    Seconds(1.6f);
    ASSERT_EQ(gm()->gp, GamePhase::McShaking);
    ASSERT_NE(gm()->curMcFlurry, nullptr);
    EXPECT_TRUE(st().hud.isStirBarShown);
    // The HUD flag above only records the wish to show the bar; this checks the panel's own
    // object, after making sure that there is a panel.
    ASSERT_NE(TapPanel::instance, nullptr);
    EXPECT_TRUE(TapPanel::instance->churnSliderController->activeInHierarchy()) << "the bar is on the screen";
    // Stirring is split by a lift: 1 s leaves the phase as it is, and 2.2 s more, 3.2 s in all,
    // brings the cup choice. The pointer still rests where PointAtCup put it.
    HoldSeconds(1.0f);
    EXPECT_EQ(gm()->gp, GamePhase::McShaking);
    HoldSeconds(2.2f);
    EXPECT_EQ(gm()->gp, GamePhase::McChooseGlass);
    Vector3 s = gm()->curMcFlurry->transform()->localScale();
    EXPECT_NEAR(s.x, 1, 1e-3f);
    EXPECT_NEAR(s.y, 1, 1e-3f);
    Seconds(1.2f);
    EXPECT_TRUE(st().hud.isGlassChoiceShown);
    EXPECT_FALSE(st().hud.isStirBarShown);
}

// The count carries over a lift: nine frames give three steps, and a new hold of three frames
// gives the fourth, which brings the button. Pressing it leaves the toppings long before the 50
// steps of a full shake, through the same wait to the stirring.
TEST_F(SundaeScene, ThreeStepsBringNoToShakeButtonFourDo)
{
    Open(WithLevel(2, 1));
    PourAll();
    TapBottle(0);
    Seconds(0.8f);
    PointAtCup();
    Hold(9); // three steps: frames 3, 6 and 9
    EXPECT_EQ(gm()->curAddMcSeasoningCount, 3);
    EXPECT_FALSE(st().hud.isToShakeShown);
    Hold(3);
    EXPECT_EQ(gm()->curAddMcSeasoningCount, 4);
    EXPECT_TRUE(st().hud.isToShakeShown);
    EXPECT_FALSE(gm()->mcSeasonings.empty());
    gm()->ChooseToShakeBtn();
    EXPECT_EQ(gm()->gp, GamePhase::Waiting);
    Seconds(1.6f);
    EXPECT_EQ(gm()->gp, GamePhase::McShaking);
}

TEST_F(SundaeScene, FewerThanThreeToppingsKeepThePhase)
{
    json d = WithLevel(2, 1);
    // The right side copies the two rows before the table is replaced by them.
    d["mcSeasonings"] = json::array({d["mcSeasonings"][0], d["mcSeasonings"][1]});
    Open(d);
    // Cleared after loading, so the message found below can only come from the direct call.
    engine::Log::Clear();
    GamePhase before = gm()->gp;
    st().CreateMcFlurrySeasoning();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "佐料数量不足3个，请添加配置"));
    EXPECT_EQ(gm()->gp, before);
    // The shelf stays empty; it isn't filled with the two bottles there are.
    EXPECT_EQ(gm()->curSeasoningBottles[0], nullptr);
}

TEST_F(SundaeScene, CreamRemovalCopesWithFewParticlesAndNoCream)
{
    Open(WithLevel(2, 1));
    // No cream poured yet: the routine has nothing to remove and says nothing.
    engine::Log::Clear();
    gm()->StartRoutine(st().StartDestoryCream());
    Frames(3);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    PickTaste(0);
    Hold(2); // a few particles only
    ASSERT_NE(gm()->os, nullptr);
    ASSERT_FALSE(gm()->os->Actors().empty());
    // A borrowed pointer: the solver's list owns the actor, so this is good only until the cream
    // is removed.
    engine::FluidActor* cream = gm()->os->Actors()[0].get();
    int count = cream->ParticleCount();
    ASSERT_GT(count, 0);
    const size_t actors = gm()->os->Actors().size();
    // Starts two particles short of the end, or at 0 if there are fewer. With 7 particles the
    // index starts at 5 and must stop at exactly 7.
    gm()->particleIndex = std::max(0, count - 2);
    gm()->StartRoutine(st().StartDestoryCream());
    // Nothing is switched off before the routine's first step, 0.02 s in.
    Seconds(0.01f);
    EXPECT_EQ(cream->ActiveParticleCount(), count);
    Seconds(0.02f);
    EXPECT_EQ(gm()->particleIndex, count) << "every particle is reached, never past the end";
    EXPECT_GE(gm()->particleIndex, 0);
    // With every particle reached the cream's emitter goes, and its liquid with it (so `cream` is not read
    // again after this).
    Seconds(0.2f);
    EXPECT_EQ(gm()->os->Actors().size(), actors - 1);
}

// A retry carries no global level record: the cone's toppings still follow the level's own dessert.
TEST_F(SundaeScene, ARetriedConeStillTopsAsACone)
{
    Open(WithLevel(3, 3));
    gm()->BtnOnClickRetryLevel();
    Seconds(4.5f);
    ASSERT_NE(gm(), nullptr);
    ASSERT_EQ(gm()->gp, GamePhase::StartOpenMould);
    ASSERT_TRUE(gm()->IsMakeConeIceCream());
    // Without this the test would prove little: with type 3 still in the global record, code that
    // reads the record would pass as well.
    ASSERT_EQ(gm()->globalLevelData.type, 0) << "the retried level has no global record";
    // The stage is opened by hand because Open would load the level anew, global record included,
    // and undo the retry.
    gm()->StartOpenMould();
    Seconds(0.8f);
    ASSERT_NE(st().cup, nullptr);
    EXPECT_TRUE(st().cup->isConeLevel) << "landed toppings stay on a cone";
    st().EnterToppings();
    Seconds(0.9f);
    TapBottle(0);
    Seconds(0.9f);
    ASSERT_TRUE(gm()->isSelectMcBottle);
    const engine::Vector3 point = st().cup->mcSeasoningPoint->transform()->position();
    const engine::Vector3 bottle = gm()->curMcSeasoningBottle->transform()->position();
    EXPECT_NEAR(bottle.y - point.y, 0.5f, 1e-3f) << "the cone's bottle stands 0.5 over the topping point";
}
