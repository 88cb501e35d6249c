// The popsicle stages on the level driver, played in a headless level scene over the shipped content.
#include "data/G.h"
#include "engine/core/GameObject.h"
#include "level/LevelSceneFixture.h"
#include "popsicle/PopsicleSetting.h"

#include <fstream>

using engine::GameObject;
using engine::PreferenceStore;
using leveltest::LevelScene;
using nlohmann::json;

namespace
{
// Read from disk at each call, so a test may change its copy freely. The tests depend on the
// shipped recipes and moulds, and editing those can change the results here.
json Shipped()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return json::parse(in);
}

/// The shipped content with global level 1 playing the given popsicle recipe.
json WithRecipe(int recipe)
{
    json d = Shipped();
    d["globalLevelDatas"][0]["levelDatasId"] = recipe;
    d["adsConfig"]["masterSwitch"] = 0;
    return d;
}

// Returns a reference into d, so writing to the result changes the caller's data. An unknown id
// throws, as there is nothing to refer to.
json& Model(json& d, int id)
{
    for (json& m : d["popsicleModels"])
        if (m["id"] == id) return m;
    throw std::runtime_error("no model");
}

class PopsicleStages : public LevelScene
{
protected:
    void SetUp() override
    {
        LevelScene::SetUp();
        UseGeneratedAssets();
    }
    /// The region maps and meshes come from the asset generator.
    static void UseGeneratedAssets()
    {
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_GENERATED_DIR)});
    }
    // Brings a level to the mould choice. An ASSERT that fails inside a helper like this leaves
    // just the helper; the calling test goes on.
    void Open(const json& data)
    {
        LoadToFirstTap(data);
        gm()->StartOpenMould();
        Seconds(0.5f);
        ASSERT_TRUE(gm()->stageHud.isModelButtonsShown);
    }
    // The model behind each of the three buttons is saved under the key plus the button's number.
    // Gives the first button that shows the model, or with isWanted false the first that shows
    // another one: for 10, 20, 10 and id 10 that is button 1. Gives -1 if there is none.
    int ButtonOfModel(int id, bool isWanted = true)
    {
        for (int i = 0; i < 3; ++i)
            if ((PreferenceStore::GetInt(G::GAME_MODEL_ID + std::to_string(i)) == id) == isWanted) return i;
        return -1;
    }
    void ChooseMould(int button)
    {
        ASSERT_GE(button, 0);
        gm()->ChooseModelButtonOnClick(button);
        Seconds(1.2f);
        ASSERT_TRUE(gm()->stageHud.isTasteButtonsShown);
    }
    int ButtonOfTaste(const std::string& name)
    {
        for (int i = 0; i < 3; ++i)
            if (PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(i)) == name) return i;
        return -1;
    }
    // Follows the recipe's order to a taste and returns its name, which is what the buttons are
    // saved by. The region counts from 0 and must lie within the recipe's regions.
    std::string WantedTaste(int region)
    {
        const std::vector<int>* order = gm()->levelData->TasteOrders();
        return G::dc.gd->FindTaste(WaterType::PopsicleWater, (*order)[static_cast<size_t>(region)])
            ->tasteName;
    }
    void PickTaste(int button)
    {
        ASSERT_GE(button, 0);
        gm()->ChooseWaterButtonOnClick(button);
        Seconds(0.4f);
        ASSERT_EQ(gm()->gp, GamePhase::PourWater);
    }
    /// Holds the finger for the given seconds of pouring, then lifts it.
    void Pour(float seconds)
    {
        gm()->ControlStart({});
        // The small margin keeps rounding in the summed frame times from adding one frame too
        // many. The loop also stops as soon as the region ends by itself.
        for (float t = 0; t < seconds - 1e-4f && gm()->gp == GamePhase::PourWater; t += kFrame)
        {
            gm()->ControlMove({});
            Frames(1);
        }
        // A region that has already ended gets no release.
        if (gm()->gp == GamePhase::PourWater) gm()->ControlEnd({});
    }
    // Plays from region 0 on and cannot continue a level that is partly played. For a wrong taste
    // it takes the button next to the right one.
    void PlayRegions(int regions, bool isRight)
    {
        for (int r = 0; r < regions; ++r)
        {
            SCOPED_TRACE(r);
            int b = ButtonOfTaste(WantedTaste(r));
            PickTaste(isRight ? b : (b + 1) % 3);
            // Slightly longer than the region needs, so that the release counts as a finished
            // region.
            Pour(gm()->EmitterTimes[static_cast<size_t>(r)] + 0.1f);
            EXPECT_EQ(gm()->gp, GamePhase::Waiting);
            // Gives the driver time to leave Waiting and offer the next region's tastes.
            Seconds(1.1f);
        }
    }
};

TEST_F(PopsicleStages, RightMouldAndTastesScoreTwoStars)
{
    Open(WithRecipe(8)); // mould 60, three regions "1,2,3"
    ChooseMould(ButtonOfModel(60));
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_MODEL), 1);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID), 60);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_CUR_LEVEL_DATA), 8);
    EXPECT_EQ(PreferenceStore::GetString(G::GAME_CUR_TASTE), "1,2,3");
    EXPECT_EQ(PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX), 2);
    PlayRegions(3, true);
    EXPECT_EQ(PreferenceStore::GetInt(G::Game_RESULT_TASTE), 3);
    // One star for the mould and one for the tastes, however many regions there are.
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_STAR), 2);
    EXPECT_TRUE(gm()->stageHud.isToAddSeasoningShown);
    EXPECT_FALSE(gm()->stageHud.isTasteButtonsShown) << "no region is left";
    EXPECT_EQ(gm()->pickedColors.size(), 3u);
}

TEST_F(PopsicleStages, OneWrongTasteGivesNoTasteStar)
{
    Open(WithRecipe(8));
    ChooseMould(ButtonOfModel(60));
    PlayRegions(1, true);
    PlayRegions(0, true);
    // Region 1 is picked by hand, since PlayRegions would begin with region 0 again.
    int b = ButtonOfTaste(WantedTaste(1));
    PickTaste((b + 1) % 3 == ButtonOfTaste(WantedTaste(1)) ? (b + 2) % 3 : (b + 1) % 3);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_STAR), 1) << "the mould's star only";
}

TEST_F(PopsicleStages, WrongMouldUsesItsOwnValuesAndTastesNeverCount)
{
    json d = WithRecipe(1); // mould 10, one region
    Open(d);
    int button = ButtonOfModel(10, false);
    if (button < 0) GTEST_SKIP() << "every button shows the wanted mould with this seed";
    int chosen = PreferenceStore::GetInt(G::GAME_MODEL_ID + std::to_string(button));
    ChooseMould(button);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_MODEL), 0);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_STAR), 0);
    const ModelBase* model = G::dc.gd->FindModel(TargetFood::Popsicle, chosen);
    // The parameter text begins with a one-digit layout number, so "1;..." gives 1.
    int layout = model->param_[0] - '0';
    EXPECT_EQ(PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX), layout);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID), chosen);
    // Takes the taste that is wanted at this moment. The 0 at the end is therefore due to the
    // wrong mould, not to a wrong taste.
    int b = ButtonOfTaste(PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER));
    PickTaste(b);
    gm()->ControlStart({});
    // The values come from the mould that was chosen, not from the recipe's; index 0 is the first
    // region.
    EXPECT_FLOAT_EQ(gm()->lastEmitterSpeed, model->emitterSpeeds[0] * 1.6f);
    EXPECT_FLOAT_EQ(gm()->lastEmitterRadius, model->emitterSizes[0]);
    EXPECT_FLOAT_EQ(gm()->lastParticleScale, model->particleScales[0]);
    EXPECT_EQ(PreferenceStore::GetInt(G::Game_RESULT_TASTE), 0) << "tastes do not count after a wrong mould";
}

class TwoSecondRegion : public PopsicleStages
{
protected:
    void SetUp() override
    {
        PopsicleStages::SetUp();
        UseGeneratedAssets();
        json d = WithRecipe(4); // mould 30, two regions
        // 1.6666667 s x 1.2 = 2 s per region.
        Model(d, 30)["param_"] = "1;0.2:0.9,-0.2:0.9;1.6666667,1.6666667;4;gaoliang1_0,gaoliang1_1";
        // The mould has to be changed before this, because the level is loaded from the data here.
        Open(d);
        ChooseMould(ButtonOfModel(30));
    }
};

TEST_F(TwoSecondRegion, AnEarlyReleaseWaitsForTheNextPress)
{
    PickTaste(ButtonOfTaste(WantedTaste(0)));
    EXPECT_NEAR(gm()->AddWaterMaxTime, 2.8f, 1e-4f);
    // Kept to check later that the second press resumes this emitter.
    GameObject* emitter = gm()->curEmitter;
    // 1.5 s is short of the 2 s the region needs, so the release leaves the region open and asks
    // the player to hold again.
    Pour(1.5f);
    EXPECT_NEAR(gm()->AddWaterMaxTime, 2.65f, 1e-4f) << "a new colour takes 0.15 s off its region's limit";
    EXPECT_EQ(gm()->gp, GamePhase::PourWater);
    EXPECT_TRUE(gm()->stageHud.isHoldHintShown);
    EXPECT_EQ(gm()->curEmitterIndex, 0);
    // The time adds up over both presses: 2.2 s is past the needed 2 s and still under the limit
    // of 2.65 s, so this release finishes the region.
    Pour(0.7f); // 2.2 s in all
    EXPECT_EQ(gm()->gp, GamePhase::Waiting);
    EXPECT_EQ(gm()->curEmitter, emitter) << "the same emitter resumed";
    EXPECT_EQ(gm()->curEmitters.size(), 1u);
    EXPECT_EQ(gm()->curEmitterIndex, 1);
}

TEST_F(TwoSecondRegion, TheSameColourIsChargedOnce)
{
    engine::Color same = gm()->emitterColors[0];
    for (int r = 0; r < 2; ++r)
    {
        SCOPED_TRACE(r);
        // Button 0 gets the same colour before each pick, so both regions are poured in one
        // colour.
        gm()->emitterColors[0] = same;
        PickTaste(0);
        // Long enough to charge the colour, too short to finish the region, so the limit can still
        // be read. The first region drops from 2.8 to 2.65 s; the second keeps 2.8 s because its
        // colour is no longer new.
        Pour(0.2f);
        EXPECT_NEAR(gm()->AddWaterMaxTime, r == 0 ? 2.65f : 2.8f, 1e-4f);
        Pour(2.0f);
        Seconds(1.1f);
    }
}

TEST_F(TwoSecondRegion, HoldingPastTheLimitEndsTheRegion)
{
    PickTaste(0);
    gm()->ControlStart({});
    // The finger is never lifted, so the limit itself must end the region. The cap on frames keeps
    // the test from hanging if it does not.
    for (int f = 0; f < 90 && gm()->gp == GamePhase::PourWater; ++f)
    {
        gm()->ControlMove({});
        Frames(1);
    }
    EXPECT_EQ(gm()->gp, GamePhase::Waiting);
    EXPECT_GT(gm()->pourTime, 2.6f);
    EXPECT_EQ(gm()->curEmitterIndex, 1);
}

class Freezing : public PopsicleStages
{
protected:
    /// A level in its freezing phase with marks 0.5, 0.7, 0.85 and a 4 s timer.
    void EnterFreezing()
    {
        // The stages have to be played in this order, each one opening the next: mould, one poured
        // region, topping, freezing.
        Open(WithRecipe(1));
        ChooseMould(ButtonOfModel(10));
        PlayRegions(1, true);
        gm()->AddSeasoning();
        Seconds(2.0f);
        ASSERT_EQ(gm()->gp, GamePhase::Freezing);
        // The hold times in the tests below rest on this: with a 4 s timer the front mark 0.5 is
        // reached after 2 s.
        ASSERT_FLOAT_EQ(gm()->openMouldMaxTimer, 4.0f);
    }
    void Hold(float seconds)
    {
        gm()->ControlStart({});
        for (float t = 0; t < seconds - 1e-4f && gm()->gp == GamePhase::Freezing; t += kFrame)
        {
            gm()->ControlMove({});
            Frames(1);
        }
        if (gm()->gp == GamePhase::Freezing) gm()->ControlEnd({});
    }
};

TEST_F(Freezing, ReleaseBeforeTheWindowOpensNothing)
{
    EnterFreezing();
    // 1.9 of 4 s is 0.475, just short of the front mark at 0.5.
    Hold(1.9f);
    EXPECT_EQ(gm()->gp, GamePhase::Freezing);
    EXPECT_FALSE(gm()->isMouldOpened);
    Frames(10);
    EXPECT_LT(gm()->openMouldTimer, 1.9f) << "the timer runs back while the finger is up";
}

TEST_F(Freezing, ReleaseInsideTheWindowOpens)
{
    EnterFreezing();
    // 2.2 of 4 s is 0.55, past the front mark, so the release opens the mould.
    Hold(2.2f);
    EXPECT_EQ(gm()->gp, GamePhase::FinishOpenMould);
    EXPECT_TRUE(gm()->isMouldOpened);
    ASSERT_NE(gm()->popsicle, nullptr);
    EXPECT_NE(gm()->popsicleTexture, nullptr);
}

TEST_F(Freezing, HoldingToTheEndOpensByItself)
{
    EnterFreezing();
    // Longer than the whole timer. The phase changes before the finger is lifted, so Hold makes no
    // release and the mould opens without one.
    Hold(4.5f);
    EXPECT_TRUE(gm()->isMouldOpened);
    Seconds(4.0f);
    EXPECT_TRUE(gm()->isFinishing);
}

TEST_F(PopsicleStages, ToppingGradesAndTheToNextButton)
{
    Load(WithRecipe(3));
    Frames(1);
    // The borders belong to the lower grade: 14 drops still give "20" and 56 still give "50".
    for (auto [drops, grade] : {std::pair{10, "20"}, {14, "20"}, {40, "50"}, {56, "50"}, {60, "80"}})
    {
        SCOPED_TRACE(drops);
        EXPECT_EQ(gm()->SeasoningGradeFor(drops), grade);
    }
    // Set by hand to skip the stages before it.
    gm()->gp = GamePhase::AddSeasoning;
    for (int tap = 1; tap <= 4; ++tap)
    {
        SCOPED_TRACE(tap);
        gm()->ControlStart({});
        gm()->ControlEnd({});
        // Three taps are not enough; the button appears with the fourth.
        EXPECT_EQ(gm()->stageHud.isToNextShown, tap > 3);
    }
}

TEST_F(PopsicleStages, DipScoreAndAReleaseBeforeTouching)
{
    Load(WithRecipe(5));
    Frames(1);
    // A bare popsicle built by hand. It carries just the target line, at height 5, so the dip can
    // be scored without playing the earlier stages.
    GameObject* pop = GameObject::Create("Popsicle");
    GameObject* line = GameObject::Create("TargetLine", pop->transform());
    line->transform()->SetPosition({0, 5, 0});
    auto* setting = pop->AddComponent<PopsicleSetting>();
    setting->targetLine = line;
    gm()->popsicle = setting;
    // The coat's edge marker of the scenery, or a stand-in where the scenery has none.
    GameObject* edge = GameObject::Find("g1");
    if (!edge) edge = GameObject::Create("g1");
    // Puts the edge at 2.95. Taking the fixed 0.45 off the line's height leaves a distance of 1.6
    // between the two.
    edge->transform()->SetPosition({0, 5 - 0.45f - 1.6f, 0});

    gm()->gp = GamePhase::AddCuiPi;
    // A whole press without any contact. The height must keep the 1000 written at the level's
    // start, and the done button must stay hidden.
    gm()->ControlStart({});
    gm()->ControlMove({});
    gm()->ControlEnd({});
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat(G::GAME_SAUCE_HEIGHT), 1000.0f)
        << "nothing recorded before a touch";
    EXPECT_FALSE(gm()->stageHud.isDoneShown);

    gm()->AddCuiPiFinish_();
    // A distance of 1.6 scores 1.6 / 3, about 0.533. Lower is better, with 0 as the perfect dip.
    EXPECT_NEAR(PreferenceStore::GetFloat(G::GAME_CUR_CUIPI_SCORE), 1.6f / 3, 1e-4f);
    EXPECT_FLOAT_EQ(GameManager::DipScore(5 - 0.45f - 0.3f, 5, 0), 0.0f) << "within 0.4 is perfect";
}
} // namespace
