/*
 * Sweeps an arrow back and forth over a bar of coloured fills while a second transform sways in
 * step with it, and reports the arrow's place as a fraction. OnInit sets the fills and starts
 * RepeatTrip, which restarts itself in the opposite direction at each end. StopLocate kills both
 * tweens, and the arrow's position stays readable through GetCurPercent.
 */
#include "ui/DecorateSliderController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(DecorateSliderController)

void DecorateSliderController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("frontGoodTiao", frontGoodTiao);
    r.Ref("perfectTiao", perfectTiao);
    r.Ref("backGoodTiao", backGoodTiao);
    r.Ref("endWhiteTiao", endWhiteTiao);
    r.Ref("jiantou", jiantou);
}

void DecorateSliderController::Start()
{
    jiantouMoveLength = 324;
    spoonMoveLength = -1;
    if (!started_) gameObject()->SetActive(false);
}

void DecorateSliderController::OnInit(float frontGood, float perfect, float backGood, float endWhite,
                                      engine::Transform* targetSpoon)
{
    started_ = true;
    if (frontGoodTiao) frontGoodTiao->SetFillAmount(1 - frontGood);
    if (perfectTiao) perfectTiao->SetFillAmount(1 - perfect);
    if (backGoodTiao) backGoodTiao->SetFillAmount(1 - backGood);
    if (endWhiteTiao) endWhiteTiao->SetFillAmount(1 - endWhite);
    tween.Kill();
    tween2.Kill();
    // With a length of 324 the arrow starts at x = -162, so the first relative move of +324 ends
    // at +162.
    if (jiantou) jiantou->transform()->SetLocalPosition({-jiantouMoveLength / 2, -366, 0});
    RepeatTrip(2, targetSpoon, jiantouMoveLength, spoonMoveLength);
}

void DecorateSliderController::RepeatTrip(float duration, engine::Transform* targetSpoon, float delta,
                                          float delta2)
{
    if (!jiantou) return;
    // The move is relative, so negating both deltas on completion brings arrow and decoration back
    // to where the trip began.
    tween = engine::Tween::LocalMoveX(jiantou->transform(), delta, duration)
                .SetRelative()
                .SetEase(engine::Ease::InOutCubic)
                .OnComplete([this, duration, targetSpoon, delta, delta2]
                            { RepeatTrip(duration, targetSpoon, -delta, -delta2); });
    if (targetSpoon)
        tween2 = engine::Tween::LocalMoveX(targetSpoon, delta2, duration)
                     .SetRelative()
                     .SetEase(engine::Ease::InOutCubic);
}

float DecorateSliderController::GetCurPercent() const
{
    if (!jiantou || jiantouMoveLength == 0) return 0;
    // Half the length shifts the centred range to start at 0: x = 81 gives (81 + 162) / 324 =
    // 0.75.
    return (jiantou->transform()->localPosition().x + jiantouMoveLength / 2) / jiantouMoveLength;
}

engine::Routine DecorateSliderController::StopLocate()
{
    tween.Kill();
    tween2.Kill();
    // The stopped bar stays visible for half a second before it is hidden.
    co_await engine::WaitForSeconds(0.5f);
    gameObject()->SetActive(false);
}
