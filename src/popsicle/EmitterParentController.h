#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

/// The holder that carries the pouring emitter over the mould.
class EmitterParentController : public engine::Component
{
public:
    engine::Vector3 origPos;

    void Awake() override;
    /// Active again and back where the scene put it.
    void OnInit();
};
