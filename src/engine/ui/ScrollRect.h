#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine
{
class RectTransform;

/// A page taller than its window: a press on it (or on a child that takes no press itself) and a move of
/// the pointer while held slide its content up and down by as much, kept between the content's top and
/// its end. The content is anchored at the top; its anchored y is how far it has scrolled.
class ScrollRect : public Component, public PointerHandler
{
public:
    RectTransform* content = nullptr;

    /// How far the content can scroll: its height beyond the window, in canvas units.
    float MaxScroll() const;
    /// Scrolls to y (clamped), as a drag would.
    void ScrollTo(float y);
    float scroll() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Update() override;
    void OnDisable() override;
    void Deserialize(ComponentReader& reader) override;

private:
    bool isDragging_ = false;
    float pressY_ = 0;      // screen pixels
    float startScroll_ = 0; // canvas units
};
} // namespace engine
