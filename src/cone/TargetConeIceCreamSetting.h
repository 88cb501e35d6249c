#pragma once

#include "engine/core/Component.h"

#include <vector>

class SpiralCream;

/// The model cone of a cone level's target picture: its cream is laid out in full and banded in the
/// recipe's colours, so the guest's order shows what the tastes should look like on the cone.
class TargetConeIceCreamSetting : public engine::Component
{
public:
    SpiralCream* sc = nullptr;

    /// "sc": the model's cream (a reference).
    void Deserialize(engine::ComponentReader& reader) override;
    /// Lays the model's spiral out (once).
    void Awake() override;

    /// Each band i takes the colour of popsicle taste colorIds[i] from colorLengths[i] along the cream on.
    /// Unknown ids and ids without a length are logged and left out; the bands that resolve are drawn.
    void InitVertexColor(const std::vector<int>& colorIds, const std::vector<float>& colorLengths);
};
