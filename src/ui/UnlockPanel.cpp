/*
 * Runs the step between a level's result and the next level, where the player sees the progress
 * toward the next item of the unlock queue. UnlockUI waits for the coins, then UnlockUI_ finds the
 * item, counts the level and either continues by itself or shows the progress or the unlocked
 * view. FillRoutine animates the bar and reveals the buttons at its end. The saved order, degree
 * and last level carry the state between levels, and the order in which they are read and written
 * matters throughout.
 */
#include "ui/UnlockPanel.h"

#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/L.h"
#include "data/Messages.h"
#include "data/SavedProgress.h"
#include "data/Scenes.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "level/LevelDriver.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/SDKManager.h"
#include "ui/RateGame.h"
#include "ui/ResultPanelUI.h"
#include "ui/TapPanel.h"
#include "ui/ToastManager.h"
#include "ui/UnlockManage.h"

#include <cmath>
#include <string>

REGISTER_COMPONENT(UnlockPanel)

using engine::GameObject;
using engine::Log;
using engine::PreferenceStore;

namespace
{
// The list is created on first use, so it is ready whichever static initialiser or caller asks for
// it first.
std::vector<UnlockPanel::Shown>& ShownList()
{
    static std::vector<UnlockPanel::Shown> list;
    return list;
}

[[maybe_unused]] const bool dumpRegistered =
    engine::Dump::Register("unlockPanel",
                           []
                           {
                               nlohmann::json out = nlohmann::json::array();
                               for (const UnlockPanel::Shown& s : ShownList())
                                   out.push_back({{"level", s.level},
                                                  {"view", s.view},
                                                  {"item", s.item},
                                                  {"percent", s.percent},
                                                  {"order", s.order},
                                                  {"degree", s.degree}});
                               return out;
                           });

// A stage wider than this is a content slip; the row shows its first slots.
constexpr int kMaxSlots = 60;

// The helpers accept null because the references come from scene data and may be unset. A
// GameObject pointer picks this overload and a component pointer the template below.
void SetActive(GameObject* go, bool value)
{
    if (go) go->SetActive(value);
}

template <class C> void SetActive(C* component, bool value)
{
    if (component) component->gameObject()->SetActive(value);
}

void Show(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite)
{
    if (image) image->sprite = sprite;
}

// A manager made here is usable at once, because its methods load the flags themselves when they
// need them.
UnlockManage* Manager()
{
    if (UnlockManage::_instance) return UnlockManage::_instance;
    // A scene without its unlock manager still needs the flags; one is made for it.
    GameObject* go = GameObject::Create("UnlockManage");
    return go->AddComponent<UnlockManage>();
}

// Both ends belong to the range. A level in a gap between two ranges, or after the last one, gives
// false.
bool IsInsideSomeRange(const GameData& gd, int level)
{
    for (const LevelDegree& d : gd.levelDegrees)
        if (d.startLevel <= level && level <= d.endLevel) return true;
    return false;
}

void ReportProcess(const char* scene)
{
    LevelDriver* gm = LevelDriver::Current();
    // Counts from the driver's eventTime and drops the fraction. Without a driver the report
    // carries 0.
    int seconds = gm ? static_cast<int>(engine::Time::time - gm->eventTime) : 0;
    KeloSDKManager::Instance().ReportData(
        "process", EventMap{{"level", std::to_string(SavedProgress::GameLevel())},
                            {"decorate", std::to_string(SavedProgress::GetInt(G::UNLOCK_ORDER, 1))},
                            {"time", std::to_string(seconds)},
                            {"scene", scene},
                            {"rank", "level,decorate,time,scene"}});
}

// The HUD starts the result panel's coin shower.
void HudResultPanelFlyCoin()
{
    // Without a HUD the reward still has to be settled, so the result panel is asked directly.
    if (TapPanel* hud = TapPanel::instance)
        hud->ResultPanelFlyCoin();
    else if (ResultPanelUI* result = ResultPanelUI::instance)
        result->SettingLevelReward();
}
} // namespace

UnlockPanel::UnlockPanel() = default;

const std::vector<UnlockPanel::Shown>& UnlockPanel::History()
{
    return ShownList();
}

void UnlockPanel::ClearHistory()
{
    ShownList().clear();
}

void UnlockPanel::Record(const char* view, const UnlockGoods* item)
{
    // The small addition keeps a product just below a whole number from losing a percent: 57.99999
    // counts as 58. Order and degree are read at the time of the call, so after a win they already
    // describe the next item. An item id of 0 stands for no item.
    ShownList().push_back({SavedProgress::GameLevel(), view, item ? item->id : 0,
                           static_cast<int>(fillTarget * 100.0f + 0.0001f),
                           SavedProgress::GetInt(G::UNLOCK_ORDER, 1),
                           SavedProgress::GetInt(G::UNLOCK_DEGREE, 0)});
}

UnlockPanel::~UnlockPanel()
{
    if (_instance == this) _instance = nullptr;
}

void UnlockPanel::Deserialize(engine::ComponentReader& r)
{
    r.Ref("lockBgImage_lockPanel", lockBgImage_lockPanel);
    r.Ref("unlockImage_lockPanel", unlockImage_lockPanel);
    r.Ref("unlockDegreeText", unlockDegreeText);
    r.Ref("box", box);
    r.Ref("adButton", adButton);
    r.Ref("notAdButton", notAdButton);
    r.Ref("unlockImage_unlockPanel", unlockImage_unlockPanel);
    r.Ref("unlock_bg", unlock_bg);
    r.Ref("unlockText", unlockText);
    r.Ref("nextButton", nextButton);
    r.Ref("light_gb", light_gb);
    r.Ref("lockAdButton", lockAdButton);
    r.Ref("shopButton", shopButton);
    // The panel waits hidden until the result is continued, so it is reachable before it ever wakes.
    _instance = this;
}

void UnlockPanel::Awake()
{
    _instance = this;
    WireButtons();
}

void UnlockPanel::OnDestroy()
{
    if (_instance == this) _instance = nullptr;
}

GameObject* UnlockPanel::View(const char* name) const
{
    engine::Transform* t = transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

engine::Button* UnlockPanel::FirstButtonIn(GameObject* group) const
{
    if (!group || group->transform()->childCount() == 0) return nullptr;
    return group->transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>();
}

engine::Button* UnlockPanel::ContinueButtonIn(GameObject* group) const
{
    if (!group) return nullptr;
    engine::Transform* t = group->transform()->Find("ContinueButton");
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

void UnlockPanel::WireButtons()
{
    // Both Awake and UnlockUI_ come here, whichever is first. Without the flag a button could get
    // its listener twice and start the next level twice for one press.
    if (isWired) return;
    isWired = true;
    auto next = [this] { NextLevel(); };
    // Three different buttons go on to the next level. The lookups give null where a group or its
    // button is absent, and such entries are skipped.
    for (engine::Button* b : {nextButton, FirstButtonIn(notAdButton), ContinueButtonIn(adButton)})
        if (b) b->onClick.AddListener(next);
    if (lockAdButton) lockAdButton->onClick.AddListener([this] { LockAd(); });
    if (shopButton) shopButton->onClick.AddListener([] { ChangeShopScene(); });
}

void UnlockPanel::NextLevel()
{
    if (LevelDriver* gm = LevelDriver::Current())
        gm->BtnOnClickNextLevel();
    else
        Log::Error("The unlock panel cannot start the next level: there is no level driver");
}

// The panel goes on by itself when it has nothing to show. If the rate prompt holds that back there is no
// button left to press, so the prompt's answer goes on to the next level instead.
void UnlockPanel::SelfContinue()
{
    // The attempt comes first, because the prompt can hold it back and that is known just after
    // it.
    NextLevel();
    if (RateGame* rate = RateGame::Current(); rate && rate->IsHolding())
        rate->ThenContinue([this] { NextLevel(); });
}

// isNext lets the first call through and ignores repeated presses, which would otherwise start the
// coins and the delayed call again.
void UnlockPanel::UnlockUI()
{
    if (isNext) return;
    isNext = true;
    HudResultPanelFlyCoin();
    Invoke("UnlockUI_", 1.0f, [this] { UnlockUI_(); });
}

// Decides what the panel does for this level. It continues by itself at the end of the queue, on a
// reward level and outside the configured ranges; otherwise it shows the progress view or the
// unlocked view and waits for a button.
void UnlockPanel::UnlockUI_()
{
    WireButtons();
    gameObject()->SetActive(true);
    G::PanelShowAni(gameObject(), true);

    UnlockManage* manage = Manager();
    const GameData* gd = G::dc.gd.get();
    if (!gd)
    {
        SelfContinue();
        return;
    }

    // The item to work toward; items won elsewhere (the prize wheel) are passed over for good, so the
    // progress toward the one after them is kept from level to level.
    int order = SavedProgress::GetInt(G::UNLOCK_ORDER, 1);
    // Null means that no item has this place, which is how the end of the queue is recognised. A
    // gap in the order numbers would end it too.
    UnlockGoods* item = manage->GetUnlockGoods(order);
    if (!item)
    {
        Record("queueEnd", nullptr);
        SelfContinue();
        return;
    }
    // Steps over items that are unlocked already and drops the progress saved for them. With order
    // 4 saved and items 4 and 5 unlocked, it stores 5, then 6, and stops at item 6 with a degree
    // of 0.
    while (item->isUnlock)
    {
        PreferenceStore::SetInt(G::UNLOCK_DEGREE, 0);
        ++order;
        item = manage->GetUnlockGoods(order);
        if (!item)
        {
            Record("queueEnd", nullptr);
            SelfContinue();
            return;
        }
        // Stored after the null check, so the saved order never moves to a place without an item.
        // When later items are added to the queue, the search resumes from the last existing one.
        PreferenceStore::SetInt(G::UNLOCK_ORDER, order);
    }
    curGoods = item;
    int nextOrder = item->unlockOrder + 1;

    // A reward level leaves before the counting below, so it neither adds to the degree nor
    // changes the last level.
    if (ResultPanelUI::CurrentRewardLevel())
    {
        Record("reward", item);
        SelfContinue();
        return;
    }

    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* result = parent->Find("ResultPanel")) result->gameObject()->SetActive(false);
    int level = SavedProgress::GameLevel();
    int lastLevel = SavedProgress::GetInt(G::LAST_LEVEL, 0);
    // A level adds to the progress when it differs from the one counted last. After level 7,
    // finishing level 8 raises a degree of 2 to 3, and replaying 8 leaves it at 3.
    if (lastLevel == 0 || lastLevel != level) SavedProgress::Increment(G::UNLOCK_DEGREE, 0);

    if (!IsInsideSomeRange(*gd, level))
    {
        // Counted once: a replay of this level does not add to the progress again.
        PreferenceStore::SetInt(G::LAST_LEVEL, level);
        Record("outside", item);
        SelfContinue();
        return;
    }

    std::array<std::shared_ptr<engine::Sprite>, 2> p = manage->GetRelevantObjectIcon(item);
    int degree = SavedProgress::GetInt(G::UNLOCK_DEGREE, 0);
    // A replay of the level counted last shows progress whatever the degree is, so it cannot win
    // an item. Otherwise an item with levelNum 3 stays locked at degrees 1 and 2 and is won at 3.
    bool isProgress = level == lastLevel || degree < item->levelNum;
    if (isProgress)
        ShowProgressView(p, item);
    else
    {
        SetActive(unlock_bg, true);
        SetActive(View("Locked"), false);
        SetActive(View("Unlocked"), true);
        engine::Image* filling = nullptr;
        // The unlocked picture lies as first child over the locked one, and its fill amount
        // uncovers it.
        if (unlockImage_unlockPanel && unlockImage_unlockPanel->transform()->childCount() > 0)
            filling = unlockImage_unlockPanel->transform()
                          ->GetChild(0)
                          ->gameObject()
                          ->GetComponent<engine::Image>();
        if (!filling)
            Log::Error("The unlocked view's item picture has no filling picture as its first child");
        // Has to start before the degree is reset below, because the routine reads it in its first
        // stretch. It also hides both button groups until the bar is full.
        StartRoutine(FillRoutine(filling, item, unlockText));
        if (item->ad == 1)
        {
            // It stays locked until the advertisement is watched; the queue moves on either way.
            SetActive(notAdButton, false);
            PreferenceStore::SetInt(G::UNLOCK_ORDER, nextOrder);
            PreferenceStore::SetInt(G::UNLOCK_DEGREE, 0);
        }
        else
        {
            SetActive(adButton, false);
            // The flag is set first, since the next two calls copy it to the tastes and moulds and
            // into the saved text. The queue then moves on with an empty degree.
            item->isUnlock = true;
            manage->UnlockNumInit();
            manage->RenewUnlockData();
            PreferenceStore::SetInt(G::UNLOCK_ORDER, nextOrder);
            PreferenceStore::SetInt(G::UNLOCK_DEGREE, 0);
        }
        Show(unlockImage_unlockPanel, p[0]);
        Show(filling, p[1]);
        ReportProcess("2");
    }

    // Items of type "gameplay" keep the size laid out in the scene; the pictures of the others are
    // brought to a common square.
    if (item->type != "gameplay")
    {
        for (engine::Image* image : {lockBgImage_lockPanel, unlockImage_unlockPanel})
            if (image)
                if (auto* rt = image->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({280, 280});
    }
    // Written last on purpose. The counting above and FillRoutine both compare the level with the
    // previous value, and an earlier write would make a first play look like a replay.
    PreferenceStore::SetInt(G::LAST_LEVEL, level);
    Record(isProgress ? "Locked" : "Unlocked", item);
}

// The locked picture is the background and the unlocked one is filled over it by the routine, so
// the item appears bit by bit. FillSlots then builds the row for the stage.
void UnlockPanel::ShowProgressView(const std::array<std::shared_ptr<engine::Sprite>, 2>& p, UnlockGoods* item)
{
    SetActive(View("Unlocked"), false);
    SetActive(View("Locked"), true);
    Show(lockBgImage_lockPanel, p[0]);
    Show(unlockImage_lockPanel, p[1]);
    StartRoutine(FillRoutine(unlockImage_lockPanel, item, unlockDegreeText));
    FillSlots();
}

// Builds one slot for each level of the current stage, then marks the levels still ahead and puts
// the special rewards on theirs.
void UnlockPanel::FillSlots()
{
    const GameData* gd = G::dc.gd.get();
    if (!gd || !box) return;
    int level = SavedProgress::GameLevel();
    const LevelDegree* stage = nullptr;
    // Takes the first stage that ends at or after this level, which relies on the table listing
    // the stages in ascending order.
    for (const LevelDegree& d : gd->levelDegrees)
        if (d.endLevel >= level)
        {
            stage = &d;
            break;
        }
    if (!stage) return;

    // Both ends count: a stage from 11 to 15 has five slots.
    int count = stage->endLevel - stage->startLevel + 1;
    if (count > kMaxSlots)
    {
        Log::Error("Unlock stage " + std::to_string(stage->stage) + " spans " + std::to_string(count) +
                   " levels; showing " + std::to_string(kMaxSlots) + " slots");
        count = kMaxSlots;
    }
    std::vector<GameObject*> slots;
    for (int k = 0; k < count; ++k)
    {
        // The slots are created in level order under box, so position k in the list belongs to
        // startLevel + k.
        GameObject* slot = engine::Prefab::Instantiate("UnlockPrefab/UnlockLevel", box->transform());
        if (!slot) return; // logged by the loader
        slots.push_back(slot);
    }
    // Short rows get their own spacing; longer ones keep the value laid out in the scene.
    if (count <= 4)
        if (auto* grid = box->GetComponent<engine::GridLayoutGroup>()) grid->spacing = {44, 0};

    auto slotAt = [&](int slotLevel) -> GameObject*
    {
        // In a stage that starts at 11, level 13 is slot 2. A level outside the stage, or beyond
        // the slots actually shown, gives null, which the picture helper accepts.
        int k = slotLevel - stage->startLevel;
        return k >= 0 && k < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(k)] : nullptr;
    };
    auto picture = [](GameObject* slot, const std::string& path)
    {
        if (!slot) return;
        if (auto* image = slot->GetComponent<engine::Image>()) image->SetSprite(path);
    };
    // Levels up to the current one are not touched and keep the picture of the prefab. The next
    // level gets the "prepare" picture and the later ones "incomplete".
    for (int l = level + 1; l <= stage->endLevel; ++l)
        picture(slotAt(l), l == level + 1 ? "UnlockPrefab/reward_progress_prepare"
                                          : "UnlockPrefab/reward_progress_incomplete");

    UnlockManage* manage = Manager();
    // rewardLevel, type and id are read in parallel: entry i of each describes the same reward.
    for (size_t i = 0; i < stage->rewardLevel.size(); ++i)
    {
        int rewardAt = stage->rewardLevel[i];
        if (rewardAt <= level) continue;
        GameObject* slot = slotAt(rewardAt);
        if (!slot)
        {
            Log::Error("Unlock stage " + std::to_string(stage->stage) + " has a special reward at level " +
                       std::to_string(rewardAt) + ", outside its levels");
            continue;
        }
        // Replaces the ordinary picture set by the loop above, so this pass has to come second.
        picture(slot, rewardAt == level + 1 ? "UnlockPrefab/reward_special_progress_prepare"
                                            : "UnlockPrefab/reward_special_progress_incomplete");
        GameObject* icon = engine::Prefab::Instantiate("UnlockPrefab/UnlockImage", slot->transform());
        if (!icon) continue;
        // The lists may differ in length, so both are checked before entry i is read. The icon is
        // already there and keeps the template's picture.
        if (i >= stage->type.size() || i >= stage->id.size())
        {
            Log::Error("Unlock stage " + std::to_string(stage->stage) + " names no reward for level " +
                       std::to_string(rewardAt));
            continue;
        }
        const std::string& type = stage->type[i];
        if (type == "Luck" || type == "luck") continue; // the template shows the prize wheel
        UnlockGoods* goods = manage->GetUnlockGoods(type, stage->id[i]);
        if (!goods)
        {
            Log::Error("Unlock stage " + std::to_string(stage->stage) + " names the reward " + type + " " +
                       std::to_string(stage->id[i]) + ", which is no unlockable");
            continue;
        }
        auto* image = icon->GetComponent<engine::Image>();
        if (!image) image = icon->GetComponentInChildren<engine::Image>(true);
        // Index 1 is the unlocked picture, so the row shows the reward as it will look once won.
        if (image) image->sprite = manage->GetRelevantObjectIcon(goods)[1];
    }
}

// Runs as a coroutine: everything up to the first wait happens inside StartRoutine, before the
// caller goes on. After that the bar is filled frame by frame, and the item's name and the buttons
// appear at the end.
engine::Routine UnlockPanel::FillRoutine(engine::Image* image, UnlockGoods* item, engine::Text* text)
{
    SetActive(notAdButton, false);
    SetActive(adButton, false);
    // Read now: the won item's progress is reset right after this routine starts.
    int degree = SavedProgress::GetInt(G::UNLOCK_DEGREE, 0);
    int level = SavedProgress::GameLevel();
    int lastLevel = SavedProgress::GetInt(G::LAST_LEVEL, 0);
    // At least 1, so an item with a levelNum of 0 does not cause a division by zero.
    float levels = static_cast<float>(std::max(item->levelNum, 1));
    float target = static_cast<float>(degree) / levels;
    // The bar starts where the previous level left it. With levelNum 4 and degree 3 it runs from
    // 0.5 to 0.75, and the text from 50% to 75%.
    float fill = static_cast<float>(degree - 1) / levels;
    // A repeated level 1 shows a half-full bar whatever the degree is.
    if (level == 1 && lastLevel == 1) target = 0.5f;
    // Degree 0 would start the bar below zero, so it is raised to 0. The upper bound keeps the
    // start from passing the target.
    fill = engine::Maths::Clamp(fill, 0.0f, std::max(target, 0.0f));
    target = engine::Maths::Clamp01(target);
    // Kept in a member for Record, which runs after the routine has started. It has to be set
    // before the first wait.
    fillTarget = target;
    auto show = [&]
    {
        if (image) image->SetFillAmount(fill);
        if (text) text->text = std::to_string(static_cast<int>(fill * 100.0f + 0.0001f)) + "%";
    };
    show();
    co_await engine::WaitForSeconds{0.8f};

    // Each frame adds its deltaTime to the fill, so a step from 0.5 to 0.75 ends once the frames
    // add up to 0.25. If start and target are equal, the loop is skipped.
    while (fill < target)
    {
        co_await engine::WaitForEndOfFrame{};
        // The bar stops at its mark rather than overshooting past 100 %.
        fill = std::min(fill + engine::Time::deltaTime, target);
        show();
    }

    // In the unlocked view the percentage was written to this same text, so the name may replace
    // it just after the bar has stopped.
    if (unlockText) unlockText->text = L::_(UnlockManage::UnlockTypeName(item));
    SetActive(light_gb, true);
    // Both groups were hidden at the start, so the player cannot leave before the bar is done. Now
    // one of them returns, depending on whether the item is tied to an advertisement.
    if (item->ad != 0)
        SetActive(adButton, true);
    else
        SetActive(notAdButton, true);

    const GameData* gd = G::dc.gd.get();
    if (!gd) co_return;
    bool isLuck = false;
    for (const LevelDegree& d : gd->levelDegrees)
    {
        // Stages that ended before this level are skipped. In the others the reward has to sit
        // exactly on this level for the wheel to follow.
        if (d.endLevel < level) continue;
        for (size_t i = 0; i < d.rewardLevel.size() && i < d.type.size(); ++i)
            if (d.rewardLevel[i] == level && d.type[i] == "Luck") isLuck = true;
    }
    if (isLuck)
    {
        auto luck = [this]
        {
            // A press the rate prompt holds back stays on this level: no wheel either.
            if (RateGame* rate = RateGame::Current(); rate && rate->IsHolding()) return;
            ChangeLuckScene();
        };
        // Added to the listeners from WireButtons, not in place of them, so a press still asks for
        // the next level as well. This happens at the end of the routine, when it is known that
        // the level leads to the wheel.
        for (engine::Button* b : {nextButton, FirstButtonIn(notAdButton), ContinueButtonIn(adButton)})
            if (b) b->onClick.AddListener(luck);
    }
}

void UnlockPanel::LockAd()
{
    // With no advertisement to play, the player gets a notice for one second and nothing else
    // changes.
    if (!SDKManager::PlayRewardedAd(SDKManager::SCENARIO_UNLOCK_ITEM))
    {
        ToastManager::Show(Messages::NO_ADS, 1.0f);
        return;
    }
    // The item on show; before the panel is built, the one the queue has just moved past.
    UnlockGoods* offered =
        curGoods ? curGoods : Manager()->GetUnlockGoods(SavedProgress::GetInt(G::UNLOCK_ORDER, 1) - 1);
    // The callback keeps the id rather than the pointer, because a reload of the game data
    // replaces the records. Ids start at 1, so 0 matches no record when there was nothing to
    // offer.
    int offeredId = offered ? offered->id : 0;
    UnlockPanel* self = this;
    SDKManager::successCallback = [self, offeredId]
    {
        // The reward is the player's even if the panel is gone by now.
        UnlockManage* manage = Manager();
        // Searches the game data as it is when the advertisement ends and marks the record found
        // there, which also saves the flags.
        if (GameData* gd = G::dc.gd.get())
            for (UnlockGoods& goods : gd->unlockGoods)
                if (goods.id == offeredId)
                {
                    manage->MarkUnlocked(&goods);
                    break;
                }
        // self is compared before it is used, since the panel may have been destroyed meanwhile
        // and _instance cleared or taken by another one. After the check the advertisement button
        // gives way to the plain continue button.
        if (_instance != self) return;
        SetActive(self->adButton, false);
        SetActive(self->notAdButton, true);
    };
}

// Needs no panel and is static, so the shop button's listener captures nothing. Sound and scene
// change are each skipped when their owner does not exist.
void UnlockPanel::ChangeShopScene()
{
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
    if (engine::Engine::instance) engine::Engine::instance->LoadScene(Scenes::SHOP_SCENE);
}

void UnlockPanel::ChangeLuckScene()
{
    if (engine::Engine::instance) engine::Engine::instance->LoadScene(Scenes::LUCK_SCENE);
}
