#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/input/Clickable.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Signal.h"

namespace engine
{
class Graphic;

/// A pressable interface element: a tap (press and release over it) runs its click actions. While
/// pressed it shrinks a little and its graphic darkens; when not interactable it greys out and ignores
/// taps. The press look runs on real time, so it works while the game is paused.
class Button : public Component, public Clickable, public PointerHandler
{
public:
    Signal<> onClick;
    Graphic* targetGraphic = nullptr;
    float pressScale = 0.92f;
    float pressDuration = 0.08f;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    /// Interactable here and in every opacity group above.
    bool IsInteractable() const;
    bool isPressed() const { return isPressed_; }

    // Clickable
    bool CanClick() const override;
    void Click() override;
    // PointerHandler
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Deserialize(ComponentReader& reader) override;

private:
    void ApplyTint();
    bool interactable_ = true;
    bool isPressed_ = false;
    float pressT_ = 0; // 0 released .. 1 fully pressed
    float appliedT_ = 0;
    Vector3 restScale_{1, 1, 1};
};
} // namespace engine
