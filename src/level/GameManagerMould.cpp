// The popsicle's first stages: opening the mould box, the mould choice and the taste choice of each region.
#include "data/L.h"
#include "data/RegionDescription.h"
#include "data/SavedProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "level/GameManagerStagesSupport.h"
#include "popsicle/EmitterParentController.h"
#include "popsicle/ModelController.h"
#include "popsicle/PourFluid.h"
#include "popsicle/TasteInstructionController.h"
#include "sdk/AnalyticsManager.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/SDKManager.h"
#include "sundae/SundaeStages.h"

#include <algorithm>
#include <charconv>
#include <sstream>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Tween;
using engine::Vector3;
using stages::SetActive;

namespace
{
// Turns a comma list such as "3,1,2" into {3, 1, 2}. One bad piece rejects the whole list, because
// the ids are matched to regions by position and a gap would shift the rest. An empty text gives
// an empty list without an error.
std::vector<int> ParseIds(const std::string& text)
{
    std::vector<int> ids;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
    {
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // Both tests are needed: from_chars reads "12x" as 12 and stops at the x, which only the
        // end pointer reveals. It skips no blanks either, so "3, 1" is rejected because of its
        // second piece.
        if (ec != std::errc() || end != piece.data() + piece.size())
        {
            engine::Log::Error("口味顺序有误: \"" + text + "\"");
            return {};
        }
        ids.push_back(v);
    }
    return ids;
}

// Blends from whatever pose and brightness the light has now to a fixed rotation and intensity
// 0.8. An object without a Light component still turns; a duration of zero or less skips the loop
// and changes nothing.
engine::Routine MoveLight(GameObject* light, float seconds)
{
    if (!light) co_return;
    auto* l = light->GetComponent<engine::Light>();
    engine::Quaternion from = light->transform()->localRotation();
    engine::Quaternion to = engine::Quaternion::Euler({49.5f, 60.9f, 11.7f});
    float fromIntensity = l ? l->intensity : 0.8f;
    for (float t = 0; t < seconds;)
    {
        t += engine::Time::deltaTime;
        // The cap keeps a long last frame from overshooting. Halfway through 0.5 s, k is 0.5, and
        // a light that began at 1.2 stands at 1.2 + (0.8 - 1.2) * 0.5 = 1.0.
        float k = std::min(1.0f, t / seconds);
        light->transform()->SetLocalRotation(engine::Quaternion::Slerp(from, to, k));
        if (l) l->intensity = fromIntensity + (0.8f - fromIntensity) * k;
        co_await engine::WaitForSeconds{0};
    }
}
} // namespace

// Runs from ControlStart on the touch that opens the level. It starts the camera, machine or
// mould-box motion without waiting for it, and ChooseMould follows by timer after 0.4 s.
void GameManager::StartOpenMould()
{
    SDKManager::LogDesignEvent("um_g_game_start", {"um_g_current_level", stages::Level()});
    GuestHideOrderIcon();
    HudShowHoldHint(false);
    HudShowUpgradeAndShop(false);
    Invoke("ChooseMould", 0.4f, [this] { ChooseMould(); });
    SetActive(bottle, true);

    engine::Camera* cam = engine::Camera::main();
    if (IsMakeMcFlurry() || IsMakeConeIceCream())
    {
        if (cam)
        {
            Tween::LocalMove(cam->transform(), {0, 10.7f, 4.11f}, 0.8f);
            Tween::LocalRotate(cam->transform(), {19, 180, 0}, 0.8f);
        }
        if (GameObject* machine = SceneCreamMachine())
        {
            // The machine jumps 6 units aside and then slides back to where it stood: from x = 2
            // it goes to -4, and the target is -4 + 6 = 2. The target is read after the jump, so
            // these two lines can't be swapped. The 0.8 s delay equals the length of the camera
            // move.
            engine::Transform* t = machine->transform();
            t->SetPosition(t->position() + Vector3{-6, 0, 0});
            Tween::MoveX(t, t->position().x + 6, 0.5f).SetDelay(0.8f);
        }
    }
    else
    {
        if (cam)
        {
            // Both camera tweens here are offsets from the current pose, while the machine
            // desserts above move to fixed coordinates. The result therefore depends on where the
            // camera stood before.
            Tween::LocalRotate(cam->transform(), {IsMakePopsicle() ? 26.0f : 32.0f, 0, 0}, 0.8f,
                               engine::RotateMode::LocalAxisAdd);
            Tween::LocalMove(cam->transform(), {-0.05f, -1.2f, -2.88f}, 0.8f)
                .SetRelative()
                .SetId(G::MainCameraMove)
                .SetAutoKill(false);
        }
        stages::Sfx(&AudioManager::closeBox);
        SceneOpenMouldBase(nullptr).SetId(G::OpenMould).SetAutoKill(false);
        if (GameObject* holder = SceneMouldHolder())
            Tween::LocalRotate(holder->transform(), {0, -50, 0}, 0.8f, engine::RotateMode::LocalAxisAdd);
    }
    // The phase changes at once, not when the buttons appear. ControlStart has no case for
    // ChooseModel, so another tap can't start the opening twice, and ChooseModelButtonOnClick
    // accepts presses only in this phase.
    gp = GamePhase::ChooseModel;
    StartRoutine(MoveLight(MainLight, 0.5f));
    SetActive(mubiaoxuegao, false);

    // The saved flag makes this a one-time report: once it is 1, later levels skip the block.
    if (PreferenceStore::GetInt(G::IS_OLDOR, 0) == 0)
    {
        engine::Log::Info("打点");
        KeloSDKManager::Instance().ReportData("newbie_guide", EventMap{{"stepid", "106"}});
        PreferenceStore::SetInt(G::IS_OLDOR, 1);
    }
}

// Swaps the guest view for the working view and then splits by dessert: popsicle and snapper bake
// offer the mould buttons, while the machine desserts have no mould and go straight to the taste
// stage.
void GameManager::ChooseMould()
{
    isWinking = true;
    GuestsShow(false);
    SceneEnterSoildColor();
    if (engine::Camera* cam = engine::Camera::main())
    {
        openMouldCameraPos = cam->transform()->position();
        openMouldCameraRot = cam->transform()->eulerAngles();
    }
    HudShowTargetBackdrop(true);
    // The level and coin displays leave the top of the screen to the work (the result brings the coins back).
    HudShowLevelAndCoin(false);
    if (IsMakePopsicle() || IsMakeSnapperBake())
    {
        if (!isHudChoiceRows) HudFillModelButtons();
        HudShowModelButtons(true);
    }
    else if (sundaeStages)
    {
        HudPlaceTargetBackdrop({-308, 341, 0});
        sundaeStages->ShowMcTaste();
    }
}

void GameManager::ChooseModelButtonOnClick(int modelType)
{
    // One mould per level: a second press (or one outside the choice) would score the mould twice.
    if (gp != GamePhase::ChooseModel || modelObj || isModelChosen) return;
    // Only 0, 1 and 2 name a button. The index becomes part of a preference key in
    // ShowMouldInvoke, so it is checked before anything is marked as chosen.
    if (modelType < 0 || modelType > 2)
    {
        engine::Log::Error("Mould button " + std::to_string(modelType) + " does not exist");
        return;
    }
    // Set before the routine starts: modelObj stays null through the routine's 0.4 s wait and gp
    // is still ChooseModel, so this flag alone turns away a second press in that time.
    isModelChosen = true;
    stages::Sfx(&AudioManager::buttonClick);
    ButtonOnClickCountAd();
    HudShowModelButtons(false);
    StartRoutine(ShowMouldInvoke(modelType));
}

// Takes the pressed button to a ready mould: it saves and scores the choice, waits, pops in mould
// and lid, reads the pour regions, hangs a taste marker at each, and finally opens the taste row.
// The scoring comes before the first wait, so the saved result doesn't depend on the animation.
// gameData and levelData must be set.
engine::Routine GameManager::ShowMouldInvoke(int modelType)
{
    GameData& gd = *gameData;
    std::string name = HudModelSpriteName(modelType);
    int chosenId = PreferenceStore::GetInt(G::GAME_MODEL_ID + std::to_string(modelType), 0);
    PreferenceStore::SetString(G::GAME_MODEL_NAME, name);
    PreferenceStore::SetInt(G::GAME_MODEL_CUR_ID, chosenId);

    ModelBase* target = gd.FindModel(curTargetFood, levelData->modelId);
    if (!target)
        engine::Log::Error("关卡的目标模具 " + std::to_string(levelData->modelId) + " 在配置中没有找到");
    // The match is by model name, not by id. When the level's target isn't in the configuration,
    // every choice counts as wrong.
    isModelRight = target && name == target->modelName;
    std::string status = isModelRight ? "True" : "False";
    if (isModelRight)
    {
        SavedProgress::Increment(G::GAME_RESULT_STAR, 0);
        // ChooseWaterButtonOnClick reads this flag: unless it is 1, no taste can score, however
        // well it is picked.
        PreferenceStore::SetInt(G::GAME_RESULT_MODEL, 1);
    }
    int level = stages::Level();
    AnalyticsManager::Instance().TrackEvent("choose_model", "Level_" + std::to_string(level) + "_" + status);
    SDKManager::LogDesignEvent("um_g_choose_model", {"um_g_current_level", level, "um_g_model_name", name,
                                                     "um_g_event_status", status});

    co_await engine::WaitForSeconds{0.4f};

    stages::Sfx(&AudioManager::showModel);
    const char* folder = IsMakePopsicle() ? "ModelPrefab/" : "SnapperBakeModelPrefab/";
    const char* lidFolder = IsMakePopsicle() ? "ModelBPrefab/" : "SnapperBakeModelBPrefab/";
    GameObject* holder = SceneMouldHolder();
    modelObj = engine::Prefab::Instantiate(folder + name, holder ? holder->transform() : nullptr);
    // The new part is already parented, so a zero local pose puts it exactly on its anchor. It
    // grows from 0.2 to full size in 0.3 s; the returned handle lets the routine wait for the end.
    auto popIn = [](GameObject* go)
    {
        go->transform()->SetLocalPosition(Vector3::zero());
        go->transform()->SetLocalRotation(engine::Quaternion::identity());
        go->transform()->SetLocalScale(Vector3::one() * 0.2f);
        return Tween::Scale(go->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutCubic);
    };
    for (GameObject* fx : {dianji1, dianji2})
        SetActive(fx, true);
    // Only the mould's tween is kept for the wait below; the lid uses the same animation and is
    // not waited for. A mould that failed to load leaves an empty handle.
    engine::TweenHandle mouldIn = modelObj ? popIn(modelObj) : engine::TweenHandle{};
    GameObject* lidAnchor = SceneMouldLidAnchor();
    libObj = engine::Prefab::Instantiate(lidFolder + name, lidAnchor ? lidAnchor->transform() : nullptr);
    if (libObj) popIn(libObj);

    // These settings come from the level's target mould even when another was chosen. Without a
    // target the previous values stay.
    if (target)
    {
        emitterSpeeds = target->emitterSpeeds;
        emitterSizes = target->emitterSizes;
        particleScales = target->particleScales;
    }

    std::string description;
    if (isModelRight)
    {
        // target can't be null here, since isModelRight requires it.
        description = target->param_;
        PreferenceStore::SetInt(G::GAME_MODEL_CUR_ID, levelData->modelId);
        PreferenceStore::SetInt(G::GAME_CUR_LEVEL_DATA, levelData->id);
    }
    else
    {
        if (ModelBase* chosen = gd.FindModel(curTargetFood, chosenId))
            description = chosen->param_;
        else
            engine::Log::Error("当前模具名字为" + name + " 在配置中没有找到");
        // There is no break, so the last matching recipe in the dictionary's order wins: if
        // recipes 4 and 9 both use the chosen mould and 9 comes later, 9 is saved. With no match
        // the saved id is 0.
        int lastRecipe = 0;
        for (auto& [id, recipe] : gd.LevelDict(curTargetFood).entries())
            if (recipe->modelId == chosenId) lastRecipe = id;
        PreferenceStore::SetInt(G::GAME_CUR_LEVEL_DATA, lastRecipe);
    }

    modelController = modelObj ? modelObj->GetComponent<ModelController>() : nullptr;
    curModelBase = modelController;
    if (modelObj && !modelController) engine::Log::Error("模具 " + name + " 没有 ModelController");
    if (modelController)
        emitterPosXZ = modelController->SetRegion(description);
    else if (auto d = RegionDescription::Parse(description))
    {
        // Without the mould object the region values still come from the description.
        PreferenceStore::SetInt(G::FOOD_PROCEPURAL_INDEX, d->layout);
        // Cleared first so times of an earlier mould can't remain. Each time is stretched by 1.2
        // here and by 1.4 again when a taste is picked: 2 s is stored as 2.4 and gives a limit of
        // 3.36 s.
        EmitterTimes.clear();
        for (float t : d->times)
            EmitterTimes.push_back(t * 1.2f);
        AddWaterMaxTime = d->maxTime;
        emitterPosXZ = d->positions;
    }
    isFirstChooseWater = true;
    // The scene's mould bottom takes precedence; the mould object itself serves when there is
    // none.
    seasoningLayer = SceneMouldBottom() ? SceneMouldBottom() : modelObj;
    // The pour needs the hollow's shape, so a mould without an outline registers no cavity.
    if (IsMakePopsicle() && modelController && !modelController->cavityOutline.empty())
        if (PourFluid* fluid = EnsurePourFluid())
            fluid->AddCavity(modelObj->transform(), modelController->cavityOutline,
                             modelController->cavityBottom, modelController->cavityTop);

    // Read back rather than taken from chosenId, because a right choice has just replaced the
    // saved id with the level's own.
    int curId = PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID, 0);
    std::vector<std::string> markers;
    if (auto d = RegionDescription::Parse(description)) markers = d->markers;
    std::vector<engine::Vector2> points = emitterPosXZ;
    GameObject* layer = HudMarkerLayer();
    // Projects the mould's child to the screen, then applies the shift in the layer's local units.
    // The shift adds to the local position that the projection produced, so it has to come second.
    // Without a main camera only the shift applies. The marker starts invisible at scale zero and
    // is kept in tasteInstructions.
    auto placeMarker = [&](GameObject* marker, GameObject* child, Vector3 shift)
    {
        if (engine::Camera* cam = engine::Camera::main())
            marker->transform()->SetPosition(cam->WorldToScreenPoint(child->transform()->position()));
        marker->transform()->SetLocalPosition(marker->transform()->localPosition() + shift);
        marker->transform()->SetLocalScale(Vector3::zero());
        Tween::Scale(marker->transform(), 1.0f, 0.8f);
        tasteInstructions.push_back(marker);
    };
    auto children = modelController ? modelController->Markers() : std::vector<GameObject*>{};

    if (IsMakePopsicle())
    {
        // The orders of all recipes made with the chosen mould. A wrong mould gets one of them at
        // random, so its markers suit its own regions; a right mould, or one no recipe uses, takes
        // the level's order.
        std::vector<std::string> orders;
        for (auto& [id, recipe] : gd.levelDatasDict.entries())
            if (recipe->modelId == curId) orders.push_back(recipe->tasteOrder);
        if (orders.empty())
            engine::Log::Error("没有在关卡配置中找到对应的模型id 的对应口味" + std::to_string(curId));
        std::string order =
            isModelRight || orders.empty()
                ? levelData->tasteOrder
                : orders[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(orders.size())))];
        // A rejected order gives no ids: the markers still appear, but none gets its icon from
        // here.
        std::vector<int> ids = ParseIds(order);
        for (size_t i = 0; i < markers.size(); ++i)
            for (GameObject* child : children)
            {
                // The name links a description entry to a child of the mould. The index i then
                // ties together marker, taste id and position, so the three lists must keep the
                // same order.
                if (child->name != markers[i]) continue;
                GameObject* marker = engine::Prefab::Instantiate("SpritePrefab/TasteInstruction",
                                                                 layer ? layer->transform() : nullptr);
                if (!marker) continue;
                if (auto* tip = marker->GetComponent<TasteInstructionController>())
                    if (i < ids.size())
                        if (TasteBase* taste = gd.FindTaste(curWaterType, ids[i]))
                            tip->SetIcon(taste->tasteIcon);
                // A region without a point counts as x = 0. The sideways shift mirrors and scales
                // x: 0.5 gives 0.5 * -230.3 - 10 = -125.15, and 0 gives -10.
                float x = i < points.size() ? points[i].x : 0.0f;
                placeMarker(marker, child, {x * -230.3f - 10, -124, 0});
            }
        PreferenceStore::SetString(G::GAME_CUR_TASTE, order);
    }
    else if (IsMakeSnapperBake())
    {
        // Outer, inner, outer: tasteOut 4 and tasteIn 7 become "4,7,4". ChooseWaterButtonOnClick
        // builds its expected tastes in the same sequence, so the two must change together.
        auto text = [](const LevelData& r) {
            return std::to_string(r.tasteOut) + "," + std::to_string(r.tasteIn) + "," +
                   std::to_string(r.tasteOut);
        };
        std::vector<std::string> orders;
        for (auto& [id, recipe] : gd.snapperBakeLevelDict.entries())
            if (recipe->modelId == curId) orders.push_back(text(*recipe));
        if (orders.empty())
            engine::Log::Error("没有在关卡配置中找到对应的模型id 的对应口味" + std::to_string(curId));
        std::string order =
            isModelRight || orders.empty()
                ? text(*levelData)
                : orders[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(orders.size())))];
        PreferenceStore::SetString(G::GAME_CUR_TASTE, order);
        for (const std::string& m : markers)
            for (GameObject* child : children)
            {
                if (child->name != m) continue;
                // Assigned before SetTasteTip, which works on this member. With several markers it
                // ends up naming the last one, while tasteInstructions holds them all.
                curTasteTip = engine::Prefab::Instantiate("SpritePrefab/TasteInstruction",
                                                          layer ? layer->transform() : nullptr);
                if (!curTasteTip) continue;
                SetTasteTip(true);
                placeMarker(curTasteTip, child, {0, -174, 0});
            }
    }
    // The taste row comes 0.2 s after the mould has popped in.
    co_await stages::TweenOr(*this, mouldIn, 0.3f);
    co_await stages::After(*this, 0.2f);
    SetInvokeEmitter();
}

// Opens the first taste row. Levers are coloured only when the sundae stages exist, for three at
// most, and for fewer when emitterColors is shorter.
void GameManager::SetInvokeEmitter()
{
    HudShowTasteButtons(true);
    HudInitPopsicleUI(0);
    SetEmitterTagPosition();
    isFirstChooseWater = false;
    if (sundaeStages)
        for (int i = 0; i < 3 && i < static_cast<int>(emitterColors.size()); ++i)
            LeverSetColor(i, emitterColors[static_cast<size_t>(i)]);
}

// Shows the one marker child of the mould that belongs to the current region and hides its
// siblings. It looks up the saved mould, not the level's target, so a wrong choice is still
// highlighted at its own regions.
void GameManager::SetEmitterTagPosition()
{
    if (!IsMakePopsicle() && !IsMakeSnapperBake()) return;
    int curId = PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID, 0);
    ModelBase* model = gameData->FindModel(curTargetFood, curId);
    if (!model)
    {
        engine::Log::Error("当前模具名字为" + PreferenceStore::GetString(G::GAME_MODEL_NAME) +
                           " 在配置中没有找到");
        return;
    }
    auto d = RegionDescription::Parse(model->param_);
    // After the last region the index equals the marker count; returning here leaves the highlight
    // as it was and avoids reading past the list.
    if (!d || curEmitterIndex >= static_cast<int>(d->markers.size()) || !modelController) return;
    const std::string& wanted = d->markers[static_cast<size_t>(curEmitterIndex)];
    for (GameObject* child : modelController->Markers())
    {
        child->SetActive(child->name == wanted);
        if (child->name == wanted) curGaoLiang = child;
    }
}

// The id comes from the level, but the table searched is the one for curWaterType, so the two have
// to agree: outer taste with the outer type, inner with the inner. If nothing is found, the icon
// stays as it is.
void GameManager::SetTasteTip(bool isTasteOut)
{
    if (!curTasteTip) return;
    TasteBase* taste =
        gameData->FindTaste(curWaterType, isTasteOut ? levelData->tasteOut : levelData->tasteIn);
    if (auto* tip = curTasteTip->GetComponent<TasteInstructionController>(); tip && taste)
        tip->SetIcon(taste->tasteIcon);
}

// Judges and records the pressed taste, dresses the bottle or lever for it, and passes on to
// ChooseWater, which opens the pour. Everything that depends on curWaterType has to happen before
// that last call, because ChooseWater switches the type for a snapper bake.
void GameManager::ChooseWaterButtonOnClick(int colorType)
{
    // The row takes one press per region: a second one would start a second emitter for the same region.
    if (!stageHud.isTasteButtonsShown) return;
    // Also protects the EmitterTimes lookup below: once all regions are poured, the index equals
    // the size of the list.
    if (colorType < 0 || colorType > 2 || curEmitterIndex >= static_cast<int>(EmitterTimes.size()))
    {
        engine::Log::Error("Taste button " + std::to_string(colorType) + " has no region to pour");
        return;
    }
    GameData& gd = *gameData;
    // A cone keeps the level's pour limit across its tastes (less 0.15 s for each new colour laid); the other
    // desserts give each region 1.4 times its time.
    if (!IsMakeConeIceCream()) AddWaterMaxTime = EmitterTimes[static_cast<size_t>(curEmitterIndex)] * 1.4f;
    ButtonOnClickCountAd();
    HudShowTasteButtons(false);

    std::string name = PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(colorType));
    if (name.empty()) engine::Log::Error("没有保存该口味的名字");
    // Only the first two regions are saved. The third repeats the outer taste, which
    // ChooseWaterButtonOnClickCoro finds again by the name stored here for region 0.
    if (IsMakeSnapperBake() && curEmitterIndex < 2)
        PreferenceStore::SetString(
            curEmitterIndex == 0 ? G::SNAPPER_BAKE_TASTE_OUT : G::SNAPPER_BAKE_TASTE_IN, name);

    // The level's taste ids in pouring order. If the level has no order the list stays empty, and
    // no pick can match.
    std::vector<int> expected;
    if (IsMakeSnapperBake())
        expected = {levelData->tasteOut, levelData->tasteIn, levelData->tasteOut};
    else if (const std::vector<int>* orders = levelData->TasteOrders())
        expected = *orders;
    TasteBase* picked = gd.FindTaste(curWaterType, name);
    pickedTasteColor = picked ? picked->tasteColor : std::string();

    std::string status = "ModelError";
    // With a wrong mould the status stays "ModelError" and nothing is scored. Otherwise each right
    // taste counts once, and the star comes only when all are right: with three expected, two hits
    // give two taste points and no star, and the third hit adds it.
    if (PreferenceStore::GetInt(G::GAME_RESULT_MODEL, 0) == 1)
    {
        TasteBase* want = curEmitterIndex < static_cast<int>(expected.size())
                              ? gd.FindTaste(curWaterType, expected[static_cast<size_t>(curEmitterIndex)])
                              : nullptr;
        if (want && name == want->tasteName)
        {
            correctWaterCount += 1;
            SavedProgress::Increment(G::Game_RESULT_TASTE, 0);
            if (correctWaterCount == static_cast<int>(expected.size()))
                SavedProgress::Increment(G::GAME_RESULT_STAR, 0);
            status = "True";
        }
        else
            status = "Fail";
    }
    if (IsMakePopsicle() && bottle)
        if (auto* r = bottle->GetComponent<engine::Renderer>())
            r->material()->SetTexture("_MainTex", "SpritePrefab/BottleTexture/" + name);
    SDKManager::LogDesignEvent("um_g_area_taste",
                               {"um_g_current_level", stages::Level(), "um_g_area_Tag", curEmitterIndex + 1,
                                "um_g_taste_name", name, "um_g_event_status", status});

    if (IsMakeMcFlurry() || IsMakeConeIceCream())
    {
        LeverSetCurrent(colorType);
        HudSetTipIcon("SpritePrefab/Taste/" + name);
    }
    else
    {
        // Uses the type of the region being picked now, so it must run before ChooseWater flips
        // curWaterType.
        const char* folder = IsMakePopsicle()                             ? "SpritePrefab/Taste/"
                             : curWaterType == WaterType::SnapperTasteOut ? "SpritePrefab/SnapperTasteOut/"
                                                                          : "SpritePrefab/SnapperTasteIn/";
        if (bottle)
            if (auto* holder = bottle->GetComponent<EmitterParentController>()) holder->OnInit();
        HudSetTipIcon(folder + name);
    }
    stages::Sfx(&AudioManager::buttonClick);
    // No touch handler has a case for Waiting, so a finger can't pour while the bottle is still on
    // its way. ChooseWaterDone ends this state.
    gp = GamePhase::Waiting;
    engine::Color color = emitterColors.size() > static_cast<size_t>(colorType)
                              ? emitterColors[static_cast<size_t>(colorType)]
                              : engine::Color::white();
    if (IsMakeConeIceCream())
    {
        // Each new cone taste starts its pour clock from zero and blocks the next change of taste.
        // The colour goes to the stage object instead of the emitter.
        pourTime = 0;
        isCanNextWater = false;
        stages->TastePicked(color);
    }
    else
        SetEmitterColor(color);
    pickedColors.push_back(color);
    curColorType = colorType;
    ChooseWater();
    HudShowTipGroup(true);
    HudSetTipFill(0);
}

// Picks the third snapper bake region for the player: it waits half a second, looks for the button
// that carries the saved outer taste, and presses it through the normal handler so that scoring
// and sounds stay the same.
engine::Routine GameManager::ChooseWaterButtonOnClickCoro()
{
    co_await engine::WaitForSeconds{0.5f};
    std::string crust = PreferenceStore::GetString(G::SNAPPER_BAKE_TASTE_OUT);
    for (int i = 0; i < 3; ++i)
        if (PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(i)) == crust)
        {
            // The row is hidden at this point and the handler refuses presses on a hidden row, so
            // the flag has to be raised first.
            stageHud.isTasteButtonsShown = true;
            ChooseWaterButtonOnClick(i);
            // Needed because the flag is raised on each match: two buttons with the same name
            // would otherwise start two pours.
            break;
        }
}

// Brings the bottle over the next region and then calls ChooseWaterDone. The machine desserts have
// nothing to move, the snapper bake jumps there directly, and the popsicle glides for 0.3 s.
void GameManager::ChooseWater()
{
    if (IsMakeMcFlurry() || IsMakeConeIceCream())
    {
        ChooseWaterDone();
        return;
    }
    if (emitterPosXZ.empty()) return;
    // The front entry is the region to pour now. Its y is used as local z while the bottle keeps
    // its height: (0.4, -0.2) at height 1.5 becomes (0.4, 1.5, -0.2).
    engine::Vector2 p = emitterPosXZ.front();
    if (IsMakeSnapperBake())
    {
        if (bottle) bottle->transform()->SetLocalPosition({p.x, bottle->transform()->localPosition().y, p.y});
        // Alternates outer and inner, so the next taste row and its lookups use the other table.
        // The current pick has already been looked up by now.
        curWaterType = curWaterType == WaterType::SnapperTasteOut ? WaterType::SnapperTasteIn
                                                                  : WaterType::SnapperTasteOut;
        ChooseWaterDone();
        return;
    }
    if (!bottle)
    {
        // Without a bottle the timer stands in for the glide and keeps the same 0.3 s before
        // pouring opens.
        Invoke("ChooseWaterDone", 0.3f, [this] { ChooseWaterDone(); });
        return;
    }
    Tween::LocalMove(bottle->transform(), {p.x, bottle->transform()->localPosition().y, p.y}, 0.3f)
        .SetId(G::ChooseWater)
        .SetAutoKill(false)
        .OnComplete([this] { ChooseWaterDone(); });
}

// Prepares the HUD for the region after this one and lets the touches pour. The row number stops
// at 2: indices 0, 1 and 2 give 1, 2 and 2. A snapper bake skips this from index 2 on, since its
// third taste is picked without the row.
void GameManager::ChooseWaterDone()
{
    if (!(IsMakeSnapperBake() && curEmitterIndex > 1)) HudInitPopsicleUI(std::min(2, curEmitterIndex + 1));
    isFirstChooseWater = false;
    isFirstPourWater = false;
    if (beAddedColorLst.size() != 3) isFinishPour = false;
    // From here the touch handlers react again. A cone has its own phase because its cream is laid
    // along a curve by other methods than the pour.
    gp = IsMakeConeIceCream() ? GamePhase::MakeCurveConeIceCream : GamePhase::PourWater;
    HudShowHoldHint(true, L::_("HOLD TO SQUEEZE"));
}

// Offers the next taste, or hides the row when emitterPosXZ is empty. For a snapper bake it also
// switches off fluid solvers by region index: the first at 1, all at 3.
void GameManager::ShowEmitterButtons()
{
    if (IsMakeSnapperBake())
    {
        if (curEmitterIndex == 1 && !snapperBakeOS.empty() && snapperBakeOS[0])
            snapperBakeOS[0]->isEnabled = false;
        if (curEmitterIndex == 3)
            for (engine::FluidSolver* s : snapperBakeOS)
                if (s) s->isEnabled = false;
        // The third region is picked by the routine, so the method returns before it would show
        // the row or move the highlight.
        if (curEmitterIndex == 2)
        {
            StartRoutine(ChooseWaterButtonOnClickCoro());
            return;
        }
    }
    if (!emitterPosXZ.empty()) SetEmitterTagPosition();
    if (sundaeStages && !emitterPosXZ.empty())
        for (int i = 0; i < 3 && i < static_cast<int>(emitterColors.size()); ++i)
            LeverSetColor(i, emitterColors[static_cast<size_t>(i)]);
    HudShowTasteButtons(!emitterPosXZ.empty());
    HudShowHoldHint(false);
}
