/*
 * Lays out rectangles relative to their parents through anchors, pivot and size delta. The
 * rectangle is recomputed from these on each call, while the position lives in the Transform's
 * local position; the anchored position is the difference between that and a reference point in
 * the parent. Setters therefore note the old state, change the field, restore the anchored
 * position where the reference moved, and shift the children through KeepChildrenAnchored. A
 * position read from scene data waits as pending until Awake or an earlier call applies it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine
{
REGISTER_COMPONENT(RectTransform)

Rect RectTransform::RectIn(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 sizeDelta)
{
    // The result has its origin at the pivot. For a parent 800 wide, anchors 0 to 1, size delta
    // -20 and pivot 0.5, the width is 780 and x is -390.
    Vector2 span{parent.width * (aMax.x - aMin.x), parent.height * (aMax.y - aMin.y)};
    Vector2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point in the parent from which the anchored position is measured: the pivot's fraction of
// the way between the anchors. With a parent from -400 to 400, anchors 0 to 1 and pivot 0.25 it is
// at -200.
Vector2 RectTransform::AnchorReference(const Rect& p) const
{
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {p.x + p.width * a.x, p.y + p.height * a.y};
}

// Only the direct parent counts. Without one, or without a RectTransform on it, the rectangle is
// empty and anchors have no effect on the size.
Rect RectTransform::ParentRect() const
{
    Transform* parent = transform()->parent();
    if (!parent) return {};
    if (auto* p = parent->gameObject()->GetComponent<RectTransform>()) return p->rect();
    return {};
}

Rect RectTransform::rect() const
{
    // A root canvas outside world space takes its size from the canvas, centred on the origin; its
    // own anchors, pivot and size delta are ignored.
    if (auto* c = GetComponent<Canvas>();
        c && c->isRootCanvas() && c->renderMode != CanvasRenderMode::WorldSpace)
    {
        Vector2 s = c->canvasSize();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    return RectIn(ParentRect(), anchorMin_, anchorMax_, pivot_, sizeDelta_);
}

Vector2 RectTransform::anchoredPosition() const
{
    // A pending position must be applied first, or the value returned would come from the old
    // placement. This getter can thus move the object.
    const_cast<RectTransform*>(this)->ApplyPending();
    Vector3 lp = transform()->localPosition();
    Vector2 ref = AnchorReference(ParentRect());
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    // An explicit position replaces a pending one, which could otherwise overwrite it later.
    pendingAnchored_.reset();
    Vector2 ref = AnchorReference(ParentRect());
    Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({ref.x + v.x, ref.y + v.y, lp.z});
}

void RectTransform::ApplyPending()
{
    if (!pendingAnchored_ || !gameObject()) return;
    Vector2 v = *pendingAnchored_;
    // Cleared before the check below, so a pending position is used or dropped once and never
    // retried.
    pendingAnchored_.reset();
    // Someone placed the object since it was read: their placement wins.
    if (transform()->localPosition() != pendingFromLocal_) return;
    SetAnchoredPosition(v);
}

// Local positions are relative to this pivot, so they must shift when the rectangle changes. If a
// centred parent grows from 200 to 300 wide, its left edge goes from -100 to -150, and a child
// anchored there moves by -50. The walk goes down only while rectangles change; a child of fixed
// size ends it.
void RectTransform::KeepChildrenAnchored(const Rect& before, const Rect& after)
{
    if (before == after) return;
    for (Transform* t : transform()->children())
    {
        auto* c = t->gameObject()->GetComponent<RectTransform>();
        // Nothing below such a child depends on this rectangle, because ParentRect looks no
        // further than the direct parent.
        if (!c) continue;
        c->ApplyPending();
        Vector3 lp = t->localPosition();
        Vector2 oldRef = c->AnchorReference(before), newRef = c->AnchorReference(after);
        Rect childBefore = RectIn(before, c->anchorMin_, c->anchorMax_, c->pivot_, c->sizeDelta_);
        Rect childAfter = RectIn(after, c->anchorMin_, c->anchorMax_, c->pivot_, c->sizeDelta_);
        t->SetLocalPosition({lp.x - oldRef.x + newRef.x, lp.y - oldRef.y + newRef.y, lp.z});
        c->KeepChildrenAnchored(childBefore, childAfter);
    }
}

void RectTransform::SetAnchorMin(Vector2 v)
{
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v)
{
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vector2 mn, Vector2 mx)
{
    if (mn == anchorMin_ && mx == anchorMax_) return;
    // Both values are computed from the anchors, so they have to be read before the new ones are
    // stored.
    Vector2 keep = anchoredPosition();
    Rect before = rect();
    anchorMin_ = mn;
    anchorMax_ = mx;
    SetAnchoredPosition(keep);
    KeepChildrenAnchored(before, rect());
}

// The anchored position is kept, so the rectangle itself moves: with point anchors and width 100,
// going from pivot 0.5 to 0 shifts it right by 50.
void RectTransform::SetPivot(Vector2 v)
{
    if (v == pivot_) return;
    Vector2 keep = anchoredPosition();
    Rect before = rect();
    pivot_ = v;
    SetAnchoredPosition(keep);
    KeepChildrenAnchored(before, rect());
}

// The reference point does not depend on the size, so the position needs no restoring; the
// rectangle grows around its pivot.
void RectTransform::SetSizeDelta(Vector2 v)
{
    ApplyPending();
    if (v == sizeDelta_) return;
    Rect before = rect();
    sizeDelta_ = v;
    KeepChildrenAnchored(before, rect());
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Rect p = ParentRect();
    Vector2 sd = sizeDelta_;
    // Reverses RectIn: for size 500 in a parent 800 wide with anchors 0.25 to 0.75, the delta is
    // 500 - 400 = 100.
    if (axis == Axis::Horizontal)
        sd.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

Vector2 RectTransform::offsetMin() const
{
    Rect r = rect();
    Vector2 ap = anchoredPosition();
    Rect p = ParentRect();
    Vector2 anchorPointMin{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
    Vector2 ref = AnchorReference(p);
    // Reference plus anchored position is the pivot in the parent's space, and r.x leads from it
    // to the left edge. A stretched element with size delta -20, centred, gives 10 here and -10 in
    // offsetMax.
    return {ref.x + ap.x + r.x - anchorPointMin.x, ref.y + ap.y + r.y - anchorPointMin.y};
}

Vector2 RectTransform::offsetMax() const
{
    Rect r = rect();
    Vector2 ap = anchoredPosition();
    Rect p = ParentRect();
    Vector2 anchorPointMax{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
    Vector2 ref = AnchorReference(p);
    return {ref.x + ap.x + r.xMax() - anchorPointMax.x, ref.y + ap.y + r.yMax() - anchorPointMax.y};
}

// Corners run around the outline from the bottom-left through the top-left. ContainsWorldPoint
// needs this order to walk the edges.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const
{
    const_cast<RectTransform*>(this)->ApplyPending();
    Rect r = rect();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    corners[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

// Axis-aligned bounds, larger than the element itself when it is rotated.
Rect RectTransform::WorldRect() const
{
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const
{
    Vector3 c[4];
    GetWorldCorners(c);
    // Inside the (possibly rotated) quad: same side of all four edges.
    float sign = 0;
    for (int i = 0; i < 4; ++i)
    {
        Vector3 a = c[i], b = c[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line has no side there, so the other edges decide and the border
        // counts as inside.
        if (std::fabs(cross) < 1e-6f) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    // No sign at all means the quad has collapsed; then only the exact first corner matches.
    return sign != 0 || (p.x == c[0].x && p.y == c[0].y);
}

RectTransform* RectTransform::Ensure(GameObject* go)
{
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

void RectTransform::Awake()
{
    ApplyPending();
}

void RectTransform::Deserialize(ComponentReader& r)
{
    r.Read("anchorMin", anchorMin_);
    r.Read("anchorMax", anchorMax_);
    r.Read("pivot", pivot_);
    r.Read("sizeDelta", sizeDelta_);
    // Placement comes from the anchored position (0, 0 when not given) unless the object's description
    // places it by "position".
    Vector2 ap;
    bool hasAnchored = r.Read("anchoredPosition", ap);
    const auto* desc = r.self() ? static_cast<const nlohmann::json*>(r.self()->source.get()) : nullptr;
    bool placedByPosition = desc && desc->is_object() && desc->contains("position");
    if (hasAnchored || !placedByPosition)
    {
        pendingAnchored_ = ap;
        // Remembers the local position at reading time so ApplyPending can tell whether the object
        // was moved since.
        pendingFromLocal_ = r.self() ? r.self()->transform()->localPosition() : Vector3();
    }
}
} // namespace engine
