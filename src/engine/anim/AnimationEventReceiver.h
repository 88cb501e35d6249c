#pragma once

#include <string_view>

namespace engine
{
/// A component that wants the events of the clips its object's Animator or Animation plays
/// ({"time": 0.9, "function": "ShowEatFood"} calls OnAnimationEvent("ShowEatFood")).
class AnimationEventReceiver
{
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view function) = 0;
};
} // namespace engine
