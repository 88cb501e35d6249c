#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <vector>

namespace engine
{
/// A swirl of particles around its object (a ring of a given radius and thickness), fed to the
/// ParticleRenderer on the same object: a stand-in particle source for scenes that show particle
/// drawing without a fluid. The layout is fixed by a seed, so every run draws the same picture.
class ParticleCloud : public Component
{
public:
    int count = 2000;
    float radius = 1.5f;
    float thickness = 0.4f;
    float height = 0.3f;
    float particleRadius = 0.04f;
    float degreesPerSecond = 30.0f;
    std::vector<Color> colors{Color(1, 0.55f, 0.7f, 1), Color(1, 0.9f, 0.5f, 1), Color(0.6f, 0.85f, 1, 1)};
    int seed = 7;

    void Awake() override;
    void Update() override;
    void Deserialize(ComponentReader& reader) override;

private:
    struct Seed
    {
        float angle, distance, y, speed;
        Color color;
    };
    std::vector<Seed> seeds_;
    float turned_ = 0;
};
} // namespace engine
