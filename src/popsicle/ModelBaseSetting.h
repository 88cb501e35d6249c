#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <string>
#include <vector>

/// The common base of the mould components: the driver talks to the current mould through it. Its own
/// operations do nothing and return nothing.
class ModelBaseSetting : public engine::Component
{
public:
    virtual std::vector<engine::Vector2> SetRegion(const std::string&) { return {}; }
    virtual void SetRegionType(int) {}
    virtual void HideRegionByIndex(int, int) {}
    virtual std::vector<float> GetActiveRegionCuts() const { return {}; }
};
