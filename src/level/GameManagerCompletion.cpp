// The end of a level: the show-off and hand-over of the dessert, the closing sequence up to the result
// panel, and the result panel's buttons, which reload the level scene.
#include "data/G.h"
#include "data/SavedProgress.h"
#include "data/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tween.h"
#include "level/GameManager.h"
#include "level/Layers.h"
#include "sdk/SDKManager.h"

#include <algorithm>

using engine::GameObject;
using engine::PreferenceStore;
using engine::RotateMode;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;
using engine::WaitForSeconds;

namespace
{
// Scene lookups can come back null, so a missing object is skipped here and callers need no check.
void SetActive(GameObject* go, bool value)
{
    if (go) go->SetActive(value);
}

void ReloadLevelScene()
{
    if (engine::Engine::instance) engine::Engine::instance->LoadScene(Scenes::INDEX_SCENE);
}
} // namespace

// The effect and the scene props are set before the routine starts, because the routine begins the
// flight to the guest. From there control runs through ShowOffPopsicleSequence and ExitSoildColor
// to ExitSoildColor_.
void GameManager::ShowOffPopsicle()
{
    if (IsVipGuest() && specialNpcPopsicleFx)
    {
        specialNpcPopsicleFx->SetActive(true);
        if (GameObject* popsicle = ScenePopsicle())
        {
            // As a child of the popsicle the effect follows the spin and the flight; the position
            // set next centres it on the body.
            specialNpcPopsicleFx->transform()->SetParent(popsicle->transform(), true);
            specialNpcPopsicleFx->transform()->SetPosition(PopsicleBodyCentre());
        }
    }
    SetActive(SceneMouldHolder(), false);
    SetActive(EnterSoildColorPlane, false);
    StartRoutine(ShowOffPopsicleSequence());
}

// Missing scene objects are replaced by intervals of the same length, so later steps keep their
// times: 0.1 s of rest, 2.0 s of spin and 1.5 s of flight make 3.6 s. The parts inserted at 2.0 s
// end at 3.5 s, inside that span.
engine::Routine GameManager::ShowOffPopsicleSequence()
{
    GameObject* popsicle = ScenePopsicle();
    GameObject* anchor = ScenePopsicleAnchor();
    engine::Camera* cam = engine::Camera::main();

    // Spin, then fly to the guest; from 2 s on the anchor turns and shrinks and the camera goes home.
    TweenHandle seq = Tween::Sequence();
    seq.AppendInterval(0.1f);
    if (popsicle)
        seq.Append(Tween::LocalRotate(popsicle->transform(), {360, 0, 0}, 2.0f, RotateMode::LocalAxisAdd));
    else
        seq.AppendInterval(2.0f);
    if (anchor)
    {
        seq.Append(Tween::Move(anchor->transform(), {0.155f, 8.3f, -2.78f}, 1.5f));
        seq.Insert(2.0f, Tween::Rotate(anchor->transform(), {28.827f, -71.58701f, -87.886f}, 1.5f));
        float scale = PopsicleFlyToNpcPosScale();
        // A scale of 0 would shrink the dessert to nothing, so it counts as full size.
        seq.Insert(2.0f, Tween::Scale(anchor->transform(), scale == 0 ? 1.0f : scale, 1.5f));
    }
    else
        seq.AppendInterval(1.5f);
    if (cam)
    {
        seq.Insert(2.0f, Tween::Move(cam->transform(), origCameraPos, 1.5f));
        seq.Insert(2.0f, Tween::RotateQuaternion(cam->transform(), origCameraRot, 1.5f));
    }
    co_await seq;

    SetActive(fogFx, false);
    SceneShowMouldHolderClosed();
    SceneExitSoildColor();
    ExitSoildColor([this] { StartRoutine(ExitSoildColor_()); });
}

engine::Routine GameManager::ExitSoildScene(GameObject* snapperHead, GameObject* snapperTail,
                                            float clipLength)
{
    co_await WaitForSeconds{clipLength + 0.1f};
    GameObject* pad = SceneBottomPad();
    if (pad)
        for (GameObject* part : {snapperHead, snapperTail, snapperBakeCameraPos})
            if (part) part->transform()->SetParent(pad->transform(), true);
    co_await WaitForSeconds{0.5f};

    auto handOver = [this]
    {
        ExitSoildColor(nullptr);
        SceneExitSoildColor();
        PlayVictory();
    };
    if (pad)
    {
        if (pad->transform()->childCount() > 0)
        {
            // It leaves the pad first, so it shrinks where it stands instead of travelling with
            // the pad.
            engine::Transform* first = pad->transform()->GetChild(0);
            first->SetParent(nullptr, true);
            Tween::Scale(first, 0.0f, 0.5f).SetEase(engine::Ease::InQuint);
        }
        Vector3 at = pad->transform()->position();
        if (GameObject* food = GuestFoodAnchor()) at.y = food->transform()->position().y;
        Tween::Move(pad->transform(), at, 1.0f).OnComplete(handOver);
    }
    else
        handOver();
    co_await WaitForSeconds{1.0f};
    StartRoutine(ExitSoildColor_());
}

// Brings the guests in and, for a popsicle, hangs the anchor on the guest's food point. The
// callback may be null; it runs before this method returns, after the dessert has been attached.
void GameManager::ExitSoildColor(std::function<void()> callback)
{
    GuestsShow(true);
    GuestEatPrepare();
    if (IsMakePopsicle())
    {
        GameObject* anchor = ScenePopsicleAnchor();
        GameObject* food = GuestFoodAnchor();
        if (anchor && food)
        {
            anchor->transform()->SetParent(food->transform(), true);
            // The popsicle itself, not its anchor, sits on the guest's hand.
            GameObject* popsicle = ScenePopsicle();
            Vector3 offset = popsicle ? popsicle->transform()->localPosition() : Vector3::zero();
            anchor->transform()->SetLocalPosition(offset * -1.0f);
            anchor->transform()->SetLocalRotation(engine::Quaternion::identity());
        }
    }
    if (callback) callback();
    engine::RenderSettings::shadowDistance = 50;
}

// Counted from its start, the expression changes at 0.5 s, eating starts at 1.0 s, the HUD gets
// its result at 2.5 s and the panel follows at 3.0 s.
engine::Routine GameManager::ExitSoildColor_()
{
    PlayVictory();
    co_await WaitForSeconds{0.5f};

    // The bonus needs both the spoon and the glass result at 1, and must be stored before the
    // stars are read below, or the guest's expression would miss it.
    if ((IsMakeMcFlurry() || IsMakeConeIceCream()) && PreferenceStore::GetInt(G::GAME_RESULT_SPOON, 0) == 1 &&
        PreferenceStore::GetInt(G::GAME_RESULT_GLASS, 0) == 1)
        SavedProgress::Increment(G::GAME_RESULT_STAR, 0);
    // Stars 0 to 3 read as Sad, Idle, Happy and Wink.
    int stars = std::clamp(PreferenceStore::GetInt(G::GAME_RESULT_STAR, 0), 0, 3);
    GuestSetExpression(static_cast<Expression>(stars));
    EmojiSetExpression(static_cast<Expression>(stars));
    co_await WaitForSeconds{0.5f};

    GuestEatStart();
    co_await WaitForSeconds{1.5f};

    if (IsMakeMcFlurry()) FindAllSubObjectToChangeLayer(SceneMcCup(), "targetMcFlurry2");
    if (IsMakeConeIceCream()) FindAllSubObjectToChangeLayer(SceneConeContainer(), "targetConeIceCream2");
    HudOnResult();
    co_await WaitForSeconds{0.5f};

    ResultPanelShow();
}

// Walks the tree below parent but leaves parent's own layer alone. A child named Fx takes the new
// layer itself, while what lies under it is not visited. An unknown layer name is logged and
// changes nothing.
void LevelDriver::FindAllSubObjectToChangeLayer(GameObject* parent, const std::string& layerName)
{
    if (!parent) return;
    int layer = Layers::NameToLayer(layerName);
    if (layer < 0)
    {
        engine::Log::Error("There is no layer named " + layerName);
        return;
    }
    for (engine::Transform* child : parent->transform()->children())
    {
        GameObject* go = child->gameObject();
        go->layer = layer;
        // Effects keep the layers they were made with.
        if (child->childCount() > 0 && go->name != "Fx") FindAllSubObjectToChangeLayer(go, layerName);
    }
}

void GameManager::Reset(bool isNext)
{
    if (isNext)
        BtnOnClickNextLevel();
    else
        BtnOnClickRetryLevel();
}

void GameManager::BtnOnClickNextLevel()
{
    PreferenceStore::SetInt(G::SPECIAL_NPC_LEVEL, 0);
    // Logged before NextLevel raises the counter, so the event carries the level just played.
    SDKManager::LogDesignEvent("um_g_game_next", {"um_g_current_level", SavedProgress::GameLevel()});
    PreferenceStore::SetInt(G::GAME_RESET, 0);
    NextLevel();
    // The reload waits for the end of the frame, so the ad and the reward record still happen here.
    if (ShouldPlayNextLevelAd()) NextLevelByAd(SDKManager::SCENARIO_NEXT_LEVEL);
    // The same level number comes back as a normal level.
    if (rewardLevel) PreferenceStore::SetInt(G::GAME_REWARDLEVEL_ID, rewardLevel->id);
}

void GameManager::NextLevel()
{
    // Without the HUD's next click neither the counters nor the scene change.
    if (!HudIsNextOnClick()) return;
    ads.CountNextLevel();
    // A reward level does not advance the level counter.
    if (!rewardLevel)
        PreferenceStore::SetInt(G::GAME_LEVEL, SavedProgress::AddClamped(SavedProgress::GameLevel(), 1));
    ReloadLevelScene();
}

void GameManager::BtnOnClickRetryLevel()
{
    SDKManager::LogDesignEvent("um_g_game_retry", {"um_g_current_level", SavedProgress::GameLevel(),
                                                   "um_g_event_status", SceneIsFail() ? "Fail" : "Normal"});
    PreferenceStore::SetInt(G::GAME_RESET, 1);
    // The ad path calls RetryLevel from its own callback, so calling it here as well would count
    // the retry and reload too early.
    if (ShouldPlayRetryLevelAd())
        RetryLevelByAd(SDKManager::SCENARIO_RETRY);
    else
        RetryLevel();
}

void GameManager::RetryLevel()
{
    ads.CountRetry();
    ReloadLevelScene();
}

void GameManager::BtnOnClickLastLevel()
{
    PreferenceStore::SetInt(G::SPECIAL_NPC_LEVEL, 0);
    PreferenceStore::SetInt(G::GAME_RESET, 0);
    // Level 5 goes back to 4, while level 1 would give 0 and is held at 1.
    PreferenceStore::SetInt(G::GAME_LEVEL, std::max(SavedProgress::GameLevel() - 1, 1));
    ReloadLevelScene();
}
