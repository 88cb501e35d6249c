// The popsicle's toppings: the jar slides in over the open mould and drops pieces while the finger is held.
#include "audio/Haptics.h"
#include "data/L.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "level/LevelDriver.h"
#include "level/StageSteps.h"
#include "popsicle/PopsicleStages.h"
#include "popsicle/SeasoningController.h"

#include <algorithm>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Tween;
using stages::SetActive;

namespace
{
// A recipe material of 0 becomes 1, so a drop never looks up material 0; other ids pass through
// unchanged.
int MaterialOf(const LevelData& recipe)
{
    return recipe.materialType == 0 ? 1 : recipe.materialType;
}
} // namespace

void PopsicleStages::AfterPour()
{
    LevelDriver& d = driver;
    // The recipe of the mould the player chose decides; a wrong mould has no toppings.
    LevelData* recipe = stages::CurPopsicleRecipe(d.Data());
    // A missing saved id counts as the right mould; without the HasKey test the default 0 would be
    // compared with the level's model id.
    bool isWrongMould = PreferenceStore::HasKey(G::GAME_MODEL_CUR_ID) &&
                        PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID, 0) != d.levelData->modelId;
    if (isWrongMould || !recipe || recipe->materialType == 0)
    {
        CloseMould();
        return;
    }
    auto arrive = [&d]
    {
        if (d.os) d.os->isEnabled = false;
        d.gp = GamePhase::AddSeasoning;
        d.HudShowHoldHint(true, L::_("HOLD TO SCATTER"));
    };
    // Without a jar the same 0.8 seconds still pass before the phase opens, so both paths end in
    // `arrive`.
    if (!d.SeasoningParent)
    {
        d.Host().Invoke("AddSeasoningArrive", 0.8f, arrive);
        return;
    }
    d.SeasoningParent->SetActive(true);
    d.SeasoningParent->transform()->SetLocalPosition({-10, 7, 0.25f});
    // Only x changes, from -10 to 0.09. The finished tween is kept alive under this id because
    // InvokePlayBack rewinds it to send the jar away.
    Tween::LocalMove(d.SeasoningParent->transform(), {0.09f, 7, 0.25f}, 0.8f)
        .SetId(G::AddSeasoning)
        .SetAutoKill(false)
        .OnComplete(arrive);
}

void PopsicleStages::AddSeasoningStart()
{
    LevelDriver& d = driver;
    d.isAddSeasoning = true;
    d.HudShowHoldHint(false);
    // A press counts as a drop of its own, and is counted before DropPieces compares the total
    // with the level's count.
    d.curAddSeasonCount += 1;
    stages::Sfx(&AudioManager::shakeNut);
    DropPieces(8, 12);
}

// Expects the caller to have counted this drop already. The drop that reaches the limit makes no
// pieces: with a count of 10, drops 1 to 9 scatter and the tenth only ends the toppings.
void PopsicleStages::DropPieces(int fewest, int mostPlusOne)
{
    LevelDriver& d = driver;
    if (d.curAddSeasonCount >= d.AddSeasoningCount)
    {
        EndToppingsSoon();
        return;
    }
    int count = engine::Random::Range(fewest, mostPlusOne);
    for (int i = 0; i < count; ++i)
        CreateSeasoningPiece(MaterialOf(*d.levelData));
}

void PopsicleStages::EndToppingsSoon()
{
    driver.gp = GamePhase::Waiting;
    // A delayed call, not a routine: the closing then starts where the frame runs delayed calls, and the
    // tweens it starts move in that same frame.
    driver.Host().Invoke("InvokePlayBack", 0.5f, [this] { InvokePlayBack(); });
}

// Builds one piece under its own holder, placed at the jar. The holder must be in position before
// OnInit runs, since OnInit works out the landing point relative to it; when the fall ends the
// piece changes parent and the holder is destroyed.
void PopsicleStages::CreateSeasoningPiece(int materialId)
{
    LevelDriver& d = driver;
    const Material_* material = d.Data().material_sDict.Get(materialId);
    if (!material)
    {
        engine::Log::Error("配料 " + std::to_string(materialId) + " 在配置中没有找到");
        return;
    }
    GameObject* holder = GameObject::Create("SeasoningHolder");
    if (d.SeasoningParent) holder->transform()->SetPosition(d.SeasoningParent->transform()->position());
    GameObject* piece =
        engine::Prefab::Instantiate("SeasoningPrefab/" + material->modelName, holder->transform());
    // Without a piece no landing would ever remove the holder, so it is destroyed here.
    if (!piece)
    {
        GameObject::Destroy(holder);
        return;
    }
    // DestoryUnTriggerSeasoning later walks this list to find pieces that have not landed.
    d.seasonings.push_back(piece);
    if (auto* r = piece->GetComponentInChildren<engine::Renderer>())
        r->material()->SetColor("_Color", d.SceneRandomBackgroundColor());
    if (auto* s = piece->GetComponent<SeasoningController>()) s->OnInit();
}

// Runs per frame while the finger is held. The jar moves before CreateSeasoning, so pieces made in
// this frame start from its new position. The haptic pulse has a separate timer and repeats each
// time `duration` is exceeded.
void PopsicleStages::AddSeasoningDone()
{
    LevelDriver& d = driver;
    if (d.levelData->materialType == 0 && d.fixedSeasoning && d.fixedSeasoning->transform()->childCount() > 0)
        d.fixedSeasoning->transform()->GetChild(0)->gameObject()->SetActive(true);
    SeasoningParentShake();
    CreateSeasoning();
    d.timer += engine::Time::deltaTime;
    if (d.timer > d.duration)
    {
        Haptics::Feedback(0.5f);
        d.timer = 0;
    }
}

void PopsicleStages::SeasoningParentShake()
{
    LevelDriver& d = driver;
    if (d.SeasoningParent)
    {
        engine::Transform* t = d.SeasoningParent->transform();
        if (engine::Camera* cam = engine::Camera::main())
        {
            engine::Vector3 p = engine::Input::mousePosition();
            // The finger is projected 2.1 units in front of the camera, then the local clamp keeps
            // only its sideways part: a local x of 1.4 becomes 0.9, while height and depth return
            // to 7 and 0.25.
            t->SetPosition(cam->ScreenToWorldPoint({p.x, p.y, 2.1f}));
        }
        engine::Vector3 local = t->localPosition();
        t->SetLocalPosition({std::clamp(local.x, -0.7f, 0.9f), 7, 0.25f});
    }
    d.intervalShaking += engine::Time::deltaTime;
    // 0.21 seconds is one full shake, 0.105 down and 0.105 back. Starting sooner would read a
    // height that is still lowered and let the parts creep downwards.
    if (d.intervalShaking < 0.21f) return;
    auto back = [] { Tween::PlayBackwards(G::SeasoningShake); };
    for (GameObject* part : {d.seasoningContainer, d.fixedSeasoning})
        if (part)
            Tween::MoveY(part->transform(), part->transform()->position().y - 0.3f, 0.105f)
                .SetId(G::SeasoningShake)
                .SetAutoKill(false)
                .OnComplete(back);
    d.intervalShaking = 0;
}

// Drops one or two pieces once 0.07 seconds have built up. The remainder is discarded, so the rate
// follows whole frames: at 60 frames a second four frames give 0.067, and the drop comes on the
// fifth.
void PopsicleStages::CreateSeasoning()
{
    LevelDriver& d = driver;
    d.isAddSeasoning = true;
    d.intervalSeasoning += engine::Time::deltaTime;
    if (d.intervalSeasoning < 0.07f) return;
    d.intervalSeasoning = 0;
    d.curAddSeasonCount += 1;
    DropPieces(1, 3);
}

void PopsicleStages::AddSeasoningUp()
{
    if (AudioManager* audio = AudioManager::instance) audio->StopSfx(audio->shakeNut);
    // The next button needs at least four drops. The phase test keeps it hidden when the last drop
    // has already set Waiting and the closing is on its way.
    if (driver.curAddSeasonCount > 3 && driver.gp == GamePhase::AddSeasoning) driver.HudShowToNext(true);
}

// Rewinds the jar's arrival and starts the closing at once, without waiting for the jar to be
// gone.
void PopsicleStages::InvokePlayBack()
{
    driver.HudShowHoldHint(false);
    Tween::PlayBackwards(G::AddSeasoning);
    driver.HudShowToNext(false);
    CloseMould();
}

void PopsicleStages::ChooseSeasoningButtonOnClick(int index)
{
    LevelDriver& d = driver;
    PreferenceStore::SetInt(G::GAME_SEASONING, index);
    // The phase stays Waiting while the jar travels, and opens again when it arrives, or
    // immediately if there is no jar.
    d.gp = GamePhase::Waiting;
    if (!d.SeasoningParent)
    {
        d.gp = GamePhase::AddSeasoning;
        return;
    }
    d.SeasoningParent->transform()->SetLocalPosition({-10, 7, 0.25f});
    Tween::LocalMove(d.SeasoningParent->transform(), {0.094f, 7, 0.25f}, 2.0f)
        .SetId(G::AddSeasoning)
        .SetAutoKill(false)
        .OnComplete([&d] { d.gp = GamePhase::AddSeasoning; });
}

// A piece counts as landed once its `isTrigger` is set, so one still falling is hidden as well.
// Pieces are deactivated rather than destroyed, which leaves the list's pointers usable; those
// without a controller are left alone.
void PopsicleStages::DestoryUnTriggerSeasoning()
{
    for (GameObject* piece : driver.seasonings)
        if (piece && !piece->isDestroyed())
            if (auto* s = piece->GetComponent<SeasoningController>(); s && !s->isTrigger)
                piece->SetActive(false);
}
