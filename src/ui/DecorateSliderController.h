#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine
{
class GameObject;
class Image;
class Transform;
} // namespace engine

/// The HUD's timing bar of the decoration: coloured zones and an arrow sweeping end to end while the
/// decoration sways above the cup; a tap stops both and the arrow's place is the placement's percent.
class DecorateSliderController : public engine::Component
{
public:
    engine::Image* frontGoodTiao = nullptr;
    engine::Image* perfectTiao = nullptr;
    engine::Image* backGoodTiao = nullptr;
    engine::Image* endWhiteTiao = nullptr;
    engine::Image* jiantou = nullptr;
    engine::TweenHandle tween;
    engine::TweenHandle tween2;
    /// How far the arrow travels in HUD units.
    float jiantouMoveLength = 324;
    /// How far the decoration's holder sways sideways, scene units.
    float spoonMoveLength = -1;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;

    /// Fills the zones from the bar's far end, puts the arrow at the left end and starts the sweep.
    void OnInit(float frontGood, float perfect, float backGood, float endWhite,
                engine::Transform* targetSpoon);
    /// One sweep of the arrow by delta and of the decoration by delta2; each end starts the way back.
    void RepeatTrip(float duration, engine::Transform* targetSpoon, float delta, float delta2);
    /// 0 with the arrow at the left end, 1 at the right end.
    float GetCurPercent() const;
    /// Freezes the arrow and the decoration where they are, then hides the bar.
    engine::Routine StopLocate();

private:
    // Set once the bar has been started, so a late first Start does not hide a running bar.
    bool started_ = false;
};
