#pragma once

namespace sweetshop
{
/// The desktop pause: Escape stops the game's time (time scale 0, as during an advertisement) and shows
/// a panel with Resume and Quit; Escape or Resume goes on where it stopped, Quit ends the run as closing
/// the window does. It lives in the persistent scene, over every other canvas.
struct PauseMenu
{
    /// Adds the pause to the running engine (once, after the first scene is loaded).
    static void Install();
    static bool isPaused();
    /// True once Quit was pressed: the runner's loop ends and the game shuts down in order.
    static bool quitAsked();
};
} // namespace sweetshop
