#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace engine
{
class Button;
class GameObject;
} // namespace engine

/// The rate-the-game prompt: at the listed levels it holds the first "next level" press back and asks the
/// player to rate the game; either answer lets the next press through for the rest of this scene load.
class RateGame : public engine::Component
{
public:
    engine::GameObject* rateGame = nullptr; // the prompt panel
    engine::Button* goBtn = nullptr;
    engine::Button* cancelBtn = nullptr;
    // Fresh with every load of the level scene, so a cancelled prompt asks again after a reload.
    bool isShow = true;
    // Store identifiers kept with the prompt's content; the game opens the store page address instead.
    std::string appleId;
    std::string googleId;

    /// The prompt of the current level scene's HUD, or nullptr.
    static RateGame* Current();

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;

    /// True when the prompt takes this "next level" press (and shows itself half a second later).
    bool IsDisplayPanel();
    void OnRateGame();
    void CancelBtnOnClick();
    void GoRateGameBtnOnClick();
    void OpenUrl();

    /// True while the prompt holds a press back and waits for an answer.
    bool IsHolding() const;
    /// Runs once the player answers; used where a held-back call has no button left to press again.
    void ThenContinue(std::function<void()> action) { afterAnswer_ = std::move(action); }

    static constexpr float kShowDelay = 0.5f;

private:
    void Wire();
    void Answered();
    bool wired_ = false;
    std::function<void()> afterAnswer_;
};
