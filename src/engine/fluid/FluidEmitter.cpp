/*
 * Ties an emitter component to one actor in a fluid solver. Enabling only registers with the fluid
 * system; the first Follow call makes the actor, and each call copies the component's pose and
 * settings into it, so field edits take effect without a setter. Release undoes all of this and is
 * shared by disabling, destruction and the destructor, so it has to tolerate repeated calls.
 */
#include "engine/fluid/FluidEmitter.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/fluid/FluidSolverComponent.h"
#include "engine/fluid/FluidSystem.h"
#include "engine/render/ParticleRenderer.h"

REGISTER_COMPONENT(engine::FluidEmitter)

namespace engine
{
FluidEmitter::~FluidEmitter()
{
    Release();
}

int FluidEmitter::ParticleCount() const
{
    return actor_ ? actor_->ParticleCount() : 0;
}

void FluidEmitter::SetParticleActive(int index, bool isActive)
{
    if (actor_)
        actor_->SetParticleActive(index, isActive);
    else
        Log::Error("FluidEmitter::SetParticleActive: the emitter has no particles yet");
}

// The field is stored too, not just the actor's copy: Follow compares the two and would otherwise
// put the old values back.
void FluidEmitter::SetMaterial(const FluidMaterial& m)
{
    material = m;
    if (actor_) actor_->SetMaterial(m);
}

void FluidEmitter::Deserialize(ComponentReader& r)
{
    r.Ref("solver", solverComponent);
    r.Read("speed", speed);
    r.Read("emitterRadius", emitterRadius);
    r.Read("budget", budget, 0, 100000);
    r.Read("color", color);
    r.Read("radiusScale", radiusScale);
    r.Read("restDensity", material.restDensity);
    r.Read("viscosity", material.viscosity);
    r.Read("buoyancy", material.buoyancy);
    r.Read("particleRadius", material.particleRadius);
}

void FluidEmitter::OnEnable()
{
    // The actor is made at the first fluid step, once the fields set right after adding the component are in.
    if (FluidSystem* system = Engine::System<FluidSystem>()) system->Register(this);
}

// A referenced solver counts only while it is registered with the system; otherwise the hierarchy
// is searched.
void FluidEmitter::MakeActor()
{
    FluidSystem* system = Engine::System<FluidSystem>();
    // The referenced solver, else one above in the hierarchy, else its own.
    FluidSolverComponent* joined = solverComponent && system && system->IsRegistered(solverComponent)
                                       ? solverComponent
                                       : GetComponentInParent<FluidSolverComponent>();
    if (joined && !joined->isDestroyed())
        solver_ = &joined->solver();
    else
    {
        // Release leaves the own solver in place, so enabling again reuses it and its colliders
        // are added just once.
        if (!ownSolver)
        {
            ownSolver = std::make_unique<FluidSolver>();
            if (system) system->AddCollidersTo(*ownSolver);
        }
        solver_ = ownSolver.get();
    }
    actor_ = solver_->CreateActor(material, budget);
    // The callback captures this emitter, so Release must clear it before the emitter goes away.
    if (ParticleRenderer* r = GetComponent<ParticleRenderer>())
        r->provider = [this](FluidDrawData& out)
        {
            if (actor_) actor_->GetDrawData(out);
        };
}

void FluidEmitter::Follow()
{
    if (!actor_) MakeActor();
    const FluidMaterial& m = actor_->Material();
    if (m.restDensity != material.restDensity || m.viscosity != material.viscosity ||
        m.buoyancy != material.buoyancy || m.particleRadius != material.particleRadius)
        actor_->SetMaterial(material);
    actor_->emitterPosition = transform()->position();
    actor_->emitterRotation = transform()->rotation();
    actor_->speed = speed;
    actor_->emitterRadius = emitterRadius;
    actor_->color = color;
    if (actor_->Budget() != budget) actor_->SetBudget(budget);
    // With a renderer the renderer scales the drawing; without one the actor's own drawing data does.
    if (ParticleRenderer* r = GetComponent<ParticleRenderer>())
    {
        r->radiusScale = radiusScale;
        // Only one side may scale: with radiusScale 2 the renderer gets 2 and the actor 1, where
        // setting both would draw spheres at 4 times the radius.
        actor_->radiusScale = 1.0f;
    }
    else
        actor_->radiusScale = radiusScale;
}

void FluidEmitter::Release()
{
    if (FluidSystem* system = Engine::System<FluidSystem>()) system->Unregister(this);
    // The solver only marks the actor as destroyed and frees it at its next step. Both pointers
    // are cleared below, so a second call skips this.
    if (actor_ && solver_) solver_->DestroyActor(actor_);
    actor_ = nullptr;
    solver_ = nullptr;
    if (gameObject())
        if (ParticleRenderer* r = GetComponent<ParticleRenderer>()) r->provider = nullptr;
}

void FluidEmitter::OnDisable()
{
    Release();
}

void FluidEmitter::OnDestroy()
{
    Release();
}
} // namespace engine
