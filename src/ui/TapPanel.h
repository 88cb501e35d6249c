#pragma once

#include "data/LevelData.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenHandle.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class LevelDriver;
class SetContentByLanguage;
struct RewardLevel;

/// The level's overlay: level and coin counters, the pulsing prompt, the rows of choice buttons, the
/// "next"-type buttons between stages, the taste-tips bar, the open-mould slider, the fail panel, the result
/// panel host, the reward-level banner and the scene-upgrade buttons. The level driver calls it at each stage
/// and shows or hides its child objects directly.
class TapPanel : public engine::Component
{
public:
    /// The HUD of the current level scene.
    static inline TapPanel* instance = nullptr;

    engine::GameObject* results = nullptr;
    engine::GameObject* EmitterButtons = nullptr;
    engine::GameObject* ModelButtons = nullptr;
    engine::GameObject* SeasoningButtons = nullptr;
    engine::GameObject* GlassButtons = nullptr;
    engine::GameObject* SpoonButtons = nullptr;
    engine::GameObject* targetFoodBg = nullptr;
    engine::GameObject* HoldToOpen = nullptr;
    engine::GameObject* emitterTag = nullptr;
    engine::GameObject* gapFiller = nullptr;
    engine::GameObject* tasteTipsGroup = nullptr;
    engine::GameObject* Coin = nullptr;
    engine::GameObject* Level = nullptr;
    engine::GameObject* OpenMouldSliderParent = nullptr;
    engine::GameObject* failPanel = nullptr;
    engine::GameObject* FinishOpenBtn = nullptr;
    engine::GameObject* ShopButton = nullptr;
    engine::GameObject* rewardPanel = nullptr;
    engine::GameObject* vipT = nullptr;
    engine::Image* finger = nullptr;
    engine::Image* mask = nullptr;
    engine::Image* VipImage = nullptr;
    engine::Image* decorationTipBg = nullptr;
    engine::Image* chooseAnyDipBg = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* tasteTips = nullptr;
    engine::Text* modelTips = nullptr;
    engine::Text* glassTips = nullptr;
    engine::Text* spoonTips = nullptr;
    engine::Text* holdToHeat = nullptr;
    engine::Text* holdToFreeze = nullptr;
    engine::Text* rotateToStir = nullptr;
    engine::Button* toNextBtn = nullptr;
    engine::Button* toAddSeasoningBtn = nullptr;
    engine::Button* toAddCuiPiBtn = nullptr;
    engine::Button* resetBtn = nullptr;
    engine::Button* toShakeBtn = nullptr;
    engine::Button* skipIt = nullptr;
    LevelData levelData;
    engine::Animator* coinsAnim = nullptr;
    float shakeBtnDeltaX = 0;
    engine::Vector3 cameraCenterToModelDelta;
    engine::GameObject* churnSliderController = nullptr;    // holds the stir bar's ChurnSliderController
    engine::GameObject* decorateSliderController = nullptr; // holds the DecorateSliderController
    engine::TweenHandle toButtonTween;
    engine::GameObject* unlockPanel = nullptr;
    engine::GameObject* CancelBtn = nullptr;
    engine::GameObject* GoUpgradeBtn = nullptr;
    engine::GameObject* ResetBtn = nullptr;
    engine::GameObject* SettingBtn = nullptr;
    engine::GameObject* TipsImg = nullptr;
    engine::GameObject* UpgradeCotrol = nullptr; // holds the UpgradeBtnControl
    engine::GameObject* rateGamePanel = nullptr; // holds the RateGame
    SetContentByLanguage* setContent = nullptr;
    std::string popsicleTasteButtonBg;    // sprite path
    std::string snapperBakeTasteButtonBg; // sprite path
    bool isMakePopsicle = false;
    bool isMakeSnapperBake = false;
    bool isMakeMcFlurry = false;
    bool isMakeConeIceCream = false;
    engine::Vector3 shakeBtnOriginPos;
    std::vector<int> rewardLevelPopsicleLst;

    // Life cycle.
    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Builds the HUD for the level; the driver calls it once from its start-up.
    void OnInit();

    // Choice-button rows (TapPanelRows.cpp).
    void InitModelUI();
    void InitSeasoningUI();
    void InitPopsicleUI(int index);
    void InitGlassUI();
    void InitSpoonUI();
    std::string GetSpriteName(engine::GameObject* buttonGroup, int index) const;

    // Taste tips, sliders and prompts.
    void TasteTipsGroupShow(bool isShown);
    void SettingTasteTipIcon(const std::string& tastePath);
    void SettingTastTipFillValue(float value);
    float GetTasteTipsFillValue() const;
    void SettingOpenMouldTimeSlider(float timeValue);
    void ToggleHoldToHeat(bool isShown);
    void EmitterTagEnable(bool isOn);
    /// Puts the pouring marker over the driver's emitter tag point as the main camera sees it.
    void PlaceEmitterTag();
    void shouCuiPiOperate();
    float StopLocateAndGetPercent();

    // "Next"-type buttons.
    void toAddSeasoning(bool isCome);
    void toAddCuiPi(bool isCome);
    void toNext(bool isCome);
    void toShake(bool isCome);
    void ClickButtonAni(engine::GameObject* parent);

    // Result, coins and the reward level.
    void OnResult();
    void SetCoins(bool play);
    void ResultPanelFlyCoin();
    bool isNextOnClick();
    void StartGame();

    // Scene-upgrade buttons.
    void IsInitGoUpgradeBtn();
    /// The scene-upgrade and shop buttons, offered only before the first tap of a level.
    void ShowUpgradeAndShop(bool isShown);
    void InitActiveTips();
    void SetActiveTips(bool active);
    void StartUpgradeScene();
    void UpdateUpgradeBtn();
    void DestroyDisableUpgradeBtn();
    void FreeUpgradeUpdate();

    static constexpr float kResultFadeSeconds = 1.0f;
    static constexpr float kSkipDelaySeconds = 6.5f;

private:
    void InitTargetPopsicle();
    void ToButtonShowAni(engine::Button* button, bool isEnable);
    engine::Routine ResultFadeIn();
    void WireButtons();
    /// The level driver and the reward level this load plays (nullptr when none).
    static LevelDriver* Driver();
    static const RewardLevel* RewardLevelNow();

    // Calls into other subsystems' components, kept in one place (TapPanelLinks.cpp).
    void LinkResultPanelOnInit();
    void LinkResultPanelFlyCoin();
    bool LinkRateGameIsDisplayPanel();
    void LinkUpgradeStartUpdate();
    void LinkUpgradeBtnUpdate();
    bool LinkUpgradeIsDisabled() const;
    void LinkSetTasteTipIcon(const std::string& tastePath);
    void LinkSetTasteTipFill(float value);
    float LinkGetTasteTipFill() const;
    void LinkSetMouldSliderTime(float timeValue);
    void LinkStartStopLocate();
    float LinkDecorateCurPercent() const;
    void LinkSetLeverColor(int index, const engine::Color& color);
    void LinkInitTargetCone(engine::GameObject* target);
    void LinkPauseLoopSounds();
    void OnModelButtonClick(int index);
    void OnTasteButtonClick(int index);
    void OnSeasoningButtonClick(int index);
    void OnGlassButtonClick(int index);
    void OnSpoonButtonClick(int index);
    void OnToNextClick();
    void OnToAddSeasoningClick();
    void OnToAddCuiPiClick();
    void OnToShakeClick();
    void OnResetClick();
    void OnSkipClick();
    void OnFinishOpenClick();
    void OnGoUpgradeClick();
    void OnCancelUpgradeClick();
    void OnShopClick();
    void OnSettingClick();
};
