#pragma once

#include "engine/core/Component.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/mesh/SliceParts.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Material;

/// Common ground of the sliceable components: what to cut (the mesh of this object's MeshFilter, drawn by its
/// renderer) and how the parts look. A slice puts the two parts next to the object (positive first, so they
/// are its parent's last two children), each with a sliceable of the same kind so it can be cut again, and
/// hides the object.
///
/// Scene fields: "cutMaterial" (material of the cut face; without it the cut face takes the object's last
/// material), "fillCut" (true: the parts are closed), "hideOriginal" (true).
class Sliceable : public Component
{
public:
    std::shared_ptr<Material> cutMaterial;
    bool fillCut = true;
    bool hideOriginal = true;

    void Deserialize(ComponentReader& reader) override;
    /// Whether a slice has already replaced this object by its parts.
    bool isSliced() const { return isSliced_; }

protected:
    /// The mesh to cut and the world plane in its space; false (with the reason) when there is nothing to
    /// cut.
    bool Snapshot(const Plane& worldPlane, MeshGeometry& geometry, Plane& localPlane,
                  std::string& error) const;
    /// Builds the parts of a finished cut and hides this object.
    SliceParts BuildParts(SliceResult& result);
    /// Adds a sliceable of this kind with these settings to a part.
    virtual void CopyTo(GameObject& part) const = 0;
    void CopySettings(Sliceable& other) const;

private:
    bool isSliced_ = false;
};
} // namespace engine
