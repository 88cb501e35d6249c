#include "level/autoplay/AutoPlayer.h"

#include "data/Enums.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Dump.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/ads/AdMediationSdk.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "level/GameManager.h"
#include "level/autoplay/DessertAutoPlay.h"
#include "sdk/SDKManager.h"
#include "ui/CelebrationController.h"
#include "ui/LuckPanel.h"
#include "ui/RateGame.h"
#include "ui/ResultPanelUI.h"
#include "ui/ShopCanvas.h"
#include "ui/TapPanel.h"
#include "ui/UnlockPanel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using engine::Input;
using engine::PreferenceStore;

namespace
{
[[maybe_unused]] const bool installed = engine::EngineSetup::Register(
    900, [](engine::Engine& engine, bool) { engine.AddSystem(std::make_unique<AutoPlayer>()); });
[[maybe_unused]] const bool dumped =
    engine::Dump::Register("autoplay", [] { return AutoPlayer::DumpSection(); });
[[maybe_unused]] const bool shopDumped =
    engine::Dump::Register("autoplayShop", [] { return AutoPlayer::ShopDumpSection(); });

/// The picture names of the pots unlocked now, in table order.
std::vector<std::string> UnlockedPots()
{
    std::vector<std::string> out;
    const GameData* gd = G::dc.gd.get();
    if (!gd) return out;
    for (const UnlockGoods& goods : gd->unlockGoods)
    {
        if (!goods.isUnlock) continue;
        std::optional<PotType> kind;
        if (goods.type == "PopsiclePot") kind = PotType::Popsicle;
        if (goods.type == "TaiyakiPot") kind = PotType::Taiyaki;
        if (goods.type == "CyclonePot") kind = PotType::CyclonePot;
        if (!kind) continue;
        if (const Pot* pot = gd->potDic.Get({*kind, goods.typeId})) out.push_back(pot->iconName);
    }
    return out;
}

std::map<TargetFood, DessertAutoPlay::Factory>& Factories()
{
    static std::map<TargetFood, DessertAutoPlay::Factory> factories;
    return factories;
}

/// The unlock panel's way on to the next level: whichever of its continue buttons is up (never the
/// advertisement or the shop).
bool TapUnlockContinue(UnlockPanel& panel)
{
    for (engine::Button* b : panel.gameObject()->GetComponentsInChildren<engine::Button>())
        if (b != panel.lockAdButton && b != panel.shopButton && AutoPlayer::Tap(b)) return true;
    return false;
}

/// The picture of the newest rating title on the level's HUD (each rating adds one).
std::string LatestTitle(const GameManager& gm)
{
    if (!gm.tapPanel) return {};
    std::vector<CelebrationController*> titles =
        gm.tapPanel->GetComponentsInChildren<CelebrationController>();
    for (auto it = titles.rbegin(); it != titles.rend(); ++it)
        if ((*it)->celebrateImg && (*it)->celebrateImg->sprite) return (*it)->celebrateImg->sprite->name;
    return {};
}
} // namespace

bool DessertAutoPlay::Register(TargetFood food, Factory make)
{
    Factories()[food] = std::move(make);
    return true;
}

std::unique_ptr<DessertAutoPlay> DessertAutoPlay::Make(TargetFood food)
{
    auto it = Factories().find(food);
    if (it == Factories().end()) it = Factories().find(TargetFood::Popsicle);
    return it == Factories().end() ? nullptr : it->second();
}

AutoPlayer::AutoPlayer() = default;
AutoPlayer::~AutoPlayer() = default;

nlohmann::json AutoPlayer::DumpSection()
{
    if (levelsToPlay == 0) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (const Entry& e : played)
    {
        nlohmann::json timings = nlohmann::json::array();
        for (const Timing& t : e.timings)
            timings.push_back(
                {{"stage", t.stage},
                 {"release", t.release
                                 ? nlohmann::json(std::round(static_cast<double>(*t.release) * 1000) / 1000)
                                 : nlohmann::json(nullptr)},
                 {"title", t.title}});
        out.push_back({{"dessert", e.dessert},
                       {"recipe", e.recipe},
                       {"stars", e.stars},
                       {"coins", e.coins},
                       {"timings", timings}});
    }
    return out;
}

nlohmann::json AutoPlayer::ShopDumpSection()
{
    return levelsToPlay == 0 ? nlohmann::json(nullptr) : shopVisits;
}

void AutoPlayer::Reset()
{
    played.clear();
    isNextPressed = false;
    lastLevelSections = nullptr;
    knownPots.clear();
    isPotListKnown = false;
    pendingPots.clear();
    shopVisits = nlohmann::json::array();
}

bool AutoPlayer::Tap(engine::Button* button)
{
    if (!button || !button->CanClick()) return false;
    button->Click();
    return true;
}

void AutoPlayer::Press()
{
    Input::SetPointer({engine::Screen::width * 0.5f, engine::Screen::height * 0.5f});
    Input::SetButton(0, true);
    isFingerDown = true;
    pressTime = 0;
}

void AutoPlayer::Release()
{
    Input::SetButton(0, false);
    isFingerDown = false;
}

void AutoPlayer::TapScreen()
{
    Press();
    isTapPending = true;
}

void AutoPlayer::NoteTiming(const std::string& stage, std::optional<float> release)
{
    timings.push_back({stage, release, level ? LatestTitle(*level) : std::string()});
}

void AutoPlayer::StartLevel(GameManager& gm)
{
    // A new level scene: the one before has been left through its panels.
    if (isResultReached) isNextPressed = true;
    level = &gm;
    dessert = DessertAutoPlay::Make(gm.curTargetFood);
    timings.clear();
    coinsAtStart = PreferenceStore::GetInt(G::GAME_COIN, 0);
    isResultReached = false;
    isContinuePressed = false;
    if (levelsToPlay > 0 && static_cast<int>(played.size()) >= levelsToPlay) return;
    isNextPressed = false;
    if (isFingerDown) Release();
    NotePots();
}

void AutoPlayer::NotePots()
{
    std::vector<std::string> now = UnlockedPots();
    if (!isPotListKnown)
    {
        // The pots the run starts with are the player's already; only new ones send it to the shop.
        knownPots = now;
        isPotListKnown = true;
        return;
    }
    for (const std::string& pot : now)
        if (std::find(knownPots.begin(), knownPots.end(), pot) == knownPots.end())
        {
            knownPots.push_back(pot);
            pendingPots.push_back(pot);
        }
}

bool AutoPlayer::OpenShop()
{
    // Before the first tap the HUD's shop button is up (not on a reward level or the very first level;
    // then the visit waits for a later level).
    TapPanel* hud = TapPanel::instance;
    return hud && hud->ShopButton && Tap(hud->ShopButton->GetComponent<engine::Button>());
}

void AutoPlayer::PlayShop(ShopCanvas& shop)
{
    // One press a frame, as a player's: the machines' tab, each new pot, then back to the level.
    if (!shop.IsBuilt()) return;
    if (pendingPots.empty())
    {
        Tap(shop.returnButton);
        return;
    }
    if (shop.panel != 2)
    {
        Tap(shop.MouldButton);
        return;
    }
    const std::string pot = pendingPots.front();
    pendingPots.erase(pendingPots.begin());
    for (engine::GameObject* grid : shop.pack)
        if (engine::Transform* icon = grid ? grid->transform()->FindDeep(pot) : nullptr)
        {
            bool isPressed = Tap(icon->gameObject()->GetComponent<engine::Button>());
            shopVisits.push_back({{"level", PreferenceStore::GetInt(G::GAME_LEVEL, 1)},
                                  {"pot", pot},
                                  {"pressed", isPressed},
                                  {"Popsicle_Pot", PreferenceStore::GetInt(G::POPSICLE_POT, 0)},
                                  {"Taiyaki_Pot", PreferenceStore::GetString(G::TAIYAKI_POT, "")},
                                  {"CyclonePot", PreferenceStore::GetInt(G::CYCLONE_POT, 0)}});
            return;
        }
    shopVisits.push_back(
        {{"level", PreferenceStore::GetInt(G::GAME_LEVEL, 1)}, {"pot", pot}, {"pressed", false}});
}

void AutoPlayer::OnSceneLoaded(engine::Scene&)
{
    isSceneLoaded = true;
}

void AutoPlayer::Update(float deltaTime)
{
    if (levelsToPlay <= 0 || IsFinished()) return;
    if (ShopCanvas* shop = ShopCanvas::instance)
    {
        PlayShop(*shop);
        return;
    }
    if (LuckPanel* wheel = LuckPanel::instance)
    {
        PlayWheel(*wheel, deltaTime);
        return;
    }
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->levelData) return;
    // A reloaded level scene may put its new driver at the old one's address: the load itself counts.
    if (gm != level || isSceneLoaded)
    {
        isSceneLoaded = false;
        StartLevel(*gm);
    }
    if (IsFinished()) return;
    if (SDKManager::IsShowing()) return;
    Play(*gm, deltaTime);
}

void AutoPlayer::Play(GameManager& gm, float deltaTime)
{
    if (isTapPending)
    {
        Release();
        isTapPending = false;
        return;
    }
    if (isFingerDown) pressTime += deltaTime;
    // A reward level waits behind its banner until START is pressed (and its video has played).
    if (TapPanel* hud = TapPanel::instance; hud && hud->rewardPanel && hud->rewardPanel->activeInHierarchy())
    {
        if (engine::Transform* start = hud->rewardPanel->transform()->FindDeep("StartBtn"))
            Tap(start->gameObject()->GetComponent<engine::Button>());
        return;
    }
    if (!pendingPots.empty() && gm.gp == GamePhase::StartOpenMould && !isFingerDown && OpenShop()) return;
    if (dessert && dessert->Play(*this, gm, deltaTime)) return;
    PlayPanels(gm);
}

void AutoPlayer::PlayPanels(GameManager& gm)
{
    // The level has reached its result once the result panel has opened (and paid its coins).
    ResultPanelUI* result = ResultPanelUI::instance;
    if (!isResultReached && gm.isFinishing && result && result->gameObject()->activeInHierarchy())
    {
        isResultReached = true;
        played.push_back({TargetFoodName(gm.curTargetFood), gm.levelData->id,
                          PreferenceStore::GetInt(G::GAME_RESULT_STAR, 0), 0, timings});
    }
    // The rate prompt holds the next level back: answer it with cancel once it has popped in and could be
    // read, then go on as before.
    if (RateGame* rate = RateGame::Current(); isResultReached && rate && rate->IsHolding())
    {
        if (rate->rateGame && rate->rateGame->activeInHierarchy()) promptShownFor += engine::Time::deltaTime;
        if (promptShownFor >= kPromptReadTime && Tap(rate->cancelBtn))
        {
            isNextPressed = false;
            promptShownFor = 0;
        }
        return;
    }
    promptShownFor = 0;
    if (!isResultReached || isNextPressed) return;
    // Stars are final once the continue button is up; the coins were paid when the panel opened.
    if (!isContinuePressed && result && result->continueBtn && result->continueBtn->CanClick())
    {
        played.back().stars = PreferenceStore::GetInt(G::GAME_RESULT_STAR, 0);
        played.back().coins = PreferenceStore::GetInt(G::GAME_COIN, 0) - coinsAtStart;
        isContinuePressed = Tap(result->continueBtn);
        return;
    }
    if (isContinuePressed && UnlockPanel::_instance && TapUnlockContinue(*UnlockPanel::_instance))
    {
        // A press the rate prompt holds back is answered first and then made again.
        if (RateGame* rate = RateGame::Current(); rate && rate->IsHolding()) return;
        // The level's own record, for a run that ends with it (or with the wheel visit after it).
        if (static_cast<int>(played.size()) >= levelsToPlay)
        {
            lastLevelSections = nlohmann::json::object();
            for (auto& [key, section] : engine::Dump::All())
                if (key != "autoplay") lastLevelSections[key] = section();
        }
        // A wheel level goes on through the wheel; the visit belongs to this level.
        if (engine::Engine::instance && engine::Engine::instance->pendingScene() == Scenes::LUCK_SCENE)
        {
            wheelStage = 0;
            return;
        }
        // The next level's scene comes at the end of this frame; the run ends with it.
        isNextPressed = true;
    }
}

void AutoPlayer::PlayWheel(LuckPanel& wheel, float deltaTime)
{
    if (SDKManager::IsShowing() || wheel.IsSpinning() || wheel.IsAdRunning()) return;
    // Back to the level: the visit is over.
    if (engine::Engine::instance && engine::Engine::instance->pendingScene() == Scenes::INDEX_SCENE)
    {
        if (isResultReached) isNextPressed = true;
        return;
    }
    // A prize is claimed once its coins have landed.
    if (wheel.resetButton && wheel.resetButton->CanClick())
    {
        prizeShownFor += deltaTime;
        if (prizeShownFor >= kPrizeLookTime && Tap(wheel.resetButton)) prizeShownFor = 0;
        return;
    }
    prizeShownFor = 0;
    if (Tap(wheel.go)) return;
    // An advertisement spin when one is ready (one try per offer), else "NO,THANKS".
    bool isAdReady = SDKManager::IsMasterSwitchOn() &&
                     engine::AdMediationSdk::Current().IsRewardedVideoReady(SDKManager::ADUNIT_REWARD);
    if (isAdReady && wheelStage != wheel.luckNum && Tap(wheel.lookAdButton))
    {
        wheelStage = wheel.luckNum;
        return;
    }
    if (wheel.noThanks && wheel.noThanks->CanClick())
    {
        noThanksFor += deltaTime;
        bool isAdOffered = isAdReady && wheelStage != wheel.luckNum && wheel.lookAdButton &&
                           wheel.lookAdButton->gameObject()->activeInHierarchy();
        if ((!isAdOffered || noThanksFor >= kPrizeLookTime) && Tap(wheel.noThanks)) noThanksFor = 0;
        return;
    }
    noThanksFor = 0;
}
