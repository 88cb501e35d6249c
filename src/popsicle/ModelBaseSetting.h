#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine
{
class GameObject;
}

#include <string>
#include <vector>

/// The common base of the mould components: the driver talks to the current mould through it. Its own
/// operations do nothing and return nothing.
class ModelBaseSetting : public engine::Component
{
public:
    /// Where the taste instructions stand over the dessert (the sundae cup and the cone holder have one).
    virtual engine::GameObject* GetTasteTipsPos() const { return nullptr; }
    virtual std::vector<engine::Vector2> SetRegion(const std::string&) { return {}; }
    virtual void SetRegionType(int) {}
    virtual void HideRegionByIndex(int, int) {}
    virtual std::vector<float> GetActiveRegionCuts() const { return {}; }
};
