#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

/// On each decoration template: the decoration's resting rotation, so placing it on the rim turns it
/// by the rim angle less the way it already leans.
class McSpoonSetting : public engine::Component
{
public:
    /// Euler angles in degrees, set in the template.
    engine::Vector3 origin;

    void Deserialize(engine::ComponentReader& reader) override;
};
