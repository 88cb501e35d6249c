#pragma once

#include "engine/core/Component.h"

#include <vector>

/// The cut positions of one region set of a mould, along the mould's long axis (0 bottom, 1 top).
class RegionSegment : public engine::Component
{
public:
    std::vector<float> cuts;

    void Deserialize(engine::ComponentReader& reader) override;
};
