/*
 * Generates meshes for simple solids, revolved profiles and extruded outlines. Each shape adds
 * vertices with known outward normals to a Builder, which derives triangle winding from those
 * normals, so the shape code need not track clockwise order itself. Sphere, Capsule and Lathe
 * reduce to a profile that Revolve turns about Y; the box shapes and Extrude lay out their own
 * faces. Finish then moves the collected lists into a Mesh. Triangulate and SignedArea work on
 * plain 2D outlines, and Extrude uses both for its caps.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
/// Collects vertices and triangles; every triangle is wound to face along the given outward direction.
struct Builder
{
    // v, n and uv grow together in Add, so one index addresses all three.
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(Vector3 p, Vector3 normal, Vector2 t)
    {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c, Vector3 outward)
    {
        // With front faces clockwise in a left-handed frame, this cross product points out of the
        // front. If it opposes the outward hint, swapping two corners turns the triangle round.
        Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (f.SqrMagnitude() < 1e-14f) return; // degenerate (poles of revolved shapes)
        if (Vector3::Dot(f, outward) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    /// Two triangles a-b-c, a-c-d of a quad whose corners go round in order.
    void QuadFacing(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward)
    {
        // Each half is tested and turned separately, so when two corners coincide at a pole one
        // triangle is dropped and the other still closes the surface.
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
    /// Outward direction of a quad from its corner normals.
    Vector3 Hint(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const { return n[a] + n[b] + n[c] + n[d]; }

    std::shared_ptr<Mesh> Finish(const char* name)
    {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        // Vertices go first because the other setters check against the vertex count. The lists
        // are moved out, so a Builder can finish just one mesh.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(idx), 0);
        return m;
    }
};

/// A point of a revolved or extruded profile with its normal in the profile plane.
struct ProfilePoint
{
    Vector2 p;      // (radius, height) or (inset, z)
    Vector2 normal; // (outward, along the axis)
    float v;        // texture coordinate along the profile
};

/// Splits a polyline into profile points with normals, doubling points at sharp corners.
std::vector<ProfilePoint> ProfileWithNormals(const std::vector<Vector2>& pts, float sharpAngle)
{
    std::vector<ProfilePoint> out;
    size_t count = pts.size();
    // Fewer than two points have no direction; the empty result makes Revolve return an empty
    // mesh.
    if (count < 2) return out;
    float total = 0;
    std::vector<float> along(count, 0.0f);
    for (size_t i = 1; i < count; ++i)
        along[i] = total += Vector2::Distance(pts[i], pts[i - 1]);
    // With all points in one place every length is 0, and dividing by 1 keeps v at 0 instead of
    // NaN.
    if (total <= 0) total = 1;
    auto segNormal = [&](size_t i)
    {
        Vector2 d = (pts[i + 1] - pts[i]).Normalized();
        // A segment going straight up, d = (0, 1), gives (1, 0), which points away from the axis.
        return Vector2(d.y, -d.x); // the right side of a profile drawn upwards is the outside
    };
    for (size_t i = 0; i < count; ++i)
    {
        float v = along[i] / total;
        if (i == 0)
        {
            // An end point has one neighbouring segment and takes its normal unchanged.
            out.push_back({pts[i], segNormal(0), v});
            continue;
        }
        if (i == count - 1)
        {
            out.push_back({pts[i], segNormal(i - 1), v});
            continue;
        }
        Vector2 a = segNormal(i - 1), b = segNormal(i);
        // Rounding can push the dot product of unit vectors slightly past 1, where acos returns
        // NaN, hence the clamp.
        float angle = std::acos(Maths::Clamp(Vector2::Dot(a, b), -1.0f, 1.0f)) * Maths::Rad2Deg;
        if (angle > sharpAngle)
        {
            // Two points at one position, one per side's normal, make a hard edge: a 90 degree
            // corner with a sharpAngle of 30 is doubled, while a 20 degree bend gets one averaged
            // normal.
            out.push_back({pts[i], a, v});
            out.push_back({pts[i], b, v});
        }
        else
            out.push_back({pts[i], (a + b).Normalized(), v});
    }
    return out;
}

/// Revolves profile points about Y; consecutive points with the same position are a crease (no band).
std::shared_ptr<Mesh> Revolve(const std::vector<ProfilePoint>& prof, int segments, const char* name)
{
    Builder b;
    segments = std::max(3, segments);
    std::vector<uint32_t> rowStart;
    for (const ProfilePoint& pp : prof)
    {
        rowStart.push_back(static_cast<uint32_t>(b.v.size()));
        // Runs to segments inclusive, so the first and last columns share a position but have u =
        // 0 and u = 1. Without the extra column the last strip would run the texture backwards.
        // With 4 segments a row has 5 vertices, at 0, 90, 180, 270 and 360 degrees.
        for (int s = 0; s <= segments; ++s)
        {
            float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Maths::PI;
            float c = std::cos(a), sn = std::sin(a);
            Vector3 p{pp.p.x * c, pp.p.y, pp.p.x * sn};
            Vector3 nn{pp.normal.x * c, pp.normal.y, pp.normal.x * sn};
            b.Add(p, nn.Normalized(), {static_cast<float>(s) / static_cast<float>(segments), pp.v});
        }
    }
    for (size_t r = 0; r + 1 < prof.size(); ++r)
    {
        // The doubled points of a sharp corner span no surface, so the rows on either side stay
        // unconnected and keep their own normals.
        if (prof[r].p == prof[r + 1].p) continue;
        for (int s = 0; s < segments; ++s)
        {
            uint32_t a = rowStart[r] + static_cast<uint32_t>(s),
                     c = rowStart[r + 1] + static_cast<uint32_t>(s);
            // The corners go along row r and back along row r + 1, the round order QuadFacing
            // expects. Where a row has radius 0, Tri drops the collapsed half.
            b.QuadFacing(a, a + 1, c + 1, c, b.Hint(a, a + 1, c + 1, c));
        }
    }
    return b.Finish(name);
}

} // namespace

float MeshBuilder::SignedArea(const std::vector<Vector2>& poly)
{
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i)
    {
        Vector2 p = poly[i], q = poly[(i + 1) % n];
        // Shoelace sum, positive for counter-clockwise outlines. The unit square (0,0), (1,0),
        // (1,1), (0,1) contributes 0, 1, 1 and 0, so the area is 1.
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

// Ear clipping: repeatedly cuts off a corner whose triangle contains no other corner, until three
// remain. An outline of n points gives n - 2 triangles, counter-clockwise in the plane for a
// simple outline, with indices into poly as passed in. The search can take cubic time, so it suits
// outlines rather than dense point sets.
std::vector<uint32_t> MeshBuilder::Triangulate(const std::vector<Vector2>& poly)
{
    std::vector<uint32_t> out;
    size_t n = poly.size();
    if (n < 3) return out;
    std::vector<uint32_t> rest(n);
    for (size_t i = 0; i < n; ++i)
        rest[i] = static_cast<uint32_t>(i);
    // Only the order of visiting is reversed, not poly itself. From here on a positive cross means
    // a convex corner.
    if (SignedArea(poly) < 0) std::reverse(rest.begin(), rest.end());
    auto cross = [&](uint32_t a, uint32_t b, uint32_t c)
    {
        // Twice the signed area of triangle a-b-c, positive when it turns left.
        return (poly[b].x - poly[a].x) * (poly[c].y - poly[a].y) -
               (poly[b].y - poly[a].y) * (poly[c].x - poly[a].x);
    };
    // Tolerance relative to the outline's size, so slivers and repeated points do not stall the clipping.
    Vector2 lo = poly[0], hi = poly[0];
    for (const Vector2& p : poly)
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    // The cross products are areas, so the tolerance scales with the squared diagonal: a unit
    // square has 2, giving about 2e-9. The inner minimum keeps it above zero when all points
    // coincide.
    float eps = 1e-9f * std::max(1e-12f, (hi - lo).SqrMagnitude());
    // Another corner inside the ear, or on its edges, forbids it (a repeat of one of its own corners does
    // not).
    auto blocks = [&](uint32_t k, uint32_t a, uint32_t b, uint32_t c)
    {
        if (poly[k] == poly[a] || poly[k] == poly[b] || poly[k] == poly[c]) return false;
        return cross(a, b, k) >= -eps && cross(b, c, k) >= -eps && cross(c, a, k) >= -eps;
    };
    while (rest.size() > 3)
    {
        size_t m = rest.size();
        size_t ear = m, flattest = m;
        float flattestCross = 0;
        for (size_t i = 0; i < m && ear == m; ++i)
        {
            uint32_t a = rest[(i + m - 1) % m], b = rest[i], c = rest[(i + 1) % m];
            float cr = cross(a, b, c);
            if (std::fabs(cr) <= eps)
            {
                // Remembers the flattest corner in case no real ear turns up in this pass.
                if (flattest == m || std::fabs(cr) < flattestCross)
                    flattest = i, flattestCross = std::fabs(cr);
                continue;
            }
            // A reflex corner's triangle lies outside the outline, so it cannot be an ear.
            if (cr < 0) continue; // reflex
            bool blocked = false;
            for (uint32_t k : rest)
                if (k != a && k != b && k != c && blocks(k, a, b, c))
                {
                    blocked = true;
                    break;
                }
            if (!blocked) ear = i;
        }
        // No clean ear: clip a flat corner (a sliver keeps the outline's edges) before giving up.
        if (ear == m) ear = flattest;
        if (ear == m)
        {
            // Not a simple polygon (it crosses itself): finish with a fan rather than loop for ever.
            for (size_t i = 1; i + 1 < rest.size(); ++i)
                out.insert(out.end(), {rest[0], rest[i], rest[i + 1]});
            return out;
        }
        // For the unit square the first corner is already an ear: this emits 3, 0, 1, and the
        // triangle 1, 2, 3 is left for the end.
        out.insert(out.end(), {rest[(ear + m - 1) % m], rest[ear], rest[(ear + 1) % m]});
        rest.erase(rest.begin() + static_cast<ptrdiff_t>(ear));
    }
    out.insert(out.end(), {rest[0], rest[1], rest[2]});
    return out;
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size)
{
    Builder b;
    Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four vertices, 24 in all, so normals and texture coordinates stay
    // flat across it.
    for (const Vector3& nn : normals)
    {
        // The helper axis must not be parallel to the normal, or the cross product below would be
        // zero; top and bottom therefore use X instead of Y.
        Vector3 u = std::fabs(nn.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 w = Vector3::Cross(nn, u);
        Vector3 c = Vector3::Scale(nn, h);
        Vector3 hu = Vector3::Scale(u, h), hw = Vector3::Scale(w, h);
        uint32_t i0 = b.Add(c - hu - hw, nn, {0, 0});
        uint32_t i1 = b.Add(c + hu - hw, nn, {1, 0});
        uint32_t i2 = b.Add(c + hu + hw, nn, {1, 1});
        uint32_t i3 = b.Add(c - hu + hw, nn, {0, 1});
        b.QuadFacing(i0, i1, i2, i3, nn);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height)
{
    Builder b;
    Vector3 nn{0, 0, -1};
    float hx = width * 0.5f, hy = height * 0.5f;
    uint32_t i0 = b.Add({-hx, -hy, 0}, nn, {0, 0});
    uint32_t i1 = b.Add({hx, -hy, 0}, nn, {1, 0});
    uint32_t i2 = b.Add({hx, hy, 0}, nn, {1, 1});
    uint32_t i3 = b.Add({-hx, hy, 0}, nn, {0, 1});
    // The corners as listed face +Z, so Tri swaps them: 0, 1, 2 becomes 0, 2, 1, which faces -Z.
    b.QuadFacing(i0, i1, i2, i3, nn);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings)
{
    std::vector<ProfilePoint> prof;
    // Two rings are the least that give a row between the poles; one would leave just two points
    // on the axis.
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r)
    {
        float a = -Maths::PI * 0.5f + Maths::PI * static_cast<float>(r) / static_cast<float>(rings);
        // On a sphere the unit direction from the centre is also the normal, so the position is
        // simply this scaled by the radius. The angle runs from -90 degrees at the bottom to 90 at
        // the top.
        Vector2 nn{std::cos(a), std::sin(a)};
        prof.push_back({nn * radius, nn, static_cast<float>(r) / static_cast<float>(rings)});
    }
    return Revolve(prof, segments, "Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings)
{
    capRings = std::max(1, capRings);
    // Half the straight part. height includes both caps: radius 0.5 and height 2 leave the cap
    // centres at y = -0.5 and 0.5. When height is no more than twice the radius, the caps meet and
    // form a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> prof;
    float total = height > 0 ? height : 1.0f;
    for (int r = 0; r <= capRings; ++r)
    {
        float a = -Maths::PI * 0.5f + Maths::PI * 0.5f * static_cast<float>(r) / static_cast<float>(capRings);
        Vector2 nn{std::cos(a), std::sin(a)};
        Vector2 p{nn.x * radius, -half + nn.y * radius};
        prof.push_back({p, nn, (p.y + total * 0.5f) / total});
    }
    // The upper cap begins with its own equator row; the band between it and the last row of the
    // lower cap is the cylinder wall.
    for (int r = 0; r <= capRings; ++r)
    {
        float a = Maths::PI * 0.5f * static_cast<float>(r) / static_cast<float>(capRings);
        Vector2 nn{std::cos(a), std::sin(a)};
        Vector2 p{nn.x * radius, half + nn.y * radius};
        prof.push_back({p, nn, (p.y + total * 0.5f) / total});
    }
    return Revolve(prof, segments, "Capsule");
}

std::shared_ptr<Mesh> MeshBuilder::RoundedBox(Vector3 size, float radius, int segments)
{
    Vector3 h = size * 0.5f;
    // A larger radius would make opposite roundings overlap. The box sizes must not be negative,
    // since std::clamp needs its upper limit to be at least the lower one.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(1, segments);
    // Sample positions along one axis: a rounded run at each end, one flat span between.
    auto samples = [&](float half)
    {
        std::vector<float> s;
        // Spaced by angle, so samples crowd towards the outer end. With half = 1, r = 0.25 and 2
        // segments the full list is about -1, -0.927, -0.75, 0.75, 0.927, 1.
        for (int k = 0; k <= segments; ++k)
            s.push_back(
                -half + r -
                r * std::cos(Maths::PI * 0.5f * static_cast<float>(k) / static_cast<float>(segments)));
        for (int k = 0; k <= segments; ++k)
            s.push_back(
                half - r +
                r * std::sin(Maths::PI * 0.5f * static_cast<float>(k) / static_cast<float>(segments)));
        return s;
    };
    Builder b;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Vector3 inner = h - Vector3(r, r, r);
    for (const Vector3& nn : normals)
    {
        int axis = std::fabs(nn.x) > 0.5f ? 0 : (std::fabs(nn.y) > 0.5f ? 1 : 2);
        // The two axes across the face follow its normal axis cyclically: a Y face (1) uses Z (2)
        // and X (0).
        int ua = (axis + 1) % 3, wa = (axis + 2) % 3;
        std::vector<float> us = samples(h[ua]), ws = samples(h[wa]);
        uint32_t start = static_cast<uint32_t>(b.v.size());
        for (float wv : ws)
            for (float uv : us)
            {
                Vector3 p;
                p[axis] = nn[axis] * h[axis];
                p[ua] = uv;
                p[wa] = wv;
                // The nearest point of the inner box, which is the box shrunk by r. Moving out
                // from it by r rounds edges and corners and leaves the middle flat. For size 2 and
                // r = 0.25 the corner (1, 1, 1) has inner point (0.75, 0.75, 0.75) and ends near
                // 0.894 on each axis. Neighbouring faces compute equal points along a shared edge,
                // so no gap appears.
                Vector3 in{Maths::Clamp(p.x, -inner.x, inner.x), Maths::Clamp(p.y, -inner.y, inner.y),
                           Maths::Clamp(p.z, -inner.z, inner.z)};
                Vector3 d = (p - in).Normalized();
                // With radius 0 the point lies on the inner box and has no direction; the face
                // normal then gives a plain box with hard edges.
                if (d.SqrMagnitude() < 0.5f) d = nn;
                Vector3 pos = in + d * r;
                // Texture coordinates come from the flat grid before rounding, so they run from 0
                // to 1 across each face.
                b.Add(pos, d, {(uv / size[ua]) + 0.5f, (wv / size[wa]) + 0.5f});
            }
        uint32_t cols = static_cast<uint32_t>(us.size());
        for (uint32_t j = 0; j + 1 < ws.size(); ++j)
            for (uint32_t i = 0; i + 1 < cols; ++i)
            {
                uint32_t a = start + j * cols + i, c = a + cols;
                b.QuadFacing(a, a + 1, c + 1, c, b.Hint(a, a + 1, c + 1, c) + nn * 0.01f);
            }
    }
    return b.Finish("RoundedBox");
}

std::shared_ptr<Mesh> MeshBuilder::Lathe(const std::vector<Vector2>& profile, int segments, float sharpAngle)
{
    // The profile is (radius, height) and should be drawn upwards with the outside on its right.
    // Drawn downwards, its normals point inwards and the winding follows them. Ends away from the
    // axis stay open, as no caps are added.
    return Revolve(ProfileWithNormals(profile, sharpAngle), segments, "Lathe");
}

std::shared_ptr<Mesh> MeshBuilder::Extrude(const std::vector<Vector2>& outlineIn, float depth, float bevel,
                                           int bevelSegments, float sharpAngle)
{
    Builder b;
    std::vector<Vector2> outline = outlineIn;
    // A closing point equal to the first would make an edge of zero length with no normal.
    if (outline.size() >= 2 && outline.front() == outline.back()) outline.pop_back();
    size_t n = outline.size();
    if (n < 3) return b.Finish("Extrude");
    // The edge normals below point outwards only for a counter-clockwise outline.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    float halfD = depth * 0.5f;
    // Each end has its own bevel, so neither may take more than half the depth. depth must not be
    // negative.
    bevel = std::clamp(bevel, 0.0f, halfD);
    bevelSegments = bevel > 0 ? std::max(1, bevelSegments) : 0;

    // Outward edge normals of the counter-clockwise outline, and mitred corner offsets.
    std::vector<Vector2> edgeN(n), miter(n);
    std::vector<bool> sharp(n);
    for (size_t i = 0; i < n; ++i)
    {
        Vector2 d = (outline[(i + 1) % n] - outline[i]).Normalized();
        // The right-hand side of the edge: a bottom edge running along +X gets (0, -1).
        edgeN[i] = {d.y, -d.x};
    }
    for (size_t i = 0; i < n; ++i)
    {
        Vector2 a = edgeN[(i + n - 1) % n], c = edgeN[i];
        Vector2 m = (a + c).Normalized();
        float cosHalf = Vector2::Dot(m, c);
        // Lengthened so that moving a corner by miter * bevel shifts both its edges inwards by
        // exactly bevel. At a 90 degree corner cosHalf is 0.707 and the length 1.414. The lower
        // limit of 0.35 stops sharp spikes from growing beyond about 2.86.
        miter[i] = m * (1.0f / std::max(cosHalf, 0.35f));
        // Where the outline comes close to itself (tight corners, thin spikes, short edges) a full bevel
        // would carry points past each other: there the bevel gets shallower.
        float room = 1e30f;
        for (size_t e = 0; e < n; ++e)
        {
            size_t f = (e + 1) % n;
            // The two edges meeting at this corner are at distance 0 and would leave no room at
            // all.
            if (e == i || f == i) continue;
            Vector2 a = outline[e], ab = outline[f] - a;
            float t =
                Maths::Clamp01(Vector2::Dot(outline[i] - a, ab) / std::max(Vector2::Dot(ab, ab), 1e-20f));
            room = std::min(room, Vector2::Distance(outline[i], a + ab * t));
        }
        float reach = miter[i].Magnitude() * bevel;
        // Staying under half the room keeps two facing points from crossing. For a unit square
        // with bevel 0.4, reach is 0.566 and room is 1, so the miter shrinks from 1.414 to 1.125
        // and the corner moves 0.45.
        if (reach > 0.45f * room) miter[i] = miter[i] * (0.45f * room / reach);
        float angle = std::acos(Maths::Clamp(Vector2::Dot(a, c), -1.0f, 1.0f)) * Maths::Rad2Deg;
        sharp[i] = angle > sharpAngle;
    }

    // Rings from the front rim (z = -halfD) round the side to the back rim: (inset, z, normal weights).
    struct Ring
    {
        float inset, z, side, axial;
    };
    std::vector<Ring> rings;
    for (int k = 0; k <= bevelSegments; ++k)
    {
        // At t = 0 the ring lies on the cap rim, inset by the full bevel and facing along the
        // axis; at 90 degrees it lies on the outline and faces sideways. Without a bevel the one
        // ring at each end uses 90 degrees, so it has no inset.
        float t = bevelSegments ? Maths::PI * 0.5f * static_cast<float>(k) / static_cast<float>(bevelSegments)
                                : Maths::PI * 0.5f;
        rings.push_back(
            {bevel * (1 - std::sin(t)), -halfD + bevel * (1 - std::cos(t)), std::sin(t), -std::cos(t)});
    }
    // Counts down to mirror the front, so the rings run in order from one cap to the other.
    for (int k = bevelSegments; k >= 0; --k)
    {
        float t = bevelSegments ? Maths::PI * 0.5f * static_cast<float>(k) / static_cast<float>(bevelSegments)
                                : Maths::PI * 0.5f;
        rings.push_back(
            {bevel * (1 - std::sin(t)), halfD - bevel * (1 - std::cos(t)), std::sin(t), std::cos(t)});
    }

    float perimeter = 0;
    // One entry more than there are corners, so the closing edge ends at u = 1 rather than
    // returning to 0. A unit square gives 0, 1, 2, 3, 4, and its last edge runs from 0.75 to 1.
    std::vector<float> along(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i)
        along[i + 1] = perimeter += Vector2::Distance(outline[i], outline[(i + 1) % n]);
    if (perimeter <= 0) perimeter = 1;

    // Side bands: each edge gets its own vertices, so sharp corners keep a crease.
    for (size_t i = 0; i < n; ++i)
    {
        size_t j = (i + 1) % n;
        // A sharp corner uses this edge's own normal, while a smooth one uses the miter direction,
        // which the adjoining edge also uses, so shading continues across it.
        Vector2 nI = sharp[i] ? edgeN[i] : miter[i].Normalized();
        Vector2 nJ = sharp[j] ? edgeN[i] : miter[j].Normalized();
        std::vector<uint32_t> col;
        for (size_t r = 0; r < rings.size(); ++r)
        {
            const Ring& g = rings[r];
            float v = static_cast<float>(r) / static_cast<float>(rings.size() - 1);
            Vector2 pI = outline[i] - miter[i] * g.inset, pJ = outline[j] - miter[j] * g.inset;
            Vector3 normI = Vector3(nI.x * g.side, nI.y * g.side, g.axial).Normalized();
            Vector3 normJ = Vector3(nJ.x * g.side, nJ.y * g.side, g.axial).Normalized();
            // Each ring adds a pair, start corner then end corner, so ring r sits at col[r * 2]
            // and col[r * 2 + 1].
            col.push_back(b.Add({pI.x, pI.y, g.z}, normI, {along[i] / perimeter, v}));
            col.push_back(b.Add({pJ.x, pJ.y, g.z}, normJ, {along[i + 1] / perimeter, v}));
        }
        for (size_t r = 0; r + 1 < rings.size(); ++r)
        {
            uint32_t a = col[r * 2], c = col[r * 2 + 1], d = col[r * 2 + 3], e = col[r * 2 + 2];
            // When the bevel takes the full half depth, the two middle rings coincide and there is
            // no wall between them.
            if (rings[r].z == rings[r + 1].z && rings[r].inset == rings[r + 1].inset) continue;
            b.QuadFacing(a, c, d, e, b.Hint(a, c, d, e));
        }
    }

    // Caps: the outline inset by the bevel, at both ends.
    std::vector<Vector2> cap(n);
    Vector2 lo = outline[0], hi = outline[0];
    for (size_t i = 0; i < n; ++i)
    {
        // The same inset as the outermost rings, so cap and side meet. The caps still have their
        // own vertices with flat normals.
        cap[i] = outline[i] - miter[i] * bevel;
        lo = {std::min(lo.x, outline[i].x), std::min(lo.y, outline[i].y)};
        hi = {std::max(hi.x, outline[i].x), std::max(hi.y, outline[i].y)};
    }
    // Avoids dividing by zero for an outline without width or height.
    Vector2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    std::vector<uint32_t> tris = Triangulate(cap);
    for (int side = 0; side < 2; ++side)
    {
        float z = side == 0 ? -halfD : halfD;
        Vector3 nn{0, 0, side == 0 ? -1.0f : 1.0f};
        uint32_t start = static_cast<uint32_t>(b.v.size());
        for (const Vector2& p : cap)
        {
            float u = (p.x - lo.x) / span.x;
            // u is mirrored on the back so that the texture reads the right way round when seen
            // from behind.
            b.Add({p.x, p.y, z}, nn, {side == 0 ? u : 1 - u, (p.y - lo.y) / span.y});
        }
        // One triangulation serves both ends; Tri turns the triangles that would face into the
        // solid.
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            b.Tri(start + tris[t], start + tris[t + 1], start + tris[t + 2], nn);
    }
    return b.Finish("Extrude");
}
} // namespace engine
