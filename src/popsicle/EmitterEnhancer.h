#pragma once

#include "engine/core/Component.h"
#include "engine/fluid/FluidMaterial.h"

/// On the taiyaki emitter: the fluid of the filling layer.
class EmitterEnhancer : public engine::Component
{
public:
    engine::FluidMaterial specialEmitterMaterial;

    void Deserialize(engine::ComponentReader& reader) override;
    void ReplaceEmitterMaterial();
};
