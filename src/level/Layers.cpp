#include "level/Layers.h"

#include <array>
#include <utility>

int Layers::NameToLayer(std::string_view layerName)
{
    static constexpr std::array<std::pair<std::string_view, int>, 13> layers{{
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
    }};
    for (const auto& [name, layer] : layers)
        if (name == layerName) return layer;
    return -1;
}
