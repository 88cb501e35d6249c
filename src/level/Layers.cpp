#include "level/Layers.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/EngineSetup.h"

#include <array>
#include <utility>

namespace
{
// One table for the scenes' render layers and the physics layers of the same numbers.
constexpr std::array<std::pair<std::string_view, int>, 16> kLayers{{
    {"Default", 0},
    {"TransparentFX", 1},
    {"Ignore Raycast", 2},
    {"Water", 4},
    {"UI", 5},
    {"targetPopsicle", 8},
    {"targetPopsicle2", 9},
    {"targetSnapperBake", 10},
    {"targetSnapperBake2", 11},
    {"targetMcFlurry", 12},
    {"targetMcFlurry2", 13},
    {"targetConeIceCream", 14},
    {"targetConeIceCream2", 15},
    {"mcFlurry", 16},
    {"coneIceCream", 17},
    {"McSeasoning", 18}, // the sundae's topping grains, which the cup lets settle
}};

// Right after the physics system is installed, so contact rules can test layers by name.
[[maybe_unused]] const bool installed =
    engine::EngineSetup::Register(21,
                                  [](engine::Engine& e, bool)
                                  {
                                      if (auto* physics = e.GetSystem<engine::PhysicsSystem>())
                                          for (const auto& [name, layer] : kLayers)
                                              physics->world.layers.SetName(layer, name);
                                  });
} // namespace

int Layers::NameToLayer(std::string_view layerName)
{
    for (const auto& [name, layer] : kLayers)
        if (name == layerName) return layer;
    return -1;
}
