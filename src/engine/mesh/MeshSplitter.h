#pragma once

#include "engine/core/Component.h"
#include "engine/mesh/MeshSlicer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Material;
class Mesh;
class Transform;

struct SplitResult
{
    bool ok = false;             // false: the split could not be made (see error); nothing changed
    GameObject* piece = nullptr; // the part cut off; null when the plane missed the mesh
    std::string error;
};

/// Splits its object's mesh by a plane: the object keeps the part on the side the plane's normal points to,
/// and the part on the other side becomes a new object under a given parent, placed where the object is.
/// Each split cuts the mesh the object had before its first split, so a later split moves the cut rather
/// than nibbling at what an earlier one left (a coat dipped deeper grows back to the new line). A plane
/// that misses gives the object its whole mesh back and cuts nothing off.
///
/// Scene fields: "cutMaterial" (material of the cut face; without it the last material repeats),
/// "fillCut" (true).
class MeshSplitter : public Component
{
public:
    std::shared_ptr<Material> cutMaterial;
    bool fillCut = true;

    SplitResult Split(const Plane& worldPlane, Transform* parent);
    /// The mesh as it was before the first split (null until then).
    const std::shared_ptr<Mesh>& originalMesh() const { return original_; }

    void Deserialize(ComponentReader& reader) override;

private:
    std::shared_ptr<Mesh> original_;
    std::vector<std::shared_ptr<Material>> originalMaterials_;
};
} // namespace engine
