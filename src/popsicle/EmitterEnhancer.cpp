/*
 * Keeps a second fluid read from the component's data and, when ReplaceEmitterMaterial is called,
 * hands it to the PourEmitter on the same object.
 */
#include "popsicle/EmitterEnhancer.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "popsicle/PourEmitter.h"

REGISTER_COMPONENT(EmitterEnhancer)

void EmitterEnhancer::Deserialize(engine::ComponentReader& r)
{
    r.Read("restDensity", specialEmitterMaterial.restDensity);
    r.Read("viscosity", specialEmitterMaterial.viscosity);
    r.Read("buoyancy", specialEmitterMaterial.buoyancy);
    r.Read("particleRadius", specialEmitterMaterial.particleRadius);
}

void EmitterEnhancer::ReplaceEmitterMaterial()
{
    // An object without a PourEmitter is left as it is.
    if (auto* emitter = GetComponent<PourEmitter>()) emitter->SetMaterial(specialEmitterMaterial);
}
