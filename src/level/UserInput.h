#pragma once

#include "engine/core/Vector.h"

#include <functional>

/// Turns the first finger (or, without fingers, the left mouse button) into four callbacks: start, move,
/// stationary and end, each given the screen position in pixels. Any callback may be absent.
class UserInput
{
public:
    using Callback = std::function<void(engine::Vector2)>;

    Callback controlStart;
    Callback controlMove;
    Callback controlStationary;
    Callback controlEnd;
    /// Mouse movement in pixels below which a held press counts as stationary.
    float threshold = 1.0f;

    UserInput(Callback start, Callback move, Callback end);
    UserInput(Callback start, Callback move, Callback stationary, Callback end);

    /// Reads the input once; called once per frame. With ignoreGUI false, input over interface elements
    /// is left to the interface.
    void UserControl(bool ignoreGUI);
    engine::Vector2 GetScreenPos() const { return screenPos; }
    /// A finger touches, or (without fingers) the left mouse button is held.
    static bool IsTouching();

private:
    static void Call(const Callback& callback, engine::Vector2 p)
    {
        if (callback) callback(p);
    }

    engine::Vector2 screenPos;
    engine::Vector3 prevPos;
    bool moving = false;
};
