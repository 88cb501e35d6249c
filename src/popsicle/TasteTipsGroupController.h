#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine
{
class Image;
}

/// The HUD tip that shows the taste being poured and how far the region is filled.
class TasteTipsGroupController : public engine::Component
{
public:
    engine::Image* fillProgress = nullptr;
    engine::Image* tasteIcon = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    void SetIcon(const std::string& tastePath);
    void SetFillValue(float v);
    float GetFillValue() const;

private:
    float fill = 0; // kept when there is no fill image
};
