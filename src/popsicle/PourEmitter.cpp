/*
 * Feeds liquid from one outlet into a shared fluid solver and lets the particle renderer draw it.
 * Budget, material, colour and drawn size may be given before Join, which hands them to the new
 * actor; speed and radius reach only an existing actor, so they must come after it. Each frame the
 * outlet follows its object, and the poured liquid is tested until it has set.
 */
#include "popsicle/PourEmitter.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

REGISTER_COMPONENT(PourEmitter)

void PourEmitter::Deserialize(engine::ComponentReader& r)
{
    r.Read("budget", budget);
    r.Read("restDensity", material.restDensity);
    r.Read("viscosity", material.viscosity);
    r.Read("buoyancy", material.buoyancy);
    r.Read("particleRadius", material.particleRadius);
    r.Read("damping", material.damping);
    r.Read("landingSpeed", landingSpeed);
    r.Read("setWeight", setWeight);
}

void PourEmitter::Join(std::shared_ptr<engine::FluidSolver> owner)
{
    // A second call, or one without a solver, changes nothing.
    if (actor || !owner) return;
    solver = std::move(owner);
    actor = solver->CreateActor(material, budget);
    if (actor)
    {
        actor->color = color;
        if (isRenderScaleSet) actor->radiusScale = renderScale;
    }
    Place();
    if (engine::ParticleRenderer* r = Renderer())
    {
        engine::FluidActor* a = actor;
        // The renderer keeps a raw actor pointer here, which is why OnDestroy clears the provider
        // before destroying the actor.
        r->provider = [a](engine::FluidDrawData& out) { a->GetDrawData(out); };
    }
}

engine::ParticleRenderer* PourEmitter::Renderer() const
{
    return GetComponent<engine::ParticleRenderer>();
}

void PourEmitter::Place()
{
    if (!actor) return;
    actor->emitterPosition = transform()->position();
    actor->emitterRotation = transform()->rotation();
}

void PourEmitter::Update()
{
    Place();
    SetWhenLanded();
}

void PourEmitter::SetWhenLanded()
{
    // Setting is tried only with the whole budget out, and once: a repeat would scale the weight
    // down again.
    if (!actor || isSet || landingSpeed <= 0 || actor->ParticleCount() < actor->Budget()) return;
    // Landed: nothing above the settled liquid is still falling. Drops falling below it ran over the rim
    // and are going; they neither hold the setting back nor stay hanging in the air once it has set.
    const int n = actor->ParticleCount();
    float settledLow = INFINITY;
    // Upward or slow particles count as settled: with a landing speed of 0.5, a vertical velocity
    // of -0.3 is settled and -0.8 is falling.
    for (int i = 0; i < n; ++i)
        if (actor->IsParticleActive(i) && actor->ParticleVelocity(i).y >= -landingSpeed)
            settledLow = std::min(settledLow, actor->ParticlePosition(i).y);
    // Everything is still falling, so there is no level to measure from yet.
    if (settledLow == INFINITY) return;
    // A drop hitting the floor this frame still carries its fall; only one well below has left the mould.
    const float below = settledLow - 4 * actor->Material().particleRadius;
    std::vector<int> lost;
    for (int i = 0; i < n; ++i)
    {
        if (!actor->IsParticleActive(i) || actor->ParticleVelocity(i).y >= -landingSpeed) continue;
        // One falling drop at or above the limit postpones the setting. Lost drops are therefore
        // only collected in this loop, so that an early return leaves them all active.
        if (actor->ParticlePosition(i).y >= below) return;
        lost.push_back(i);
    }
    for (int i : lost)
        actor->SetParticleActive(i, false);
    engine::FluidMaterial m = actor->Material();
    // Weight is 1 minus buoyancy, and that is what gets scaled: buoyancy 0 with a set weight of
    // 0.05 gives 0.95. Only the actor's material changes; the component's own keeps the poured
    // values.
    m.buoyancy = 1.0f - (1.0f - m.buoyancy) * std::clamp(setWeight, 0.0f, 1.0f);
    actor->SetMaterial(m);
    isSet = true;
}

void PourEmitter::OnDestroy()
{
    if (engine::ParticleRenderer* r = Renderer()) r->provider = nullptr;
    if (solver && actor) solver->DestroyActor(actor);
    // The setters test this pointer, so calls after destruction no longer reach the actor.
    actor = nullptr;
}

void PourEmitter::SetSpeed(float speed)
{
    // The outlet is moved first, so a new speed takes effect from the object's current pose.
    Place();
    if (actor) actor->speed = speed;
}

float PourEmitter::Speed() const
{
    return actor ? actor->speed : 0.0f;
}

void PourEmitter::SetRadius(float radius)
{
    if (actor) actor->emitterRadius = radius;
}

void PourEmitter::SetBudget(int count)
{
    budget = count;
    if (actor) actor->SetBudget(count);
}

void PourEmitter::SetColor(engine::Color color)
{
    this->color = color;
    if (actor) actor->color = color;
    if (engine::ParticleRenderer* r = Renderer()) r->particleColor = color;
}

void PourEmitter::SetRenderScale(float scale)
{
    renderScale = scale;
    // Without this flag Join leaves the actor's own radius scale in place.
    isRenderScaleSet = true;
    if (actor) actor->radiusScale = scale;
    if (engine::ParticleRenderer* r = Renderer()) r->radiusScale = scale;
}

void PourEmitter::SetMaterial(const engine::FluidMaterial& m)
{
    material = m;
    if (actor) actor->SetMaterial(m);
}
