#pragma once

#include "engine/core/EngineSystem.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class GameManager;

/// The built-in player: plays levels as a good player would (the right mould and tastes, each pour held
/// to its time, the freezing released inside the perfect window, the dip to its line) and goes on to the
/// next level, until it has played levelsToPlay levels. It presses the screen through the input like a
/// finger, the choice rows through the driver's operations they are bound to, and the result and unlock
/// panels' buttons as taps once a tap could press them.
class AutoPlayer : public engine::EngineSystem
{
public:
    /// Levels to play; 0 leaves the game to the player.
    static inline int levelsToPlay = 0;

    struct Entry
    {
        std::string dessert;
        int recipe = 0;
        int stars = 0;
        int coins = 0;
    };
    static const std::vector<Entry>& Played() { return played; }
    /// True once levelsToPlay levels have been played to their end.
    static bool IsFinished()
    {
        return levelsToPlay > 0 && static_cast<int>(played.size()) >= levelsToPlay && isNextPressed;
    }
    static nlohmann::json DumpSection();
    static void Reset();

    void Update(float deltaTime) override;
    void OnSceneLoaded(engine::Scene& scene) override;

private:
    static inline std::vector<Entry> played;
    static inline bool isNextPressed = false;

    GameManager* level = nullptr;
    bool isSceneLoaded = false;
    int coinsAtStart = 0;
    bool isFingerDown = false;
    bool isResultReached = false;
    bool isContinuePressed = false;
    int dipPresses = 0;
    float dipWait = 0;
    float pressTime = 0;

    void StartLevel(GameManager& gm);
    void Play(GameManager& gm, float deltaTime);
    void Press();
    void Release();
    bool isTapPending = false;
};
