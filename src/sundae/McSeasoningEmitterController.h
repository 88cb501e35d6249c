#pragma once

#include "engine/core/Component.h"

namespace engine
{
class GameObject;
}

/// On each topping bottle: the nozzle point the shaken-out grains start from.
class McSeasoningEmitterController : public engine::Component
{
public:
    engine::GameObject* seasoningEmitterPos = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
};
