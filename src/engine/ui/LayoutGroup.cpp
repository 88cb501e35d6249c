/*
 * Computes where a layout group's children go and writes the result into their RectTransforms.
 * Both Arrange, for a row or column, and the grid's ApplyLayout start from LayoutChildren, work
 * from the group's top-left with y running down, and finish by calling Place for each child.
 * Arrange also asks ChildSizes what each child wants, whereas the grid uses one cell size and
 * ignores those wishes. The groups keep no layout result, so each pass measures again from the
 * current rectangles.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{
// LayoutGroup and HorizontalOrVerticalLayoutGroup are not registered: ApplyLayout is still pure
// virtual in both, so neither can be created.
REGISTER_COMPONENT(LayoutElement)
REGISTER_COMPONENT(HorizontalLayoutGroup)
REGISTER_COMPONENT(VerticalLayoutGroup)
REGISTER_COMPONENT(GridLayoutGroup)

void LayoutElement::Deserialize(ComponentReader& r)
{
    r.Read("ignoreLayout", ignoreLayout);
    r.Read("minWidth", minWidth);
    r.Read("minHeight", minHeight);
    r.Read("preferredWidth", preferredWidth);
    r.Read("preferredHeight", preferredHeight);
    r.Read("flexibleWidth", flexibleWidth);
    r.Read("flexibleHeight", flexibleHeight);
}

// Despite being const this can change the scene: Ensure adds a RectTransform to a child that has
// none. A disabled LayoutElement does not count, so its ignoreLayout has no effect.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children())
    {
        GameObject* go = t->gameObject();
        if (!go->activeSelf() || go->isDestroyed()) continue;
        if (auto* e = go->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(RectTransform::Ensure(go));
    }
    return out;
}

Vector3 LayoutGroup::ChildSizes(RectTransform* child, int axis)
{
    float mn = 0, pref = -1, flex = 0;
    GameObject* go = child->gameObject();
    if (auto* e = go->GetComponent<LayoutElement>(); e && e->enabled())
    {
        float m = axis == 0 ? e->minWidth : e->minHeight;
        float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // Zero is a real setting here; only negative values leave the defaults in place.
        if (m >= 0) mn = m;
        if (p >= 0) pref = p;
        if (f >= 0) flex = f;
    }
    // Reached when no enabled LayoutElement gives a preferred size. A Text is asked before an
    // Image, and an Image without a sprite falls through to the current rectangle.
    if (pref < 0)
    {
        // Content decides: a text's or a sprite's natural size, otherwise the size it has now.
        if (auto* t = go->GetComponent<Text>())
            pref = axis == 0 ? t->preferredWidth() : t->preferredHeight();
        else if (auto* img = go->GetComponent<Image>(); img && img->sprite)
            pref = axis == 0 ? img->sprite->rect.z : img->sprite->rect.w;
        else
            pref = axis == 0 ? child->rect().width : child->rect().height;
    }
    // The preferred size is never below the minimum (min 50, preferred 30 gives 50), which Arrange
    // relies on when it shrinks between the two.
    return {mn, std::max(mn, pref), flex};
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) const
{
    // With both anchors on one point the size delta is the size itself, so the anchors are set
    // first.
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta({w, h});
    Vector2 pv = child->pivot();
    // The anchored position locates the pivot, and y points up there, hence the minus sign. For x
    // 10, y 20, size 100 x 40 and a centred pivot the result is (60, -40).
    child->SetAnchoredPosition({x + w * pv.x, -(y + h * (1 - pv.y))});
}

void LayoutGroup::Deserialize(ComponentReader& r)
{
    std::vector<float> p;
    if (r.Read("padding", p))
    {
        // The values go in by position, so their order must match the fields of RectOffset. A list
        // of another length is logged and leaves the padding as it was.
        if (p.size() == 4)
            padding = {p[0], p[1], p[2], p[3]};
        else
            Log::Error("Layout group on " + r.self()->Path() +
                       ": padding should be [left, right, top, bottom]");
    }
    std::string s;
    if (r.Read("childAlignment", s))
    {
        // The index found is cast straight to TextAnchor, so this table must keep the enum's
        // order. Arrange and the grid also split that number into column (a % 3) and row (a / 3).
        static const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
        bool found = false;
        for (int i = 0; i < 9; ++i)
            if (s == names[i]) childAlignment = static_cast<TextAnchor>(i), found = true;
        if (!found) Log::Error("Layout group on " + r.self()->Path() + ": unknown childAlignment " + s);
    }
}

void HorizontalOrVerticalLayoutGroup::Deserialize(ComponentReader& r)
{
    LayoutGroup::Deserialize(r);
    r.Read("spacing", spacing);
    r.Read("childControlWidth", childControlWidth);
    r.Read("childControlHeight", childControlHeight);
    r.Read("childForceExpandWidth", childForceExpandWidth);
    r.Read("childForceExpandHeight", childForceExpandHeight);
}

// Shared by rows (main 0) and columns (main 1): index 0 is horizontal and 1 vertical in all the
// two-element arrays, and cross is the other axis.
void HorizontalOrVerticalLayoutGroup::Arrange(int main)
{
    std::vector<RectTransform*> kids = LayoutChildren();
    if (kids.empty()) return;
    int cross = 1 - main;
    Rect r = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rect() : Rect();
    float inner[2] = {r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    size_t n = kids.size();
    std::vector<Vector3> sizes[2];
    for (int a = 0; a < 2; ++a)
        for (RectTransform* k : kids)
        {
            Vector3 s = ChildSizes(k, a);
            // A child whose size is not controlled keeps its current one. Making minimum and
            // preferred equal stops the shrink step from touching it, while its flexible value
            // still counts toward its slot.
            if (!control[a])
            {
                float now = a == 0 ? k->rect().width : k->rect().height;
                s = {now, now, s.z};
            }
            sizes[a].push_back(s);
        }

    // Main axis: preferred sizes, grown by flexibility or shrunk toward the minimums.
    float available = inner[main] - spacing * static_cast<float>(n - 1);
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    std::vector<float> flex(n);
    for (size_t i = 0; i < n; ++i)
    {
        sumMin += sizes[main][i].x;
        sumPref += sizes[main][i].y;
        // Force expand gives each child a weight of at least 1, so children without a flexible
        // size share the spare room too.
        flex[i] = expand[main] ? std::max(sizes[main][i].z, 1.0f) : sizes[main][i].z;
        sumFlex += flex[i];
    }
    std::vector<float> len(n), slot(n);
    for (size_t i = 0; i < n; ++i)
    {
        float pref = sizes[main][i].y;
        float l = pref;
        // Every child shrinks by the same fraction of its own range. Two children with minimum 20
        // and preferred 100 in 120 give t = (120 - 40) / (200 - 40) = 0.5, so 60 each. If even the
        // minimums do not fit, t is 0 and the content overflows. The second test avoids dividing
        // by zero.
        if (sumPref > available && sumPref > sumMin)
        {
            float t = std::clamp((available - sumMin) / (sumPref - sumMin), 0.0f, 1.0f);
            l = sizes[main][i].x + (pref - sizes[main][i].x) * t;
        }
        // Spare room is split by weight: with 300 available, preferred sizes 50 and 100 and
        // weights 1 and 2, the extra 150 becomes 50 and 100.
        float extra = available > sumPref && sumFlex > 0 ? (available - sumPref) * flex[i] / sumFlex : 0.0f;
        // The slot is the stretch of the axis reserved for the child, and len is the size it is
        // given. They differ only when the size is not controlled: the slot grows but the child
        // does not.
        slot[i] = l + extra;
        len[i] = control[main] ? l + extra : l;
    }
    float used = spacing * static_cast<float>(n - 1);
    for (float s : slot)
        used += s;
    int a = static_cast<int>(childAlignment);
    int col = a % 3, row = a / 3;
    // Turns column or row 0, 1, 2 into 0, 0.5, 1: the share of the free room that goes before the
    // content.
    float alignMain = main == 0 ? static_cast<float>(col) * 0.5f : static_cast<float>(row) * 0.5f;
    float alignCross = main == 0 ? static_cast<float>(row) * 0.5f : static_cast<float>(col) * 0.5f;
    // Content longer than the room starts at the padding whatever the alignment, and runs past the
    // far edge.
    float pos = (main == 0 ? padding.left : padding.top) + std::max(0.0f, inner[main] - used) * alignMain;
    for (size_t i = 0; i < n; ++i)
    {
        float crossLen = sizes[cross][i].y;
        // A controlled child fills the cross axis when expanding, otherwise it takes its preferred
        // size up to the room there. An uncontrolled one may be larger than the room, which makes
        // the offset below negative for middle and far alignments.
        if (control[cross]) crossLen = expand[cross] ? inner[cross] : std::min(crossLen, inner[cross]);
        float crossPos = (cross == 0 ? padding.left : padding.top) + (inner[cross] - crossLen) * alignCross;
        // Aligns an uncontrolled child within its wider slot: slot 100, length 60 and centre
        // alignment move it by 20.
        float mainPos = pos + (slot[i] - len[i]) * alignMain;
        if (main == 0)
            Place(kids[i], mainPos, crossPos, len[i], crossLen);
        else
            Place(kids[i], crossPos, mainPos, crossLen, len[i]);
        pos += slot[i] + spacing;
    }
}

void GridLayoutGroup::ApplyLayout()
{
    std::vector<RectTransform*> kids = LayoutChildren();
    if (kids.empty()) return;
    Rect r = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rect() : Rect();
    int n = static_cast<int>(kids.size());
    float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount)
    {
        cols = std::max(1, constraintCount);
        // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + cols - 1) / cols;
    }
    else if (constraint == Constraint::FixedRowCount)
    {
        rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / rows;
    }
    else
    {
        // As many as fit along the start axis.
        if (startAxisHorizontal)
        {
            // n cells have only n - 1 gaps, so one spacing is added to the room before dividing.
            // Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001
            // keeps an exact fit from being rounded down, and at least one column is used even
            // when none fits.
            cols = std::max(
                1, static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
            rows = (n + cols - 1) / cols;
        }
        else
        {
            rows = std::max(
                1, static_cast<int>(std::floor((innerH + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
            cols = (n + rows - 1) / rows;
        }
    }
    float gridW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float gridH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    int a = static_cast<int>(childAlignment);
    // Unlike in Arrange the free room is not clamped at zero, so a grid larger than the group is
    // centred or right-aligned by spilling over the near edge.
    float ox = padding.left + (innerW - gridW) * static_cast<float>(a % 3) * 0.5f;
    float oy = padding.top + (innerH - gridH) * static_cast<float>(a / 3) * 0.5f;
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i)
    {
        // A horizontal start axis fills row by row, a vertical one column by column. With 3
        // columns, child 4 lands in column 1, row 1.
        int cx = startAxisHorizontal ? i % cols : i / rows;
        int cy = startAxisHorizontal ? i / cols : i % rows;
        // Other corners mirror the cell index, so in 3 columns index 0 becomes 2 and a partly
        // filled line leaves its gap at the opposite end.
        if (flipX) cx = cols - 1 - cx;
        if (flipY) cy = rows - 1 - cy;
        Place(kids[static_cast<size_t>(i)], ox + static_cast<float>(cx) * (cellSize.x + spacing.x),
              oy + static_cast<float>(cy) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

void GridLayoutGroup::Deserialize(ComponentReader& r)
{
    LayoutGroup::Deserialize(r);
    r.Read("cellSize", cellSize);
    r.Read("spacing", spacing);
    std::string s;
    // Unrecognised names silently become UpperLeft here and Flexible for the constraint below; any
    // start axis other than "Vertical" means horizontal.
    if (r.Read("startCorner", s))
        startCorner = s == "UpperRight"   ? Corner::UpperRight
                      : s == "LowerLeft"  ? Corner::LowerLeft
                      : s == "LowerRight" ? Corner::LowerRight
                                          : Corner::UpperLeft;
    if (r.Read("startAxis", s)) startAxisHorizontal = s != "Vertical";
    if (r.Read("constraint", s))
        constraint = s == "FixedColumnCount" ? Constraint::FixedColumnCount
                     : s == "FixedRowCount"  ? Constraint::FixedRowCount
                                             : Constraint::Flexible;
    r.Read("constraintCount", constraintCount);
}
} // namespace engine
