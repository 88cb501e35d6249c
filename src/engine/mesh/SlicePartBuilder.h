#pragma once

#include "engine/mesh/MeshGeometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Material;
class Renderer;
class Transform;

/// Builds the objects that show the parts of a cut mesh.
class SlicePartBuilder
{
public:
    /// A new object under parent, placed where source is, drawing geometry (in source's local space) with
    /// source's materials and cutMaterial (or source's last material) on the cut face.
    static GameObject* CreatePart(GameObject& source, const MeshGeometry& geometry, Transform* parent,
                                  const std::string& name,
                                  const std::vector<std::shared_ptr<Material>>& materials);
    /// The materials of a part: one per sub-mesh of the original, then the cut face's when one is given
    /// (without it the renderer repeats the last material on the cut face).
    static std::vector<std::shared_ptr<Material>>
    PartMaterials(const std::vector<std::shared_ptr<Material>>& source, size_t sourceSubMeshes,
                  const std::shared_ptr<Material>& cutMaterial);
    /// Gives target the world position, rotation and (as far as the parents allow) scale of source.
    static void MatchPlacement(Transform& target, const Transform& source);
};
} // namespace engine
