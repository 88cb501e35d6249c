// Pouring: one fluid emitter per region, run while the finger is held, until the region's time is used.
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "level/GameManagerStagesSupport.h"
#include "popsicle/EmitterEnhancer.h"
#include "popsicle/EmitterParentController.h"
#include "popsicle/ModelController.h"
#include "popsicle/PourEmitter.h"
#include "popsicle/PourFluid.h"
#include "sundae/SundaeStages.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Time;
using engine::Tween;
using stages::SetActive;

namespace
{
// Returns null both for a missing object and for an object without the component, so callers
// holding a null curEmitter need just one check before touching the stream.
PourEmitter* EmitterOf(GameObject* go)
{
    return go ? go->GetComponent<PourEmitter>() : nullptr;
}

// Colours match when all four channels, alpha included, differ by less than 0.0001. Exact float
// equality could treat a picked colour as new, and PourWater would then charge time for it twice.
bool SameColor(engine::Color a, engine::Color b)
{
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}
} // namespace

// Returns the component already on this object if there is one, so the emitters of successive
// regions join the same solver instead of each getting its own.
PourFluid* GameManager::EnsurePourFluid()
{
    if (PourFluid* fluid = GetComponent<PourFluid>()) return fluid;
    std::shared_ptr<engine::FluidSolver> solver;
    // An existing os is a raw pointer, so it is wrapped with a deleter that does nothing. The
    // wrapper doesn't keep the solver alive: os has to outlive the fluid that uses it.
    if (os)
        solver = std::shared_ptr<engine::FluidSolver>(os, [](engine::FluidSolver*) {});
    else
    {
        // ownSolver holds the ownership and os becomes a plain view of it, so code that tunes os,
        // such as the McFlurry gravity below, reaches this solver too.
        ownSolver = std::make_shared<engine::FluidSolver>();
        ownSolver->SetDamping(0.05f);
        ownSolver->SetContactOffset(0.01f);
        os = ownSolver.get();
        Subscribe();
        solver = ownSolver;
    }
    PourFluid* fluid = gameObject()->AddComponent<PourFluid>();
    fluid->solver = solver;
    return fluid;
}

void GameManager::InitEmitter()
{
    if (bottle)
        if (auto* holder = bottle->GetComponent<EmitterParentController>()) holder->OnInit();
}

// Prepares a region without letting anything flow: it clears the region's timing, attaches a new
// emitter to the outlet, joins it to the shared solver and leaves its speed at 0. PourWaterStart
// opens the stream later.
void GameManager::SetEmitterColor(engine::Color color)
{
    emittersColorLst.push_back(color);
    // The region starts afresh even when its emitter cannot be made.
    isCanNextWater = false;
    pourTime = 0;
    curEmitter = nullptr;
    const char* path = IsMakeMcFlurry()      ? "EmitterPrefab/McEmitter"
                       : IsMakeSnapperBake() ? "EmitterPrefab/SnapperBakeEmitter"
                                             : "EmitterPrefab/Emitter";
    GameObject* outletOwner = bottle;
    // For a McFlurry the outlet is looked up under the bottle's first child. A bottle without
    // children is searched itself.
    if (IsMakeMcFlurry() && bottle && bottle->transform()->childCount() > 0)
        outletOwner = bottle->transform()->GetChild(0)->gameObject();
    EmitterOutlet = nullptr;
    if (outletOwner)
        if (engine::Transform* t = outletOwner->transform()->Find("EmitterOutlet"))
            EmitterOutlet = t->gameObject();
    GameObject* parent = EmitterOutlet ? EmitterOutlet : outletOwner;
    GameObject* emitter = engine::Prefab::Instantiate(path, parent ? parent->transform() : nullptr);
    // curEmitter stays null here. The pouring methods then skip the stream, but their timing still
    // runs.
    if (!emitter) return;
    // The template's own turn points the stream out of the outlet.
    emitter->transform()->SetLocalPosition(engine::Vector3::zero());

    PourEmitter* pour = EmitterOf(emitter);
    PourFluid* fluid = EnsurePourFluid();
    if (pour && fluid)
    {
        // Takes 90% of the region's EmitterNums entry, rounded down: 205 gives 184. An index
        // beyond the table uses its last entry, which requires the table to have at least one. A
        // McFlurry ignores the table.
        int budget = IsMakeMcFlurry()
                         ? 350
                         : static_cast<int>(std::floor(
                               0.9f * static_cast<float>(EmitterNums[static_cast<size_t>(std::clamp(
                                          curEmitterIndex, 0, static_cast<int>(EmitterNums.size()) - 1))])));
        pour->budget = budget;
        pour->Join(fluid->solver);
        pour->SetSpeed(0);
        pour->SetColor(color);
        if (IsMakeSnapperBake() && curEmitterIndex == 1)
            if (auto* enhancer = emitter->GetComponent<EmitterEnhancer>()) enhancer->ReplaceEmitterMaterial();
    }
    else if (!pour)
        engine::Log::Error(std::string(path) + " has no PourEmitter");
    if (IsMakeSnapperBake()) emitter->name = "SnapperBakeEmitter" + std::to_string(curEmitterIndex);
    if (IsMakeMcFlurry() && os)
    {
        // These settings belong to the solver, not to this emitter, so they affect everything
        // simulated in os.
        os->gravity = {0, -6, 0};
        os->SetDamping(0.99f);
    }
    OPRS.push_back(emitter);
    SceneMainCameraAddParticle();
    curEmitter = emitter;
    // Emitters of earlier regions stay in this list, which is how DestoryEmitters can remove them
    // all together.
    curEmitters.push_back(emitter);
    isCanNextWater = false;
    pourTime = 0;
}

// Chooses speed, radius and scale for the current region and opens its emitter. pourTime is not
// reset, so pressing again after an early release continues the same region.
void GameManager::PourWaterStart()
{
    ClickCoinFxShow();
    ClickCoinFxFollow();
    HudShowHoldHint(false);
    if (IsMakePopsicle()) SetActive(curGaoLiang, false);
    if (IsMakeSnapperBake() && modelController)
        for (GameObject* marker : modelController->Markers())
            marker->SetActive(false);
    // The routine is kept in co so that PourWaterUp can stop it when the stream closes.
    if (IsMakeSnapperBake() && curEmitterIndex == 2) co = StartRoutine(HideEmitterParticle());
    if (IsMakeMcFlurry() && sundaeStages) sundaeStages->PourWaterStart(false);

    // Once the region has used up AddWaterMaxTime, another press no longer opens the stream.
    if (pourTime <= AddWaterMaxTime)
    {
        float speed = 0, radius = 0, scale = 1;
        if (IsMakeMcFlurry())
        {
            speed = 2.5f;
            radius = 0.2f * 1.1f;
            scale = 2.25f;
            variableMaterial.buoyancy = -0.4f;
        }
        else
        {
            const std::vector<float>* speeds = &emitterSpeeds;
            const std::vector<float>* sizes = &emitterSizes;
            const std::vector<float>* scales = &particleScales;
            int curId = PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID, 0);
            // When the saved model differs from the level's own, the chosen model's tables replace
            // the level's. If the id isn't found, the level's tables stay in use.
            if (curId != levelData->modelId)
                if (ModelBase* chosen = gameData->FindModel(curTargetFood, curId))
                {
                    speeds = &chosen->emitterSpeeds;
                    sizes = &chosen->emitterSizes;
                    scales = &chosen->particleScales;
                }
            size_t i = static_cast<size_t>(std::max(0, curEmitterIndex));
            const UserControl& uc = gameData->userControl;
            if (speeds->empty())
            {
                speed = uc.globalEmitterSpeed;
                radius = uc.globalEmitterSize;
                scale = uc.globalParticleScale;
            }
            else if (i < speeds->size() && i < sizes->size() && i < scales->size())
            {
                speed = (*speeds)[i];
                radius = (*sizes)[i];
                scale = (*scales)[i];
            }
            else
            {
                // A region needs an entry in all three tables. With three speeds but two sizes,
                // index 2 takes all its values from the globals, so table and global values are
                // never mixed. The message counts regions from 1.
                engine::Log::Error("模具的出水参数少于区域数, 区域 " + std::to_string(i + 1) + " 用全局参数");
                speed = uc.globalEmitterSpeed;
                radius = uc.globalEmitterSize;
                scale = uc.globalParticleScale;
            }
            // Applied after the values are chosen, so it scales table and global speeds alike: 2
            // becomes 3.2.
            if (IsMakePopsicle()) speed *= 1.6f;
        }
        if (PourEmitter* pour = EmitterOf(curEmitter))
        {
            pour->SetRadius(radius);
            pour->SetRenderScale(scale);
            pour->SetSpeed(speed);
        }
        lastEmitterSpeed = speed;
        lastEmitterRadius = radius;
        lastParticleScale = scale;
        isFirstPourWater = true;
        if (IsMakeMcFlurry() && sundaeStages) sundaeStages->PourWaterStart(true);
    }
    Invoke("JudgeIsPlaySoundEffect", 0.1f, [this] { JudgeIsPlaySoundEffect(); });
}

// Runs 0.1 s after the press and checks the speed again, so a tap released before then, which sets
// the speed to 0, makes no sound.
void GameManager::JudgeIsPlaySoundEffect()
{
    if (PourEmitter* pour = EmitterOf(curEmitter); pour && pour->Speed() > 0) PlaySqueeze();
}

// Advances the region by Time::deltaTime, so it must run once per frame while the finger is held;
// a second call in a frame would use up the time twice as fast.
void GameManager::PourWater()
{
    size_t i = static_cast<size_t>(std::max(0, curEmitterIndex));
    if (i >= EmitterTimes.size()) return;
    float t = EmitterTimes[i];
    if (isFirstPourWater)
    {
        emitterTimer += Time::deltaTime;
        pourTime += Time::deltaTime;
        // The bar reaches 85% at the required time. With t = 2 the divisor is about 2.35, so 2 s
        // of pouring shows 0.85 and the rest fills during the extra time.
        HudSetTipFill(pourTime / (t * 100.0f / 85.0f));
        if (IsMakeMcFlurry() && sundaeStages) sundaeStages->PourWaterHeld();
        timer += Time::deltaTime;
        if (timer > duration)
        {
            Haptics::Feedback(0.5f);
            timer = 0;
        }
        ClickCoinFxShow();
    }
    ClickCoinFxFollow();
    if (IsMakeSnapperBake() && (curEmitterIndex == 1 || curEmitterIndex == 2) && modelController && bottle)
        modelController->MoveLoopPath(bottle->transform());

    float m = AddWaterMaxTime;
    // With a maximum above the minimum, the player may stop anywhere between them: for t = 2 and m
    // = 3, release counts as done after 2 s and the stream closes by itself after 3 s. With equal
    // times, the region ends as soon as t is passed.
    if (m > t)
    {
        if (pourTime > m)
        {
            PourWaterUp();
            return;
        }
        // isCanNextWater lets this run once per region; otherwise every further frame would remove
        // another entry from emitterPosXZ.
        if (pourTime > t && !isCanNextWater)
        {
            isCanNextWater = true;
            if (!emitterPosXZ.empty()) emitterPosXZ.erase(emitterPosXZ.begin());
            if (emitterPosXZ.empty() &&
                (gp == GamePhase::PourWater || gp == GamePhase::MakeCurveConeIceCream))
                HudShowToAddSeasoning(true);
            HideClickCoinFx();
        }
        if (isCanNextWater) return;
        engine::Color picked = pickedColors.empty() ? engine::Color::white() : pickedColors.back();
        // A colour shortens AddWaterMaxTime by 0.15 s only the first time it is poured, for
        // example from 3 to 2.85. Later frames find it in beAddedColorLst.
        bool isCharged = std::any_of(beAddedColorLst.begin(), beAddedColorLst.end(),
                                     [&](engine::Color c) { return SameColor(c, picked); });
        if (!isCharged)
        {
            beAddedColorLst.push_back(picked);
            AddWaterMaxTime -= 0.15f;
        }
    }
    else if (m < t)
        engine::Log::Error("配置时间的最大值小于最小值");
    else if (pourTime > t && !isFinishPour)
    {
        if (!emitterPosXZ.empty()) emitterPosXZ.erase(emitterPosXZ.begin());
        // Set so that later frames of the same hold don't finish the region again.
        isFinishPour = true;
        if (PourEmitter* pour = EmitterOf(curEmitter)) pour->SetSpeed(0);
        EnterCloseMould(false);
        if (!isFirstChooseWater) curEmitterIndex = std::min(curEmitterIndex + 1, 3);
    }
}

// Closes the stream, then lets pourTime decide. With a required time of 2 s, stopping at 1.5 s
// only brings back the hold hint and keeps the region; stopping after 2 s ends it and moves to the
// next index.
void GameManager::PourWaterUp()
{
    HideClickCoinFx();
    // Must come before the index advances below, since the check relies on the region that started
    // the routine.
    if (IsMakeSnapperBake() && curEmitterIndex == 2 && co) StopRoutine(co);
    if (IsMakeMcFlurry() && sundaeStages) sundaeStages->PourWaterUp();
    if (PourEmitter* pour = EmitterOf(curEmitter)) pour->SetSpeed(0);
    size_t i = static_cast<size_t>(std::max(0, curEmitterIndex));
    if (i >= EmitterTimes.size()) return;
    if (pourTime <= EmitterTimes[i])
    {
        HudShowHoldHint(true, stageHud.holdHintText);
        return;
    }
    if (IsMakeSnapperBake())
    {
        SetTasteTip(curWaterType == WaterType::SnapperTasteOut);
        if (curEmitterIndex == 2) SetActive(curTasteTip, false);
    }
    HudShowTipGroup(false);
    EnterCloseMould(false);
    HudCelebration(-1);
    if (!isFirstChooseWater) curEmitterIndex += 1;
}

// Leaves the pouring phase and clears the bottle or the choice row away. Then either the emitter
// buttons return after a second, or a finished cone goes on to seasoning.
void GameManager::EnterCloseMould(bool isEndCream)
{
    gp = GamePhase::Waiting;
    HideClickCoinFx();
    if (IsMakeSnapperBake())
    {
        if (bottle) Tween::Move(bottle->transform(), {-10, 8.5f, 1.4f}, 0.3f);
    }
    else
        Tween::PlayBackwards(G::ChooseWater);
    // A cone counts as used up with less than 0.1 s left: of 3 s, 2.95 poured qualifies and 2.5
    // does not. Pouring past the maximum gives a negative remainder and qualifies too.
    bool isConeOut = IsMakeConeIceCream() && AddWaterMaxTime - pourTime < 0.1f;
    // A complete cream goes on to the cup choice: the taste row must not come back over it.
    if (!isConeOut && !isEndCream) Invoke("ShowEmitterButtons", 1.0f, [this] { ShowEmitterButtons(); });
    if (!IsMakeConeIceCream()) return;
    if (isConeOut || isEndCream)
    {
        if (emitterPosXZ.empty()) HudShowToAddSeasoning(true);
        AddSeasoning();
    }
}

namespace
{
/// The coins spring from under the finger, just in front of the work (the effect lives in the world, not
/// on the interface, so the pointer's screen point is taken to that depth).
void PlaceUnderPointer(GameObject* fx)
{
    engine::Vector3 p = engine::Input::mousePosition();
    if (engine::Camera* cam = engine::Camera::main())
        fx->transform()->SetPosition(cam->ScreenToWorldPoint({p.x, p.y, 2.0f}));
    else
        fx->transform()->SetPosition({p.x, p.y, 0});
}
} // namespace

// Restarts the effect each time the accumulated time exceeds clickCoinFxDuration. The count
// carries over between presses, so short taps add up.
void GameManager::ClickCoinFxShow()
{
    if (!IsRewardLevel() || !click_coinFx) return;
    clickCoinFxTime += Time::deltaTime;
    if (clickCoinFxTime <= clickCoinFxDuration) return;
    PlaceUnderPointer(click_coinFx);
    click_coinFx->SetActive(true);
    if (auto* fx = click_coinFx->GetComponent<engine::ParticleSystem>()) fx->Play();
    clickCoinFxTime = 0;
}

void GameManager::ClickCoinFxFollow()
{
    if (!IsRewardLevel() || !click_coinFx) return;
    PlaceUnderPointer(click_coinFx);
}

void GameManager::HideClickCoinFx()
{
    SetActive(click_coinFx, false);
}

// Hides the filling's particles step by step while the region is poured. particleIndex survives a
// stop, so the next press resumes there: the first step from 0 hides 0 and 1 and leaves it at 1.
engine::Routine GameManager::HideEmitterParticle()
{
    if (snapperBakeOS.size() < 2 || !snapperBakeOS[1] || snapperBakeOS[1]->Actors().empty()) co_return;
    engine::FluidSolver* filling = snapperBakeOS[1];
    for (int i = particleIndex; i < filling->Actors()[0]->ParticleCount(); ++i)
    {
        co_await engine::WaitForSeconds{0.05f};
        // Fetched again after each wait, because other code runs in between and a pointer kept
        // across it could be stale.
        engine::FluidActor* actor = filling->Actors()[0].get();
        for (int k : {i, i + 1})
            if (k < actor->ParticleCount())
            {
                actor->SetParticleActive(k, false);
                particleIndex = k;
            }
    }
    // Reached only when the loop runs to its end; a routine stopped by PourWaterUp leaves the
    // second actor in place.
    if (filling->Actors().size() > 1) filling->DestroyActor(filling->Actors()[1].get());
}

// Both lists and curEmitter are cleared along with the objects, so no later pouring call reaches a
// destroyed emitter through them.
void GameManager::DestoryEmitters()
{
    for (GameObject* emitter : curEmitters)
        if (emitter) GameObject::Destroy(emitter);
    curEmitters.clear();
    OPRS.clear();
    curEmitter = nullptr;
}
