/*
 * Cuts the object's mesh, keeps the positive part on the object and makes a new object of the
 * negative one. The first Split stores the mesh and materials; every split then starts from that
 * stored pair, not from what the filter and renderer currently show.
 */
#include "engine/mesh/MeshSplitter.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/MeshConversion.h"
#include "engine/mesh/SlicePartBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine
{
REGISTER_COMPONENT(MeshSplitter)

void MeshSplitter::Deserialize(ComponentReader& r)
{
    r.Read("fillCut", fillCut);
    if (r.Has("cutMaterial"))
        cutMaterial = Material::FromField(r.fields()["cutMaterial"], r.self() ? r.self()->Path() : "?");
}

SplitResult MeshSplitter::Split(const Plane& worldPlane, Transform* parent)
{
    SplitResult out;
    auto* filter = GetComponent<MeshFilter>();
    if (!original_)
    {
        if (!filter || !filter->sharedMesh || filter->sharedMesh->vertexCount() == 0)
        {
            out.error = "MeshSplitter on " + gameObject()->Path() + " has no mesh to split";
            return out;
        }
        // Mesh and materials are stored together, because after a cut the renderer's list may also
        // hold the cut material, which would be appended again.
        original_ = filter->sharedMesh;
        if (auto* r = GetComponent<Renderer>()) originalMaterials_ = r->sharedMaterials();
    }
    // Reached when the filter went away after an earlier split; the stored mesh is kept.
    if (!filter)
    {
        out.error = "MeshSplitter on " + gameObject()->Path() + " lost its mesh filter";
        return out;
    }
    MeshGeometry geometry = MeshConversion::ToGeometry(*original_);
    Plane local = MeshConversion::ToLocal(worldPlane, *transform());
    SliceResult result = MeshSlicer::Slice(geometry, local, fillCut);
    auto* renderer = GetComponent<Renderer>();
    out.ok = true;
    // A miss is still a success: ok is true and piece stays null.
    if (!result.cut)
    {
        filter->SetMesh(original_);
        if (renderer) renderer->SetSharedMaterials(originalMaterials_);
        return out;
    }
    // Without a filled cut the last sub-mesh is one of the mesh's own, whose UVs must stay as they
    // are.
    if (fillCut)
    {
        MeshConversion::NormalizeLastSubMeshUvs(result.positive);
        MeshConversion::NormalizeLastSubMeshUvs(result.negative);
    }
    auto materials = SlicePartBuilder::PartMaterials(
        originalMaterials_, static_cast<size_t>(original_->subMeshCount()), fillCut ? cutMaterial : nullptr);
    filter->SetMesh(MeshConversion::ToMesh(result.positive, original_->name + " (kept)"));
    if (renderer) renderer->SetSharedMaterials(materials);
    out.piece = SlicePartBuilder::CreatePart(*gameObject(), result.negative, parent,
                                             gameObject()->name + "_piece", materials);
    return out;
}
} // namespace engine
