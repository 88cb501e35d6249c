#include "popsicle/AutoPlayer.h"

#include "data/Enums.h"
#include "data/G.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Dump.h"
#include "engine/platform/EngineSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "level/GameManager.h"
#include "popsicle/PopsicleSetting.h"
#include "sdk/SDKManager.h"
#include "ui/ResultPanelUI.h"
#include "ui/TapPanel.h"
#include "ui/UnlockPanel.h"

#include <memory>

using engine::Input;
using engine::PreferenceStore;

namespace
{
[[maybe_unused]] const bool installed = engine::EngineSetup::Register(
    900, [](engine::Engine& engine, bool) { engine.AddSystem(std::make_unique<AutoPlayer>()); });
[[maybe_unused]] const bool dumped =
    engine::Dump::Register("autoplay", [] { return AutoPlayer::DumpSection(); });

/// The taste wanted for the region being poured.
std::string WantedTaste(GameManager& gm, GameData& gd)
{
    LevelData* recipe = gm.levelData;
    if (!recipe) return {};
    std::vector<int> order;
    if (gm.IsMakeSnapperBake())
        order = {recipe->tasteOut, recipe->tasteIn, recipe->tasteOut};
    else if (const std::vector<int>* o = recipe->TasteOrders())
        order = *o;
    if (gm.curEmitterIndex < 0 || gm.curEmitterIndex >= static_cast<int>(order.size())) return {};
    TasteBase* t = gd.FindTaste(gm.curWaterType, order[static_cast<size_t>(gm.curEmitterIndex)]);
    return t ? t->tasteName : std::string();
}
/// Presses a button as a tap would, when a tap could press it now.
bool Tap(engine::Button* button)
{
    if (!button || !button->CanClick()) return false;
    button->Click();
    return true;
}

/// The unlock panel's way on to the next level: whichever of its continue buttons is up (never the
/// advertisement or the shop).
bool TapUnlockContinue(UnlockPanel& panel)
{
    for (engine::Button* b : panel.gameObject()->GetComponentsInChildren<engine::Button>())
        if (b != panel.lockAdButton && b != panel.shopButton && Tap(b)) return true;
    return false;
}
} // namespace

nlohmann::json AutoPlayer::DumpSection()
{
    if (levelsToPlay == 0) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (const Entry& e : played)
        out.push_back({{"dessert", e.dessert}, {"recipe", e.recipe}, {"stars", e.stars}, {"coins", e.coins}});
    return out;
}

void AutoPlayer::Reset()
{
    played.clear();
    isNextPressed = false;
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

void AutoPlayer::StartLevel(GameManager& gm)
{
    // A new level scene: the one before has been left through its panels.
    if (isResultReached) isNextPressed = true;
    level = &gm;
    coinsAtStart = PreferenceStore::GetInt(G::GAME_COIN, 0);
    isResultReached = false;
    isContinuePressed = false;
    dipPresses = 0;
    dipWait = 0;
    if (levelsToPlay > 0 && static_cast<int>(played.size()) >= levelsToPlay) return;
    isNextPressed = false;
    if (isFingerDown) Release();
}

void AutoPlayer::OnSceneLoaded(engine::Scene&)
{
    isSceneLoaded = true;
}

void AutoPlayer::Update(float deltaTime)
{
    if (levelsToPlay <= 0 || IsFinished()) return;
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
    GameData& gd = *G::dc.gd;
    GameManager::StageHud& hud = gm.stageHud;
    if (isTapPending)
    {
        Release();
        isTapPending = false;
        return;
    }
    if (isFingerDown) pressTime += deltaTime;

    switch (gm.gp)
    {
    case GamePhase::StartOpenMould:
        Press();
        isTapPending = true;
        return;
    case GamePhase::ChooseModel:
        if (hud.isModelButtonsShown)
            for (int i = 0; i < 3; ++i)
                if (PreferenceStore::GetInt(G::GAME_MODEL_ID + std::to_string(i), 0) == gm.levelData->modelId)
                {
                    gm.ChooseModelButtonOnClick(i);
                    return;
                }
        break;
    case GamePhase::PourWater:
    {
        size_t i = static_cast<size_t>(std::max(0, gm.curEmitterIndex));
        float t = i < gm.EmitterTimes.size() ? gm.EmitterTimes[i] : 0.0f;
        if (!isFingerDown && gm.pourTime <= t)
            Press();
        else if (isFingerDown && gm.pourTime > t)
            Release();
        return;
    }
    case GamePhase::AddSeasoning:
        if (!isFingerDown) Press();
        return;
    case GamePhase::Freezing:
    {
        float target = (gm.openMouldPerfectValue + gm.openMouldBackGoodValue) / 2;
        float fraction = gm.openMouldMaxTimer > 0 ? gm.openMouldTimer / gm.openMouldMaxTimer : 1.0f;
        // The release is seen a frame after it is fed: let go one frame early.
        float step = gm.openMouldMaxTimer > 0 ? deltaTime / gm.openMouldMaxTimer : 0.0f;
        if (!isFingerDown && fraction + step < target)
            Press();
        else if (isFingerDown && fraction + step >= target)
            Release();
        return;
    }
    case GamePhase::AddCuiPi:
    {
        engine::GameObject* edge = engine::GameObject::Find("g1");
        engine::GameObject* line = gm.popsicle ? gm.popsicle->targetLine : nullptr;
        TapPanel* panel = gm.tapPanel ? gm.tapPanel->GetComponent<TapPanel>() : nullptr;
        // Each press that ends without reaching the line counts; a dip that cannot get there (no scene
        // to lower the popsicle into) is ended with the done button, as a player would.
        if (!edge || !line || dipPresses >= 3)
        {
            if (isFingerDown) Release();
            dipWait += deltaTime;
            if (dipWait < 0.5f) return;
            if (!(panel && Tap(panel->toAddCuiPiBtn))) gm.AddCuiPiFinish_();
            return;
        }
        if (!isFingerDown)
            Press();
        else if (edge->transform()->position().y > line->transform()->position().y - 0.45f ||
                 pressTime > 6.0f)
        {
            Release();
            ++dipPresses;
        }
        return;
    }
    default:
        break;
    }
    if (isFingerDown && gm.gp != GamePhase::AddSeasoning) Release();

    if (hud.isTasteButtonsShown && gm.gp != GamePhase::PourWater)
    {
        std::string wanted = WantedTaste(gm, gd);
        for (int i = 0; i < 3; ++i)
            if (PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(i)) == wanted)
            {
                gm.ChooseWaterButtonOnClick(i);
                return;
            }
    }
    if (hud.isToAddSeasoningShown && gm.gp == GamePhase::Waiting && !hud.isTasteButtonsShown &&
        !gm.IsInvoking("ShowEmitterButtons"))
    {
        gm.AddSeasoning();
        return;
    }

    // The level has reached its result once the result panel has opened (and paid its coins).
    ResultPanelUI* result = ResultPanelUI::instance;
    if (!isResultReached && gm.isFinishing && result && result->gameObject()->activeInHierarchy())
    {
        isResultReached = true;
        played.push_back({TargetFoodName(gm.curTargetFood), gm.levelData->id,
                          PreferenceStore::GetInt(G::GAME_RESULT_STAR, 0), 0});
    }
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
        isNextPressed = true;
}
