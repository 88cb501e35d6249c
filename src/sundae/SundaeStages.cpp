// The sundae's stages: taste instructions over the cup, the cream machine's levers, the topping bottles and
// the stirring. The cone shares the instructions, the levers and the bottles.
#include "sundae/SundaeStages.h"

#include "audio/Haptics.h"
#include "data/L.h"
#include "data/TasteBase.h"
#include "desserts/CreamDessertSetup.h"
#include "desserts/GameScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidColliderComponent.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guests/Guest.h"
#include "level/LevelDriver.h"
#include "level/StageSteps.h"
#include "level/UserInput.h"
#include "popsicle/PourEmitter.h"
#include "popsicle/PourFluid.h"
#include "popsicle/SeasoningController.h"
#include "popsicle/TasteInstructionController.h"
#include "sundae/ChurnSliderController.h"
#include "sundae/McCupSetting.h"
#include "sundae/McFlurryShakeMachineController.h"
#include "sundae/McSeasoningEmitterController.h"
#include "ui/TapPanel.h"

#include <algorithm>
#include <charconv>
#include <sstream>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Vector3;
using stages::SetActive;

namespace
{
// Caps the instructions made per level. EmitterTimes is sized by it as well, so taste indices past
// it have no slot there.
constexpr int kMaxTastes = 3;

// The factor is clamped, so ratios past 1 stop exactly on b. The lever's return relies on this:
// its loop ends only when the angle compares equal to zero.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

/// The ids of a taste order ("3,1"); pieces that are no number are logged and skipped.
std::vector<int> TasteIds(const std::string& order)
{
    // An empty order gives an empty list. "3,1" gives 3 and 1 in that order; the position of an id
    // is later its index into the heights and emitter times.
    std::vector<int> ids;
    std::stringstream in(order);
    std::string piece;
    while (std::getline(in, piece, ','))
    {
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        // The whole piece must be consumed. from_chars skips no blanks, so the second piece of "3,
        // 1" is rejected, and so is "2x", although its leading digit parses.
        if (ec != std::errc() || end != piece.data() + piece.size())
        {
            engine::Log::Error("口味顺序有误: \"" + order + "\"");
            continue;
        }
        ids.push_back(v);
    }
    return ids;
}

engine::Camera* MainCamera()
{
    return engine::Camera::main();
}

// Starts both tweens and returns at once. A caller that needs the camera in place has to wait for
// the duration itself. Without a main camera nothing happens.
void MoveCamera(Vector3 position, Vector3 rotation, float seconds)
{
    if (engine::Camera* cam = MainCamera())
    {
        Tween::Move(cam->transform(), position, seconds);
        Tween::Rotate(cam->transform(), rotation, seconds);
    }
}

// Accepts null, so callers can test the result alone instead of checking the machine and its
// component separately.
McFlurryShakeMachineController* ShakerOf(GameObject* go)
{
    return go ? go->GetComponent<McFlurryShakeMachineController>() : nullptr;
}
} // namespace

namespace
{
// The initialiser runs for its side effect: it registers the factory that builds these stages for
// a McFlurry level. The variable itself is not read here, hence the attribute.
[[maybe_unused]] const bool registered = DessertStages::Register(
    TargetFood::McFlurry, [](LevelDriver& d) { return std::make_unique<SundaeStages>(d); });
} // namespace

// Scene references are taken once, here. Without a GameScene they keep their defaults, which is
// why the later steps test the machine, shelf and bottle parent before using them.
SundaeStages::SundaeStages(LevelDriver& driver) : DessertStages(driver), gm(driver)
{
    if (GameScene* gs = GameScene::instance)
    {
        machine = gs->mcEmitterMachine;
        churnMachine = gs->mcChurnMachine;
        shelf = gs->mcFlurryShelf;
        bottleParent = gs->mcSeasonBottleParent;
    }
    // Three fixed slots, one per bottle. The same index addresses curSeasoningBottles and
    // bottleModels, so both must keep this size.
    gm.curSeasoningBottles.assign(3, nullptr);
    bottleModels.assign(3, std::string());
    gm.originMcFlurryScale = {0.75f, 0.5f, 0.75f};
    gm.shakeZMaxInterval = 0.4f;
    // Counts shaking ticks, not grains: CreateMcSeasoning adds one per tick, and a tick may drop
    // one or two grains.
    gm.AddMcSeasoningCount = 50;
}

void SundaeStages::InitStages()
{
    InitCreamDessert(driver);
}

// Cuts an instance suffix so that scene names match record names: "2(Clone)" becomes "2". A name
// without a bracket is returned whole, because substr accepts npos as the length.
std::string SundaeStages::BottleName(const std::string& objectName)
{
    return objectName.substr(0, objectName.find('('));
}

// ---- Taste instructions and levers ----

void SundaeStages::ShowMcTaste()
{
    // The holder depends on the dessert, and its McCupSetting is kept for all later stages.
    // Without one the method stops before any instruction or emitter time is set up. The fluid
    // cavity is for the sundae only; its flag is set only on success, so a failed attempt is tried
    // again on the next call.
    GameObject* holder = gm.IsMakeConeIceCream() ? gm.SceneConeContainer() : gm.SceneMcCup();
    cup = holder ? holder->GetComponent<McCupSetting>() : nullptr;
    if (!cup)
    {
        engine::Log::Error("The dessert's cup has no McCupSetting");
        return;
    }
    cup->isConeLevel = gm.IsMakeConeIceCream();
    gm.cupSetting = cup->gameObject();
    // The poured cream stays inside the cup's walls.
    if (gm.IsMakeMcFlurry() && !isCavityAdded && !cup->cavityOutline.empty())
        if (PourFluid* fluid = gm.EnsurePourFluid())
            isCavityAdded = fluid->AddCavity(cup->transform(), cup->cavityOutline, cup->cavityBottom,
                                             cup->cavityTop) != nullptr;

    // levelData must be set before this stage starts, since it is dereferenced without a check.
    const LevelData& level = *gm.levelData;
    std::vector<int> ids = TasteIds(level.tasteOrder);
    if (ids.size() > kMaxTastes)
    {
        engine::Log::Error("关卡 " + std::to_string(level.id) + " 的口味多于3个, 只做前3个");
        // Cutting the list here keeps each index below kMaxTastes for the EmitterTimes writes
        // further down.
        ids.resize(kMaxTastes);
    }
    GameData& gd = gm.Data();
    GameObject* layer = gm.HudMarkerLayer();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        GameObject* tip = engine::Prefab::Instantiate("SpritePrefab/TasteInstructionVertical",
                                                      layer ? layer->transform() : nullptr);
        // A prefab that cannot be created skips only its own taste. The two instruction lists can
        // then be shorter than ids, while the emitter arrays still follow ids.
        if (!tip) continue;
        gm.curTasteTip = tip;
        tasteInstructions.push_back(tip);
        gm.tasteInstructions.push_back(tip);
        // The id is looked up within the current water type. An unknown id is logged, but its
        // instruction still appears, without an icon being set.
        if (TasteBase* taste = gd.FindTaste(gm.curWaterType, ids[i]))
        {
            if (auto* c = tip->GetComponent<TasteInstructionController>()) c->SetIcon(taste->tasteName);
        }
        else
            engine::Log::Error("口味 " + std::to_string(ids[i]) + " 在配置中没有找到");
        // Sundae instructions all keep height 0; only the cone stacks them along its height.
        float height = 0;
        if (gm.IsMakeConeIceCream())
        {
            const std::vector<float>& heights = level.tasteTipsHeights;
            if (i < heights.size())
                height = heights[i];
            else
            {
                // A missing height still shows the instruction, stacked one step above the last one given,
                // so the level keeps its taste buttons.
                engine::Log::Error("请配置levelData.tasteTipsHeights");
                // With heights {10, 70} and i = 2 the result is 70 + 60 * (3 - 2) = 130. With no
                // heights at all the three instructions land at 60, 120 and 180. The unsigned
                // subtraction cannot wrap, because i is at least heights.size() here.
                float last = heights.empty() ? 0.0f : heights.back();
                height = last + 60.0f * static_cast<float>(i + 1 - heights.size());
            }
        }
        if (engine::Camera* cam = MainCamera(); cam && cup->tasteTipsPos)
            tip->transform()->SetPosition(
                cam->WorldToScreenPoint(cup->tasteTipsPos->transform()->position()));
        // The height is added in local space after the anchor has been set from the cup's screen
        // point. In the reverse order the anchor would overwrite it.
        tip->transform()->SetLocalPosition(tip->transform()->localPosition() + Vector3{0, height, 0});
        // Starts at zero size so that the tween makes the instruction grow to full size over 0.8
        // seconds.
        tip->transform()->SetLocalScale(Vector3::zero());
        Tween::Scale(tip->transform(), 1.0f, 0.8f);
    }
    PreferenceStore::SetString(G::GAME_CUR_TASTE, level.tasteOrder);
    PreferenceStore::SetInt(G::GAME_RESULT_MODEL, 1);
    // The delayed call comes 0.2 seconds later, after the positions and times below have been
    // filled in.
    gm.Host().Invoke("SetInvokeEmitter", 0.2f, [this] { gm.SetInvokeEmitter(); });
    gm.emitterPosXZ.assign(ids.size(), engine::Vector2{11, 1.1f});
    // Starts all slots at zero, so a cone taste without a curve time keeps 0 after the error is
    // logged.
    gm.EmitterTimes.assign(kMaxTastes, 0.0f);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // Each sundae taste gets the same time of 3, while the cone takes its times from the
        // level, index for index with the tastes.
        if (gm.IsMakeMcFlurry())
            gm.EmitterTimes[i] = 3;
        else if (i < level.curveTimes.size())
            gm.EmitterTimes[i] = level.curveTimes[i];
        else
            engine::Log::Error("关卡 " + std::to_string(level.id) + " 的 curveTimes 少于口味数");
    }
}

void SundaeStages::SetCurCaoKong(int index)
{
    gm.LeverSetCurrent(index);
}

GameObject* SundaeStages::GetCurCaoKao() const
{
    return gm.LeverCurrent();
}

void SundaeStages::SetCaokongColor(int index, engine::Color color)
{
    gm.LeverSetColor(index, color);
}

// Keeps a copy of the angle it applies. PourWaterUp starts the return from that copy, and the
// return loop tests it to know when the lever is home.
void SundaeStages::RotateCaokong(Vector3 eulerAngle)
{
    gm.LeverRotate(eulerAngle);
    gm.leverAngles = eulerAngle;
}

engine::Color SundaeStages::CurrentLeverColor() const
{
    return gm.LeverCurrentColor();
}

void SundaeStages::PourWaterStart(bool hasTimeLeft)
{
    // The return routine must stop before the press goes on. Otherwise it would keep turning the
    // lever back and lowering emitterTimer while PourWaterHeld sets the angle. This happens even
    // when no time is left.
    if (gm.mcCaozuoganCo)
    {
        gm.Host().StopRoutine(gm.mcCaozuoganCo);
        gm.mcCaozuoganCo = {};
    }
    if (!hasTimeLeft) return;
    // Buoyancy for the start of the press; PourWaterHeld replaces it from its first call on.
    gm.variableMaterial.buoyancy = -0.4f;
    if (PourEmitter* pour = gm.curEmitter ? gm.curEmitter->GetComponent<PourEmitter>() : nullptr)
        if (engine::FluidActor* actor = pour->Actor())
        {
            // The material is edited as a copy, so the change reaches the fluid only through
            // SetMaterial.
            engine::FluidMaterial m = actor->Material();
            m.buoyancy = gm.variableMaterial.buoyancy;
            actor->SetMaterial(m);
        }
}

void SundaeStages::PourWaterHeld()
{
    // The lever follows emitterTimer over its first second: 0.5 gives 50 degrees, and from 1 on it
    // stays at 100.
    RotateCaokong(Vector3::Lerp(Vector3::zero(), {100, 0, 0}, std::clamp(gm.emitterTimer, 0.0f, 1.0f)));
    // Buoyancy rises from -1.5 towards -0.02 as the pour goes on. At pourTime 2.25 the factor is
    // 0.5, which gives -0.76; past 4.5 it stays at -0.02.
    gm.variableMaterial.buoyancy = Lerp(-1.5f, -0.02f, gm.pourTime / 4.5f);
    PourEmitter* pour = gm.curEmitter ? gm.curEmitter->GetComponent<PourEmitter>() : nullptr;
    // Without an emitter the lever and the stored buoyancy have still been updated; only the fluid
    // part is left out.
    if (!pour) return;
    if (engine::FluidActor* actor = pour->Actor())
    {
        engine::FluidMaterial m = actor->Material();
        m.buoyancy = gm.variableMaterial.buoyancy;
        actor->SetMaterial(m);
    }
    // The last of a taste runs out as a thread.
    if (gm.pourTime > 3.75f)
    {
        pour->SetRadius(0.01f);
        // Recorded beside the emitter's own radius so that both hold the same value.
        gm.lastEmitterRadius = 0.01f;
    }
}

void SundaeStages::PourWaterUp()
{
    // The current angle is passed as the start of the return, since leverAngles itself changes
    // while the routine runs. The handle is kept so that the next press can cancel it.
    gm.mcCaozuoganCo = gm.Host().StartRoutine(ResetMcEmitterCaozuotai(gm.leverAngles));
}

// Brings the lever back within half a second and runs emitterTimer down in real time. From 80
// degrees it stands at 40 after 0.25 seconds. The loop lasts until both are done, so a timer of 2
// keeps it going for about two seconds with the lever already at rest.
engine::Routine SundaeStages::ResetMcEmitterCaozuotai(Vector3 origin)
{
    float elapsed = 0;
    while (gm.leverAngles != Vector3::zero() || gm.emitterTimer > 0)
    {
        co_await engine::WaitForEndOfFrame{};
        elapsed += Time::deltaTime;
        gm.emitterTimer -= Time::deltaTime;
        RotateCaokong({Lerp(origin.x, 0, elapsed / 0.5f), 0, 0});
    }
    // Cleared at the end so that PourWaterStart does not try to stop a routine that has finished.
    gm.mcCaozuoganCo = {};
}

// ---- Toppings ----

void SundaeStages::EnterToppings()
{
    isToppingsStarted = true;
    MoveCamera({0, 12.85f, 5.3f}, {41.9f, 180, 0}, 0.8f);
    if (engine::Camera* cam = MainCamera()) cam->SetFieldOfView(20);
    if (shelf)
    {
        Transform* t = shelf->transform();
        // Moves the shelf one unit off its place before showing it. The tween's target, one less
        // than the new z, is therefore the place it had before.
        t->SetPosition(t->position() + Vector3{0, 0, 1});
        shelf->SetActive(true);
        Tween::MoveZ(t, t->position().z - 1, 0.8f);
    }
    CreateMcFlurrySeasoning();
    if (machine)
    {
        Transform* t = machine->transform();
        // The machine is hidden only when its slide has ended. The solver is switched off and the
        // outlet unparented in the same callback, before SetActive(false), because children of an
        // inactive object go inactive with it.
        Tween::MoveX(t, t->position().x - 3, 0.8f)
            .OnComplete(
                [this]
                {
                    if (gm.os) gm.os->isEnabled = false;
                    // The cream's emitters hang from the outlet: they stay over the cup when the machine
                    // goes.
                    if (gm.EmitterOutlet) gm.EmitterOutlet->transform()->SetParent(nullptr, true);
                    machine->SetActive(false);
                });
    }
}

// Draws three different toppings, makes sure the level's own is among them, and puts one bottle in
// each slot. It then opens the topping phase.
void SundaeStages::CreateMcFlurrySeasoning()
{
    GameData& gd = gm.Data();
    std::vector<int> keys;
    for (auto& [id, record] : gd.mcSeasoningDict.entries())
        keys.push_back(id);
    // The draw below loops until it has three different keys, so with fewer records it would never
    // end. Returning here also leaves the phase unchanged.
    if (keys.size() <= 2)
    {
        engine::Log::Error("佐料数量不足3个，请添加配置");
        return;
    }
    // Stores the topping model under the bottle's name. CreateMcSeasoning and the stirring stage
    // read it back from the bottle object's name, so prefab names have to match the record names.
    auto save = [](const McSeasonings& s)
    { PreferenceStore::SetString(G::GAME_MC_SEASONING + s.seasoningBottleName, s.seasonModelName); };
    std::vector<int> drawn;
    while (drawn.size() < 3)
    {
        // The upper bound is exclusive, which keeps the index inside keys. A key already drawn is
        // thrown away and drawn again.
        int key = keys[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))];
        if (std::find(drawn.begin(), drawn.end(), key) != drawn.end()) continue;
        drawn.push_back(key);
        save(*gd.mcSeasoningDict.Get(key));
    }
    int own = gm.levelData->seasoningId;
    if (std::find(drawn.begin(), drawn.end(), own) == drawn.end())
    {
        if (const McSeasonings* record = gd.mcSeasoningDict.Get(own))
        {
            // Replaces one random slot so the level's topping has no fixed place: with {4, 2, 7},
            // own topping 5 and index 1 the slots become {4, 5, 7}.
            drawn[static_cast<size_t>(engine::Random::Range(0, 3))] = own;
            save(*record);
        }
        else
            engine::Log::Error("关卡的佐料 " + std::to_string(own) + " 在配置中没有找到");
    }
    for (size_t k = 0; k < 3; ++k)
    {
        const McSeasonings& s = *gd.mcSeasoningDict.Get(drawn[k]);
        // Slot k hangs under the k-th child of the bottle parent. If there are too few children
        // the bottle is created without a parent.
        Transform* place = bottleParent && bottleParent->transform()->childCount() > static_cast<int>(k)
                               ? bottleParent->transform()->GetChild(static_cast<int>(k))
                               : nullptr;
        GameObject* b = engine::Prefab::Instantiate("McSeasoningBottle/" + s.seasoningBottleName, place);
        if (b) b->transform()->SetLocalScale(Vector3::one() * 0.8f);
        // A failed prefab leaves null in its slot; the selection code skips such slots.
        gm.curSeasoningBottles[k] = b;
        bottleModels[k] = s.seasonModelName;
    }
    gm.gp = GamePhase::AddMcSeasoning;
    ShowChooseAnyDip(true, L::_(gm.IsMakeMcFlurry() ? "CHOOSE A ACCESSORY" : "CHOOSE ANY ACCESSORY"));
    // The cone can go on without any topping, so its button is there from the start. The sundae
    // gets it from AddMcSeasoningUp once some shaking has been done.
    if (gm.IsMakeConeIceCream()) ShowToShake(true);
}

// Null until a cup is known, and also when the cup has no such point. Callers treat both cases
// alike and do nothing.
GameObject* SundaeStages::ToppingPoint() const
{
    return cup ? cup->mcSeasoningPoint : nullptr;
}

void SundaeStages::RayToSelectSeasoningBottle()
{
    engine::Camera* cam = MainCamera();
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit) ||
        !hit.transform)
        return;
    // The match is by name, not by object: the transform that was hit must carry the bottle's
    // name, and the first slot with the same name wins.
    std::string name = BottleName(hit.transform->gameObject()->name);
    for (int k = 0; k < static_cast<int>(gm.curSeasoningBottles.size()); ++k)
        if (GameObject* b = gm.curSeasoningBottles[static_cast<size_t>(k)]; b && BottleName(b->name) == name)
        {
            SelectBottle(k);
            return;
        }
}

// Brings a bottle to the point over the cup and sends the previous one back to its shelf place.
// Shaking stays blocked until the flight ends, because AddMcSeasoning waits for isSelectMcBottle,
// which the arrival callback sets.
void SundaeStages::SelectBottle(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(gm.curSeasoningBottles.size())) return;
    GameObject* picked = gm.curSeasoningBottles[static_cast<size_t>(slot)];
    GameObject* point = ToppingPoint();
    if (!picked || !point || gm.isCanNotClickNextMcBottle) return;
    // The level's own dessert, not the global level's record, which a retry leaves empty.
    Vector3 offset = gm.IsMakeConeIceCream() ? Vector3{0, 0.5f, 0} : Vector3::zero();
    GameObject* old = gm.curMcSeasoningBottle;
    // Tapping the bottle already in use changes nothing, so it does not restart its flight.
    if (old == picked) return;
    auto arrive = [this]
    {
        gm.isSelectMcBottle = true;
        gm.isCanNotClickNextMcBottle = false;
    };
    if (old)
    {
        // Shaking drags the point along with the finger. It is put back before the new bottle's
        // target is read from it below; otherwise that bottle would fly to where the last one was
        // shaken.
        point->transform()->SetLocalPosition(cup->originSeasoningPos);
        gm.isSelectMcBottle = false;
        // Blocks further taps during a swap; the new bottle's arrival lifts the block.
        gm.isCanNotClickNextMcBottle = true;
        Transform* t = old->transform();
        Tween::LocalMove(t, Vector3::zero(), 0.8f);
        Tween::LocalRotate(t, Vector3::zero(), 0.8f);
        Tween::Scale(t, 0.8f, 0.8f).OnComplete([t] { Tween::Scale(t, 1.0f, 0.8f); });
    }
    gm.curMcSeasoningBottle = picked;
    Tween::Move(picked->transform(), point->transform()->position() + offset, 0.8f).OnComplete(arrive);
    Tween::LocalRotate(picked->transform(), {-90, 0, 0}, 0.8f);
}

GameObject* SundaeStages::GetCurMcSeasoningBottle() const
{
    return gm.curMcSeasoningBottle;
}

// Called repeatedly while the player holds: each call moves the bottle, may drop grains, and plays
// the shaking sound at most once per 0.2 seconds.
void SundaeStages::AddMcSeasoning()
{
    // A bottle still on its way drops nothing.
    if (!gm.isSelectMcBottle) return;
    gm.isCanNotSelectNextBottle = gm.IsMakeMcFlurry();
    McSeasoningShake();
    CreateMcSeasoning();
    gm.mcSeasoningSfxDuration += Time::deltaTime;
    if (gm.mcSeasoningSfxDuration > 0.2f)
    {
        gm.mcSeasoningSfxDuration = 0;
        std::string name =
            gm.curMcSeasoningBottle ? BottleName(gm.curMcSeasoningBottle->name) : std::string();
        // Bottles named 1 and 2 share one sound and the others use the second. With no bottle in
        // hand the name is empty and the second sound is chosen.
        stages::Sfx(name == "1" || name == "2" ? &AudioManager::shakeMDou : &AudioManager::shakeCaoMei);
    }
}

void SundaeStages::McSeasoningShake()
{
    bool isCone = gm.IsMakeConeIceCream();
    float dt = Time::deltaTime;
    // The timer runs back and forth between 0 and shakeZMaxInterval: the flag flips its direction
    // once it passes either end. It drives the cone's sway along z.
    gm.shakeZIntervalTimer += gm.isShakeUpMcSeasoning ? -dt : dt;
    if (gm.shakeZIntervalTimer > gm.shakeZMaxInterval) gm.isShakeUpMcSeasoning = true;
    if (gm.shakeZIntervalTimer < 0) gm.isShakeUpMcSeasoning = false;

    GameObject* point = ToppingPoint();
    if (!point) return;
    Transform* pt = point->transform();
    // The bottle takes the point's position before the point is moved below, so it trails the
    // finger by one call.
    if (gm.curMcSeasoningBottle) gm.curMcSeasoningBottle->transform()->SetPosition(pt->position());
    if (engine::Camera* cam = MainCamera())
    {
        // The pointer is projected to a plane 3 units in front of the camera; the local limits
        // below then decide how far it may go.
        Vector3 m = engine::Input::mousePosition();
        pt->SetPosition(cam->ScreenToWorldPoint({m.x, m.y, 3}));
    }
    Vector3 local = pt->localPosition();
    // For the cone a timer of 0.1 out of 0.4 gives a factor of 0.25 and so z = -0.25. The sundae
    // stays at z = 0.
    float z = isCone ? Lerp(-0.5f, 0.5f, gm.shakeZIntervalTimer / gm.shakeZMaxInterval) : 0.0f;
    pt->SetLocalPosition({std::clamp(local.x, -1.0f, 1.0f), isCone ? 4.0f : 3.5f, z});

    // Every 0.2 seconds the point is given a dip of 0.3 and back, 0.1 seconds each way.
    gm.intervalMcShaking += dt;
    if (gm.intervalMcShaking >= 0.2f)
    {
        gm.intervalMcShaking = 0;
        Tween::LocalMoveY(pt, -0.3f, 0.1f)
            .SetRelative()
            .OnComplete([pt] { Tween::LocalMoveY(pt, 0.3f, 0.1f).SetRelative(); });
    }
}

// Drops grains in ticks at least 0.07 seconds apart, however often it is called. With a limit of
// 50 the toppings end after no less than 3.5 seconds of shaking, and the last tick ends the phase
// instead of dropping grains.
void SundaeStages::CreateMcSeasoning()
{
    gm.intervalMcSeasoning += Time::deltaTime;
    if (gm.intervalMcSeasoning < 0.07f) return;
    gm.intervalMcSeasoning = 0;
    gm.curAddMcSeasoningCount += 1;
    if (gm.curAddMcSeasoningCount >= gm.AddMcSeasoningCount)
    {
        // The phase changes before the routine starts. The topping button and the release handler
        // both test for AddMcSeasoning, so neither can act a second time.
        gm.gp = GamePhase::Waiting;
        gm.Host().StartRoutine(AddMcSeasoningFinish());
        return;
    }
    GameObject* b = gm.curMcSeasoningBottle;
    if (!b) return;
    std::string model = PreferenceStore::GetString(G::GAME_MC_SEASONING + BottleName(b->name));
    // The upper bound is exclusive, so a tick drops one or two grains.
    int count = engine::Random::Range(1, 3);
    for (int i = 0; i < count; ++i)
        CreateGrain(b, model);
}

// Makes one grain under its own holder object. The holder's name matters: DestorySeasoning
// recognises it and removes holder and grain together.
void SundaeStages::CreateGrain(GameObject* bottleObject, const std::string& modelName)
{
    if (modelName.empty()) return; // a bottle without a saved topping has nothing to shake out
    GameObject* holder = GameObject::Create("McSeasoningHolder");
    holder->transform()->SetPosition(bottleObject->transform()->position());
    GameObject* piece = engine::Prefab::Instantiate("McSeasoningPrefab/" + modelName, holder->transform());
    if (!piece)
    {
        // Without a grain the holder would stay behind in the scene as an empty object.
        GameObject::Destroy(holder);
        return;
    }
    // DestorySeasoning works from this list, so a grain missing from it would be neither removed
    // nor attached to the cone.
    gm.mcSeasonings.push_back(piece);
    auto* nozzle = bottleObject->GetComponent<McSeasoningEmitterController>();
    // Grains start at the bottle's nozzle, or at the bottle's own position when it has none.
    Vector3 from = nozzle && nozzle->seasoningEmitterPos
                       ? nozzle->seasoningEmitterPos->transform()->position()
                       : bottleObject->transform()->position();
    if (auto* s = piece->GetComponent<SeasoningController>())
    {
        s->McOnInit(from);
        if (s->isNeedRndColor)
            if (auto* r = piece->GetComponent<engine::Renderer>())
                r->material()->SetColor("_Color", gm.SceneRandomBackgroundColor());
    }
}

void SundaeStages::AddMcSeasoningUp()
{
    // The button appears on release after at least four ticks. The phase test keeps it hidden when
    // the limit has already ended the toppings.
    if (gm.curAddMcSeasoningCount > 3 && gm.gp == GamePhase::AddMcSeasoning) ShowToShake(true);
}

void SundaeStages::ChooseToShakeBtn()
{
    if (gm.gp != GamePhase::AddMcSeasoning) return;
    ShowChooseAnyDip(false);
    // Leaving the topping phase before the routine starts makes a second press fall out at the
    // check above.
    gm.gp = GamePhase::Waiting;
    gm.Host().StartRoutine(AddMcSeasoningFinish());
}

// Closes the topping stage for both desserts: it clears or attaches the grains and sends bottle,
// shelf and camera away. The cone is then handed to the guest, while the sundae goes on to
// stirring.
engine::Routine SundaeStages::AddMcSeasoningFinish()
{
    // Runs alongside this routine rather than being awaited, so the camera and shelf do not wait
    // for the grains.
    gm.Host().StartRoutine(DestorySeasoning());
    for (GameObject* e : gm.curEmitters)
        SetActive(e, false);
    ShowToShake(false);
    if (GameObject* b = gm.curMcSeasoningBottle)
    {
        Tween::LocalMove(b->transform(), Vector3::zero(), 0.8f);
        Tween::Scale(b->transform(), 0.8f, 0.8f);
        Tween::LocalRotate(b->transform(), Vector3::zero(), 0.8f);
    }
    co_await engine::WaitForSeconds{0.5f};

    if (shelf)
        Tween::MoveZ(shelf->transform(), shelf->transform()->position().z + 2, 0.8f)
            .OnComplete(
                [this]
                {
                    SetActive(shelf, false);
                    SetActive(bottleParent, false);
                });
    // Moved by its own tween with the same distance and time as the shelf, so the two leave
    // together.
    if (bottleParent)
        Tween::MoveZ(bottleParent->transform(), bottleParent->transform()->position().z + 2, 0.8f);
    if (gm.IsMakeMcFlurry())
    {
        MoveCamera({0, 11.7f, 6.6f}, {21, 180, 0}, 0.8f);
        co_await engine::WaitForSeconds{0.8f};
    }
    else
    {
        if (cup) cup->ShowStarFx();
        MoveCamera({0, 11.3f, 5.3f}, {22.4f, 180, 0}, 0.5f);
        co_await engine::WaitForSeconds{2.0f};
        if (cup) cup->HideStarFx();
    }

    if (gm.IsMakeConeIceCream())
    {
        gm.gp = GamePhase::Waiting;
        co_await engine::WaitForSeconds{0.5f};
        Guest* guest = gm.curGuest ? gm.curGuest->GetComponent<Guest>() : nullptr;
        // For the cone this is the last step. A missing guest is passed on as null, and HandOverTo
        // still ends the level.
        co_await HandOverTo(cup ? cup->gameObject() : nullptr, guest ? guest->coneIceCreamPoint : nullptr);
        co_return;
    }

    SetActive(churnMachine, true);
    co_await engine::WaitForSeconds{0.15f};
    gm.gp = GamePhase::McShaking;
    ShowRotateToStir(true);
    ShowStirBar(true);
    std::string bottle = gm.curMcSeasoningBottle ? BottleName(gm.curMcSeasoningBottle->name) : std::string();
    std::string model = PreferenceStore::GetString(G::GAME_MC_SEASONING + bottle);
    // The mixed sundae is built from the topping saved for the bottle in use, and becomes a child
    // of the cup when there is one.
    gm.curMcFlurry = CreateMixedSundae(model, cup ? cup->transform() : nullptr);
    if (gm.curMcFlurry)
    {
        // Tints the mix with the current lever's colour, so it matches the cream of that taste.
        if (auto* r = gm.curMcFlurry->GetComponent<engine::Renderer>())
            r->material()->SetColor("_Color", CurrentLeverColor());
        // The starting size for the stirring; CurMcFlurryScale grows it from here to full size.
        gm.curMcFlurry->transform()->SetLocalScale(gm.originMcFlurryScale);
    }
    if (churnMachine)
    {
        // Parented to the camera with its world place kept, so the machine follows the camera's
        // shaking.
        if (engine::Camera* cam = MainCamera()) churnMachine->transform()->SetParent(cam->transform(), true);
        if (auto* shaker = ShakerOf(churnMachine))
            if (shaker->ani) shaker->ani->SetEnabled(false);
    }
    co_await engine::WaitForSeconds{0.1f};
    // A finger that is already down starts the stirring at once instead of needing a new press.
    if (UserInput::IsTouching() && gm.gp == GamePhase::McShaking) McShakingStart();
}

// Instantiates the mixed sundae and switches on the child that shows its topping. The number in
// the model name counts from 1: "Seasoning3" activates child 2. A name without a valid number, or
// one past the last child, is logged and the sundae is returned without a topping.
GameObject* SundaeStages::CreateMixedSundae(const std::string& modelName, Transform* parent)
{
    std::string_view rest = modelName;
    // Nine is the length of "Seasoning". A name without that prefix is parsed as it stands, so a
    // plain "3" works too.
    if (rest.rfind("Seasoning", 0) == 0) rest.remove_prefix(9);
    int m = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), m);
    bool isNumber = ec == std::errc() && end == rest.data() + rest.size() && m >= 1;
    // The topping is shown on this sundae's own copy: the template stays as it was for the next one.
    GameObject* mixed = engine::Prefab::Instantiate("McFlurry/1", parent);
    if (!mixed) return nullptr;
    Transform* toppings = mixed->transform()->childCount() > 0 ? mixed->transform()->GetChild(0) : nullptr;
    if (!isNumber || !toppings || m > toppings->childCount())
        engine::Log::Error("McFlurry/1 没有佐料 \"" + modelName + "\" 的模型");
    else
        toppings->GetChild(m - 1)->gameObject()->SetActive(true);
    return mixed;
}

// Handles one grain per frame to spread the work. Cone grains are attached to the cone holder so
// that they travel with it to the guest; sundae grains are removed, since the mixed sundae shows
// its own topping.
engine::Routine SundaeStages::DestorySeasoning()
{
    bool isCone = gm.IsMakeConeIceCream();
    GameObject* holder = cup ? cup->gameObject() : nullptr;
    // Works on a copy, because the list could change while the routine is suspended between
    // frames.
    std::vector<GameObject*> pieces = gm.mcSeasonings;
    for (GameObject* piece : pieces)
    {
        co_await engine::WaitForEndOfFrame{};
        if (!piece || piece->isDestroyed()) continue;
        if (isCone)
        {
            if (holder) piece->transform()->SetParent(holder->transform(), true);
        }
        else
        {
            Transform* parent = piece->transform()->parent();
            // Destroying the holder takes the grain with it. A grain with any other parent is
            // destroyed alone, so that parent stays.
            if (parent && parent->gameObject()->name == "McSeasoningHolder")
                GameObject::Destroy(parent->gameObject());
            else
                GameObject::Destroy(piece);
        }
    }
}

// ---- Stirring ----

void SundaeStages::McShakingStart()
{
    // The switch must not be turned back by the release routine while SwitchOnAni is turning it
    // on.
    if (gm.mcMinuSwitchOn)
    {
        gm.Host().StopRoutine(gm.mcMinuSwitchOn);
        gm.mcMinuSwitchOn = {};
    }
    // Stops an earlier removal first, so two routines do not advance the same particle index.
    StopCoroDestoryCream();
    gm.mcDestoryCreamCo = gm.Host().StartRoutine(StartDestoryCream());
    ShowRotateToStir(false);
    stages::Sfx(&AudioManager::stir);
    if (auto* shaker = ShakerOf(churnMachine)) shaker->SetDongdouAni(true);
}

// Takes the poured cream away three particles every 0.02 seconds while the player stirs. It can be
// stopped at any wait; particleIndex keeps the progress, so the next press continues instead of
// starting over.
engine::Routine SundaeStages::StartDestoryCream()
{
    engine::FluidSolver* solver = gm.os;
    engine::FluidActor* cream = solver && !solver->Actors().empty() ? solver->Actors()[0].get() : nullptr;
    if (!cream) co_return; // nothing was poured (or the fluid is gone): nothing to remove
    GameObject* emitter = nullptr;
    // Finds the emitter that owns this cream, so that it can be removed once its particles are
    // gone.
    for (GameObject* e : gm.curEmitters)
        if (auto* pour = e ? e->GetComponent<PourEmitter>() : nullptr; pour && pour->Actor() == cream)
            emitter = e;
    int count = cream->ParticleCount();
    if (gm.particleIndex >= count)
    {
        co_await engine::NextFrame{};
    }
    else
    {
        creamCursor = gm.particleIndex;
        while (creamCursor < count)
        {
            co_await engine::WaitForSeconds{0.02f};
            // The fluid may have been destroyed during the wait, so this is checked before
            // touching its particles.
            if (cream->IsDestroyed()) co_return;
            int last = gm.particleIndex;
            // The min keeps the last step inside the range: with 10 particles and the cursor at 9
            // only particle 9 is switched off, and the index becomes 10.
            for (int k = creamCursor; k < std::min(count, creamCursor + 3); ++k)
            {
                cream->SetParticleActive(k, false);
                last = k;
            }
            // The next press goes on from the first particle still standing.
            gm.particleIndex = std::min(last + 1, count);
            creamCursor += 3;
        }
    }
    if (emitter && !emitter->isDestroyed())
    {
        // Both lists and the current pointer let go of the emitter before it is destroyed, so
        // later loops over them do not meet a dead object.
        std::erase(gm.curEmitters, emitter);
        std::erase(gm.OPRS, emitter);
        if (gm.curEmitter == emitter) gm.curEmitter = nullptr;
        GameObject::Destroy(emitter);
    }
    gm.mcDestoryCreamCo = {};
}

void SundaeStages::StopCoroDestoryCream()
{
    if (!gm.mcDestoryCreamCo) return;
    gm.Host().StopRoutine(gm.mcDestoryCreamCo);
    gm.mcDestoryCreamCo = {};
}

// One step of stirring. Only time spent in here counts, so releasing pauses the progress and
// pressing again goes on from the same sum. Three seconds in total finish the stage.
void SundaeStages::CameraShake()
{
    float dt = Time::deltaTime;
    gm.mcWaterDropTime += dt;
    if (gm.mcWaterDropTime > 0.03f)
    {
        if (cup) cup->PlayWaterDropFx(true);
        gm.mcWaterDropTime = 0;
    }
    ShowRotateToStir(false);
    CurMcFlurryScale();
    SwitchOnAni();
    CameraShake_();
    gm.mcShakingSumTime += dt;
    SetStirValue(gm.mcShakingSumTime / 3);
    if (gm.mcShakingSumTime > 3 && !isShakeFinishing)
    {
        // Set before the routine starts, so further calls past three seconds cannot start the
        // finish again.
        isShakeFinishing = true;
        gm.Host().StartRoutine(McShakeFinish());
    }
}

void SundaeStages::CurMcFlurryScale()
{
    gm.mcFlurryScaleTime += Time::deltaTime;
    if (!gm.curMcFlurry) return;
    Vector3 o = gm.originMcFlurryScale;
    gm.curMcFlurry->transform()->SetLocalScale(o + (Vector3::one() - o) *
                                                       std::min(gm.mcFlurryScaleTime / 3, 1.0f));
}

// Turns the switch by up to half a turn within one second: at 0.5 it stands at -90 degrees.
// MinuSwitchOnTime runs the same timer down after release.
void SundaeStages::SwitchOnAni()
{
    gm.mcFlurrySwitchOnTime = std::min(1.0f, gm.mcFlurrySwitchOnTime + Time::deltaTime);
    if (auto* shaker = ShakerOf(churnMachine); shaker && shaker->switchOnTran)
        shaker->switchOnTran->transform()->SetLocalEulerAngles({0, 0, -180 * gm.mcFlurrySwitchOnTime});
}

// Spins the toppings and the mix, and every 0.21 seconds rocks the camera one degree and back,
// changing sides each time.
void SundaeStages::CameraShake_()
{
    GameObject* center = cup ? cup->mcSeasoningCenter : nullptr;
    if (center) center->transform()->Rotate({0, 5, 0});
    if (gm.curMcFlurry) gm.curMcFlurry->transform()->Rotate({0, 5, 0});
    gm.intercalCameraShake += Time::deltaTime;
    // The rocking takes 0.1 seconds out and 0.1 back, so this interval lets one finish before the
    // next begins. Its end angle is then the start angle again.
    if (gm.intercalCameraShake < 0.21f) return;
    gm.intercalCameraShake = 0;
    float d = gm.isNegative ? -1.0f : 1.0f;
    gm.isNegative = !gm.isNegative;
    if (engine::Camera* cam = MainCamera())
    {
        Transform* t = cam->transform();
        Tween::Rotate(t, {0, d, 0}, 0.1f, engine::RotateMode::WorldAxisAdd)
            .OnComplete(
                [t, d] {
                    Tween::Rotate(t, {0, -d, 0}, 0.1f, engine::RotateMode::WorldAxisAdd);
                });
    }
    // One child of the centre goes with each rocking, so its contents thin out gradually during
    // the stirring.
    if (center && center->transform()->childCount() > 0)
        GameObject::Destroy(center->transform()->GetChild(0)->gameObject());
}

// Undoes what McShakingStart began: effects, animation, sound and the cream removal all stop, and
// the switch starts to turn back. The progress sums are left alone.
void SundaeStages::McShakingUp()
{
    if (cup) cup->PlayWaterDropFx(false);
    if (auto* shaker = ShakerOf(churnMachine)) shaker->SetDongdouAni(false);
    if (AudioManager* audio = AudioManager::instance) audio->StopSfx(audio->stir);
    StopCoroDestoryCream();
    // An earlier return is stopped first; two of them would lower the switch timer twice per
    // frame.
    if (gm.mcMinuSwitchOn) gm.Host().StopRoutine(gm.mcMinuSwitchOn);
    gm.mcMinuSwitchOn = gm.Host().StartRoutine(MinuSwitchOnTime());
}

engine::Routine SundaeStages::MinuSwitchOnTime()
{
    auto* shaker = ShakerOf(churnMachine);
    while (gm.mcFlurrySwitchOnTime > 0)
    {
        co_await engine::WaitForEndOfFrame{};
        gm.mcFlurrySwitchOnTime -= Time::deltaTime;
        if (shaker && shaker->switchOnTran)
            shaker->switchOnTran->transform()->SetLocalEulerAngles({0, 0, -180 * gm.mcFlurrySwitchOnTime});
    }
    gm.mcMinuSwitchOn = {};
}

// Ends the stirring once its three seconds are reached, sends the machine away and opens the
// choice of glass.
engine::Routine SundaeStages::McShakeFinish()
{
    // The phase leaves McShaking before the first wait, so the rest of this routine runs outside
    // the stirring phase.
    gm.gp = GamePhase::McChooseGlass;
    if (AudioManager* audio = AudioManager::instance) audio->StopSfx(audio->stir);
    if (cup) cup->PlayShowFx();
    stages::Sfx(&AudioManager::upgrade);
    if (auto* shaker = ShakerOf(churnMachine)) shaker->SetDongdouAni(false);
    if (cup && cup->mcSeasoningCenter)
    {
        GameObject::Destroy(cup->mcSeasoningCenter);
        // Cleared at once because CameraShake_ reads this pointer and tests it only for null.
        cup->mcSeasoningCenter = nullptr;
    }
    ShowStirBar(false);
    gm.DestoryEmitters();
    StopCoroDestoryCream();
    co_await engine::WaitForSeconds{0.5f};

    if (churnMachine)
    {
        Transform* t = churnMachine->transform();
        Tween::Scale(t, 0.0f, 0.5f);
        // Only the slide is awaited. The scaling runs beside it for the same half second, so both
        // are done when the routine goes on.
        co_await Tween::MoveZ(t, t->position().z - 3, 0.5f);
    }
    MoveCamera({0, 10.74f, 4.8f}, {29.8f, 180, 0}, 0.5f);
    // Recorded apart from the panel, so the state is right even when there is no TapPanel.
    hud.isGlassChoiceShown = true;
    if (TapPanel* panel = TapPanel::instance)
    {
        panel->InitGlassUI();
        SetActive(panel->GlassButtons, true);
        if (panel->glassTips)
            if (Transform* p = panel->glassTips->transform()->parent()) p->gameObject()->SetActive(true);
    }
}

// ---- Cup, decoration and timing bar ----

DecorationStages& SundaeStages::Decoration()
{
    // Built on first use and then kept. The cup's parts are copied at that moment, so later
    // changes to the McCupSetting fields do not reach the decoration.
    if (!decoration)
    {
        // Covers the case where ShowMcTaste has not found a cup yet. If there is none here either,
        // the decoration is still built, with empty parts.
        if (!cup)
            if (GameObject* holder = gm.IsMakeConeIceCream() ? gm.SceneConeContainer() : gm.SceneMcCup())
                cup = holder->GetComponent<McCupSetting>();
        DecorationStages::Cup parts;
        if (cup)
        {
            parts.root = cup->gameObject();
            parts.spoonPos = cup->spoonPos;
            parts.starFx = cup->starFx;
            parts.showFx = cup->showFx;
            parts.body = cup->body;
            parts.targetLine = cup->targetLine;
        }
        else
            engine::Log::Error(
                "The dessert's cup has no McCupSetting: no container or decoration can be shown");
        decoration = std::make_unique<DecorationStages>(*this, parts);
    }
    return *decoration;
}

void SundaeStages::ChooseGlassButtonOnClick(int glassType)
{
    Decoration().ChooseGlassButtonOnClick(glassType);
}

void SundaeStages::ChooseSpoonButtonOnClick(int spoonType)
{
    Decoration().ChooseSpoonButtonOnClick(spoonType);
}

void SundaeStages::LocateSpoon()
{
    Decoration().LocateSpoon();
}

engine::Component& SundaeStages::Host()
{
    return gm.Host();
}

TargetFood SundaeStages::Food() const
{
    return gm.curTargetFood;
}

const LevelData* SundaeStages::Level() const
{
    return gm.levelData;
}

const GameData* SundaeStages::Data() const
{
    return &gm.Data();
}

GamePhase SundaeStages::Phase() const
{
    return gm.gp;
}

void SundaeStages::SetPhase(GamePhase phase)
{
    gm.gp = phase;
}

void SundaeStages::CountPressForAds()
{
    gm.ButtonOnClickCountAd();
}

std::array<float, 4> SundaeStages::Limits() const
{
    return {gm.openMouldFrontGoodValue, gm.openMouldPerfectValue, gm.openMouldBackGoodValue,
            gm.openMouldEndBackGoodValue};
}

void SundaeStages::ShowCelebration(float value)
{
    gm.HudCelebration(value);
}

bool SundaeStages::IsResultShown() const
{
    TapPanel* panel = TapPanel::instance;
    // Needs the panel to be visible in the hierarchy, not merely switched on, so a hidden parent
    // counts as not shown.
    return panel && panel->results && panel->results->activeInHierarchy();
}

void SundaeStages::StartToppings()
{
    // This dessert gets its toppings before the decoration, so reaching this call is reported and
    // nothing else is done.
    engine::Log::Error("A sundae has no toppings after its decoration");
}

void SundaeStages::HandOver(GameObject* food)
{
    Guest* guest = gm.curGuest ? gm.curGuest->GetComponent<Guest>() : nullptr;
    // A missing guest or point is logged but does not stop the hand-over, which would otherwise
    // leave the level without an end.
    if (!guest || !guest->mcFlurryPoint)
        engine::Log::Error("The guest has no mcFlurryPoint to take the dessert");
    gm.Host().StartRoutine(HandOverTo(food, guest ? guest->mcFlurryPoint : nullptr));
}

// Restores the camera, moves the dessert to the guest and starts the level's exit. Either argument
// may be null; the move is then skipped and the exit still runs.
engine::Routine SundaeStages::HandOverTo(GameObject* food, Transform* point)
{
    gm.isFinishing = true; // the dessert is made: what follows is the level's end
    SetActive(gm.EnterSoildColorPlane, false);
    if (engine::Camera* cam = MainCamera())
    {
        // Uses the view and pose saved in the level state, undoing the closer shots of the earlier
        // stages.
        cam->SetFieldOfView(gm.mainCameraFieldOfView);
        Tween::Move(cam->transform(), gm.origCameraPos, 1.0f);
        Tween::RotateQuaternion(cam->transform(), gm.origCameraRot, 1.0f);
    }
    LevelDriver::FindAllSubObjectToChangeLayer(gm.SceneMcCup(), "mcFlurry");
    if (food && point)
    {
        co_await Tween::Move(food->transform(), point->position(), 1.0f);
        // The dessert is attached only after its flight. Zeroing the local position and rotation
        // then places it exactly on the point, even if the guest moved meanwhile.
        food->transform()->SetParent(point, true);
        food->transform()->SetLocalPosition(Vector3::zero());
        food->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
    // Without a dessert or a guest to take it the level still ends.
    gm.SceneExitSoildColor();
    gm.ExitSoildColor([this] { gm.Host().StartRoutine(gm.ExitSoildColor_()); });
}

// ---- HUD ----

void SundaeStages::ShowChooseAnyDip(bool isShown, const std::string& text)
{
    // The hud fields are written before the panel is looked up, so they stay correct without any
    // UI. The other HUD methods below follow the same rule.
    hud.isChooseAnyDipShown = isShown;
    // An empty text means keep the last one, so hiding the prompt does not erase its label.
    if (!text.empty()) hud.chooseAnyDipText = text;
    TapPanel* panel = TapPanel::instance;
    if (!panel || !panel->chooseAnyDipBg) return;
    GameObject* bg = panel->chooseAnyDipBg->gameObject();
    bg->SetActive(isShown);
    if (!text.empty() && bg->transform()->childCount() > 0)
        if (auto* label = bg->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
            label->text = text;
}

void SundaeStages::ShowToShake(bool isShown)
{
    hud.isToShakeShown = isShown;
    if (TapPanel* panel = TapPanel::instance) panel->toShake(isShown);
}

void SundaeStages::ShowRotateToStir(bool isShown)
{
    hud.isRotateToStirShown = isShown;
    if (TapPanel* panel = TapPanel::instance; panel && panel->rotateToStir)
        panel->rotateToStir->gameObject()->SetActive(isShown);
}

void SundaeStages::ShowStirBar(bool isShown)
{
    hud.isStirBarShown = isShown;
    if (TapPanel* panel = TapPanel::instance; panel && panel->churnSliderController)
        panel->churnSliderController->SetActive(isShown);
}

void SundaeStages::SetStirValue(float value)
{
    // The value is a share of the three seconds: 1.5 seconds of stirring gives 0.5. The last step
    // can pass slightly above 1.
    hud.stirValue = value;
    if (TapPanel* panel = TapPanel::instance; panel && panel->churnSliderController)
        if (auto* bar = panel->churnSliderController->GetComponent<ChurnSliderController>())
            bar->SetTimeValue(value);
}

// Slides the cream machine out and opens the glass choice. All changes wait for the end of the
// slide, including the phase; without a machine nothing happens at all.
void SundaeStages::EnterCupChoice()
{
    if (!machine) return;
    Transform* t = machine->transform();
    Tween::MoveX(t, t->position().x - 3, 0.2f)
        .OnComplete(
            [this]
            {
                gm.gp = GamePhase::McChooseGlass;
                if (cup)
                {
                    cup->HideXueGaoJia();
                    // The cream becomes a child of the cup with its world place kept, so it moves
                    // along when the cup is handed over.
                    if (GameObject* cone = gm.SceneConeCream())
                        cone->transform()->SetParent(cup->transform(), true);
                }
                // Hidden only after the cream has been parented to the cup.
                machine->SetActive(false);
                if (cup) cup->PlayShowFx();
                stages::Sfx(&AudioManager::upgrade);
                MoveCamera({0, 10.9f, 4.8f}, {29.8f, 180, 0}, 0.5f);
                if (engine::Camera* cam = MainCamera()) cam->SetFieldOfView(20);
                hud.isGlassChoiceShown = true;
                if (TapPanel* panel = TapPanel::instance)
                {
                    panel->InitGlassUI();
                    SetActive(panel->GlassButtons, true);
                    if (panel->glassTips)
                        if (Transform* p = panel->glassTips->transform()->parent())
                            p->gameObject()->SetActive(true);
                }
            });
}
