/*
 * Declares the scene-set surface values of the coat, which LoadingNormalTexture puts on its
 * material.
 */
#pragma once

#include "engine/core/Component.h"

#include <string>

/// The chocolate coat of the dip.
class SauceSetting : public engine::Component
{
public:
    std::string normalName;
    float rampThreshold = 0;
    float rampSmoothing = 0;

    void Deserialize(engine::ComponentReader& reader) override;
    void LoadingNormalTexture();
};
