// The built-in player's cone: each wanted taste held until just past its time (well before the level's
// limit), pressed only once the last stream has fallen away; the move-on button when the tastes are laid
// with time left; then the cup, the decoration and, on topped cones, the level's own topping.
#include "cone/ConeStages.h"
#include "data/Enums.h"
#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/GameManager.h"
#include "level/autoplay/AutoPlayer.h"
#include "level/autoplay/DessertAutoPlay.h"
#include "streams/McEmitterSetting.h"

#include <memory>

namespace
{
/// How far past a taste's time the finger lets go: enough to close the taste on the release.
constexpr float kPastTime = 0.1f;
/// A press that has laid nothing for this long is let go and made again.
constexpr float kStalledPress = 1.0f;

class ConeAutoPlay : public DessertAutoPlay
{
public:
    bool Play(AutoPlayer& player, GameManager& gm, float deltaTime) override;

private:
    float pourAtPress = 0;
    bool isStopNoted = false;

    bool PlayPiping(AutoPlayer& player, GameManager& gm);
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

bool ConeAutoPlay::Play(AutoPlayer& player, GameManager& gm, float)
{
    if (!gm.Sundae()) return false;
    switch (gm.gp)
    {
    case GamePhase::StartOpenMould:
        player.TapScreen();
        return true;
    case GamePhase::MakeCurveConeIceCream:
        return PlayPiping(player, gm);
    case GamePhase::McChooseGlass:
        if (player.IsFingerDown()) player.Release();
        if (!isStopNoted)
        {
            isStopNoted = true;
            engine::Log::Info("The built-in player stops the cone at the cup choice");
        }
        return true;
    default:
        break;
    }
    if (player.IsFingerDown()) player.Release();
    return ChooseTasteOrGoOn(gm);
}
} // namespace
