#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/fluid/FluidMaterial.h"

#include <memory>

namespace engine
{
class FluidActor;
class FluidSolver;
class ParticleRenderer;
} // namespace engine

/// One pouring emitter (one per region): a fluid actor of the level's solver that lets liquid out of its
/// object along the object's forward axis, drawn by the particle renderer on the same object.
class PourEmitter : public engine::Component
{
public:
    engine::FluidMaterial material;
    int budget = 280;
    /// The poured liquid sets in the cold mould: once its whole budget has left the outlet and nothing above
    /// the liquid already down is still falling faster than `landingSpeed`, its weight drops to `setWeight`
    /// of what it was, so it rests where it fell instead of running flat over the mould's floor while the
    /// next region is poured. 0 never sets (the chocolate, the sundae's cream).
    float landingSpeed = 0;
    float setWeight = 0.05f;

    void Deserialize(engine::ComponentReader& reader) override;
    void Update() override;
    void OnDestroy() override;

    /// Joins the solver with the budget (once).
    void Join(std::shared_ptr<engine::FluidSolver> owner);
    engine::FluidActor* Actor() const { return actor; }
    engine::ParticleRenderer* Renderer() const;
    void SetSpeed(float speed);
    float Speed() const;
    /// True once the poured liquid has set.
    bool IsSet() const { return isSet; }
    void SetRadius(float radius);
    void SetBudget(int count);
    void SetColor(engine::Color color);
    void SetRenderScale(float scale);
    void SetMaterial(const engine::FluidMaterial& m);

private:
    std::shared_ptr<engine::FluidSolver> solver;
    engine::FluidActor* actor = nullptr;
    // Colour and drawn size given before the emitter joins a solver, handed to its actor when it does.
    engine::Color color = engine::Color::white();
    float renderScale = 1.0f;
    bool isRenderScaleSet = false;
    bool isSet = false;
    void Place();
    void SetWhenLanded();
};
