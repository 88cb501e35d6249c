#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/fluid/FluidDrawData.h"

#include <functional>
#include <vector>

namespace engine
{
/// Draws particles (of a fluid emitter, usually) as shaded spheres. The particles come from a provider
/// the owner sets, or from the fixed positions given in the scene. Particles keep their own colours when
/// the provider gives them; otherwise they take particleColor. Only a FluidRenderer on a camera draws it.
class ParticleRenderer : public Component
{
public:
    Color particleColor = Color::white();
    /// Drawn radius relative to the provider's radius.
    float radiusScale = 1.0f;
    /// Radius used when the provider gives none (fixed positions).
    float radius = 0.05f;
    std::function<void(FluidDrawData&)> provider;
    std::vector<Vector3> positions;

    ParticleRenderer();
    ~ParticleRenderer() override;
    /// Whether the pointer is a renderer that still exists (holders of raw pointers check first).
    static bool IsAlive(const ParticleRenderer* r);

    /// The particles to draw in world space, with one colour each and the drawn radius.
    void GetDrawData(FluidDrawData& out) const;

    void Deserialize(ComponentReader& reader) override;
};

/// On a camera: the particle renderers that camera draws (exactly these, replaced as a whole).
class FluidRenderer : public Component
{
public:
    std::vector<ParticleRenderer*> particleRenderers;

    /// The listed renderers that still exist and are active.
    std::vector<ParticleRenderer*> LiveRenderers() const;
    void Deserialize(ComponentReader& reader) override;
};
} // namespace engine
