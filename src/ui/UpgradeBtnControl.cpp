/*
 * Keeps the price button in step with the saved coins and the next upgrade step. StartUpdate and
 * UpgradeBtnUpdate both end in the Refresh routine, which looks up the step, places the button,
 * picks one of three looks and starts its animation; the second shrinks the button first. The
 * flags isRefreshing and isShown are shared by these routines and by OnClick, so a press counts
 * only between refreshes. When a free step is offered, a second instance of the prefab is placed
 * beside this one to show the greyed price.
 */
#include "ui/UpgradeBtnControl.h"

#include "data/G.h"
#include "data/GameData.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelDriver.h"

REGISTER_COMPONENT(UpgradeBtnControl)

using engine::GameObject;

namespace
{
constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalfSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kGrowSeconds = 0.5f;

// The references come from serialized data and may be unset, so a null object is skipped.
void Show(GameObject* go, bool isShown)
{
    if (go) go->SetActive(isShown);
}

/// The step to buy next, or nothing past the table's end (a missing record is logged).
const UpgradeScene* NextStep()
{
    // With nothing saved the step is 2. Given 10 rows, step 10 is still looked up, while step 11
    // returns nullptr without a log entry.
    const GameData* gd = G::dc.gd.get();
    int step = SavedProgress::GetInt(G::SCENE_UPGRADE, 2);
    if (!gd || step > static_cast<int>(gd->upgradeScene.size())) return nullptr;
    const UpgradeScene* record = gd->upgradeSceneDict.Get(step);
    if (!record)
        engine::Log::Error("UpgradeBtnControl: scene upgrade step " + std::to_string(step) +
                           " has no record; the price button hides");
    return record;
}
} // namespace

void UpgradeBtnControl::Deserialize(engine::ComponentReader& r)
{
    r.Ref("btnUpgradeCash", btnUpgradeCash);
    r.Ref("btnUpgradeDisable", btnUpgradeDisable);
    r.Ref("coinEnable", coinEnable);
    r.Ref("coinDisable", coinDisable);
    r.Ref("coinEnableText", coinEnableText);
    r.Ref("coinDisableText", coinDisableText);
}

void UpgradeBtnControl::Awake()
{
    bgImg = GetComponent<engine::Image>();
    if (isWired) return;
    // The listener is added once; a second one would make a single press call BtnOnClickUpgrade
    // twice.
    isWired = true;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

// A refresh cut off by hiding never reaches its own reset of isRefreshing, and StartUpdate would
// then keep returning early after the button is shown again.
void UpgradeBtnControl::OnDisable()
{
    // Hiding the button ends its routines: nothing is pending or on show any more.
    isRefreshing = false;
    isShown = false;
    isAni = false;
}

void UpgradeBtnControl::OnClick()
{
    // The greyed look (and the paid copy beside the free one) buys nothing: its price is out of reach.
    if (!IsPressable() || ubs == UpgradeBtnTag::disable || gameObject()->name == kPaidCopyName) return;
    if (LevelDriver* gm = LevelDriver::Current()) gm->BtnOnClickUpgrade();
}

void UpgradeBtnControl::StartUpdate()
{
    // A due free step asks every frame until the look changes; one refresh answers them all.
    if (isRefreshing || !gameObject()->activeInHierarchy()) return;
    isRefreshing = true;
    isShown = false;
    refreshRoutine = StartRoutine(Refresh());
}

// Unlike StartUpdate, this replaces a refresh already under way instead of leaving it to finish.
// An inactive button is left alone, so it must be activated before the call.
void UpgradeBtnControl::UpgradeBtnUpdate()
{
    if (!gameObject()->activeInHierarchy()) return;
    if (refreshRoutine) StopRoutine(refreshRoutine);
    isRefreshing = true;
    isShown = false;
    refreshRoutine = StartRoutine(Shrink());
}

engine::Routine UpgradeBtnControl::Shrink()
{
    engine::Tween::KillTarget(gameObject());
    // The pulse tweens the same scale, so it has to end before the shrink starts.
    StopPulse();
    co_await engine::Tween::Scale(transform(), 0, kShrinkSeconds);
    co_await Refresh();
}

// Runs over at least two frames: the first wait gathers repeated requests, the second comes after
// the button is placed at scale zero. Coins are read after that second wait, so the look follows
// the balance at that moment.
engine::Routine UpgradeBtnControl::Refresh()
{
    co_await engine::NextFrame{};
    const UpgradeScene* step = NextStep();
    if (step && step->uiposition.size() < 2)
    {
        engine::Log::Error("UpgradeBtnControl: scene upgrade step " + std::to_string(step->id) +
                           " has no button position (uiposition needs two numbers); the price button hides");
        step = nullptr;
    }
    // Both the end of the table and a bad record land here. The button hides itself, and a later
    // refresh needs it active again.
    if (!step)
    {
        isRefreshing = false;
        gameObject()->SetActive(false);
        co_return;
    }
    engine::Tween::KillTarget(gameObject());
    StopPulse();
    transform()->SetLocalPosition(
        {static_cast<float>(step->uiposition[0]), static_cast<float>(step->uiposition[1]), 0});
    // Each look grows from zero: the pulse first rises to 1.2 and settles at 1, while the greyed
    // look goes straight to 1.
    transform()->SetLocalScale(engine::Vector3::zero());
    co_await engine::NextFrame{};

    int coins = SavedProgress::GetInt(G::GAME_COIN, 0);
    LevelDriver* gm = LevelDriver::Current();
    // Affording the step wins over a free offer. With a cost of 100, 100 coins give the enabled
    // look; 99 give the free look if the level driver offers one, otherwise the greyed look.
    if (coins >= step->cost)
    {
        SetLook(UpgradeBtnTag::enable, G::FormatNum(step->cost));
        StartPulse();
    }
    else if (gm && gm->IsAddUpgradeAdds())
    {
        SetLook(UpgradeBtnTag::free, "");
        StartPulse();
        AddPaidCopy();
    }
    else
    {
        SetLook(UpgradeBtnTag::disable, G::FormatNum(step->cost));
        engine::Tween::Scale(transform(), 1, kGrowSeconds);
    }
    // IsPressable needs both flags, so presses count only from here on.
    isShown = true;
    isRefreshing = false;
}

// The price is used by the two priced looks only. The free look hides all four child objects and
// leaves the old texts in place.
void UpgradeBtnControl::SetLook(UpgradeBtnTag look, const std::string& price)
{
    ubs = look;
    Show(btnUpgradeCash, look == UpgradeBtnTag::enable);
    Show(btnUpgradeDisable, look == UpgradeBtnTag::disable);
    Show(coinEnable, look == UpgradeBtnTag::enable);
    Show(coinDisable, look == UpgradeBtnTag::disable);
    if (coinEnableText && look == UpgradeBtnTag::enable) coinEnableText->text = price;
    if (coinDisableText && look == UpgradeBtnTag::disable) coinDisableText->text = price;
    if (!bgImg) return;
    // The button's own picture is the free look; the priced looks are drawn by their children.
    if (look == UpgradeBtnTag::free)
        bgImg->SetSprite("UISprites/btn_upgrade_free_" + SavedProgress::GetString(G::LANG, "en"));
    bgImg->color.a = look == UpgradeBtnTag::free ? 1.0f : 0.0f;
}

// Sets the look at once, without the Refresh routine or any move; AddPaidCopy calls it on the new
// copy. With no next step the price is empty.
void UpgradeBtnControl::UpgradeBtnDisable()
{
    StopPulse();
    const UpgradeScene* step = NextStep();
    SetLook(UpgradeBtnTag::disable, step ? G::FormatNum(step->cost) : std::string());
    isShown = true;
}

void UpgradeBtnControl::StartPulse()
{
    // Ending the earlier routine first keeps two pulses from tweening one scale.
    StopPulse();
    isAni = true;
    pulseRoutine = StartRoutine(Pulse());
}

void UpgradeBtnControl::StopPulse()
{
    isAni = false;
    if (pulseRoutine) StopRoutine(pulseRoutine);
    pulseRoutine = {};
}

engine::Routine UpgradeBtnControl::Pulse()
{
    while (isAni)
    {
        co_await engine::Tween::Scale(transform(), kPulseScale, kPulseHalfSeconds);
        // This tween is not awaited; the equal wait below covers it, so one full beat takes about
        // a second.
        engine::Tween::Scale(transform(), 1, kPulseHalfSeconds);
        co_await engine::WaitForSeconds{kPulseHalfSeconds};
    }
}

void UpgradeBtnControl::AddPaidCopy()
{
    engine::Transform* parent = transform()->parent();
    // One paid copy at most: a copy left by an earlier refresh makes way for this one.
    if (GameObject* old = GameObject::Find(kPaidCopyName)) GameObject::Destroy(old);
    GameObject* copy = engine::Prefab::Instantiate("Prefab/UpgradeBtn", parent);
    if (!copy) return; // logged by the load
    copy->name = kPaidCopyName;
    // Read before either button moves, so both offsets start from the same spot. At x = 200 the
    // copy goes to 290 and this button to 110. Refresh sets the position anew each time, so the
    // shifts don't add up.
    engine::Vector3 at = transform()->localPosition();
    copy->transform()->SetLocalPosition(at + engine::Vector3{kPairOffset, 0, 0});
    transform()->SetLocalPosition(at - engine::Vector3{kPairOffset, 0, 0});
    copy->transform()->SetLocalScale(engine::Vector3::zero());
    engine::Tween::Scale(copy->transform(), 1, kGrowSeconds);
    if (auto* control = copy->GetComponent<UpgradeBtnControl>()) control->UpgradeBtnDisable();
}

std::string UpgradeBtnControl::StateName() const
{
    // The last look stays in ubs while the button is hidden, so activity is checked first.
    if (!gameObject()->activeInHierarchy()) return "hidden";
    return UpgradeBtnTagName(ubs);
}

std::string UpgradeBtnControl::PriceText() const
{
    if (!gameObject()->activeInHierarchy()) return {};
    if (ubs == UpgradeBtnTag::enable && coinEnableText) return coinEnableText->text;
    if (ubs == UpgradeBtnTag::disable && coinDisableText) return coinDisableText->text;
    // The free look has no price, so it gives an empty string.
    return {};
}
