#pragma once

#include "engine/core/Component.h"

#include <string>

/// Gives the milk and chocolate materials of the target display their normal maps.
class TargetPopsicleNormalTextureAdd : public engine::Component
{
public:
    std::string milkNormal; // texture resource paths
    std::string qiaokeliNormal;
    std::string milkMat = "Materials/Milk"; // material resource paths
    std::string qiaokeliMat = "Materials/Qiaokeli";

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
};
