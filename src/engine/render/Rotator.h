#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine
{
/// Turns its object at a steady rate (degrees per second about each local axis), on the scaled clock.
class Rotator : public Component
{
public:
    Vector3 degreesPerSecond{0, 45, 0};
    void Update() override;
    void Deserialize(ComponentReader& reader) override;
};
} // namespace engine
