#pragma once

#include "engine/core/Component.h"

namespace engine
{
class ParticleSystem;
}

/// On each baked-cake template: the steam of the fresh cake and the toon ramp its material is drawn with.
class SnapperBakeSetting : public engine::Component
{
public:
    engine::ParticleSystem* reqi = nullptr;
    float rampThreshold = 0; // 0 keeps the material's own
    float rampSmoothing = 0; // 0 keeps the material's own

    void Deserialize(engine::ComponentReader& reader) override;

    /// Starts the steam and sets the cake's ramp.
    void PlayReQiFx();
    void LoadingNormalTexture();
};
