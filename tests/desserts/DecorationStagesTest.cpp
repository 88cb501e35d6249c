// The cup and decoration steps against a stand-in driver: one container and one decoration per level
// whatever the presses, the grading saved for the result, the tap's judgement, where the decoration goes,
// which levels top again, and content faults that must not stop the level.
#include "desserts/DecorationStages.h"

#include "data/DataManager.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "desserts/DecorationPlacement.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "support/HeadlessGameTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using engine::GameObject;
using engine::PreferenceStore;
using engine::Vector3;

// McCup has every part the steps use, with StarFx inactive so that a test can see it being
// switched on. BareCup has no body, stars, line or mesh and serves the content faults test. The
// cups carry no rotation or scale, which lets a test add rim points straight to the cup's
// position.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12.3, 5.7], "rotation": [28, 180, 0],
   "components": [{"type": "Camera", "fieldOfView": 40}]},
  {"name": "McCup", "position": [0, 7.85, 0.9], "children": [
    {"name": "CupModel", "components": [{"type": "MeshFilter", "mesh": "ScenePrefab/Meshes/PaperCup"}]},
    {"name": "Body"},
    {"name": "SpoonPos", "position": [0.12, 0.75, 0.05]},
    {"name": "StarFx", "active": false},
    {"name": "TargetLine", "position": [0.55, 1.55, 0], "components": [
      {"type": "MeshFilter", "mesh": "ScenePrefab/Meshes/CupFillLine"}]}]},
  {"name": "BareCup", "position": [0, 7.85, 0.9], "children": [{"name": "NoMesh"}, {"name": "SpoonPos"}]}
]})";

// Answers the stages from plain fields and counts what they ask for. The phase is a simple
// variable: the stages write it through SetPhase, and tests set it directly to begin at a later
// step.
class FakeDriver : public DecorationStages::Driver
{
public:
    engine::Component* host = nullptr;
    // A sundae level unless a test changes it.
    TargetFood food = TargetFood::McFlurry;
    LevelData level;
    const GameData* gd = nullptr;
    GamePhase phase = GamePhase::McChooseGlass;
    int adPresses = 0, toppings = 0, handOvers = 0;
    std::vector<float> celebrations;

    engine::Component& Host() override { return *host; }
    TargetFood Food() const override { return food; }
    const LevelData* Level() const override { return &level; }
    const GameData* Data() const override { return gd; }
    GamePhase Phase() const override { return phase; }
    void SetPhase(GamePhase p) override { phase = p; }
    void CountPressForAds() override { ++adPresses; }
    // The outer values, 0.3 and 0.75, are the edges the tap test probes: 0.3 itself is already a
    // miss, while 0.74 still counts as good.
    std::array<float, 4> Limits() const override { return {0.3f, 0.45f, 0.6f, 0.75f}; }
    void ShowCelebration(float value) override { celebrations.push_back(value); }
    bool IsResultShown() const override { return false; }
    void StartToppings() override { ++toppings; }
    // The object handed over is ignored; tests count the calls to see that a level ends once.
    void HandOver(GameObject*) override { ++handOvers; }
};

class DecorationStagesTest : public sweet::test::HeadlessGameTest
{
protected:
    // The order matters: the scene is registered before it is loaded by name, and the camera and
    // cup parts can be found only once it is loaded.
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        engine::Engine::RegisterBuiltinScene(
            "DecorationTest",
            [](engine::Scene& scene)
            {
                // The text is parsed anew on each build, so no test sees a scene changed by
                // another.
                auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(kScene));
                engine::SceneLoader::BuildScene(doc, scene, "DecorationTest");
            });
        MakeEngine();
        ASSERT_TRUE(engine->LoadSceneNow("DecorationTest"));
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ContentReport report;
        report.isLogging = false;
        gd = DataManager::Parse<GameData>(text, report);
        ASSERT_NE(gd, nullptr);
        gd->Init();
        driver.gd = gd.get();
        driver.host = engine::Camera::main();
        driver.level.glassId = 2; // glass2 / cone2
        driver.level.spoonId = 3; // spoon3
        // Button i holds glass i+1 and spoon i+3, so button 1 is the right glass (glass2) and
        // button 0 the right spoon (spoon3). With the two offsets differing, grading by button
        // index instead of by name would show up.
        for (int i = 0; i < 3; ++i)
        {
            PreferenceStore::SetString(G::GAME_MCFLURRY_GLASS_NAME + std::to_string(i),
                                       "glass" + std::to_string(i + 1));
            PreferenceStore::SetString(G::GAME_MCFLURRY_SPOON_NAME + std::to_string(i),
                                       "spoon" + std::to_string(i + 3));
        }
        cupObject = Find("McCup");
        cup.root = cupObject;
        cup.body = Find("McCup/Body");
        cup.spoonPos = Find("McCup/SpoonPos");
        cup.starFx = Find("McCup/StarFx");
        cup.targetLine = Find("McCup/TargetLine");
    }
    // Looks at direct children and adds 1 for each whose name matches exactly.
    int ChildrenNamed(GameObject* parent, const std::string& name) const
    {
        int n = 0;
        for (int i = 0; i < parent->transform()->childCount(); ++i)
            n += parent->transform()->GetChild(i)->gameObject()->name == name;
        return n;
    }
    // The driver keeps a bare pointer to this data, so the fixture has to own it for as long as
    // the stages run.
    std::shared_ptr<GameData> gd;
    FakeDriver driver;
    DecorationStages::Cup cup;
    GameObject* cupObject = nullptr;
};

TEST_F(DecorationStagesTest, ThreeGlassPressesMakeOneContainerAndTheFirstDecides)
{
    DecorationStages stages(driver, cup);
    // The three presses come without a frame between them, so the first has to block the others at
    // once and not when its animation ends.
    stages.ChooseGlassButtonOnClick(1); // glass2, the level's
    stages.ChooseGlassButtonOnClick(0);
    stages.ChooseGlassButtonOnClick(2);
    Seconds(1.2f);
    // The container keeps the name glass1 whichever cup is chosen, because its children are the
    // cups. The count therefore shows that one container was made, not that glass1 was picked.
    EXPECT_EQ(ChildrenNamed(cupObject, "glass1"), 1);
    // Ignored presses do not count towards ads either.
    EXPECT_EQ(driver.adPresses, 1);
    // The default of -1 tells "nothing saved" apart from 0, which means graded wrong.
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_GLASS, -1), 1);
    ASSERT_NE(stages.curMcGlass, nullptr);
    // Child 1 (glass2) is the one shown.
    EXPECT_TRUE(stages.curMcGlass->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(stages.curMcGlass->transform()->GetChild(0)->gameObject()->activeSelf());
    // The cup's plain body gives way to the chosen container.
    EXPECT_FALSE(cup.body->activeSelf());
    EXPECT_EQ(driver.phase, GamePhase::McChooseSpoon);
}

TEST_F(DecorationStagesTest, GradingFollowsTheButtonsNames)
{
    struct Case
    {
        TargetFood food;
        int glassButton, spoonButton, glass, spoon;
    };
    // Buttons hold glass1..3 (cone1..3 for cones) and spoon3..5; the level wants glass 2 and spoon 3.
    const Case cases[] = {{TargetFood::McFlurry, 1, 0, 1, 1},
                          {TargetFood::McFlurry, 0, 2, 0, 0},
                          {TargetFood::ConeIceCream, 1, 0, 1, 1},
                          {TargetFood::ConeIceCream, 2, 1, 0, 0}};
    // In the first case button 1 is glass2 and button 0 is spoon3, both wanted, so 1 and 1 are
    // saved. In the second, glass1 and spoon5 both miss, so 0 and 0.
    for (const Case& c : cases)
    {
        driver.food = c.food;
        // The case before left the phase at McLocateSpoon, so it is set back to the cup step.
        driver.phase = GamePhase::McChooseGlass;
        // The cone cases come last, so the glass names need not be put back afterwards.
        if (c.food == TargetFood::ConeIceCream)
            for (int i = 0; i < 3; ++i)
                PreferenceStore::SetString(G::GAME_MCFLURRY_GLASS_NAME + std::to_string(i),
                                           "cone" + std::to_string(i + 1));
        // A stages object remembers that a choice was made, so each case needs a new one.
        DecorationStages stages(driver, cup);
        stages.ChooseGlassButtonOnClick(c.glassButton);
        // Lets the cup step finish and move the phase to McChooseSpoon before the spoon is
        // pressed.
        Seconds(1.2f);
        stages.ChooseSpoonButtonOnClick(c.spoonButton);
        Seconds(1.2f);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_GLASS, -1), c.glass) << static_cast<int>(c.food);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_SPOON, -1), c.spoon) << static_cast<int>(c.food);
        EXPECT_NE(stages.curMcGlass, nullptr);
        EXPECT_NE(stages.curMcSpoon, nullptr);
        EXPECT_EQ(driver.phase, GamePhase::McLocateSpoon);
    }
}

TEST_F(DecorationStagesTest, ASecondSpoonPressIsIgnored)
{
    // Starts at the spoon step without choosing a cup, which shows that the decoration does not
    // depend on curMcGlass.
    driver.phase = GamePhase::McChooseSpoon;
    DecorationStages stages(driver, cup);
    stages.ChooseSpoonButtonOnClick(0); // spoon3, the level's
    stages.ChooseSpoonButtonOnClick(1);
    Seconds(1.2f);
    EXPECT_TRUE(stages.isChoosenSpoon);
    EXPECT_EQ(cup.spoonPos->transform()->childCount(), 1);
    EXPECT_EQ(cup.spoonPos->transform()->GetChild(0)->gameObject()->name, "spoon3");
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_SPOON, -1), 1);
    EXPECT_EQ(driver.adPresses, 1);
}

// Inside (front good, end back good) the tap is rated and the skill kept; outside it costs the skill star.
TEST_F(DecorationStagesTest, TheTapIsJudgedAgainstTheGoodRange)
{
    struct Case
    {
        float percent;
        int skill;
        size_t celebrations;
    };
    // With limits from 0.3 to 0.75, 0.5 and 0.74 each bring one celebration and leave the skill at
    // 0; 0.8 and 0.3 bring none and set it to 1.
    const Case cases[] = {{0.5f, 0, 1}, {0.8f, 1, 0}, {0.3f, 1, 0}, {0.74f, 0, 1}};
    for (const Case& c : cases)
    {
        // Reset for each case, because the 1 left by the miss at 0.3 would otherwise carry over
        // into the good tap at 0.74.
        PreferenceStore::SetInt(G::GAME_CUI_SKILL, 0);
        driver.celebrations.clear();
        driver.phase = GamePhase::McLocateSpoon;
        DecorationStages stages(driver, cup);
        stages.LocateSpoonAt(c.percent);
        // Read before any frame has run: the tap leaves McLocateSpoon within the call itself, and
        // is judged although no decoration was made.
        EXPECT_EQ(driver.phase, GamePhase::Waiting);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_CUI_SKILL, -1), c.skill) << c.percent;
        EXPECT_EQ(driver.celebrations.size(), c.celebrations) << c.percent;
    }
}

// The decoration goes to the rim point of the percent, lifted a little, and faces out from the axis; a
// sundae then shows its stars and is handed over without topping again, whatever its materialType.
TEST_F(DecorationStagesTest, TheDecorationLandsOnItsRimPointAndTheSundaeIsHandedOverOnce)
{
    // The same value sends a cone on to its toppings in the next test, so here the food alone
    // makes the difference.
    driver.level.materialType = 1;
    driver.phase = GamePhase::McChooseSpoon;
    DecorationStages stages(driver, cup);
    stages.ChooseSpoonButtonOnClick(0);
    Seconds(1.2f);
    ASSERT_NE(stages.curMcSpoon, nullptr);
    const std::vector<Vector3> rim = stages.CupRimPoints();
    // Guards the index below: an empty rim gives PercentIndex -1, which as a size_t would reach
    // far past the end.
    ASSERT_GT(rim.size(), 4u);
    const Vector3 point =
        rim[static_cast<size_t>(decoration::PercentIndex(static_cast<int>(rim.size()), 0.5f))];
    stages.LocateSpoonAt(0.5f);
    Seconds(1.5f);
    // Rim points are offsets from the cup, so its world position is added, and then the lift along
    // y.
    const Vector3 want = cupObject->transform()->position() + point + Vector3{0, decoration::kCupLift, 0};
    const Vector3 at = stages.curMcSpoon->transform()->position();
    EXPECT_NEAR(at.x, want.x, 1e-3);
    EXPECT_NEAR(at.y, want.y, 1e-3);
    EXPECT_NEAR(at.z, want.z, 1e-3);
    // The stars are looked for 3.5 seconds after the tap, and have to be gone again by 6.5
    // seconds, when the cup has been handed over.
    Seconds(2.0f);
    EXPECT_TRUE(cup.starFx->activeSelf());
    Seconds(3.0f);
    EXPECT_FALSE(cup.starFx->activeSelf());
    EXPECT_EQ(driver.handOvers, 1);
    EXPECT_EQ(driver.toppings, 0);
}

TEST_F(DecorationStagesTest, AConeOfMaterialTypeOneGoesOnToItsToppings)
{
    driver.food = TargetFood::ConeIceCream;
    driver.level.materialType = 1;
    driver.phase = GamePhase::McChooseSpoon;
    DecorationStages stages(driver, cup);
    stages.ChooseSpoonButtonOnClick(0);
    Seconds(1.2f);
    stages.LocateSpoonAt(0.5f);
    // One wait long enough for the placing and the stars, after which the level must have taken
    // exactly one of the two ways on.
    Seconds(6.0f);
    EXPECT_EQ(driver.toppings, 1);
    EXPECT_EQ(driver.handOvers, 0);
}

// Content faults: a cup name without its child, a missing decoration template, a cup without its rim
// mesh. Each is logged, grades as wrong and the level goes on to the hand-over.
TEST_F(DecorationStagesTest, ContentFaultsAreLoggedAndTheLevelGoesOn)
{
    // Only button 0 is spoiled. Both names have the usual form, so the fault shows when the child
    // or the template is looked up.
    PreferenceStore::SetString(G::GAME_MCFLURRY_GLASS_NAME + std::string("0"), "glass99");
    PreferenceStore::SetString(G::GAME_MCFLURRY_SPOON_NAME + std::string("0"), "spoon99");
    // Body, stars and target line are left unset, so the steps must also cope with a cup that
    // lacks them.
    DecorationStages::Cup bare;
    bare.root = Find("BareCup");
    bare.spoonPos = Find("BareCup/SpoonPos");
    DecorationStages stages(driver, bare);
    stages.ChooseGlassButtonOnClick(0);
    Seconds(1.2f);
    EXPECT_EQ(stages.curMcGlass, nullptr);
    // A faulty cup is saved as 0, not left unsaved, so the result has a grade to read.
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_GLASS, -1), 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "glass99"));
    EXPECT_EQ(driver.phase, GamePhase::McChooseSpoon);
    stages.ChooseSpoonButtonOnClick(0);
    Seconds(1.2f);
    EXPECT_EQ(stages.curMcSpoon, nullptr);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_SPOON, -1), 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "spoon99"));
    EXPECT_EQ(driver.phase, GamePhase::McLocateSpoon);
    // Neither a container nor a decoration exists by now; the tap must still lead to the hand-over
    // and not leave the level waiting.
    stages.LocateSpoonAt(0.5f);
    Seconds(6.0f);
    EXPECT_EQ(driver.handOvers, 1);
    // With a decoration but no rim mesh nothing is placed, and that is said.
    DecorationStages rimless(driver, bare);
    // Made by hand so that the missing mesh is the reason for the failure, not a missing
    // decoration.
    rimless.curMcSpoon = GameObject::Create("spoon");
    EXPECT_FALSE(rimless.GetCupMouthPos(0.5f));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "没有网格"));
}
} // namespace
