#pragma once

#include "engine/core/Component.h"

namespace engine
{
class GameObject;
class Renderer;
} // namespace engine

/// The cooktop of the taiyaki: a progress bar whose texture marks the level's good and perfect zones, and a
/// marker that slides along it with the bake.
class CooktopSetting : public engine::Component
{
public:
    engine::GameObject* bakeProgress = nullptr;
    engine::Renderer* bakeProgressTextureParemt = nullptr;
    float originX = 0;
    float endX = 1;

    void Deserialize(engine::ComponentReader& reader) override;

    /// Shows the zones of the bake limit record with this id ("SnapperBakeProgressTexture/" + id).
    void InitBakeProgressTexture(int id);
    /// Puts the marker at the fraction of the bar, clamped to 0..1.
    void SetCooktopProgress(float percent);
};
