/*
 * Keeps a renderer's materials in two lists of equal length: the materials, and a flag for each
 * saying whether it is already a private copy. The setters store shared materials and clear the
 * flags, while material() and materials() copy an entry the first time it is asked for and set its
 * flag. Drawing reads through MaterialFor, which never copies.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine
{
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    // Null entries become the default material here, so MaterialFor and the copying methods can
    // dereference an entry without checking it.
    for (auto& m : materials)
        if (!m) m = Material::Default();
    sharedMaterials_ = std::move(materials);
    isOwnCopy_.assign(sharedMaterials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const
{
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m)
{
    if (!m) m = Material::Default();
    if (sharedMaterials_.empty())
    {
        sharedMaterials_.push_back(std::move(m));
        isOwnCopy_.push_back(false);
    }
    else
    {
        sharedMaterials_[0] = std::move(m);
        isOwnCopy_[0] = false;
    }
}

Material* Renderer::material()
{
    if (sharedMaterials_.empty()) SetSharedMaterial(Material::Default());
    // The copy replaces the shared pointer in the list, so later calls return the same object and
    // sharedMaterial() then returns the copy too.
    if (!isOwnCopy_[0])
    {
        sharedMaterials_[0] = std::make_shared<Material>(*sharedMaterials_[0]);
        isOwnCopy_[0] = true;
    }
    return sharedMaterials_[0].get();
}

std::vector<Material*> Renderer::materials()
{
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials_.size(); ++i)
    {
        if (!isOwnCopy_[i])
        {
            sharedMaterials_[i] = std::make_shared<Material>(*sharedMaterials_[i]);
            isOwnCopy_[i] = true;
        }
        out.push_back(sharedMaterials_[i].get());
    }
    return out;
}

const Material& Renderer::MaterialFor(int subMesh) const
{
    if (sharedMaterials_.empty()) return *Material::Default();
    // An index out of range is pulled to the nearest end: with 2 materials, sub-mesh 5 uses entry
    // 1 and sub-mesh -1 uses entry 0.
    size_t i = subMesh < 0 ? 0 : static_cast<size_t>(subMesh);
    if (i >= sharedMaterials_.size()) i = sharedMaterials_.size() - 1;
    return *sharedMaterials_[i];
}

void Renderer::Deserialize(ComponentReader& r)
{
    r.Read("sortingOrder", sortingOrder);
    std::string source = r.self() ? r.self()->Path() : std::string("?");
    if (r.Has("materials"))
    {
        const auto& list = r.fields()["materials"];
        if (!list.is_array())
        {
            Log::Error("Renderer on " + source + ": materials should be a list");
            // The materials set earlier stay as they were.
            return;
        }
        std::vector<std::shared_ptr<Material>> mats;
        for (const auto& m : list)
            mats.push_back(Material::FromField(m, source));
        SetSharedMaterials(std::move(mats));
    }
    else if (r.Has("material"))
        SetSharedMaterials({Material::FromField(r.fields()["material"], source)});
}
} // namespace engine
