/*
 * Takes a popsicle prefab's stored settings and applies them to the body's material in stages.
 * Awake sets the shadow tint and the starting visibility of the line and the effect,
 * LoadingNormalTexture adds the bump map and ramp, and SetMaterialValue sets the scales. The
 * material steps go through BodyMaterial and do nothing when it returns null.
 */
#include "popsicle/PopsicleSetting.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/LevelDriver.h"

REGISTER_COMPONENT(PopsicleSetting)

void PopsicleSetting::Deserialize(engine::ComponentReader& r)
{
    r.Ref("body", body);
    r.Ref("targetLine", targetLine);
    r.Read("TextureScale", TextureScale);
    r.Read("ZScale", ZScale);
    r.Read("cameraLensScale", cameraLensScale);
    r.Read("flyToNpcPosScale", flyToNpcPosScale);
    r.Ref("cameraPos", cameraPos);
    r.Read("rampThreshold", rampThreshold);
    r.Read("rampSmoothing", rampSmoothing);
    r.Read("normalTextureName", normalTextureName);
    r.Read("shadowColor", shadowColor);
}

engine::Material* PopsicleSetting::BodyMaterial() const
{
    if (!body) return nullptr;
    auto* renderer = body->GetComponent<engine::Renderer>();
    return renderer ? renderer->material() : nullptr;
}

void PopsicleSetting::Awake()
{
    // The dip line starts hidden; EnterDip shows it once the popsicle hangs over the bucket.
    ToggleTargetLine(false);
    if (!shadowColor.empty())
    {
        engine::Color c;
        if (engine::Color::TryParseHtml(shadowColor.c_str(), c))
        {
            if (engine::Material* m = BodyMaterial()) m->SetColor("_SColor", c);
        }
        else
            engine::Log::Error("Popsicle " + gameObject()->name + " has the unreadable shadowColor \"" +
                               shadowColor + "\"");
    }
    if (engine::Transform* t = transform()->Find("Fx")) fx = t->gameObject();
    // With no current LevelDriver the guest counts as ordinary, so the effect stays on.
    bool isVip = LevelDriver::Current() && LevelDriver::Current()->IsVipGuest();
    if (fx) fx->SetActive(!isVip);
}

void PopsicleSetting::LoadingNormalTexture()
{
    // Leaving here also skips the ramp values, so they take effect only together with a normal
    // texture.
    if (normalTextureName.empty()) return;
    engine::Material* m = BodyMaterial();
    if (!m) return;
    m->SetTexture("_BumpMap", "PopsiclePrefab/NormalTexture/" + normalTextureName);
    // Zero means "not set": the material then keeps its own ramp value.
    if (rampThreshold != 0) m->SetFloat("_RampThreshold", rampThreshold);
    if (rampSmoothing != 0) m->SetFloat("_RampSmooth", rampSmoothing);
}

void PopsicleSetting::SetMaterialValue()
{
    engine::Material* m = BodyMaterial();
    if (!m) return;
    m->SetFloat("_TextureScale", TextureScale);
    m->SetFloat("_ZScale", ZScale);
}

void PopsicleSetting::ToggleTargetLine(bool enable)
{
    if (targetLine) targetLine->SetActive(enable);
}
