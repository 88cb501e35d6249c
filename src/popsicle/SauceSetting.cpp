/*
 * Applies the coat's normal map and ramp values to the material of the renderer on the same
 * object, when LoadingNormalTexture is called.
 */
#include "popsicle/SauceSetting.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

REGISTER_COMPONENT(SauceSetting)

void SauceSetting::Deserialize(engine::ComponentReader& r)
{
    r.Read("normalName", normalName);
    r.Read("rampThreshold", rampThreshold);
    r.Read("rampSmoothing", rampSmoothing);
}

void SauceSetting::LoadingNormalTexture()
{
    // An empty name skips the ramp values too.
    if (normalName.empty()) return;
    auto* renderer = GetComponent<engine::Renderer>();
    engine::Material* m = renderer ? renderer->material() : nullptr;
    if (!m) return;
    m->SetTexture("_BumpMap", "PopsiclePrefab/NormalTexture/" + normalName);
    // Written even when 0, unlike in PopsicleSetting, where 0 keeps the material's value.
    m->SetFloat("_RampThreshold", rampThreshold);
    m->SetFloat("_RampSmooth", rampSmoothing);
}
