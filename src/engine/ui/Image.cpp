/*
 * Paints a sprite, or plain white without one, as a single quad, a partly filled shape or nine
 * slices. Paint settles colour, texture and rectangle first, then branches on the type.
 * FillTriangles works in a unit square, knowing nothing of the real rectangle; Paint maps its
 * points onto both the rectangle and the sprite's texture area, so a partial fill crops the
 * picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{
REGISTER_COMPONENT(Image)

namespace
{
/// Where a ray from c (inside or on the unit square) at angle a leaves the square.
Vector2 ExitPoint(Vector2 c, float a)
{
    Vector2 d{std::cos(a), std::sin(a)};
    // Takes the nearest of the edges the ray heads for; near-zero components are skipped to avoid
    // dividing by them. From (0.5, 0.5) at angle 0 the distance is 0.5 and the exit is (1, 0.5).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t > 1e8f) t = 0;
    Vector2 p = c + d * t;
    // Clamping removes rounding that would put the point just outside the square.
    return {Maths::Clamp01(p.x), Maths::Clamp01(p.y)};
}

float Wrap2Pi(float a)
{
    float twoPi = 2 * Maths::PI;
    a = std::fmod(a, twoPi);
    // std::fmod keeps the sign of its input, so -PI/2 needs a full turn added to become 3PI/2.
    return a < 0 ? a + twoPi : a;
}
} // namespace

void Image::SetFillAmount(float v)
{
    fillAmount_ = Maths::Clamp01(v);
}

void Image::SetSprite(const std::string& path)
{
    // An empty path clears the sprite.
    sprite = path.empty() ? nullptr : Sprite::LoadOrPlaceholder(path);
}

void Image::SetNativeSize()
{
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    float k = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
    // Joining the anchors at one point makes the size delta the whole size. A sprite of size 200 x
    // 100 at 50 pixels per unit becomes 400 x 200.
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(sprite->size() * k);
}

// Returns three points per triangle in unit-square coordinates with y up, or nothing when the
// amount is zero.
std::vector<Vector2> Image::FillTriangles() const
{
    std::vector<Vector2> out;
    float amount = fillAmount_;
    if (amount <= 0) return out;
    auto quad = [&](Vector2 lo, Vector2 hi) {
        out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
    };
    if (fillMethod == FillMethod::Horizontal)
    {
        // Origin 1 fills from the right, any other value from the left. An amount of 0.25 from the
        // right covers 0.75 to 1.
        if (fillOrigin == 1)
            quad({1 - amount, 0}, {1, 1});
        else
            quad({0, 0}, {amount, 1});
        return out;
    }
    if (fillMethod == FillMethod::Vertical)
    {
        if (fillOrigin == 1)
            quad({0, 1 - amount}, {1, 1});
        else
            quad({0, 0}, {1, amount});
        return out;
    }
    // Radial fills: a fan from a centre, swept from a start angle (clockwise = decreasing angle, y up).
    Vector2 centre;
    float start = 0, sweep = 0;
    float dir = fillClockwise ? -1.0f : 1.0f;
    const float quarter = Maths::PI * 0.5f;
    if (fillMethod == FillMethod::Radial360)
    {
        centre = {0.5f, 0.5f};
        const float starts[4] = {-quarter, 0, quarter, Maths::PI}; // bottom, right, top, left
        start = starts[std::clamp(fillOrigin, 0, 3)];
        sweep = 2 * Maths::PI;
    }
    else if (fillMethod == FillMethod::Radial180)
    {
        const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}; // bottom, left, top, right
        const float inward[4] = {quarter, 0, -quarter, Maths::PI};
        int o = std::clamp(fillOrigin, 0, 3);
        centre = centres[o];
        // Starts a quarter turn before the inward direction, so the half turn is centred on it.
        // From the bottom edge clockwise that is PI (left), sweeping over the top to 0 (right).
        start = inward[o] - dir * quarter;
        sweep = Maths::PI;
    }
    else
    {
        const Vector2 corners[4] = {
            {0, 0}, {0, 1}, {1, 1}, {1, 0}}; // bottom-left, top-left, top-right, bottom-right
        const float diagonal[4] = {quarter * 0.5f, -quarter * 0.5f, -quarter * 1.5f, quarter * 1.5f};
        int o = std::clamp(fillOrigin, 0, 3);
        centre = corners[o];
        // The same idea about the diagonal: from the bottom-left corner clockwise it starts
        // straight up at PI/2 and ends at 0.
        start = diagonal[o] - dir * quarter * 0.5f;
        sweep = quarter;
    }
    float filled = sweep * amount;
    // Sample the start, every square corner inside the swept range, and the end.
    std::vector<float> params{0.0f, filled};
    const Vector2 squareCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& sc : squareCorners)
    {
        Vector2 d = sc - centre;
        // In Radial90 the centre is itself a corner and has no direction from there.
        if (d.SqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x);
        float t = Wrap2Pi((a - start) * dir);
        // Corners that coincide with the start or end are dropped, as they would add triangles
        // without area.
        if (t > 1e-5f && t < filled - 1e-5f) params.push_back(t);
    }
    // Corners were added in square order, so they must be sorted before neighbours are joined.
    std::sort(params.begin(), params.end());
    for (size_t i = 0; i + 1 < params.size(); ++i)
    {
        Vector2 a = ExitPoint(centre, start + dir * params[i]);
        Vector2 b = ExitPoint(centre, start + dir * params[i + 1]);
        out.insert(out.end(), {centre, a, b});
    }
    return out;
}

void Image::Paint(const PaintContext& ctx)
{
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    Color32 c = DrawColor(ctx.alpha);
    // A fully transparent image adds nothing to the draw list.
    if (c.a == 0) return;
    std::shared_ptr<Texture> tex = sprite && sprite->texture
                                       ? std::static_pointer_cast<Texture>(sprite->texture)
                                       : std::static_pointer_cast<Texture>(Texture2D::White());
    Vector4 uv = sprite ? sprite->uvRect() : Vector4(0, 0, 1, 1);
    // Shrinks the rectangle along one axis to the sprite's proportions and shares the spare room
    // by the pivot. A square sprite in 200 x 100 becomes 100 wide and, with pivot 0.5, moves 50 to
    // the right. The size checks keep the divisions away from zero.
    if (preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0 && r.width > 0 && r.height > 0)
    {
        float spriteAspect = sprite->rect.z / sprite->rect.w, rectAspect = r.width / r.height;
        if (spriteAspect > rectAspect)
        {
            float h = r.width / spriteAspect;
            r = {r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h};
        }
        else
        {
            float w = r.height * spriteAspect;
            r = {r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height};
        }
    }
    if (type == ImageType::Filled)
    {
        std::vector<Vector2> tris = FillTriangles();
        if (tris.empty()) return;
        const Matrix4x4& m = transform()->localToWorldMatrix();
        // The list may already hold vertices, so the triangle indices are offset by this base.
        uint32_t base = ctx.list->Begin(tex);
        for (const Vector2& q : tris)
        {
            Vector3 p = m.MultiplyPoint3x4({r.x + q.x * r.width, r.y + q.y * r.height, 0});
            // The same q places the vertex and picks its texture coordinate.
            ctx.list->vertices.push_back({p, {uv.x + (uv.z - uv.x) * q.x, uv.y + (uv.w - uv.y) * q.y}, c});
        }
        for (uint32_t i = 0; i + 2 < tris.size(); i += 3)
            ctx.list->Triangle(base + i, base + i + 1, base + i + 2);
        return;
    }
    bool sliced =
        (type == ImageType::Sliced || type == ImageType::Tiled) && sprite &&
        (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0);
    if (!sliced)
    {
        PaintQuad(ctx, tex, r, uv, c);
        return;
    }
    // Nine slices: corners keep their size (shrunk together when the rectangle is smaller).
    float k = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
    Vector4 b{sprite->border.x * k, sprite->border.y * k, sprite->border.z * k, sprite->border.w * k};
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, so opposite slices meet
    // instead of overlapping. Each axis shrinks on its own.
    float sx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1.0f;
    b = {b.x * sx, b.y * sy, b.z * sx, b.w * sy};
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    float tw = sprite->texture ? static_cast<float>(sprite->texture->width()) : 1.0f;
    float th = sprite->texture ? static_cast<float>(sprite->texture->height()) : 1.0f;
    // Texture cuts use the unscaled border in texels; the scaling above changes the drawn size of
    // a slice, not the part of the picture it shows.
    float us[4] = {uv.x, uv.x + sprite->border.x / tw, uv.z - sprite->border.z / tw, uv.z};
    float vs[4] = {uv.y, uv.y + sprite->border.y / th, uv.w - sprite->border.w / th, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
        {
            // Skips slices without area, such as the left column of a sprite with no left border
            // or a middle that was squeezed away.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            PaintQuad(ctx, tex, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                      {us[i], vs[j], us[i + 1], vs[j + 1]}, c);
        }
}

void Image::Deserialize(ComponentReader& r)
{
    Graphic::Deserialize(r);
    std::string text;
    if (r.Read("sprite", text)) SetSprite(text);
    // Unknown names for the type or fill method are logged and leave the current setting in place.
    if (r.Read("imageType", text))
    {
        if (text == "Simple")
            type = ImageType::Simple;
        else if (text == "Sliced")
            type = ImageType::Sliced;
        else if (text == "Tiled")
            type = ImageType::Tiled;
        else if (text == "Filled")
            type = ImageType::Filled;
        else
            Log::Error("Image on " + r.self()->Path() + ": unknown type " + text);
    }
    if (r.Read("fillMethod", text))
    {
        static const std::pair<const char*, FillMethod> methods[] = {{"Horizontal", FillMethod::Horizontal},
                                                                     {"Vertical", FillMethod::Vertical},
                                                                     {"Radial90", FillMethod::Radial90},
                                                                     {"Radial180", FillMethod::Radial180},
                                                                     {"Radial360", FillMethod::Radial360}};
        bool found = false;
        for (auto& [n, m] : methods)
            if (text == n) fillMethod = m, found = true;
        if (!found) Log::Error("Image on " + r.self()->Path() + ": unknown fillMethod " + text);
    }
    r.Read("fillOrigin", fillOrigin);
    r.Read("fillClockwise", fillClockwise);
    r.Read("preserveAspect", preserveAspect);
    // Read into a local so that the loaded amount passes through SetFillAmount and its clamp to
    // 0..1.
    float amount = fillAmount_;
    if (r.Read("fillAmount", amount)) SetFillAmount(amount);
}
} // namespace engine
