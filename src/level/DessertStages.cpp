/*
 * Carries a level from the end of the pour to the open mould. Control runs from AddSeasoning to
 * CloseMould, then through a timed routine to InsertWood and the Freezing phase, where each held
 * frame adds to openMouldTimer until FreezingClick opens the mould. Flags, timers and phase live
 * in the LevelDriver, so an override in a dessert class works on the same state, and the one-way
 * steps set a driver flag before acting so that they run once. A dessert must be registered before
 * Create is called for it, or the base stages are made.
 */
#include "level/DessertStages.h"

#include "audio/Haptics.h"
#include "data/L.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "level/LevelDriver.h"
#include "level/StageSteps.h"
#include "popsicle/ModelController.h"
#include "sdk/SDKManager.h"

#include <algorithm>
#include <array>

using engine::PreferenceStore;
using engine::Time;
using engine::Tween;

namespace
{
std::array<DessertStages::Factory, 4>& Factories()
{
    // A local static is built on first use, so Register can run from static initialisers in other
    // source files whatever order they start in.
    static std::array<DessertStages::Factory, 4> factories;
    return factories;
}
} // namespace

bool DessertStages::Register(TargetFood food, Factory factory)
{
    // The enum value is the index, so it must stay below 4; a second registration for the same
    // dessert replaces the first.
    Factories()[static_cast<size_t>(food)] = std::move(factory);
    return true;
}

std::unique_ptr<DessertStages> DessertStages::Create(TargetFood food, LevelDriver& driver)
{
    const Factory& make = Factories()[static_cast<size_t>(food)];
    return make ? make(driver) : std::make_unique<DessertStages>(driver);
}

void DessertStages::ReduceSnapperBakeTime()
{
    // Counts down only after MouldShakeUp has set isReduceFreezing and until FreezeStart clears
    // it. The timer stops at 0: with 0.02 left and a frame of 0.03 it becomes 0, not -0.01.
    if (!driver.isReduceFreezing || driver.openMouldTimer <= 0) return;
    driver.openMouldTimer = std::max(0.0f, driver.openMouldTimer - engine::Time::deltaTime);
}

void DessertStages::AddSeasoning()
{
    LevelDriver& d = driver;
    if (d.isAddSeasoningDone) return;
    d.isAddSeasoningDone = true;
    for (engine::GameObject* marker : d.tasteInstructions)
        stages::SetActive(marker, false);
    d.HudShowTipGroup(false);
    Tween::PlayBackwards(G::ChooseWater);
    AfterPour();
    d.HudShowToAddSeasoning(false);
}

void DessertStages::CloseMould()
{
    LevelDriver& d = driver;
    if (d.isCloseMoulding) return;
    if (d.curAddSeasonCount > 0)
        SDKManager::LogDesignEvent("um_g_add_seasoning", {"um_g_current_level", stages::Level(),
                                                          "um_g_seasoning_count", d.curAddSeasonCount});
    if (d.os) d.os->isEnabled = false;
    d.isCloseMoulding = true;
    Tween::PlayBackwards(G::AddSeasoning);
    Tween::PlayBackwards(G::OpenMould);
    d.gp = GamePhase::CloseMould;
    stages::Sfx(&AudioManager::closeBox);
    d.Host().StartRoutine(CloseMouldSequence());
    d.HudShowToNext(false);
}

engine::Routine DessertStages::CloseMouldSequence()
{
    engine::Component& host = driver.Host();
    co_await stages::After(host, 0.7f);
    HideToNextBtn();
    co_await stages::After(host, 0.1f);
    EnterFreezing();
    PlayCloseFx();
    co_await stages::After(host, 0.6f);
    InsertWood();
}

void DessertStages::PlayCloseFx() {}

void DessertStages::HideToNextBtn()
{
    driver.HudShowToNext(false);
}

void DessertStages::EnterFreezing()
{
    if (engine::Camera* cam = engine::Camera::main())
    {
        // Both tweens are offsets from the current pose, so a second run would shift the camera
        // twice; isCloseMoulding lets CloseMould start the sequence once.
        Tween::LocalMove(cam->transform(), {0.06f, 0.76f, -0.03f}, 0.5f).SetRelative();
        Tween::LocalRotate(cam->transform(), {4.3f, 0, 0}, 0.5f, engine::RotateMode::LocalAxisAdd);
    }
}

void DessertStages::InsertWood()
{
    LevelDriver& d = driver;
    if (d.isWoodInserted) return;
    d.isWoodInserted = true;
    d.HudShowToNext(false);
    if (d.modelController) d.modelController->SetRegionType(0);
    d.Host().StartRoutine(InsertWoodSequence());
    d.DestoryEmitters();
}

engine::Routine DessertStages::InsertWoodSequence()
{
    EnterFreezingPhase();
    co_return;
}

void DessertStages::EnterFreezingPhase()
{
    driver.gp = GamePhase::Freezing;
    driver.HudShowHoldHint(true, L::_("HOLD TO FREEZE"));
}

void DessertStages::FreezeStart()
{
    driver.SceneIncreaseFire(true);
    driver.isReduceFreezing = false;
}

void DessertStages::Freezing()
{
    LevelDriver& d = driver;
    d.timer += Time::deltaTime;
    if (d.timer > 0.1f)
    {
        Haptics::Feedback(0.5f);
        d.timer = 0;
    }
    // The sound plays on a frame that finds audioTimer at 0.7; the timer then runs down and is put
    // back to 0.7, so a long hold repeats it about every 0.7 s.
    if (d.audioTimer >= 0.7f) stages::Sfx(&AudioManager::mouldShake);
    d.audioTimer -= Time::deltaTime;
    if (d.audioTimer <= 0) d.audioTimer = 0.7f;
    d.HudShowHoldHint(false);

    d.openMouldTimer += Time::deltaTime;
    if (d.openMouldTimer < d.openMouldMaxTimer)
    {
        float fraction = d.openMouldTimer / d.openMouldMaxTimer;
        if (!ShowFreezingProgress(fraction)) return;
        // With a front mark of 0.6 and a maximum of 4 s, the mould may open once the fraction
        // passes 0.59, after 2.36 s.
        if (d.openMouldFrontGoodValue - fraction < 0.01f) d.isCanOpenMould = true;
        MouldShake();
        return;
    }
    // The time is up: the mould opens whatever marks the frame skipped or the window's order.
    d.isCanOpenMould = true;
    d.gp = GamePhase::Waiting;
    FreezingClick();
}

void DessertStages::StopShaking()
{
    if (engine::GameObject* pos = driver.MouldShakePos)
    {
        pos->transform()->SetPosition(driver.mouldOriginPos);
        pos->transform()->SetRotation(engine::Quaternion::identity());
    }
}

void DessertStages::MouldShakeUp()
{
    driver.isReduceFreezing = true;
    StopShaking();
}

engine::Routine DessertStages::ShakeHaptics()
{
    float clock = 0;
    while (driver.gp == GamePhase::Freezing)
    {
        clock += Time::deltaTime;
        if (clock > 0.1f)
        {
            Haptics::Feedback(0.5f);
            clock = 0;
        }
        co_await engine::WaitForSeconds{0};
    }
}

void DessertStages::EnterFinishOpenMould()
{
    driver.isCanOpenMould = true;
    driver.HudShowFinishBtn(true);
}

void DessertStages::FreezingClick()
{
    LevelDriver& d = driver;
    // A maximum of 0 or less counts as full and avoids the division. The last frame can overshoot,
    // 4.02 of 4 s giving 1.005, so the celebration gets at most 1.
    float a = d.openMouldMaxTimer > 0 ? d.openMouldTimer / d.openMouldMaxTimer : 1.0f;
    StopShaking();
    d.HudShowFinishBtn(false);
    if (!d.isCanOpenMould) return;
    // One opening per level: a late release after the automatic opening would judge a second time.
    if (d.isMouldOpened) return;
    d.isMouldOpened = true;

    d.HudShowSlider(false);
    OpenAfterJudging();
    d.gp = GamePhase::FinishOpenMould;
    d.HudCelebration(std::min(a, 1.0f));
    SDKManager::LogDesignEvent("um_g_open_mould",
                               {"um_g_current_level", stages::Level(), "um_g_event_status", "Success"});
}
