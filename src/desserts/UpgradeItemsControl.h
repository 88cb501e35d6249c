#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class Renderer;
} // namespace engine

/// Sits on each piece of scenery a scene upgrade adds: the sparkle shown and the pop played for a second
/// when the piece is bought, and the renderers whose materials a step's material list replaces.
class UpgradeItemsControl : public engine::Component
{
public:
    std::vector<engine::GameObject*> SpecialEffects;
    std::vector<engine::Animator*> Animators;
    std::vector<engine::Renderer*> itemRenderers;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;

    /// "a:b" loads "Materials/a" and "Materials/b" and gives that list to every renderer; the empty text
    /// keeps the piece's own materials. A name without a material file is a logged content error and the
    /// renderers keep theirs.
    void SetMaterial(const std::string& materials);
    /// Runs the animators for 1 s.
    void ShowAnimation();
    /// Shows the effects for 1 s.
    void PlaySpecialEffects();

private:
    void SetAnimatorsEnabled(bool enabled);
    void SetEffectsActive(bool active);
};
