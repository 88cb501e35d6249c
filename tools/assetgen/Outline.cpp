/*
 * Turns a JSON outline into a list of 2D points, either copied from an explicit list or sampled
 * from one parametric shape. ReadOutline tests the shape keys in a fixed order and the first one
 * holding an object wins, so a description with two shapes draws the earlier. Scale and offset
 * apply to sampled shapes, not to explicit point lists. Failures are reported through ctx and
 * return false, and out may then hold leftover points.
 */
#include "Outline.h"

#include "engine/core/Maths.h"

#include <cmath>

namespace assetgen
{
using engine::Vector2;

namespace
{
float Num(const nlohmann::json& o, const char* key, float fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

// A number written with a decimal point, such as 48.0, is not an integer in JSON terms and gives
// the fallback. The limits keep the sampling loops from dividing by zero or producing huge
// outlines.
int Count(const nlohmann::json& o, const char* key, int fallback, int lo, int hi)
{
    auto it = o.find(key);
    int v = it != o.end() && it->is_number_integer() ? it->get<int>() : fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

bool ReadOutline(const nlohmann::json& v, Context& ctx, const std::string& entry, std::vector<Vector2>& out)
{
    out.clear();
    const float pi = engine::Maths::PI;
    if (v.is_array())
    {
        for (const auto& p : v)
        {
            float xy[2];
            // A bare number is refused even if ReadVec2 accepts it, since a point needs both
            // coordinates.
            if (!ReadVec2(p, xy) || p.is_number())
            {
                ctx.Error(entry, "outline points are [x, y]");
                return false;
            }
            out.push_back({xy[0], xy[1]});
        }
    }
    else if (v.is_object())
    {
        if (auto c = v.find("circle"); c != v.end() && c->is_object())
        {
            float r = Num(*c, "radius", 0.5f);
            int n = Count(*c, "segments", 48, 3, 1024);
            // The loop stops before a full turn, so the first point is not repeated and the
            // closing edge is implied. Four segments give points at 0, 90, 180 and 270 degrees.
            for (int i = 0; i < n; ++i)
            {
                float a = 2 * pi * static_cast<float>(i) / static_cast<float>(n);
                out.push_back({std::cos(a) * r, std::sin(a) * r});
            }
        }
        else if (auto e = v.find("ellipse"); e != v.end() && e->is_object())
        {
            float size[2] = {1, 1};
            if (e->contains("size")) ReadVec2((*e)["size"], size);
            int n = Count(*e, "segments", 48, 3, 1024);
            for (int i = 0; i < n; ++i)
            {
                float a = 2 * pi * static_cast<float>(i) / static_cast<float>(n);
                out.push_back({std::cos(a) * size[0] * 0.5f, std::sin(a) * size[1] * 0.5f});
            }
        }
        else if (auto rr = v.find("roundedRect"); rr != v.end() && rr->is_object())
        {
            float size[2] = {1, 1};
            if (rr->contains("size")) ReadVec2((*rr)["size"], size);
            // Capping the radius at half the shorter side keeps hx and hy from going negative.
            // Size [1, 0.4] with radius 0.3 uses 0.2, which leaves hy at 0.
            float r = std::fmin(Num(*rr, "radius", 0.1f), std::fmin(size[0], size[1]) * 0.5f);
            int n = Count(*rr, "segments", 6, 1, 64);
            float hx = size[0] * 0.5f - r, hy = size[1] * 0.5f - r;
            const Vector2 centres[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
            for (int q = 0; q < 4; ++q)
                for (int i = 0; i <= n; ++i)
                {
                    // Corner q sweeps from q to q + 1 quarter turns with both ends included; the
                    // straight sides come from joining one arc's last point to the next arc's
                    // first.
                    float a =
                        pi * 0.5f * (static_cast<float>(q) + static_cast<float>(i) / static_cast<float>(n));
                    Vector2 p = centres[q] + Vector2(std::cos(a), std::sin(a)) * r;
                    // With radius 0 all points of a corner coincide, so this check reduces the
                    // shape to four points instead of leaving zero-length edges.
                    if (out.empty() || Vector2::Distance(out.back(), p) > 1e-6f) out.push_back(p);
                }
        }
        else if (auto s = v.find("star"); s != v.end() && s->is_object())
        {
            int n = Count(*s, "points", 5, 2, 64);
            float outer = Num(*s, "outer", 0.5f), inner = Num(*s, "inner", 0.22f);
            float rot = Num(*s, "rotation", 90.0f) * engine::Maths::Deg2Rad;
            for (int i = 0; i < n * 2; ++i)
            {
                // Tips and notches alternate at half the tip spacing: five points give ten
                // vertices 36 degrees apart, the first on the +y axis at the default rotation.
                float a = rot + pi * static_cast<float>(i) / static_cast<float>(n);
                float r = (i % 2 == 0) ? outer : inner;
                out.push_back({std::cos(a) * r, std::sin(a) * r});
            }
        }
        else if (auto p = v.find("polygon"); p != v.end() && p->is_object())
        {
            int n = Count(*p, "sides", 6, 3, 256);
            float r = Num(*p, "radius", 0.5f);
            float rot = Num(*p, "rotation", 90.0f) * engine::Maths::Deg2Rad;
            for (int i = 0; i < n; ++i)
            {
                float a = rot + 2 * pi * static_cast<float>(i) / static_cast<float>(n);
                out.push_back({std::cos(a) * r, std::sin(a) * r});
            }
        }
        else if (auto h = v.find("heart"); h != v.end() && h->is_object())
        {
            float size = Num(*h, "size", 1.0f);
            int n = Count(*h, "segments", 64, 8, 1024);
            for (int i = 0; i < n; ++i)
            {
                float t = 2 * pi * static_cast<float>(i) / static_cast<float>(n);
                // The curve spans 32 units in x, so dividing by 34 makes the heart about 0.94 of
                // size wide. Adding 2.5 to y roughly centres it, as the curve reaches down to -17.
                float x = 16 * std::pow(std::sin(t), 3.0f);
                float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                out.push_back({x / 34.0f * size, (y + 2.5f) / 34.0f * size});
            }
        }
        else
        {
            ctx.Error(entry,
                      "unknown outline shape (circle, ellipse, roundedRect, star, polygon, heart or points)");
            return false;
        }
        float scale[2] = {1, 1}, offset[2] = {0, 0};
        if (v.contains("scale")) ReadVec2(v["scale"], scale);
        if (v.contains("offset")) ReadVec2(v["offset"], offset);
        // Scaling comes first, so the offset is in final units: x 0.5 with scale 2 and offset 1
        // ends at 2.
        for (Vector2& q : out)
            q = {q.x * scale[0] + offset[0], q.y * scale[1] + offset[1]};
    }
    else
    {
        ctx.Error(entry, "an outline is a list of points or a shape object");
        return false;
    }
    // Besides short lists, this catches a roundedRect of zero size, whose points all merge into
    // one.
    if (out.size() < 3)
    {
        ctx.Error(entry, "an outline needs at least three points");
        return false;
    }
    return true;
}
} // namespace assetgen
