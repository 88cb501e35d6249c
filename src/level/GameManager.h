#pragma once

#include "data/ContentRecords.h"
#include "data/Enums.h"
#include "data/GameData.h"
#include "data/GlobalLevelData.h"
#include "data/LevelData.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/fluid/FluidContact.h"
#include "engine/fluid/FluidMaterial.h"
#include "engine/tween/TweenHandle.h"
#include "level/DessertStages.h"
#include "level/LevelDriver.h"
#include "level/UserInput.h"
#include "sdk/EventMap.h"
#include "sdk/LevelAdPlan.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Texture2D;
class FluidCollider;
class FluidSolver;
class GameObject;
class Transform;
} // namespace engine

class ModelController;
class PopsicleSetting;
class PourFluid;
class TasteInstructionController;
class MouldSliderController;
class SundaeStages;
class PopsicleStages;

/// The level driver: one per load of the level scene. It chooses the level, sets it up, routes every touch
/// to the operation of the current phase and ends the level. The stages share their state through its
/// fields (the groups of LevelDriver); each dessert's own stages are a DessertStages class, made once the
/// dessert is chosen, to which the driver's named operations forward.
class GameManager : public engine::Component, public LevelDriver
{
public:
    static inline GameManager* instance = nullptr;

    engine::Component& Host() override { return *this; }
    DessertStages& Stages() override { return *stages; }

    // Life cycle.
    GameManager();
    ~GameManager() override;
    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Level choice and start.
    void GameStartInit();
    void GameDataInit();
    void Prepare();
    void AfterMove();
    void AfterMoveRndInvoke();
    void GameCameraAndLightInit();
    void TakeOpenMouldWindow(bool hasEndMark) override;
    void HideGameManagerScene();
    void DisablePostProcess() {}

    UserInput* GetUserInput() const { return userInput.get(); }

    // Phase machine and touch.
    void ControlStart(engine::Vector2 pos);
    void ControlMove(engine::Vector2 pos);
    void ControlStationary(engine::Vector2 pos);
    void ControlEnd(engine::Vector2 pos);
    void Solve_OnCollision(engine::FluidSolver& sender, const std::vector<engine::FluidContact>& contacts);

    // Level completion.
    void ShowOffPopsicle() override;
    engine::Routine ExitSoildScene(engine::GameObject* snapperHead, engine::GameObject* snapperTail,
                                   float clipLength) override;
    void ExitSoildColor(std::function<void()> callback) override;
    engine::Routine ExitSoildColor_() override;
    void Reset(bool isNext);
    void BtnOnClickNextLevel() override;
    void BtnOnClickRetryLevel() override;
    void BtnOnClickLastLevel();
    void NextLevel();
    void RetryLevel();

    // Stage operations the phase machine calls (popsicle, taiyaki, sundae and cone).
    void InitEmitter() override;
    void CuiPiCurveInit() override;
    void StartOpenMould() override;
    void ChooseMould();
    void PourWaterStart();
    void PourWater();
    void PourWaterUp();
    void EnterCloseMould(bool isEndCream) override;
    void MakeIceCreamStart();
    void MakeIceCream();
    void MakeIceCreamEnd(bool isEnd);
    void MakeIceCream_();
    void AddSeasoningStart();
    void AddSeasoningDone();
    void AddSeasoningUp();
    void RayToSelectSeasoningBottle();
    void AddMcSeasoning();
    void AddMcSeasoningUp();
    void McShakingStart();
    void CameraShake();
    void McShakingUp();
    void LocateSpoon();
    void FreezeStart();
    void Freezing();
    void MouldShakeUp();
    void FreezingClick() override;
    void InsertWood();
    void AddCuiPiStart();
    void AddCuiPi();
    void AddCuiPiUp();
    void SliceSnapperBake() override;
    void ReduceSnapperBakeTime();

    // Popsicle stages: mould and taste choice.
    void ChooseModelButtonOnClick(int modelType) override;
    engine::Routine ShowMouldInvoke(int modelType);
    void SetInvokeEmitter() override;
    void SetEmitterTagPosition();
    void SetTasteTip(bool isTasteOut);
    void ChooseWaterButtonOnClick(int colorType) override;
    engine::Routine ChooseWaterButtonOnClickCoro();
    void ChooseWater();
    void ChooseWaterDone();
    void ShowEmitterButtons();
    // Pouring.
    void SetEmitterColor(engine::Color color);
    void JudgeIsPlaySoundEffect();
    void ClickCoinFxShow() override;
    void ClickCoinFxFollow() override;
    void HideClickCoinFx() override;
    engine::Routine HideEmitterParticle();
    void DestoryEmitters() override;
    // Toppings.
    void AddSeasoning() override;
    void SeasoningParentShake();
    void CreateSeasoning();
    void InvokePlayBack() override;
    void ChooseSeasoningButtonOnClick(int index) override;
    void ChooseGlassButtonOnClick(int glassType) override;
    void ChooseSpoonButtonOnClick(int spoonType) override;
    void DestoryUnTriggerSeasoning() override;
    // Closing, freezing and opening.
    void CloseMould();
    void PlayCloseFx();
    void HideToNextBtn();
    void EnterFreezing();
    void MouldShake();
    void MouldShakeAni();
    engine::Routine ShakeHaptics();
    void FogFxAppear();
    void EnterFinishOpenMould();
    void FinishOpenMould();
    // Surface texture and dip.
    void CreateTexture();
    float GetAnimationCurveValue(float time) const;
    engine::Routine CuiPiGoUp();
    engine::Routine WaitForUp();
    void AddCuiPiFinish_() override;
    void AddCuiPiFinish();
    bool IsCuiPi() const;

    std::string SeasoningGradeFor(int drops) const;
    void OnMouldBoxOpen();
    /// The dip score of a coat edge against the target line: the distance past the goal's 0.4 tolerance / 3.
    static float DipScore(float edgeY, float lineY, float current);
    /// The component that steps the level's fluid, made with a solver when the scene has none.
    PourFluid* EnsurePourFluid() override;
    GameData& Data() override { return *gameData; }

    /// The sundae's (and the cone's shared) stages; made for those desserts when the level starts.
    SundaeStages* Sundae() const { return sundaeStages; }
    /// The popsicle's stages; made for a popsicle level when it starts.
    PopsicleStages* Popsicle() const { return popsicleStages; }
    void ChooseToShakeBtn() override;
    // The cream machine's taste levers.
    void LeverSetCurrent(int index) override;
    engine::GameObject* LeverCurrent() const override;
    void LeverSetColor(int index, const engine::Color& color) override;
    void LeverRotate(engine::Vector3 eulerAngle) override;
    engine::Color LeverCurrentColor() const override;

    // Operations of the menus on the driver: result staging, pots, scene upgrades.
    void ResultPanelShow();
    /// The rating of the pour that just ended, shown over the HUD.
    void CreatPictureByValue();
    void ShowPot();
    void OnLineTimerUpgrade();
    // The scene-upgrade view (GameManagerUpgrade.cpp).
    void BtnOnClickUpgradeScene() override;
    void BtnOnClickUpgradeCancel() override;
    /// Brings the main camera's sensor size, focal length and far clip to the targets over time seconds.
    engine::Routine ChangeCameraValues(engine::Vector2 sensorSize, float focalLength, float farClipPlane,
                                       float time);
    /// Shows (true) or hides the HUD's level buttons, tap prompt and the guest's order, and the opposite
    /// for the upgrade view's cancel button.
    void IsShowTapPanelItems(bool status);
    bool IsAddUpgradeAdds() const override;
    void BtnOnClickUpgrade() override;
    /// Plays the upgrade sound, applies the next step and refreshes the price button.
    void UpgradeScene();
    /// Applies step curSceneUpgrade to the scenery and saves the step after it as the next to buy.
    void UpgradeItems();
    /// The free step for a rewarded advertisement: it is applied 1 s after the reward.
    void UpgradeSceneByRewardedAds();
    bool shouldPlayUpgradeSceneAds() const;
    /// Reports the step being bought, with the coins before the purchase.
    void UpgradeLog(bool isShowAds);

    // Ad plan and placements. The plan (ads.adPlan) and the idle timer (ads.noOperateTimer) live in the
    // level's ad part, which keeps the rules; the operations below forward to it.
    LevelAdPlan ads;
    void InitShowAdPlan();
    bool ShouldPlayNextLevelAd();
    void NextLevelByAd(const std::string& placement);
    bool ShouldPlayRetryLevelAd();
    void RetryLevelByAd(const std::string& placement);
    void clearTimer();
    void CountTimerPlayAd();
    bool ShouldPlayNoOperatelAd();
    void NoOperateByAd(const std::string& placement, std::function<void()> callback);
    void ButtonOnClickCountAd() override;
    bool ShouldPlayButtonAd();
    void ButtonOnClickByAd(const std::string& placement, std::function<void()> callback);

    // The stages' calls into the HUD and the scene staging (GameManagerStagesLinks.cpp,
    // GameManagerLinks.cpp).
    void HudShowHoldHint(bool isShown, const std::string& text = {}) override;
    void HudShowToNext(bool isShown) override;
    void HudShowSlider(bool isShown) override;
    MouldSliderController* HudSlider() const override;
    void HudShowFinishBtn(bool isShown) override;
    void HudShowDipInstruction(bool isShown) override;
    void HudShowDone(bool isShown) override;
    void HudCelebration(float value) override;
    void HudShowTargetBackdrop(bool isShown) override;
    engine::GameObject* ScenePopsicleAnchor() const override;
    engine::GameObject* SceneMouldHolder() const override;
    engine::TweenHandle SceneOpenMouldBase(std::function<void()> onOpen) override;
    void SceneIncreaseFire(bool isOn) override;
    void SceneMainCameraAddParticle() override;
    engine::Color SceneRandomBackgroundColor() const override;
    engine::GameObject* SceneMcCup() const override;
    engine::GameObject* SceneConeContainer() const override;
    engine::GameObject* SceneConeCream() const override;
    void SceneExitSoildColor() override;
    engine::GameObject* HudMarkerLayer() const override;

    // Reports.
    /// Hands a data report to the publisher SDK.
    void CustomEvent(std::string_view name, const EventMap& eventDesc);

private:
    // The upgrade view: open or not, the camera rotation it returns to, its lens routine.
    bool isUpgradeViewOpen = false;
    engine::Quaternion camRotation;
    engine::RoutineHandle upgradeLensRoutine;
    // A free step asked for: its advertisement or the second after the reward is still to come.
    bool isFreeUpgradePending = false;
    bool IsFreeUpgradePending() const;
    void MoveUpgradeViewCamera(engine::Vector3 position, engine::Quaternion rotation,
                               engine::Vector2 sensorSize, float focalLength, float farClipPlane,
                               std::function<void()> onArrived);
    SundaeStages* sundaeStages = nullptr;     // the level's stages when they build on the sundae's
    PopsicleStages* popsicleStages = nullptr; // the level's stages on a popsicle level
    engine::Routine IdleExpression();
    engine::Routine ShowOffPopsicleSequence();
    void ChooseGlobalLevel(GameData& gd);
    void SetTargetFood(TargetFood food);
    LevelData* ChooseRecipe(GameData& gd);
    void FreezingUp();
    void Subscribe();
    void Unsubscribe();

    // Calls into the HUD, the scene staging, the guests, the sound and the ad bridge.
    const RewardLevel* FindRewardLevel() const;
    void HudOnInit();
    void HudShow(bool isShown);
    void HudOnResult();
    bool HudIsNextOnClick() const;
    void HudPlacePouringHint();
    void HudHideChooseAnyDipBg();
    void SceneOnInit();
    engine::GameObject* SceneCreamMachine() const;
    engine::GameObject* ScenePopsicle() const;
    engine::Vector3 PopsicleBodyCentre() const;
    float PopsicleFlyToNpcPosScale() const;
    void SceneShowMouldHolderClosed();
    engine::GameObject* SceneBottomPad() const;
    void SceneHideAll();
    bool SceneIsFail() const;
    void GuestsCreate();
    void GuestsShow(bool isShown);
    void GuestSetExpression(Expression expression);
    void EmojiSetExpression(Expression expression);
    void GuestEatPrepare();
    void GuestEatStart();
    engine::GameObject* GuestFoodAnchor() const;
    void PlayAmbience();
    void PlayVictory();
    void PlaySqueeze();
    void ShowBannerAd();

    // The popsicle stages' calls into the HUD and the scene staging (GameManagerStagesLinks.cpp).
    void HudShowModelButtons(bool isShown);
    void HudFillModelButtons();
    std::string HudModelSpriteName(int index) const;
    void HudShowTasteButtons(bool isShown);
    void HudInitPopsicleUI(int index);
    void HudShowTipGroup(bool isShown) override;
    void HudSetTipFill(float fill) override;
    void HudSetTipIcon(const std::string& path);
    void HudShowUpgradeAndShop(bool isShown);
    void HudShowToAddSeasoning(bool isShown) override;
    void HudShowLevelAndCoin(bool isShown);
    void HudPlaceTargetBackdrop(engine::Vector3 localPosition);
    void GuestHideOrderIcon();
    engine::GameObject* SceneMouldLidAnchor() const;
    void SceneEnterSoildColor();
    engine::GameObject* SceneMouldBottom() const;

    std::unique_ptr<UserInput> userInput;
    // Expires with the driver: a retry waiting for its interstitial must not run on a driver that is gone.
    std::shared_ptr<const bool> lifetime = std::make_shared<const bool>(true);
    std::shared_ptr<GameData> gameData; // keeps levelData's records alive for this driver's lifetime
    int collisionHandlerId = 0;
    engine::FluidSolver* subscribedSolver = nullptr;
    bool isStarted = false;
    bool isOnlineTimerLoaded = false;
    bool hasOwnWindow = false; // the recipe gives its own freezing window
    std::unique_ptr<DessertStages> stages = std::make_unique<DessertStages>(*this);
    mutable bool isPhaseRecorded = false; // a new load records its first phase even when it repeats
    /// Notes the phase in the run's record when it changed since the last frame.
    void RecordPhaseChange() const;
};
