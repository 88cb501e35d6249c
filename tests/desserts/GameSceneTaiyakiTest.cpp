/*
 * Follows the taiyaki pan through baking: the progress bar, the strength of the fire, the trip to
 * the cooktop, the trip back with the cake turned out onto the plate, and the end of the shaking.
 * The Taiyaki fixture prepares a SnapperBake level, so each test starts with the pan already
 * chosen. The two trips are timed sequences, which the tests step through with Seconds, checking
 * the state just before or after a step is due. The way back relies on the way out having finished
 * first.
 */
#include "StagingFixture.h"
#include "desserts/CooktopSetting.h"
#include "desserts/MouldController.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace stagingtest;
using engine::GameObject;
using engine::Vector3;

namespace
{
// Answers -1 when there is no particle system. None of the expected speeds is negative, so a
// missing system shows up as a failed comparison and not as a crash.
float StartSpeed(GameObject* go)
{
    auto* ps = go->GetComponent<engine::ParticleSystem>();
    return ps ? ps->startSpeed.max : -1.0f;
}
} // namespace

class Taiyaki : public StagingScene
{
protected:
    void SetUp() override
    {
        StagingScene::SetUp();
        UseLevel(TargetFood::SnapperBake, 1);
        // The food must be set before this call, because OnInit picks the mould from it.
        gs->OnInit();
    }
};

TEST_F(Taiyaki, CooktopProgressIsClampedToTheBar)
{
    CooktopSetting* cooktop = gs->GetCooktop();
    engine::Transform* marker = cooktop->bakeProgress->transform();
    struct Case
    {
        float percent, expectedX;
    };
    // Progress maps linearly onto the bar, so 0.5 must land halfway. Values outside 0 to 1 stop at
    // the ends: 1.5 gives endX and -1 gives originX.
    float mid = (cooktop->originX + cooktop->endX) / 2;
    for (Case c : {Case{1.5f, cooktop->endX}, Case{-1.0f, cooktop->originX}, Case{0.5f, mid},
                   Case{1.0f, cooktop->endX}, Case{0.0f, cooktop->originX}})
    {
        SCOPED_TRACE(c.percent);
        // Moves the marker off the bar first, so each case must write all three coordinates, with
        // y and z going back to 0.
        marker->SetLocalPosition({9, 9, 9});
        gs->SetCooktopProgress(c.percent);
        ExpectNear(marker->localPosition(), {c.expectedX, 0, 0}, 1e-5f);
    }
}

TEST_F(Taiyaki, TheBakeBarShowsTheZonesOfTheLevelsLimit)
{
    CooktopSetting* cooktop = gs->GetCooktop();
    cooktop->InitBakeProgressTexture(3);
    auto texture = cooktop->bakeProgressTextureParemt->material()->mainTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, engine::Resources::Load<engine::Texture2D>("SnapperBakeProgressTexture/3"));
    // Counted after the valid limit has loaded, so the one extra error belongs to limit 77. That
    // limit has no texture, and the bar must keep the one it already shows.
    int errors = engine::Log::Count(engine::LogLevel::Error);
    cooktop->InitBakeProgressTexture(77);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errors + 1);
    EXPECT_EQ(cooktop->bakeProgressTextureParemt->material()->mainTexture(), texture);
}

TEST_F(Taiyaki, GentleFireSparesTheGlow)
{
    GameObject* fire = gs->cooktopFireFx;
    std::vector<GameObject*> children;
    for (engine::Transform* t : fire->transform()->children())
        children.push_back(t->gameObject());
    GameObject* glow = fire->transform()->Find("faguang")->gameObject();
    // 7 is neither of the speeds IncreaseFire sets, so a system that still reads 7 was left alone.
    // That must hold for the glow and for no other child.
    for (GameObject* go : children)
        go->GetComponent<engine::ParticleSystem>()->SetStartSpeed(7);
    fire->GetComponent<engine::ParticleSystem>()->SetStartSpeed(7);
    for (bool isOn : {true, false})
    {
        SCOPED_TRACE(isOn);
        gs->IncreaseFire(isOn);
        float expected = isOn ? 2.5f : 1.0f;
        EXPECT_FLOAT_EQ(StartSpeed(fire), expected);
        for (GameObject* go : children)
            EXPECT_FLOAT_EQ(StartSpeed(go), go == glow ? 7.0f : expected) << go->name;
    }
    gs->ToggleCooktopFireFx(true);
    EXPECT_TRUE(fire->activeSelf());
    gs->ToggleCooktopFireFx(false);
    EXPECT_FALSE(fire->activeSelf());
}

TEST_F(Taiyaki, ThePhaseBecomesFreezingTwoSecondsAfterThePanSetsOff)
{
    // Gives the phase a known start so that the later change to Freezing can be seen.
    gm->gp = GamePhase::Waiting;
    GameObject* hint = Find("Canvas/TapPanel/holdToHeat");
    gs->BakeMouldMoveToCooktop();
    Seconds(1.0f);
    // First it rises back to its scene height.
    EXPECT_NEAR(gs->bakeMould->transform()->position().y, gs->originBakeMouldPos.y, 1e-3f);
    // 1.9 seconds in total, just short of the change; the next wait brings it to 2.05, just past
    // it.
    Seconds(0.9f);
    EXPECT_EQ(gm->gp, GamePhase::Waiting);
    EXPECT_FALSE(hint->activeSelf());
    Seconds(0.15f);
    EXPECT_EQ(gm->gp, GamePhase::Freezing);
    EXPECT_TRUE(hint->activeSelf());
    engine::Transform* cam = engine::Camera::main()->transform();
    ExpectNear(cam->position(), {3.59f, 10.58f, 4.02f});
    // The pan is still on its way: it settles half a second later.
    EXPECT_GT((gs->bakeMould->transform()->position() - Vector3{3.6f, 8.32f, 0.5f}).Magnitude(), 0.01f);
    // Brings the total to 2.6 seconds, by which time the pan has stopped on the cooktop.
    Seconds(0.55f);
    ExpectNear(gs->bakeMould->transform()->position(), {3.6f, 8.32f, 0.5f});
    EXPECT_LT(engine::Quaternion::Angle(gs->bakeMould->transform()->rotation(),
                                        engine::Quaternion::Euler({0, -70, 0})),
              0.05f);
}

TEST_F(Taiyaki, ThePanComesBackOpensAndTurnsTheCakeOutOntoThePlate)
{
    gs->BakeMouldMoveToCooktop();
    // Lets the whole trip to the cooktop end first, so its movements do not mix with those of the
    // return.
    Seconds(2.6f);
    GameObject* cake = gm->snapperBakeParent;
    // The driver would normally hold this camera pose, but it never starts here. The values equal
    // the camera's place in the scene text.
    gm->openMouldCameraPos = {0, 12.3f, 5.7f};
    gm->openMouldCameraRot = {28, 180, 0};
    gm->EnterSoildColorPlane->SetActive(true);
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    gs->BakeMouldReturnOrigin(texture);
    // The cake becomes a child of the pan straight away, so it travels along until the lid has
    // opened.
    EXPECT_EQ(cake->transform()->parent(), gs->bakeMould->transform());
    Seconds(2.05f);
    ExpectNear(gs->bakeMould->transform()->position(), gs->originBakeMouldPos);
    EXPECT_FALSE(gs->cooktop->gameObject()->activeSelf());
    // The lid opens, then the cake leaves the pan for its flip.
    Seconds(0.85f);
    EXPECT_EQ(cake->transform()->parent(), nullptr);
    EXPECT_FALSE(gm->EnterSoildColorPlane->activeSelf());
    Seconds(1.0f);
    ExpectNear(cake->transform()->position(), {0, 11, 1.6f});
    // 6.9 seconds after the return began: the cake has finished its flip and lies level, the
    // camera has moved in, and the plate is already visible though still sliding.
    Seconds(2.0f + 1.0f);
    EXPECT_LT(engine::Quaternion::Angle(cake->transform()->rotation(), engine::Quaternion::identity()),
              0.05f);
    ExpectNear(engine::Camera::main()->transform()->position(), {0, 12.09f, 4.93f});
    EXPECT_TRUE(gs->bottomPad->activeSelf());
    Seconds(1.05f);
    // The plate slid in from the left and the pan out to the right.
    ExpectNear(gs->bottomPad->transform()->position(), gs->originBottomPadPos);
    ExpectNear(gs->bakeMould->transform()->position(), gs->originBakeMouldPos + Vector3{10, 0, 0});
}

TEST_F(Taiyaki, FinishedBakingSettlesTheShakingPart)
{
    MouldController* pan = gs->GetMould();
    ASSERT_NE(pan->shakeAni, nullptr);
    engine::Transform* part = pan->shakeAni->transform();
    // Leaves the part off centre and tilted, as if caught in the middle of a shake, so settling
    // has something to undo.
    part->SetLocalPosition({0.03f, 0.01f, 0});
    part->SetLocalEulerAngles({0, 0, 1.5f});
    pan->SnapperBakeFinish();
    EXPECT_TRUE(pan->SnapperFinishFx->activeSelf());
    // The part eases back and does not jump. The tolerance below is far smaller than the 0.03
    // offset, so a half-finished return would fail.
    Seconds(0.55f);
    ExpectNear(part->localPosition(), {0, 0, 0}, 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(part->localRotation(), engine::Quaternion::identity()), 0.01f);
}
