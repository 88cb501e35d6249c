#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

/// A topping piece (popsicle toppings and sundae grains).
class SeasoningController : public engine::Component
{
public:
    bool isTrigger = false;
    bool isNeedRndColor = false;
    std::vector<std::string> meshSeasoning; // mesh resource paths of the grain shapes

    void Deserialize(engine::ComponentReader& reader) override;
    /// A popsicle piece: placed in the jar's mouth and dropped onto the liquid.
    void OnInit();
    /// A sundae grain: a random shape dropped from the bottle's emission point.
    void McOnInit(engine::Vector3 emissionPoint);
    /// The contact rule: the piece has landed on the popsicle, or stops on the cone.
    void OnContact(engine::GameObject* other);
};
