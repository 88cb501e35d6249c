/*
 * Turns pointer presses into a shrink-and-tint look and taps into onClick. The pointer handlers
 * flip isPressed_ and retint at once, while Update eases the scale towards that state over the
 * following frames, measured against restScale_. Click can be called directly or through
 * OnPointerClick and checks interactability itself, so both routes obey the same rule.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine
{
REGISTER_COMPONENT(Button)

void Button::Awake()
{
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    restScale_ = transform()->localScale();
    ApplyTint();
}

void Button::SetInteractable(bool v)
{
    interactable_ = v;
    // Ends a press in progress, so Update eases the scale back without waiting for a pointer-up.
    if (!v && isPressed_) isPressed_ = false;
    ApplyTint();
}

// Walks from this object to the top of the tree. A group's own interactable flag is tested before
// its ignoreParentGroups, so a blocking group still blocks even if it cuts off those above it.
bool Button::IsInteractable() const
{
    if (!interactable_) return false;
    for (const Transform* t = transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
        {
            if (!g->isActiveAndEnabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

bool Button::CanClick() const
{
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    // A tap on its centre must reach it (not be covered by another element).
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    UISystem::Layout();
    Rect r = rt->WorldRect();
    Graphic* hit = UISystem::RaycastAt(r.center());
    // A hit on a child graphic, such as a label, counts as a hit on the button.
    return hit && (hit->transform() == transform() || hit->transform()->IsChildOf(transform()));
}

void Button::Click()
{
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&)
{
    if (!IsInteractable()) return;
    // The rest scale is taken only when fully released. Pressing again halfway through the return
    // would otherwise store a shrunk scale (0.96 with pressScale 0.92) as the new rest.
    if (!isPressed_ && pressT_ == 0) restScale_ = transform()->localScale();
    isPressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&)
{
    isPressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&)
{
    Click();
}

void Button::OnDisable()
{
    // Puts the rest scale back in one step instead of easing, and the zeroed progress lets the
    // next press start from rest.
    if (pressT_ > 0 && transform()) transform()->SetLocalScale(restScale_);
    isPressed_ = false;
    pressT_ = appliedT_ = 0;
}

void Button::Update()
{
    float target = isPressed_ ? 1.0f : 0.0f;
    // Once the target is reached and applied the scale is left alone, so other code may animate it
    // between presses.
    if (pressT_ == target && appliedT_ == target) return;
    // With 0.08 s and a 0.016 s frame the step is 0.2, so a full press takes about five frames; a
    // duration of zero or less finishes in one.
    float step = pressDuration > 0 ? Time::unscaledDeltaTime / pressDuration : 1.0f;
    pressT_ = Maths::MoveTowards(pressT_, target, step);
    float k = 1.0f + (pressScale - 1.0f) * pressT_;
    transform()->SetLocalScale(restScale_ * k);
    appliedT_ = pressT_;
}

void Button::ApplyTint()
{
    if (!targetGraphic) return;
    // The disabled colour wins over the pressed one.
    targetGraphic->stateTint = !interactable_ ? disabledColor : (isPressed_ ? pressedColor : Color::white());
}

void Button::Deserialize(ComponentReader& r)
{
    r.Read("interactable", interactable_);
    r.Read("pressScale", pressScale);
    r.Read("pressDuration", pressDuration);
    r.Read("pressedColor", pressedColor);
    r.Read("disabledColor", disabledColor);
    r.Ref("targetGraphic", targetGraphic);
}
} // namespace engine
