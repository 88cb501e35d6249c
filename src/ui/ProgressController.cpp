/*
 * Builds the tween that fills one score bar and switches its star mark, leaving it to the caller
 * to run or chain the tween.
 */
#include "ui/ProgressController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(ProgressController)

void ProgressController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("fillImage", fillImage);
    r.Ref("starImage", starImage);
    r.Ref("decText", decText);
}

engine::TweenHandle ProgressController::FillTo(float value, float duration)
{
    if (!fillImage)
    {
        engine::Log::Error("The score bar " + gameObject()->Path() + " has no fill picture");
        // An empty wait of the same length, so a sequence that appends this bar keeps its timing.
        return engine::Tween::Delay(duration);
    }
    // The callbacks hold the picture itself, not this controller.
    engine::Image* image = fillImage;
    return engine::Tween::Float([image] { return image->fillAmount(); },
                                [image](float v) { image->SetFillAmount(v); }, engine::Maths::Clamp01(value),
                                duration)
        .SetTarget(image->gameObject());
}

void ProgressController::SetStar(bool isShown)
{
    if (starImage) starImage->gameObject()->SetActive(isShown);
}
