// The built-in player's taiyaki: the right mould, the batter then the filling (and the batter again), each
// pour held just past its time, the to-toppings button (which closes the pan), then the bake let go in
// the middle of its perfect window.
#include "data/Enums.h"
#include "data/G.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/GameManager.h"
#include "level/autoplay/AutoPlayer.h"
#include "level/autoplay/DessertAutoPlay.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using engine::PreferenceStore;

namespace
{
class TaiyakiAutoPlay : public DessertAutoPlay
{
public:
    bool Play(AutoPlayer& player, GameManager& gm, float deltaTime) override;

private:
    bool isBaking = false;
    bool isFirstRelease = true;
    bool hasPressed = false;
    int framesSinceRelease = 4; // frames since the last let-go; the first press needs no wait
    std::optional<float> lastRelease;

    bool Bake(AutoPlayer& player, GameManager& gm, float deltaTime);
    bool ChooseTaste(GameManager& gm);
};

[[maybe_unused]] const bool registered =
    DessertAutoPlay::Register(TargetFood::SnapperBake, [] { return std::make_unique<TaiyakiAutoPlay>(); });

bool TaiyakiAutoPlay::Bake(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    isBaking = true;
    // Just right lies past the perfect mark and before the fail mark (or the end, when nothing burns).
    float perfectAim = (gm.openMouldPerfectValue + std::min(gm.openMouldFailValue, 1.0f)) / 2;
    float target = isFirstRelease ? AutoPlayer::ReleaseFraction(perfectAim) : perfectAim;
    float fraction = gm.openMouldMaxTimer > 0 ? gm.openMouldTimer / gm.openMouldMaxTimer : 1.0f;
    // The release is seen a frame after it is fed: let go one frame early. A target of 1 holds to the end.
    float step = gm.openMouldMaxTimer > 0 ? deltaTime / gm.openMouldMaxTimer : 0.0f;
    // The first touch always comes: a bake with no time to run is judged at once. The game judges a let-go
    // on a later frame: press again only when that has passed and judged nothing.
    ++framesSinceRelease;
    if (!player.IsFingerDown() && (fraction + step < target || !hasPressed) && framesSinceRelease > 3)
    {
        player.Press();
        hasPressed = true;
    }
    else if (player.IsFingerDown() && target < 1 && fraction + step >= target)
    {
        player.Release();
        lastRelease = fraction + step;
        framesSinceRelease = 0;
        isFirstRelease = false;
    }
    return true;
}

bool TaiyakiAutoPlay::ChooseTaste(GameManager& gm)
{
    if (!gm.stageHud.isTasteButtonsShown || gm.gp == GamePhase::PourWater || !gm.levelData) return false;
    // Batter, filling, batter: the third region's batter is picked again by the stage itself.
    int index = std::clamp(gm.curEmitterIndex, 0, 2);
    int id = index == 1 ? gm.levelData->tasteIn : gm.levelData->tasteOut;
    TasteBase* wanted = G::dc.gd->FindTaste(gm.curWaterType, id);
    if (!wanted) return false;
    for (int i = 0; i < 3; ++i)
        if (PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(i)) == wanted->tasteName)
        {
            gm.ChooseWaterButtonOnClick(i);
            return true;
        }
    return false;
}

bool TaiyakiAutoPlay::Play(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    // The bake has been judged once its phase is left: by the let-go, or by the bake time running out.
    if (isBaking && gm.gp != GamePhase::Freezing)
    {
        isBaking = false;
        player.NoteTiming("bake", player.IsFingerDown() ? std::nullopt : lastRelease);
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
    case GamePhase::Freezing:
        return Bake(player, gm, deltaTime);
    default:
        break;
    }
    if (player.IsFingerDown()) player.Release();
    if (ChooseTaste(gm)) return true;
    // After the last pour the to-toppings button closes the pan (the taiyaki takes no toppings).
    if (gm.stageHud.isToAddSeasoningShown && gm.gp == GamePhase::Waiting &&
        !gm.stageHud.isTasteButtonsShown && !gm.IsInvoking("ShowEmitterButtons"))
    {
        gm.AddSeasoning();
        return true;
    }
    return false;
}
} // namespace
