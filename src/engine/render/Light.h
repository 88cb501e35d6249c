#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine
{
enum class LightType
{
    Directional,
    Point
};

enum class LightShadows
{
    None,
    Hard,
    Soft
};

/// A light (scene field "lightType" for its type). Directional lights shine along their +Z; the renderer
/// lights meshes with the brightest one.
class Light : public Component
{
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

    Light();
    ~Light() override;
    static const std::vector<Light*>& allLights();
    /// The enabled directional light with the highest intensity, or nullptr.
    static Light* Sun();

    void Deserialize(ComponentReader& reader) override;
};
} // namespace engine
