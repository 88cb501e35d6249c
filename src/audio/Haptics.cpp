/*
 * Turns a strength or a level into one of three platform feedback constants and performs it,
 * unless the player's switch is off; the constants are looked up once, at the first vibration that
 * gets through.
 */
#include "audio/Haptics.h"

#include "data/G.h"
#include "engine/core/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <cmath>

using engine::PreferenceStore;

HapticIntensity Haptics::LevelOf(float intensity)
{
    // 0.5 / 0.33 is 1.5, cut to 1 (Medium); 1.0 / 0.33 is 3.03, cut to 3 and capped at 2 (Heavy).
    // The sign is dropped, so -0.5 is Medium too.
    int level = std::min(2, static_cast<int>(std::fabs(intensity) / 0.33f));
    return static_cast<HapticIntensity>(level);
}

void Haptics::Feedback(float intensity)
{
    Feedback(LevelOf(intensity));
}

void Haptics::Feedback(HapticIntensity hapticIntensity)
{
    if (PreferenceStore::GetInt(G::Haptic, 1) == 0) return;
    VibrateAndroid(hapticIntensity);
}

void Haptics::VibrateAndroid(HapticIntensity level)
{
    if (!androidInited)
    {
        androidInited = true;
        HapticFeedbackLight = engine::Vibration::Constant("LONG_PRESS");
        HapticFeedbackMedium = engine::Vibration::Constant("VIRTUAL_KEY");
        HapticFeedbackHeavy = engine::Vibration::Constant("KEYBOARD_TAP");
        engine::Log::Info("Haptics::InitVibratorAndroid!");
    }
    switch (level)
    {
    case HapticIntensity::Light:
        engine::Vibration::Perform(HapticFeedbackLight);
        break;
    case HapticIntensity::Medium:
        engine::Vibration::Perform(HapticFeedbackMedium);
        break;
    default:
        engine::Vibration::Perform(HapticFeedbackHeavy);
        break;
    }
}
