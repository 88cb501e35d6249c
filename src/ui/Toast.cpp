/*
 * Shows a short translated notice by running one timed sequence over several frames: the
 * background fades in, holds for the given duration, fades out, and the object is hidden.
 */
#include "ui/Toast.h"

#include "data/L.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(Toast)

void Toast::Deserialize(engine::ComponentReader& r)
{
    r.Ref("toastBg", toastBg);
    r.Ref("toastText", toastText);
    r.Read("bgColor", bgColor);
}

void Toast::ShowToast(const std::string& text, float duration)
{
    gameObject()->SetActive(true);
    StartRoutine(ShowRoutine(text, duration));
}

void Toast::SetBackgroundAlpha(float alpha)
{
    // The last frame of a fade usually overshoots: 0.21 s of 0.2 s gives 1.05 going in and -0.05
    // going out, which the clamp turns into 1 and 0.
    if (toastBg) toastBg->color = {bgColor.r, bgColor.g, bgColor.b, engine::Maths::Clamp01(alpha)};
}

engine::Routine Toast::ShowRoutine(std::string text, float duration)
{
    // The text is taken by value because the routine outlives the call that started it.
    engine::Color textColor = toastText ? toastText->color : engine::Color::white();
    // Callers pass the message key; the player reads it in the current language.
    if (toastText) toastText->text = L::_(text);

    for (float t = 0; t < kFadeSeconds;)
    {
        t += engine::Time::deltaTime;
        SetBackgroundAlpha(t / kFadeSeconds);
        co_await engine::NextFrame{};
    }
    for (float t = 0; t < duration;)
    {
        t += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    for (float t = 0; t < kFadeSeconds;)
    {
        t += engine::Time::deltaTime;
        SetBackgroundAlpha(1.0f - t / kFadeSeconds);
        co_await engine::NextFrame{};
    }

    if (toastText) toastText->color = textColor;
    gameObject()->SetActive(false);
}
