#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

#include <optional>

namespace engine
{
/// Interface placement of an object inside its parent's rectangle: anchors (fractions of the parent
/// rectangle), pivot (fraction of its own), anchored position (pivot from the anchor point) and size
/// delta (size beyond the anchors' span). The object's Transform stays the truth for its position: the
/// anchored position is read from and written to its local position, so transform moves and tweens of
/// either kind agree. Changing a rectangle keeps the anchored positions of its children.
class RectTransform : public Component
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical
    };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    /// Its rectangle in its own local space (origin at the pivot).
    Rect rect() const;
    /// The rectangle it is laid out in (its parent's, or the screen's for a root canvas).
    Rect ParentRect() const;
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right. For screen-space
    /// canvases world space is screen pixels.
    void GetWorldCorners(Vector3 corners[4]) const;
    /// Bounding rectangle of the world corners.
    Rect WorldRect() const;
    /// Whether a world (screen) point lies inside the rectangle, rotation and scale included.
    bool ContainsWorldPoint(Vector2 p) const;

    /// The object's RectTransform, added when missing.
    static RectTransform* Ensure(GameObject* go);

    /// Rectangle of a child laid out with these values inside a parent rectangle.
    static Rect RectIn(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 sizeDelta);
    /// Applies an anchored position read from a description once the object sits in its parent.
    void ApplyPending();
    /// Keeps the children's anchored positions when this rectangle goes from before to after.
    void KeepChildrenAnchored(const Rect& before, const Rect& after);

    void Awake() override;
    void Deserialize(ComponentReader& reader) override;

private:
    Vector2 AnchorReference(const Rect& parent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    std::optional<Vector2> pendingAnchored_;
    Vector3 pendingFromLocal_;
};
} // namespace engine
