/*
 * Makes the object that shows one part of a cut: it copies tag, layer, placement and sorting order
 * from the source, then sets the mesh and a material list. PartMaterials prepares that list
 * beforehand, so that both parts of a cut can share it.
 */
#include "engine/mesh/SlicePartBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/mesh/MeshConversion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace engine
{
GameObject* SlicePartBuilder::CreatePart(GameObject& source, const MeshGeometry& geometry, Transform* parent,
                                         const std::string& name,
                                         const std::vector<std::shared_ptr<Material>>& materials)
{
    GameObject* part = GameObject::Create(name, parent);
    part->tag = source.tag;
    part->layer = source.layer;
    // The geometry is in the source's local space, so it lines up only if the part has the
    // source's placement.
    MatchPlacement(*part->transform(), *source.transform());
    part->AddComponent<MeshFilter>()->SetMesh(MeshConversion::ToMesh(geometry, name));
    auto* renderer = part->AddComponent<MeshRenderer>();
    if (auto* original = source.GetComponent<Renderer>()) renderer->sortingOrder = original->sortingOrder;
    renderer->SetSharedMaterials(materials);
    return part;
}

std::vector<std::shared_ptr<Material>>
SlicePartBuilder::PartMaterials(const std::vector<std::shared_ptr<Material>>& source, size_t sourceSubMeshes,
                                const std::shared_ptr<Material>& cutMaterial)
{
    std::vector<std::shared_ptr<Material>> out;
    // Materials A, B for three sub-meshes give A, B, B; surplus ones are dropped, so a cut
    // material C lands at index 3, the cut face's sub-mesh.
    for (size_t i = 0; i < sourceSubMeshes && !source.empty(); ++i)
        out.push_back(source[i < source.size() ? i : source.size() - 1]);
    if (out.empty()) out.push_back(Material::Default());
    if (cutMaterial) out.push_back(cutMaterial);
    return out;
}

void SlicePartBuilder::MatchPlacement(Transform& target, const Transform& source)
{
    // Under the same parent the local values carry over exactly, with no rounding from world
    // conversions.
    if (target.parent() == source.parent())
    {
        target.SetLocalPosition(source.localPosition());
        target.SetLocalRotation(source.localRotation());
        target.SetLocalScale(source.localScale());
        return;
    }
    target.SetPositionAndRotation(source.position(), source.rotation());
    Vector3 scale = source.lossyScale();
    if (Transform* p = target.parent())
    {
        Vector3 ps = p->lossyScale();
        // A world scale of 6 under a parent scaled 2 becomes 3 locally; an axis the parent
        // flattens to about zero is left undivided.
        for (int i = 0; i < 3; ++i)
            scale[i] = std::fabs(ps[i]) > 1e-9f ? scale[i] / ps[i] : scale[i];
    }
    target.SetLocalScale(scale);
}
} // namespace engine
