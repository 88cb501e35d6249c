// The stage operations that the phase machine calls, each doing the plain state steps of its stage: the
// phases it sets and the timers and flags it keeps. The stages' scene work (moulds, emitters, bottles,
// cameras) is not done here.
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "level/GameManager.h"
#include "sdk/SDKManager.h"

#include <algorithm>

using engine::Time;

void GameManager::InitEmitter() {}

void GameManager::CuiPiCurveInit()
{
    keyframs = animationCurve;
    length = static_cast<int>(keyframs.size());
}

void GameManager::StartOpenMould()
{
    SDKManager::LogDesignEvent("um_g_game_start", {"um_g_current_level", SavedProgress::GameLevel()});
    Invoke("ChooseMould", 0.4f, [this] { ChooseMould(); });
    gp = GamePhase::ChooseModel;
}

void GameManager::ChooseMould()
{
    isWinking = true;
    GuestsShow(false);
    if (engine::Camera* cam = engine::Camera::main())
    {
        openMouldCameraPos = cam->transform()->position();
        openMouldCameraRot = cam->transform()->eulerAngles();
    }
}

void GameManager::PourWaterStart()
{
    if (pourTime <= AddWaterMaxTime) isFirstPourWater = true;
}

void GameManager::PourWater()
{
    if (isFirstPourWater)
    {
        emitterTimer += Time::deltaTime;
        pourTime += Time::deltaTime;
    }
    if (curEmitterIndex < 0 || curEmitterIndex >= static_cast<int>(EmitterTimes.size())) return;
    float m = AddWaterMaxTime;
    float t = EmitterTimes[static_cast<size_t>(curEmitterIndex)];
    if (m > t)
    {
        if (pourTime > m)
            PourWaterUp();
        else if (pourTime > t && !isCanNextWater)
        {
            isCanNextWater = true;
            if (!emitterPosXZ.empty()) emitterPosXZ.erase(emitterPosXZ.begin());
        }
    }
    else if (m < t)
        engine::Log::Error("配置时间的最大值小于最小值");
    else if (pourTime > t && !isFinishPour)
    {
        if (!emitterPosXZ.empty()) emitterPosXZ.erase(emitterPosXZ.begin());
        isFinishPour = true;
        EnterCloseMould(false);
        if (!isFirstChooseWater) curEmitterIndex = std::min(curEmitterIndex + 1, 3);
    }
}

void GameManager::PourWaterUp()
{
    if (curEmitterIndex < 0 || curEmitterIndex >= static_cast<int>(EmitterTimes.size())) return;
    if (pourTime <= EmitterTimes[static_cast<size_t>(curEmitterIndex)]) return;
    EnterCloseMould(false);
    if (!isFirstChooseWater) curEmitterIndex += 1;
}

void GameManager::EnterCloseMould(bool)
{
    gp = GamePhase::Waiting;
}

void GameManager::MakeIceCreamStart() {}

void GameManager::MakeIceCream()
{
    timer += Time::deltaTime;
    if (timer > duration) timer = 0;
}

void GameManager::MakeIceCreamEnd(bool) {}

void GameManager::MakeIceCream_() {}

void GameManager::AddSeasoningStart()
{
    isAddSeasoning = true;
    curAddSeasonCount += 1;
    if (curAddSeasonCount >= AddSeasoningCount) gp = GamePhase::Waiting;
}

void GameManager::AddSeasoningDone()
{
    timer += Time::deltaTime;
    if (timer > duration) timer = 0;
}

void GameManager::AddSeasoningUp() {}

void GameManager::RayToSelectSeasoningBottle() {}

void GameManager::AddMcSeasoning() {}

void GameManager::AddMcSeasoningUp() {}

void GameManager::McShakingStart() {}

void GameManager::CameraShake() {}

void GameManager::McShakingUp() {}

void GameManager::LocateSpoon() {}

void GameManager::FreezeStart()
{
    SceneIncreaseFire(true);
    isReduceFreezing = false;
}

void GameManager::Freezing()
{
    timer += Time::deltaTime;
    if (timer > 0.1f) timer = 0;
    openMouldTimer += Time::deltaTime;
    if (openMouldTimer < openMouldMaxTimer)
    {
        float fraction = openMouldTimer / openMouldMaxTimer;
        if (IsMakePopsicle() && fraction > openMouldPerfectValue)
        {
            if (isIncreaseScale) return;
            isIncreaseScale = true;
        }
        if (openMouldFrontGoodValue - fraction < 0.01f) isCanOpenMould = true;
        return;
    }
    gp = GamePhase::Waiting;
    FreezingClick();
}

void GameManager::MouldShakeUp()
{
    isReduceFreezing = true;
}

void GameManager::FreezingClick()
{
    if (!isCanOpenMould) return;
    gp = GamePhase::FinishOpenMould;
}

void GameManager::InsertWood() {}

void GameManager::AddCuiPiStart() {}

void GameManager::AddCuiPi()
{
    curveTime += Time::deltaTime;
}

void GameManager::AddCuiPiUp()
{
    curveTime = 0;
}

void GameManager::SliceSnapperBake() {}

void GameManager::ReduceSnapperBakeTime()
{
    if (isReduceFreezing && openMouldTimer > 0) openMouldTimer -= Time::deltaTime;
}
