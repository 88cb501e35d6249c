#pragma once

#include "engine/core/Component.h"

/// Stands in for a menu scene that is not built yet: its button, and after `delay` seconds (0: never) the
/// scene itself, go back to the level scene.
class ReturnToIndexScene : public engine::Component
{
public:
    float delay = 0;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;
    void Return();
};
