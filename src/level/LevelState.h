#pragma once
// The state the level driver shares with its stages and with the subsystems above it, grouped by concern.
// The field names are the game's own; the driver holds every group, so `driver->gp` reads as before.

#include "data/Enums.h"
#include "data/GlobalLevelData.h"
#include "data/LevelData.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/fluid/FluidMaterial.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Texture2D;
class FluidCollider;
class FluidSolver;
class GameObject;
} // namespace engine

class ModelController;
class PopsicleSetting;

/// Which level this load plays and the phase it is in.
struct LevelIdentity
{
    GamePhase gp = GamePhase::Prepare;
    TargetFood curTargetFood = TargetFood::Popsicle;
    WaterType curWaterType = WaterType::PopsicleWater;
    GlobalLevelData globalLevelData;
    LevelData* levelData = nullptr; // a record of the game data loaded with this driver
};

/// The timing window of the freezing, baking and opening stage (fractions of openMouldMaxTimer).
struct OpenMouldWindow
{
    float openMouldMaxTimer = 0;
    float openMouldFrontGoodValue = 0;
    float openMouldPerfectValue = 0;
    float openMouldBackGoodValue = 0;
    float openMouldEndBackGoodValue = 0;
    float openMouldFailValue = 0;
    float openMouldTimer = 0;
};

/// The pour: emitters, their colours and timing, and the region being poured.
struct PourState
{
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
};

/// Toppings of every dessert.
struct ToppingState
{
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
};

/// The mould, the freezing and the dip.
struct MouldState
{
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
};

/// The coin effect shown where the player taps while pouring.
struct CoinTapFx
{
    float clickCoinFxTime = 0;
    float clickCoinFxDuration = 0.1f;
    engine::GameObject* click_coinFx = nullptr;
};

/// Shaking, cups and spoons of the cream desserts, and the taiyaki's pieces.
struct CreamDessertState
{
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
    engine::Vector3 leverAngles; // the angles the cream machine's current lever was last set to
};

/// Cameras, the light and where the finished dessert is displayed.
struct CameraAndDisplay
{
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
};

/// The guest, the doors, the pots and the progress counted while the level runs.
struct GuestsAndProgress
{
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
};

/// Routines in flight, kept so a stage can stop them.
struct RoutinesInFlight
{
    engine::RoutineHandle co;
    engine::RoutineHandle mcCaozuoganCo;
    engine::RoutineHandle mcDestoryCreamCo;
    engine::RoutineHandle mcMinuSwitchOn;
    engine::RoutineHandle capLengthCoAdd;
    engine::RoutineHandle capLengthCoSubtract;
};

/// Objects of the level scene the driver and its stages reach.
struct SceneRefs
{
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
    // Found by name when the level scene loads (level/LevelSceneNames.h), inactive objects included.
    engine::GameObject* mubiaoxuegao = nullptr; // shown over the closed box until the first tap
    engine::GameObject* dianji1 = nullptr;      // the bursts as the mould appears
    engine::GameObject* dianji2 = nullptr;
    engine::GameObject* closeFx = nullptr;   // the lid closes
    engine::GameObject* douDongFx = nullptr; // the mould shakes while the finger is held
    engine::GameObject* Bucket = nullptr;    // the dip's chocolate bucket
    engine::GameObject* g1 = nullptr;        // the dip's coat-edge markers
    engine::GameObject* g2 = nullptr;
    engine::GameObject* SliceSnapperBakeFx = nullptr; // the crumbs as the taiyaki is cut
};

/// The popsicle stages' objects and what they asked the HUD to show.
struct PopsicleStageState
{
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
    engine::GameObject* seasoningContainer = nullptr;
    float lastEmitterSpeed = 0; // the values the last press opened the emitter with
    float lastEmitterRadius = 0;
    float lastParticleScale = 0;
};
