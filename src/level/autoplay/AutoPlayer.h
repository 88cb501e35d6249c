#pragma once

#include "engine/core/EngineSystem.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class DessertAutoPlay;
class GameManager;
class LuckPanel;
class ShopCanvas;

namespace engine
{
class Button;
}

/// The built-in player: plays levels as a good player would and goes on to the next level, until it has
/// played levelsToPlay levels. This core runs the level flow (a fresh dessert player per level, chosen
/// from the level's dessert; see DessertAutoPlay), the finger, the result and unlock panels' buttons as
/// taps once a tap could press them, the count of levels played and the dump's "autoplay" section. A pot
/// unlocked or won during the run is chosen in the shop before the next level's first tap (the level then
/// opens again as a replay); the dump's "autoplayShop" lists those visits.
class AutoPlayer : public engine::EngineSystem
{
public:
    /// Levels to play; 0 leaves the game to the player.
    static inline int levelsToPlay = 0;
    /// Where every timing stage's first let-go comes, as a fraction (0, 1] of the stage's timer; 1 holds
    /// to the end. Unset, each stage aims at its perfect window.
    static inline std::optional<float> releaseFraction;

    /// The fraction of a timing stage's timer at which the first let-go comes: the chosen release when
    /// there is one, else perfectAim (the middle of that stage's perfect window).
    static float ReleaseFraction(float perfectAim) { return releaseFraction.value_or(perfectAim); }
    /// The same as a time into a stage whose timer is timer seconds.
    static float ReleaseTime(float timer, float perfectAim) { return ReleaseFraction(perfectAim) * timer; }

    struct Timing
    {
        std::string stage;
        std::optional<float> release; // fraction of the timer at the let-go; none when held to the end
        std::string title;            // the rating picture the stage showed
    };
    struct Entry
    {
        std::string dessert;
        int recipe = 0;
        int stars = 0;
        int coins = 0;
        std::vector<Timing> timings;
    };
    static const std::vector<Entry>& Played() { return played; }
    /// True once levelsToPlay levels have been played to their end.
    static bool IsFinished()
    {
        return levelsToPlay > 0 && static_cast<int>(played.size()) >= levelsToPlay && isNextPressed;
    }
    static nlohmann::json DumpSection();
    static nlohmann::json ShopDumpSection();
    /// The dump's sections as they stood when the last level was left (its continue just pressed, before
    /// the next level's scene replaced it), so a finished run reports the level it played; null before.
    static const nlohmann::json& LastLevelSections() { return lastLevelSections; }
    static void Reset();

    AutoPlayer();
    ~AutoPlayer() override;
    void Update(float deltaTime) override;
    void OnSceneLoaded(engine::Scene& scene) override;

    // The finger, for the dessert players: one press at the middle of the screen.
    void Press();
    void Release();
    /// Presses now and lets go on the next frame (which the core spends on the let-go).
    void TapScreen();
    bool IsFingerDown() const { return isFingerDown; }
    /// Seconds the finger has been down.
    float PressTime() const { return pressTime; }
    /// Presses a button as a tap would, when a tap could press it now.
    static bool Tap(engine::Button* button);
    /// Records a judged timing stage of the level being played, with the rating title it shows now.
    void NoteTiming(const std::string& stage, std::optional<float> release);

private:
    static inline std::vector<Entry> played;
    static inline bool isNextPressed = false;
    static inline nlohmann::json lastLevelSections;
    // Pots unlocked so far (their picture names), and those still to choose in the shop.
    static inline std::vector<std::string> knownPots;
    static inline bool isPotListKnown = false;
    static inline std::vector<std::string> pendingPots;
    static inline nlohmann::json shopVisits = nlohmann::json::array();

    GameManager* level = nullptr;
    std::unique_ptr<DessertAutoPlay> dessert;
    std::vector<Timing> timings;
    bool isSceneLoaded = false;
    int coinsAtStart = 0;
    bool isFingerDown = false;
    bool isTapPending = false;
    bool isResultReached = false;
    bool isContinuePressed = false;
    // How long the rate prompt's panel has been up; it is answered once it has popped in.
    float promptShownFor = 0;
    static constexpr float kPromptReadTime = 1.0f;
    // The wheel: how long the prize (or the way out) has been up, and the spin stage whose advertisement
    // was tried.
    float prizeShownFor = 0;
    float noThanksFor = 0;
    int wheelStage = 0;
    static constexpr float kPrizeLookTime = 3.0f;
    float pressTime = 0;

    void StartLevel(GameManager& gm);
    void NotePots();
    bool OpenShop();
    void PlayShop(ShopCanvas& shop);
    void Play(GameManager& gm, float deltaTime);
    void PlayPanels(GameManager& gm);
    void PlayWheel(LuckPanel& wheel, float deltaTime);
};
