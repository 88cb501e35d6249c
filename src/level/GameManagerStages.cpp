// The stage operations of the other desserts that the phase machine calls; each keeps the plain state
// steps of its stage until its dessert's stages are built. The popsicle's stages live in
// GameManagerMould, GameManagerPour, GameManagerSeasoning, GameManagerFreeze and GameManagerDip.
#include "engine/core/Time.h"
#include "level/GameManager.h"
#include "popsicle/MouldSliderController.h"
#include "sundae/SundaeStages.h"

#include <algorithm>

using engine::Time;

void GameManager::MakeIceCreamStart() {}

void GameManager::MakeIceCream()
{
    timer += Time::deltaTime;
    if (timer > duration) timer = 0;
}

void GameManager::MakeIceCreamEnd(bool) {}

void GameManager::MakeIceCream_() {}

void GameManager::RayToSelectSeasoningBottle()
{
    if (sundaeStages) sundaeStages->RayToSelectSeasoningBottle();
}

void GameManager::AddMcSeasoning()
{
    if (sundaeStages) sundaeStages->AddMcSeasoning();
}

void GameManager::AddMcSeasoningUp()
{
    if (sundaeStages) sundaeStages->AddMcSeasoningUp();
}

void GameManager::McShakingStart()
{
    if (sundaeStages) sundaeStages->McShakingStart();
}

void GameManager::CameraShake()
{
    if (sundaeStages) sundaeStages->CameraShake();
}

void GameManager::McShakingUp()
{
    if (sundaeStages) sundaeStages->McShakingUp();
}

void GameManager::ChooseToShakeBtn()
{
    if (sundaeStages) sundaeStages->ChooseToShakeBtn();
}

void GameManager::LocateSpoon() {}

void GameManager::SliceSnapperBake() {}

void GameManager::ReduceSnapperBakeTime()
{
    if (!isReduceFreezing || openMouldTimer <= 0) return;
    openMouldTimer = std::max(0.0f, openMouldTimer - Time::deltaTime);
    float fraction = openMouldMaxTimer > 0 ? openMouldTimer / openMouldMaxTimer : 0.0f;
    if (IsMakePopsicle())
    {
        stageHud.sliderValue = fraction;
        if (MouldSliderController* slider = HudSlider()) slider->SetTimeValue(fraction);
    }
}
