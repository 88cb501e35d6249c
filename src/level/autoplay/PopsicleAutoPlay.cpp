// The built-in player's popsicle: the right mould and tastes, each pour held to its time, toppings, the
// freezing let go inside its window, the dip to its line.
#include "data/Enums.h"
#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/GameManager.h"
#include "level/autoplay/AutoPlayer.h"
#include "level/autoplay/DessertAutoPlay.h"
#include "popsicle/PopsicleSetting.h"
#include "ui/TapPanel.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::PreferenceStore;

namespace
{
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

class PopsicleAutoPlay : public DessertAutoPlay
{
public:
    bool Play(AutoPlayer& player, GameManager& gm, float deltaTime) override;

private:
    int dipPresses = 0;
    float dipWait = 0;
    bool isFreezing = false;
    bool isFirstRelease = true;
    std::optional<float> lastRelease;
    int framesSinceRelease = 100;

    bool Freeze(AutoPlayer& player, GameManager& gm, float deltaTime);
    bool Dip(AutoPlayer& player, GameManager& gm, float deltaTime);
};

[[maybe_unused]] const bool registered =
    DessertAutoPlay::Register(TargetFood::Popsicle, [] { return std::make_unique<PopsicleAutoPlay>(); });

bool PopsicleAutoPlay::Freeze(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    isFreezing = true;
    // The perfect window runs from the perfect mark to the back good mark: aim at its middle.
    float perfectAim = (gm.openMouldPerfectValue + gm.openMouldBackGoodValue) / 2;
    float target = isFirstRelease ? AutoPlayer::ReleaseFraction(perfectAim) : perfectAim;
    float fraction = gm.openMouldMaxTimer > 0 ? gm.openMouldTimer / gm.openMouldMaxTimer : 1.0f;
    // The release is seen a frame after it is fed: let go one frame early. A target of 1 holds to the end.
    float step = gm.openMouldMaxTimer > 0 ? deltaTime / gm.openMouldMaxTimer : 0.0f;
    // The game judges a let-go on a later frame: press again only when that has passed and judged nothing.
    ++framesSinceRelease;
    if (!player.IsFingerDown() && fraction + step < target && framesSinceRelease > 3)
        player.Press();
    else if (player.IsFingerDown() && target < 1 && fraction + step >= target)
    {
        player.Release();
        lastRelease = fraction + step;
        framesSinceRelease = 0;
        isFirstRelease = false;
    }
    return true;
}

bool PopsicleAutoPlay::Dip(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    engine::GameObject* edge = gm.g1;
    engine::GameObject* line = gm.popsicle ? gm.popsicle->targetLine : nullptr;
    TapPanel* panel = gm.tapPanel ? gm.tapPanel->GetComponent<TapPanel>() : nullptr;
    // Each press that ends without reaching the line counts; a dip that cannot get there (no scene
    // to lower the popsicle into) is ended with the done button, as a player would.
    if (!edge || !line || dipPresses >= 3)
    {
        if (player.IsFingerDown()) player.Release();
        dipWait += deltaTime;
        if (dipWait < 0.5f) return true;
        if (!(panel && AutoPlayer::Tap(panel->toAddCuiPiBtn))) gm.AddCuiPiFinish_();
        return true;
    }
    if (!player.IsFingerDown())
        player.Press();
    else if (edge->transform()->position().y > line->transform()->position().y - 0.45f ||
             player.PressTime() > 6.0f)
    {
        player.Release();
        ++dipPresses;
    }
    return true;
}

bool PopsicleAutoPlay::Play(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    // The freezing has been judged once its phase is left: by the let-go, or by the timer running out
    // under a finger still down.
    if (isFreezing && gm.gp != GamePhase::Freezing)
    {
        isFreezing = false;
        player.NoteTiming("freezing", player.IsFingerDown() ? std::nullopt : lastRelease);
    }

    switch (gm.gp)
    {
    case GamePhase::StartOpenMould:
        player.TapScreen();
        return true;
    case GamePhase::ChooseModel:
        if (ChooseWantedMould(gm)) return true;
        break;
    case GamePhase::PourWater:
        HoldPourToItsTime(player, gm);
        return true;
    case GamePhase::AddSeasoning:
        if (!player.IsFingerDown()) player.Press();
        return true;
    case GamePhase::Freezing:
        return Freeze(player, gm, deltaTime);
    case GamePhase::AddCuiPi:
        return Dip(player, gm, deltaTime);
    default:
        break;
    }
    if (player.IsFingerDown()) player.Release();

    return ChooseTasteOrGoOn(gm);
}
} // namespace

bool DessertAutoPlay::ChooseWantedMould(GameManager& gm)
{
    if (!gm.stageHud.isModelButtonsShown) return false;
    for (int i = 0; i < 3; ++i)
        if (PreferenceStore::GetInt(G::GAME_MODEL_ID + std::to_string(i), 0) == gm.levelData->modelId)
        {
            gm.ChooseModelButtonOnClick(i);
            return true;
        }
    return false;
}

void DessertAutoPlay::HoldPourToItsTime(AutoPlayer& player, GameManager& gm)
{
    size_t i = static_cast<size_t>(std::max(0, gm.curEmitterIndex));
    float t = i < gm.EmitterTimes.size() ? gm.EmitterTimes[i] : 0.0f;
    if (!player.IsFingerDown() && gm.pourTime <= t)
        player.Press();
    else if (player.IsFingerDown() && gm.pourTime > t)
        player.Release();
}

bool DessertAutoPlay::ChooseTasteOrGoOn(GameManager& gm)
{
    GameManager::StageHud& hud = gm.stageHud;
    if (hud.isTasteButtonsShown && gm.gp != GamePhase::PourWater && G::dc.gd)
    {
        std::string wanted = WantedTaste(gm, *G::dc.gd);
        for (int i = 0; i < 3; ++i)
            if (PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(i)) == wanted)
            {
                gm.ChooseWaterButtonOnClick(i);
                return true;
            }
    }
    if (hud.isToAddSeasoningShown && gm.gp == GamePhase::Waiting && !hud.isTasteButtonsShown &&
        !gm.IsInvoking("ShowEmitterButtons"))
    {
        gm.AddSeasoning();
        return true;
    }
    return false;
}
