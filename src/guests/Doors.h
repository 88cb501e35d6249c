#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine
{
class Image;
}

/// Two interface door panels that slide apart (Open) or together (Close), speeding up as they go.
class Doors : public engine::Component
{
public:
    engine::Image* leftDoor = nullptr;
    engine::Image* rightDoor = nullptr;
    std::function<void()> callback; // run when a close finishes

    /// Seconds of one slide, and how far (interface units) each door stands from the middle when open.
    static constexpr float kSlideDuration = 1.0f;
    static constexpr float kOpenOffset = 400.0f;

    void Deserialize(engine::ComponentReader& reader) override;

    void Open();
    void Close(std::function<void()> cb);

private:
    enum class SlideEnd
    {
        Hide,
        CallbackThenHide,
        Nothing
    };
    engine::Routine Slide(engine::Image* door, float from, float to, SlideEnd end);
};
