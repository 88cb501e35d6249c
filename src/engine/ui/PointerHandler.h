#pragma once

#include "engine/core/Vector.h"

namespace engine
{
struct PointerEvent
{
    Vector2 position; // screen pixels, origin bottom-left
    int pointerId = 0;
};

/// Implemented by components that react to the pointer on interface elements. The element hit receives
/// the event, or the nearest of its parents that has a handler; the handler that got the press gets the
/// release, and a click when the release is over it too.
class PointerHandler
{
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};
} // namespace engine
