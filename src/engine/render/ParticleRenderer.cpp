/*
 * Gathers point particles into world-space draw data and keeps a registry of the renderers that
 * currently exist. Constructors and destructors maintain the registry, so a FluidRenderer can test
 * its stored raw pointers before using them. LiveRenderers filters that list, and GetDrawData then
 * fills positions, colours and radius for one renderer.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <unordered_set>

namespace engine
{
REGISTER_COMPONENT(ParticleRenderer)
REGISTER_COMPONENT(FluidRenderer)

namespace
{
std::unordered_set<const ParticleRenderer*>& Alive()
{
    static std::unordered_set<const ParticleRenderer*> alive;
    return alive;
}
} // namespace

ParticleRenderer::ParticleRenderer()
{
    Alive().insert(this);
}
ParticleRenderer::~ParticleRenderer()
{
    Alive().erase(this);
}
bool ParticleRenderer::IsAlive(const ParticleRenderer* r)
{
    // Only the address is looked up, so a dangling pointer is never dereferenced here.
    return r && Alive().count(r) > 0;
}

void ParticleRenderer::GetDrawData(FluidDrawData& out) const
{
    out.positions.clear();
    out.colors.clear();
    out.radius = radius;
    if (provider)
        provider(out);
    else
    {
        out.positions.reserve(positions.size());
        for (const Vector3& p : positions)
            out.positions.push_back(transform()->TransformPoint(p));
    }
    // Scaling comes after the provider, which may have overwritten the radius: 0.05 with scale 2
    // draws at 0.1.
    out.radius *= radiusScale;
    // A colour count that differs from the position count discards the provider's colours
    // altogether.
    if (out.colors.size() != out.positions.size()) out.colors.assign(out.positions.size(), particleColor);
}

void ParticleRenderer::Deserialize(ComponentReader& r)
{
    r.Read("particleColor", particleColor);
    r.Read("radiusScale", radiusScale);
    r.Read("radius", radius);
    r.Read("positions", positions);
}

std::vector<ParticleRenderer*> FluidRenderer::LiveRenderers() const
{
    std::vector<ParticleRenderer*> out;
    for (ParticleRenderer* p : particleRenderers)
        if (ParticleRenderer::IsAlive(p) && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

void FluidRenderer::Deserialize(ComponentReader& r)
{
    r.RefList("particleRenderers", particleRenderers);
}
} // namespace engine
