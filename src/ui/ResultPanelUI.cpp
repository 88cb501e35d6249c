/*
 * Scores the finished level, pays its coins and later plays the coin shower. OnInit is the entry:
 * it takes the recipe kind from the LevelDriver, lets SettingProgress turn saved results into bar
 * values and the final star count, then works out the coins from that count and writes the
 * balance. The bar sequence ends by starting ButtonRoutine, which reveals the continue button,
 * while StarRoutine lights the stars alongside. Pressing continue opens the unlock panel, or
 * without one starts the shower and the next level directly. FlyCoins is display only, since
 * OnInit has already saved the balance.
 */
#include "ui/ResultPanelUI.h"

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/L.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelDriver.h"
#include "sdk/SDKManager.h"
#include "ui/FlyCoin.h"
#include "ui/ProgressController.h"
#include "ui/RewardLevelManage.h"
#include "ui/TapPanel.h"
#include "ui/UnlockPanel.h"

#include <algorithm>
#include <climits>
#include <string>

REGISTER_COMPONENT(ResultPanelUI)

using engine::GameObject;
using engine::Log;
using engine::PreferenceStore;
using engine::Random;
using engine::Vector3;
using engine::WaitForSeconds;

namespace
{
// A coin shower bigger than this is a content slip; the balance is paid in full either way.
constexpr int kMaxShowerCoins = 200;

void SetActive(GameObject* go, bool value)
{
    if (go) go->SetActive(value);
}

// A GameObject pointer picks the plain overload above, because a non-template wins over an equally
// good template; components land here and have their whole object switched.
template <class C> void SetActive(C* component, bool value)
{
    if (component) component->gameObject()->SetActive(value);
}

/// The number of comma-separated tastes of a recipe's order.
int TasteCount(const std::string& tasteOrder)
{
    int n = 0;
    size_t start = 0;
    while (start <= tasteOrder.size())
    {
        size_t comma = tasteOrder.find(',', start);
        std::string piece =
            tasteOrder.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Blank pieces don't count: "a, ,b," gives 2 and an empty order gives 0, which
        // SettingProgress must check before dividing.
        if (piece.find_first_not_of(" \t") != std::string::npos) ++n;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return n;
}

/// Coins per star drawn from [min, max) of the tuning table.
int DrawCoinsPerStar(const std::vector<int>& range)
{
    // A short range still pays something: its single value, or 1 when it is empty, which is also
    // what OnInit passes when no game data is loaded.
    if (range.size() < 2)
    {
        Log::Error("userControl.singleStarGetCoinRange needs two values (min, max); paying " +
                   std::to_string(range.empty() ? 1 : range[0]) + " a star");
        return range.empty() ? 1 : range[0];
    }
    return Random::Range(range[0], range[1]);
}

// The HUD's coin counter refresh with its animation.
void HudSetCoins()
{
    if (TapPanel* hud = TapPanel::instance) hud->SetCoins(true);
}
} // namespace

ResultPanelUI::~ResultPanelUI()
{
    // Cleared only while it still points here, so destroying an old panel can't unhook a newer one
    // that has registered itself meanwhile.
    if (instance == this) instance = nullptr;
}

void ResultPanelUI::Deserialize(engine::ComponentReader& r)
{
    r.Ref("startCoinPos", startCoinPos);
    r.Ref("targetCoinPos", targetCoinPos);
    r.Ref("starGroup", starGroup);
    r.Ref("ProgressGroup", ProgressGroup);
    r.Ref("resultLevelText", resultLevelText);
    r.Ref("addCoinText", addCoinText);
    r.Ref("targetPopsicleIcon", targetPopsicleIcon);
    r.Ref("continueBtn", continueBtn);
    r.Ref("resetBtn", resetBtn);
    r.Ref("unlockPanel", unlockPanel);
    // The panel is reached by the HUD before it is ever shown.
    instance = this;
}

void ResultPanelUI::Awake()
{
    instance = this;
    WireButtons();
}

void ResultPanelUI::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

const RewardLevel* ResultPanelUI::CurrentRewardLevel()
{
    // An existing manager has the last word: if its rewardLevel is null this is a normal level,
    // and the driver isn't asked.
    if (RewardLevelManage::_instance) return RewardLevelManage::_instance->rewardLevel;
    return LevelDriver::Current() ? LevelDriver::Current()->CurrentRewardLevel() : nullptr;
}

UnlockPanel* ResultPanelUI::FindUnlockPanel()
{
    // The order is the reference set on the object, then the sibling, then the global instance;
    // whichever is found is kept for later calls.
    if (unlockPanel) return unlockPanel;
    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* sibling = parent->Find("UnlockPanel"))
            unlockPanel = sibling->gameObject()->GetComponent<UnlockPanel>();
    if (!unlockPanel) unlockPanel = UnlockPanel::_instance;
    return unlockPanel;
}

void ResultPanelUI::WireButtons()
{
    // Called from both Awake and OnInit. isWired is set only once a button exists, so a call
    // without one leaves the next free to try again, and a click never runs two listeners.
    if (isWired || !continueBtn) return;
    isWired = true;
    continueBtn->onClick.AddListener(
        [this]
        {
            if (UnlockPanel* panel = FindUnlockPanel())
                panel->UnlockUI();
            else
            {
                // Without its unlock panel the level still goes on.
                Log::Error("The result panel " + gameObject()->Path() + " has no unlock panel beside it");
                SettingLevelReward();
                if (LevelDriver::Current()) LevelDriver::Current()->BtnOnClickNextLevel();
            }
        });
}

std::vector<ProgressController*> ResultPanelUI::Bars() const
{
    // The order of the children matters: SettingProgress matches bars to scores by index, and
    // children without a ProgressController take up no index.
    std::vector<ProgressController*> bars;
    if (!ProgressGroup) return bars;
    for (engine::Transform* child : ProgressGroup->transform()->children())
        if (auto* bar = child->gameObject()->GetComponent<ProgressController>()) bars.push_back(bar);
    return bars;
}

void ResultPanelUI::OnInit()
{
    WireButtons();
    if (isInitDone)
    {
        // The coins of a level are paid once, however often the panel is opened.
        Log::Warning("The result panel was opened again; its coins are already paid");
        return;
    }
    isInitDone = true;
    LevelDriver* gm = LevelDriver::Current();
    // Hidden until ButtonRoutine shows it after the bars, so the player can't continue in the
    // middle of the count.
    SetActive(continueBtn, false);
    SetActive(resetBtn, false);
    SetActive(startCoinPos, false);
    // The kind flags must be set before SettingProgress, which chooses its scoring and captions by
    // them. Without a driver they are all false.
    isMakePopsicle = gm && gm->IsMakePopsicle();
    isMakeSnapperBake = gm && gm->IsMakeSnapperBake();
    isMakeMcFlurry = gm && gm->IsMakeMcFlurry();
    isMakeConeIceCream = gm && gm->IsMakeConeIceCream();

    const RewardLevel* reward = CurrentRewardLevel();
    if (resultLevelText)
    {
        if (gm && !gm->curFont.empty()) resultLevelText->SetFont(gm->curFont);
        resultLevelText->text =
            reward ? L::_("REWARD") : L::_("Level") + std::to_string(SavedProgress::GameLevel());
    }
    if (targetPopsicleIcon && gm && gm->levelData)
        targetPopsicleIcon->SetSprite("SpritePrefab/TargetPopsicle/" + gm->levelData->targetIconName);

    // A fresh panel: no star lit yet.
    if (starGroup)
        for (engine::Transform* slot : starGroup->transform()->children())
            for (engine::Transform* part : slot->children())
                part->gameObject()->SetActive(false);

    // Must run before the star count is read below, because it adds the third bar's point to the
    // saved count. Paying first would leave that star out.
    SettingProgress();

    int stars = std::clamp(SavedProgress::GetInt(G::GAME_RESULT_STAR, 0), 0, 3);
    gameLevel = stars;
    const GameData* gd = G::dc.gd.get();
    // With 3 stars and a draw of 20 this gives 60 coins; a level without stars gets a flat 10.
    if (stars > 0)
        coinNum = stars * DrawCoinsPerStar(gd ? gd->userControl.singleStarGetCoinRange : std::vector<int>{});
    else
        coinNum = 10;
    coinNum = std::max(coinNum, 1);
    if (reward)
    {
        int multiple = reward->multiple;
        if (multiple < 1)
        {
            Log::Error("Reward level " + std::to_string(reward->id) + " has the coin multiple " +
                       std::to_string(multiple) + "; paying the plain amount");
            multiple = 1;
        }
        // Dividing first avoids signed overflow in the product: 60 coins at multiple 3 give 180,
        // while an amount too big for int stops at INT_MAX.
        coinNum = coinNum > INT_MAX / multiple ? INT_MAX : coinNum * multiple;
        PreferenceStore::SetInt(G::GAME_REWARDLEVEL_ID, reward->id);
    }

    // Summed in 64 bits and capped at INT_MAX, so a nearly full balance can't wrap to a negative
    // one.
    long long balance = static_cast<long long>(SavedProgress::GetInt(G::GAME_COIN, 0)) + coinNum;
    PreferenceStore::SetInt(G::GAME_COIN, static_cast<int>(std::min<long long>(balance, INT_MAX)));
    if (addCoinText) addCoinText->text = std::to_string(coinNum);
}

void ResultPanelUI::SettingProgress()
{
    LevelDriver* gm = LevelDriver::Current();
    LevelData* level = gm ? gm->levelData : nullptr;
    bool isCupFood = isMakeMcFlurry || isMakeConeIceCream;

    // The snapper bake is always scored out of 3, whatever its order says; other recipes count
    // their tastes. A saved taste of 2 with n = 3 fills the bar to about 0.67.
    int n = isMakeSnapperBake ? 3 : (level ? TasteCount(level->tasteOrder) : 0);
    float taste = 0;
    if (n > 0)
        taste = static_cast<float>(SavedProgress::GetInt(G::Game_RESULT_TASTE, 0)) / static_cast<float>(n);
    else
        Log::Error("The recipe " + (level ? std::to_string(level->id) : std::string("(none)")) +
                   " has no taste order; its taste bar stays empty");

    int glass = SavedProgress::GetInt(G::GAME_RESULT_GLASS, 0);
    int spoon = SavedProgress::GetInt(G::GAME_RESULT_SPOON, 0);
    int model = SavedProgress::GetInt(G::GAME_RESULT_MODEL, 0);
    int skill = SavedProgress::GetInt(G::GAME_CUI_SKILL, 0);
    float cuiPi = SavedProgress::GetFloat(G::GAME_CUR_CUIPI_SCORE, 0.0f);

    float values[3];
    // Cup foods earn half a bar each for glass and spoon, so one of the two shows 0.5 but no star
    // mark; other recipes get all or nothing from the model.
    values[0] =
        isCupFood ? (glass == 1 ? 0.5f : 0.0f) + (spoon == 1 ? 0.5f : 0.0f) : (model == 1 ? 1.0f : 0.0f);
    values[1] = taste;
    // Both inputs count against the player: a skill of 0 or a cuiPi of 0 fills the bar, and a
    // cuiPi of 0.25 leaves it at 0.75.
    values[2] = isCupFood ? 1.0f - static_cast<float>(skill) : 1.0f - cuiPi;

    std::vector<ProgressController*> bars = Bars();
    if (bars.size() < 3)
        Log::Error("The result panel has " + std::to_string(bars.size()) + " score bars where 3 are needed");
    // The bars fill one after another: 0.5 s of lead-in plus three steps of 0.5 s, so
    // ButtonRoutine starts after 2 s. A missing bar is replaced by an equal pause to keep that
    // timing.
    engine::TweenHandle seq = engine::Tween::Sequence();
    seq.AppendInterval(0.5f);
    for (size_t i = 0; i < 3; ++i)
        if (i < bars.size())
            seq.Append(bars[i]->FillTo(values[i], 0.5f));
        else
            seq.AppendInterval(0.5f);
    seq.AppendCallback([this] { StartRoutine(ButtonRoutine()); });
    seq.SetTarget(gameObject());

    int stars = SavedProgress::GetInt(G::GAME_RESULT_STAR, 0);
    // Only this point is added here, on top of the count already saved, so running the method
    // twice would add it twice; isInitDone in OnInit prevents that. The cuiPi point needs exactly
    // 0, however full the bar looks.
    int third = isCupFood ? 1 - skill : (cuiPi == 0.0f ? 1 : 0);
    PreferenceStore::SetInt(G::GAME_RESULT_STAR, stars + third);

    bool marks[3] = {isCupFood ? glass == 1 && spoon == 1 : model == 1, taste >= 1.0f,
                     isCupFood ? skill == 0 : cuiPi == 0.0f};
    for (size_t i = 0; i < bars.size() && i < 3; ++i)
        bars[i]->SetStar(marks[i]);
    if (bars.size() > 2 && bars[2]->decText)
    {
        // The first match wins: snapper bake, then cup food, then a recipe with a sauce type, then
        // the general caption.
        const char* caption = isMakeSnapperBake                ? "COOKING"
                              : isCupFood                      ? "SKILL"
                              : level && level->sauceType != 0 ? "DIP"
                                                               : "ADEQUACY";
        bars[2]->decText->text = L::_(caption);
    }

    int levelNumber = SavedProgress::GameLevel();
    int resultStar = SavedProgress::GetInt(G::GAME_RESULT_STAR, 0);
    SDKManager::LogDesignEvent("um_g_get_star",
                               {"um_g_current_level", levelNumber, "um_g_result_star", resultStar});
    if (gm) gm->Event("get_star", "Level_" + std::to_string(levelNumber) + "_" + std::to_string(resultStar));
    StartRoutine(StarRoutine());
}

engine::Routine ResultPanelUI::StarRoutine()
{
    if (!starGroup) co_return;
    int count = starGroup->transform()->childCount();
    for (int i = 0; i < count; ++i)
    {
        co_await WaitForSeconds{0.01f};
        // Slot i lights when i is below the star count, so 2 stars light slots 0 and 1 and the
        // rest stay as OnInit left them, dark.
        if (i >= SavedProgress::GetInt(G::GAME_RESULT_STAR, 0)) continue;
        engine::Transform* slot = starGroup->transform()->GetChild(i);
        // The first part shows at once and the second half a second later; the next slot waits for
        // both, so the stars appear in turn.
        if (slot->childCount() > 0) slot->GetChild(0)->gameObject()->SetActive(true);
        co_await WaitForSeconds{0.5f};
        if (slot->childCount() > 1) slot->GetChild(1)->gameObject()->SetActive(true);
    }
}

engine::Routine ResultPanelUI::ButtonRoutine()
{
    co_await WaitForSeconds{0.2f};
    SetActive(continueBtn, true);
    SetActive(startCoinPos, true);
    co_await WaitForSeconds{0.2f};
}

void ResultPanelUI::SettingLevelReward()
{
    const GameData* gd = G::dc.gd.get();
    if (!gd) return;
    const UserControl& uc = gd->userControl;
    // By the level number, not by the stars.
    int level = SavedProgress::GameLevel();
    int count = level == 0   ? uc.zeroStarNum
                : level == 1 ? uc.oneStarNum
                : level == 2 ? uc.twoStarNum
                             : uc.threeStarNum;
    // The floor applies before halving, so at least 5 coins fly: a count of 4 gives 5, a count of
    // 30 gives 15.
    FlyCoins(std::max(10, count) / 2);
}

void ResultPanelUI::FlyCoins(int count)
{
    if (count > kMaxShowerCoins)
    {
        Log::Error("A coin shower of " + std::to_string(count) + " coins; showing " +
                   std::to_string(kMaxShowerCoins));
        count = kMaxShowerCoins;
    }
    // The coins fly into the HUD's counter; the panel's own mark stands in without a HUD.
    if (TapPanel* hud = TapPanel::instance; hud && hud->Coin) targetCoinPos = hud->Coin;
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas)
    {
        Log::Error("There is no Canvas for the coin shower");
        return;
    }
    Vector3 from = startCoinPos ? startCoinPos->transform()->position() : transform()->position();
    // Without any target the coins head for a point 5 units left of where they started, instead of
    // failing on a null pointer.
    Vector3 to = (targetCoinPos ? targetCoinPos->transform()->position() : from) - Vector3{5, 0, 0};
    for (int i = 0; i < count; ++i)
    {
        GameObject* coin = engine::Prefab::Instantiate("SpritePrefab/CoinRawImage2", canvas->transform());
        if (!coin) break; // logged by the loader
        if (auto* fly = coin->GetComponent<FlyCoin>())
        {
            fly->duration = 0.8f;
            // Each coin starts at a random offset within its own range on x and y, so the shower
            // spreads out instead of moving as one stack.
            fly->startPos = from + Vector3{Random::Range(-fly->range, fly->range),
                                           Random::Range(-fly->range, fly->range), 0};
            fly->targetPos = to;
        }
        else
            Log::Error("SpritePrefab/CoinRawImage2 has no FlyCoin");
        // Flights last 0.8 s, so the pulses fall between 0.8 and 1.0 s, spread around the
        // arrivals.
        Invoke("CoinHaptic", 0.8f + Random::Range(0.0f, 0.2f), [] { Haptics::Feedback(0.5f); });
    }
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->flyCoinSfx, 0, 1);
    // The counter refreshes at 0.9 s, just after the coins land; it shows money already saved and
    // adds none.
    Invoke("SetCoins", 0.9f, [] { HudSetCoins(); });
}
