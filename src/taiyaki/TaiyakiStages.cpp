/*
 * Runs a taiyaki level from its bake window to the cut cake on the plate, on behalf of a
 * LevelDriver whose timers, marks and phase it reads and writes. While the pan heats, Freezing
 * adds time to openMouldTimer; while it cools, ReduceSnapperBakeTime takes time off again.
 * FreezingClick turns that time into a degree, once, and CreateSnapperBake builds the cake from
 * the degree and the stored model and tastes. SliceSnapperBake has to cut that cake before
 * ShowSnapperBake, which looks for the two halves under snapperBakeParent.
 */
#include "taiyaki/TaiyakiStages.h"

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "data/G.h"
#include "data/L.h"
#include "desserts/CooktopSetting.h"
#include "desserts/GameScene.h"
#include "desserts/MouldController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/mesh/AsyncMeshSliceable.h"
#include "engine/mesh/MeshSliceable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "level/LevelDriver.h"
#include "popsicle/MouldSliderController.h"
#include "sdk/SDKManager.h"
#include "taiyaki/BakeJudge.h"
#include "taiyaki/CutFacePainter.h"
#include "taiyaki/SnapperBakeSetting.h"
#include "ui/CelebrationController.h"
#include "ui/TapPanel.h"

#include <algorithm>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Time;
using engine::Tween;
using engine::Vector3;

namespace
{
/// The height the cake rests at on the plate: the plate's floor, or the top of what lies on it (the doily),
/// leaving out the cake's own parts once they ride on the plate.
float PlateFloor(GameObject* pad, std::initializer_list<GameObject*> cake)
{
    float floor = pad->transform()->position().y;
    // Only direct children of the plate are measured, and one without a Renderer adds nothing.
    // With the plate at y 1.0 and a doily whose top is at 1.2 the floor is 1.2; a child whose top
    // is at 0.9 leaves it at 1.0.
    for (int i = 0; i < pad->transform()->childCount(); ++i)
    {
        GameObject* child = pad->transform()->GetChild(i)->gameObject();
        // Counted as floor, the cake's own top would make the next placing lift the cake onto
        // itself.
        if (std::find(cake.begin(), cake.end(), child) != cake.end()) continue;
        if (auto* r = child->GetComponent<engine::Renderer>()) floor = std::max(floor, r->bounds().max().y);
    }
    return floor;
}

nlohmann::json Position(GameObject* go)
{
    if (!go) return nullptr;
    Vector3 p = go->transform()->position();
    return {p.x, p.y, p.z};
}

// Outside a taiyaki level the section is null. The keys plateFloor, cutFace and halves appear only
// once the objects behind them exist, so a reader of the dump must expect them to be missing early
// in a run.
nlohmann::json DumpSection()
{
    LevelDriver* gm = LevelDriver::Current();
    auto* stages = gm && gm->IsMakeSnapperBake() ? dynamic_cast<TaiyakiStages*>(&gm->Stages()) : nullptr;
    if (!stages) return nullptr;
    TaiyakiStages& t = *stages;
    nlohmann::json out{{"ratio", t.Ratio()},
                       {"degree", t.degree},
                       {"isShaking", t.IsShaking()},
                       {"isFireStrong", t.isFireStrong},
                       {"isCanOpenMould", gm->isCanOpenMould},
                       {"cooktopProgress", t.cooktopProgress},
                       {"sliceId", gm->_sliceId},
                       {"regionMap", t.regionMapPath},
                       {"clipLength", t.sliceClipLength},
                       {"title", CelebrationController::lastTitle},
                       {"cake", gm->curSnapperBake ? nlohmann::json(gm->curSnapperBake->name) : nullptr}};
    TapPanel* hud = gm->tapPanel ? gm->tapPanel->GetComponent<TapPanel>() : nullptr;
    out["holdToHeat"] = hud && hud->holdToHeat && hud->holdToHeat->gameObject()->activeSelf();
    if (GameObject* pad = GameScene::instance ? GameScene::instance->GetBottomPad() : nullptr)
        out["plateFloor"] = PlateFloor(pad, {gm->curSnapperHead, gm->curSnapperTail, gm->curSnapperBake});
    if (t.cutFaceTexture)
        out["cutFace"] = {
            {"width", t.cutFaceTexture->width()},
            {"height", t.cutFaceTexture->height()},
            {"format", t.cutFaceTexture->format() == engine::TextureFormat::RGB24 ? "RGB24" : "RGBA32"},
            {"mipChain", t.cutFaceTexture->mipChain()}};
    if (gm->curSnapperHead && gm->curSnapperTail)
    {
        auto cutTexture = [&](GameObject* half)
        {
            auto* r = half->GetComponent<engine::Renderer>();
            if (!r || r->sharedMaterials().size() < 2) return false;
            // Slot 1 is the one ShowSnapperBake fills. The null test matters because a half
            // without a picture and a cut face that was never painted would otherwise compare
            // equal and be reported as a match.
            return r->sharedMaterials()[1]->mainTexture() == t.cutFaceTexture && t.cutFaceTexture != nullptr;
        };
        out["halves"] = {{"head", gm->curSnapperHead->name},
                         {"tail", gm->curSnapperTail->name},
                         {"headPosition", Position(gm->curSnapperHead)},
                         {"tailPosition", Position(gm->curSnapperTail)},
                         {"headCutFace", cutTexture(gm->curSnapperHead)},
                         {"tailCutFace", cutTexture(gm->curSnapperTail)}};
    }
    return out;
}

// Runs during static initialisation for its side effect alone; the constant is never read, hence
// the attribute. The registration of the stages factory further down works the same way.
[[maybe_unused]] const bool dumped = engine::Dump::Register("taiyaki", DumpSection);

/// Lowers the cake (whole or its halves, moved by `mover`) onto the middle of the plate, so the halves lie
/// on it when it is carried to the guest. Without a plate the cake stays where it was turned out.
void SetOnThePlate(GameObject* mover, std::initializer_list<GameObject*> parts, float seconds)
{
    GameScene* gs = GameScene::instance;
    GameObject* pad = gs ? gs->GetBottomPad() : nullptr;
    if (!pad || !mover) return;
    // This start value counts only when no part has a Renderer, and then the mover's own position
    // is put on the floor. The first bounds found replace it instead of being compared with it,
    // since a pivot below the mesh would otherwise win and leave the cake floating.
    float lowest = mover->transform()->position().y;
    bool hasMesh = false;
    for (GameObject* part : parts)
        if (auto* r = part ? part->GetComponent<engine::Renderer>() : nullptr)
        {
            lowest = hasMesh ? std::min(lowest, r->bounds().min().y) : r->bounds().min().y;
            hasMesh = true;
        }
    Vector3 at = pad->transform()->position();
    // Keeps the pivot as far above the floor as it now is above the cake's lowest point. A mover
    // at y 2.0 with its lowest point at 1.7, over a floor at 0.5, goes to 0.5 + 0.3 = 0.8, which
    // brings the lowest point to 0.5.
    at.y = PlateFloor(pad, parts) + (mover->transform()->position().y - lowest);
    Tween::Move(mover->transform(), at, seconds).SetEase(engine::Ease::OutQuad);
}
[[maybe_unused]] const bool registered = DessertStages::Register(
    TargetFood::SnapperBake, [](LevelDriver& d) { return std::make_unique<TaiyakiStages>(d); });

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

MouldController* TaiyakiStages::Pan()
{
    GameScene* gs = GameScene::instance;
    return gs ? gs->GetMould() : nullptr;
}

float TaiyakiStages::Ratio() const
{
    // The guard avoids a division by zero and reads a missing bake time as fully baked. The result
    // has no upper limit: 5.1 seconds of a 5 second bake give 1.02.
    return driver.openMouldMaxTimer > 0 ? driver.openMouldTimer / driver.openMouldMaxTimer : 1.0f;
}

// The enabled flag of shakeAni doubles as the record of whether heat is on: FreezeStart sets it,
// StopShake clears it, and Freezing tests it to decide whether the heat still has to be started.
bool TaiyakiStages::IsShaking() const
{
    MouldController* pan = Pan();
    return pan && pan->shakeAni && pan->shakeAni->enabled();
}

void TaiyakiStages::SetCooktopProgress(float ratio)
{
    // The stored copy, which the dump reports, is held between 0 and 1, while the scene receives
    // the ratio as it was passed.
    cooktopProgress = std::clamp(ratio, 0.0f, 1.0f);
    if (GameScene* gs = GameScene::instance) gs->SetCooktopProgress(ratio);
}

void TaiyakiStages::StopShake()
{
    if (MouldController* pan = Pan(); pan && pan->shakeAni) pan->shakeAni->SetEnabled(false);
}

// Counterpart of the sounds in FreezeStart: smallFire1 was started as a single sound and
// smallFire2 as a loop, so each needs its own kind of stop call.
void TaiyakiStages::StopFire()
{
    if (AudioManager* audio = AudioManager::instance)
    {
        audio->StopSfx(audio->smallFire1);
        audio->StopLoopSfx(audio->smallFire2);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The bake.

engine::Routine TaiyakiStages::InsertWoodSequence()
{
    // The pan goes onto the cooktop; the scene staging sets the baking phase when the camera has followed.
    if (GameScene* gs = GameScene::instance)
    {
        gs->BakeMouldMoveToCooktop();
        gs->ToggleCooktopFireFx(true);
    }
    else
    {
        engine::Log::Error("Taiyaki: no scene staging to carry the pan; baking starts where it stands");
        // Takes over the staging's job of setting the baking phase, after a fixed 2 seconds, so
        // the level does not get stuck before the bake.
        driver.Host().Invoke("Freezing", 2.0f, [this] { driver.gp = GamePhase::Freezing; });
    }
    SetCooktopProgress(0);
    driver.HudShowTargetBackdrop(false);
    // Nothing above waits, so this keyword alone makes the function a coroutine that can hand back
    // a Routine.
    co_return;
}

void TaiyakiStages::FreezeStart()
{
    if (GameScene* gs = GameScene::instance) gs->IncreaseFire(true);
    isFireStrong = true;
    if (AudioManager* audio = AudioManager::instance)
    {
        audio->PlaySfx(audio->smallFire1, 0, 1);
        audio->PlayLoopSfx(audio->smallFire2, 1);
    }
    if (MouldController* pan = Pan(); pan && pan->shakeAni) pan->shakeAni->SetEnabled(true);
    // Keeps ReduceSnapperBakeTime from taking heat off while Freezing is adding it.
    driver.isReduceFreezing = false;
}

void TaiyakiStages::Freezing()
{
    // A finger that came down over the HUD starts the heat on its first move.
    if (!IsShaking()) FreezeStart();
    driver.timer += Time::deltaTime;
    // The timer starts again from zero only after passing 0.1 seconds, so there are fewer than ten
    // pulses a second at any frame rate.
    if (driver.timer > 0.1f)
    {
        Haptics::Feedback(0.5f);
        driver.timer = 0;
    }
    // The sound plays on the frame that finds the timer at its full 0.7. The countdown then runs
    // to zero and refills it for the following frame. The test has to stay ahead of the
    // subtraction, which would otherwise bring the refilled value under 0.7 before it is seen.
    if (driver.audioTimer >= 0.7f)
        if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->mouldShake, 0, 1);
    driver.audioTimer -= Time::deltaTime;
    if (driver.audioTimer <= 0) driver.audioTimer = 0.7f;
    if (TapPanel* hud = driver.tapPanel ? driver.tapPanel->GetComponent<TapPanel>() : nullptr)
        hud->ToggleHoldToHeat(false);

    driver.openMouldTimer += Time::deltaTime;
    if (driver.openMouldTimer < driver.openMouldMaxTimer)
    {
        float ratio = Ratio();
        SetCooktopProgress(ratio);
        // The mould opens a hair before the front mark: with the mark at 0.6 a ratio of 0.595 is
        // enough, as 0.005 is below 0.01. Cooling does not take the flag back, so a mould that
        // could once be opened still can when the ratio sinks.
        if (driver.openMouldFrontGoodValue - ratio < 0.01f) driver.isCanOpenMould = true;
        return;
    }
    // The bake time is up: the cake comes out whatever the frame skipped over.
    SetCooktopProgress(1);
    // FreezingClick makes no cake while this flag is false, so it is set before the call. The
    // Waiting phase lasts only until that call moves on to FinishOpenMould, unless the bake was
    // judged before.
    driver.isCanOpenMould = true;
    driver.gp = GamePhase::Waiting;
    FreezingClick();
}

// The heat gathered so far stays in openMouldTimer; losing it is left to ReduceSnapperBakeTime.
void TaiyakiStages::FreezingUp()
{
    // The finger is lifted: the pan stops shaking and the fire quietens; the driver judges after.
    StopShake();
    StopFire();
    isFireStrong = false;
}

void TaiyakiStages::BeforeFreezingClick()
{
    if (MouldController* pan = Pan()) pan->SnapperBakeFinish();
}

// Reached from Freezing at full time as well as through the driver. Until a bake is accepted, each
// call stores the degree and score of the current ratio, so a later call overwrites an earlier
// one; isBakeJudged then fixes them. A call that comes before the mould can open, or after the
// judgement, still puts the shaking part back in place and hides the finish button, but goes no
// further.
void TaiyakiStages::FreezingClick()
{
    float ratio = Ratio();
    int judged = BakeJudge::Degree(ratio, driver.openMouldPerfectValue, driver.openMouldFailValue);
    if (!isBakeJudged)
    {
        PreferenceStore::SetInt(G::SNAPPER_BAKE_DEGREE, judged);
        PreferenceStore::SetFloat(G::GAME_CUR_CUIPI_SCORE, BakeJudge::CookingScore(judged));
    }
    if (driver.MouldShakePos)
    {
        driver.MouldShakePos->transform()->SetPosition(driver.mouldOriginPos);
        driver.MouldShakePos->transform()->SetRotation(engine::Quaternion::identity());
    }
    driver.HudShowFinishBtn(false);
    if (!driver.isCanOpenMould || isBakeJudged) return;
    isBakeJudged = true;
    // CreateSnapperBake chooses the surface picture by this field, so it must be set before that
    // call; until now it is -1.
    degree = judged;

    driver.HudShowSlider(false);
    // The bake ends here: the pan stops shaking and the fire quietens, however the bake ended.
    StopShake();
    StopFire();
    if (GameScene* gs = GameScene::instance) gs->IncreaseFire(false);
    isFireStrong = false;
    CreateSnapperBake();
    driver.isFinishing = true;
    driver.gp = GamePhase::FinishOpenMould;
    // The frame that ends the bake usually overshoots a little, to 1.01 for instance, so the
    // celebration is given 1 at most.
    driver.HudCelebration(std::min(ratio, 1.0f));
    SDKManager::LogDesignEvent(
        "um_g_open_mould",
        {"um_g_current_level", PreferenceStore::GetInt(G::GAME_LEVEL, 1), "um_g_event_status", "Success"});
}

// Cooling is as fast as heating: with 3.0 seconds gathered of a 6 second bake, half a second of
// cooling leaves 2.5 and lowers the ratio from 0.5 to about 0.42. The timer stops at 0. Unlike
// Ratio, which answers 1, a bake time that is not positive counts as 0 here, so the displays show
// no heat.
void TaiyakiStages::ReduceSnapperBakeTime()
{
    if (!driver.isReduceFreezing || driver.openMouldTimer <= 0) return;
    driver.openMouldTimer = std::max(0.0f, driver.openMouldTimer - Time::deltaTime);
    float ratio = driver.openMouldMaxTimer > 0 ? driver.openMouldTimer / driver.openMouldMaxTimer : 0.0f;
    SetCooktopProgress(ratio);
    driver.stageHud.sliderValue = ratio;
    if (MouldSliderController* slider = driver.HudSlider()) slider->SetTimeValue(ratio);
}

// ---------------------------------------------------------------------------------------------------------
// The cake.

void TaiyakiStages::CreateSnapperBake()
{
    int level = PreferenceStore::GetInt(G::GAME_LEVEL, 1);
    SDKManager::LogDesignEvent(
        "um_g_open_mould", {"um_g_current_level", level, "um_g_snapper_bake_time", driver.openMouldTimer});

    std::string modelName = PreferenceStore::GetString(G::GAME_MODEL_NAME);
    GameObject* parent = driver.snapperBakeParent;
    driver.curSnapperBake =
        engine::Prefab::Instantiate("SnapperBakePrefab/" + modelName, parent ? parent->transform() : nullptr);
    // Stays null when the prefab or its Renderer is missing. Colours and surface pictures are then
    // skipped, but the cut face is still painted and the pan still sent back, so the level goes
    // on.
    engine::Material* cake = nullptr;
    if (driver.curSnapperBake)
    {
        if (auto* setting = driver.curSnapperBake->GetComponent<SnapperBakeSetting>())
            setting->PlayReQiFx();
        else
            engine::Log::Error("SnapperBakePrefab/" + modelName + " has no SnapperBakeSetting");
        if (auto* r = driver.curSnapperBake->GetComponent<engine::Renderer>()) cake = r->material();
    }

    GameData& gd = *G::dc.gd;
    std::string outName = PreferenceStore::GetString(G::SNAPPER_BAKE_TASTE_OUT);
    std::string inName = PreferenceStore::GetString(G::SNAPPER_BAKE_TASTE_IN);
    TasteBase* outer = gd.FindTaste(WaterType::SnapperTasteOut, outName);
    TasteBase* inner = gd.FindTaste(WaterType::SnapperTasteIn, inName);
    // A taste that is not found and a taste lacking a colour are treated alike. The two surface
    // colours are then not set, leaving the material's own, while the cut-face palette falls back
    // to white.
    std::string outBase = outer ? outer->mixColor1Base : "", outShadow = outer ? outer->mixColor2Shadow : "",
                outSection = outer ? outer->sectionColor : "", inSection = inner ? inner->sectionColor : "",
                inShadow = inner ? inner->mixColor2Shadow : "";
    if (outBase.empty() || outShadow.empty() || outSection.empty() || inSection.empty() || inShadow.empty())
        engine::Log::Error("这个外皮" + outName + "或内陷口味" + inName + "的颜色缺失");
    // Whatever parses is used; an unreadable colour leaves white.
    auto parse = [](const std::string& text)
    {
        engine::Color c = engine::Color::white();
        if (!text.empty()) engine::Color::TryParseHtml(text.c_str(), c);
        return c;
    };
    if (cake)
    {
        if (!outBase.empty()) cake->SetColor("_Color", parse(outBase));
        if (!outShadow.empty()) cake->SetColor("_SColor", parse(outShadow));
        // The surface picture depends on the degree, the bump map only on the model. For a model
        // named Model3 and degree 2 the names end in Model3_2 and Model3_Normal. A picture that
        // does not load leaves the material's texture as it was.
        std::string degreePath = "SpritePrefab/SnapperBakeDegree/" + modelName + "_";
        if (auto surface = engine::Resources::Load<engine::Texture2D>(degreePath + std::to_string(degree)))
            cake->SetTexture("_MainTex", surface);
        if (auto bump = engine::Resources::Load<engine::Texture2D>(degreePath + "Normal"))
            cake->SetTexture("_BumpMap", bump);
    }
    CutFacePainter::Palette palette{parse(outSection), parse(inSection), parse(inShadow)};

    int modelId = PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID, 0);
    int section = 0;
    // The cast also yields null when FindModel finds nothing, so an unknown id and a model of
    // another class both end in section 0.
    if (const auto* model =
            dynamic_cast<const SnapperBakeModel*>(gd.FindModel(TargetFood::SnapperBake, modelId)))
        section = model->sectionTextureType;
    else
        engine::Log::Error("当前模具id为" + std::to_string(modelId) + " 在配置中没有找到, 切面用默认的 0");
    PreferenceStore::SetInt(G::FOOD_PROCEPURAL_INDEX, section);
    std::string number = modelName;
    // Takes the first "Model" out of the name, five letters: Model3 with section 1 gives the map
    // SnapperBakePrefab/Textures/3_1. A name without that word is used whole.
    if (auto at = number.find("Model"); at != std::string::npos) number.erase(at, 5);
    regionMapPath = "SnapperBakePrefab/Textures/" + number + "_" + std::to_string(section);
    // Cleared first, so that a map that fails to load leaves no picture instead of an earlier
    // cake's; the scene is then handed null.
    cutFaceTexture = nullptr;
    if (auto map = engine::Resources::Load<engine::Texture2D>(regionMapPath))
        cutFaceTexture = CutFacePainter::Paint(*map, palette);

    if (GameScene* gs = GameScene::instance)
        gs->BakeMouldReturnOrigin(cutFaceTexture);
    else
        engine::Log::Error("Taiyaki: no scene staging to turn the cake out");
}

void TaiyakiStages::SliceSnapperBake()
{
    // Each attempt gets a number of its own, even one that ends for want of a cake; the
    // asynchronous cut is given it along with the plane.
    ++driver._sliceId;
    if (!driver.curSnapperBake)
    {
        engine::Log::Error("Taiyaki: no baked cake to slice");
        return;
    }
    // The ray starts half a unit above the cake's position and runs straight down for up to 100
    // units. The cutting plane goes through the same point and is vertical, so it also passes
    // through the cake's position.
    Vector3 origin = driver.curSnapperBake->transform()->position() + Vector3{0, 0.5f, 0};
    Vector3 down{0, -1, 0};
    engine::Camera* cam = engine::Camera::main();
    Vector3 forward = cam ? cam->transform()->forward() : Vector3::forward();
    // A vertical plane along the camera's line of sight: a left and a right half as the player sees it.
    Vector3 normal = Vector3::Cross(down, forward);
    // A camera looking along (0, 0, 1) gives the normal (-1, 0, 0), which is level, so the plane
    // stands upright. A camera looking straight down is parallel to the ray, the product shrinks
    // to zero and defines no plane, and the right axis is used instead.
    if (normal.Magnitude() < 1e-5f) normal = Vector3::right();
    engine::Plane plane = engine::Plane::FromPointNormal(origin, normal);
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(engine::Ray{origin, down}, 100.0f))
    {
        GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
        // An object carrying both components is cut by the synchronous one only.
        if (auto* sync = engine::MeshSliceable::FindOn(hitObject))
            sync->Slice(plane);
        else if (auto* async = engine::AsyncMeshSliceable::FindOn(hitObject))
            async->SliceAsync(plane, driver._sliceId);
    }
}

void TaiyakiStages::ShowSnapperBake(const std::shared_ptr<engine::Texture2D>& tasteInTexture)
{
    // Found when the scene loaded: it waits hidden, which a search while playing would not find.
    if (GameObject* fx = driver.SliceSnapperBakeFx)
    {
        fx->SetActive(true);
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->cutSnapperBakeSfx, 0, 1);

    GameObject* parent = driver.snapperBakeParent;
    engine::Transform* holder = parent ? parent->transform() : nullptr;
    // The cut must have left at least three children in the holder by now: child 2 is taken as the
    // head, child 1 as the tail. Both are fetched before the loop below moves them to a new
    // parent, because the first move shifts the indices of the children after it.
    GameObject* head = holder && holder->childCount() > 2 ? holder->GetChild(2)->gameObject() : nullptr;
    GameObject* tail = holder && holder->childCount() > 2 ? holder->GetChild(1)->gameObject() : nullptr;
    std::string modelName = PreferenceStore::GetString(G::GAME_MODEL_NAME);
    float clipLength = 0;
    if (!head || !tail)
    {
        // The cake stayed whole: it is handed over as it is.
        engine::Log::Error(
            "Taiyaki: the cake holder has no two halves after the slice; the cake stays whole");
        head = driver.curSnapperBake;
        tail = nullptr;
        SetOnThePlate(parent, {head}, 0.6f);
    }
    else
    {
        // A parent of their own, in the holder's pose, lets the clip and the move to the plate act
        // on the two halves without carrying along what else the holder contains.
        halvesParent = GameObject::Create("SnapperBakeHalves");
        halvesParent->transform()->SetPositionAndRotation(holder->position(), holder->rotation());
        for (GameObject* half : {head, tail})
        {
            half->transform()->SetParent(halvesParent->transform(), true);
            if (auto* r = half->GetComponent<engine::Renderer>())
            {
                std::vector<engine::Material*> materials = r->materials();
                // A half with a single material has no slot for the cut face and is left alone;
                // without a picture, slot 1 keeps the texture it has.
                if (materials.size() > 1 && tasteInTexture)
                    materials[1]->SetTexture("_MainTex", tasteInTexture);
            }
        }
        head->name = "Head";
        tail->name = "Tail";
        driver.curSnapperHead = head;
        driver.curSnapperTail = tail;
        auto clip = engine::AnimationClip::Load("SnapperBakePrefab/Animation/" + modelName);
        if (clip)
        {
            auto* animation = halvesParent->AddComponent<engine::Animation>();
            animation->playAutomatically = false;
            animation->clipPath = "sliceAni";
            animation->SetClip(clip);
            animation->Play();
            clipLength = clip->length;
        }
        SetOnThePlate(halvesParent, {head, tail}, 0.6f);
    }
    // Turns from -1, not shown yet, into the clip's length, or 0 when the cake stayed whole or no
    // clip was found. The exit routine below receives the same value.
    sliceClipLength = clipLength;
    driver.Host().StartRoutine(driver.ExitSoildScene(head, tail, clipLength));
    // The camera comes down to the plate and looks onto the cut faces.
    if (engine::Camera* cam = engine::Camera::main())
    {
        // The move takes 1.2 seconds, twice as long as the cake's way down to the plate. The end
        // position and angles are fixed numbers, not derived from the plate, so placing the plate
        // elsewhere means adjusting them too.
        Tween::Move(cam->transform(), Vector3{0, 10.4f, 4.5f}, 1.2f);
        Tween::Rotate(cam->transform(), Vector3{33, 180, 0}, 1.2f);
    }
}

GameObject* TaiyakiStages::GetSnapperBakeParent() const
{
    return driver.snapperBakeParent;
}
