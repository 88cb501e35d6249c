#pragma once

#include "engine/core/EngineSystem.h"

namespace engine
{
class Engine;

/// Makes the fed input current at the start of every frame.
class InputSystem : public EngineSystem
{
public:
    static InputSystem* Install(Engine& engine);
    void EarlyUpdate() override;
};
} // namespace engine
