/*
 * Builds a fixed ring of particles once and turns it over time. Awake draws the layout from the
 * seed and installs a provider on the ParticleRenderer, adding one if needed. Update only advances
 * turned_; the provider works out positions from it when called. Changing count, radius,
 * thickness, height, colors or seed after Awake leaves the layout as it was.
 */
#include "engine/render/ParticleCloud.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine
{
REGISTER_COMPONENT(ParticleCloud)

void ParticleCloud::Awake()
{
    // Adding 1 gives seed 0 a non-zero state; the xorshift below would stay at zero forever.
    uint32_t s = static_cast<uint32_t>(seed) * 2654435761u + 1u;
    auto next = [&s]
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, exact in
        // a float.
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    seeds_.clear();
    int n = std::clamp(count, 0, 200000);
    for (int i = 0; i < n; ++i)
    {
        Color c = colors.empty() ? Color::white() : colors[static_cast<size_t>(i) % colors.size()];
        // Braces evaluate left to right, so reordering these draws changes the picture.
        seeds_.push_back({next() * 2 * Maths::PI, radius + (next() - 0.5f) * thickness,
                          (next() - 0.5f) * height, 0.6f + next() * 0.8f, c});
    }
    auto* pr = GetComponent<ParticleRenderer>();
    if (!pr) pr = gameObject()->AddComponent<ParticleRenderer>();
    pr->radius = particleRadius;
    pr->provider = [this](FluidDrawData& out)
    {
        const Matrix4x4& m = transform()->localToWorldMatrix();
        out.positions.reserve(seeds_.size());
        out.colors.reserve(seeds_.size());
        for (const Seed& sd : seeds_)
        {
            // Speeds from 0.6 to 1.4 shear the ring: at turned_ = 60, particles have moved between
            // 36 and 84 degrees.
            float a = sd.angle + turned_ * sd.speed * Maths::Deg2Rad;
            out.positions.push_back(
                m.MultiplyPoint3x4({std::cos(a) * sd.distance, sd.y, std::sin(a) * sd.distance}));
            out.colors.push_back(sd.color);
        }
        out.radius = particleRadius;
    };
}

void ParticleCloud::Update()
{
    turned_ += degreesPerSecond * Time::deltaTime;
}

void ParticleCloud::Deserialize(ComponentReader& r)
{
    r.Read("count", count);
    r.Read("radius", radius);
    r.Read("thickness", thickness);
    r.Read("height", height);
    r.Read("particleRadius", particleRadius);
    r.Read("degreesPerSecond", degreesPerSecond);
    r.Read("colors", colors);
    r.Read("seed", seed);
}
} // namespace engine
