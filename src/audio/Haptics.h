#pragma once

enum class HapticIntensity
{
    Light = 0,
    Medium = 1,
    Heavy = 2
};

/// Vibration for the whole game; obeys the player's "Haptic" switch at every call.
class Haptics
{
public:
    static inline bool androidInited = false;
    static inline int HapticFeedbackLight = 0;
    static inline int HapticFeedbackMedium = 0;
    static inline int HapticFeedbackHeavy = 0;

    /// Maps a strength to a level: min(2, integer part of |intensity| / 0.33).
    static void Feedback(float intensity);
    static void Feedback(HapticIntensity hapticIntensity);
    static HapticIntensity LevelOf(float intensity);

private:
    static void VibrateAndroid(HapticIntensity level);
};
