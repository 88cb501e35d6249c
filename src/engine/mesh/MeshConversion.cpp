/*
 * Copies mesh data between Mesh and MeshGeometry, and supplies two helpers for slicing: one brings
 * the plane into the object's space, the other fits the uvs of the last sub-mesh to the unit
 * square.
 */
#include "engine/mesh/MeshConversion.h"

#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <set>

namespace engine
{
MeshGeometry MeshConversion::ToGeometry(const Mesh& mesh)
{
    MeshGeometry g;
    g.positions = mesh.vertices();
    g.normals = mesh.normals();
    g.uvs = mesh.uv();
    g.colors = mesh.colors();
    g.subMeshes.resize(static_cast<size_t>(mesh.subMeshCount()));
    for (int i = 0; i < mesh.subMeshCount(); ++i)
        g.subMeshes[static_cast<size_t>(i)] = mesh.GetTriangles(i);
    return g;
}

std::shared_ptr<Mesh> MeshConversion::ToMesh(const MeshGeometry& geometry, std::string name)
{
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->SetVertices(geometry.positions);
    // An attribute array is taken only if it has one entry per position; missing normals are
    // computed below, once the triangles they depend on are set.
    if (geometry.normals.size() == geometry.positions.size()) m->SetNormals(geometry.normals);
    if (geometry.uvs.size() == geometry.positions.size()) m->SetUVs(geometry.uvs);
    if (geometry.colors.size() == geometry.positions.size()) m->SetColors(geometry.colors);
    // Even empty geometry yields a mesh with one sub-mesh.
    m->SetSubMeshCount(static_cast<int>(std::max<size_t>(1, geometry.subMeshes.size())));
    for (size_t i = 0; i < geometry.subMeshes.size(); ++i)
        m->SetTriangles(geometry.subMeshes[i], static_cast<int>(i));
    if (geometry.normals.size() != geometry.positions.size()) m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

Plane MeshConversion::ToLocal(const Plane& worldPlane, const Transform& transform)
{
    // World p = A q + t, so n.p = d becomes (A^T n).q = d - n.t.
    const Matrix4x4& m = transform.localToWorldMatrix();
    Vector3 t = m.MultiplyPoint3x4(Vector3::zero());
    // With scale 2 along x and t = (1, 0, 0), the plane x = 5 gives n = (2, 0, 0) and d = 4.
    // Dividing both by the length 2 gives local x = 2, and indeed 2 * 2 + 1 = 5.
    Vector3 n = m.Transpose().MultiplyVector(worldPlane.normal);
    float d = worldPlane.distance - Vector3::Dot(worldPlane.normal, t);
    float len = n.Magnitude();
    if (len < 1e-12f) return worldPlane; // a flattened object: nothing sensible to cut
    return {n / len, d / len};
}

void MeshConversion::NormalizeLastSubMeshUvs(MeshGeometry& geometry)
{
    if (geometry.subMeshes.empty() || geometry.uvs.size() != geometry.positions.size()) return;
    // The set holds each vertex once; rescaling a vertex again for every triangle that uses it
    // would spoil its uv.
    std::set<uint32_t> used(geometry.subMeshes.back().begin(), geometry.subMeshes.back().end());
    if (used.empty()) return;
    Vector2 lo = geometry.uvs[*used.begin()], hi = lo;
    for (uint32_t i : used)
    {
        lo = {std::min(lo.x, geometry.uvs[i].x), std::min(lo.y, geometry.uvs[i].y)};
        hi = {std::max(hi.x, geometry.uvs[i].x), std::max(hi.y, geometry.uvs[i].y)};
    }
    Vector2 size = hi - lo;
    // A direction without extent divides by 1 and ends up at 0. A u range of 2 to 6 maps 3 to
    // 0.25.
    float w = size.x > 1e-9f ? size.x : 1.0f, h = size.y > 1e-9f ? size.y : 1.0f;
    for (uint32_t i : used)
        geometry.uvs[i] = {(geometry.uvs[i].x - lo.x) / w, (geometry.uvs[i].y - lo.y) / h};
}
} // namespace engine
