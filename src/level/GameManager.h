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

/// The level driver: one per load of the level scene. It chooses the level, sets it up, routes every touch
/// to the operation of the current phase and ends the level. The stages share their state through its
/// fields. Scene objects whose components other subsystems own are held as objects here.
class GameManager : public engine::Component
{
public:
    static inline GameManager* instance = nullptr;

    // Level identity.
    GamePhase gp = GamePhase::Prepare;
    TargetFood curTargetFood = TargetFood::Popsicle;
    WaterType curWaterType = WaterType::PopsicleWater;
    GlobalLevelData globalLevelData;
    LevelData* levelData = nullptr; // a record of the game data loaded with this driver

    // Timing window of the freezing and opening stage (fractions of openMouldMaxTimer).
    float openMouldMaxTimer = 0;
    float openMouldFrontGoodValue = 0;
    float openMouldPerfectValue = 0;
    float openMouldBackGoodValue = 0;
    float openMouldEndBackGoodValue = 0;
    float openMouldFailValue = 0;
    float openMouldTimer = 0;

    // Pouring.
    std::vector<engine::Color> emitterColors;
    std::vector<float> emitterSpeeds;
    std::vector<float> emitterSizes;
    std::vector<float> particleScales;
    std::vector<float> EmitterTimes;
    std::vector<int> EmitterNums = std::vector<int>(6, 280);
    std::vector<engine::GameObject*> curEmitters;
    std::vector<engine::GameObject*> OPRS; // the emitters' particle renderers
    std::vector<engine::Color> emittersColorLst;
    std::vector<engine::Color> beAddedColorLst;
    std::vector<engine::Color> pickedColors;
    std::vector<engine::Vector2> emitterPosXZ;
    engine::GameObject* curEmitter = nullptr;
    engine::GameObject* EmitterOutlet = nullptr;
    int curEmitterIndex = 0;
    int curColorType = 0;
    int correctWaterCount = 0;
    int previousLevelLength = 1;
    float AddWaterMaxTime = 4;
    float pourTime = 0;
    float emitterTimer = 0;
    std::string pickedTasteColor;
    bool isFirstPourWater = false;
    bool isFinishPour = false;
    bool isCanNextWater = false;
    bool isFirstChooseWater = false;
    int particleIndex = 0;
    engine::FluidMaterial variableMaterial;
    engine::FluidMaterial milkMat;
    engine::FluidMaterial qiaokeliMat;
    engine::GameObject* emitterTagPos = nullptr; // the point the pouring hint marker is shown over

    // Toppings.
    std::vector<engine::GameObject*> seasonings;
    std::vector<engine::GameObject*> mcSeasonings;
    int curAddSeasonCount = 0;
    int curAddMcSeasoningCount = 0;
    int AddSeasoningCount = 70;
    int AddMcSeasoningCount = 50;
    float intervalSeasoning = 0;
    float intervalMcSeasoning = 0;
    bool isAddSeasoning = false;
    bool isAddSeasoningDone = false;
    bool isCanNotSelectNextBottle = false;
    bool isSelectMcBottle = false;
    bool isCanNotClickNextMcBottle = false;
    engine::GameObject* bottle = nullptr;
    std::vector<engine::GameObject*> curSeasoningBottles;
    engine::GameObject* curMcSeasoningBottle = nullptr;

    // Mould, freezing and dip.
    bool isCloseMoulding = false;
    bool isFinishing = false;
    bool isCanOpenMould = false;
    bool isFinshOpenMould = false;
    bool isReduceFreezing = false;
    bool isCuiPiMovingDown = false;
    bool isSqueeze = false;
    bool isWinking = false;
    float timer = 0;
    float duration = 0.2f;
    float audioTimer = 0.7f;
    float intervalShaking = 0;
    float MouldShakespeed = 0.05f;
    float MouldShakeDirection = 1;
    engine::Vector3 mouldOriginPos;
    engine::Vector3 popsicleOriginPos;
    float cuiPiPopsicleTargetY = 0;
    std::vector<engine::Vector2> animationCurve; // the dip's descent speed curve: keys (time, value)
    std::vector<engine::Vector2> keyframs;
    float curveTime = 0;
    int length = 0;
    float colliderTime = 0;
    float colliderInterval = 0.5f;
    engine::FluidCollider* collider = nullptr;

    // Coin tap effect.
    float clickCoinFxTime = 0;
    float clickCoinFxDuration = 0.1f;
    engine::GameObject* click_coinFx = nullptr;

    // Shaking, cups and spoons.
    float intervalMcShaking = 0;
    float shakeZIntervalTimer = 0;
    float shakeZMaxInterval = 0.4f;
    float intercalCameraShake = 0;
    float mcFlurryScaleTime = 0;
    float mcFlurrySwitchOnTime = 0;
    float mcShakingSumTime = 0;
    float mcWaterDropTime = 0;
    float mcSeasoningSfxDuration = 0;
    float specialConeCreamTimer = 0;
    bool isNegative = false;
    bool isShakeUpMcSeasoning = false;
    bool isFollowEndPosition = false;
    bool isFirstMoveToEndPosition = false;
    bool isChoosenSpoon = false;
    bool isIncreaseScale = false;
    engine::Vector3 originMcFlurryScale;
    engine::GameObject* cupSetting = nullptr;
    engine::GameObject* curMcFlurry = nullptr;
    engine::GameObject* curMcGlass = nullptr;
    engine::GameObject* curMcSpoon = nullptr;
    engine::GameObject* curSnapperBake = nullptr;
    engine::GameObject* curSnapperHead = nullptr;
    engine::GameObject* curSnapperTail = nullptr;
    int _sliceId = 0;
    std::vector<engine::FluidSolver*> snapperBakeOS;

    // Camera, light and display.
    engine::Vector3 origCameraPos;
    engine::Quaternion origCameraRot;
    engine::Quaternion origMainLightRot;
    float origLightIntensity = 1;
    float mainCameraFieldOfView = 60;
    engine::Vector3 openMouldCameraPos;
    engine::Vector3 openMouldCameraRot;
    engine::Vector3 camPos;
    engine::Vector3 camRotate;
    engine::Vector2 camSensorSize;
    float camFocalLength = 0;
    float camFarClipPlane = 0;
    engine::GameObject* popsicleCameraPos = nullptr;
    engine::GameObject* snapperBakeCameraPos = nullptr;
    engine::GameObject* mcFlurryCameraPos = nullptr;
    engine::GameObject* coneIceCreamCameraPos = nullptr;
    engine::GameObject* targetPopsicleCameraPos = nullptr;
    engine::GameObject* targetSnapperBakeCameraPos = nullptr;
    engine::GameObject* targetMcFlurryCameraPos = nullptr;
    engine::GameObject* targetConeIceCreamCameraPos = nullptr;
    engine::GameObject* targetPopsicleParent = nullptr;
    engine::GameObject* targetSnapperBakeParent = nullptr;
    engine::GameObject* targetMcFlurryParent = nullptr;
    engine::GameObject* snapperBakeParent = nullptr;
    std::string curFont; // resource path of the font of the current language

    // Guests and progress.
    engine::GameObject* guests = nullptr;
    engine::GameObject* curGuest = nullptr;
    engine::GameObject* emojiBox = nullptr;
    engine::GameObject* doors = nullptr;
    float onlineTimer = 0;
    int curSceneUpgrade = 2;
    std::vector<engine::GameObject*> popsiclePotParts;
    std::vector<engine::GameObject*> taiyakiPotParts;
    engine::GameObject* cyclonePotParts = nullptr;
    float eventTime = 0;
    std::string adevent;

    // Routines in flight, kept so a stage can stop them.
    engine::RoutineHandle co;
    engine::RoutineHandle mcCaozuoganCo;
    engine::RoutineHandle mcDestoryCreamCo;
    engine::RoutineHandle mcMinuSwitchOn;
    engine::RoutineHandle capLengthCoAdd;
    engine::RoutineHandle capLengthCoSubtract;

    // Scene references.
    engine::GameObject* foodCamera = nullptr;
    engine::GameObject* targetFoodCamera = nullptr;
    engine::GameObject* MainLight = nullptr;
    engine::GameObject* MouldShakePos = nullptr;
    engine::GameObject* fixedSeasoning = nullptr;
    engine::GameObject* jiangLiaoGuanPopsicle = nullptr;
    engine::GameObject* jiangLiaoGuanSnapper = nullptr;
    engine::GameObject* specialNpcPopsicleFx = nullptr;
    engine::GameObject* perfectFx = nullptr; // restarted by a perfect rating
    engine::GameObject* fogFx = nullptr;
    engine::GameObject* EnterSoildColorPlane = nullptr;
    engine::GameObject* SeasoningParent = nullptr;
    engine::GameObject* tapPanel = nullptr;
    engine::FluidSolver* os = nullptr; // the scene's fluid solver, when the scene has one

    // Life cycle.
    GameManager();
    ~GameManager() override;
    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Level choice and start.
    void GameStartInit();
    void GameDataInit();
    void Prepare();
    void AfterMove();
    void AfterMoveRndInvoke();
    void GameCameraAndLightInit();
    void HideGameManagerScene();
    void DisablePostProcess() {}

    LevelData* CurrentLevelData() const { return levelData; }
    UserInput* GetUserInput() const { return userInput.get(); }
    engine::GameObject* GetTargetPopsicleCameraPos() const { return targetPopsicleCameraPos; }
    engine::GameObject* GetCurFoodTargetDisplayParent() const;
    bool IsMakePopsicle() const { return curTargetFood == TargetFood::Popsicle; }
    bool IsMakeSnapperBake() const { return curTargetFood == TargetFood::SnapperBake; }
    bool IsMakeMcFlurry() const { return curTargetFood == TargetFood::McFlurry; }
    bool IsMakeConeIceCream() const { return curTargetFood == TargetFood::ConeIceCream; }
    bool IsVipGuest() const { return globalLevelData.npcId > 0; }
    /// The reward level this load plays, or nothing.
    const RewardLevel* CurrentRewardLevel() const { return rewardLevel; }
    bool IsRewardLevel() const { return rewardLevel != nullptr; }

    // Phase machine and touch.
    void ControlStart(engine::Vector2 pos);
    void ControlMove(engine::Vector2 pos);
    void ControlStationary(engine::Vector2 pos);
    void ControlEnd(engine::Vector2 pos);
    void Solve_OnCollision(engine::FluidSolver& sender, const std::vector<engine::FluidContact>& contacts);

    // Level completion.
    void ShowOffPopsicle();
    engine::Routine ExitSoildScene(engine::GameObject* snapperHead, engine::GameObject* snapperTail,
                                   float clipLength);
    void ExitSoildColor(std::function<void()> callback);
    engine::Routine ExitSoildColor_();
    static void FindAllSubObjectToChangeLayer(engine::GameObject* parent, const std::string& layerName);
    void Reset(bool isNext);
    void BtnOnClickNextLevel();
    void BtnOnClickRetryLevel();
    void BtnOnClickLastLevel();
    void NextLevel();
    void RetryLevel();

    // Stage operations the phase machine calls (popsicle, taiyaki, sundae and cone).
    void InitEmitter();
    void CuiPiCurveInit();
    void StartOpenMould();
    void ChooseMould();
    void PourWaterStart();
    void PourWater();
    void PourWaterUp();
    void EnterCloseMould(bool isEndCream);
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
    void FreezingClick();
    void InsertWood();
    void AddCuiPiStart();
    void AddCuiPi();
    void AddCuiPiUp();
    void SliceSnapperBake();
    void ReduceSnapperBakeTime();

    // Popsicle stages: mould and taste choice.
    void ChooseModelButtonOnClick(int modelType);
    engine::Routine ShowMouldInvoke(int modelType);
    void SetInvokeEmitter();
    void SetEmitterTagPosition();
    void SetTasteTip(bool isTasteOut);
    void ChooseWaterButtonOnClick(int colorType);
    engine::Routine ChooseWaterButtonOnClickCoro();
    void ChooseWater();
    void ChooseWaterDone();
    void ShowEmitterButtons();
    // Pouring.
    void SetEmitterColor(engine::Color color);
    void JudgeIsPlaySoundEffect();
    void ClickCoinFxShow();
    void ClickCoinFxFollow();
    void HideClickCoinFx();
    engine::Routine HideEmitterParticle();
    void DestoryEmitters();
    void SetIsFirstMakeCreamStatusTrue() { isFollowEndPosition = true; }
    // Toppings.
    void AddSeasoning();
    void SeasoningParentShake();
    void CreateSeasoning();
    void InvokePlayBack();
    void ChooseSeasoningButtonOnClick(int index);
    void DestoryUnTriggerSeasoning();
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
    void AddCuiPiFinish_();
    void AddCuiPiFinish();
    bool IsCuiPi() const;

    /// What the popsicle stages asked the HUD to show, kept so the built-in player and the tests can read
    /// it whether or not the HUD is in the scene.
    struct StageHud
    {
        bool isModelButtonsShown = false;
        bool isTasteButtonsShown = false;
        bool isTipGroupShown = false;
        float tipFill = 0;
        bool isHoldHintShown = false;
        std::string holdHintText;
        bool isToAddSeasoningShown = false;
        bool isToNextShown = false;
        bool isSliderShown = false;
        bool isFinishBtnShown = false;
        bool isDipInstructionShown = false;
        bool isDoneShown = false;
        float sliderValue = 0;
        bool isSliderWindowSet = false;
        int celebrationCount = 0;
    };
    StageHud stageHud;
    /// Set by the HUD when it fills the mould and taste rows itself; until then the driver fills the keys.
    bool isHudChoiceRows = false;

    // Popsicle stage objects.
    engine::GameObject* modelObj = nullptr;
    engine::GameObject* libObj = nullptr;
    ModelController* modelController = nullptr;
    ModelController* curModelBase = nullptr;
    engine::GameObject* curGaoLiang = nullptr;
    engine::GameObject* curTasteTip = nullptr;
    std::vector<engine::GameObject*> tasteInstructions;
    PopsicleSetting* popsicle = nullptr;
    engine::GameObject* popsicleObj = nullptr;
    std::shared_ptr<engine::Texture2D> popsicleTexture;
    engine::GameObject* seasoningLayer = nullptr;
    std::shared_ptr<engine::FluidSolver> ownSolver; // made by the pour stage when the scene has no solver
    engine::GameObject* chocolateEmitter = nullptr;
    engine::FluidCollider* bodyCollider = nullptr;
    bool isModelRight = false;
    bool isModelChosen = false;
    bool isWoodInserted = false;
    bool isMouldOpened = false;
    std::string seasoningGrade; // the topping layer's grade, once the mould opened
    std::string SeasoningGradeFor(int drops) const;
    void OnMouldBoxOpen();
    /// The dip score of a coat edge against the target line: the distance past the goal's 0.4 tolerance / 3.
    static float DipScore(float edgeY, float lineY, float current);
    engine::GameObject* seasoningContainer = nullptr;
    void CreateSeasoningPiece(int materialId);
    float lastEmitterSpeed = 0; // the values the last press opened the emitter with
    float lastEmitterRadius = 0;
    float lastParticleScale = 0;
    /// The component that steps the level's fluid, made with a solver when the scene has none.
    PourFluid* EnsurePourFluid();

    /// The sundae's (and the cone's shared) stages; made for those desserts when the level starts.
    SundaeStages* Sundae() const { return sundaeStages.get(); }
    void ChooseToShakeBtn();
    // The cream machine's taste levers.
    void LeverSetCurrent(int index);
    engine::GameObject* LeverCurrent() const;
    void LeverSetColor(int index, engine::Color color);
    void LeverRotate(engine::Vector3 eulerAngle);
    engine::Color LeverCurrentColor() const;
    engine::Vector3 leverAngles; // the angles the current lever was last set to

    // Operations of the menus on the driver: result staging, pots, scene upgrades.
    void ResultPanelShow();
    /// The rating of the pour that just ended, shown over the HUD.
    void CreatPictureByValue();
    void ShowPot();
    void OnLineTimerUpgrade();
    bool IsAddUpgradeAdds() const;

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
    void ButtonOnClickCountAd();
    bool ShouldPlayButtonAd();
    void ButtonOnClickByAd(const std::string& placement, std::function<void()> callback);

    // Reports.
    /// Hands a data report to the publisher SDK.
    void CustomEvent(std::string_view name, const EventMap& eventDesc);
    /// Kept for the callers that name their events this way; these reach no channel.
    void Event(std::string_view, std::string_view) {}
    void Event(std::string_view, const EventMap&) {}

private:
    friend class SundaeStages;
    std::unique_ptr<SundaeStages> sundaeStages;
    engine::Routine IdleExpression();
    engine::Routine ShowOffPopsicleSequence();
    void ChooseGlobalLevel(GameData& gd);
    void SetTargetFood(TargetFood food);
    LevelData* ChooseRecipe(GameData& gd);
    void InitOpenMouldWindow(bool hasOwnWindow);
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
    void SceneInitBakeProgressTexture(int id);
    engine::GameObject* SceneCreamMachine() const;
    engine::GameObject* ScenePopsicleAnchor() const;
    engine::GameObject* ScenePopsicle() const;
    engine::Vector3 PopsicleBodyCentre() const;
    float PopsicleFlyToNpcPosScale() const;
    void SceneShowMouldHolderClosed();
    engine::GameObject* SceneMouldHolder() const;
    engine::GameObject* SceneBottomPad() const;
    engine::GameObject* SceneMcCup() const;
    engine::GameObject* SceneConeContainer() const;
    engine::GameObject* SceneConeCream() const;
    void SceneExitSoildColor();
    void SceneHideAll();
    bool SceneIsFail() const;
    void SceneIncreaseFire(bool isOn);
    void SceneSnapperBakeFinish();
    void SceneStopSnapperBakeShake();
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
    void StopSmallFireSounds();
    void ShowBannerAd();

    // The popsicle stages' calls into the HUD and the scene staging (GameManagerStagesLinks.cpp).
    void HudShowModelButtons(bool isShown);
    void HudFillModelButtons();
    std::string HudModelSpriteName(int index) const;
    void HudShowTasteButtons(bool isShown);
    void HudInitPopsicleUI(int index);
    void HudShowTipGroup(bool isShown);
    void HudSetTipFill(float fill);
    void HudSetTipIcon(const std::string& path);
    void HudShowHoldHint(bool isShown, const std::string& text = {});
    void HudShowUpgradeAndShop(bool isShown);
    void HudShowToAddSeasoning(bool isShown);
    void HudShowToNext(bool isShown);
    void HudShowSlider(bool isShown);
    MouldSliderController* HudSlider() const;
    void HudShowFinishBtn(bool isShown);
    void HudShowDipInstruction(bool isShown);
    void HudShowDone(bool isShown);
    void HudCelebration(float value);
    void HudShowTargetBackdrop(bool isShown);
    void HudPlaceTargetBackdrop(engine::Vector3 localPosition);
    engine::GameObject* HudMarkerLayer() const;
    void GuestHideOrderIcon();
    engine::GameObject* SceneMouldLidAnchor() const;
    engine::TweenHandle SceneOpenMouldBase(std::function<void()> onOpen);
    void SceneEnterSoildColor();
    engine::GameObject* SceneStick() const;
    engine::GameObject* SceneBucket() const;
    engine::GameObject* SceneSauceCoat() const;
    engine::GameObject* SceneCoatEdge() const;
    void SceneCuiPiCutOff();
    void SceneLoadSauce();
    engine::GameObject* SceneMouldBottom() const;
    engine::Color SceneRandomBackgroundColor() const;
    void SceneMainCameraAddParticle();

    std::unique_ptr<UserInput> userInput;
    // Expires with the driver: a retry waiting for its interstitial must not run on a driver that is gone.
    std::shared_ptr<const bool> lifetime = std::make_shared<const bool>(true);
    std::shared_ptr<GameData> gameData; // keeps levelData's records alive for this driver's lifetime
    const RewardLevel* rewardLevel = nullptr;
    int collisionHandlerId = 0;
    engine::FluidSolver* subscribedSolver = nullptr;
    bool isStarted = false;
    bool isOnlineTimerLoaded = false;
};
