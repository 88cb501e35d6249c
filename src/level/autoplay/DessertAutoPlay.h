#pragma once

#include "data/Enums.h"

#include <functional>
#include <memory>

class AutoPlayer;
class GameManager;

/// One dessert's part of the built-in player: the stages between the level's start and its result panel.
/// The core (AutoPlayer) owns the level flow, the finger, the result and unlock panels and the counting;
/// a dessert player is made fresh for each level, so whatever it keeps is that level's.
///
/// To add one, write a file under src/level/autoplay/ that derives from DessertAutoPlay and registers it
/// for its dessert from a static initialiser:
///
///     [[maybe_unused]] const bool registered = DessertAutoPlay::Register(
///         TargetFood::SnapperBake, [] { return std::make_unique<TaiyakiAutoPlay>(); });
///
/// A timing stage (hold, then let go inside a window) takes its first let-go from
/// AutoPlayer::ReleaseFraction(perfectAim) so that --autoplay-release reaches every dessert alike; when
/// that let-go judges nothing, the player goes on as a good player (at the perfect aim). Report each
/// judged timing stage with AutoPlayer::NoteTiming so the dump shows where it was let go.
class DessertAutoPlay
{
public:
    using Factory = std::function<std::unique_ptr<DessertAutoPlay>()>;

    virtual ~DessertAutoPlay() = default;

    /// Plays one frame of the level's stages. Returns true when it acted this frame (pressed, let go,
    /// chose a button); false leaves the frame to the core, which then looks after the result panel. The
    /// finger is the core's: Press, Release, TapScreen, IsFingerDown, PressTime.
    virtual bool Play(AutoPlayer& player, GameManager& gm, float deltaTime) = 0;

    /// Makes the player for a dessert's levels. Returns true so it can initialise a static.
    static bool Register(TargetFood food, Factory make);
    /// The player of a dessert's levels; a dessert without one of its own is played by the popsicle's,
    /// whose steps (mould, tastes, pour, hold, dip) the other desserts began with.
    static std::unique_ptr<DessertAutoPlay> Make(TargetFood food);

protected:
    /// Between pours: presses the taste button holding the taste the current region wants, or, once the
    /// pours are done, goes on to the toppings. Returns true when it pressed something.
    static bool ChooseTasteOrGoOn(GameManager& gm);
    /// With the mould row shown: presses the mould the order wants. Returns true when it pressed it.
    static bool ChooseWantedMould(GameManager& gm);
    /// During a pour: holds the finger down until the current taste's time has passed, then lets go.
    static void HoldPourToItsTime(AutoPlayer& player, GameManager& gm);
};
