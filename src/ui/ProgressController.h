#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine
{
class Image;
class Text;
} // namespace engine

/// One score bar of the result panel: the filled picture, the star mark earned with it and its caption.
class ProgressController : public engine::Component
{
public:
    engine::Image* fillImage = nullptr;
    engine::Image* starImage = nullptr;
    engine::Text* decText = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;

    /// A tween of the bar from its current fill to value (0..1) over duration seconds; it goes with the bar.
    engine::TweenHandle FillTo(float value, float duration);
    /// Shows or hides the bar's star mark.
    void SetStar(bool isShown);
};
