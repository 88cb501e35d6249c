/*
 * Cuts a triangle mesh in two by a plane, at once or on worker threads. Slice measures each
 * vertex's signed distance, hands whole triangles to one of two Builders and splits crossing ones,
 * collecting the segments they leave on the plane. FillCap then joins those segments into loops,
 * which Triangulate fills. SliceJobs runs the same Slice on a mesh the job owns and queues the
 * futures; completions run only when the queue is polled or drained.
 */
#include "engine/mesh/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_map>

namespace engine
{
namespace
{
// Collects one part of the cut, numbering vertices anew as triangles ask for them, so a part holds
// only vertices it uses. Optional attributes are added only when the source has them. The source
// mesh must outlive it.
struct Builder
{
    const MeshGeometry& src;
    MeshGeometry out;
    std::unordered_map<uint32_t, uint32_t> fromSource;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> fromEdge;

    explicit Builder(const MeshGeometry& s) : src(s) { out.subMeshes.resize(s.subMeshes.size()); }

    uint32_t Source(uint32_t i)
    {
        auto [it, inserted] = fromSource.emplace(i, static_cast<uint32_t>(out.positions.size()));
        if (inserted)
        {
            out.positions.push_back(src.positions[i]);
            if (!src.normals.empty()) out.normals.push_back(src.normals[i]);
            if (!src.uvs.empty()) out.uvs.push_back(src.uvs[i]);
            if (!src.colors.empty()) out.colors.push_back(src.colors[i]);
        }
        return it->second;
    }
    // The point where edge a-b crosses the plane, at t from a.
    uint32_t Edge(uint32_t a, uint32_t b, float t)
    {
        // Triangles sharing an edge must get the same vertex though they may run along it in
        // opposite directions, so the key is sorted and t is measured from the smaller index: a =
        // 7, b = 3, t = 0.25 becomes key (3, 7) and t = 0.75.
        bool swapped = a > b;
        auto key = swapped ? std::make_pair(b, a) : std::make_pair(a, b);
        if (swapped) t = 1.0f - t;
        auto [it, inserted] = fromEdge.emplace(key, static_cast<uint32_t>(out.positions.size()));
        if (inserted)
        {
            uint32_t p = key.first, q = key.second;
            out.positions.push_back(Vector3::LerpUnclamped(src.positions[p], src.positions[q], t));
            // A blend of two differing unit normals is shorter than one unit, hence the Normalized
            // call.
            if (!src.normals.empty())
                out.normals.push_back(Vector3::LerpUnclamped(src.normals[p], src.normals[q], t).Normalized());
            if (!src.uvs.empty()) out.uvs.push_back(Vector2::LerpUnclamped(src.uvs[p], src.uvs[q], t));
            if (!src.colors.empty())
                out.colors.push_back(Color::LerpUnclamped(src.colors[p], src.colors[q], t));
        }
        return it->second;
    }
    void Tri(size_t sub, uint32_t a, uint32_t b, uint32_t c)
    {
        out.subMeshes[sub].insert(out.subMeshes[sub].end(), {a, b, c});
    }
};

struct PlaneEdge
{
    Vector3 from, to;
};

// Twice the signed area of triangle o, a, b: positive when it turns counterclockwise.
float Cross2(Vector2 o, Vector2 a, Vector2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A sign of -1 turns the test round for clockwise loops; points on the border count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float sign)
{
    return Cross2(a, b, p) * sign >= 0 && Cross2(b, c, p) * sign >= 0 && Cross2(c, a, p) * sign >= 0;
}

/// Ear clipping of one loop, keeping its orientation; returns index triples into the loop.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<Vector2>& poly)
{
    std::vector<std::array<size_t, 3>> tris;
    size_t n = poly.size();
    if (n < 3) return tris;
    float area = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area; its sign makes the convexity test work for loops of either
    // direction. The unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives the triples {3, 0,
    // 1} and {1, 2, 3}.
    float sign = area >= 0 ? 1.0f : -1.0f;
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n)
    {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i)
        {
            size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
            float c = Cross2(poly[ip], poly[ic], poly[in]) * sign;
            if (c <= 0) continue; // reflex or flat
            bool inside = false;
            for (size_t k : idx)
                if (k != ip && k != ic && k != in && InTriangle(poly[k], poly[ip], poly[ic], poly[in], sign))
                {
                    inside = true;
                    break;
                }
            if (inside) continue;
            tris.push_back({ip, ic, in});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped)
        {
            // Degenerate remainder (collinear points): drop the flattest vertex and go on.
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});
    return tris;
}

/// Joins plane edges into closed loops (ends meet within tolerance) and fills them as a new sub-mesh.
void FillCap(MeshGeometry& mesh, const std::vector<PlaneEdge>& edges, Vector3 outward, float tolerance,
             bool hasNormals, bool hasUvs, bool hasColors)
{
    std::vector<bool> used(edges.size(), false);
    Vector3 n = outward.Normalized();
    // Up crossed with a nearly vertical normal has almost no length, so right takes over there.
    // With v as n cross u, a loop counterclockwise about n is also counterclockwise in the (u, v)
    // plane.
    Vector3 u = Vector3::Cross(std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right(), n).Normalized();
    Vector3 v = Vector3::Cross(n, u);
    std::vector<uint32_t> cap;
    for (size_t s = 0; s < edges.size(); ++s)
    {
        if (used[s]) continue;
        std::vector<Vector3> loop;
        size_t cur = s;
        while (true)
        {
            used[cur] = true;
            loop.push_back(edges[cur].from);
            Vector3 end = edges[cur].to;
            // The nearest unused edge start continues the loop, unless the loop's own start is nearer.
            float best = (end - edges[s].from).Magnitude();
            size_t found = edges.size();
            for (size_t cand = 0; cand < edges.size(); ++cand)
            {
                if (used[cand]) continue;
                float dist = (end - edges[cand].from).Magnitude();
                if (dist < best)
                {
                    best = dist;
                    found = cand;
                }
            }
            if (found == edges.size() || best > tolerance)
                break; // closed, or an open chain: fill what closes
            cur = found;
        }
        // Drop points welded onto their predecessor.
        std::vector<Vector3> pts;
        for (Vector3 p : loop)
            if (pts.empty() || (pts.back() - p).Magnitude() > tolerance * 0.01f) pts.push_back(p);
        if (pts.size() < 3) continue;
        std::vector<Vector2> flat;
        for (Vector3 p : pts)
            flat.push_back({Vector3::Dot(p, u), Vector3::Dot(p, v)});
        // The cap gets vertices of its own, since its flat normal and planar UVs differ from those
        // of the surface at the same points.
        uint32_t base = static_cast<uint32_t>(mesh.positions.size());
        for (size_t i = 0; i < pts.size(); ++i)
        {
            mesh.positions.push_back(pts[i]);
            if (hasNormals) mesh.normals.push_back(n);
            if (hasUvs) mesh.uvs.push_back(flat[i]);
            if (hasColors) mesh.colors.push_back(Color::white());
        }
        for (auto& t : Triangulate(flat))
            for (size_t k : t)
                cap.push_back(base + static_cast<uint32_t>(k));
    }
    // Pushed even when empty, so after a filled cut the last sub-mesh is the cap in both parts.
    mesh.subMeshes.push_back(std::move(cap));
}
} // namespace

SliceResult MeshSlicer::Slice(const MeshGeometry& mesh, const Plane& plane, bool fillCut)
{
    SliceResult r;
    size_t nv = mesh.positions.size();
    if (nv == 0) return r;
    Vector3 lo = mesh.positions[0], hi = lo;
    for (Vector3 p : mesh.positions)
    {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // The tolerance scales with the bounding box: a diagonal of 2 gives an eps of 2e-6. The lower
    // bound keeps it above zero when all points coincide.
    float size = std::max((hi - lo).Magnitude(), 1e-6f);
    float eps = size * 1e-6f;
    std::vector<float> d(nv);
    bool anyPos = false, anyNeg = false;
    for (size_t i = 0; i < nv; ++i)
    {
        d[i] = plane.SignedDistance(mesh.positions[i]);
        if (d[i] > eps) anyPos = true;
        if (d[i] < -eps) anyNeg = true;
    }
    // A plane through vertices would leave slivers and open seams; nudge it off them by a hair.
    float shift = 0.0f;
    // Tries 0, then 100, -100, 200, -200 times eps and so on, looking for a shift with no vertex
    // within eps of the plane.
    for (int attempt = 1; attempt <= 32; ++attempt)
    {
        bool touches = false;
        for (size_t i = 0; i < nv && !touches; ++i)
            touches = std::fabs(d[i] - shift) <= eps;
        if (!touches) break;
        shift = eps * 100.0f * static_cast<float>((attempt + 1) / 2) * (attempt % 2 ? 1.0f : -1.0f);
    }
    for (float& v : d)
        v -= shift;
    // The flags were set before the nudge, so a plane flush with a box's face still counts as a
    // miss.
    if (!anyPos || !anyNeg) return r;

    Builder pos(mesh), neg(mesh);
    std::vector<PlaneEdge> posPlaneEdges; // plane edges as the positive part's triangles run along them
    for (size_t sub = 0; sub < mesh.subMeshes.size(); ++sub)
    {
        const auto& tris = mesh.subMeshes[sub];
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
        {
            uint32_t t[3] = {tris[i], tris[i + 1], tris[i + 2]};
            bool s[3] = {d[t[0]] > 0, d[t[1]] > 0, d[t[2]] > 0};
            if (s[0] == s[1] && s[1] == s[2])
            {
                Builder& b = s[0] ? pos : neg;
                b.Tri(sub, b.Source(t[0]), b.Source(t[1]), b.Source(t[2]));
                continue;
            }
            // Rotate so the vertex alone on its side comes first, keeping the winding.
            int lone = (s[0] != s[1] && s[0] != s[2]) ? 0 : (s[1] != s[0] && s[1] != s[2]) ? 1 : 2;
            uint32_t L = t[lone], P = t[(lone + 1) % 3], Q = t[(lone + 2) % 3];
            // L and P lie on different sides, so the divisor is not zero: distances 1 and -3 give
            // 1 / 4, a quarter of the way from L to P.
            float tx = d[L] / (d[L] - d[P]);
            float ty = d[L] / (d[L] - d[Q]);
            Builder& lb = s[lone] ? pos : neg;
            Builder& ob = s[lone] ? neg : pos;
            uint32_t lx = lb.Edge(L, P, tx), ly = lb.Edge(L, Q, ty);
            lb.Tri(sub, lb.Source(L), lx, ly);
            uint32_t ox = ob.Edge(L, P, tx), oy = ob.Edge(L, Q, ty);
            // The rest is the quad X, P, Q, Y, split along X-Q.
            ob.Tri(sub, ox, ob.Source(P), ob.Source(Q));
            ob.Tri(sub, ox, ob.Source(Q), oy);
            Vector3 X = Vector3::LerpUnclamped(mesh.positions[L], mesh.positions[P], tx);
            Vector3 Y = Vector3::LerpUnclamped(mesh.positions[L], mesh.positions[Q], ty);
            // The lone triangle runs X->Y along the plane; the other side's runs Y->X.
            posPlaneEdges.push_back(s[lone] ? PlaneEdge{X, Y} : PlaneEdge{Y, X});
        }
    }
    r.cut = true;
    r.positive = std::move(pos.out);
    r.negative = std::move(neg.out);
    if (fillCut)
    {
        float tolerance = eps * 10.0f;
        std::vector<PlaneEdge> reversed;
        reversed.reserve(posPlaneEdges.size());
        for (const PlaneEdge& e : posPlaneEdges)
            reversed.push_back({e.to, e.from});
        bool hn = !mesh.normals.empty(), hu = !mesh.uvs.empty(), hc = !mesh.colors.empty();
        // A cap must run against its part's surface triangles along the cut for the windings to
        // agree. The positive part therefore gets the edges reversed, and the negative part, whose
        // triangles already run the other way, gets them as collected.
        FillCap(r.positive, reversed, -plane.normal, tolerance, hn, hu, hc);
        FillCap(r.negative, posPlaneEdges, plane.normal, tolerance, hn, hu, hc);
    }
    return r;
}

void SliceJobs::Submit(int sliceId, MeshGeometry mesh, Plane plane, bool fillCut, Done done)
{
    // std::launch::async is needed: a deferred run would never report ready to the wait_for in
    // Poll. The lambda owns its mesh, so nothing the caller does later reaches the worker.
    jobs_.push_back({sliceId,
                     std::async(std::launch::async, [m = std::move(mesh), plane, fillCut]
                                { return MeshSlicer::Slice(m, plane, fillCut); }),
                     std::move(done)});
}

int SliceJobs::Poll()
{
    int delivered = 0;
    // Asks without blocking, and only at the head: a finished job behind a slow one waits, which
    // keeps the order.
    while (!jobs_.empty() &&
           jobs_.front().result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    {
        // The job leaves the queue before its completion runs, so the completion may submit more
        // jobs without disturbing the one in hand. The get call rethrows an exception the worker
        // threw.
        Job job = std::move(jobs_.front());
        jobs_.erase(jobs_.begin());
        SliceResult result = job.result.get();
        if (job.done) job.done(job.id, result);
        ++delivered;
    }
    return delivered;
}

void SliceJobs::Wait()
{
    for (Job& j : jobs_)
        j.result.wait();
}

void SliceJobs::Drain()
{
    for (Job& j : jobs_)
        j.result.wait();
    Poll();
}
} // namespace engine
