#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine
{
class GameObject;
class Material;
} // namespace engine

/// The solid popsicle that comes out of the mould: its body (painted with the poured colours), the dip
/// line, its material settings and the anchors the show-off uses.
class PopsicleSetting : public engine::Component
{
public:
    engine::GameObject* body = nullptr;
    engine::GameObject* targetLine = nullptr;
    float TextureScale = 1;
    float ZScale = 1;
    float cameraLensScale = 1.2f;
    float flyToNpcPosScale = 1;
    engine::GameObject* cameraPos = nullptr;
    float rampThreshold = 0;
    float rampSmoothing = 0;
    std::string normalTextureName;
    std::string shadowColor;
    engine::GameObject* fx = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;

    void LoadingNormalTexture();
    void SetMaterialValue();
    void ToggleTargetLine(bool enable);
    engine::GameObject* GetPopsicleBody() const { return body; }
    /// The body's own material, or nullptr when it has no renderer.
    engine::Material* BodyMaterial() const;
};
