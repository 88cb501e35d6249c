/*
 * Turns a held pointer into a vertical scroll offset, which is stored only as the content's
 * anchored y. A press records the pointer's y and the current scroll, and each Update while
 * dragging recomputes the offset from those two, so nothing accumulates between frames.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine
{
REGISTER_COMPONENT(ScrollRect)

void ScrollRect::Deserialize(ComponentReader& r)
{
    r.Ref("content", content);
}

float ScrollRect::MaxScroll() const
{
    auto* view = GetComponent<RectTransform>();
    if (!content || !view) return 0;
    // Content shorter than the window gives 0, so the upper bound ScrollTo passes to std::clamp
    // never falls below its lower one.
    return std::max(0.0f, content->rect().height - view->rect().height);
}

float ScrollRect::scroll() const
{
    return content ? content->anchoredPosition().y : 0.0f;
}

void ScrollRect::ScrollTo(float y)
{
    if (!content) return;
    Vector2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x, std::clamp(y, 0.0f, MaxScroll())});
}

void ScrollRect::OnPointerDown(const PointerEvent& e)
{
    isDragging_ = true;
    pressY_ = e.position.y;
    startScroll_ = scroll();
}

void ScrollRect::OnPointerUp(const PointerEvent&)
{
    isDragging_ = false;
}

void ScrollRect::OnDisable()
{
    isDragging_ = false;
}

void ScrollRect::Update()
{
    if (!isDragging_) return;
    if (!Input::GetMouseButton(0))
    {
        isDragging_ = false;
        return;
    }
    // Screen pixels to canvas units: the content follows the finger.
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    float scale = canvas && canvas->rootCanvas() ? canvas->rootCanvas()->ScaleFactor() : 1.0f;
    if (scale <= 0) scale = 1.0f;
    // Pressed at 400 with scroll 50, a pointer now at 500 under scale 2 asks for 50 + 100 / 2 =
    // 100.
    ScrollTo(startScroll_ + (Input::mousePosition().y - pressY_) / scale);
}
} // namespace engine
