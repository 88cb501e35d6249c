/*
 * Installs one input system per engine through a setup callback registered during static
 * initialisation; its early update publishes the fed input.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <memory>

namespace engine
{
InputSystem* InputSystem::Install(Engine& engine)
{
    if (auto* s = engine.GetSystem<InputSystem>()) return s;
    // The input state is static and outlives an engine, so a new install clears it.
    Input::Reset();
    return engine.AddSystem(std::make_unique<InputSystem>());
}

void InputSystem::EarlyUpdate()
{
    Input::BeginFrame();
}
} // namespace engine

#include "engine/platform/EngineSetup.h"

namespace
{
[[maybe_unused]] const bool installed =
    engine::EngineSetup::Register(0, [](engine::Engine& e, bool) { engine::InputSystem::Install(e); });
}
