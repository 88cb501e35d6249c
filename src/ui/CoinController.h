#pragma once

#include "data/Enums.h"
#include "engine/core/Component.h"

/// A coin that spins for ever about the axis its scene object names.
class CoinController : public engine::Component
{
public:
    CoinAniType coinAniType = CoinAniType::Horizontal;

    void Deserialize(engine::ComponentReader& reader) override;
    void Update() override;
};
