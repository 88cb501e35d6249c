// The scene-upgrade view on the level driver: before the first tap the camera moves to an overview of the
// shop, with the overview's lens, and back when the view is cancelled; the price button buys the next step
// with coins, or for an advertisement once the player has played long enough since the last free step.
#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/Messages.h"
#include "data/SavedProgress.h"
#include "desserts/GameScene.h"
#include "desserts/UpgradeItemsControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "guests/Guests.h"
#include "level/GameManager.h"
#include "sdk/SDKManager.h"
#include "ui/TapPanel.h"
#include "ui/ToastManager.h"
#include "ui/UpgradeBtnControl.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using engine::GameObject;

namespace
{
// The overview's pose and lens belong together: the opening passes all of them to one camera move,
// and changing one alone shifts what the view frames.
const engine::Vector3 kOverviewPosition{-23.7f, 13.3f, 13.4f};
const engine::Vector3 kOverviewRotation{4.3f, 153.4f, 0};
const engine::Vector2 kOverviewSensor{24.89f, 18.66f};
constexpr float kOverviewFocalLength = 25.56453f;
constexpr float kOverviewFarClip = 1000;
// Used for the pose and the lens alike, so that both parts of the move take the same time.
constexpr float kViewMoveSeconds = 0.5f;
// Both camera moves of the view carry this label, so a cancel can stop the opening one.
constexpr const char* kViewMove = "UpgradeViewMove";

void Show(GameObject* go, bool isShown)
{
    if (go) go->SetActive(isShown);
}

TapPanel* Hud(GameObject* tapPanel)
{
    return tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr;
}
} // namespace

// Opens the overview: saves the level's camera, hides the level's HUD items and starts the camera
// move. The price button is shown only on arrival.
void GameManager::BtnOnClickUpgradeScene()
{
    // The view exists only while the level waits for its first tap.
    engine::Camera* cam = engine::Camera::main();
    if (gp != GamePhase::StartOpenMould || isUpgradeViewOpen || !cam) return;
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
    // Saved before the move starts, because the camera itself soon no longer holds these values
    // and BtnOnClickUpgradeCancel returns to them.
    camPos = cam->transform()->position();
    camRotate = cam->transform()->eulerAngles();
    camRotation = cam->transform()->rotation();
    camSensorSize = cam->sensorSize;
    camFocalLength = cam->focalLength;
    camFarClipPlane = cam->farClipPlane;
    isUpgradeViewOpen = true;
    IsShowTapPanelItems(false);
    // Leaving StartOpenMould keeps the level from taking its first tap, and this button from
    // opening the view again, until the camera is back.
    gp = GamePhase::Prepare;
    MoveUpgradeViewCamera(kOverviewPosition, engine::Quaternion::Euler(kOverviewRotation), kOverviewSensor,
                          kOverviewFocalLength, kOverviewFarClip,
                          [this]
                          {
                              if (TapPanel* hud = Hud(tapPanel))
                              {
                                  Show(hud->UpgradeCotrol, true);
                                  hud->StartUpgradeScene();
                              }
                          });
}

// Closes the view. The flag drops at once, which refuses a second cancel and any purchase on the
// way back, while the phase and the level's HUD items return only on arrival.
void GameManager::BtnOnClickUpgradeCancel()
{
    if (!isUpgradeViewOpen) return;
    isUpgradeViewOpen = false;
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
    if (TapPanel* hud = Hud(tapPanel))
    {
        hud->InitActiveTips();
        Show(hud->UpgradeCotrol, false);
        Show(hud->CancelBtn, false);
        hud->DestroyDisableUpgradeBtn();
    }
    // Pressed during the opening move, the cancel stops it: its end would show the price button over the
    // level. The way back starts from wherever the camera is.
    engine::Tween::Kill(kViewMove);
    MoveUpgradeViewCamera(camPos, camRotation, camSensorSize, camFocalLength, camFarClipPlane,
                          [this]
                          {
                              IsShowTapPanelItems(true);
                              gp = GamePhase::StartOpenMould;
                          });
}

// Moves the camera's pose by two tweens and its lens by a routine, all over the same time.
// onArrived runs when the position tween completes; with no main camera nothing starts and it is
// not called.
void GameManager::MoveUpgradeViewCamera(engine::Vector3 position, engine::Quaternion rotation,
                                        engine::Vector2 sensorSize, float focalLength, float farClipPlane,
                                        std::function<void()> onArrived)
{
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // A lens routine still running from the opposite move would go on adding its steps to the same
    // fields, so it is stopped before the new one starts.
    if (upgradeLensRoutine) StopRoutine(upgradeLensRoutine);
    upgradeLensRoutine =
        StartRoutine(ChangeCameraValues(sensorSize, focalLength, farClipPlane, kViewMoveSeconds));
    engine::Transform* t = cam->transform();
    engine::Tween::RotateQuaternion(t, rotation, kViewMoveSeconds).SetId(kViewMove);
    // Only this tween has a completion, so onArrived runs once although two tweens share the
    // label.
    engine::Tween::Move(t, position, kViewMoveSeconds)
        .SetId(kViewMove)
        .OnComplete(
            [t, position, rotation, onArrived = std::move(onArrived)]
            {
                // The pose is the saved one to the last bit, whatever the eases did on the way.
                t->SetPosition(position);
                // The rotation is set here too, so the final pose does not depend on which of the
                // two tweens ends first.
                t->SetRotation(rotation);
                if (onArrived) onArrived();
            });
}

// Changes the lens evenly: the whole difference is taken at the start, and each frame adds its
// share dt / time. From 40 to 20 over 0.5 s with frames of 0.125 s, each adds a quarter: 35, 30,
// 25, 20.
engine::Routine GameManager::ChangeCameraValues(engine::Vector2 sensorSize, float focalLength,
                                                float farClipPlane, float time)
{
    engine::Camera* cam = engine::Camera::main();
    if (!cam) co_return;
    engine::Vector2 sensorStep = sensorSize - cam->sensorSize;
    float focalStep = focalLength - cam->focalLength;
    float farStep = farClipPlane - cam->farClipPlane;
    float elapsed = 0;
    while (elapsed < time)
    {
        float dt = engine::Time::deltaTime;
        elapsed += dt;
        float k = dt / time;
        cam->sensorSize = cam->sensorSize + sensorStep * k;
        cam->focalLength += focalStep * k;
        cam->farClipPlane += farStep * k;
        co_await engine::WaitForEndOfFrame{};
    }
    // The last frame usually runs past the end, so the sums overshoot: frames of 0.2 s in 0.5 s
    // make three steps of 0.4, or 1.2 times the difference. Setting the targets outright removes
    // that.
    cam->sensorSize = sensorSize;
    cam->focalLength = focalLength;
    cam->farClipPlane = farClipPlane;
}

// Switches between the level's HUD and the overview's: true shows the level's items and hides the
// cancel button, false does the reverse.
void GameManager::IsShowTapPanelItems(bool status)
{
    if (TapPanel* hud = Hud(tapPanel))
    {
        Show(hud->resetBtn ? hud->resetBtn->gameObject() : nullptr, status);
        for (GameObject* go :
             {hud->SettingBtn, hud->Level, hud->HoldToOpen, hud->GoUpgradeBtn, hud->ShopButton})
            Show(go, status);
        Show(hud->CancelBtn, !status);
    }
    // The guest's order icon is reached through the guest and not the HUD, so it is switched even
    // when there is no HUD component.
    if (Guests* g = guests ? guests->GetComponent<Guests>() : nullptr; g && g->GuestTargerIcon)
        g->GuestTargerIcon->gameObject()->SetActive(status);
}

// ---- Buying ----

bool GameManager::IsAddUpgradeAdds() const
{
    // A free step is due when enough time has been played and the saved step, 2 if none is saved,
    // is below the table size. With 10 records, step 9 can be free while step 10 is left to coins.
    return gameData &&
           SavedProgress::GetInt(G::SCENE_UPGRADE, 2) < static_cast<int>(gameData->upgradeScene.size()) &&
           onlineTimer > static_cast<float>(gameData->adsConfig.upgradAdsOnline);
}

bool GameManager::shouldPlayUpgradeSceneAds() const
{
    return SDKManager::IsMasterSwitchOn();
}

// Adds one frame's time per call, so it has to be called once a frame. While the advertisement
// switch is off the timer stands still.
void GameManager::OnLineTimerUpgrade()
{
    if (!shouldPlayUpgradeSceneAds()) return;
    if (IsAddUpgradeAdds())
    {
        // Due: the timer waits for the free step to be taken, and the HUD offers it.
        if (TapPanel* hud = Hud(tapPanel))
        {
            hud->FreeUpgradeUpdate();
            hud->SetActiveTips(true);
        }
        return;
    }
    onlineTimer += engine::Time::deltaTime;
}

// The flag alone is not enough. It counts only while the advertisement is up, its reward callback
// is waiting, or the delayed UpgradeScene is still to run.
bool GameManager::IsFreeUpgradePending() const
{
    // An advertisement that ended without its reward dropped the pending action: nothing is to come then.
    return isFreeUpgradePending &&
           (SDKManager::IsShowing() || SDKManager::successCallback || IsInvoking("UpgradeScene"));
}

// Buys the saved step. Coins are used whenever they suffice, and the free step is considered only
// when they fall short. All checks on the step's record come before any payment, so a step that is
// not on sale costs nothing.
void GameManager::BtnOnClickUpgrade()
{
    // One step per press the player saw: a free step already asked for takes no second press.
    if (!gameData || !isUpgradeViewOpen || IsFreeUpgradePending()) return;
    // Getting past the check above with the flag still set means the advertisement brought
    // nothing, so the stale flag is cleared.
    isFreeUpgradePending = false;
    int step = SavedProgress::GetInt(G::SCENE_UPGRADE, 2);
    if (step > static_cast<int>(gameData->upgradeScene.size())) return;
    const ::UpgradeScene* record = gameData->upgradeSceneDict.Get(step);
    if (!record)
    {
        engine::Log::Error("GameManager: scene upgrade step " + std::to_string(step) +
                           " has no record; nothing bought");
        return;
    }
    if (record->uiposition.size() < 2)
    {
        // Its price button has no place to stand: the step is not on sale.
        engine::Log::Error("GameManager: scene upgrade step " + std::to_string(step) +
                           " has no button position; nothing bought");
        return;
    }
    int coins = SavedProgress::GetInt(G::GAME_COIN, 0);
    if (coins >= record->cost)
    {
        // Logged before the payment, because UpgradeLog reads the saved coins and step itself;
        // later it would report the reduced coins and the next step.
        UpgradeLog(false);
        engine::PreferenceStore::SetInt(G::GAME_COIN, coins - record->cost);
        if (TapPanel* hud = Hud(tapPanel)) hud->SetCoins(false);
        UpgradeScene();
        return;
    }
    if (!IsAddUpgradeAdds()) return;
    if (shouldPlayUpgradeSceneAds())
    {
        UpgradeSceneByRewardedAds();
        return;
    }
    // Due, but with advertisements switched off: the step is given without one, and the wait for
    // the next free step begins again.
    onlineTimer = 0;
    UpgradeScene();
}

// Plays the advertisement and leaves a callback that grants the step. If none can be played, the
// player gets a message and nothing is pending.
void GameManager::UpgradeSceneByRewardedAds()
{
    if (!SDKManager::PlayRewardedAd(SDKManager::SCENARIO_UPGRADE_SCENE))
    {
        ToastManager::Show(Messages::NO_ADS, 1.0f);
        return;
    }
    isFreeUpgradePending = true;
    // The callback keeps a plain pointer to the driver, so it needs this token to tell whether the
    // driver still exists before touching any member.
    std::weak_ptr<const bool> alive = lifetime;
    SDKManager::successCallback = [this, alive]
    {
        // The scene may have been left while the advertisement was up.
        if (alive.expired()) return;
        UpgradeLog(true);
        // Reset on the reward and not when the advertisement starts, so one that ends without a
        // reward leaves the free step due.
        onlineTimer = 0;
        // The name has to stay the one IsFreeUpgradePending asks IsInvoking about. Otherwise a
        // second press during this second would be accepted.
        Invoke("UpgradeScene", 1.0f,
               [this]
               {
                   isFreeUpgradePending = false;
                   UpgradeScene();
               });
    };
}

// The common end of bought and free steps. UpgradeItems goes first because it raises the step
// number, and the button is updated after that.
void GameManager::UpgradeScene()
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->upgrade, 0, 1);
    UpgradeItems();
    if (TapPanel* hud = Hud(tapPanel)) hud->UpdateUpgradeBtn();
}

// Applies the step in curSceneUpgrade to the scenery, then raises and saves the number.
// BtnOnClickUpgrade charges for the saved step while this uses the member, so the two must hold
// the same number. Without a record nothing is applied and the number stays.
void GameManager::UpgradeItems()
{
    if (!gameData || curSceneUpgrade > static_cast<int>(gameData->upgradeScene.size())) return;
    const ::UpgradeScene* step = gameData->upgradeSceneDict.Get(curSceneUpgrade);
    if (!step)
    {
        engine::Log::Error("GameManager: scene upgrade step " + std::to_string(curSceneUpgrade) +
                           " has no record; nothing applied");
        return;
    }
    GameScene* scene = GameScene::instance;
    if (!scene || !scene->itemsParent)
        engine::Log::Error("GameManager: no scenery parent for scene upgrade step " +
                           std::to_string(curSceneUpgrade) + "; only the step number is saved");
    else
    {
        // Removes the pieces this step replaces. A name not in ItemNameList is skipped; one that
        // is there leaves the list even if its object is not found.
        for (const std::string& gone : step->replaceItems)
        {
            auto it = std::find(scene->ItemNameList.begin(), scene->ItemNameList.end(), gone);
            if (it == scene->ItemNameList.end()) continue;
            scene->ItemNameList.erase(it);
            // Found by the name with "(Clone)" added, the form given to each piece when it is
            // placed below.
            if (engine::Transform* t = scene->itemsParent->transform()->Find(gone + "(Clone)"))
                GameObject::Destroy(t->gameObject());
        }
        std::map<std::string, std::string> materials;
        // Pairs names with materials by position. With names A and B but the single material M, A
        // gets M and B an empty string; with no materials at all the map stays empty and each
        // piece is also given an empty string.
        if (!step->itemMaterials.empty())
            for (size_t i = 0; i < step->itemNames.size(); ++i)
                materials[step->itemNames[i]] = i < step->itemMaterials.size() ? step->itemMaterials[i] : "";
        // UpgradeSection reports this name as the parent, so a change to the format shows up in
        // the record.
        scene->itemsParent->name = "Upgrade Lv" + std::to_string(curSceneUpgrade);
        for (const std::string& name : step->itemNames)
        {
            GameObject* item = engine::Prefab::Instantiate("EnvironmentPrefabs/upgradeItems/" + name);
            if (!item) continue; // logged by the load
            item->name = name + "(Clone)";
            if (auto* control = item->GetComponent<UpgradeItemsControl>())
            {
                // Looked up by the copy's name up to its first "(".
                std::string key = item->name.substr(0, item->name.find('('));
                auto it = materials.find(key);
                control->SetMaterial(it == materials.end() ? std::string() : it->second);
                control->ShowAnimation();
                control->PlaySpecialEffects();
            }
            item->transform()->SetParent(scene->itemsParent->transform(), true);
            // Recorded without the suffix, as the replace lists of later steps are compared with
            // this list. A piece that failed to load is not entered.
            scene->ItemNameList.push_back(name);
        }
    }
    // Raised last, since the messages and the parent's name above use the step being applied. It
    // goes up even if some pieces failed to load or there was no scenery to put them in.
    ++curSceneUpgrade;
    engine::PreferenceStore::SetInt(G::SCENE_UPGRADE, curSceneUpgrade);
}

// Reports the saved step, so it has to run before that number is raised. The list alternates name
// and value, so entries must be added in pairs; a step without a record is reported with cost 0.
void GameManager::UpgradeLog(bool isShowAds)
{
    int step = SavedProgress::GetInt(G::SCENE_UPGRADE, 2);
    const ::UpgradeScene* record = gameData ? gameData->upgradeSceneDict.Get(step) : nullptr;
    SDKManager::LogDesignEvent("um_g_upgrade_scene",
                               {"um_g_current_level", SavedProgress::GameLevel(), "um_g_upgrade_times", step,
                                "um_g_current_coins", SavedProgress::GetInt(G::GAME_COIN, 0),
                                "um_g_upgrade_cost", record ? record->cost : 0, "um_g_upgrade_show_ads",
                                isShowAds});
}

// ---- The run's record ----

namespace
{
/// Every object by the given name under the HUD, destroyed ones left out.
int CountUnder(GameObject* root, const std::string& name)
{
    if (!root) return 0;
    int count = 0;
    // Walks the tree with its own stack and no recursion. The root is counted too if its name
    // matches, and a destroyed object is passed over together with everything under it.
    std::vector<engine::Transform*> stack{root->transform()};
    while (!stack.empty())
    {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()->isDestroyed()) continue;
        if (t->gameObject()->name == name) ++count;
        for (engine::Transform* c : t->children())
            stack.push_back(c);
    }
    return count;
}

// Lists material names of the piece's first renderer only. The prefix "Materials/" is 10
// characters long, which is where the cut comes from: "Materials/wood" is listed as "wood". With
// no control or no renderer the list is empty.
nlohmann::json MaterialsOf(const GameObject* item)
{
    nlohmann::json out = nlohmann::json::array();
    const auto* control = item->GetComponent<UpgradeItemsControl>();
    const engine::Renderer* r =
        control && !control->itemRenderers.empty() ? control->itemRenderers.front() : nullptr;
    // The lists steps give, by their names under "Materials/"; a piece's own looks have none.
    if (r)
        for (const auto& m : r->sharedMaterials())
            if (m && m->name.rfind("Materials/", 0) == 0) out.push_back(m->name.substr(10));
    return out;
}

/// Where the main camera shows the middle of a piece, as a local position on the interface (its centre 0, 0,
/// 750 x 1334 across): the overview's price button for the piece's step stands about there.
nlohmann::json OnScreen(const GameObject* item)
{
    const auto* control = item->GetComponent<UpgradeItemsControl>();
    engine::Camera* camera = engine::Camera::main();
    if (!control || !camera) return nullptr;
    // Empty until the first renderer sets the box; later ones widen it. If it is still empty at
    // the end there was nothing to measure, and the result is null.
    std::optional<engine::Bounds> all;
    for (const engine::Renderer* r : control->itemRenderers)
        if (r)
        {
            if (!all)
                all = r->bounds();
            else
                all->Encapsulate(r->bounds());
        }
    if (!all) return nullptr;
    engine::Vector3 v = camera->WorldToViewportPoint(all->center);
    // Viewport values run from 0 to 1 with the middle at 0.5, so (0.75, 0.5) becomes (187.5, 0).
    return {(v.x - 0.5f) * 750, (v.y - 0.5f) * 1334};
}

// Builds the record of the upgrade view from the live scene. Without a driver or a HUD it is null,
// while a missing control or scenery parent only gives that entry a plain default such as "hidden"
// or an empty list.
nlohmann::json UpgradeSection()
{
    GameManager* gm = GameManager::instance;
    TapPanel* hud = gm ? Hud(gm->tapPanel) : nullptr;
    if (!hud) return nullptr;
    nlohmann::json out;
    auto* control = hud->UpgradeCotrol ? hud->UpgradeCotrol->GetComponent<UpgradeBtnControl>() : nullptr;
    out["state"] = control ? control->StateName() : "hidden";
    out["price"] = control ? control->PriceText() : "";
    engine::Vector3 at =
        hud->UpgradeCotrol ? hud->UpgradeCotrol->transform()->localPosition() : engine::Vector3{};
    out["position"] = {at.x, at.y};
    out["pairs"] = CountUnder(hud->gameObject(), UpgradeBtnControl::kPaidCopyName);
    out["tips"] = hud->TipsImg && hud->TipsImg->activeSelf();
    GameScene* scene = GameScene::instance;
    out["parent"] = scene && scene->itemsParent ? scene->itemsParent->name : "";
    nlohmann::json items = nlohmann::json::array();
    if (scene && scene->itemsParent)
        for (engine::Transform* c : scene->itemsParent->transform()->children())
            if (!c->gameObject()->isDestroyed())
                items.push_back({{"name", c->gameObject()->name},
                                 {"materials", MaterialsOf(c->gameObject())},
                                 {"onScreen", OnScreen(c->gameObject())}});
    out["items"] = items;
    return out;
}

// Its initialiser does the work: the section is registered when the program's static objects are
// set up, with no call needed elsewhere. The value is never read, hence the attribute.
[[maybe_unused]] const bool registered = engine::Dump::Register("upgrade", UpgradeSection);
} // namespace
