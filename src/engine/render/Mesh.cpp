/*
 * Stores a triangle mesh as parallel vertex arrays plus one index list per sub-mesh, and guards
 * their consistency. Normals, uvs and colours are either empty or as long as the positions, and at
 * least one sub-mesh exists. Positions go in first, because the attribute and triangle setters
 * check against the current vertex count. Checks come before the first write, so refused input
 * changes nothing, and successful changes raise version_ to signal that an uploaded copy is stale.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/resources/Resources.h"

#include <set>

namespace engine
{
void Mesh::SetVertices(std::vector<Vector3> v)
{
    vertices_ = std::move(v);
    // An attribute array of the old length no longer pairs up with the vertices, so it is dropped.
    // With an equal count it is kept, which lets moving vertices retain their uvs and colours.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    RecalculateBounds();
    ++version_;
}

bool Mesh::SetNormals(std::vector<Vector3> n)
{
    // An empty list is accepted and removes the normals; the uv and colour setters treat empty
    // input the same way.
    if (!n.empty() && n.size() != vertices_.size())
    {
        Log::Error("Mesh " + name + ": " + std::to_string(n.size()) + " normals for " +
                   std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    normals_ = std::move(n);
    ++version_;
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv)
{
    if (!uv.empty() && uv.size() != vertices_.size())
    {
        Log::Error("Mesh " + name + ": " + std::to_string(uv.size()) + " uvs for " +
                   std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    uv_ = std::move(uv);
    ++version_;
    return true;
}

bool Mesh::SetColors(std::vector<Color> c)
{
    if (!c.empty() && c.size() != vertices_.size())
    {
        Log::Error("Mesh " + name + ": " + std::to_string(c.size()) + " colours for " +
                   std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    colors_ = std::move(c);
    ++version_;
    return true;
}

void Mesh::SetSubMeshCount(int count)
{
    // Zero and negative counts become 1. Growing adds empty lists, and shrinking from 3 to 2
    // discards the last list while keeping the first two.
    subMeshes_.resize(static_cast<size_t>(count < 1 ? 1 : count));
    ++version_;
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh)
{
    if (subMesh < 0 || subMesh >= subMeshCount())
    {
        Log::Error("Mesh " + name + ": no sub-mesh " + std::to_string(subMesh));
        return false;
    }
    if (indices.size() % 3 != 0)
    {
        Log::Error("Mesh " + name + ": the index count " + std::to_string(indices.size()) +
                   " is not a multiple of 3");
        return false;
    }
    // Needs the vertices in place: with 4 vertices, indices 0 to 3 pass and 4 is refused. On an
    // empty mesh any index fails.
    for (uint32_t i : indices)
        if (i >= vertices_.size())
        {
            Log::Error("Mesh " + name + ": index " + std::to_string(i) + " is out of range (" +
                       std::to_string(vertices_.size()) + " vertices)");
            return false;
        }
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    ++version_;
    return true;
}

bool Mesh::SetTriangles(const std::vector<int>& indices, int subMesh)
{
    std::vector<uint32_t> u;
    u.reserve(indices.size());
    for (int i : indices)
    {
        // Caught before the cast, since -1 would turn into 4294967295 and be reported as a
        // baffling out-of-range index. The other checks are left to the unsigned overload.
        if (i < 0)
        {
            Log::Error("Mesh " + name + ": negative index " + std::to_string(i));
            return false;
        }
        u.push_back(static_cast<uint32_t>(i));
    }
    return SetTriangles(std::move(u), subMesh);
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const
{
    // The function returns a reference, so a bad sub-mesh number needs an empty list that outlives
    // the call.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<uint32_t> Mesh::triangles() const
{
    std::vector<uint32_t> all;
    // The sub-meshes index the same vertex array, so the lists can be joined without shifting any
    // index.
    for (const auto& s : subMeshes_)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

bool Mesh::Assign(const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals,
                  const std::vector<Vector2>& uv, const std::vector<Color>* colors,
                  const std::vector<uint32_t>& indices)
{
    size_t n = vertices.size();
    // Stricter than the separate setters: empty normals or uvs are refused here unless there are
    // no vertices either.
    if (normals.size() != n || uv.size() != n || (colors && colors->size() != n) || indices.size() % 3 != 0)
    {
        Log::Error("Mesh " + name + ": buffers of different lengths (" + std::to_string(n) + " vertices, " +
                   std::to_string(normals.size()) + " normals, " + std::to_string(uv.size()) + " uvs, " +
                   std::to_string(indices.size()) + " indices)");
        return false;
    }
    for (uint32_t i : indices)
        if (i >= n)
        {
            Log::Error("Mesh " + name + ": index " + std::to_string(i) + " is out of range (" +
                       std::to_string(n) + " vertices)");
            return false;
        }
    // assign() copies into the capacity already held, whereas assigning a moved-in vector would
    // replace the storage and lose the reuse.
    vertices_.assign(vertices.begin(), vertices.end());
    normals_.assign(normals.begin(), normals.end());
    uv_.assign(uv.begin(), uv.end());
    if (colors)
        colors_.assign(colors->begin(), colors->end());
    else
        colors_.clear();
    // Further sub-meshes from an earlier use are dropped; the first one keeps its storage.
    subMeshes_.resize(1);
    subMeshes_[0].assign(indices.begin(), indices.end());
    RecalculateBounds();
    ++version_;
    return true;
}

// Sums the face normals at each vertex and normalises at the end. Triangles sharing a vertex index
// are therefore smoothed together, while vertices duplicated at the same position keep separate
// normals and a hard edge.
void Mesh::RecalculateNormals()
{
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const auto& s : subMeshes_)
        for (size_t t = 0; t + 2 < s.size(); t += 3)
        {
            Vector3 a = vertices_[s[t]], b = vertices_[s[t + 1]], c = vertices_[s[t + 2]];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outwards. Area-weighted.
            Vector3 f = Vector3::Cross(b - a, c - a);
            n[s[t]] += f;
            n[s[t + 1]] += f;
            n[s[t + 2]] += f;
        }
    for (Vector3& v : n)
        v = v.Normalized();
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds()
{
    // Without vertices there is no first point to start from, so the bounds go back to their
    // default.
    if (vertices_.empty())
    {
        bounds_ = Bounds();
        return;
    }
    // Plain comparisons rather than fmin/fmax calls: meshes rebuilt every frame pass through here. A NaN
    // coordinate is skipped either way.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    // Widens the box per axis: (-1, 0, 2) and (3, -2, 2) give lo (-1, -2, 2) and hi (3, 0, 2).
    for (const Vector3& v : vertices_)
        for (int a = 0; a < 3; ++a)
        {
            if (v[a] < lo[a]) lo[a] = v[a];
            if (v[a] > hi[a]) hi[a] = v[a];
        }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear()
{
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // Keeps the first index list, and so its storage, and preserves the rule that at least one
    // sub-mesh exists.
    subMeshes_.resize(1);
    subMeshes_[0].clear();
    bounds_ = Bounds();
    ++version_;
}

// Returns independent copies, so tools can edit the result freely. The mesh's name is not carried
// along.
MeshGeometry Mesh::ToGeometry() const
{
    MeshGeometry g;
    g.positions = vertices_;
    g.normals = normals_;
    g.uvs = uv_;
    g.colors = colors_;
    g.subMeshes = subMeshes_;
    return g;
}

bool Mesh::SetGeometry(const MeshGeometry& g)
{
    size_t n = g.positions.size();
    // A length of 0 means the attribute is absent, which is allowed; any other length must equal
    // the vertex count.
    auto bad = [&](size_t s) { return s != 0 && s != n; };
    if (bad(g.normals.size()) || bad(g.uvs.size()) || bad(g.colors.size()))
    {
        Log::Error("Mesh " + name + ": geometry attributes of different lengths");
        return false;
    }
    for (const auto& sub : g.subMeshes)
    {
        if (sub.size() % 3 != 0)
        {
            Log::Error("Mesh " + name + ": a sub-mesh index count is not a multiple of 3");
            return false;
        }
        for (uint32_t i : sub)
            if (i >= n)
            {
                Log::Error("Mesh " + name + ": geometry index " + std::to_string(i) + " is out of range");
                return false;
            }
    }
    vertices_ = g.positions;
    normals_ = g.normals;
    uv_ = g.uvs;
    colors_ = g.colors;
    // Geometry without sub-meshes gets one empty list, because the mesh must keep at least one.
    subMeshes_ = g.subMeshes.empty() ? std::vector<std::vector<uint32_t>>(1) : g.subMeshes;
    RecalculateBounds();
    ++version_;
    return true;
}

// Copies member by member, as the unique_ptr in gpu rules out a copy constructor. A new data
// member has to be added here too. The clone starts with a null gpu and version 1.
std::shared_ptr<Mesh> Mesh::Clone() const
{
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->uv_ = uv_;
    m->colors_ = colors_;
    m->subMeshes_ = subMeshes_;
    m->bounds_ = bounds_;
    return m;
}

std::shared_ptr<Mesh> Mesh::Placeholder()
{
    // One cube built on the first call and shared by later callers, so changing it affects every
    // user of the placeholder.
    static std::shared_ptr<Mesh> cube = []
    {
        auto m = MeshBuilder::Box({1, 1, 1});
        m->name = "Placeholder";
        return m;
    }();
    return cube;
}

std::shared_ptr<Mesh> Mesh::LoadOrPlaceholder(const std::string& path)
{
    if (auto m = Resources::TryLoad<Mesh>(path)) return m;
    static std::set<std::string> reported;
    // The set remembers reported paths, so repeated requests for one missing mesh log a single
    // error.
    if (reported.insert(path).second) Log::Error("Missing mesh \"" + path + "\", drawing a placeholder");
    return Placeholder();
}
} // namespace engine
