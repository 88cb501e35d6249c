// The built-in player's sundae: each wanted taste held 3.3 s, the level's own bottle shaken until its steps
// run out, 3.2 s of stirring, then the level's cup and decoration and a tap at the timing bar's aim.
#include "data/Enums.h"
#include "data/G.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/GameManager.h"
#include "level/autoplay/AutoPlayer.h"
#include "level/autoplay/CupAutoPlay.h"
#include "level/autoplay/DessertAutoPlay.h"
#include "sundae/SundaeStages.h"

#include <memory>
#include <string>

using engine::PreferenceStore;

namespace
{
// Compared with the finger's own press time, not with the amount poured, so every taste gets the
// same hold whatever its entry in EmitterTimes.
constexpr float kTasteHold = 3.3f;
// Limits when a new press may start; reaching it does not lift a finger that is already down.
constexpr float kStirHold = 3.2f;

class SundaeAutoPlay : public DessertAutoPlay
{
public:
    bool Play(AutoPlayer& player, GameManager& gm, float deltaTime) override;

private:
    // Seconds the finger has been down during McShaking, summed over separate presses. It is never
    // reset, which works because each level gets a fresh player.
    float stirred = 0;
    CupAutoPlay cupPlay;

    /// The shelf slot holding the level's own topping, or -1.
    static int OwnBottle(GameManager& gm);
};

[[maybe_unused]] const bool registered =
    DessertAutoPlay::Register(TargetFood::McFlurry, [] { return std::make_unique<SundaeAutoPlay>(); });

int SundaeAutoPlay::OwnBottle(GameManager& gm)
{
    const McSeasonings* own = G::dc.gd ? G::dc.gd->mcSeasoningDict.Get(gm.levelData->seasoningId) : nullptr;
    for (size_t k = 0; k < gm.curSeasoningBottles.size(); ++k)
        if (engine::GameObject* b = gm.curSeasoningBottles[k])
            if (own && SundaeStages::BottleName(b->name) == own->seasoningBottleName)
                return static_cast<int>(k);
    return -1;
}

bool SundaeAutoPlay::Play(AutoPlayer& player, GameManager& gm, float deltaTime)
{
    SundaeStages* stages = gm.Sundae();
    if (!stages) return false;
    switch (gm.gp)
    {
    case GamePhase::StartOpenMould:
        player.TapScreen();
        return true;
    case GamePhase::PourWater:
        // The pourTime test blocks a second press once this region's time has passed, while the
        // release below depends on the hold alone.
        if (!player.IsFingerDown() && gm.pourTime <= gm.EmitterTimes[static_cast<size_t>(gm.curEmitterIndex)])
            player.Press();
        else if (player.IsFingerDown() && player.PressTime() >= kTasteHold)
            player.Release();
        return true;
    case GamePhase::AddMcSeasoning:
        if (!gm.curMcSeasoningBottle)
        {
            if (int slot = OwnBottle(gm); slot >= 0) stages->SelectBottle(slot);
            return true;
        }
        // Nothing lets go in this phase, so the finger can still be down when McShaking begins,
        // and that hold then counts as stirring.
        if (gm.isSelectMcBottle && !player.IsFingerDown()) player.Press();
        return true;
    case GamePhase::McShaking:
        if (!player.IsFingerDown() && stirred < kStirHold) player.Press();
        if (player.IsFingerDown()) stirred += deltaTime;
        return true;
    default:
        break;
    }
    if (G::dc.gd && gm.levelData)
    {
        // The order matters: CupAutoPlay::Aim averages entries 1 and 2, so marks of 0.5 and 0.6
        // there give an aim of 0.55.
        const std::array<float, 4> limits = {gm.openMouldFrontGoodValue, gm.openMouldPerfectValue,
                                             gm.openMouldBackGoodValue, gm.openMouldEndBackGoodValue};
        // Must come before cupPlay.Play, which returns true for McChooseGlass and so would skip
        // the release further down.
        if (player.IsFingerDown() && gm.gp == GamePhase::McChooseGlass) player.Release();
        if (cupPlay.Play(player, gm.gp, gm.curTargetFood, *gm.levelData, *G::dc.gd, limits)) return true;
    }
    // A finger held on entering Waiting stays down; other phases that get this far lift it.
    if (player.IsFingerDown() && gm.gp != GamePhase::Waiting) player.Release();
    return ChooseTasteOrGoOn(gm);
}
} // namespace
