#include "taiyaki/TaiyakiStages.h"

#include "audio/AudioManager.h"
#include "data/G.h"
#include "desserts/CooktopSetting.h"
#include "desserts/GameScene.h"
#include "desserts/MouldController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "level/LevelDriver.h"

#include <string>

namespace
{
[[maybe_unused]] const bool registered = DessertStages::Register(
    TargetFood::SnapperBake, [](LevelDriver& d) { return std::make_unique<TaiyakiStages>(d); });

MouldController* SceneMould()
{
    return GameScene::instance ? GameScene::instance->GetMould() : nullptr;
}
} // namespace

void TaiyakiStages::InitStages()
{
    LevelDriver& d = driver;
    const std::vector<float>& limit = d.levelData->openMouldLimit;
    int k = limit.empty() ? 0 : static_cast<int>(limit[0]);
    if (limit.empty())
        engine::Log::Error("Taiyaki recipe " + std::to_string(d.levelData->id) +
                           " has no openMouldLimit; no bake window");
    if (GameScene* gs = GameScene::instance; gs && gs->GetCooktop())
        gs->GetCooktop()->InitBakeProgressTexture(k);
    if (const SnapperBakeMouldLimit* bake = G::dc.gd->snapperBakeMouldLimitsDict.Get(k))
    {
        d.openMouldFrontGoodValue = bake->openMouldFrontGoodValue;
        d.openMouldPerfectValue = bake->openMouldPerfectValue;
        d.openMouldFailValue = bake->openMouldFailValue;
    }
    else if (!limit.empty())
        engine::Log::Error("Taiyaki recipe " + std::to_string(d.levelData->id) + " names bake window " +
                           std::to_string(k) + ", which snapperBakeMouldLimits lacks");
    d.bottle = d.jiangLiaoGuanSnapper;
}

void TaiyakiStages::FreezingUp()
{
    MouldController* mould = SceneMould();
    if (mould && mould->shakeAni) mould->shakeAni->SetEnabled(false);
    if (AudioManager* audio = AudioManager::instance)
    {
        audio->StopSfx(audio->smallFire1);
        audio->StopLoopSfx(audio->smallFire2);
    }
}

void TaiyakiStages::BeforeFreezingClick()
{
    if (MouldController* mould = SceneMould()) mould->SnapperBakeFinish();
}
