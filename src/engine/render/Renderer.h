#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine
{
/// Base of everything a camera draws with materials. `material()` gives this renderer its own copy of
/// the shared material on first use (so changing it changes only this object), `sharedMaterial()` the
/// shared one.
class Renderer : public Component
{
public:
    int sortingOrder = 0;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own first material (copied from the shared one on first use).
    Material* material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    /// This renderer's own materials, one per sub-mesh.
    std::vector<Material*> materials();
    /// The material drawn for sub-mesh i (the last one repeats; the default when there is none).
    const Material& MaterialFor(int subMesh) const;

    virtual Bounds bounds() const { return {}; }

    /// Reads "material" (one) or "materials" (a list): resource paths or inline descriptions.
    void Deserialize(ComponentReader& reader) override;

protected:
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    std::vector<bool> isOwnCopy_;
};
} // namespace engine
