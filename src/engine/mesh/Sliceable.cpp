/*
 * Holds the steps around a cut that sliceable components share. Snapshot reads the mesh and brings
 * the plane into its space, the derived class has the cut made, and BuildParts turns the result
 * into two objects and marks this one as sliced.
 */
#include "engine/mesh/Sliceable.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/MeshConversion.h"
#include "engine/mesh/SlicePartBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine
{
void Sliceable::Deserialize(ComponentReader& r)
{
    r.Read("fillCut", fillCut);
    r.Read("hideOriginal", hideOriginal);
    if (r.Has("cutMaterial"))
        cutMaterial = Material::FromField(r.fields()["cutMaterial"], r.self() ? r.self()->Path() : "?");
}

bool Sliceable::Snapshot(const Plane& worldPlane, MeshGeometry& geometry, Plane& localPlane,
                         std::string& error) const
{
    auto* filter = GetComponent<MeshFilter>();
    // On failure only error is written; geometry and localPlane keep what they held.
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0)
    {
        error = "Sliceable on " + gameObject()->Path() + " has no mesh to cut";
        return false;
    }
    geometry = MeshConversion::ToGeometry(*filter->sharedMesh);
    localPlane = MeshConversion::ToLocal(worldPlane, *transform());
    return true;
}

SliceParts Sliceable::BuildParts(SliceResult& result)
{
    // After a miss the object is neither marked nor hidden, so it can be sliced again.
    if (!result.cut) return {};
    if (fillCut)
    {
        MeshConversion::NormalizeLastSubMeshUvs(result.positive);
        MeshConversion::NormalizeLastSubMeshUvs(result.negative);
    }
    GameObject& self = *gameObject();
    auto* renderer = GetComponent<Renderer>();
    auto* filter = GetComponent<MeshFilter>();
    // The count is read now, not at Snapshot, so the filter's mesh must still have as many
    // sub-meshes as the one that was cut.
    size_t subs = filter && filter->sharedMesh ? static_cast<size_t>(filter->sharedMesh->subMeshCount()) : 1;
    auto materials = SlicePartBuilder::PartMaterials(renderer ? renderer->sharedMaterials()
                                                              : std::vector<std::shared_ptr<Material>>{},
                                                     subs, fillCut ? cutMaterial : nullptr);
    Transform* parent = transform()->parent();
    SliceParts parts;
    parts.positive =
        SlicePartBuilder::CreatePart(self, result.positive, parent, self.name + "_positive", materials);
    parts.negative =
        SlicePartBuilder::CreatePart(self, result.negative, parent, self.name + "_negative", materials);
    // CopySettings leaves isSliced_ out, so a part starts uncut.
    CopyTo(*parts.positive);
    CopyTo(*parts.negative);
    isSliced_ = true;
    // With hideOriginal off the object stays active but still counts as sliced.
    if (hideOriginal) self.SetActive(false);
    return parts;
}

void Sliceable::CopySettings(Sliceable& other) const
{
    other.cutMaterial = cutMaterial;
    other.fillCut = fillCut;
    other.hideOriginal = hideOriginal;
}
} // namespace engine
