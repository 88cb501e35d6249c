#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/mesh/MeshGeometry.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
/// A run-time triangle mesh: per-vertex positions, normals, uvs and colours, and one index list per
/// sub-mesh (each drawn with its own material). Setters check what they are given; bad data is refused
/// with a logged error and the mesh keeps what it had.
class Mesh
{
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    /// Replaces the positions. Normals, uvs and colours of another length are dropped.
    void SetVertices(std::vector<Vector3> v);
    bool SetNormals(std::vector<Vector3> n);
    bool SetUVs(std::vector<Vector2> uv);
    bool SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    /// Indices (three per triangle) of one sub-mesh; refused when not a multiple of 3 or out of range.
    bool SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    bool SetTriangles(const std::vector<int>& indices, int subMesh = 0);
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    /// Every sub-mesh's indices, one after another.
    std::vector<uint32_t> triangles() const;

    /// Copies whole buffers in for sub-mesh 0, reusing the mesh's own storage, so a mesh rebuilt every frame
    /// allocates nothing once it has grown. Normals and uvs must match the vertex count; colors may be null
    /// (the mesh then has none). Refused (logged, the mesh unchanged) on a length or index mismatch.
    bool Assign(const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals,
                const std::vector<Vector2>& uv, const std::vector<Color>* colors,
                const std::vector<uint32_t>& indices);

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    /// Empties the mesh (one empty sub-mesh), keeping the storage for the next fill.
    void Clear();
    /// The plain data (for the geometry tools: slicing, splitting) and back.
    MeshGeometry ToGeometry() const;
    /// Replaces everything with the geometry's data; refused (and logged) when it is inconsistent.
    bool SetGeometry(const MeshGeometry& g);
    /// A copy with the same data (not sharing backend buffers).
    std::shared_ptr<Mesh> Clone() const;

    /// Call after changing the mesh some other way, so the backend uploads it again.
    void MarkModified() { ++version_; }
    unsigned version() const { return version_; }

    mutable std::unique_ptr<GpuResource> gpu;

    /// A unit cube, drawn in place of a missing mesh.
    static std::shared_ptr<Mesh> Placeholder();
    /// Loads a mesh resource; a missing one gives the placeholder and one logged error for its path.
    static std::shared_ptr<Mesh> LoadOrPlaceholder(const std::string& path);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    unsigned version_ = 1;
};
} // namespace engine
