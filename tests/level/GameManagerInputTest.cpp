// The phase machine: which phases read input, how touches over the HUD count, the dispatch of finger
// down, held and up, and the fluid collision handler.
#include "LevelSceneFixture.h"
#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidSolver.h"

using engine::Input;
using engine::PreferenceStore;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using leveltest::LevelScene;

namespace
{
/// A HUD button over the lower-left 100 x 100 pixels.
bool OverHudButton(Vector2 p)
{
    return p.x < 100 && p.y < 100;
}

// Both coordinates must be under 100 to count as the HUD, so these two points lie clearly on
// either side.
constexpr Vector2 kOnButton{50, 50};
constexpr Vector2 kOnScene{375, 700};

// The tests put the driver into a phase by hand, feed mouse or touch input, step frames and read
// the driver's timers. Whether a press counts as being over the HUD depends only on its position,
// through OverHudButton.
class PhaseMachine : public LevelScene
{
protected:
    void SetUp() override
    {
        LevelScene::SetUp();
        LoadToFirstTap();
        Input::pointerOverUI = OverHudButton;
    }
    void Press(Vector2 at)
    {
        Input::SetPointer(at);
        Frames(1); // the pointer arrives before the press
        // No frame runs after this, so the press is first seen in the caller's next Frames call
        // and the expected times count from there. Release works the same way.
        Input::SetButton(0, true);
    }
    void Release() { Input::SetButton(0, false); }
    /// Enters a phase directly, as the stage before it would.
    void Enter(GamePhase phase)
    {
        gm()->gp = phase;
        // With a window of 4 seconds the good mark at 0.5 falls at 2 seconds and the perfect mark
        // at 0.7 at 2.8. The timer itself is not reset here.
        gm()->openMouldMaxTimer = 4.0f;
        gm()->openMouldFrontGoodValue = 0.5f;
        gm()->openMouldPerfectValue = 0.7f;
        // Far longer than any pour in these tests, so a region does not fill up and change the
        // phase midway.
        gm()->EmitterTimes = {10, 10, 10};
        gm()->AddWaterMaxTime = 20;
    }
};

TEST_F(PhaseMachine, PressOnAHudButtonStartsNoFreezingButPours)
{
    Enter(GamePhase::Freezing);
    Press(kOnButton);
    Frames(10);
    Release();
    Frames(1);
    EXPECT_FLOAT_EQ(gm()->openMouldTimer, 0.0f) << "input over the HUD is left to the HUD while freezing";
    EXPECT_EQ(gm()->gp, GamePhase::Freezing);

    Enter(GamePhase::PourWater);
    Press(kOnButton);
    Frames(10);
    EXPECT_TRUE(gm()->isFirstPourWater);
    // With the mouse all ten frames count, the press frame included. A touch's first frame only
    // starts the pour, as RestingFingerKeepsPouring shows.
    EXPECT_NEAR(gm()->pourTime, 10 * kFrame, 1e-4f) << "pouring takes the finger wherever it is";
}

TEST_F(PhaseMachine, PressOnTheSceneFreezesWhileHeld)
{
    Enter(GamePhase::Freezing);
    Press(kOnScene);
    Frames(15);
    EXPECT_NEAR(gm()->openMouldTimer, 15 * kFrame, 1e-4f);
    EXPECT_FALSE(gm()->isReduceFreezing);
}

TEST_F(PhaseMachine, RestingFingerKeepsPouring)
{
    Enter(GamePhase::PourWater);
    Input::FeedTouches({Touch{1, kOnScene, {}, TouchPhase::Began}});
    Frames(30); // the finger is reported once and rests from then on: one start, then 29 frames held
    EXPECT_NEAR(gm()->pourTime, 29 * kFrame, 1e-4f);
    Input::FeedTouches({Touch{1, kOnScene, {}, TouchPhase::Ended}});
    Frames(1);
    EXPECT_EQ(gm()->gp, GamePhase::PourWater) << "a release before the region's time keeps the phase";
}

TEST_F(PhaseMachine, SomePhasesReadNoInputAtAll)
{
    for (GamePhase phase : {GamePhase::McChooseSpoon, GamePhase::FinishOpenMould,
                            GamePhase::StartOpenSnapperBakeMould, GamePhase::SliceSnapperBake})
    {
        SCOPED_TRACE(GamePhaseName(phase));
        // Waiting does read input, so it is used to park a known position in the adapter. If the
        // phase under test read anything, the press at another point would overwrite it.
        Enter(GamePhase::Waiting);
        Input::SetPointer({200, 300});
        Frames(1);
        ASSERT_EQ(gm()->GetUserInput()->GetScreenPos(), (Vector2{200, 300}));
        Enter(phase);
        Press(kOnScene);
        Frames(5);
        Release();
        Frames(1);
        EXPECT_EQ(gm()->GetUserInput()->GetScreenPos(), (Vector2{200, 300})) << "the adapter was not read";
        EXPECT_EQ(gm()->gp, phase);
    }
}

TEST_F(PhaseMachine, FirstTapOpensTheMouldButNotFromTheHud)
{
    Press(kOnButton);
    Frames(3);
    Release();
    Frames(1);
    EXPECT_EQ(gm()->gp, GamePhase::StartOpenMould);
    // The same press away from the button is accepted within one frame, so the earlier refusal was
    // due to the position alone.
    Press(kOnScene);
    Frames(1);
    EXPECT_EQ(gm()->gp, GamePhase::ChooseModel);
    Release();
    Seconds(0.5f);
    EXPECT_TRUE(gm()->isWinking) << "the mould choice stops the guest's idle face";
}

TEST_F(PhaseMachine, ReleaseBeforeTheGoodWindowOnlyStopsTheShake)
{
    Enter(GamePhase::Freezing);
    Press(kOnScene);
    Seconds(1.5f); // 0.375 of the window: before the front good mark at 0.5
    Release();
    Frames(1);
    EXPECT_EQ(gm()->gp, GamePhase::Freezing);
    EXPECT_TRUE(gm()->isReduceFreezing);
    float released = gm()->openMouldTimer;
    Seconds(0.5f);
    EXPECT_LT(gm()->openMouldTimer, released) << "the timer runs back while the finger is up";

    Press(kOnScene);
    // The second hold continues from what the run-back left. Another 1.5 seconds from zero would
    // again give only 0.375, so passing 0.5 depends on that remainder.
    Seconds(1.5f);
    ASSERT_GT(gm()->openMouldTimer / gm()->openMouldMaxTimer, 0.5f);
    Release();
    Frames(1);
    EXPECT_EQ(gm()->gp, GamePhase::FinishOpenMould) << "a release past the mark judges the opening";
}

TEST_F(PhaseMachine, DipFollowsTheFinger)
{
    Enter(GamePhase::AddCuiPi);
    Press(kOnButton); // the dip takes the finger over the HUD too
    Frames(3);
    EXPECT_TRUE(gm()->isCuiPiMovingDown);
    EXPECT_GT(gm()->curveTime, 0.0f);
    Release();
    Frames(1);
    EXPECT_FALSE(gm()->isCuiPiMovingDown);
    // The dip's clock drops to zero at once on release, unlike the freezing timer, which runs back
    // gradually.
    EXPECT_FLOAT_EQ(gm()->curveTime, 0.0f);
}

TEST_F(PhaseMachine, FingersRouteLikeTheMouse)
{
    Enter(GamePhase::Freezing);
    Input::FeedTouches({Touch{1, kOnButton, {}, TouchPhase::Began}});
    Frames(5);
    EXPECT_FLOAT_EQ(gm()->openMouldTimer, 0.0f) << "a finger on the HUD does not freeze";
    // The finger slides off the button without a new Began, and freezing starts. The HUD test
    // therefore follows the current position and not the place where the touch began.
    Input::FeedTouches({Touch{1, kOnScene, {}, TouchPhase::Moved}});
    Frames(5);
    EXPECT_GT(gm()->openMouldTimer, 0.0f);
}

/// Contacts as the fluid solver reports them, against a collider of the given tag.
class CollisionHandler : public LevelScene
{
protected:
    void SetUp() override
    {
        LevelScene::SetUp();
        LoadToFirstTap();
        // Only contacts with a collider tagged "test" count as a touch; "bucket" stands for
        // everything else.
        dip.tag = "test";
        other.tag = "bucket";
    }
    void Raise(std::vector<engine::FluidContact> contacts, float frameTime)
    {
        // The handler adds deltaTime to its settling clock, so it has to be set before the call.
        engine::Time::deltaTime = frameTime;
        gm()->Solve_OnCollision(solver, contacts);
    }
    engine::FluidContact Touching(const engine::FluidCollider& c, float distance = 0.0f)
    {
        engine::FluidContact contact;
        // The contact keeps only the collider's address, which is why the colliders are fixture
        // members that outlive the call.
        contact.collider = &c;
        contact.distance = distance;
        return contact;
    }
    engine::FluidSolver solver;
    engine::FluidCollider dip, other;
};

TEST_F(CollisionHandler, FirstTouchOfThePopsicleAfterTheSettlingTime)
{
    gm()->gp = GamePhase::AddCuiPi;
    Raise({Touching(dip)}, 0.25f);
    // The clock now stands at exactly 0.5, and this touch still does not count.
    Raise({Touching(dip)}, 0.25f);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 0) << "nothing counts in the first half second";
    EXPECT_FALSE(gm()->isSqueeze);

    // The clock reaches 0.6, so time no longer blocks the touch. What does is the tag of the first
    // contact and the 0.02 gap of the second.
    Raise({Touching(other), Touching(dip, 0.02f)}, 0.1f);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 0)
        << "another collider, or a gap of 0.01 or more";
    // The foreign contact comes first in the list, so the handler has to look past it to find the
    // one that counts.
    Raise({Touching(other), Touching(dip, 0.005f)}, 0.01f);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 1);
    EXPECT_TRUE(gm()->isSqueeze);
    EXPECT_GT(gm()->colliderTime, 0.5f) << "the settling clock is never reset";
}

TEST_F(CollisionHandler, OnlyTheDipPhaseListens)
{
    gm()->gp = GamePhase::Freezing;
    // Adds up to 1.25 seconds, well beyond the settling time, so only the phase can be holding the
    // touch back.
    for (int i = 0; i < 5; ++i)
        Raise({Touching(dip)}, 0.25f);
    EXPECT_FLOAT_EQ(gm()->colliderTime, 0.0f);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 0);
}

// Covers the subscription that CollisionHandler bypasses: contacts come from a real solver step.
// It has no fixture, so it sets up the store, data file and log echo itself and restores the last
// two at the end.
TEST(CollisionSubscription, TheDriverListensToItsSolverWhileEnabled)
{
    engine::Log::SetEcho(false);
    PreferenceStore::OpenInMemory();
    sweet::test::TempDir dir;
    std::ofstream(dir / "data.json") << leveltest::TenLevels().dump();
    DataCenter::SetOverrideFile(dir / "data.json");
    {
        engine::Engine e;
        engine::FluidSolver solver;
        // Without gravity the particle stays just outside the sphere, at 0.55 from the centre
        // against a radius of 0.5, so each of the steps can report the contact.
        solver.gravity = engine::Vector3::zero();
        solver.SetContactOffset(0.005f);
        engine::FluidCollider body;
        body.tag = "test";
        body.SetSphere(0.5f);
        solver.AddCollider(&body);
        engine::FluidActor* actor = solver.CreateActor(engine::FluidMaterial{}, 4);
        actor->AddParticle({0, 0.55f, 0}, engine::Vector3::zero(), engine::Color::white());

        engine::GameObject* go = engine::GameObject::Create("GameManager");
        // Kept inactive while the component is added, so that os is assigned before the driver is
        // enabled and subscribes to it.
        go->SetActive(false);
        auto* gm = go->AddComponent<GameManager>();
        gm->os = &solver;
        go->SetActive(true); // created and enabled: it subscribes
        gm->gp = GamePhase::AddCuiPi;
        // Already past the half second, so a single step is enough for a touch to count.
        gm->colliderTime = 1.0f;
        solver.Step(1.0f / 30.0f);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 1);

        // Cleared so that a later 1 can only come from a new contact.
        PreferenceStore::SetInt(G::GAME_SAUCE_TOUCH, 0);
        gm->SetEnabled(false);
        solver.Step(1.0f / 30.0f);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 0) << "a disabled driver stops listening";
        gm->SetEnabled(true);
        solver.Step(1.0f / 30.0f);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH), 1);
        // The solver is a local declared after the engine and is destroyed before it. The driver
        // must go first, while its os pointer is still valid.
        engine::GameObject::DestroyImmediate(go);
        // The body is destroyed before the solver that holds its address, so it is taken out
        // beforehand.
        solver.RemoveCollider(&body);
    }
    DataCenter::SetOverrideFile({});
    engine::Log::SetEcho(true);
}
} // namespace
