/*
 * Declares a component that takes its material in Awake and shifts that material's texture in
 * every Update.
 */
#pragma once

#include "engine/core/Component.h"

namespace engine
{
class Material;
}

/// A region marker whose stripes scroll upwards.
class AnimatingGaoliang : public engine::Component
{
public:
    // Texture heights per second; 0 stands still.
    float scrollSpeed = 0.5f;
    engine::Material* mat = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void Update() override;

private:
    float startTime = 0;
};
