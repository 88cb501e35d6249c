/*
 * Turns a list of points into a flat ribbon of triangles facing a given view position, with width
 * and colour blended along its length. BuildGeometry and bounds both start from WorldPositions, so
 * local and world-space lines follow one path from there. Deserialize fills the settings and
 * points, and Update shifts the texture offset over time without touching the points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{
REGISTER_COMPONENT(LineRenderer)

void LineRenderer::SetPositionCount(int count)
{
    // A negative count empties the line; growing keeps the existing points and appends default
    // ones.
    positions_.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 p)
{
    if (index < 0 || index >= positionCount())
    {
        Log::Error("LineRenderer on " + gameObject()->Path() + ": no point " + std::to_string(index));
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const
{
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    for (const Vector3& p : positions_)
        out.push_back(transform()->TransformPoint(p));
    return out;
}

void LineRenderer::BuildGeometry(Vector3 view, std::vector<Vector3>& pos, std::vector<Vector2>& uv,
                                 std::vector<Color>& col, std::vector<uint32_t>& idx) const
{
    std::vector<Vector3> pts = WorldPositions();
    if (pts.size() < 2) return;
    float total = 0;
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = total += Vector3::Distance(pts[i], pts[i - 1]);
    if (total <= 0) return;
    // The output lists may already hold geometry, so new indices count on from the vertices
    // present; uv and col must be as long as pos on entry.
    uint32_t base = static_cast<uint32_t>(pos.size());
    for (size_t i = 0; i < pts.size(); ++i)
    {
        Vector3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // An inner point uses the direction between its two neighbours, so both segments at a bend
        // share one pair of vertices and no gap opens.
        if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
        Vector3 side = Vector3::Cross(dir, view - pts[i]).Normalized();
        // side vanishes when the line points straight at the viewer; the up axis then replaces the
        // view direction.
        if (side.SqrMagnitude() < 0.5f) side = Vector3::Cross(dir, Vector3::up()).Normalized();
        float t = along[i] / total;
        // Half the width at this point. Points at lengths 0, 1 and 4 give t = 0, 0.25 and 1;
        // widths from 0.1 to 0.5 then make 0.2 at the middle point, so w is 0.1 with a multiplier
        // of 1.
        float w = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * 0.5f;
        Color c = Color::LerpUnclamped(startColor, endColor, t);
        float u = textureMode == LineTextureMode::Stretch ? t : along[i];
        pos.push_back(pts[i] - side * w);
        pos.push_back(pts[i] + side * w);
        uv.push_back({u, 0});
        uv.push_back({u, 1});
        col.push_back(c);
        col.push_back(c);
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i)
    {
        uint32_t a = base + i * 2;
        // One winding: lines are drawn without face culling, so both sides show.
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

Bounds LineRenderer::bounds() const
{
    std::vector<Vector3> pts = WorldPositions();
    // Growing from the first point keeps the world origin out of the box.
    Bounds b(pts.empty() ? Vector3() : pts[0], Vector3());
    for (const Vector3& p : pts)
        b.Encapsulate(p);
    return b;
}

void LineRenderer::Update()
{
    if (scrollSpeed == Vector2(0, 0) || sharedMaterials_.empty()) return;
    Material* m = material();
    m->SetMainTextureOffset(m->mainTextureOffset() + scrollSpeed * Time::deltaTime);
}

void LineRenderer::Deserialize(ComponentReader& r)
{
    Renderer::Deserialize(r);
    r.Read("useWorldSpace", useWorldSpace);
    r.Read("startWidth", startWidth);
    r.Read("endWidth", endWidth);
    float width = 0;
    // Read after startWidth and endWidth, so a single "width" overrides both.
    if (r.Read("width", width)) startWidth = endWidth = width;
    r.Read("widthMultiplier", widthMultiplier);
    r.Read("startColor", startColor);
    r.Read("endColor", endColor);
    std::string mode;
    if (r.Read("textureMode", mode))
        textureMode = mode == "Tile" ? LineTextureMode::Tile : LineTextureMode::Stretch;
    r.Read("scrollSpeed", scrollSpeed);
    std::vector<Vector3> pts;
    if (r.Read("positions", pts)) positions_ = std::move(pts);
}
} // namespace engine
