#pragma once

#include "engine/core/Component.h"

namespace engine
{
class ParticleSystem;
}

/// The fog that rises from the opened mould.
class fogController : public engine::Component
{
public:
    engine::ParticleSystem* fogFx = nullptr;

    void Awake() override;
};
