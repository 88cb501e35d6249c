#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine
{
class RectTransform;

struct RectOffset
{
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Base of the groups that place their active children (in sibling order) inside their rectangle. The
/// interface system runs them every frame, parents before children. Placed children are anchored to
/// the group's top-left corner.
class LayoutGroup : public Component
{
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void ApplyLayout() = 0;
    void Deserialize(ComponentReader& reader) override;

    /// The children the group places.
    std::vector<RectTransform*> LayoutChildren() const;
    /// min, preferred and flexible size of a child along one axis (0 horizontal, 1 vertical).
    static Vector3 ChildSizes(RectTransform* child, int axis);

protected:
    /// Puts a child with its top-left corner at (x, y) from the group's top-left (y downwards), sized w x h.
    void Place(RectTransform* child, float x, float y, float w, float h) const;
};

/// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Deserialize(ComponentReader& reader) override;

protected:
    void Arrange(int mainAxis);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void ApplyLayout() override { Arrange(0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void ApplyLayout() override { Arrange(1); }
};

/// Children in a grid of equal cells.
class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight
    };
    enum class Constraint
    {
        Flexible,
        FixedColumnCount,
        FixedRowCount
    };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    bool startAxisHorizontal = true;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    void Deserialize(ComponentReader& reader) override;
};
} // namespace engine
