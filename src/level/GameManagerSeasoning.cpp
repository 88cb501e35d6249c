// Toppings: the jar slides in over the open mould and drops pieces while the finger is held.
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
#include "level/GameManagerStagesSupport.h"
#include "popsicle/SeasoningController.h"
#include "sundae/SundaeStages.h"

#include <algorithm>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Time;
using engine::Tween;
using stages::SetActive;

// Moves on from the pour, once: isAddSeasoningDone is set on the first call, so a repeated call
// cannot send the jar in twice. Toppings follow only for a popsicle whose recipe has a material
// and whose mould is the right one. The other two desserts go to their sundae stages, and whatever
// matches no case closes the mould at once.
void GameManager::AddSeasoning()
{
    if (isAddSeasoningDone) return;
    isAddSeasoningDone = true;
    for (GameObject* marker : tasteInstructions)
        SetActive(marker, false);
    HudShowTipGroup(false);
    Tween::PlayBackwards(G::ChooseWater);

    LevelData* recipe = stages::CurPopsicleRecipe(*gameData);
    // The mould is wrong only if a choice has been saved and differs from the level's; with no
    // saved choice it counts as right.
    bool isWrongMould = PreferenceStore::HasKey(G::GAME_MODEL_CUR_ID) &&
                        PreferenceStore::GetInt(G::GAME_MODEL_CUR_ID, 0) != levelData->modelId;
    if (IsMakePopsicle() && !isWrongMould && recipe && recipe->materialType != 0)
    {
        // The phase changes on arrival, not when the slide starts, so the topping phase does not
        // begin while the jar is still on its way.
        auto arrive = [this]
        {
            if (os) os->isEnabled = false;
            gp = GamePhase::AddSeasoning;
            HudShowHoldHint(true, L::_("HOLD TO SCATTER"));
        };
        if (SeasoningParent)
        {
            SeasoningParent->SetActive(true);
            SeasoningParent->transform()->SetLocalPosition({-10, 7, 0.25f});
            // Auto-kill is off because InvokePlayBack later runs this same tween backwards, by its
            // id, to take the jar out again.
            Tween::LocalMove(SeasoningParent->transform(), {0.09f, 7, 0.25f}, 0.8f)
                .SetId(G::AddSeasoning)
                .SetAutoKill(false)
                .OnComplete(arrive);
        }
        else
            Invoke("AddSeasoningArrive", 0.8f, arrive);
    }
    else if (IsMakeMcFlurry() && sundaeStages)
        sundaeStages->EnterToppings();
    else if (IsMakeConeIceCream() && sundaeStages)
        sundaeStages->EnterCupChoice();
    else
        CloseMould();
    HudShowToAddSeasoning(false);
}

namespace
{
int MaterialOf(const LevelData& recipe)
{
    // A recipe with material 0 still scatters something: 0 becomes material 1, while 3 stays 3.
    return recipe.materialType == 0 ? 1 : recipe.materialType;
}
} // namespace

// The press itself throws a burst and counts as one drop, however many pieces it holds.
void GameManager::AddSeasoningStart()
{
    isAddSeasoning = true;
    HudShowHoldHint(false);
    curAddSeasonCount += 1;
    stages::Sfx(&AudioManager::shakeNut);
    // The limit counts drops, not pieces, and the drop that reaches it throws nothing. With a
    // limit of 10 the ninth still scatters, and the tenth sets Waiting and closes up half a second
    // later.
    if (curAddSeasonCount >= AddSeasoningCount)
    {
        gp = GamePhase::Waiting;
        Invoke("InvokePlayBack", 0.5f, [this] { InvokePlayBack(); });
        return;
    }
    // The upper bound is exclusive, so a burst is 8 to 11 pieces.
    int burst = engine::Random::Range(8, 12);
    for (int i = 0; i < burst; ++i)
        CreateSeasoningPiece(MaterialOf(*levelData));
}

// Makes one piece at the jar's position and adds it to seasonings, the list
// DestoryUnTriggerSeasoning goes through later. An unknown material is logged and makes nothing.
void GameManager::CreateSeasoningPiece(int materialId)
{
    const Material_* material = gameData->material_sDict.Get(materialId);
    if (!material)
    {
        engine::Log::Error("配料 " + std::to_string(materialId) + " 在配置中没有找到");
        return;
    }
    GameObject* holder = GameObject::Create("SeasoningHolder");
    if (SeasoningParent) holder->transform()->SetPosition(SeasoningParent->transform()->position());
    GameObject* piece =
        engine::Prefab::Instantiate("SeasoningPrefab/" + material->modelName, holder->transform());
    if (!piece)
    {
        // The holder exists before the piece is loaded, so a failed load has to remove it or an
        // empty object would stay in the scene.
        GameObject::Destroy(holder);
        return;
    }
    seasonings.push_back(piece);
    if (auto* r = piece->GetComponentInChildren<engine::Renderer>())
        r->material()->SetColor("_Color", SceneRandomBackgroundColor());
    if (auto* s = piece->GetComponent<SeasoningController>()) s->OnInit();
}

// One frame of holding: moves the jar, lets CreateSeasoning decide whether a drop is due, and
// gives a haptic tap each time timer passes duration.
void GameManager::AddSeasoningDone()
{
    if (levelData->materialType == 0 && fixedSeasoning && fixedSeasoning->transform()->childCount() > 0)
        fixedSeasoning->transform()->GetChild(0)->gameObject()->SetActive(true);
    SeasoningParentShake();
    CreateSeasoning();
    timer += Time::deltaTime;
    if (timer > duration)
    {
        Haptics::Feedback(0.5f);
        timer = 0;
    }
}

void GameManager::SeasoningParentShake()
{
    if (SeasoningParent)
    {
        engine::Transform* t = SeasoningParent->transform();
        if (engine::Camera* cam = engine::Camera::main())
        {
            engine::Vector3 p = engine::Input::mousePosition();
            t->SetPosition(cam->ScreenToWorldPoint({p.x, p.y, 2.1f}));
        }
        engine::Vector3 local = t->localPosition();
        // The finger steers only x, kept within -0.7 to 0.9; y and z are put back to the jar's
        // fixed height and depth whatever the screen point gave.
        t->SetLocalPosition({std::clamp(local.x, -0.7f, 0.9f), 7, 0.25f});
    }
    intervalShaking += Time::deltaTime;
    // 0.21 s is twice the 0.105 s dip, so a new dip waits until the last one has had time to go
    // down and come back. Starting sooner would measure the 0.3 drop from a lowered position.
    if (intervalShaking < 0.21f) return;
    auto back = [] { Tween::PlayBackwards(G::SeasoningShake); };
    for (GameObject* part : {seasoningContainer, fixedSeasoning})
        if (part)
            Tween::MoveY(part->transform(), part->transform()->position().y - 0.3f, 0.105f)
                .SetId(G::SeasoningShake)
                .SetAutoKill(false)
                .OnComplete(back);
    intervalShaking = 0;
}

void GameManager::CreateSeasoning()
{
    isAddSeasoning = true;
    intervalSeasoning += Time::deltaTime;
    // One drop per 0.07 s at most. At 60 frames a second that is every fifth frame, since four
    // frames make only 0.067 s.
    if (intervalSeasoning < 0.07f) return;
    intervalSeasoning = 0;
    curAddSeasonCount += 1;
    if (curAddSeasonCount >= AddSeasoningCount)
    {
        gp = GamePhase::Waiting;
        Invoke("InvokePlayBack", 0.5f, [this] { InvokePlayBack(); });
        return;
    }
    int count = engine::Random::Range(1, 3);
    for (int i = 0; i < count; ++i)
        CreateSeasoningPiece(MaterialOf(*levelData));
}

void GameManager::AddSeasoningUp()
{
    if (AudioManager* audio = AudioManager::instance) audio->StopSfx(audio->shakeNut);
    // Moving on is offered from the fourth drop, and only while the phase still stands: once the
    // limit has set Waiting, the mould closes by itself.
    if (curAddSeasonCount > 3 && gp == GamePhase::AddSeasoning) HudShowToNext(true);
}

void GameManager::InvokePlayBack()
{
    HudShowHoldHint(false);
    Tween::PlayBackwards(G::AddSeasoning);
    HudShowToNext(false);
    CloseMould();
}

// Saves the choice and slides the jar in, with the phase at Waiting for the two seconds this
// takes. Without a jar there is nothing to wait for and the topping phase starts at once.
void GameManager::ChooseSeasoningButtonOnClick(int index)
{
    PreferenceStore::SetInt(G::GAME_SEASONING, index);
    gp = GamePhase::Waiting;
    if (!SeasoningParent)
    {
        gp = GamePhase::AddSeasoning;
        return;
    }
    SeasoningParent->transform()->SetLocalPosition({-10, 7, 0.25f});
    Tween::LocalMove(SeasoningParent->transform(), {0.094f, 7, 0.25f}, 2.0f)
        .SetId(G::AddSeasoning)
        .SetAutoKill(false)
        .OnComplete([this] { gp = GamePhase::AddSeasoning; });
}

// Pieces whose isTrigger was never set are hidden, not destroyed, and stay in the list. Entries
// may already have been destroyed elsewhere, hence the check before their component is read.
void GameManager::DestoryUnTriggerSeasoning()
{
    for (GameObject* piece : seasonings)
        if (piece && !piece->isDestroyed())
            if (auto* s = piece->GetComponent<SeasoningController>(); s && !s->isTrigger)
                piece->SetActive(false);
}
