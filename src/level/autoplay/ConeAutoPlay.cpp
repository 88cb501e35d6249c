// The built-in player's cone: each wanted taste held until just past its time (well before the level's
// limit), pressed only once the last stream has fallen away; the move-on button when the tastes are laid
// with time left; then the cup, the decoration and, on topped cones, the level's own topping shaken 1.5 s
// before the to-shake button.
#include "cone/ConeStages.h"
#include "data/Enums.h"
#include "data/G.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "level/GameManager.h"
#include "level/autoplay/AutoPlayer.h"
#include "level/autoplay/CupAutoPlay.h"
#include "level/autoplay/DessertAutoPlay.h"
#include "streams/McEmitterSetting.h"
#include "ui/TapPanel.h"

#include <array>
#include <memory>

namespace
{
/// How far past a taste's time the finger lets go: enough to close the taste on the release.
constexpr float kPastTime = 0.1f;
/// A press that has laid nothing for this long is let go and made again.
constexpr float kStalledPress = 1.0f;
/// How long a topped cone's own topping is shaken before the to-shake button.
constexpr float kToppingHold = 1.5f;

class ConeAutoPlay : public DessertAutoPlay
{
public:
    bool Play(AutoPlayer& player, GameManager& gm, float deltaTime) override;

private:
    float pourAtPress = 0;
    float shaken = 0;
    bool isShakeDone = false;
    CupAutoPlay cupPlay;

    bool PlayPiping(AutoPlayer& player, GameManager& gm);
    bool PlayToppings(AutoPlayer& player, GameManager& gm, float deltaTime);
    /// The shelf slot holding the level's own topping, or -1.
    static int OwnBottle(GameManager& gm);
};

[[maybe_unused]] const bool registered =
    DessertAutoPlay::Register(TargetFood::ConeIceCream, [] { return std::make_unique<ConeAutoPlay>(); });

bool ConeAutoPlay::PlayPiping(AutoPlayer& player, GameManager& gm)
{
    const size_t i = static_cast<size_t>(gm.curEmitterIndex);
    const float t = i < gm.EmitterTimes.size() ? gm.EmitterTimes[i] : 0.0f;
    McEmitterSetting* machine = ConeStages::Machine();
    if (!player.IsFingerDown())
    {
        // A press while the last stream still falls lays nothing: wait until it has gone.
        if (gm.pourTime <= t + kPastTime && !(machine && machine->IsDropping()))
        {
            player.Press();
            pourAtPress = gm.pourTime;
        }
        return true;
    }
    const bool isStalled =
        player.PressTime() > kStalledPress && gm.pourTime == pourAtPress && gm.isFollowEndPosition;
    if (gm.pourTime > t + kPastTime || isStalled) player.Release();
    return true;
}

int ConeAutoPlay::OwnBottle(GameManager& gm)
{
    const McSeasonings* own = G::dc.gd ? G::dc.gd->mcSeasoningDict.Get(gm.levelData->seasoningId) : nullptr;
    for (size_t k = 0; k < gm.curSeasoningBottles.size(); ++k)
        if (engine::GameObject* b = gm.curSeasoningBottles[k])
            if (own && SundaeStages::BottleName(b->name) == own->seasoningBottleName)
                return static_cast<int>(k);
    return -1;
}

bool ConeAutoPlay::PlayToppings(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    if (!gm.curMcSeasoningBottle)
    {
        // A level whose own topping is not on the shelf still tops with the first bottle.
        const int slot = OwnBottle(gm);
        gm.Sundae()->SelectBottle(slot >= 0 ? slot : 0);
        return true;
    }
    if (!gm.isSelectMcBottle) return true;
    if (!isShakeDone)
    {
        if (!player.IsFingerDown()) player.Press();
        shaken += deltaTime;
        if (shaken >= kToppingHold)
        {
            player.Release();
            isShakeDone = true;
        }
        return true;
    }
    TapPanel* hud = TapPanel::instance;
    if (!(hud && hud->toShakeBtn && AutoPlayer::Tap(hud->toShakeBtn))) gm.ChooseToShakeBtn();
    return true;
}

bool ConeAutoPlay::Play(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    if (!gm.Sundae()) return false;
    switch (gm.gp)
    {
    case GamePhase::StartOpenMould:
        player.TapScreen();
        return true;
    case GamePhase::MakeCurveConeIceCream:
        return PlayPiping(player, gm);
    case GamePhase::AddMcSeasoning:
        return PlayToppings(player, gm, deltaTime);
    default:
        break;
    }
    if (G::dc.gd && gm.levelData)
    {
        const std::array<float, 4> limits = {gm.openMouldFrontGoodValue, gm.openMouldPerfectValue,
                                             gm.openMouldBackGoodValue, gm.openMouldEndBackGoodValue};
        if (player.IsFingerDown() && gm.gp == GamePhase::McChooseGlass) player.Release();
        if (cupPlay.Play(player, gm.gp, gm.curTargetFood, *gm.levelData, *G::dc.gd, limits)) return true;
    }
    if (player.IsFingerDown()) player.Release();
    return ChooseTasteOrGoOn(gm);
}
} // namespace
