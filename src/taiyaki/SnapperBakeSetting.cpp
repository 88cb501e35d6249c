/*
 * Starts a fresh cake's steam and sets its material's toon ramp; PlayReQiFx does both, and a cake
 * without steam logs an error but still gets its ramp.
 */
#include "taiyaki/SnapperBakeSetting.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

REGISTER_COMPONENT(SnapperBakeSetting)

void SnapperBakeSetting::Deserialize(engine::ComponentReader& r)
{
    r.Ref("reqi", reqi);
    r.Read("rampThreshold", rampThreshold);
    r.Read("rampSmoothing", rampSmoothing);
}

void SnapperBakeSetting::PlayReQiFx()
{
    if (reqi)
    {
        // The object is switched on before Play, so an effect saved inactive can run.
        reqi->gameObject()->SetActive(true);
        reqi->Play();
    }
    else
        engine::Log::Error("SnapperBakeSetting on " + gameObject()->Path() + " has no steam effect");
    LoadingNormalTexture();
}

void SnapperBakeSetting::LoadingNormalTexture()
{
    auto* renderer = GetComponent<engine::Renderer>();
    // A cake without a renderer on its own object keeps its look, and nothing is logged.
    if (!renderer) return;
    engine::Material* m = renderer->material();
    if (rampThreshold != 0) m->SetFloat("_RampThreshold", rampThreshold);
    if (rampSmoothing != 0) m->SetFloat("_RampSmooth", rampSmoothing);
}
