/*
 * Paints a picture from a JSON list of layers and writes it as PNG. GenerateTexture owns one float
 * canvas, and PaintLayer applies the layers to it in list order, so later ones cover or alter
 * earlier ones. Rectangles, circles and free shapes are reduced to a signed distance in pixels,
 * which PaintShape turns into fill and outline through the canvas's coverage. The finished canvas
 * may then be converted to a normal map. A faulty layer is reported and the following layers still
 * paint.
 */
#include "TextureGen.h"

#include "Outline.h"
#include "TextLayer.h"
#include "engine/core/Maths.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen
{
using engine::Vector2;

namespace
{
// The defaults make a new canvas fully transparent black.
struct Rgba
{
    float r = 0, g = 0, b = 0, a = 0;
};

/// The picture being painted, in straight (not premultiplied) alpha.
struct Canvas
{
    // GenerateTexture fills these fields by position, so their order matters. Pixel (x, y) is at
    // px[y * w + x], and px must hold w * h entries.
    int w, h;
    bool antialias;
    std::vector<Rgba> px;
    // Radii and line widths are fractions of the shorter side, which keeps circles round on oblong
    // pictures: radius 0.5 on 200 x 100 is 50 pixels.
    float minSide() const { return static_cast<float>(std::min(w, h)); }
    Vector2 Pixel(const float f[2]) const
    {
        return {f[0] * static_cast<float>(w), f[1] * static_cast<float>(h)};
    }
    float Coverage(float signedDistance) const
    {
        // Signed distance in pixels, negative inside.
        if (!antialias) return signedDistance <= 0 ? 1.0f : 0.0f;
        // The edge blends over one pixel, centred on the outline: distance -0.5 gives 1, 0 gives
        // 0.5 and 0.5 gives 0.
        return engine::Maths::Clamp01(0.5f - signedDistance);
    }
    // Puts colour c over the pixel. The coordinates are not checked, so callers must keep them
    // inside the canvas.
    void Blend(int x, int y, const float c[4], float coverage)
    {
        float a = c[3] * coverage;
        if (a <= 0) return;
        Rgba& d = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        // Dividing by the combined alpha keeps colours straight. Half-opaque white over opaque
        // black gives grey 0.5 at alpha 1; over an empty pixel it stays white at alpha 0.5, with
        // no dark fringe.
        float outA = a + d.a * (1 - a);
        if (outA <= 0) return;
        d.r = (c[0] * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c[1] * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c[2] * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }
    // Passes pixel centres, so distances are measured from the middle of each pixel and not its
    // corner.
    template <class F> void Each(F f)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f(x, y, Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
};

float Num(const nlohmann::json& o, const char* key, float fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

// False means either a missing key or a bad colour, and the bad colour alone is reported. A
// missing key leaves out untouched, so callers fill in their default first.
bool Color(const nlohmann::json& o, const char* key, float out[4], Context& ctx, const std::string& entry)
{
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!ReadColor(*it, out))
    {
        ctx.Error(entry, std::string(key) + " is not a colour");
        return false;
    }
    return true;
}

void Vec(const nlohmann::json& o, const char* key, float out[2])
{
    if (auto it = o.find(key); it != o.end()) ReadVec2(*it, out);
}

// Measures to a box shrunk by r, then subtracts r to round the corners. For half size (10, 5) and
// r 2, a point 12 to the right of the centre has q = (4, -3), so the result is 4 - 2 = 2 pixels
// outside.
float RoundedBoxDistance(Vector2 p, Vector2 c, Vector2 half, float r)
{
    Vector2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Takes the nearest edge for the size and counts edge crossings for the sign. The point order may
// run either way round. The list must not be empty, which ReadOutline ensures by demanding three
// points.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& poly)
{
    float best = 1e30f;
    bool inside = false;
    // Starting j at the last point includes the closing edge from last to first.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    {
        Vector2 a = poly[j], b = poly[i];
        Vector2 ab = b - a, ap = p - a;
        // Clamping keeps the nearest point on the segment. The small floor avoids dividing by zero
        // when two neighbouring points coincide, and the distance is then taken to that point.
        float t = engine::Maths::Clamp01(Vector2::Dot(ap, ab) / std::max(Vector2::Dot(ab, ab), 1e-12f));
        best = std::min(best, (ap - ab * t).Magnitude());
        // The first test is true when the edge's ends lie on different sides of p.y, so the
        // division never meets a flat edge. A corner exactly level with p counts as not above,
        // which stops it being counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

/// Fills a shape given by its signed distance, with an optional outline band inside its edge.
template <class D>
void PaintShape(Canvas& cv, const nlohmann::json& o, D distance, Context& ctx, const std::string& entry)
{
    float fill[4] = {1, 1, 1, 1};
    // No colour at all means a white fill, while an invalid colour means no fill; the outline can
    // still be drawn in both cases.
    bool hasFill = Color(o, "color", fill, ctx, entry) || !o.contains("color");
    float line[4] = {0, 0, 0, 1};
    float lineWidth = 0;
    if (auto it = o.find("outline"); it != o.end() && it->is_object())
    {
        Color(*it, "color", line, ctx, entry);
        lineWidth = Num(*it, "width", 0.02f) * cv.minSide();
    }
    cv.Each(
        [&](int x, int y, Vector2 p)
        {
            float d = distance(p);
            if (hasFill) cv.Blend(x, y, fill, cv.Coverage(d));
            // The band is where d lies between -lineWidth and 0. With a width of 3, d = -1 gives
            // -1 and is painted, while d = -5 gives 2 and is not. It goes on after the fill so
            // that it covers it.
            if (lineWidth > 0) cv.Blend(x, y, line, cv.Coverage(std::max(d, -d - lineWidth)));
        });
}

// Advances the state and returns it. A state of zero would stay zero for good, so seeds must not
// be zero.
uint32_t Next(uint32_t& s)
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
// Uses 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1.
float Unit(uint32_t& s)
{
    return static_cast<float>(Next(s) >> 8) / 16777216.0f;
}

// The seed arrives by value, so each layer starts from the same one. Two noise layers with equal
// cells and no seed of their own share a pattern.
void PaintLayer(Canvas& cv, const nlohmann::json& layer, Context& ctx, const std::string& entry,
                uint32_t seed)
{
    // The layer's single key names its kind. With more keys, begin() would pick one and the rest
    // would be ignored, so that is refused.
    if (!layer.is_object() || layer.size() != 1)
    {
        ctx.Error(entry, "each layer is an object with one kind, e.g. {\"fill\": \"#FFFFFF\"}");
        return;
    }
    const std::string kind = layer.begin().key();
    const nlohmann::json& o = layer.begin().value();
    if (kind == "fill")
    {
        float c[4];
        if (!ReadColor(o, c)) return ctx.Error(entry, "fill needs a colour");
        cv.Each([&](int x, int y, Vector2) { cv.Blend(x, y, c, 1.0f); });
    }
    else if (kind == "gradient")
    {
        float a[4] = {0, 0, 0, 1}, b[4] = {1, 1, 1, 1};
        Color(o, "from", a, ctx, entry);
        Color(o, "to", b, ctx, entry);
        float ang = Num(o, "angle", 90.0f) * engine::Maths::Deg2Rad;
        Vector2 dir{std::cos(ang), std::sin(ang)};
        // Length of the canvas along the gradient direction, which makes the blend run exactly
        // from edge to edge or corner to corner. A 100 x 100 canvas at 45 degrees gives about 141.
        float span =
            std::fabs(dir.x) * static_cast<float>(cv.w) + std::fabs(dir.y) * static_cast<float>(cv.h);
        Vector2 c{static_cast<float>(cv.w) * 0.5f, static_cast<float>(cv.h) * 0.5f};
        cv.Each(
            [&](int x, int y, Vector2 p)
            {
                float t = engine::Maths::Clamp01(Vector2::Dot(p - c, dir) / span + 0.5f);
                float col[4];
                for (int i = 0; i < 4; ++i)
                    col[i] = a[i] + (b[i] - a[i]) * t;
                cv.Blend(x, y, col, 1.0f);
            });
    }
    else if (kind == "radialGradient")
    {
        float a[4] = {1, 1, 1, 1}, b[4] = {1, 1, 1, 0}, centre[2] = {0.5f, 0.5f};
        Color(o, "inner", a, ctx, entry);
        Color(o, "outer", b, ctx, entry);
        Vec(o, "center", centre);
        float r = Num(o, "radius", 0.5f) * cv.minSide();
        Vector2 c = cv.Pixel(centre);
        cv.Each(
            [&](int x, int y, Vector2 p)
            {
                // Past the radius t stays at 1, so the outer colour covers the rest of the canvas.
                // The floor avoids dividing by a zero radius.
                float t = engine::Maths::Clamp01((p - c).Magnitude() / std::max(r, 1e-3f));
                float col[4];
                for (int i = 0; i < 4; ++i)
                    col[i] = a[i] + (b[i] - a[i]) * t;
                cv.Blend(x, y, col, 1.0f);
            });
    }
    else if (kind == "rect")
    {
        float centre[2] = {0.5f, 0.5f}, size[2] = {1, 1};
        Vec(o, "center", centre);
        Vec(o, "size", size);
        Vector2 c = cv.Pixel(centre);
        Vector2 half{size[0] * static_cast<float>(cv.w) * 0.5f, size[1] * static_cast<float>(cv.h) * 0.5f};
        // A radius above half the shorter side would turn the inner box of RoundedBoxDistance
        // inside out.
        float r = std::min(Num(o, "radius", 0.0f) * cv.minSide(), std::min(half.x, half.y));
        PaintShape(
            cv, o, [&](Vector2 p) { return RoundedBoxDistance(p, c, half, r); }, ctx, entry);
    }
    else if (kind == "circle")
    {
        float centre[2] = {0.5f, 0.5f};
        Vec(o, "center", centre);
        Vector2 c = cv.Pixel(centre);
        float r = Num(o, "radius", 0.5f) * cv.minSide();
        PaintShape(
            cv, o, [&](Vector2 p) { return (p - c).Magnitude() - r; }, ctx, entry);
    }
    else if (kind == "ring")
    {
        float centre[2] = {0.5f, 0.5f}, col[4] = {1, 1, 1, 1};
        Vec(o, "center", centre);
        Color(o, "color", col, ctx, entry);
        Vector2 c = cv.Pixel(centre);
        float r = Num(o, "radius", 0.4f) * cv.minSide(), half = Num(o, "width", 0.05f) * cv.minSide() * 0.5f;
        // The band is centred on the radius: r 40 with half 2.5 paints distances from 37.5 to
        // 42.5.
        cv.Each([&](int x, int y, Vector2 p)
                { cv.Blend(x, y, col, cv.Coverage(std::fabs((p - c).Magnitude() - r) - half)); });
    }
    else if (kind == "shape")
    {
        std::vector<Vector2> poly;
        if (!o.contains("outline") || !ReadOutline(o["outline"], ctx, entry, poly)) return;
        float centre[2] = {0.5f, 0.5f};
        Vec(o, "center", centre);
        Vector2 c = cv.Pixel(centre);
        float s = Num(o, "scale", 1.0f) * cv.minSide();
        // Outline units are fractions of the shorter side around the centre. On a 128 x 64 canvas
        // the point (0.5, 0) lands at x = 64 + 32 = 96.
        for (Vector2& p : poly)
            p = c + p * s;
        // PaintShape reads "outline" as a border. Left in place, a shape object there would be
        // drawn as a border with the default colour and width.
        nlohmann::json style = o;
        // "outline" names the shape here; a border goes under "border".
        style.erase("outline");
        if (o.contains("border")) style["outline"] = o["border"];
        PaintShape(
            cv, style, [&](Vector2 p) { return PolygonDistance(p, poly); }, ctx, entry);
    }
    else if (kind == "stripes")
    {
        std::vector<std::array<float, 4>> colors;
        if (auto it = o.find("colors"); it != o.end() && it->is_array())
            for (const auto& c : *it)
            {
                std::array<float, 4> v{};
                if (ReadColor(c, v.data())) colors.push_back(v);
            }
        // Unreadable colours are dropped one by one above; the layer fails when none remain, which
        // also protects the modulo below from zero.
        if (colors.empty()) return ctx.Error(entry, "stripes need a list of colours");
        float width = std::max(1.0f, Num(o, "width", 0.1f) * static_cast<float>(cv.w));
        float ang = Num(o, "angle", 0.0f) * engine::Maths::Deg2Rad;
        Vector2 dir{std::cos(ang), std::sin(ang)};
        cv.Each(
            [&](int x, int y, Vector2 p)
            {
                float t = Vector2::Dot(p, dir) / width;
                // Floor keeps stripes equally wide across zero, where truncation would merge the
                // two stripes next to it.
                long k = static_cast<long>(std::floor(t));
                // The remainder of a negative k is negative in C++, so the count is added and the
                // modulo taken again: with three colours, k = -1 gives index 2.
                size_t i = static_cast<size_t>(
                    ((k % static_cast<long>(colors.size())) + static_cast<long>(colors.size())) %
                    static_cast<long>(colors.size()));
                cv.Blend(x, y, colors[i].data(), 1.0f);
            });
    }
    else if (kind == "checker")
    {
        float cells[2] = {8, 8}, a[4] = {1, 1, 1, 1}, b[4] = {0, 0, 0, 1};
        Vec(o, "cells", cells);
        if (auto it = o.find("colors"); it != o.end() && it->is_array() && it->size() == 2)
        {
            ReadColor((*it)[0], a);
            ReadColor((*it)[1], b);
        }
        cv.Each(
            [&](int x, int y, Vector2 p)
            {
                // Cell numbers along both axes are added and odd sums take the second colour. With
                // 8 cells on 64 pixels, x = 20.5 falls in cell 2.
                int cx = static_cast<int>(p.x / static_cast<float>(cv.w) * cells[0]);
                int cy = static_cast<int>(p.y / static_cast<float>(cv.h) * cells[1]);
                cv.Blend(x, y, ((cx + cy) & 1) ? b : a, 1.0f);
            });
    }
    else if (kind == "noise")
    {
        float amount = Num(o, "amount", 0.1f);
        int cells = std::max(1, static_cast<int>(Num(o, "cells", 16)));
        // Setting the lowest bit keeps the generator's state from being zero. As a result, seeds 2
        // and 3 give the same pattern.
        uint32_t s = o.contains("seed") && o["seed"].is_number_integer()
                         ? static_cast<uint32_t>(o["seed"].get<int>()) | 1u
                         : seed;
        // Random values sit on the cell corners, so each axis needs one more than it has cells: 16
        // cells take 17 * 17 = 289 values.
        std::vector<float> grid(static_cast<size_t>((cells + 1) * (cells + 1)));
        for (float& g : grid)
            g = Unit(s);
        cv.Each(
            [&](int x, int y, Vector2 p)
            {
                float fx = p.x / static_cast<float>(cv.w) * static_cast<float>(cells),
                      fy = p.y / static_cast<float>(cv.h) * static_cast<float>(cells);
                // Holding the index at the last cell keeps ix + 1 and iy + 1 inside the grid even
                // if rounding brings fx or fy up to cells.
                int ix = std::min(static_cast<int>(fx), cells - 1),
                    iy = std::min(static_cast<int>(fy), cells - 1);
                float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
                // Smoothing makes the slope zero at cell borders, which hides the grid lines that
                // plain linear blending would show. A fraction of 0.25 becomes about 0.156.
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                auto g = [&](int gx, int gy) { return grid[static_cast<size_t>(gy * (cells + 1) + gx)]; };
                float n = (g(ix, iy) * (1 - tx) + g(ix + 1, iy) * tx) * (1 - ty) +
                          (g(ix, iy + 1) * (1 - tx) + g(ix + 1, iy + 1) * tx) * ty;
                Rgba& d = cv.px[static_cast<size_t>(y) * static_cast<size_t>(cv.w) + static_cast<size_t>(x)];
                // Noise scales what is already painted, by 0.9 to 1.1 at amount 0.1. It must
                // therefore follow the layers it should affect; black stays black and alpha is
                // unchanged.
                float k = 1.0f + amount * (n - 0.5f) * 2.0f;
                d.r = engine::Maths::Clamp01(d.r * k);
                d.g = engine::Maths::Clamp01(d.g * k);
                d.b = engine::Maths::Clamp01(d.b * k);
            });
    }
    else if (kind == "dots")
    {
        int count = std::max(0, static_cast<int>(Num(o, "count", 40)));
        float r = Num(o, "radius", 0.02f) * cv.minSide();
        std::vector<std::array<float, 4>> colors;
        if (auto it = o.find("colors"); it != o.end() && it->is_array())
            for (const auto& c : *it)
            {
                std::array<float, 4> v{};
                if (ReadColor(c, v.data())) colors.push_back(v);
            }
        if (colors.empty()) colors.push_back({1, 1, 1, 1});
        uint32_t s = o.contains("seed") && o["seed"].is_number_integer()
                         ? static_cast<uint32_t>(o["seed"].get<int>()) | 1u
                         : seed;
        for (int i = 0; i < count; ++i)
        {
            // Braces fix the order of evaluation, so x is drawn before y and a seed gives the same
            // dots with any compiler.
            Vector2 c{Unit(s) * static_cast<float>(cv.w), Unit(s) * static_cast<float>(cv.h)};
            const auto& col = colors[Next(s) % colors.size()];
            // Visits just the pixels near the dot. The margin of 2 takes in the soft edge, and the
            // limits keep Blend inside the canvas.
            int x0 = std::max(0, static_cast<int>(c.x - r - 2)),
                x1 = std::min(cv.w - 1, static_cast<int>(c.x + r + 2));
            int y0 = std::max(0, static_cast<int>(c.y - r - 2)),
                y1 = std::min(cv.h - 1, static_cast<int>(c.y + r + 2));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                {
                    Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    cv.Blend(x, y, col.data(), cv.Coverage((p - c).Magnitude() - r));
                }
        }
    }
    else if (kind == "text")
    {
        // A line of text, with an optional outline under it.
        std::vector<float> cover;
        std::string error;
        if (!TextCoverage(o, cv.w, cv.h, cover, error)) return ctx.Error(entry, error);
        float fill[4] = {1, 1, 1, 1};
        Color(o, "color", fill, ctx, entry);
        auto at = [&](const std::vector<float>& m, int x, int y)
        { return m[static_cast<size_t>(y * cv.w + x)]; };
        if (auto it = o.find("outline"); it != o.end() && it->is_object())
        {
            float line[4] = {0, 0, 0, 1};
            Color(*it, "color", line, ctx, entry);
            // The widened text is painted first and the text itself over it, so this outline shows
            // outside the letters, unlike the inner band of PaintShape. Width 0.03 on a shorter
            // side of 64 is 1.92 pixels.
            std::vector<float> grown = Dilate(cover, cv.w, cv.h, Num(*it, "width", 0.03f) * cv.minSide());
            cv.Each([&](int x, int y, Vector2) { cv.Blend(x, y, line, at(grown, x, y)); });
        }
        cv.Each([&](int x, int y, Vector2) { cv.Blend(x, y, fill, at(cover, x, y)); });
    }
    else
        ctx.Error(entry, "unknown layer kind \"" + kind + "\"");
}
} // namespace

void GenerateTexture(const nlohmann::json& d, Context& ctx)
{
    std::string path = d.value("path", std::string());
    std::string entry = "texture " + (path.empty() ? std::string("(no path)") : path);
    if (!ctx.CheckPath(entry, path)) return;
    float size[2] = {64, 64};
    if (d.contains("size") && !ReadVec2(d["size"], size)) return ctx.Error(entry, "size should be [w, h]");
    int w = static_cast<int>(size[0]), h = static_cast<int>(size[1]);
    // Checked before allocation, as the largest canvas already takes 4096 * 4096 * 16 bytes, or
    // 256 MiB.
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        return ctx.Error(entry, "size must be 1 to 4096 pixels a side");
    Canvas cv{w, h, d.value("antialias", true),
              std::vector<Rgba>(static_cast<size_t>(w) * static_cast<size_t>(h))};
    uint32_t seed = Hash(path);
    // Layers are optional; without them the picture stays transparent and is still written.
    if (auto it = d.find("layers"); it != d.end())
    {
        if (!it->is_array()) return ctx.Error(entry, "layers should be a list");
        for (const auto& layer : *it)
            PaintLayer(cv, layer, ctx, entry, seed);
    }
    if (auto it = d.find("normalMap"); it != d.end() && it->is_object())
    {
        // Brightness as height; the normal map's slopes follow it (x right, y up, z out).
        float strength = Num(*it, "strength", 2.0f);
        // Heights are copied out first because the loop below overwrites the colours that
        // neighbouring pixels still need. Alpha plays no part in the height.
        std::vector<float> height(cv.px.size());
        for (size_t i = 0; i < cv.px.size(); ++i)
            height[i] = (cv.px[i].r + cv.px[i].g + cv.px[i].b) / 3.0f;
        auto at = [&](int x, int y)
        {
            // Neighbours wrap round the edges, so the normal map of a tiling picture tiles as
            // well: x = -1 reads column w - 1.
            x = (x + w) % w;
            y = (y + h) % h;
            return height[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Slope between the two neighbours. A flat area encodes as (0.5, 0.5, 1). A rise
                // of 0.5 in x at strength 2 gives dx = 1, and the encoded x drops to about 0.146.
                float dx = (at(x + 1, y) - at(x - 1, y)) * strength,
                      dy = (at(x, y + 1) - at(x, y - 1)) * strength;
                engine::Vector3 n = engine::Vector3(-dx, -dy, 1).Normalized();
                cv.px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {
                    n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1};
            }
    }
    // Replaces alpha with 1 without blending onto a background, so untouched pixels come out
    // black.
    bool opaque = d.value("opaque", false);
    engine::Texture2D tex(w, h, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgba& p = cv.px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            tex.SetPixel(x, y, {p.r, p.g, p.b, opaque ? 1.0f : p.a});
        }
    ctx.Write(path + ".png", tex.EncodeToPNG());
    // The sprite object is written next to the picture just as given, with no check of its
    // contents.
    if (auto it = d.find("sprite"); it != d.end() && it->is_object())
        ctx.Write(path + ".png.sprite", it->dump(2) + "\n");
}
} // namespace assetgen
