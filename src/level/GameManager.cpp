// The level driver's creation, the choice of the level and its start.
#include "level/GameManager.h"

#include "data/DataCenter.h"
#include "data/G.h"
#include "data/L.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "level/LevelSceneNames.h"
#include "popsicle/PopsicleStages.h"
#include "sdk/SDKManager.h"
#include "sundae/SundaeStages.h"

#include <algorithm>

REGISTER_COMPONENT(GameManager)

using engine::GameObject;
using engine::Log;
using engine::PreferenceStore;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

namespace
{
/// Every phase change of the run, with its frame, across all the level loads of the process.
std::vector<std::pair<int, GamePhase>>& PhaseChanges()
{
    static std::vector<std::pair<int, GamePhase>> changes;
    return changes;
}

// The headless dump tells which phase the level is in, when each phase began and which level was chosen.
[[maybe_unused]] const bool dumpRegistered =
    engine::Dump::Register("phases",
                           []
                           {
                               // Each change goes out as a two-element array of frame number and
                               // phase name, in the order the changes were recorded.
                               nlohmann::json list = nlohmann::json::array();
                               for (const auto& [frame, phase] : PhaseChanges())
                                   list.push_back({frame, GamePhaseName(phase)});
                               return list;
                           }) &&
    engine::Dump::Register("phase",
                           []
                           {
                               GameManager* gm = GameManager::instance;
                               return gm ? nlohmann::json(GamePhaseName(gm->gp)) : nlohmann::json(nullptr);
                           }) &&
    engine::Dump::Register(
        "level",
        []
        {
            // No driver gives a JSON null for the whole entry. With a driver, the recipe and the
            // reward level may still be absent, so each of those ids becomes null by itself and
            // the other values are still reported.
            GameManager* gm = GameManager::instance;
            if (!gm) return nlohmann::json(nullptr);
            const RewardLevel* reward = gm->CurrentRewardLevel();
            return nlohmann::json{
                {"globalLevelId", gm->globalLevelData.id},
                {"targetFood", TargetFoodName(gm->curTargetFood)},
                {"recipeId", gm->levelData ? nlohmann::json(gm->levelData->id) : nlohmann::json()},
                {"rewardLevelId", reward ? nlohmann::json(reward->id) : nlohmann::json()},
                {"openMouldMaxTimer", gm->openMouldMaxTimer},
            };
        });

std::string FoodText(TargetFood food)
{
    return std::string(TargetFoodName(food));
}

/// A value drawn from a [min, max] pair of the tuning table; a pair that is not there is a content error.
float DrawFrom(const std::vector<float>& range, const char* name)
{
    // A pair {2, 5} draws between 2 and 5, a single {2} gives 2 and an empty list gives 0, both
    // with an error in the log. Values after the second are ignored.
    if (range.size() < 2)
    {
        Log::Error(std::string("userControl.") + name + " needs two values (min, max); using " +
                   (range.empty() ? std::string("0") : std::to_string(range[0])));
        return range.empty() ? 0.0f : range[0];
    }
    return Random::Range(range[0], range[1]);
}

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

void SetActive(GameObject* go, bool value)
{
    if (go) go->SetActive(value);
}

// Clearing the local position and rotation gives the child the anchor's own pose; its local scale
// is not reset here. If either object is missing, the child stays where it is.
void AttachAtOrigin(GameObject* child, GameObject* anchor)
{
    if (!child || !anchor) return;
    child->transform()->SetParent(anchor->transform(), false);
    child->transform()->SetLocalPosition(Vector3::zero());
    child->transform()->SetLocalRotation(engine::Quaternion::identity());
}
} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Null until a driver's Awake has run and again after that driver's OnDestroy, so callers have to
// check the result.
LevelDriver* LevelDriver::Current()
{
    return GameManager::instance;
}

// Adds an entry only when the phase differs from the last one recorded. isPhaseRecorded belongs to
// the driver while the list outlives it, so a new level's first phase is recorded even if the
// level before ended in the same one.
void GameManager::RecordPhaseChange() const
{
    auto& changes = PhaseChanges();
    if (changes.empty() || changes.back().second != gp || !isPhaseRecorded)
        changes.emplace_back(engine::Time::frameCount, gp);
    isPhaseRecorded = true;
}

void GameManager::Deserialize(engine::ComponentReader& r)
{
    r.Read("openMouldMaxTimer", openMouldMaxTimer);
    r.Read("duration", duration);
    r.Read("audioTimer", audioTimer);
    r.Read("MouldShakespeed", MouldShakespeed);
    r.Read("MouldShakeDirection", MouldShakeDirection);
    r.Read("colliderInterval", colliderInterval);
    r.Read("clickCoinFxDuration", clickCoinFxDuration);
    r.Read("EmitterNums", EmitterNums);
    r.Read("camPos", camPos);
    r.Read("camRotate", camRotate);
    r.Read("camSensorSize", camSensorSize);
    r.Read("camFocalLength", camFocalLength);
    r.Read("camFarClipPlane", camFarClipPlane);
    std::vector<Vector3> curveKeys;
    // The curve is replaced only if the scene supplies keys; otherwise it keeps what it had. Each
    // key's x and y make one curve point and z is not used.
    if (r.Read("animationCurve", curveKeys))
    {
        animationCurve.clear();
        for (const Vector3& k : curveKeys)
            animationCurve.emplace_back(k.x, k.y);
    }

    r.Ref("foodCamera", foodCamera);
    r.Ref("targetFoodCamera", targetFoodCamera);
    r.Ref("MainLight", MainLight);
    r.Ref("MouldShakePos", MouldShakePos);
    r.Ref("fixedSeasoning", fixedSeasoning);
    r.Ref("jiangLiaoGuanPopsicle", jiangLiaoGuanPopsicle);
    r.Ref("jiangLiaoGuanSnapper", jiangLiaoGuanSnapper);
    r.Ref("specialNpcPopsicleFx", specialNpcPopsicleFx);
    r.Ref("perfectFx", perfectFx);
    r.Ref("fogFx", fogFx);
    r.Ref("EnterSoildColorPlane", EnterSoildColorPlane);
    r.Ref("SeasoningParent", SeasoningParent);
    r.Ref("tapPanel", tapPanel);
    r.Ref("emitterTagPos", emitterTagPos);
    r.Ref("click_coinFx", click_coinFx);
    r.Ref("popsicleCameraPos", popsicleCameraPos);
    r.Ref("snapperBakeCameraPos", snapperBakeCameraPos);
    r.Ref("mcFlurryCameraPos", mcFlurryCameraPos);
    r.Ref("coneIceCreamCameraPos", coneIceCreamCameraPos);
    r.Ref("targetPopsicleCameraPos", targetPopsicleCameraPos);
    r.Ref("targetSnapperBakeCameraPos", targetSnapperBakeCameraPos);
    r.Ref("targetMcFlurryCameraPos", targetMcFlurryCameraPos);
    r.Ref("targetConeIceCreamCameraPos", targetConeIceCreamCameraPos);
    r.Ref("targetPopsicleParent", targetPopsicleParent);
    r.Ref("targetSnapperBakeParent", targetSnapperBakeParent);
    r.Ref("targetMcFlurryParent", targetMcFlurryParent);
    r.Ref("snapperBakeParent", snapperBakeParent);
    r.Ref("guests", guests);
    r.Ref("emojiBox", emojiBox);
    r.Ref("doors", doors);
    r.RefList("popsiclePotParts", popsiclePotParts);
    r.RefList("taiyakiPotParts", taiyakiPotParts);
    r.Ref("cyclonePotParts", cyclonePotParts);
}

void GameManager::Awake()
{
    // A second driver destroys its own object and leaves instance alone. Start and OnDestroy
    // compare themselves with instance too, so the rejected one neither starts a level nor clears
    // the pointer of the running one.
    if (instance && instance != this)
    {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::Resources::UnloadUnusedAssets();
    // Loading comes before gameData is taken, and both before Start, where GameStartInit reads the
    // tuning table, the levels and rewardLevel.
    G::dc.Load();
    gameData = G::dc.gd;
    rewardLevel = FindRewardLevel();
}

void GameManager::OnEnable()
{
    Subscribe();
}

void GameManager::OnDisable()
{
    Unsubscribe();
}

void GameManager::OnDestroy()
{
    if (instance != this) return;
    // A driver that never read the saved online time has nothing of its own to save over it.
    if (isOnlineTimerLoaded) PreferenceStore::SetFloat(G::UPGRADE_ONLINE_TIME, onlineTimer);
    instance = nullptr;
}

void GameManager::Subscribe()
{
    // subscribedSolver remembers which solver holds the handler, so Unsubscribe removes it from
    // that one even if os has changed since. A repeated call adds no second handler. The handler
    // captures this, so it must be removed before the driver goes.
    if (!os || subscribedSolver) return;
    subscribedSolver = os;
    collisionHandlerId = os->AddCollisionHandler(
        [this](engine::FluidSolver& sender, const std::vector<engine::FluidContact>& contacts)
        { Solve_OnCollision(sender, contacts); });
}

void GameManager::Unsubscribe()
{
    if (!subscribedSolver) return;
    subscribedSolver->RemoveCollisionHandler(collisionHandlerId);
    subscribedSolver = nullptr;
    collisionHandlerId = 0;
}

void GameManager::Start()
{
    if (instance != this) return;
    engine::Time::targetFrameRate = 30;
    // The objects the stages reach by name, found once now that the scene and its templates are in.
    if (engine::Engine::instance && engine::Engine::instance->activeScene())
        levelscene::Resolve(*engine::Engine::instance->activeScene(), *this);
    // Chooses the dessert and the recipe, which the rest of Start depends on. Without a recipe
    // Start returns below, before any input handler exists, and isStarted is not set.
    GameStartInit();
    if (!levelData)
    {
        Log::Error("No recipe could be chosen for this level; the level does not start");
        // Say so on screen too, rather than leave the player before a silent counter.
        if (SDKManager::showNotice) SDKManager::showNotice(L::_("LEVEL_CANNOT_START"), 3600.0f);
        return;
    }
    // A save mended at start-up is told once, here where the notice can be seen.
    if (PreferenceStore::TakeRecoveryNotice() && SDKManager::showNotice)
        SDKManager::showNotice(L::_("SAVE_REPAIRED"), 4.0f);
    HudOnInit();
    Prepare();
    PlayAmbience();
    // The four callbacks capture this, so the input object must not outlive the driver; it is
    // created only for a level that has a recipe.
    userInput = std::make_unique<UserInput>(
        [this](Vector2 p) { ControlStart(p); }, [this](Vector2 p) { ControlMove(p); },
        [this](Vector2 p) { ControlStationary(p); }, [this](Vector2 p) { ControlEnd(p); });
    GameCameraAndLightInit();
    InitShowAdPlan();
    ShowPot();
    // materialType counts from 1 and 0 means no fixed topping: type 1 shows child 0, type 3 shows
    // child 2. With five children, type 6 gives index 5, which is out of range and is logged
    // instead.
    if (levelData->materialType > 0 && fixedSeasoning)
    {
        int index = levelData->materialType - 1;
        if (index < fixedSeasoning->transform()->childCount())
            fixedSeasoning->transform()->GetChild(index)->gameObject()->SetActive(true);
        else
            Log::Error("Recipe " + std::to_string(levelData->id) + " names topping material " +
                       std::to_string(levelData->materialType) +
                       ", which the fixed topping decoration lacks");
    }
    eventTime = engine::Time::time;
    isStarted = true;
}

void GameManager::GameStartInit()
{
    engine::RenderSettings::shadowDistance = 50;
    // Has to run before the stages are created, because it sets curTargetFood, which picks the
    // stage class.
    GameDataInit();
    stages = DessertStages::Create(curTargetFood, *this);
    // Both pointers look at the object that stages owns and must not be deleted. Each is null when
    // the dessert's class is not of that kind, so test before use.
    sundaeStages = dynamic_cast<SundaeStages*>(stages.get());
    popsicleStages = dynamic_cast<PopsicleStages*>(stages.get());
    gp = GamePhase::Prepare;
    curEmitters.clear();
    OPRS.clear();
    emittersColorLst.clear();
    beAddedColorLst.clear();
    pickedColors.clear();
    snapperBakeOS.clear();
    // assign sets the size as well as the values, so indices 0 to 2 are valid and nothing is left
    // from an earlier run.
    emitterColors.assign(3, engine::Color());
    emitterSpeeds.assign(3, 0.0f);
    emitterSizes.assign(3, 0.0f);
    particleScales.assign(3, 0.0f);
    EmitterTimes.assign(3, 0.0f);
    // Everything below reads the recipe. The stages and the empty lists are already in place, so a
    // level without a recipe still has a valid stages object.
    if (!levelData) return;

    PreferenceStore::SetInt(G::GAME_RESULT_STAR, 0);
    PreferenceStore::SetInt(G::GAME_RESULT_MODEL, 0);
    PreferenceStore::SetInt(G::Game_RESULT_TASTE, 0);
    if (engine::Camera* cam = engine::Camera::main()) mainCameraFieldOfView = cam->fieldOfView();
    AddWaterMaxTime = IsMakeConeIceCream() ? levelData->curveMaxTime : 4.0f;
    previousLevelLength = 1;

    // A cone recipe has its own window if it lists any openMouldLimit values, the other desserts
    // if their openMouldMaxTimer is not 0. A popsicle recipe with 6 keeps 6; one with 0 gets a
    // time drawn from the shared range. TakeOpenMouldWindow reads this flag, so it must be settled
    // before that call.
    hasOwnWindow =
        IsMakeConeIceCream() ? !levelData->openMouldLimit.empty() : levelData->openMouldMaxTimer != 0;
    if (hasOwnWindow)
        openMouldMaxTimer = levelData->openMouldMaxTimer;
    else
        openMouldMaxTimer =
            DrawFrom(gameData->userControl.globalRandomOpenMouldMaxTime, "globalRandomOpenMouldMaxTime");
    // Without a time the window has nothing to wait for: it is judged at the first touch.
    if (openMouldMaxTimer <= 0 && (IsMakePopsicle() || IsMakeSnapperBake()))
        Log::Error(FoodText(curTargetFood) + " recipe " + std::to_string(levelData->id) +
                   " has no positive openMouldMaxTimer (drawn or given); judging at the first touch");

    SetActive(specialNpcPopsicleFx, false);
    SetActive(fogFx, false);
    SetActive(EnterSoildColorPlane, false);
    SetActive(SeasoningParent, false);
    SceneOnInit();
    shakeZMaxInterval = 0.4f;
    // Runs after the shared values are set, so what a dessert puts in their place is not
    // overwritten by the defaults above.
    stages->InitStages();

    curFont = "Font/" + L::_("FONT");
    ads.noOperateTimer = 0;
    onlineTimer = SavedProgress::GetFloat(G::UPGRADE_ONLINE_TIME, 0.0f);
    // Set only once the saved time has been read. A level that returned early for lack of a recipe
    // does not get here, so OnDestroy leaves the saved time as it was.
    isOnlineTimerLoaded = true;
    curSceneUpgrade = SavedProgress::GetInt(G::SCENE_UPGRADE, 2);
    ShowBannerAd();
}

// Sets the marks of the opening window, from the recipe or from the shared ranges. It needs a
// recipe and a settled hasOwnWindow. Without hasEndMark, openMouldEndBackGoodValue is left
// untouched.
void GameManager::TakeOpenMouldWindow(bool hasEndMark)
{
    const UserControl& uc = gameData->userControl;
    const std::vector<float>& limit = levelData->openMouldLimit;
    size_t count = hasEndMark ? 4 : 3;
    bool isOwn = hasOwnWindow && limit.size() >= count;
    if (hasOwnWindow && !isOwn)
        // A window that is only half written cannot be read; the level still plays with a drawn one.
        Log::Error(FoodText(curTargetFood) + " recipe " + std::to_string(levelData->id) + " gives " +
                   std::to_string(limit.size()) + " openMouldLimit values where " + std::to_string(count) +
                   " are needed; drawing the window at random");
    // The recipe's marks are taken all together or not at all. {0.5, 0.7, 0.9} serves a dessert
    // with three marks as front, perfect and back; with hasEndMark the same list is one short, so
    // all four are drawn.
    if (isOwn)
    {
        openMouldFrontGoodValue = limit[0];
        openMouldPerfectValue = limit[1];
        openMouldBackGoodValue = limit[2];
        if (hasEndMark) openMouldEndBackGoodValue = limit[3];
        return;
    }
    // Each mark is drawn separately from its own range, so their order rests on the ranges in the
    // table.
    openMouldFrontGoodValue =
        DrawFrom(uc.globalRandomOpenMouldFrontGoodValue, "globalRandomOpenMouldFrontGoodValue");
    openMouldPerfectValue =
        DrawFrom(uc.globalRandomOpenMouldPerfectValue, "globalRandomOpenMouldPerfectValue");
    openMouldBackGoodValue =
        DrawFrom(uc.globalRandomOpenMouldBackGoodValue, "globalRandomOpenMouldBackGoodValue");
    if (hasEndMark)
        openMouldEndBackGoodValue =
            DrawFrom(uc.globalRandomOpenMouldEndBakeGoodValue, "globalRandomOpenMouldEndBakeGoodValue");
}

void GameManager::GameDataInit()
{
    GameData& gd = *gameData;
    globalLevelData = GlobalLevelData{};
    levelData = nullptr;

    // The saved flag is only read here; AfterMoveRndInvoke needs it again for the delay, and
    // AfterMove clears it.
    bool isRetry = SavedProgress::GetInt(G::GAME_RESET, 0) == 1;
    LevelData* retried = nullptr;
    std::optional<SavedProgress::PreviousLevel> previous;
    if (isRetry)
    {
        previous = SavedProgress::GetPreviousLevel();
        if (previous) retried = gd.LevelDict(previous->food).Get(previous->levelDataId);
        if (!retried)
        {
            // The content changed under the saved game: play a freshly chosen level rather than none.
            Log::Error("The retried recipe \"" + SavedProgress::GetString(G::GAME_PREVIOUS_LEVEL) +
                       "\" does not exist; choosing the level afresh");
            isRetry = false;
        }
    }

    // A retry skips this, so the history of recent global levels is neither read nor changed by
    // playing the same recipe again.
    if (!isRetry) ChooseGlobalLevel(gd);

    // A reward level replaces the global level chosen above, including its dessert. By then
    // ChooseGlobalLevel has already saved its history.
    if (rewardLevel)
    {
        globalLevelData = GlobalLevelData{};
        globalLevelData.id = rewardLevel->id;
        globalLevelData.type = rewardLevel->type;
        globalLevelData.levelDatasId = rewardLevel->levelDatasId;
        SetTargetFood(IsTargetFood(rewardLevel->type) ? static_cast<TargetFood>(rewardLevel->type)
                                                      : TargetFood::Popsicle);
        if (!IsTargetFood(rewardLevel->type))
            Log::Error("Reward level " + std::to_string(rewardLevel->id) + " has the unknown dessert type " +
                       std::to_string(rewardLevel->type) + "; making a popsicle");
    }

    // Comes after the reward level so that dessert and recipe are taken from the same saved pair.
    // isRetry is still true only if the recipe was found, so previous holds a value and retried is
    // not null.
    if (isRetry)
    {
        SetTargetFood(previous->food);
        levelData = retried;
        return;
    }
    levelData = ChooseRecipe(gd);
}

void GameManager::ChooseGlobalLevel(GameData& gd)
{
    int n = static_cast<int>(gd.globalLevelDict.size());
    // At most n - 1 levels are kept as recent, so a trimmed history leaves at least one number
    // free: with 3 levels and unRepeatLevelCount 5, u is 2.
    int u = std::min(n - 1, gd.userControl.unRepeatLevelCount);
    int level = SavedProgress::GameLevel();

    std::vector<int> recent;
    if (SavedProgress::GetString(G::GAME_PREVIOUS_GLOBAL_LEVEL).empty())
    {
        recent = {level};
        PreferenceStore::SetString(G::GAME_PREVIOUS_GLOBAL_LEVEL, std::to_string(level));
    }
    else
        recent = SavedProgress::PreviousGlobalLevels();

    const GlobalLevelData* chosen = gd.globalLevelDict.Get(level);
    if (chosen)
    {
        // When the history was empty it has just been seeded with this level, and a second copy
        // would take up a place in the list.
        if (!Contains(recent, level)) recent.push_back(level);
    }
    else if (n == 0)
    {
        Log::Error("当前全局的关卡数不够，请添加关卡");
    }
    else
    {
        // Past the authored sequence: a random level that was not played lately. A history that covers
        // every number (saved under larger content) cannot be avoided, so the pick then takes any number.
        bool hasFree = false;
        // Looks for one number outside the history before drawing. With n at 3 and a history of
        // {1, 2, 3} there is none, and the redraw loop below would never end.
        for (int id = 1; id <= n && !hasFree; ++id)
            hasFree = !Contains(recent, id);
        int pick = Random::Range(1, n + 1);
        if (hasFree)
            while (Contains(recent, pick))
                pick = Random::Range(1, n + 1);
        else
            Log::Error("当前全局的关卡数不够，请添加关卡");
        recent.push_back(pick);
        // The numbers come from the table's size, so this relies on ids running from 1 to n
        // without gaps; an id that is missing gives null.
        chosen = gd.globalLevelDict.Get(pick);
        if (!chosen) Log::Error("Global level " + std::to_string(pick) + " does not exist");
    }
    // Drops the oldest entry, one per call. With u at 3, {4, 7, 2} plus a pick of 9 becomes {7, 2,
    // 9}. An empty table makes u negative, so the size test alone would pass for an empty list and
    // erase from it.
    if (static_cast<int>(recent.size()) > u && !recent.empty()) recent.erase(recent.begin());
    SavedProgress::SetPreviousGlobalLevels(recent);

    // With nothing chosen, globalLevelData keeps its defaults and the dessert stays as it was; the
    // history is saved even so.
    if (!chosen) return;
    globalLevelData = *chosen;
    if (IsTargetFood(chosen->type))
        SetTargetFood(static_cast<TargetFood>(chosen->type));
    else
    {
        Log::Error("Global level " + std::to_string(chosen->id) + " has the unknown dessert type " +
                   std::to_string(chosen->type) + "; making a popsicle");
        SetTargetFood(TargetFood::Popsicle);
    }
}

LevelData* GameManager::ChooseRecipe(GameData& gd)
{
    auto& table = gd.LevelDict(curTargetFood);
    int key = globalLevelData.levelDatasId;
    // An id of 0 stands for a random recipe of the dessert. A named id that does not exist falls
    // back to the start recipe, then to the first entry of the table, and only an empty table
    // gives null.
    if (key == 0) key = Random::Range(1, static_cast<int>(table.size()) + 1);
    LevelData* recipe = table.Get(key);
    if (!recipe)
    {
        Log::Error(FoodText(curTargetFood) + " recipe " + std::to_string(key) + " of global level " +
                   std::to_string(globalLevelData.id) + " does not exist; playing recipe 1 of that dessert");
        recipe = table.Get(G::LEVEL_START_ID);
        if (!recipe && !table.empty()) recipe = table.entries().front().second;
        if (!recipe)
        {
            Log::Error("There is no " + FoodText(curTargetFood) + " recipe at all");
            return nullptr;
        }
    }
    // Saves the id of the recipe really played, not the key asked for, so a retry after a fallback
    // finds the same recipe.
    SavedProgress::SetPreviousLevel(curTargetFood, recipe->id);
    return recipe;
}

// Changes the dessert and its water type together. Setting curTargetFood directly would leave the
// water type of the dessert before, and a new dessert needs its own case here for the same reason.
void GameManager::SetTargetFood(TargetFood food)
{
    curTargetFood = food;
    switch (food)
    {
    case TargetFood::Popsicle:
        curWaterType = WaterType::PopsicleWater;
        break;
    case TargetFood::SnapperBake:
        curWaterType = WaterType::SnapperTasteOut;
        break;
    case TargetFood::McFlurry:
    case TargetFood::ConeIceCream:
        curWaterType = WaterType::McFlurryTaste;
        break;
    }
}

void GameManager::Prepare()
{
    // The guests come first, since the routine started next sets an expression on them.
    GuestsCreate();
    StartRoutine(IdleExpression());
    AfterMoveRndInvoke();
}

void GameManager::AfterMoveRndInvoke()
{
    // The guest's walk-in takes 4 s; a retry skips it.
    float delay = SavedProgress::GetInt(G::GAME_RESET, 0) == 1 ? 0.6f : 4.0f;
    Invoke("AfterMove", delay, [this] { AfterMove(); });
}

void GameManager::AfterMove()
{
    // Cleared once the level has begun, after its last reader. A level left before this moment is
    // therefore still taken as a retry at the next load.
    PreferenceStore::SetInt(G::GAME_RESET, 0);
    HudShow(true);
    gp = GamePhase::StartOpenMould;
}

engine::Routine GameManager::IdleExpression()
{
    // isWinking is tested once per round, so after it turns true a wink under way still returns to
    // Idle and the pause runs out before the routine ends.
    while (!isWinking)
    {
        GuestSetExpression(Expression::Wink);
        co_await engine::WaitForSeconds{0.1f};
        GuestSetExpression(Expression::Idle);
        co_await engine::WaitForSeconds{static_cast<float>(Random::Range(3, 5))};
    }
}

void GameManager::GameCameraAndLightInit()
{
    // The cone's anchor is the fallback of the chain, used whenever none of the three tests holds.
    GameObject* cameraAnchor = IsMakePopsicle()      ? popsicleCameraPos
                               : IsMakeSnapperBake() ? snapperBakeCameraPos
                               : IsMakeMcFlurry()    ? mcFlurryCameraPos
                                                     : coneIceCreamCameraPos;
    AttachAtOrigin(foodCamera, cameraAnchor);
    SetActive(foodCamera, false);
    GameObject* targetAnchor = IsMakePopsicle()      ? targetPopsicleCameraPos
                               : IsMakeSnapperBake() ? targetSnapperBakeCameraPos
                               : IsMakeMcFlurry()    ? targetMcFlurryCameraPos
                                                     : targetConeIceCreamCameraPos;
    AttachAtOrigin(targetFoodCamera, targetAnchor);

    // The poses and the light strength are stored before play moves anything. An object that is
    // missing leaves its stored value unchanged.
    if (engine::Camera* cam = engine::Camera::main())
    {
        origCameraPos = cam->transform()->position();
        origCameraRot = cam->transform()->rotation();
    }
    if (MainLight)
    {
        origMainLightRot = MainLight->transform()->rotation();
        if (auto* light = MainLight->GetComponent<engine::Light>()) origLightIntensity = light->intensity;
    }
    // StopShaking puts the mould back at this position, so it has to be taken before the first
    // shake.
    if (MouldShakePos) mouldOriginPos = MouldShakePos->transform()->position();
    if (GameObject* anchor = ScenePopsicleAnchor()) popsicleOriginPos = anchor->transform()->position();
}

void GameManager::HideGameManagerScene()
{
    GuestsShow(false);
    SceneHideAll();
}
