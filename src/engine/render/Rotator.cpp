/*
 * Turns an object about its own axes at each update, by its speed in degrees per second times the
 * frame's time step.
 */
#include "engine/render/Rotator.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine
{
REGISTER_COMPONENT(Rotator)

void Rotator::Update()
{
    transform()->Rotate(degreesPerSecond * Time::deltaTime, Space::Self);
}

void Rotator::Deserialize(ComponentReader& r)
{
    r.Read("degreesPerSecond", degreesPerSecond);
}
} // namespace engine
