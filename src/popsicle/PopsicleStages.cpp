#include "popsicle/PopsicleStages.h"

#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/LevelDriver.h"
#include "popsicle/MouldSliderController.h"

using engine::PreferenceStore;

namespace
{
[[maybe_unused]] const bool registered = DessertStages::Register(
    TargetFood::Popsicle, [](LevelDriver& d) { return std::make_unique<PopsicleStages>(d); });
} // namespace

void PopsicleStages::InitStages()
{
    LevelDriver& d = driver;
    d.TakeOpenMouldWindow(false);
    d.bottle = d.jiangLiaoGuanPopsicle;
    d.InitEmitter();
    PreferenceStore::SetInt(G::GAME_SAUCE_TOUCH, 0);
    PreferenceStore::SetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f);
    PreferenceStore::SetFloat(G::GAME_CUR_CUIPI_SCORE, 0.0f);
    d.seasonings.clear();
    d.AddSeasoningCount = 70;
    d.CuiPiCurveInit();
}

void PopsicleStages::ReduceSnapperBakeTime()
{
    if (!driver.isReduceFreezing || driver.openMouldTimer <= 0) return;
    DessertStages::ReduceSnapperBakeTime();
    float fraction = driver.openMouldMaxTimer > 0 ? driver.openMouldTimer / driver.openMouldMaxTimer : 0.0f;
    driver.stageHud.sliderValue = fraction;
    MouldSliderController* slider =
        driver.tapPanel ? driver.tapPanel->GetComponentInChildren<MouldSliderController>(true) : nullptr;
    if (slider) slider->SetTimeValue(fraction);
}
