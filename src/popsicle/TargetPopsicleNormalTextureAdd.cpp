/*
 * Puts normal maps on two shared display materials at Awake. Both are loaded by resource path, so
 * no renderer needs to be referenced here.
 */
#include "popsicle/TargetPopsicleNormalTextureAdd.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

REGISTER_COMPONENT(TargetPopsicleNormalTextureAdd)

void TargetPopsicleNormalTextureAdd::Deserialize(engine::ComponentReader& r)
{
    r.Read("milkNormal", milkNormal);
    r.Read("qiaokeliNormal", qiaokeliNormal);
    r.Read("milkMat", milkMat);
    r.Read("qiaokeliMat", qiaokeliMat);
}

void TargetPopsicleNormalTextureAdd::Awake()
{
    auto give = [](const std::string& material, const std::string& normal)
    {
        // Each pair stands alone: an empty path skips that material and leaves the other to be
        // handled.
        if (material.empty() || normal.empty()) return;
        // A material that fails to load is passed over.
        if (auto m = engine::Resources::Load<engine::Material>(material)) m->SetTexture("_BumpMap", normal);
    };
    give(milkMat, milkNormal);
    give(qiaokeliMat, qiaokeliNormal);
}
