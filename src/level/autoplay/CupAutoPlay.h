#pragma once

#include "data/Enums.h"

#include <array>
#include <optional>

class AutoPlayer;
class GameData;
struct LevelData;

/// The built-in player's end of a sundae or cone: the level's cup and decoration from the HUD's rows,
/// then a tap when the bar's arrow reaches the aim (the middle of the perfect zone, or the chosen
/// --autoplay-release fraction of the bar). Both cream desserts' players hold one.
class CupAutoPlay
{
public:
    /// Plays one frame of the phase; true when the phase is one of these steps.
    bool Play(AutoPlayer& player, GamePhase phase, TargetFood food, const LevelData& level,
              const GameData& gd, const std::array<float, 4>& limits);

    /// The bar position the tap aims at: the middle of the perfect zone (perfect to back good) unless a
    /// release fraction is chosen.
    static float Aim(const std::array<float, 4>& limits);
    /// Whether a tap now lands at the aim: the arrow, moving from previous to current, would pass the aim
    /// before the next frame (a tap is seen a frame after it is made).
    static bool IsTapDue(float previous, float current, float aim);

private:
    bool isGlassPressed = false;
    bool isSpoonPressed = false;
    bool isTapped = false;
    std::optional<float> lastPercent;
    /// Where the tap stopped the arrow, noted once the tap has been judged and its title shown.
    std::optional<float> tappedPercent;
};
