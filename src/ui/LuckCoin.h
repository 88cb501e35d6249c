#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

class LuckPanel;

/// One coin of a wheel prize: it shows a random quarter of the four-coin picture, bursts out of the prize
/// to a point near it, waits a moment and flies to the balance, which it then refreshes.
class LuckCoin : public engine::Component
{
public:
    engine::Vector2 endPos;
    engine::Component* coinText = nullptr; // not used
    LuckPanel* lp = nullptr;

    static constexpr float kDelay = 0.5f;
    static constexpr float kBurstRadius = 150;

    void Start() override;

private:
    engine::Routine Fly();
    void SetVisible(bool isVisible);
    void Place(engine::Vector2 p);
};
