// Where the HUD reaches into the other subsystems' components: the result panel, the rate prompt, the
// upgrade button, the stage widgets it hosts and the level driver's button handlers. A link whose component
// is not in the game yet does nothing, so the HUD works on its own.
#include "audio/AudioManager.h"
#include "cone/TargetConeIceCreamSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/LevelDriver.h"
#include "popsicle/MouldSliderController.h"
#include "popsicle/TasteTipsGroupController.h"
#include "ui/DecorateSliderController.h"
#include "ui/RateGame.h"
#include "ui/ResultPanelUI.h"
#include "ui/SettingPanel.h"
#include "ui/TapPanel.h"
#include "ui/UnlockPanel.h"
#include "ui/UpgradeBtnControl.h"

namespace
{
template <class T> T* ComponentOf(engine::GameObject* go)
{
    return go ? go->GetComponentInChildren<T>(true) : nullptr;
}
} // namespace

// The result panel's own filling and coin shower belong to its component on `results`.
void TapPanel::LinkResultPanelOnInit()
{
    if (auto* panel = ComponentOf<ResultPanelUI>(results)) panel->OnInit();
}

void TapPanel::LinkResultPanelFlyCoin()
{
    if (auto* panel = ComponentOf<ResultPanelUI>(results)) panel->SettingLevelReward();
}

// Without a rate prompt nothing holds the next-level action back.
bool TapPanel::LinkRateGameIsDisplayPanel()
{
    RateGame* rate = rateGamePanel ? rateGamePanel->GetComponent<RateGame>() : nullptr;
    return rate && rate->IsDisplayPanel();
}

void TapPanel::LinkUpgradeStartUpdate()
{
    if (auto* control = ComponentOf<UpgradeBtnControl>(UpgradeCotrol)) control->StartUpdate();
}

void TapPanel::LinkUpgradeBtnUpdate()
{
    if (auto* control = ComponentOf<UpgradeBtnControl>(UpgradeCotrol)) control->UpgradeBtnUpdate();
}

bool TapPanel::LinkUpgradeIsDisabled() const
{
    auto* control = ComponentOf<UpgradeBtnControl>(UpgradeCotrol);
    return control && control->ubs == UpgradeBtnTag::disable;
}

void TapPanel::LinkSetTasteTipIcon(const std::string& tastePath)
{
    if (auto* tips = ComponentOf<TasteTipsGroupController>(tasteTipsGroup)) tips->SetIcon(tastePath);
}

void TapPanel::LinkSetTasteTipFill(float value)
{
    if (auto* tips = ComponentOf<TasteTipsGroupController>(tasteTipsGroup)) tips->SetFillValue(value);
}

float TapPanel::LinkGetTasteTipFill() const
{
    auto* tips = ComponentOf<TasteTipsGroupController>(tasteTipsGroup);
    return tips ? tips->GetFillValue() : 0.0f;
}

void TapPanel::LinkSetMouldSliderTime(float timeValue)
{
    if (auto* slider = ComponentOf<MouldSliderController>(OpenMouldSliderParent))
        slider->SetTimeValue(timeValue);
}

// The decoration bar's routine and percentage belong to its DecorateSliderController.
void TapPanel::LinkStartStopLocate()
{
    if (auto* slider = ComponentOf<DecorateSliderController>(decorateSliderController))
        slider->StartRoutine(slider->StopLocate());
}

float TapPanel::LinkDecorateCurPercent() const
{
    auto* slider = ComponentOf<DecorateSliderController>(decorateSliderController);
    return slider ? slider->GetCurPercent() : 0.0f;
}

// The cream machine's levers take the taste colours when the first taste row is filled.
void TapPanel::LinkSetLeverColor(int index, const engine::Color& color)
{
    if (LevelDriver* gm = Driver()) gm->LeverSetColor(index, color);
}

// The cone's target picture colours its own swirl (TargetConeIceCreamSetting).
void TapPanel::LinkInitTargetCone(engine::GameObject* target)
{
    auto* setting = target ? target->GetComponentInChildren<TargetConeIceCreamSetting>(true) : nullptr;
    if (!setting)
    {
        engine::Log::Error("The cone's target picture " + (target ? target->name : std::string("(none)")) +
                           " has no TargetConeIceCreamSetting");
        return;
    }
    setting->InitVertexColor(levelData.targetConeColorIds, levelData.targetConeLengths);
}

void TapPanel::LinkPauseLoopSounds()
{
    if (AudioManager* audio = AudioManager::instance) audio->PauseLoopSfx();
}

// ---- Buttons: each press goes to the level driver's handler ----

void TapPanel::OnModelButtonClick(int index)
{
    if (LevelDriver* gm = Driver()) gm->ChooseModelButtonOnClick(index);
}

void TapPanel::OnTasteButtonClick(int index)
{
    if (LevelDriver* gm = Driver()) gm->ChooseWaterButtonOnClick(index);
}

void TapPanel::OnSeasoningButtonClick(int index)
{
    if (LevelDriver* gm = Driver()) gm->ChooseSeasoningButtonOnClick(index);
}

void TapPanel::OnGlassButtonClick(int index)
{
    if (LevelDriver* gm = Driver()) gm->ChooseGlassButtonOnClick(index);
}

void TapPanel::OnSpoonButtonClick(int index)
{
    if (LevelDriver* gm = Driver()) gm->ChooseSpoonButtonOnClick(index);
}

// The to-next button ends the toppings and closes the mould.
void TapPanel::OnToNextClick()
{
    if (LevelDriver* gm = Driver()) gm->InvokePlayBack();
}

void TapPanel::OnToAddSeasoningClick()
{
    if (LevelDriver* gm = Driver()) gm->AddSeasoning();
}

// The dip's done button.
void TapPanel::OnToAddCuiPiClick()
{
    if (LevelDriver* gm = Driver()) gm->AddCuiPiFinish_();
}

void TapPanel::OnToShakeClick()
{
    if (LevelDriver* gm = Driver()) gm->ChooseToShakeBtn();
}

void TapPanel::OnResetClick()
{
    if (LevelDriver* gm = Driver()) gm->BtnOnClickRetryLevel();
}

// Skipping a reward level plays the same level number as an ordinary level.
void TapPanel::OnSkipClick()
{
    if (LevelDriver* gm = Driver()) gm->BtnOnClickNextLevel();
}

void TapPanel::OnFinishOpenClick()
{
    if (LevelDriver* gm = Driver()) gm->FreezingClick();
}

void TapPanel::OnGoUpgradeClick()
{
    if (LevelDriver* gm = Driver()) gm->BtnOnClickUpgradeScene();
}

void TapPanel::OnCancelUpgradeClick()
{
    if (LevelDriver* gm = Driver()) gm->BtnOnClickUpgradeCancel();
}

void TapPanel::OnShopClick()
{
    UnlockPanel::ChangeShopScene();
}

void TapPanel::OnSettingClick()
{
    if (auto* panel = ComponentOf<SettingPanel>(gameObject())) panel->SettingBtnOnClick();
}
