// The phase machine: the driver's frame step and the routing of every touch to the active stage.
#include "data/G.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/GameManager.h"

// The frame step: timers first, then touch input in the manner the current phase needs. It does
// nothing until the level has started, or when another GameManager has become the instance.
void GameManager::Update()
{
    if (instance != this || !isStarted) return;
    OnLineTimerUpgrade();
    clearTimer();
    CountTimerPlayAd();
    // The check stands after the timers, so they keep running when there is no input object.
    if (!userInput) return;
    switch (gp)
    {
    case GamePhase::PourWater:
    case GamePhase::AddCuiPi:
        // Pouring and dipping go on under the HUD: a finger there still counts.
        userInput->UserControl(true);
        break;
    case GamePhase::MakeCurveConeIceCream:
        userInput->UserControl(true);
        MakeIceCream_();
        // Runs on every frame of this phase, with or without a finger on the screen.
        break;
    case GamePhase::McChooseSpoon:
    case GamePhase::FinishOpenMould:
    case GamePhase::StartOpenSnapperBakeMould:
    case GamePhase::SliceSnapperBake:
        break;
    case GamePhase::Freezing:
        // Called on each frame of freezing, held or not, and before the touch that may add time
        // through Freezing.
        ReduceSnapperBakeTime();
        userInput->UserControl(false);
        break;
    default:
        userInput->UserControl(false);
        break;
    }
}

void GameManager::LateUpdate()
{
    if (instance == this && isStarted) RecordPhaseChange();
}

// Sends a new touch to the stage that gp names at this moment. A handler may change gp, so the
// move or end of the same touch can go to a different stage or to none.
void GameManager::ControlStart(engine::Vector2)
{
    switch (gp)
    {
    case GamePhase::StartOpenMould:
        StartOpenMould();
        break;
    case GamePhase::PourWater:
        HudPlacePouringHint();
        PourWaterStart();
        break;
    case GamePhase::MakeCurveConeIceCream:
        MakeIceCreamStart();
        break;
    case GamePhase::AddSeasoning:
        AddSeasoningStart();
        break;
    case GamePhase::AddMcSeasoning:
        HudHideChooseAnyDipBg();
        if (!isCanNotSelectNextBottle) RayToSelectSeasoningBottle();
        break;
    case GamePhase::McShaking:
        McShakingStart();
        break;
    case GamePhase::McLocateSpoon:
        LocateSpoon();
        break;
    case GamePhase::Freezing:
        FreezeStart();
        break;
    case GamePhase::InsertWood:
        InsertWood();
        break;
    case GamePhase::AddCuiPi:
        AddCuiPiStart();
        break;
    case GamePhase::SliceSnapperBake:
        SliceSnapperBake();
        break;
    default:
        break;
    }
}

void GameManager::ControlMove(engine::Vector2)
{
    switch (gp)
    {
    case GamePhase::PourWater:
        PourWater();
        break;
    case GamePhase::MakeCurveConeIceCream:
        MakeIceCream();
        break;
    case GamePhase::AddSeasoning:
        AddSeasoningDone();
        break;
    case GamePhase::AddMcSeasoning:
        AddMcSeasoning();
        break;
    case GamePhase::McShaking:
        CameraShake();
        break;
    case GamePhase::Freezing:
        Freezing();
        break;
    case GamePhase::AddCuiPi:
        // The flag is set before the popsicle is lowered, so a CuiPiGoUp still running gives up at
        // its next frame.
        isCuiPiMovingDown = true;
        AddCuiPi();
        break;
    default:
        break;
    }
}

// A finger that rests is handled like one that moves: pouring, freezing and dipping go on.
void GameManager::ControlStationary(engine::Vector2 pos)
{
    ControlMove(pos);
}

void GameManager::ControlEnd(engine::Vector2)
{
    switch (gp)
    {
    case GamePhase::PourWater:
        PourWaterUp();
        break;
    case GamePhase::MakeCurveConeIceCream:
        MakeIceCreamEnd(false);
        break;
    case GamePhase::AddSeasoning:
        AddSeasoningUp();
        break;
    case GamePhase::AddMcSeasoning:
        AddMcSeasoningUp();
        break;
    case GamePhase::McShaking:
        McShakingUp();
        break;
    case GamePhase::Freezing:
        FreezingUp();
        break;
    case GamePhase::AddCuiPi:
        // Must be cleared before AddCuiPiUp, which starts CuiPiGoUp; that routine quits as soon as
        // it sees the flag set.
        isCuiPiMovingDown = false;
        AddCuiPiUp();
        break;
    default:
        break;
    }
}

void GameManager::FreezingUp()
{
    MouldShakeUp();
    stages->FreezingUp();
    // Only a release past the start of the good window judges; an earlier one just stops the shaking. A
    // window without a time has nothing to wait for.
    float ratio = openMouldMaxTimer > 0 ? openMouldTimer / openMouldMaxTimer : 1.0f;
    if (ratio > openMouldFrontGoodValue)
    {
        stages->BeforeFreezingClick();
        FreezingClick();
    }
    SceneIncreaseFire(false);
}

// Watches the solver's contacts for the chocolate reaching the popsicle. It stores the touch that
// AddCuiPiUp requires before it accepts a dip, and starts the squeeze sound.
void GameManager::Solve_OnCollision(engine::FluidSolver&, const std::vector<engine::FluidContact>& contacts)
{
    if (gp != GamePhase::AddCuiPi) return;
    // The dip settles for half a second before contacts count; the clock is never reset afterwards.
    colliderTime += engine::Time::deltaTime;
    if (colliderTime <= colliderInterval) return;
    for (const engine::FluidContact& contact : contacts)
    {
        // Only near contacts with the body's collider count; those with other tags or none are
        // passed over.
        if (contact.distance >= 0.01f || !contact.collider || contact.collider->tag != "test") continue;
        // Reading first means the preference is written once and not for each contact.
        if (engine::PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH, 0) == 0)
            engine::PreferenceStore::SetInt(G::GAME_SAUCE_TOUCH, 1);
        // The touch is already stored by now, so the remaining contacts have nothing to add once
        // the sound has played.
        if (isSqueeze) break;
        isSqueeze = true;
        PlaySqueeze();
    }
}
