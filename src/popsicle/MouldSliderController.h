#pragma once

#include "engine/core/Component.h"

namespace engine
{
class GameObject;
class Image;
} // namespace engine

/// The HUD slider of the freezing stage: the running time against the good, perfect and good marks.
class MouldSliderController : public engine::Component
{
public:
    engine::Image* timeTiao = nullptr;
    engine::Image* frontgoodTiao = nullptr;
    engine::Image* perfectTiao = nullptr;
    engine::Image* backgoodTiao = nullptr;
    engine::GameObject* perfectImage = nullptr;
    /// The scrollbar's value (the knob on the bar).
    float scrollbarValue = 0;

    void Deserialize(engine::ComponentReader& reader) override;
    /// False (with the logged error) when the marks are out of order: the slider is then left as it was.
    bool OnInit(float frontGoodValue, float perfectValue, float backGoodValue);
    void IncreaseScale();
    void SetTimeValue(float timeValue);
    float TimeValue() const { return scrollbarValue; }
};
