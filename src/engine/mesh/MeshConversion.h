#pragma once

#include "engine/mesh/MeshGeometry.h"
#include "engine/mesh/MeshSlicer.h"

#include <memory>
#include <string>

namespace engine
{
class Mesh;
class Transform;

/// Moves mesh data between run-time meshes and the geometry tools, and planes between world and local space.
class MeshConversion
{
public:
    static MeshGeometry ToGeometry(const Mesh& mesh);
    static std::shared_ptr<Mesh> ToMesh(const MeshGeometry& geometry, std::string name);
    /// The world plane in the local space of the transform (scale and shear included).
    static Plane ToLocal(const Plane& worldPlane, const Transform& transform);
    /// Spreads the uvs of the last sub-mesh (a filled cut) over 0..1 of its extent, so a texture given to
    /// the cut face covers it once whatever the size of the cut.
    static void NormalizeLastSubMeshUvs(MeshGeometry& geometry);
};
} // namespace engine
