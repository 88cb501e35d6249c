/*
 * Runs a visit to the prize wheels: fills six slots from the data tables, draws a prize, turns the
 * wheel to it, shows it and moves on to the next wheel or the level scene. luckNum steers the
 * sequence: spins 1 and 2 use the small wheel, 3 the big one, and a higher number leaves. LuckDraw
 * settles and stores the prize before the wheel moves, so Spin and ShowPrize present a result
 * already decided. ResetTurntable links one spin to the next by calling Init again, and the
 * isBuilt_, isSpinning_, isAdRunning_ and isClaiming_ flags keep button presses from overlapping.
 */
#include "ui/LuckPanel.h"

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/L.h"
#include "data/Messages.h"
#include "data/NumberText.h"
#include "data/SavedProgress.h"
#include "data/Scenes.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "sdk/SDKManager.h"
#include "ui/LuckCoin.h"
#include "ui/LuckManage.h"
#include "ui/ToastManager.h"
#include "ui/UnlockManage.h"

#include <algorithm>
#include <cctype>
#include <vector>

REGISTER_COMPONENT(LuckPanel)

using engine::GameObject;
using engine::Log;
using engine::PreferenceStore;
using engine::Vector3;

namespace
{
const char* kItemBackground = "LuckPrefab/superturntable_prize_1";
const char* kFallbackBackground = "LuckPrefab/superturntable_prize_2";
const char* kCoinPicture = "LuckPrefab/img_coin_turntable";
// These two are the numbers of coin objects that fly, not the amounts paid.
constexpr int kItemCoins = 50;
constexpr int kCoinSlotCoins = 20;

void Show(GameObject* go, bool isActive)
{
    if (go) go->SetActive(isActive);
}

void Show(engine::Component* c, bool isActive)
{
    if (c) c->gameObject()->SetActive(isActive);
}

std::string WheelName(TurntableType type)
{
    return type == TurntableType::BigTurntable ? "BigTurntable" : "SmallTurntable";
}

std::string Upper(std::string s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string SpriteName(const engine::Image* img)
{
    // A missing image or sprite gives an empty name, which the prize lookups treat as no match.
    return img && img->sprite ? img->sprite->name : std::string();
}

} // namespace

LuckPanel::~LuckPanel()
{
    if (instance == this) instance = nullptr;
}

void LuckPanel::Deserialize(engine::ComponentReader& r)
{
    r.Ref("prizes", prizes);
    r.Ref("go", go);
    r.Ref("noThanks", noThanks);
    r.Ref("lookAdButton", lookAdButton);
    r.Ref("resetButton", resetButton);
    r.Ref("turntablePanel", turntablePanel);
    r.Ref("turntable_core", turntable_core);
    r.Ref("smallBg", smallBg);
    r.Ref("bigBg", bigBg);
    r.Ref("turntable", turntable);
    r.Ref("turntablePointer", turntablePointer);
    r.Ref("turntableText", turntableText);
    r.Ref("superturntable_title", superturntable_title);
    r.Ref("prizePanel", prizePanel);
    r.Ref("prizeShowImage", prizeShowImage);
    r.Ref("coinsText", coinsText);
    r.Ref("PrizeText", PrizeText);
    r.Ref("goBtnSpinText", goBtnSpinText);
    r.Ref("lookAdSpinText", lookAdSpinText);
    r.Ref("noThankText", noThankText);
    r.Ref("gainBtnText", gainBtnText);
    r.Ref("setTitleText", setTitleText);
    r.Ref("setSoundText", setSoundText);
    r.Ref("SetShakeText", SetShakeText);
    r.Read("coin", coin);
    r.Read("lessGold", lessGold);
    r.Read("manyGold", manyGold);
}

void LuckPanel::Awake()
{
    instance = this;
    // The wheel reads the tables afresh, as every level does: its fallback amounts are written into the
    // prize records for this visit only.
    G::dc.Load();
    // The six slots: each slot's own image is its background, its first child the prize picture and
    // that picture's child the amount.
    engine::Transform* slots =
        prizes && prizes->transform()->childCount() > 0 ? prizes->transform()->GetChild(0) : nullptr;
    // A missing slot, picture or text leaves a null entry and a log line; the code that uses these
    // arrays checks for null, so the wheel still works with gaps.
    for (int n = 0; n < 6; ++n)
    {
        engine::Transform* slot = slots && slots->childCount() > n ? slots->GetChild(n) : nullptr;
        engine::Transform* picture = slot && slot->childCount() > 0 ? slot->GetChild(0) : nullptr;
        image[n] = picture ? picture->gameObject()->GetComponent<engine::Image>() : nullptr;
        imageText[n] = picture ? picture->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
        if (!image[n]) Log::Error("获取不到第" + std::to_string(n + 1) + "奖品的image组件");
        if (!imageText[n]) Log::Error("获取不到第" + std::to_string(n + 1) + "奖品的text组件");
        slotBg_[n] = slot ? slot->gameObject()->GetComponent<engine::Image>() : nullptr;
        // The scene's own background is remembered because Init may replace it and a later Init
        // may need it back.
        slotBgSprite_[n] = slotBg_[n] ? slotBg_[n]->sprite : nullptr;
    }
    std::string font = "Font/" + L::_("FONT");
    auto caption = [&font](engine::Text* t, const char* key)
    {
        if (!t) return;
        t->SetFont(font);
        t->text = L::_(key);
    };
    if (turntableText) caption(turntableText->GetComponent<engine::Text>(), "LUCKTURNTABLE");
    caption(goBtnSpinText, "SPIN");
    caption(lookAdSpinText, "SPIN");
    caption(noThankText, "NO,THANKS");
    caption(gainBtnText, "CLAIM");
    caption(setTitleText, "SELECT");
    caption(setSoundText, "SOUND");
    caption(SetShakeText, "VIBRO");
    if (coinsText) coinsText->SetFont(font);
    if (PrizeText) PrizeText->SetFont(font);
    if (superturntable_title)
        if (auto* title = superturntable_title->GetComponent<engine::Image>())
            title->SetSprite("UISprites/superturntable_title_" + SavedProgress::GetString(G::LANG, "en"));

    if (go) go->onClick.AddListener([this] { LuckDraw(); });
    if (lookAdButton) lookAdButton->onClick.AddListener([this] { LookAd(); });
    if (resetButton) resetButton->onClick.AddListener([this] { ResetTurntable(); });
    if (noThanks) noThanks->onClick.AddListener([this] { NoThanksOnClick(); });
}

void LuckPanel::Start()
{
    prize = 1;
    weight = 0;
    Show(noThanks, false);
    Init(TurntableType::SmallTurntable);
    CoinTextUp();
    luckNum = 1;
    Show(lookAdButton, false);
    Show(go, false); // the scale-in shows it
}

void LuckPanel::Update()
{
    // An advertisement that ended without its reward leaves the button pressable again; one that paid
    // runs its spin from the success action.
    if (isAdRunning_ && !SDKManager::IsShowing() && !SDKManager::successCallback)
    {
        isAdRunning_ = false;
        if (lookAdButton) lookAdButton->SetInteractable(true);
    }
}

const PrizeType* LuckPanel::Slot(TurntableType type, int id) const
{
    // Ids 1 to 6 are the wheel's slots, and ids from 7 up are spare coin records for item slots
    // with no item left. The result is null when the tables are not loaded or hold no such record.
    GameData* gd = G::dc.gd.get();
    return gd ? gd->prizeTypeDict.Get({type, id}) : nullptr;
}

void LuckPanel::ShowLater(engine::Button* button, float delay, const char* name)
{
    if (!button) return;
    // The call is registered under a name so that OfferNoSpin can cancel it before it shows the
    // button.
    Invoke(name, delay, [button] { button->gameObject()->SetActive(true); });
}

void LuckPanel::OfferNoSpin()
{
    // Nothing to spin for: the way out only, at once.
    isBuilt_ = false;
    // A delayed show still waiting from Init is cancelled first, so it cannot change the buttons
    // after this state is set.
    CancelInvoke("ShowNoThanks");
    CancelInvoke("ShowSpin");
    Show(go, false);
    Show(lookAdButton, false);
    Show(noThanks, true);
}

// Prepares the wheel for the spin luckNum stands for and fills its slots. It returns true once all
// six slots have a record; a failure on the way calls OfferNoSpin and leaves isBuilt_ false, which
// blocks LuckDraw and LookAd.
bool LuckPanel::Init(TurntableType _type)
{
    curType_ = _type;
    Show(turntablePanel, true);
    Show(turntable_core, true);
    // The second spin reuses the wheel already on screen, so there is no scale-in and no delayed
    // spin button; ResetTurntable shows the advertisement button itself.
    if (luckNum == 2)
    {
        Show(go, false);
        Show(noThanks, false);
        ShowLater(noThanks, 1.5f, "ShowNoThanks");
    }
    else
    {
        StartRoutine(ScaleIn());
        if (luckNum > 1)
        {
            Show(go, false);
            Show(noThanks, false);
            ShowLater(noThanks, 1.5f, "ShowNoThanks");
        }
    }
    // The wheel goes back to 0 because Spin sets angles measured from there, not added to the last
    // resting place.
    SetWheelAngle(0);
    luckGoods = {};
    isBuilt_ = false;

    if (!G::dc.gd) G::dc.Load();
    GameData* gd = G::dc.gd.get();
    UnlockManage* unlocks = UnlockManage::_instance;
    if (!gd || !unlocks)
    {
        Log::Error(std::string("The ") + WheelName(_type) + " has no " + (gd ? "UnlockManage" : "game data"));
        OfferNoSpin();
        return false;
    }
    size_t kept = 0;
    // Gathers the still locked goods of this wheel in table order, up to the size of luckGoods.
    // One record without a matching unlock item gives up the whole wheel.
    for (const auto& [key, goods] : gd->luckGoodsDict)
    {
        if (key.first != _type || !goods) continue;
        Log::Info(goods->type + "_" + std::to_string(goods->typeId));
        UnlockGoods* item = unlocks->GetUnlockGoods(goods->type, goods->typeId);
        if (!item)
        {
            Log::Error("获取不到解锁物品");
            OfferNoSpin();
            return false;
        }
        if (!item->isUnlock && kept < luckGoods.size()) luckGoods[kept++] = goods;
    }

    // k pairs the item slots with the locked goods in order. With one locked item and item slots 2
    // and 5, slot 2 shows the item and slot 5 takes coin record 7.
    int k = 0;        // item slots met so far
    int fallback = 7; // the next fallback coin record
    for (int s = 1; s <= 6; ++s)
    {
        int n = s - 1;
        if (imageText[n]) Show(imageText[n], true);
        const PrizeType* slot = Slot(_type, s);
        if (!slot)
        {
            Log::Error("获取不到奖品类型，确认数据表中是否有第" + std::to_string(s) + "个奖品的设置");
            OfferNoSpin();
            return false;
        }
        auto setBackground = [&](const std::string& path)
        {
            // An empty path puts back the background the slot had in the scene, clearing what an
            // earlier Init set.
            if (!slotBg_[n]) return;
            if (path.empty())
                slotBg_[n]->sprite = slotBgSprite_[n];
            else
                slotBg_[n]->SetSprite(path);
        };
        if (slot->type == 2 && k < static_cast<int>(kept))
        {
            const LuckGoods* goods = luckGoods[static_cast<size_t>(k)];
            if (imageText[n]) Show(imageText[n], false);
            auto icons = unlocks->GetRelevantObjectIcon(unlocks->GetUnlockGoods(goods->type, goods->typeId));
            if (!icons[1]) Log::Error("缺少解锁的icon");
            if (image[n]) image[n]->sprite = icons[1];
            setBackground(kItemBackground);
        }
        else if (slot->type == 2)
        {
            // No locked item left for this slot: it pays coins from the next fallback record instead,
            // for the rest of the run.
            const PrizeType* spare = Slot(_type, fallback++);
            std::string amount = spare ? spare->param : "500";
            // The filled param is also the mark AddPrize goes by: an item slot with an empty param
            // gives an item, one with an amount pays coins.
            if (PrizeType* record = gd->prizeTypeDict.Get({_type, s})) record->param = amount;
            if (imageText[n]) imageText[n]->text = "X" + amount;
            std::string bg = CoinBackground(amount);
            setBackground(bg.empty() ? kFallbackBackground : bg);
            if (image[n]) image[n]->SetSprite(kCoinPicture);
        }
        else if (slot->type == 1)
        {
            if (imageText[n]) imageText[n]->text = "X" + slot->param;
            if (image[n]) image[n]->SetSprite(kCoinPicture);
            setBackground(CoinBackground(slot->param));
        }
        // Item slots that fell back to coins are counted too, so k stays past the end of the
        // locked goods.
        if (slot->type == 2) ++k;
    }
    isBuilt_ = true;
    return true;
}

std::string LuckPanel::CoinBackground(const std::string& amount) const
{
    // An amount that is no number or is at most lessGold gives an empty path. A plain coin slot
    // then keeps its scene background, and an item slot paying coins takes kFallbackBackground.
    std::optional<int> value = NumberText::ParseInt(amount);
    if (!value || *value <= lessGold) return {};
    return *value > manyGold ? "LuckPrefab/superturntable_prize_4" : "LuckPrefab/superturntable_prize_3";
}

int LuckPanel::RandomPrize(TurntableType _type)
{
    // The prize is booked at once, before the wheel turns, so the stored balance or unlock does
    // not depend on the animation finishing.
    int won = PickPrize(_type);
    AddPrize(_type, won);
    return won;
}

int LuckPanel::PickPrize(TurntableType _type)
{
    // The counter starts at 1 and LuckDraw raises it after the pick, so n is the number of the
    // spin now under way.
    int n = SavedProgress::GetInt(
        _type == TurntableType::BigTurntable ? G::BIG_TURNTABLE : G::SMALL_TURNTABLE, 1);
    UnlockManage* unlocks = UnlockManage::_instance;
    // An item whose guaranteed spin has come is won outright, on the first slot showing its picture.
    for (const LuckGoods* goods : luckGoods)
    {
        // A winNum of 0 means no guarantee. Comparing with "less than" keeps a guarantee due after
        // its spin has passed: with winNum 3 the item is skipped on spins 1 and 2 and taken from
        // spin 3 on while it is still locked and shown.
        if (!goods || goods->winNum == 0 || n < goods->winNum || !unlocks) continue;
        auto icons = unlocks->GetRelevantObjectIcon(unlocks->GetUnlockGoods(goods->type, goods->typeId));
        std::string wanted = icons[1] ? icons[1]->name : std::string();
        // An empty name is not searched for, as it would match a slot without a picture.
        for (int s = 1; s <= 6 && !wanted.empty(); ++s)
            if (SpriteName(image[static_cast<size_t>(s - 1)]) == wanted) return s;
    }
    // By weight: c from 1 to W inclusive, the first slot whose running total reaches it. A weight below
    // 0 counts as 0.
    std::array<int, 6> weights{};
    int total = 0;
    for (int s = 1; s <= 6; ++s)
    {
        const PrizeType* slot = Slot(_type, s);
        weights[static_cast<size_t>(s - 1)] = slot ? std::max(0, slot->weight) : 0;
        total = SavedProgress::AddClamped(total, weights[static_cast<size_t>(s - 1)]);
    }
    // Equal weights of 1 keep the draw working: the total becomes 6 and each slot covers one
    // number.
    if (total <= 0)
    {
        Log::Error("The " + WheelName(_type) +
                   " prize weights add up to nothing; every slot gets the same chance");
        weights.fill(1);
        total = 6;
    }
    // With weights 10, 0, 30, 20, 20, 20 the draw runs from 1 to 100: 10 gives slot 1, 11 gives
    // slot 3, and slot 2 cannot win because it adds nothing to the running total.
    weight = engine::Random::Range(0, total) + 1;
    int running = 0;
    for (int s = 1; s <= 6; ++s)
    {
        running = SavedProgress::AddClamped(running, weights[static_cast<size_t>(s - 1)]);
        if (running >= weight) return s;
    }
    // The last running total equals the total drawn from, so the loop has already returned; this
    // line just completes the function.
    return 6;
}

void LuckPanel::LuckDraw()
{
    // One press, one spin; a wheel that could not be built offers none.
    if (isSpinning_ || !isBuilt_) return;
    // The flag is set before anything else and stays up until Spin has shown the prize, so neither
    // button can start a second draw meanwhile.
    isSpinning_ = true;
    if (go) go->SetInteractable(false);
    if (lookAdButton) lookAdButton->SetInteractable(false);
    TurntableType type = luckNum == 3 ? TurntableType::BigTurntable : TurntableType::SmallTurntable;
    prize = RandomPrize(type);
    // Without a LuckManage in the scene the wheel makes 8 whole turns.
    int angle =
        LuckManage::_instance ? LuckManage::_instance->RewardNumber(prize) : LuckManage::Angle(prize, 8);
    // The random part stays under the 60 degrees between slots, so it varies the resting place
    // without reaching the next one. Slot 3 with 8 turns gives 2880 + 120 = 3000, plus 2 to 27.
    drawRotation = static_cast<float>(angle) + engine::Random::Range(2.0f, 27.0f);
    // luckNum is read before it goes up, so the count is added to the wheel that has just been
    // drawn. Raising it first would book the second small spin on the big wheel.
    SavedProgress::Increment(luckNum < 3 ? G::SMALL_TURNTABLE : G::BIG_TURNTABLE, 1);
    ++luckNum;
    if (AudioManager* audio = AudioManager::instance) audio->StartRoutine(audio->PlayLuckAudio());
    StartRoutine(Spin(prize));
}

engine::Routine LuckPanel::Spin(int slot)
{
    float f = kSpinStart;
    float elapsed = 0;
    // Each step covers a share of the distance left, so the wheel starts fast and slows down. As
    // such a curve creeps towards 1, the loop ends at kSpinEnd, or after kSpinLongest seconds at
    // the latest.
    while (f < kSpinEnd && elapsed < kSpinLongest)
    {
        float dt = engine::Time::deltaTime;
        f += (1 - f) * kSpinRate * dt;
        SetWheelAngle(f * drawRotation);
        elapsed += dt;
        co_await engine::NextFrame{};
    }
    // The slot is counted from 1 and PickPrize returns 1 to 6, so the index stays inside the
    // array.
    engine::Image* bg = slotBg_[static_cast<size_t>(slot - 1)];
    for (int i = 0; i < 5; ++i)
    {
        if (bg) bg->color = {1, 1, 1, 0.5f};
        // The winning slot blinks five times on real time, so the pauses do not depend on the
        // game's time scale.
        co_await engine::WaitForSecondsRealtime{kBlink};
        if (bg) bg->color = {1, 1, 1, 1};
        co_await engine::WaitForSecondsRealtime{kBlink};
    }
    // The prize panel replaces the wheel before isSpinning_ is cleared, and no wait lies between,
    // so the buttons come back with the wheel already hidden.
    ShowPrize(slot);
    isSpinning_ = false;
    if (go) go->SetInteractable(true);
    // An advertisement still running keeps its button locked; Update or the success action
    // releases that state later.
    if (lookAdButton && !isAdRunning_) lookAdButton->SetInteractable(true);
    co_await GrowPrize();
}

void LuckPanel::ShowPrize(int slot)
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->upgrade, 0, 1);
    Show(prizePanel, true);
    Show(turntablePanel, false);
    Show(turntable_core, false);
    // The slot's current sprite is taken over here, so the next Init can refill the slots while
    // this picture is still shrinking.
    if (prizeShowImage)
        prizeShowImage->sprite =
            image[static_cast<size_t>(slot - 1)] ? image[static_cast<size_t>(slot - 1)]->sprite : nullptr;
    Show(resetButton, true);
    // Claiming opens again for this prize, and ResetTurntable closes it on the first press.
    isClaiming_ = false;
}

engine::Routine LuckPanel::GrowPrize()
{
    if (!prizeShowImage) co_return;
    engine::Transform* t = prizeShowImage->transform();
    // ShrinkPrize leaves the picture half transparent, so the alpha is restored before it grows
    // again.
    prizeShowImage->color.a = 1;
    for (float k = 0; k < 1;)
    {
        t->SetLocalScale(Vector3::one() * k);
        co_await engine::NextFrame{};
        // At 2.5 per second the growth takes about 0.4 seconds; the exact scale is set after the
        // loop because k can step past 1.
        k += 2.5f * engine::Time::deltaTime;
    }
    t->SetLocalScale(Vector3::one());
}

// Runs alongside the next wheel's set-up, as ResetTurntable does not wait for it. The prize panel
// stays active until the picture has shrunk away, then is hidden for the next prize.
engine::Routine LuckPanel::ShrinkPrize()
{
    if (prizeShowImage)
    {
        engine::Transform* t = prizeShowImage->transform();
        for (float k = 0; k < 1;)
        {
            t->SetLocalScale(Vector3::one() * (1 - k));
            prizeShowImage->color.a = 1 - 0.5f * k;
            co_await engine::NextFrame{};
            k += 2.5f * engine::Time::deltaTime;
        }
        t->SetLocalScale(Vector3::zero());
    }
    if (prizePanel)
    {
        // Coins still in flight are removed here, or they would sit in the panel when it opens for
        // the next prize. The balance was stored when the prize was drawn, so no money is lost
        // with them.
        for (LuckCoin* c : prizePanel->GetComponentsInChildren<LuckCoin>(true))
            GameObject::Destroy(c->gameObject());
        prizePanel->SetActive(false);
        CoinTextUp(); // for coins that were still on their way
    }
}

// Books the prize of slot _count, counted from 1: an item slot without an amount unlocks the item
// its picture shows, and the others pay coins. Without a record or game data nothing is given.
void LuckPanel::AddPrize(TurntableType _type, int _count)
{
    const PrizeType* slot = Slot(_type, _count);
    GameData* gd = G::dc.gd.get();
    if (!slot || !gd) return;
    if (slot->type == 2 && slot->param.empty())
    {
        UnlockManage* unlocks = UnlockManage::_instance;
        // The slot record does not say which item Init placed there, so the item is found by
        // comparing the picture's name with the goods' icon paths. The first match wins.
        std::string picture = SpriteName(image[static_cast<size_t>(_count - 1)]);
        for (const auto& [key, goods] : gd->luckGoodsDict)
        {
            if (!goods || !unlocks || picture.empty()) break;
            UnlockGoods* item = unlocks->GetUnlockGoods(goods->type, goods->typeId);
            if (!item) continue;
            std::array<std::string, 2> paths = UnlockManage::RelevantObjectIconPaths(*gd, *item);
            if (paths[1].empty() || paths[1] != picture) continue;
            if (PrizeText) PrizeText->text = L::_(Upper(UnlockManage::UnlockTypeName(item)));
            unlocks->MarkUnlocked(item);
            // A won pot is also written to its own preference, while other goods are just marked
            // unlocked. The taiyaki pot is kept as text, so id 2 is stored as "2_kaoguo".
            if (goods->type == "PopsiclePot")
                PreferenceStore::SetInt(G::POPSICLE_POT, goods->typeId);
            else if (goods->type == "TaiyakiPot")
                PreferenceStore::SetString(G::TAIYAKI_POT, std::to_string(goods->typeId) + "_kaoguo");
            else if (goods->type == "CyclonePot")
                PreferenceStore::SetInt(G::CYCLONE_POT, goods->typeId);
            return;
        }
        // The slot shows no known item: pay what a slot without an item would pay.
        int itemSlotsBefore = 0;
        // Spare records are numbered from 7 by the item slots that come before: a win on slot 5
        // with one earlier item slot looks up record 8.
        for (int s = 1; s < _count; ++s)
            if (const PrizeType* other = Slot(_type, s); other && other->type == 2) ++itemSlotsBefore;
        const PrizeType* spare = Slot(_type, 7 + itemSlotsBefore);
        Log::Error("The " + WheelName(_type) + " slot " + std::to_string(_count) + " shows \"" + picture +
                   "\", which no prize goods record offers; it pays coins instead");
        PayCoins(spare ? spare->param : "500", kItemCoins);
        return;
    }
    if (slot->type == 2)
        PayCoins(slot->param, kItemCoins);
    else if (slot->type == 1)
        PayCoins(slot->param, kCoinSlotCoins);
}

void LuckPanel::PayCoins(const std::string& amount, int count)
{
    std::optional<int> value = NumberText::ParseInt(amount);
    // Zero is accepted and pays nothing, but a negative or unreadable amount stops here, before
    // the balance, the text or the coins are touched.
    if (!value || *value < 0)
    {
        Log::Error("A wheel prize of \"" + amount +
                   "\" coins is no whole number of at least 0; nothing is paid");
        return;
    }
    // The sum is clamped, so a balance near the integer limit stays there instead of wrapping to a
    // negative number.
    PreferenceStore::SetInt(G::GAME_COIN,
                            SavedProgress::AddClamped(SavedProgress::GetInt(G::GAME_COIN, 0), *value));
    addCoinNum = *value;
    if (PrizeText) PrizeText->text = "X" + amount;
    FlyCoins(count);
}

void LuckPanel::FlyCoins(int count)
{
    if (!prizePanel) return;
    // The first failure ends the loop, since the remaining copies use the same prefab and would
    // repeat the log entry.
    for (int i = 0; i < count; ++i)
        if (!engine::Prefab::Instantiate(coin, prizePanel->transform())) break; // logged by the loader
}

void LuckPanel::ResetTurntable()
{
    // A second press on the same prize is ignored, as it would start another shrink and rebuild
    // the wheel again.
    if (isClaiming_) return;
    isClaiming_ = true;
    // With the master switch off, no advertisement can pay for more spins, so the number is pushed
    // past the big wheel and the visit ends after this prize.
    if (!SDKManager::IsMasterSwitchOn()) luckNum = 4;
    Show(resetButton, false);
    StartRoutine(ShrinkPrize());
    // LuckDraw has already raised the number: after the first spin it is 2 and the small wheel
    // returns, after the second it is 3 and the big one comes, after the third it is 4 and the
    // scene changes.
    if (luckNum <= 2)
    {
        Init(TurntableType::SmallTurntable);
        // Init plans no spin button for the second spin, so it is shown here, and only if the
        // wheel was built.
        if (isBuilt_) Show(lookAdButton, true);
    }
    else if (luckNum == 3)
    {
        Show(superturntable_title, true);
        Show(turntableText, false);
        BigTurntable();
    }
    else
        ChangeIndexScene();
}

void LuckPanel::BigTurntable()
{
    // Declining the small wheel gets here with a lower number, so it is set to 3 before Init,
    // which picks the button by it. LuckDraw also relies on 3 to draw from the big wheel.
    luckNum = 3;
    Show(superturntable_title, true);
    Show(bigBg, true);
    Show(turntableText, false);
    Show(smallBg, false);
    Init(TurntableType::BigTurntable);
}

void LuckPanel::NoThanksOnClick()
{
    // Leaving during a spin would swap the wheel or the scene under the running Spin routine.
    if (isSpinning_) return;
    // Declining the small wheel still leads to the big one; declining the big one ends the visit.
    if (curType_ == TurntableType::BigTurntable)
        ChangeIndexScene();
    else
        BigTurntable();
}

void LuckPanel::LookAd()
{
    if (!SDKManager::IsMasterSwitchOn() || isAdRunning_ || isSpinning_ || !isBuilt_) return;
    // When no advertisement starts, a toast says so and the method returns before any flag or
    // button changes, so the player can press again.
    if (!SDKManager::PlayRewardedAd(luckNum == 3 ? SDKManager::SCENARIO_LUCK_BIG
                                                 : SDKManager::SCENARIO_LUCK_SMALL))
    {
        ToastManager::Show(Messages::NO_ADS, 1.0f);
        return;
    }
    // One advertisement per press: the button rests until this one has ended.
    isAdRunning_ = true;
    if (lookAdButton) lookAdButton->SetInteractable(false);
    LuckPanel* self = this;
    // The callback is static and can outlive this panel, so it compares the pointer with instance,
    // which the destructor clears, before it touches any member.
    SDKManager::successCallback = [self]
    {
        if (instance != self) return; // the scene has gone
        // The flag is dropped and the button hidden before the draw, so the paid spin leaves no
        // button to press again.
        self->isAdRunning_ = false;
        Show(self->lookAdButton, false);
        self->Invoke("LuckDraw", 0, [self] { self->LuckDraw(); });
    };
}

void LuckPanel::ChangeIndexScene()
{
    if (engine::Engine::instance) engine::Engine::instance->LoadScene(Scenes::INDEX_SCENE);
    engine::Resources::UnloadUnusedAssets();
}

void LuckPanel::CoinTextUp()
{
    if (coinsText) coinsText->text = G::FormatNum(SavedProgress::GetInt(G::GAME_COIN, 0));
}

engine::Routine LuckPanel::ScaleIn()
{
    Show(lookAdButton, false);
    // The first spin is offered on the plain button, later ones on the advertisement button.
    engine::Button* spin = luckNum <= 1 ? go : lookAdButton;
    if (spin)
        Invoke("ShowSpin", 0.8f,
               [this, spin]
               {
                   // Init starts this routine before it fills the slots, so isBuilt_ is read when
                   // the delay has passed and not when the call is planned.
                   if (isBuilt_) spin->gameObject()->SetActive(true);
               });
    std::vector<engine::Transform*> parts;
    for (GameObject* part : {turntable, turntablePointer, prizes})
        if (part) parts.push_back(part->transform());
    // The parts grow from 0 over one second. As t may jump past 1, the full scale is set once more
    // after the loop.
    for (float t = 0; t < 1; t += engine::Time::deltaTime)
    {
        for (engine::Transform* p : parts)
            p->SetLocalScale(Vector3::one() * t);
        co_await engine::NextFrame{};
    }
    for (engine::Transform* p : parts)
        p->SetLocalScale(Vector3::one());
}

void LuckPanel::SetWheelAngle(float degrees)
{
    // The angle is kept separately so that WheelAngle returns it with its whole turns, such as
    // 3000, without reading the rotation back from the transform.
    wheelAngle_ = degrees;
    if (prizes) prizes->transform()->SetLocalEulerAngles({0, 0, degrees});
}

float LuckPanel::WheelAngle() const
{
    return wheelAngle_;
}
