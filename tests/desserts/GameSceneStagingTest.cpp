/*
 * Stages levels of each food in the loaded game scene and checks what GameScene then shows, moves
 * and colours. A test names the level with UseLevel, then calls OnInit for the full staging or
 * MouldSetting for the scenery alone, and reads the result from the objects that gs refers to.
 * Many tests stage several levels in one scene, so positions, scales and active flags carry over
 * from round to round, and a loop puts back whatever its checks depend on. Moves that take time
 * are checked after letting seconds pass.
 */
#include "StagingFixture.h"
#include "desserts/MouldController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSettings.h"
#include "streams/McEmitterSetting.h"
#include "streams/TolmCurvedLine3D.h"

#include <set>

using namespace stagingtest;
using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace
{
// Turns the literal colour texts of these tests into the value that ExpectColor compares with.
Color Html(const char* text)
{
    Color c;
    Color::TryParseHtml(text, c);
    return c;
}

// Reads the colour from the object's own renderer, so the object passed in must have one.
Color MaterialColor(GameObject* go)
{
    return go->GetComponent<engine::Renderer>()->material()->GetColor("_Color");
}
} // namespace

TEST_F(StagingScene, TheSceneryLoadsWithoutContentErrors)
{
    // The count of errors from loading the scene; a later test compares with it to show that
    // staging added none.
    EXPECT_EQ(loadErrors, 0);
    EXPECT_EQ(GameScene::instance, gs);
    // Every reference of the staging is laid out in the template.
    for (GameObject* go : {gs->Environment,
                           gs->desktop,
                           gs->singleLight,
                           gs->zhuobu,
                           gs->desktopDecoration,
                           gs->mcCup,
                           gs->mcChurnMachine,
                           gs->mcEmitterMachine,
                           gs->mcFlurryShelf,
                           gs->mcZuoMian,
                           gs->coneIceCreamContainer,
                           gs->coneIceCreamGo,
                           gs->coneIceCreamZuoMian,
                           gs->mcSeasonBottleParent,
                           gs->g1,
                           gs->g2,
                           gs->popsiclePos,
                           gs->mould,
                           gs->bakeMould,
                           gs->bottomPad,
                           gs->cooktopFireFx,
                           gs->itemsParent})
        EXPECT_NE(go, nullptr);
    // The cooktop is held as a component and not as a GameObject, so it cannot join the list
    // above.
    ASSERT_NE(gs->cooktop, nullptr);
    EXPECT_EQ(gs->mcSeasonBottleParent->transform()->childCount(), 3);
    EXPECT_NE(gs->cooktopFireFx->transform()->Find("faguang"), nullptr);
    EXPECT_EQ(gs->mcEmitterMachine->transform()->Find("Levers")->childCount(), 3);
    EXPECT_NE(gs->mould->GetComponent<MouldController>()->lid, nullptr);
    EXPECT_NE(gs->bakeMould->GetComponent<MouldController>()->shakeAni, nullptr);
    EXPECT_EQ(gm->EnterSoildColorPlane, Find("GameScene/EnterSoildColorPlane"));
}

TEST_F(StagingScene, ASecondStagingComponentRemovesItself)
{
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<GameScene>();
    // The removal shows after a frame. The whole object goes, not just the extra component, and
    // the first instance stays in charge.
    Frames(1);
    EXPECT_EQ(GameScene::instance, gs);
    EXPECT_EQ(Find("Other"), nullptr);
}

TEST_F(StagingScene, EmptyBackgroundDrawsOneOfTheFourTableColours)
{
    const std::vector<Color> table = gs->cameraBackground;
    // Stops here if the table is shorter, since entries 0 and 3 are read next.
    ASSERT_EQ(table.size(), 4u);
    ExpectColor(table[0], Html("#417CE9"));
    ExpectColor(table[3], Html("#F46F59"));
    std::set<int> drawn;
    // With even draws, forty rounds would miss one of four colours about once in 25,000 tries (4 ×
    // 0.75^40). The seeds are fixed, so the outcome is the same on every run.
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        UseLevel(TargetFood::McFlurry, 1, "");
        gs->OnInit();
        auto it = std::find(table.begin(), table.end(), gs->curBackgroundColor);
        // Must hold before the iterator is turned into an index; a colour from outside the table
        // would give the end position.
        ASSERT_NE(it, table.end());
        drawn.insert(static_cast<int>(it - table.begin()));
        ExpectColor(MaterialColor(gs->zhuobu), gs->curBackgroundColor);
    }
    EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(StagingScene, AnHtmlBackgroundPaintsCameraPlaneAndTablecloth)
{
    UseLevel(TargetFood::Popsicle, 1, "#FF0000");
    gs->OnInit();
    ExpectColor(gs->curBackgroundColor, Color::red());
    ExpectColor(MaterialColor(gs->zhuobu), Color::red());
    // OnInit has already painted the tablecloth; the camera and the plane are checked after this
    // call, which also makes the plane visible.
    gs->EnterSoildColor();
    ExpectColor(engine::Camera::main()->backgroundColor, Color::red());
    ASSERT_TRUE(gm->EnterSoildColorPlane->activeSelf());
    ExpectColor(MaterialColor(gm->EnterSoildColorPlane), Color::red());
}

TEST_F(StagingScene, ABackgroundThatIsNoColourIsLoggedAndDrawnFromTheTable)
{
    UseLevel(TargetFood::Popsicle, 1, "cherry");
    gs->OnInit();
    // The quotes belong to the search, so the log has to cite the rejected text itself.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"cherry\""));
    EXPECT_NE(std::find(gs->cameraBackground.begin(), gs->cameraBackground.end(), gs->curBackgroundColor),
              gs->cameraBackground.end());
}

TEST_F(StagingScene, EachFoodShowsOnlyItsOwnScenery)
{
    struct Case
    {
        TargetFood food;
        bool mould, bake, mc, cone;
    };
    // All four foods are staged in the same scene, so each round also shows that the scenery of
    // the food before is hidden again.
    for (Case c : {Case{TargetFood::Popsicle, true, false, false, false},
                   Case{TargetFood::SnapperBake, false, true, false, false},
                   Case{TargetFood::McFlurry, false, false, true, false},
                   Case{TargetFood::ConeIceCream, false, false, false, true}})
    {
        SCOPED_TRACE(static_cast<int>(c.food));
        UseLevel(c.food, 1);
        gs->MouldSetting(c.food);
        EXPECT_EQ(gs->mould->activeSelf(), c.mould);
        // The desktop decoration goes with the popsicle mould, and the cooktop below goes with the
        // bake pan.
        EXPECT_EQ(gs->desktopDecoration->activeSelf(), c.mould);
        EXPECT_EQ(gs->bakeMould->activeSelf(), c.bake);
        EXPECT_EQ(gs->cooktop->gameObject()->activeSelf(), c.bake);
        EXPECT_EQ(gs->mcCup->activeSelf(), c.mc);
        EXPECT_EQ(gs->mcZuoMian->activeSelf(), c.mc);
        EXPECT_EQ(gs->coneIceCreamContainer->activeSelf(), c.cone);
        EXPECT_EQ(gs->coneIceCreamGo->activeSelf(), c.cone);
        EXPECT_EQ(gs->coneIceCreamZuoMian->activeSelf(), c.cone);
        // Machines, plate and fire wait for their stages.
        EXPECT_FALSE(gs->mcChurnMachine->activeSelf());
        EXPECT_FALSE(gs->mcFlurryShelf->activeSelf());
        EXPECT_FALSE(gs->mcEmitterMachine->activeSelf());
        EXPECT_FALSE(gs->bottomPad->activeSelf());
        EXPECT_FALSE(gs->cooktopFireFx->activeSelf());
    }
}

TEST_F(StagingScene, AConeCurveOfMoreThanTwoRadiiRaisesTheCreamMachine)
{
    float sceneY = gs->mcEmitterMachine->transform()->position().y;
    struct Case
    {
        int recipe; // its curve: 1 has 2 radii, 2 has 3
        float rise;
    };
    for (Case c : {Case{1, 0.0f}, Case{2, 0.25f}})
    {
        SCOPED_TRACE(c.recipe);
        // Back to the scene height, so that the rise is measured from the same start in each
        // round.
        gs->mcEmitterMachine->transform()->SetPosition({0, sceneY, 0.75f});
        UseLevel(TargetFood::ConeIceCream, c.recipe);
        gs->MouldSetting(TargetFood::ConeIceCream);
        // Recipe 1 has 2 radii and stays at sceneY; recipe 2 has 3, more than two, and ends 0.25
        // higher.
        EXPECT_NEAR(gs->mcEmitterMachine->transform()->position().y, sceneY + c.rise, 1e-4f);
    }
    // Other foods never move it.
    gs->mcEmitterMachine->transform()->SetPosition({0, sceneY, 0.75f});
    UseLevel(TargetFood::McFlurry, 1);
    gs->MouldSetting(TargetFood::McFlurry);
    EXPECT_NEAR(gs->mcEmitterMachine->transform()->position().y, sceneY, 1e-4f);
}

TEST_F(StagingScene, AConeLevelWithoutItsCurveIsAContentError)
{
    float sceneY = gs->mcEmitterMachine->transform()->position().y;
    // Recipe 3 asks for curve 99, which the level data does not hold. The error names that number,
    // and the machine keeps its height.
    UseLevel(TargetFood::ConeIceCream, 3);
    gs->MouldSetting(TargetFood::ConeIceCream);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no cone curve 99"));
    EXPECT_NEAR(gs->mcEmitterMachine->transform()->position().y, sceneY, 1e-4f);
}

TEST_F(StagingScene, TheBakePanIsSetDownWhileItsOriginStaysItsScenePlace)
{
    // Both places are read before MouldSetting, which moves the pan.
    Vector3 scenePan = gs->bakeMould->transform()->position();
    Vector3 scenePad = gs->bottomPad->transform()->position();
    UseLevel(TargetFood::SnapperBake, 1);
    gs->MouldSetting(TargetFood::SnapperBake);
    ExpectNear(gs->bakeMould->transform()->position(), {0, 7.9f, 1.1f});
    // The origin has to be the place before the move. If it were saved after setting the pan down,
    // the scene height would be lost.
    ExpectNear(gs->originBakeMouldPos, scenePan);
    ExpectNear(gs->originBottomPadPos, scenePad);
    EXPECT_GT(scenePan.y, 7.9f); // the choreography lifts it back up to its scene height
}

TEST_F(StagingScene, OnInitPicksTheMouldOfTheFood)
{
    UseLevel(TargetFood::SnapperBake, 1);
    gs->OnInit();
    ASSERT_EQ(gs->GetMould(), gs->bakeMould->GetComponent<MouldController>());
    // The pan is turned by 50 degrees about its upright axis as well as set down.
    ExpectNear(gs->bakeMould->transform()->localEulerAngles(), {0, 50, 0}, 1e-2f);
    EXPECT_EQ(gs->stick, nullptr); // only popsicles get a stick

    // A second OnInit in the same scene must replace the mould picked by the first.
    UseLevel(TargetFood::Popsicle, 1);
    gs->OnInit();
    ASSERT_EQ(gs->GetMould(), gs->mould->GetComponent<MouldController>());
    ASSERT_NE(gs->stick, nullptr);
    EXPECT_EQ(gs->stick->transform()->parent(), gs->popsiclePos->transform());
    // The template puts the stick at the anchor; the staging starts it 4 units out along x.
    ExpectNear(gs->stick->transform()->localPosition(), {4, 0, 0});
    // Compared with the count from loading, so just the errors added by the two stagings would
    // fail it.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), loadErrors);
}

TEST_F(StagingScene, SolidColourViewHidesTheRoomAndComesBackWithTheLight)
{
    for (TargetFood food : {TargetFood::Popsicle, TargetFood::ConeIceCream})
    {
        SCOPED_TRACE(static_cast<int>(food));
        // The first round leaves these hidden and the cloth stretched. Without the reset, the
        // checks of the second round could pass without EnterSoildColor doing anything.
        for (GameObject* go : {gs->Environment, gs->desktop, gs->zhuobu})
            go->SetActive(true);
        gs->zhuobu->transform()->SetLocalScale({1, 1, 1});
        UseLevel(food, 1);
        gs->OnInit();
        // A value unlike both expected ones, so that the 6 or 7 read later must have been set by
        // the call.
        engine::RenderSettings::shadowDistance = 50;
        gs->EnterSoildColor();
        EXPECT_TRUE(gs->Environment->activeSelf()); // the cloth sweeps over first
        // Lets the cloth reach its full stretch; the room is hidden after that, so the sweep
        // covers its disappearance.
        Seconds(0.2f);
        ExpectNear(gs->zhuobu->transform()->localScale(), {4, 100, 1});
        for (GameObject* go :
             {gs->Environment, gs->desktop, gs->mcZuoMian, gs->zhuobu, gs->coneIceCreamZuoMian})
            EXPECT_FALSE(go->activeSelf());
        // The cone view keeps a slightly longer shadow distance, 7, than the popsicle's 6.
        EXPECT_FLOAT_EQ(engine::RenderSettings::shadowDistance,
                        food == TargetFood::ConeIceCream ? 7.0f : 6.0f);
    }

    // ExitSoildColor takes the light's rotation and strength from these saved values, so they are
    // set to known ones here.
    gm->origMainLightRot = engine::Quaternion::Euler({40, 10, 0});
    gm->origLightIntensity = 0.8f;
    // Turned away from the saved rotation, so that the light has to be moved back for the check to
    // pass.
    gs->singleLight->transform()->SetEulerAngles({0, 0, 0});
    gs->ExitSoildColor();
    // The cloth is visible as soon as the call returns; its size and the room are checked once the
    // sweep back is over.
    EXPECT_TRUE(gs->zhuobu->activeSelf());
    Seconds(0.2f);
    ExpectNear(gs->zhuobu->transform()->localScale(), {1, 1, 1});
    EXPECT_TRUE(gs->Environment->activeSelf());
    // Coming back does not restore everything: the desktop and the cone's table stay hidden.
    EXPECT_FALSE(gs->desktop->activeSelf());
    EXPECT_FALSE(gs->coneIceCreamZuoMian->activeSelf());
    // Measures the angle between the rotations, because different Euler angles can describe the
    // same one.
    EXPECT_LT(engine::Quaternion::Angle(gs->singleLight->transform()->rotation(), gm->origMainLightRot),
              0.01f);
    EXPECT_FLOAT_EQ(gs->singleLight->GetComponent<engine::Light>()->intensity, 0.8f);
}

TEST_F(StagingScene, ConeColourStartsAtTheSecondEntryAndWrapsAtTheSixth)
{
    UseLevel(TargetFood::ConeIceCream, 1);
    gs->OnInit();
    auto* tube = gs->coneIceCreamGo->GetComponent<TolmCurvedLine3D>();
    auto* machine = gs->mcEmitterMachine->GetComponent<McEmitterSetting>();
    ASSERT_NE(tube, nullptr);
    ASSERT_NE(machine, nullptr);
    // Five different colours, then the first again: press 6 gives the same #FBA93D as press 1.
    const char* expected[] = {"#FBA93D", "#FFFF36", "#B1FF45", "#75D3FF", "#FF3D5F", "#FBA93D"};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i + 1);
        // Each colour starts where the cream then ends; the cream laid before keeps its own.
        tube->max_length = 0.5f * static_cast<float>(i + 1);
        gs->ChangeConeColor();
        EXPECT_EQ(gs->changeColorTime, i + 1);
        // Checked before back() is used; the size also shows that each press adds an entry and
        // replaces none.
        ASSERT_EQ(tube->dyeColors.size(), static_cast<size_t>(i + 1));
        // The length grows by 0.5 per round, so press 3 must record 1.5 as the start of its
        // colour.
        EXPECT_FLOAT_EQ(tube->dyeColors.back().distance, tube->max_length);
        ExpectColor(tube->dyeColors.back().color, Html(expected[i]));
        ExpectColor(machine->curStreamColor, Html(expected[i]));
    }
    // The dye belongs to stretches of the cream, so the material has to stay white or it would
    // tint the whole length.
    ExpectColor(MaterialColor(gs->coneIceCreamGo), Color::white());
}

TEST_F(StagingScene, ParticleCameraDrawsExactlyTheGivenRenderers)
{
    // Each renderer gets an object of its own, which lets the last call below pass an object in
    // place of its renderer.
    auto make = [](const char* name)
    {
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<engine::ParticleRenderer>();
    };
    engine::ParticleRenderer* a = make("A");
    engine::ParticleRenderer* b = make("B");
    gs->MainCameraAddParticle(std::vector<engine::ParticleRenderer*>{a, b});
    auto* fluid = engine::Camera::main()->GetComponent<engine::FluidRenderer>();
    // The fluid renderer is looked up on the main camera after the first call, and the same one is
    // read again after the second.
    ASSERT_NE(fluid, nullptr);
    EXPECT_EQ(fluid->particleRenderers, (std::vector<engine::ParticleRenderer*>{a, b}));
    // The second call replaces the list instead of adding to it, so A is gone, and the form taking
    // objects finds their renderers itself.
    gs->MainCameraAddParticle(std::vector<GameObject*>{b->gameObject()});
    EXPECT_EQ(fluid->particleRenderers, (std::vector<engine::ParticleRenderer*>{b}));
}

TEST_F(StagingScene, HidingTheSceneryForgetsTheFoodObjectsButKeepsTheCooktop)
{
    // Kept here because the call clears these two fields, and the objects still have to be checked
    // for being hidden.
    GameObject* mould = gs->mould;
    GameObject* pan = gs->bakeMould;
    gs->HideGameManagerScene();
    for (GameObject* go :
         {gs->Environment, gs->desktop, gs->singleLight, gs->mcCup, gs->coneIceCreamGo, mould, pan})
        EXPECT_FALSE(go->activeSelf());
    // The cooktop is switched off like the rest, but its reference stays set so that GetCooktop
    // can still return it.
    EXPECT_FALSE(gs->cooktop->gameObject()->activeSelf());
    EXPECT_EQ(gs->mould, nullptr);
    EXPECT_EQ(gs->bakeMould, nullptr);
    EXPECT_EQ(gs->desktopDecoration, nullptr);
    EXPECT_EQ(gs->bottomPad, nullptr);
    EXPECT_EQ(gs->cooktopFireFx, nullptr);
    EXPECT_NE(gs->GetCooktop(), nullptr);
}
